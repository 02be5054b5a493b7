/*
 * Registers the list form as a child of TFPadrao, binding no field or handler of its own beyond
 * those of the parent.
 */
#include "forms/UPadraoLista.h"

#include "FPadraoLista.form.h"

const FormClass& TFPadraoLista::Class() {
  static const FormClass cls = FormClassBuilder<TFPadraoLista>("TFPadraoLista", &TFPadrao::Class(),
                                                               forms_embedded::kFPadraoListaFile,
                                                               forms_embedded::kFPadraoLista)
                                   .Build();
  return cls;
}
