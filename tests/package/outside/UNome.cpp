/*
 * Describes the name dialog to the form library and puts a check before the inherited OK: an empty
 * edNome takes the focus, any other text goes on to the base handler.
 */
#include "UNome.h"

#include "FNome.form.h"

const FormClass& TFNome::Class() {
  static const FormClass cls =
      FormClassBuilder<TFNome>("TFNome", &TFPadraoOkCancel::Class(), forms_embedded::kFNomeFile,
                               forms_embedded::kFNome)
          .Field("edNome", &TFNome::edNome)
          .Handler("actOkExecute", &TFNome::actOkExecute)
          .Build();
  return cls;
}

void TFNome::actOkExecute(TObject* Sender) {
  if (edNome->Text().empty()) {
    edNome->SetFocus();
    return;
  }
  TFPadraoOkCancel::actOkExecute(Sender);
}
