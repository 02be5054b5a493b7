/*
 * Ties the embedded form definition to its C++ class on top of TFPadraoOkCancel's description,
 * binding the name lblPergunta to the member.
 */
#include "UMeuDialogo.h"

#include "FMeuDialogo.form.h"

TFMeuDialogo* FMeuDialogo = nullptr;

const FormClass& TFMeuDialogo::Class() {
  static const FormClass cls =
      FormClassBuilder<TFMeuDialogo>("TFMeuDialogo", &TFPadraoOkCancel::Class(),
                                     forms_embedded::kFMeuDialogoFile, forms_embedded::kFMeuDialogo)
          .Field("lblPergunta", &TFMeuDialogo::lblPergunta)
          .Build();
  return cls;
}
