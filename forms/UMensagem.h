// The message dialog: the standard dialog with a word-wrapped message between header and
// footer, which grows with the window.
#pragma once

#include <string>

#include "forms/UPadraoOkCancel.h"

class TFMensagem : public TFPadraoOkCancel {
 public:
  explicit TFMensagem(TComponent* owner) : TFPadraoOkCancel(owner) {}
  static const FormClass& Class();

  TLabel* lblMensagem = nullptr;

  // Puts `titulo` in the window title and the header, and `mensagem` in the message area.
  void DefinirMensagem(const std::string& titulo, const std::string& mensagem);

  // Shows a message dialog over the active window and waits until it closes; true when the
  // user chose OK (F2 or the OK button), false for Cancel, Esc or the window's close button.
  static bool Mostrar(const std::string& titulo, const std::string& mensagem);
};
