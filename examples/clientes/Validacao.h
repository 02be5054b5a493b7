// The rules a customer must meet before it is saved, apart from the forms so they can be read
// and tested on their own.
#pragma once

#include <optional>
#include <string>

#include "BancoClientes.h"

// The fields a rule checks, so the dialog can put the focus on the one at fault.
enum TCampoCliente { cmpNome, cmpTelefone, cmpEmail };

struct TFalhaCliente {
  TCampoCliente Campo;
  std::string Mensagem;
};

// Blanks (spaces, tabs, line breaks) removed from both ends.
std::string Aparar(const std::string& texto);

// The first rule the customer breaks, in the order of the dialog's fields, or none:
//   name: 1 to 100 characters once trimmed;
//   phone: optional; when given, 10 or 11 digits once blanks, parentheses and dashes are gone;
//   e-mail: optional; when given, one '@', a dot after it (in the domain), and no blanks.
// The name and e-mail are judged trimmed, as they are saved (PrepararCliente).
std::optional<TFalhaCliente> ValidarCliente(const TCliente& cliente);

// The customer as it is saved: name, city and e-mail trimmed.
TCliente PrepararCliente(TCliente cliente);
