/*
 * Connects the main window's fields and handlers to its embedded form and carries out its three
 * actions: open the customer list, show a message, close the window. The store comes in through
 * DefinirBanco once the form exists; until then the count and the list action do nothing. After
 * each saved change the list calls back into AtualizarQuantidade, which counts again and keeps the
 * status bar in step.
 */
#include "UPrincipal.h"

#include "BancoClientes.h"
#include "FPrincipal.form.h"
#include "UListaClientes.h"
#include "forms/UMensagem.h"

TFPrincipal* FPrincipal = nullptr;

const FormClass& TFPrincipal::Class() {
  static const FormClass cls =
      FormClassBuilder<TFPrincipal>("TFPrincipal", &TFPadraoMenu::Class(),
                                    forms_embedded::kFPrincipalFile, forms_embedded::kFPrincipal)
          .Field("sbClientes", &TFPrincipal::sbClientes)
          .Field("sbSobre", &TFPrincipal::sbSobre)
          .Field("sbSair", &TFPrincipal::sbSair)
          .Field("actClientes", &TFPrincipal::actClientes)
          .Field("actSobre", &TFPrincipal::actSobre)
          .Field("actSair", &TFPrincipal::actSair)
          .Field("mnuPrincipal", &TFPrincipal::mnuPrincipal)
          .Handler("actClientesExecute", &TFPrincipal::actClientesExecute)
          .Handler("actSobreExecute", &TFPrincipal::actSobreExecute)
          .Handler("actSairExecute", &TFPrincipal::actSairExecute)
          .Build();
  return cls;
}

void TFPrincipal::DefinirBanco(TBancoClientes* banco) {
  banco_ = banco;
  AtualizarQuantidade();
}

// The text goes into panel index 1, so a bar with fewer than two panels is left alone. A count of
// 1 gives "1 cliente"; 0 gives "0 clientes".
void TFPrincipal::AtualizarQuantidade() {
  if (!banco_ || stbMenu->Panels().Count() < 2) return;
  const int quantidade = banco_->Contar();
  stbMenu->Panels()[1].SetText(quantidade == 1 ? "1 cliente"
                                               : std::to_string(quantidade) + " clientes");
}

void TFPrincipal::actClientesExecute(TObject*) {
  if (!banco_) return;
  TFListaClientes::Mostrar(*banco_, [this] { AtualizarQuantidade(); });
}

void TFPrincipal::actSobreExecute(TObject*) {
  TFMensagem::Mostrar("Sobre",
                      "Clientes: o cadastro de clientes feito sobre os formulários "
                      "padrão, como exemplo de uso da biblioteca.");
}

void TFPrincipal::actSairExecute(TObject*) { Close(); }
