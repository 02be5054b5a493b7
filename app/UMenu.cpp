/*
 * Describes the menu form's class once, on first use, from its embedded definition and its
 * parent's class description.
 */
#include "app/UMenu.h"

#include "FMenu.form.h"

TFMenu* FMenu = nullptr;

const FormClass& TFMenu::Class() {
  static const FormClass cls =
      FormClassBuilder<TFMenu>("TFMenu", &TFPadraoMenu::Class(), forms_embedded::kFMenuFile,
                               forms_embedded::kFMenu)
          .Build();
  return cls;
}

std::vector<const FormClass*> ProgramFormClasses() { return {&TFMenu::Class()}; }
