/*
 * Lists the standard form classes, each parent before the forms derived from it; the pointers
 * refer to static objects that callers must not free.
 */
#include "forms/StandardForms.h"

#include "forms/UMensagem.h"
#include "forms/UPadrao.h"
#include "forms/UPadraoLista.h"
#include "forms/UPadraoMenu.h"
#include "forms/UPadraoOkCancel.h"

std::vector<const FormClass*> StandardFormClasses() {
  return {&TFPadrao::Class(), &TFPadraoMenu::Class(), &TFPadraoOkCancel::Class(),
          &TFMensagem::Class(), &TFPadraoLista::Class()};
}
