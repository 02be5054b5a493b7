// A dialog of this project: the library's standard form with a question under its header.
#pragma once

#include "forms/UPadrao.h"

class TFMeuDialogo : public TFPadrao {
 public:
  explicit TFMeuDialogo(TComponent* owner) : TFPadrao(owner) {}
  static const FormClass& Class();

  TLabel* lblPergunta = nullptr;
};

extern TFMeuDialogo* FMeuDialogo;
