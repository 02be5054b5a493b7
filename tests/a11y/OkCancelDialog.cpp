// A program built on the library that shows the standard OK/Cancel dialog modally and ends with 0
// for OK, 1 otherwise: what the screen-reader test presses through AT-SPI.
#include <memory>

#include "forms/UPadraoOkCancel.h"
#include "platform/widgets/Application.h"

int main() {
  Application.Initialize();
  TFPadraoOkCancel* dialog = nullptr;
  Application.CreateForm(dialog);
  if (!dialog) return 2;
  return dialog->ShowModal() == mrOk ? 0 : 1;
}
