// The standard menu form: the standard form, larger, with a status bar whose first panel shows
// the application title each time the form is shown.
#pragma once

#include "forms/UPadrao.h"

class TFPadraoMenu : public TFPadrao {
 public:
  explicit TFPadraoMenu(TComponent* owner) : TFPadrao(owner) {}
  static const FormClass& Class();

  TStatusBar* stbMenu = nullptr;

  void FormShow(TObject* Sender);
  PADRAO_REBINDABLE_HANDLERS(TFPadrao, FormShow);
};
