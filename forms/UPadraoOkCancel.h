// The standard dialog: the standard form with a footer holding an OK and a Cancel button, each
// driven by an action: F2 or a click on OK, Esc or a click on Cancel.
#pragma once

#include "forms/UPadrao.h"

class TFPadraoOkCancel : public TFPadrao {
 public:
  explicit TFPadraoOkCancel(TComponent* owner) : TFPadrao(owner) {}
  static const FormClass& Class();

  TPanel* pnlRodape = nullptr;
  TBevel* bvRodape = nullptr;
  TSpeedButton* sbCancelar = nullptr;
  TSpeedButton* sbOk = nullptr;
  TAction* actOk = nullptr;
  TAction* actCancelar = nullptr;

  // Close the form with mrOk and mrCancel: ShowModal returns that result. A derived dialog
  // that must check its input first binds a handler of its own under the same name.
  void actOkExecute(TObject* Sender);
  void actCancelarExecute(TObject* Sender);
  PADRAO_REBINDABLE_HANDLERS(TFPadrao, actOkExecute, actCancelarExecute);

 protected:
  void Fechar(TModalResult resultado);
};
