#include "forms/StandardForms.h"

#include "forms/UPadrao.h"
#include "forms/UPadraoMenu.h"

std::vector<const FormClass*> StandardFormClasses() {
  return {&TFPadrao::Class(), &TFPadraoMenu::Class()};
}
