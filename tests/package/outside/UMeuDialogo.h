// A dialog of this project: the library's OK/Cancel dialog with a question under its header.
#pragma once

#include "forms/UPadraoOkCancel.h"

class TFMeuDialogo : public TFPadraoOkCancel {
 public:
  explicit TFMeuDialogo(TComponent* owner) : TFPadraoOkCancel(owner) {}
  static const FormClass& Class();

  TLabel* lblPergunta = nullptr;
};

extern TFMeuDialogo* FMeuDialogo;
