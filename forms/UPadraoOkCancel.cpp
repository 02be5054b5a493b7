/*
 * Binds the footer's controls and the two action handlers, which both end in Fechar and differ
 * only in the result they pass.
 */
#include "forms/UPadraoOkCancel.h"

#include "FPadraoOkCancel.form.h"

const FormClass& TFPadraoOkCancel::Class() {
  static const FormClass cls =
      FormClassBuilder<TFPadraoOkCancel>("TFPadraoOkCancel", &TFPadrao::Class(),
                                         forms_embedded::kFPadraoOkCancelFile,
                                         forms_embedded::kFPadraoOkCancel)
          .Field("pnlRodape", &TFPadraoOkCancel::pnlRodape)
          .Field("bvRodape", &TFPadraoOkCancel::bvRodape)
          .Field("sbCancelar", &TFPadraoOkCancel::sbCancelar)
          .Field("sbOk", &TFPadraoOkCancel::sbOk)
          .Field("actOk", &TFPadraoOkCancel::actOk)
          .Field("actCancelar", &TFPadraoOkCancel::actCancelar)
          .Handler("actOkExecute", &TFPadraoOkCancel::actOkExecute)
          .Handler("actCancelarExecute", &TFPadraoOkCancel::actCancelarExecute)
          .Build();
  return cls;
}

void TFPadraoOkCancel::actOkExecute(TObject*) { Fechar(mrOk); }

void TFPadraoOkCancel::actCancelarExecute(TObject*) { Fechar(mrCancel); }

// Modal() is read before the result is set, because setting it closes a modal form and a later
// reading could lead to a second close.
void TFPadraoOkCancel::Fechar(TModalResult resultado) {
  // A modal form closes as its result is set; a form shown without ShowModal closes here.
  const bool modal = Modal();
  // Set in both cases and before Close, so the result is already in place when a form that is not
  // modal closes.
  SetModalResult(resultado);
  if (!modal) Close();
}
