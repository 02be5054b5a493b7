// The main window: a menu and speed buttons to open the customer list, see what the program is
// and leave; the status bar shows the application title and how many customers there are.
#pragma once

#include "forms/UPadraoMenu.h"
#include "platform/widgets/Menus.h"

class TBancoClientes;

class TFPrincipal : public TFPadraoMenu {
 public:
  explicit TFPrincipal(TComponent* owner) : TFPadraoMenu(owner) {}
  static const FormClass& Class();

  TSpeedButton* sbClientes = nullptr;
  TSpeedButton* sbSobre = nullptr;
  TSpeedButton* sbSair = nullptr;
  TAction* actClientes = nullptr;
  TAction* actSobre = nullptr;
  TAction* actSair = nullptr;
  TMainMenu* mnuPrincipal = nullptr;

  void actClientesExecute(TObject* Sender);
  void actSobreExecute(TObject* Sender);
  void actSairExecute(TObject* Sender);

  // The store the window works on; the caller keeps it alive while the window lives.
  void DefinirBanco(TBancoClientes* banco);
  // Shows the number of customers in the second panel of the status bar.
  void AtualizarQuantidade();

 private:
  TBancoClientes* banco_ = nullptr;
};

extern TFPrincipal* FPrincipal;
