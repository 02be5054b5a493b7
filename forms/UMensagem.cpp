/*
 * Binds the message dialog's label, fills in its texts and runs it modally, with a new form for
 * each call to Mostrar.
 */
#include "forms/UMensagem.h"

#include "FMensagem.form.h"

const FormClass& TFMensagem::Class() {
  static const FormClass cls =
      FormClassBuilder<TFMensagem>("TFMensagem", &TFPadraoOkCancel::Class(),
                                   forms_embedded::kFMensagemFile, forms_embedded::kFMensagem)
          .Field("lblMensagem", &TFMensagem::lblMensagem)
          .Build();
  return cls;
}

void TFMensagem::DefinirMensagem(const std::string& titulo, const std::string& mensagem) {
  SetCaption(titulo);
  // The header took its text from the caption when the form was created, so it has to be given the
  // new title separately.
  lblCabecalho->SetCaption(titulo);
  lblMensagem->SetCaption(mensagem);
}

bool TFMensagem::Mostrar(const std::string& titulo, const std::string& mensagem) {
  const auto form = MakeForm<TFMensagem>();
  form->DefinirMensagem(titulo, mensagem);
  return form->ShowModal() == mrOk;
}
