// The standard form: the base of every window in the library. A header band across the top
// holds a white-to-orange gradient, an etched line under it and the form's caption as a large
// bold title; the creation handler paints the gradient and copies the caption.
#pragma once

#include "forms/Gradiente.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Form.h"

class TFPadrao : public TForm {
 public:
  explicit TFPadrao(TComponent* owner) : TForm(owner) {}
  static const FormClass& Class();

  // Published: bound by name from the definition.
  TPanel* pnlCabecalho = nullptr;
  TImage* imgCabecalho = nullptr;
  TBevel* bvCabecalho = nullptr;
  TLabel* lblCabecalho = nullptr;
  TActionList* ALPadrao = nullptr;

  void FormCreate(TObject* Sender);
  PADRAO_REBINDABLE_HANDLERS(TForm, FormCreate);

 protected:
  // Paints the header gradient once, into a bitmap of the image's creation-time size; the
  // image stretches it when the window's width changes, which leaves the stripes unchanged.
  void PintarCabecalho();
  static void DesenharGradiente(TCanvas& Canvas, int Largura, int Altura, TColor CorInicial,
                                TColor CorFinal, TDirecaoGradiente Direcao) {
    ::DesenharGradiente(Canvas, Largura, Altura, CorInicial, CorFinal, Direcao);
  }
};
