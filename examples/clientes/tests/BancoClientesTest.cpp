// The store on real SQLite files in a temporary folder: what goes in comes out exactly, every save
// is all or nothing, old files are brought up to date, and files that cannot be used are refused
// or left as they were.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "BancoClientes.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte, so two results can be compared to tell whether a file changed. A
// file that cannot be opened reads as empty.
std::string LerArquivo(const std::string& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Codigo is not set here: the store assigns it, and a test copies what Inserir returned into the
// customer before comparing whole records.
TCliente Cliente(std::string nome, std::string cidade = "Recife", std::string uf = "PE") {
  TCliente c;
  c.Nome = std::move(nome);
  c.Cidade = std::move(cidade);
  c.UF = std::move(uf);
  c.Telefone = "(81) 3333-4444";
  c.Email = "x@exemplo.com.br";
  c.Cadastro = "2024-05-17";
  return c;
}

// Runs `f` in a child process, as an ordinary user when the tests run as root (for whom file
// permissions do not apply), and returns its exit code; what it writes to `mensagem` comes back.
int EmOutroProcesso(const std::function<int(std::ofstream&)>& f, const std::string& mensagem) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The group goes first, because an ordinary user may no longer change it. Code 97 keeps a
    // failure here apart from the small codes that `f` returns.
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(97);
    std::ofstream saida(mensagem);
    const int codigo = f(saida);
    // _exit flushes no C++ stream, so without this close the message could be lost in the buffer.
    saida.close();
    // Returning instead would let this copy of the test process run on through the remaining tests
    // and remove the temporary folder that the parent still uses.
    _exit(codigo);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives 128 plus its number, as in a shell: signal 9 becomes 137,
  // which cannot pass for a success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A version-1 file as the first program wrote it: the table, no indexes.
void CriarVersao1(const std::string& arquivo, const std::vector<std::string>& nomes) {
  {
    // The inner block ends the query and the connection object before removeDatabase, which Qt
    // requires: no handle may still use a connection that is being removed.
    QSqlDatabase banco = QSqlDatabase::addDatabase("QSQLITE", "v1");
    banco.setDatabaseName(QString::fromStdString(arquivo));
    ASSERT_TRUE(banco.open());
    QSqlQuery q(banco);
    ASSERT_TRUE(q.exec(
        "CREATE TABLE clientes (codigo INTEGER PRIMARY KEY AUTOINCREMENT, nome TEXT NOT NULL,"
        " cidade TEXT NOT NULL DEFAULT '', uf TEXT NOT NULL DEFAULT '',"
        " telefone TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '',"
        " cadastro TEXT NOT NULL DEFAULT '', ativo INTEGER NOT NULL DEFAULT 1)"));
    // One transaction for all the rows; otherwise SQLite would commit, and sync the file, for each
    // of the thousands of inserts.
    ASSERT_TRUE(banco.transaction());
    for (const std::string& nome : nomes) {
      q.prepare("INSERT INTO clientes (nome) VALUES (?)");
      q.addBindValue(QString::fromStdString(nome));
      ASSERT_TRUE(q.exec());
    }
    ASSERT_TRUE(q.exec("PRAGMA user_version = 1"));
    ASSERT_TRUE(banco.commit());
    banco.close();
  }
  QSqlDatabase::removeDatabase("v1");
}

// Each test has a folder of its own, removed with the fixture. Caminho only builds a path and
// creates nothing, so a test decides whether the file exists before the store opens it.
class BancoClientesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta_.isValid());
    // QTemporaryDir gives access to its owner alone; the child that changes to another user must
    // also enter the folder and write its message there.
    fs::permissions(pasta_.path().toStdString(), fs::perms::all, fs::perm_options::add);
  }
  std::string Caminho(const std::string& nome) const {
    return pasta_.filePath(QString::fromStdString(nome)).toStdString();
  }
  QTemporaryDir pasta_;
};

// The values are chosen to break careless storage: quotes and an SQL statement, LIKE wildcards, a
// character outside the 16-bit range, an empty city, and a city of 5000 bytes plus a two-byte
// letter that would show any cut.
TEST_F(BancoClientesTest, TextIsStoredAndReadBackExactly) {
  const std::string longo(5000, 'x');
  const std::vector<TCliente> clientes = {
      Cliente("José D'Ávila Conceição", "São João d'Aliança", "GO"),
      Cliente("Robert'); DROP TABLE clientes;--", "\"Aspas\" e \\barras\\"),
      Cliente("Ñandú Œuvre 漢字 😀", longo + "ã"),
      Cliente("100% _curinga_", ""),
  };
  const std::string arquivo = Caminho("c.db");
  std::vector<std::int64_t> codigos;
  {
    auto banco = TBancoClientes::Abrir(arquivo);
    for (const TCliente& c : clientes) codigos.push_back(banco->Inserir(c));
  }
  // Opened a second time, so what is compared has been through the file and not just through the
  // memory of the store that wrote it.
  auto banco = TBancoClientes::Abrir(arquivo);
  ASSERT_EQ(banco->Contar(), int(clientes.size()));
  for (std::size_t i = 0; i < clientes.size(); ++i) {
    TCliente esperado = clientes[i];
    esperado.Codigo = codigos[i];
    EXPECT_EQ(banco->Ler(codigos[i]), esperado) << clientes[i].Nome;
  }
}

TEST_F(BancoClientesTest, AlterarAndExcluirChangeOnlyTheirCustomer) {
  auto banco = TBancoClientes::Abrir(Caminho("c.db"));
  TCliente a = Cliente("Ana");
  a.Codigo = banco->Inserir(a);
  TCliente b = Cliente("Bruno");
  b.Codigo = banco->Inserir(b);
  a.Nome = "Ângela";
  a.Cidade = "Óbidos";
  a.Ativo = false;
  banco->Alterar(a);
  EXPECT_EQ(banco->Ler(a.Codigo), a);
  EXPECT_EQ(banco->Ler(b.Codigo), b);
  // Found and ordered by the new name and city.
  EXPECT_EQ(banco->Consultar({"angela"})->Quantidade(), 1);
  EXPECT_EQ(banco->Consultar({"obidos", ccNome, true})->Linha(0), a);
  // The third value asks for descending order, so Bruno comes before Ângela. Compared byte by
  // byte, Â (0xC3...) would come after B and Ângela would be first here; the row shows that the
  // new name's key is in use.
  EXPECT_EQ(banco->Consultar({"", ccNome, true})->Linha(0), b);
  banco->Excluir(b.Codigo);
  EXPECT_EQ(banco->Contar(), 1);
  EXPECT_THROW(banco->Ler(b.Codigo), EBancoClientes);
  // Someone else deleted the customer being edited: the save says so instead of doing nothing.
  b.Nome = "Bruno Souza";
  EXPECT_THROW(banco->Alterar(b), EBancoClientes);
}

TEST_F(BancoClientesTest, AFailedSaveChangesNothing) {
  auto banco = TBancoClientes::Abrir(Caminho("c.db"));
  TCliente a = Cliente("Ana");
  a.Codigo = banco->Inserir(a);
  // The hook runs inside the save, after the change and before the commit, so an exception from it
  // stands for a failure midway. Each of the three kinds of save has to pass it on and undo its
  // own change.
  banco->DentroDaGravacao = [] { throw EBancoClientes("interrompida"); };
  EXPECT_THROW(banco->Inserir(Cliente("Bruno")), EBancoClientes);
  TCliente mudado = a;
  mudado.Nome = "Outra";
  EXPECT_THROW(banco->Alterar(mudado), EBancoClientes);
  EXPECT_THROW(banco->Excluir(a.Codigo), EBancoClientes);
  banco->DentroDaGravacao = nullptr;
  EXPECT_EQ(banco->Contar(), 1);
  // The count alone is not enough: an insert and a deletion that both went through would still
  // leave 1.
  EXPECT_EQ(banco->Ler(a.Codigo), a);
}

TEST_F(BancoClientesTest, AProgramKilledInsideASaveLeavesThePreviousData) {
  const std::string arquivo = Caminho("c.db");
  TCliente a = Cliente("Ana");
  // The temporary store is closed at the end of this statement, before the fork. A SQLite
  // connection must not be carried into a child process, so parent and child each open their own.
  a.Codigo = TBancoClientes::Abrir(arquivo)->Inserir(a);
  const pid_t pid = fork();
  if (pid == 0) {
    auto banco = TBancoClientes::Abrir(arquivo);
    // The change is written to the file's pages; the process dies before the commit.
    banco->DentroDaGravacao = [] { _exit(0); };
    TCliente b = a;
    b.Nome = "Alterada";
    // The hook ends the process with 0 inside this call. The lines after it run only if the hook
    // was not called, and then the exit code 1 fails the test.
    banco->Alterar(b);
    banco->Inserir(Cliente("Bruno"));
    _exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto banco = TBancoClientes::Abrir(arquivo);
  EXPECT_EQ(banco->Contar(), 1);
  EXPECT_EQ(banco->Ler(a.Codigo), a);
}

// The customers of an old file, however many, are ordered and found by their keys once it is
// brought up to date, and the name and city orders read an index rather than sort every row.
TEST_F(BancoClientesTest, ANewFileGetsTheCurrentSchemaAndAVersion1FileIsMigrated) {
  const std::string arquivo = Caminho("v1.db");
  // By bytes "álvaro" would sort last, since its first byte is above any ASCII letter. Ordered by
  // key it comes first, then Cláudia, the 2500 Ívos and Zeca, which puts Zeca at row 2502 of 2503.
  std::vector<std::string> nomes = {"Zeca", "Cláudia", "álvaro"};
  for (int i = 0; i < 2500; ++i) nomes.push_back("Ívo " + std::to_string(i));
  CriarVersao1(arquivo, nomes);
  auto banco = TBancoClientes::Abrir(arquivo);
  ASSERT_EQ(banco->Contar(), 2503);
  auto cursor = banco->Consultar({});
  EXPECT_EQ(cursor->Linha(0).Nome + " " + cursor->Linha(1).Nome + " " + cursor->Linha(2502).Nome,
            "álvaro Cláudia Zeca");
  EXPECT_EQ(banco->Contar({"CLAUDIA"}), 1);
  EXPECT_EQ(banco->Contar({"ivo"}), 2500);
  // The cursor goes before the store it reads from, and the store before the same file is opened
  // directly with Qt.
  cursor.reset();
  banco.reset();
  // The first round opens the migrated file once more, so it also shows that a second opening
  // leaves it at the current version; the second round creates a file from nothing.
  for (const std::string& f : {arquivo, Caminho("novo.db")}) {
    banco = TBancoClientes::Abrir(f);
    banco.reset();
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ver");
    db.setDatabaseName(QString::fromStdString(f));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("PRAGMA user_version") && q.next());
    EXPECT_EQ(q.value(0).toInt(), TBancoClientes::kVersao) << f;
    for (TColunaCliente coluna : {ccNome, ccCidade}) {
      const std::string sql = SqlListaClientes({"", coluna, true});
      // The plan is asked for the same SQL the list runs. Column 3 of each row holds the readable
      // step.
      ASSERT_TRUE(q.exec(QString::fromStdString("EXPLAIN QUERY PLAN " + sql))) << sql;
      std::string plano;
      while (q.next()) plano += q.value(3).toString().toStdString() + "; ";
      // "USING INDEX" means the rows come out of an index already in order; "TEMP B-TREE" would
      // mean SQLite sorts them first, which delays the first row of a large list.
      EXPECT_NE(plano.find("USING INDEX"), std::string::npos) << f << ": " << plano;
      EXPECT_EQ(plano.find("TEMP B-TREE"), std::string::npos) << f << ": " << plano;
    }
    // The query and the handle live in the same scope as the removal, so both are emptied first;
    // the name "ver" is then free for the next round.
    q = QSqlQuery();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("ver");
  }
}

// Files this program must not use: each is refused with a message that names the file, and
// keeps its bytes.
TEST_F(BancoClientesTest, FilesThatAreNotItsDatabaseAreRefusedAndLeftAsTheyWere) {
  const std::string texto = Caminho("texto.db");
  std::ofstream(texto)
      << "Isto não é um banco de dados, mas tem mais de cem bytes para que o SQLite"
         " leia um cabeçalho inteiro e veja que não é seu.\n";
  const std::string futuro = Caminho("futuro.db");
  const std::string alheio = Caminho("alheio.db");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "outros");
    for (const std::string& f : {futuro, alheio}) {
      db.setDatabaseName(QString::fromStdString(f));
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      // Each file differs from an empty database in one thing only. The first has just a high
      // version number; the second keeps SQLite's default version 0, as a new file would, so its
      // foreign table is all that tells it apart.
      ASSERT_TRUE(q.exec(f == futuro ? "PRAGMA user_version = 99"
                                     : "CREATE TABLE pedidos (numero INTEGER)"));
      q = QSqlQuery();
      db.close();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("outros");
  }
  // The first reason is SQLite's own wording, passed on in the message; the other two are the
  // store's.
  const struct {
    std::string arquivo, motivo;
  } casos[] = {
      {texto, "not a database"},
      {futuro, "versão mais nova"},
      {alheio, "outro programa"},
  };
  for (const auto& caso : casos) {
    const std::string antes = LerArquivo(caso.arquivo);
    try {
      TBancoClientes::Abrir(caso.arquivo);
      // Without this line an opening that succeeds would pass unnoticed, since the checks on the
      // message are in the catch block.
      ADD_FAILURE() << caso.arquivo << " was opened";
    } catch (const EBancoClientes& e) {
      EXPECT_NE(std::string(e.what()).find(caso.arquivo), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(caso.motivo), std::string::npos) << e.what();
    }
    // A plain truth check prints only the path on failure, where EXPECT_EQ would print two whole
    // binary files.
    EXPECT_TRUE(LerArquivo(caso.arquivo) == antes) << caso.arquivo << " was changed";
  }
}

TEST_F(BancoClientesTest, ANewFileInAFolderThatCannotBeWrittenGivesTheSystemsReason) {
  const std::string pasta = Caminho("somente-leitura");
  fs::create_directory(pasta);
  // Others may read and enter the folder because the child may run as another user; what it lacks
  // is the right to write, so that is what the refusal must come from.
  fs::permissions(pasta, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                             fs::perms::others_exec);
  const std::string arquivo = pasta + "/c.db";
  const std::string mensagem = Caminho("mensagem.txt");
  const int codigo = EmOutroProcesso(
      [&](std::ofstream& saida) {
        try {
          TBancoClientes::Abrir(arquivo);
          // Code 1 means the store was opened after all; 0 means it was refused and the message
          // saved.
          return 1;
        } catch (const EBancoClientes& e) {
          saida << e.what();
          return 0;
        }
      },
      mensagem);
  EXPECT_EQ(codigo, 0);
  // The whole text is compared: the cause must be the system's own reason, not a general statement
  // that the file cannot be opened.
  EXPECT_EQ(LerArquivo(mensagem), "Não foi possível abrir " + arquivo + ": Permission denied.");
  EXPECT_FALSE(fs::exists(arquivo));
  // A missing folder stops root as well, so this case needs no child process.
  const std::string semPasta = Caminho("nao/existe/c.db");
  try {
    TBancoClientes::Abrir(semPasta);
    ADD_FAILURE() << semPasta << " was opened";
  } catch (const EBancoClientes& e) {
    EXPECT_EQ(std::string(e.what()),
              "Não foi possível abrir " + semPasta + ": No such file or directory.");
  }
}

TEST_F(BancoClientesTest, AReadOnlyFileOpensForReadingAndRefusesSaves) {
  const std::string arquivo = Caminho("c.db");
  // The store closes at the end of the statement, so the row is saved and the connection gone
  // before the file loses its write permission.
  TBancoClientes::Abrir(arquivo)->Inserir(Cliente("Ana"));
  fs::permissions(arquivo, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string antes = LerArquivo(arquivo);
  const std::string mensagem = Caminho("mensagem.txt");
  const int codigo = EmOutroProcesso(
      [&](std::ofstream& saida) {
        auto banco = TBancoClientes::Abrir(arquivo);
        // Each way to fail has its own code: 2 when the customer cannot be counted, 1 when the
        // save goes through, 3 when reading no longer works after the refused save.
        if (banco->Contar() != 1) return 2;
        try {
          banco->Inserir(Cliente("Bruno"));
          return 1;
        } catch (const EBancoClientes& e) {
          saida << e.what();
        }
        // The store goes on after a failed save.
        return banco->Consultar({})->Linha(0).Nome == "Ana" ? 0 : 3;
      },
      mensagem);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(LerArquivo(mensagem), "Não foi possível gravar o cliente em " + arquivo +
                                      ": attempt to write a readonly database.");
  EXPECT_TRUE(LerArquivo(arquivo) == antes) << "the file was changed";
}

TEST_F(BancoClientesTest, QueriesFilterAndSortAndReadRowsOnDemand) {
  auto banco = TBancoClientes::Abrir(Caminho("c.db"));
  // The order of insertion matters: in a new file the codes run from 1 to 8, and the expected
  // texts below name each row by its code.
  for (const auto& [nome, cidade] :
       std::vector<std::pair<std::string, std::string>>{{"carla", "Natal"},
                                                        {"Bruno", "Olinda"},
                                                        {"Ana", "Natal"},
                                                        {"Bruno", "Belém"},
                                                        {"100% certo", "Caicó"},
                                                        {"100 e tanto", "Caicó"},
                                                        {"Dora_s", "Ipu"},
                                                        {"Álvaro", "Águas Belas"}})
    banco->Inserir(Cliente(nome, cidade));
  // Writes the result as one text, "name/code " for each row, so a single comparison covers the
  // rows, their order and which of two equal names came first.
  const auto nomes = [&](const TConsultaClientes& consulta) {
    auto cursor = banco->Consultar(consulta);
    std::string r;
    for (int i = 0; i < cursor->Quantidade(); ++i)
      r += cursor->Linha(i).Nome + "/" + std::to_string(cursor->Linha(i).Codigo) + " ";
    return r;
  };
  // Equal values are ordered by code, in the direction of the sort: the Brunos are 2, 4 ascending
  // and 4, 2 descending. By city, "100% certo" (5) precedes "100 e tanto" (6) for the same reason,
  // though by name it follows. Filters match inside the name or the city, ignoring case and
  // accents. "%" and "_" must be taken literally and find one row each; as wildcards they would
  // match all eight.
  const struct {
    TConsultaClientes consulta;
    std::string esperado;
  } casos[] = {
      {{"", ccNome, false},
       "100 e tanto/6 100% certo/5 Álvaro/8 Ana/3 Bruno/2 Bruno/4 carla/1 Dora_s/7 "},
      {{"", ccNome, true},
       "Dora_s/7 carla/1 Bruno/4 Bruno/2 Ana/3 Álvaro/8 100% certo/5 100 e tanto/6 "},
      {{"", ccCidade, false},
       "Álvaro/8 Bruno/4 100% certo/5 100 e tanto/6 Dora_s/7 carla/1 Ana/3 Bruno/2 "},
      {{"natal", ccCodigo, false}, "carla/1 Ana/3 "},
      {{"BRU", ccCodigo, true}, "Bruno/4 Bruno/2 "},
      {{"ÁLV", ccCodigo, false}, "Álvaro/8 "},
      {{"belem", ccCodigo, false}, "Bruno/4 "},
      {{"CAICÓ", ccCodigo, false}, "100% certo/5 100 e tanto/6 "},
      {{"%", ccNome, false}, "100% certo/5 "},
      {{"_", ccNome, false}, "Dora_s/7 "},
      {{"ninguém", ccNome, false}, ""},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(nomes(caso.consulta), caso.esperado) << SqlListaClientes(caso.consulta);
    // Counting runs a query of its own, so it is checked against the same cases. No name or city
    // contains a slash, so the slashes in the expected text are its rows.
    EXPECT_EQ(banco->Contar(caso.consulta),
              int(std::count(caso.esperado.begin(), caso.esperado.end(), '/')));
  }
  auto cursor = banco->Consultar({});
  // Eight rows have the indexes 0 to 7, so 8 is the first one out of range.
  EXPECT_THROW(cursor->Linha(8), std::out_of_range);
  // A save while a list has its rows open goes through; the open cursor keeps its count.
  banco->Inserir(Cliente("Eva"));
  EXPECT_EQ(cursor->Quantidade(), 8);
  EXPECT_EQ(banco->Contar(), 9);
}

}  // namespace
