// clientes: the customer registry. Opens the store in the user's data folder, or the file given
// with --database, and shows the main window until it is closed.
//   clientes [--database FILE]
// A store that cannot be opened is named in a message box, and the program ends with 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "BancoClientes.h"
#include "UPrincipal.h"
#include "forms/UMensagem.h"
#include "platform/widgets/Application.h"

namespace {

// For the end-to-end tests: with CLIENTES_PAUSA_NA_GRAVACAO=FILE, every save writes FILE once
// its change is made and then waits, before the commit, for the test to kill the program.
void PausarNaGravacaoSePedido(TBancoClientes& banco) {
  const char* sinal = std::getenv("CLIENTES_PAUSA_NA_GRAVACAO");
  if (!sinal || !*sinal) return;
  banco.DentroDaGravacao = [arquivo = std::string(sinal)] {
    std::ofstream(arquivo) << "gravando\n";
    std::this_thread::sleep_for(std::chrono::minutes(5));
  };
}

}  // namespace

int main(int argc, char** argv) {
  std::string arquivo;
  for (int i = 1; i < argc; ++i) {
    const std::string argumento = argv[i];
    if (argumento == "--database" && i + 1 < argc) {
      arquivo = argv[++i];
    } else {
      std::fprintf(stderr, "uso: clientes [--database ARQUIVO]\n");
      return 2;
    }
  }

  Application.Initialize();
  Application.SetTitle("Clientes");
  Application.MainFormOnTaskBar = true;
  std::unique_ptr<TBancoClientes> banco;
  try {
    if (arquivo.empty()) arquivo = ArquivoPadraoDeClientes();
    banco = TBancoClientes::Abrir(arquivo);
  } catch (const EBancoClientes& erro) {
    std::fprintf(stderr, "clientes: %s\n", erro.what());
    TFMensagem::Mostrar("Banco de dados", erro.what());
    return 1;
  }
  PausarNaGravacaoSePedido(*banco);

  Application.CreateForm(FPrincipal);
  if (FPrincipal) FPrincipal->DefinirBanco(banco.get());
  return Application.Run();
}
