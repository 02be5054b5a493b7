/*
 * Binds the base form's components and creation handler by name, and fills the header band when a
 * form is created.
 */
#include "forms/UPadrao.h"

#include "FPadrao.form.h"

// Built on the first call and then shared. Derived classes call this from their own Class(), so
// the parent is ready before them.
const FormClass& TFPadrao::Class() {
  static const FormClass cls =
      FormClassBuilder<TFPadrao>("TFPadrao", nullptr, forms_embedded::kFPadraoFile,
                                 forms_embedded::kFPadrao)
          .Field("pnlCabecalho", &TFPadrao::pnlCabecalho)
          .Field("imgCabecalho", &TFPadrao::imgCabecalho)
          .Field("bvCabecalho", &TFPadrao::bvCabecalho)
          .Field("lblCabecalho", &TFPadrao::lblCabecalho)
          .Field("ALPadrao", &TFPadrao::ALPadrao)
          .Handler("FormCreate", &TFPadrao::FormCreate)
          .Build();
  return cls;
}

void TFPadrao::FormCreate(TObject*) {
  PintarCabecalho();
  lblCabecalho->SetCaption(Caption());
}

void TFPadrao::PintarCabecalho() {
  const int largura = imgCabecalho->Width();
  const int altura = imgCabecalho->Height();
  // Colours are 0x00BBGGRR, so the end colour 0x00479AED is red 0xED, green 0x9A and blue 0x47.
  DesenharGradiente(imgCabecalho->Canvas(), largura, altura, TColor(0x00FFFFFF), TColor(0x00479AED),
                    dgCimaParaBaixo);
  imgCabecalho->Repaint();
}
