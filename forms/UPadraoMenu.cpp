#include "forms/UPadraoMenu.h"

#include "FPadraoMenu.form.h"
#include "platform/widgets/Application.h"

const FormClass& TFPadraoMenu::Class() {
  static const FormClass cls =
      FormClassBuilder<TFPadraoMenu>("TFPadraoMenu", &TFPadrao::Class(),
                                     forms_embedded::kFPadraoMenuFile, forms_embedded::kFPadraoMenu)
          .Field("stbMenu", &TFPadraoMenu::stbMenu)
          .Handler("FormShow", &TFPadraoMenu::FormShow)
          .Build();
  return cls;
}

void TFPadraoMenu::FormShow(TObject*) { stbMenu->Panels()[0].SetText(Application.Title()); }
