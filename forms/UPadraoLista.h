// The standard list form: the standard form under its own class and caption, the base for list
// windows. It holds no list itself; a derived form adds the list control it needs.
#pragma once

#include "forms/UPadrao.h"

class TFPadraoLista : public TFPadrao {
 public:
  explicit TFPadraoLista(TComponent* owner) : TFPadrao(owner) {}
  static const FormClass& Class();
};
