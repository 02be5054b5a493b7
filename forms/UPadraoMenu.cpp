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

// The title goes in the first panel; a derived form may drop the panels, and then shows none.
void TFPadraoMenu::FormShow(TObject*) {
  if (stbMenu->Panels().Count() > 0) stbMenu->Panels()[0].SetText(Application.Title());
}
