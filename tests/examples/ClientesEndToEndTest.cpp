// clientes started on an X server of the test's own, on a temporary database, and driven with
// real key presses and clicks: what a user does, and what the database holds afterwards and
// after a fresh start. Screenshots of its windows are kept in the build folder (the README's
// pictures come from them).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <X11/keysym.h>
#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "BancoClientes.h"
#include "tools/x11/PngFile.h"
#include "tools/x11/ProgramWindow.h"
#include "tools/x11/XvfbServer.h"

namespace {

using namespace x11harness;
using std::chrono::milliseconds;
namespace fs = std::filesystem;

std::string LerArquivo(const std::string& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The customers of a database file, as "code name city uf phone email active" lines in code
// order, read while no program has it open.
std::string Conteudo(const std::string& arquivo) {
  auto banco = TBancoClientes::Abrir(arquivo);
  auto cursor = banco->Consultar({"", ccCodigo, false});
  std::string texto;
  for (int i = 0; i < cursor->Quantidade(); ++i) {
    const TCliente& c = cursor->Linha(i);
    texto += std::to_string(c.Codigo) + "|" + c.Nome + "|" + c.Cidade + "|" + c.UF + "|" +
             c.Telefone + "|" + c.Email + "|" + (c.Ativo ? "S" : "N") + "\n";
  }
  return texto;
}

class ClientesTest : public testing::Test {
 protected:
  void SetUp() override {
    pasta_ =
        fs::temp_directory_path() / ("clientes-e2e-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    banco_ = (pasta_ / "clientes.db").string();
    x_ = std::make_unique<XConnection>(xvfb_.display());
  }
  void TearDown() override {
    if (programa_) programa_->signal(SIGKILL);
    programa_.reset();
    fs::remove_all(pasta_);
  }

  void Iniciar(const EnvironmentChanges& ambiente = {}, const std::vector<std::string>& antes = {},
               const std::string& arquivo = "") {
    std::vector<std::string> args = {"--database", arquivo.empty() ? banco_ : arquivo};
    saida_ = (pasta_ / "saida.txt").string();
    std::string programa = CLIENTES_PATH;
    if (!antes.empty()) {
      // Run through another program (setpriv, to drop root's rights).
      args.insert(args.begin(), programa);
      args.insert(args.begin(), antes.begin() + 1, antes.end());
      programa = antes.front();
    }
    programa_ = StartOnDisplay(xvfb_.display(), programa, args, saida_, ambiente);
  }

  // The window with this title, once it is mapped, given the keyboard focus.
  WindowId Janela(const std::string& titulo) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limite) {
      for (WindowId w : x_->mappedTopLevelWindows())
        if (x_->wmName(w) == titulo) {
          x_->focus(w);
          // Qt takes the focus once it has painted the window.
          WaitUntilPainted(*x_, w, milliseconds(5000), milliseconds(100));
          x_->focus(w);
          std::this_thread::sleep_for(milliseconds(150));
          return w;
        }
      if (programa_ && !programa_->running()) break;
      std::this_thread::sleep_for(milliseconds(50));
    }
    ADD_FAILURE() << "no window '" << titulo << "'; the program said: " << LerArquivo(saida_);
    throw std::runtime_error("no window " + titulo);
  }
  // Waits until no window has this title.
  bool Fechou(const std::string& titulo) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limite) {
      bool aberta = false;
      for (WindowId w : x_->mappedTopLevelWindows()) aberta = aberta || x_->wmName(w) == titulo;
      if (!aberta) return true;
      std::this_thread::sleep_for(milliseconds(50));
    }
    return false;
  }
  void Tecla(KeySymbol tecla) {
    ASSERT_TRUE(x_->typeKey(tecla));
    std::this_thread::sleep_for(milliseconds(100));
  }
  void Digitar(const std::string& texto) {
    ASSERT_TRUE(x_->typeText(texto)) << texto;
    std::this_thread::sleep_for(milliseconds(100));
  }
  void Foto(WindowId janela, const std::string& nome) {
    const auto imagem = WaitUntilPainted(*x_, janela, milliseconds(5000));
    ASSERT_TRUE(imagem);
    fs::create_directories(E2E_SCREENSHOT_DIR);
    SavePng(*imagem, std::string(E2E_SCREENSHOT_DIR) + "/" + nome + ".png");
  }
  // Fills the new-customer dialog field by field, Tab between them, and presses F2.
  void NovoCliente(const std::string& nome, const std::string& cidade, const std::string& uf,
                   const std::string& telefone, const std::string& email,
                   const std::string& foto = "") {
    Tecla(XK_Insert);
    const WindowId dialogo = Janela("Novo cliente");
    Digitar(nome + "\t" + cidade + "\t" + uf + "\t" + telefone + "\t" + email);
    if (!foto.empty()) Foto(dialogo, foto);
    Tecla(XK_F2);
    ASSERT_TRUE(Fechou("Novo cliente"));
    Janela("Cadastro de clientes");
  }
  // Ends the program as a user does: Esc closes the list, the main window's close button the
  // program.
  void Encerrar() {
    Tecla(XK_Escape);
    ASSERT_TRUE(Fechou("Cadastro de clientes"));
    const WindowId principal = Janela("Clientes");
    const auto status = CloseAsUser(*x_, principal, *programa_, milliseconds(10000));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->shellCode(), 0) << LerArquivo(saida_);
  }

  XvfbServer xvfb_;
  std::unique_ptr<XConnection> x_;
  fs::path pasta_;
  std::string banco_, saida_;
  std::unique_ptr<ChildProcess> programa_;
};

TEST_F(ClientesTest, AUserAddsEditsSearchesSortsAndDeletesAndTheDataIsThereAfterARestart) {
  Iniciar();
  Janela("Clientes");
  Tecla(XK_F5);
  Janela("Cadastro de clientes");
  NovoCliente("José D'Ávila", "São João d'Aliança", "GO", "(62) 3333-4444", "jose@exemplo.com.br",
              "clientes-cadastro");
  NovoCliente("Ana Lima", "Natal", "RN", "84 99999-0000", "");
  NovoCliente("Bruno Costa", "Olinda", "PE", "", "bruno@exemplo.com");

  // Edit: the list selects the customer just saved (Bruno); Enter opens it, End goes past the
  // name typed before.
  Tecla(XK_Return);
  Janela("Cliente 3");
  Tecla(XK_End);
  Digitar(" Jr.");
  Tecla(XK_F2);
  ASSERT_TRUE(Fechou("Cliente 3"));
  // Another connection reads what the program committed, exactly as typed.
  EXPECT_EQ(Conteudo(banco_),
            "1|José D'Ávila|São João d'Aliança|GO|(62) 3333-4444|jose@exemplo.com.br|S\n"
            "2|Ana Lima|Natal|RN|84 99999-0000||S\n"
            "3|Bruno Costa Jr.|Olinda|PE||bruno@exemplo.com|S\n");

  // Sorted by a click on the Código header, twice: descending, so the first row is customer 3;
  // Home selects it, and a double click on it opens it.
  const WindowId lista = Janela("Cadastro de clientes");
  // Apart by more than a double click's interval: two clicks, not a double click.
  ASSERT_TRUE(x_->click(lista, 30, 84));
  std::this_thread::sleep_for(milliseconds(700));
  ASSERT_TRUE(x_->click(lista, 30, 84));
  std::this_thread::sleep_for(milliseconds(300));
  Foto(lista, "clientes-lista");
  ASSERT_TRUE(x_->doubleClick(lista, 120, 97));
  Janela("Cliente 3");
  Tecla(XK_Escape);  // nothing changed: it closes without a question
  ASSERT_TRUE(Fechou("Cliente 3"));

  // Search: typing filters the list to José (the last row in name order); Tab goes to the list,
  // Del asks, F2 confirms.
  Janela("Cadastro de clientes");
  Tecla(XK_Escape);
  ASSERT_TRUE(Fechou("Cadastro de clientes"));
  Janela("Clientes");
  Tecla(XK_F5);
  Janela("Cadastro de clientes");
  Digitar("aliança");
  std::this_thread::sleep_for(milliseconds(200));
  Tecla(XK_Tab);
  Tecla(XK_Delete);
  Foto(Janela("Excluir"), "clientes-excluir");
  Tecla(XK_F2);
  ASSERT_TRUE(Fechou("Excluir"));
  Janela("Cadastro de clientes");
  Encerrar();

  const std::string esperado =
      "2|Ana Lima|Natal|RN|84 99999-0000||S\n"
      "3|Bruno Costa Jr.|Olinda|PE||bruno@exemplo.com|S\n";
  EXPECT_EQ(Conteudo(banco_), esperado);

  // Started again, the program shows the same customers: the list opens in name order, so Enter
  // opens Ana's.
  Iniciar();
  Foto(Janela("Clientes"), "clientes-principal");
  Tecla(XK_F5);
  Janela("Cadastro de clientes");
  Tecla(XK_Return);
  Janela("Cliente 2");
  Tecla(XK_Escape);
  ASSERT_TRUE(Fechou("Cliente 2"));
  Janela("Cadastro de clientes");
  Encerrar();
  EXPECT_EQ(Conteudo(banco_), esperado);
}

TEST_F(ClientesTest, AValidationFaultKeepsTheDialogOpenWithTheFocusOnTheField) {
  Iniciar();
  Janela("Clientes");
  Tecla(XK_F5);
  Janela("Cadastro de clientes");
  Tecla(XK_Insert);
  Janela("Novo cliente");
  // A name, then a phone with too few digits.
  Digitar("Carla\t\t\t81 3333-444");
  Tecla(XK_F2);
  Foto(Janela("Cliente"), "clientes-validacao");
  Tecla(XK_F2);
  ASSERT_TRUE(Fechou("Cliente"));
  // Still open, and what is typed now goes into the phone field.
  Janela("Novo cliente");
  Digitar("4");
  Tecla(XK_F2);
  ASSERT_TRUE(Fechou("Novo cliente"));
  Janela("Cadastro de clientes");
  Encerrar();
  EXPECT_EQ(Conteudo(banco_), "1|Carla|||81 3333-4444||S\n");
}

TEST_F(ClientesTest, AProgramKilledDuringASaveLeavesTheDatabaseWhole) {
  Iniciar();
  Janela("Clientes");
  Tecla(XK_F5);
  Janela("Cadastro de clientes");
  NovoCliente("Ana", "Natal", "RN", "", "");
  Encerrar();
  const std::string antes = Conteudo(banco_);

  const std::string sinal = (pasta_ / "gravando").string();
  Iniciar({{"CLIENTES_PAUSA_NA_GRAVACAO", sinal}});
  Janela("Clientes");
  Tecla(XK_F5);
  Janela("Cadastro de clientes");
  Tecla(XK_Return);
  Janela("Cliente 1");
  Tecla(XK_End);
  Digitar(" Maria");
  Tecla(XK_F2);
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(sinal) && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(milliseconds(20));
  ASSERT_TRUE(fs::exists(sinal)) << "the save never began";
  programa_->signal(SIGKILL);
  ASSERT_TRUE(programa_->waitForExit(milliseconds(5000)));

  EXPECT_EQ(Conteudo(banco_), antes);
  // The program starts on it again as usual.
  Iniciar();
  const auto status = CloseAsUser(*x_, Janela("Clientes"), *programa_, milliseconds(10000));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->shellCode(), 0);
}

TEST_F(ClientesTest, ADatabaseThatCannotBeOpenedIsNamedAndEndsTheProgramWith1) {
  const std::string corrompido = (pasta_ / "corrompido.db").string();
  std::ofstream(corrompido) << std::string(4096, 'x');
  const std::string antes = LerArquivo(corrompido);
  Iniciar({}, {}, corrompido);
  Foto(Janela("Banco de dados"), "clientes-banco-invalido");
  Tecla(XK_F2);
  const auto status = programa_->waitForExit(milliseconds(10000));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->shellCode(), 1);
  EXPECT_NE(LerArquivo(saida_).find(corrompido + ": file is not a database"), std::string::npos)
      << LerArquivo(saida_);
  EXPECT_TRUE(LerArquivo(corrompido) == antes) << "the file was changed";
}

// File permissions bind root only through another user, so as root the program runs as nobody.
std::vector<std::string> ComoUsuarioComum() {
  if (getuid() != 0) return {};
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

TEST_F(ClientesTest, ANewDatabaseInAFolderThatCannotBeWrittenEndsTheProgramWith1) {
  const fs::path pasta = pasta_ / "somente-leitura";
  fs::create_directory(pasta);
  chmod(pasta_.c_str(), 0755);
  chmod(pasta.c_str(), 0555);
  const std::string arquivo = (pasta / "clientes.db").string();
  Iniciar({{"XDG_RUNTIME_DIR", std::nullopt}}, ComoUsuarioComum(), arquivo);
  Janela("Banco de dados");
  Tecla(XK_Escape);
  const auto status = programa_->waitForExit(milliseconds(10000));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->shellCode(), 1);
  EXPECT_NE(LerArquivo(saida_).find(arquivo + ": Permission denied"), std::string::npos)
      << LerArquivo(saida_);
  EXPECT_FALSE(fs::exists(arquivo));
}

TEST_F(ClientesTest, ASaveToADatabaseThatCannotBeWrittenFailsAndTheDialogKeepsWhatWasTyped) {
  Iniciar();
  Janela("Clientes");
  Tecla(XK_F5);
  Janela("Cadastro de clientes");
  NovoCliente("Ana", "Natal", "RN", "", "");
  Encerrar();
  // The folder stays open to the program, which writes its journal there once it may write.
  chmod(pasta_.c_str(), 0777);
  chmod(banco_.c_str(), 0444);

  Iniciar({{"XDG_RUNTIME_DIR", std::nullopt}}, ComoUsuarioComum());
  Janela("Clientes");
  Tecla(XK_F5);
  Janela("Cadastro de clientes");
  Tecla(XK_Insert);
  Janela("Novo cliente");
  Digitar("Bruno");
  Tecla(XK_F2);
  Foto(Janela("Erro ao gravar"), "clientes-erro-gravar");
  Tecla(XK_F2);
  ASSERT_TRUE(Fechou("Erro ao gravar"));
  // The dialog still holds "Bruno": closing it asks whether to drop the change.
  Janela("Novo cliente");
  Tecla(XK_Escape);
  Janela("Cliente");
  Tecla(XK_F2);
  ASSERT_TRUE(Fechou("Novo cliente"));
  // The program goes on.
  Janela("Cadastro de clientes");
  Encerrar();
  chmod(banco_.c_str(), 0644);
  EXPECT_EQ(Conteudo(banco_), "1|Ana|Natal|RN|||S\n");
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Qt SQL, which the tests read the database with, loads its driver through the application.
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
