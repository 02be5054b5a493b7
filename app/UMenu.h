// The program's main menu window: a standard menu form under its own caption.
#pragma once

#include <vector>

#include "forms/UPadraoMenu.h"

class TFMenu : public TFPadraoMenu {
 public:
  explicit TFMenu(TComponent* owner) : TFPadraoMenu(owner) {}
  static const FormClass& Class();
};

// The one main menu window, set by Application.CreateForm and valid until the program ends.
extern TFMenu* FMenu;

// The program's own form classes, for tools that check every definition.
std::vector<const FormClass*> ProgramFormClasses();
