// A dialog that asks for a name and refuses OK while the name is empty.
#pragma once

#include "forms/UPadraoOkCancel.h"
#include "platform/widgets/Edits.h"

class TFNome : public TFPadraoOkCancel {
 public:
  explicit TFNome(TComponent* owner) : TFPadraoOkCancel(owner) {}
  static const FormClass& Class();

  TEdit* edNome = nullptr;

  // With the name empty, OK keeps the dialog open and puts the focus on the name.
  void actOkExecute(TObject* Sender);
};
