#include "BancoClientes.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The order and search key of a name or city, stored beside it: SQLite folds the case of ASCII
// letters only, and would put "Álvaro" after "Zeca".
QString Chave(const QString& texto) {
  const QString decomposto = texto.normalized(QString::NormalizationForm_D);
  QString semAcentos;
  semAcentos.reserve(decomposto.size());
  for (const QChar c : decomposto)
    if (c.category() != QChar::Mark_NonSpacing) semAcentos += c;
  return semAcentos.toCaseFolded();
}

// Work of a schema step that SQL alone cannot do; returns the fault, or no error.
using TDadosDoPasso = QSqlError (*)(QSqlDatabase&);

// Each schema version is the previous one plus its step: SQL, then the step's own work on the
// data, then more SQL. A file at version n runs the steps after n, each in its own transaction
// that also records the version reached.
struct TPasso {
  std::vector<const char*> antes;
  TDadosDoPasso dados = nullptr;
  std::vector<const char*> depois = {};
};

// Reads the rows a thousand at a time, in code order, so a file of any size is keyed in little
// memory; each block is read to its end before its rows are written.
QSqlError PreencherChaves(QSqlDatabase& banco) {
  struct Linha {
    qlonglong codigo;
    QString nome, cidade;
  };
  QSqlQuery leitura(banco), escrita(banco);
  leitura.setForwardOnly(true);
  if (!leitura.prepare(QStringLiteral("SELECT codigo, nome, cidade FROM clientes WHERE codigo > ?"
                                      " ORDER BY codigo LIMIT 1000")))
    return leitura.lastError();
  if (!escrita.prepare(
          QStringLiteral("UPDATE clientes SET nome_chave = ?, cidade_chave = ? WHERE codigo = ?")))
    return escrita.lastError();
  std::vector<Linha> linhas;
  for (qlonglong ultimo = std::numeric_limits<qlonglong>::min();;) {
    linhas.clear();
    leitura.addBindValue(ultimo);
    if (!leitura.exec()) return leitura.lastError();
    while (leitura.next())
      linhas.push_back({leitura.value(0).toLongLong(), leitura.value(1).toString(),
                        leitura.value(2).toString()});
    if (leitura.lastError().isValid()) return leitura.lastError();
    leitura.finish();
    if (linhas.empty()) return {};
    for (const Linha& linha : linhas) {
      escrita.addBindValue(Chave(linha.nome));
      escrita.addBindValue(Chave(linha.cidade));
      escrita.addBindValue(linha.codigo);
      if (!escrita.exec()) return escrita.lastError();
    }
    ultimo = linhas.back().codigo;
  }
}

const std::vector<TPasso> kMigracoes = {
    // 1: the customers.
    {{"CREATE TABLE clientes ("
      " codigo INTEGER PRIMARY KEY AUTOINCREMENT,"
      " nome TEXT NOT NULL,"
      " cidade TEXT NOT NULL DEFAULT '',"
      " uf TEXT NOT NULL DEFAULT '',"
      " telefone TEXT NOT NULL DEFAULT '',"
      " email TEXT NOT NULL DEFAULT '',"
      " cadastro TEXT NOT NULL DEFAULT '',"
      " ativo INTEGER NOT NULL DEFAULT 1)"}},
    // 2: the orders a long list opens in, so its first screen needs no sort of every row.
    {{"CREATE INDEX clientes_nome ON clientes (nome COLLATE NOCASE, codigo)",
      "CREATE INDEX clientes_cidade ON clientes (cidade COLLATE NOCASE, codigo)"}},
    // 3: names and cities ordered and searched without regard to accents or case, by their keys.
    {{"ALTER TABLE clientes ADD COLUMN nome_chave TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE clientes ADD COLUMN cidade_chave TEXT NOT NULL DEFAULT ''",
      "DROP INDEX clientes_nome", "DROP INDEX clientes_cidade"},
     PreencherChaves,
     {"CREATE INDEX clientes_nome ON clientes (nome_chave, codigo)",
      "CREATE INDEX clientes_cidade ON clientes (cidade_chave, codigo)"}},
};

// Runs one step and records the version it reaches; returns the first fault, or no error.
QSqlError DarPasso(QSqlDatabase& banco, const TPasso& passo, int versao) {
  QSqlQuery query(banco);
  const auto executar = [&](const std::vector<const char*>& comandos) {
    for (const char* sql : comandos)
      if (!query.exec(QString::fromUtf8(sql))) return false;
    return true;
  };
  if (!executar(passo.antes)) return query.lastError();
  if (passo.dados)
    if (QSqlError erro = passo.dados(banco); erro.isValid()) return erro;
  // A pragma takes no parameters; the version is this program's own constant.
  if (!executar(passo.depois) ||
      !query.exec(QStringLiteral("PRAGMA user_version = %1").arg(versao)))
    return query.lastError();
  return {};
}

std::string Motivo(const QSqlError& erro) {
  // SQLite's own words ("attempt to write a readonly database") before Qt's summary.
  std::string texto = S(erro.databaseText());
  if (texto.empty()) texto = S(erro.driverText());
  if (texto.empty()) texto = S(erro.text());
  return texto;
}

// SQLite says "unable to open database file" for every reason a file cannot be opened; the
// system's own reason (permission denied, no such folder) is what the user can act on.
std::string MotivoDoSistema(const std::string& arquivo) {
  const bool existia = std::filesystem::exists(arquivo);
  const int fd = ::open(arquivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int erro = errno;
    if (existia && (erro == EACCES || erro == EROFS)) {
      const int leitura = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
      if (leitura >= 0) {
        ::close(leitura);
        return "";
      }
    }
    return std::strerror(erro);
  }
  ::close(fd);
  if (!existia) ::unlink(arquivo.c_str());
  return "";
}

const char* NomeDaColuna(TColunaCliente coluna) {
  switch (coluna) {
    case ccCodigo:
      return "codigo";
    case ccNome:
      return "nome_chave";
    case ccCidade:
      return "cidade_chave";
    case ccUF:
      return "uf";
    case ccTelefone:
      return "telefone";
    case ccAtivo:
      return "ativo";
  }
  return "codigo";
}

std::string Filtro(const TConsultaClientes& consulta) {
  return consulta.Filtro.empty()
             ? ""
             : " WHERE (nome_chave LIKE ? ESCAPE '\\' OR cidade_chave LIKE ? ESCAPE '\\')";
}

void Vincular(QSqlQuery& query, const TConsultaClientes& consulta) {
  if (consulta.Filtro.empty()) return;
  const QString padrao = Q(PadraoDoFiltro(consulta.Filtro));
  query.addBindValue(padrao);
  query.addBindValue(padrao);
}

TCliente LerLinha(const QSqlQuery& query) {
  TCliente c;
  c.Codigo = query.value(0).toLongLong();
  c.Nome = S(query.value(1).toString());
  c.Cidade = S(query.value(2).toString());
  c.UF = S(query.value(3).toString());
  c.Telefone = S(query.value(4).toString());
  c.Email = S(query.value(5).toString());
  c.Cadastro = S(query.value(6).toString());
  c.Ativo = query.value(7).toInt() != 0;
  return c;
}

void VincularCampos(QSqlQuery& query, const TCliente& c) {
  query.addBindValue(Q(c.Nome));
  query.addBindValue(Q(c.Cidade));
  query.addBindValue(Q(c.UF));
  query.addBindValue(Q(c.Telefone));
  query.addBindValue(Q(c.Email));
  query.addBindValue(Q(c.Cadastro));
  query.addBindValue(c.Ativo ? 1 : 0);
  query.addBindValue(Chave(Q(c.Nome)));
  query.addBindValue(Chave(Q(c.Cidade)));
}

}  // namespace

std::string ChaveDeOrdem(const std::string& texto) { return S(Chave(Q(texto))); }

std::string PadraoDoFiltro(const std::string& filtro) {
  std::string padrao = "%";
  for (char ch : ChaveDeOrdem(filtro)) {
    if (ch == '%' || ch == '_' || ch == '\\') padrao += '\\';
    padrao += ch;
  }
  return padrao + "%";
}

std::string SqlListaClientes(const TConsultaClientes& consulta) {
  const char* sentido = consulta.Decrescente ? " DESC" : "";
  return std::string(
             "SELECT codigo, nome, cidade, uf, telefone, email, cadastro, ativo FROM clientes") +
         Filtro(consulta) + " ORDER BY " + NomeDaColuna(consulta.Coluna) + sentido + ", codigo" +
         sentido;
}

std::string SqlContaClientes(const TConsultaClientes& consulta) {
  return "SELECT COUNT(*) FROM clientes" + Filtro(consulta);
}

std::string ArquivoPadraoDeClientes() {
  const QString pasta = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (pasta.isEmpty())
    throw EBancoClientes("Não há pasta de dados do usuário para o banco de clientes.");
  if (!QDir().mkpath(pasta))
    throw EBancoClientes("Não foi possível criar a pasta " + S(pasta) + ".");
  return S(QDir(pasta).filePath("clientes.db"));
}

struct TBancoClientes::Conexao {
  QString nome;
  QSqlDatabase Banco() const { return QSqlDatabase::database(nome, false); }
  ~Conexao() {
    {
      QSqlDatabase banco = Banco();
      banco.close();
    }
    QSqlDatabase::removeDatabase(nome);
  }
};

struct TCursorClientes::Leitura {
  QSqlQuery query;
};

TCursorClientes::TCursorClientes(std::unique_ptr<Leitura> leitura, int quantidade)
    : leitura_(std::move(leitura)), quantidade_(quantidade) {}

TCursorClientes::~TCursorClientes() = default;

const TCliente& TCursorClientes::Linha(int linha) {
  if (linha < 0 || linha >= quantidade_)
    throw std::out_of_range("linha " + std::to_string(linha) + " de " +
                            std::to_string(quantidade_));
  while (int(lidas_.size()) <= linha) {
    // The count and the rows come from two statements run one after the other; should the
    // rows end first, the rest show empty rather than fail.
    if (leitura_->query.next())
      lidas_.push_back(LerLinha(leitura_->query));
    else
      lidas_.emplace_back();
  }
  return lidas_[linha];
}

TBancoClientes::TBancoClientes(std::string arquivo, std::unique_ptr<Conexao> conexao)
    : arquivo_(std::move(arquivo)), conexao_(std::move(conexao)) {}

TBancoClientes::~TBancoClientes() = default;

std::unique_ptr<TBancoClientes> TBancoClientes::Abrir(const std::string& arquivo) {
  static int conexoes = 0;
  auto conexao = std::make_unique<Conexao>();
  conexao->nome = QStringLiteral("clientes-%1").arg(++conexoes);
  // Every handle on the connection must be gone before the connection is removed, so the
  // reason is taken out of this block before anything is thrown.
  std::string falha;
  {
    QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao->nome);
    banco.setDatabaseName(Q(arquivo));
    if (!banco.isValid()) {
      falha = "o driver SQLite do Qt não está instalado";
    } else if (!banco.open()) {
      falha = MotivoDoSistema(arquivo);
      if (falha.empty()) falha = Motivo(banco.lastError());
    }
  }
  if (!falha.empty())
    throw EBancoClientes("Não foi possível abrir " + arquivo + ": " + falha + ".");
  std::unique_ptr<TBancoClientes> resultado(new TBancoClientes(arquivo, std::move(conexao)));
  resultado->Migrar();
  return resultado;
}

void TBancoClientes::Migrar() {
  QSqlDatabase banco = conexao_->Banco();
  const auto falha = [&](const QSqlError& erro) {
    std::string motivo = Motivo(erro);
    // SQLite opens a file it may only read without complaint; writing then fails.
    return EBancoClientes("Não foi possível abrir " + arquivo_ + ": " + motivo + ".");
  };
  QSqlQuery query(banco);
  // The first read of the file: this is where a file that is not a database is found out.
  if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
    throw falha(query.lastError());
  const int versao = query.value(0).toInt();
  if (versao > kVersao)
    throw EBancoClientes("Não foi possível abrir " + arquivo_ +
                         ": foi gravado por uma versão mais nova do programa (esquema " +
                         std::to_string(versao) + ").");
  if (versao == 0) {
    // Version 0 is a new, empty file; tables in it mean a database of some other program.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) || !query.next())
      throw falha(query.lastError());
    if (query.value(0).toInt() != 0)
      throw EBancoClientes("Não foi possível abrir " + arquivo_ +
                           ": é um banco de dados de outro programa.");
  }
  query.finish();
  for (int passo = versao; passo < kVersao; ++passo) {
    if (!banco.transaction()) throw falha(banco.lastError());
    if (const QSqlError erro = DarPasso(banco, kMigracoes[passo], passo + 1); erro.isValid()) {
      banco.rollback();
      throw falha(erro);
    }
    if (!banco.commit()) {
      const QSqlError erro = banco.lastError();
      banco.rollback();
      throw falha(erro);
    }
  }
}

template <class F>
auto TBancoClientes::Gravar(const char* oQue, F&& mudanca) {
  QSqlDatabase banco = conexao_->Banco();
  const auto falha = [&](const QSqlError& erro) {
    return EBancoClientes(std::string("Não foi possível ") + oQue + " em " + arquivo_ + ": " +
                          Motivo(erro) + ".");
  };
  if (!banco.transaction()) throw falha(banco.lastError());
  try {
    QSqlQuery query(banco);
    auto resultado = mudanca(query);
    if (resultado < 0) throw falha(query.lastError());
    query.finish();
    if (DentroDaGravacao) DentroDaGravacao();
    if (!banco.commit()) throw falha(banco.lastError());
    return resultado;
  } catch (...) {
    banco.rollback();
    throw;
  }
}

std::int64_t TBancoClientes::Inserir(const TCliente& cliente) {
  return Gravar("gravar o cliente", [&](QSqlQuery& query) -> std::int64_t {
    query.prepare(
        QStringLiteral("INSERT INTO clientes (nome, cidade, uf, telefone, email, cadastro, ativo,"
                       " nome_chave, cidade_chave) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    VincularCampos(query, cliente);
    if (!query.exec()) return -1;
    return query.lastInsertId().toLongLong();
  });
}

void TBancoClientes::Alterar(const TCliente& cliente) {
  Gravar("gravar o cliente", [&](QSqlQuery& query) -> std::int64_t {
    query.prepare(QStringLiteral(
        "UPDATE clientes SET nome = ?, cidade = ?, uf = ?, telefone = ?, email = ?,"
        " cadastro = ?, ativo = ?, nome_chave = ?, cidade_chave = ? WHERE codigo = ?"));
    VincularCampos(query, cliente);
    query.addBindValue(qlonglong(cliente.Codigo));
    if (!query.exec()) return -1;
    if (query.numRowsAffected() != 1)
      throw EBancoClientes("O cliente " + std::to_string(cliente.Codigo) + " não existe mais em " +
                           arquivo_ + ".");
    return 1;
  });
}

void TBancoClientes::Excluir(std::int64_t codigo) {
  Gravar("excluir o cliente", [&](QSqlQuery& query) -> std::int64_t {
    query.prepare(QStringLiteral("DELETE FROM clientes WHERE codigo = ?"));
    query.addBindValue(qlonglong(codigo));
    if (!query.exec()) return -1;
    return 1;
  });
}

TCliente TBancoClientes::Ler(std::int64_t codigo) {
  QSqlQuery query(conexao_->Banco());
  query.prepare(
      QStringLiteral("SELECT codigo, nome, cidade, uf, telefone, email, cadastro, ativo"
                     " FROM clientes WHERE codigo = ?"));
  query.addBindValue(qlonglong(codigo));
  if (!query.exec())
    throw EBancoClientes("Não foi possível ler " + arquivo_ + ": " + Motivo(query.lastError()) +
                         ".");
  if (!query.next())
    throw EBancoClientes("O cliente " + std::to_string(codigo) + " não existe mais em " + arquivo_ +
                         ".");
  return LerLinha(query);
}

int TBancoClientes::Contar(const TConsultaClientes& consulta) {
  QSqlQuery query(conexao_->Banco());
  query.setForwardOnly(true);
  query.prepare(Q(SqlContaClientes(consulta)));
  Vincular(query, consulta);
  if (!query.exec() || !query.next())
    throw EBancoClientes("Não foi possível ler " + arquivo_ + ": " + Motivo(query.lastError()) +
                         ".");
  return query.value(0).toInt();
}

std::unique_ptr<TCursorClientes> TBancoClientes::Consultar(const TConsultaClientes& consulta) {
  const int quantidade = Contar(consulta);
  auto leitura = std::make_unique<TCursorClientes::Leitura>();
  leitura->query = QSqlQuery(conexao_->Banco());
  leitura->query.setForwardOnly(true);
  leitura->query.prepare(Q(SqlListaClientes(consulta)));
  Vincular(leitura->query, consulta);
  if (!leitura->query.exec())
    throw EBancoClientes("Não foi possível ler " + arquivo_ + ": " +
                         Motivo(leitura->query.lastError()) + ".");
  return std::unique_ptr<TCursorClientes>(new TCursorClientes(std::move(leitura), quantidade));
}
