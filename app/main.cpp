// The program: opens the main menu window and ends when it is closed.
#include "app/UMenu.h"
#include "platform/widgets/Application.h"

int main() {
  Application.Initialize();
  Application.MainFormOnTaskBar = true;
  Application.CreateForm(FMenu);
  return Application.Run();
}
