/*
 * Trims and checks the text of a customer. ValidarCliente judges trimmed copies, leaves the
 * customer as it came and stops at the first broken rule, while PrepararCliente returns the
 * trimmed record, so a save needs both.
 */
#include "Validacao.h"

#include <algorithm>

namespace {

bool Branco(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Characters, not bytes: every UTF-8 byte that does not continue a character starts one.
std::size_t Caracteres(const std::string& texto) {
  // "João" is five bytes: the second byte of ã is 0xA3, and 0xA3 & 0xC0 is 0x80, so it is skipped
  // and the count is 4.
  return std::size_t(std::count_if(texto.begin(), texto.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool EmailValido(const std::string& email) {
  if (std::any_of(email.begin(), email.end(), Branco)) return false;
  const auto arroba = email.find('@');
  if (arroba == std::string::npos || email.find('@', arroba + 1) != std::string::npos) return false;
  return email.find('.', arroba + 1) != std::string::npos;
}

bool TelefoneValido(const std::string& telefone) {
  std::string digitos;
  for (char c : telefone) {
    if (Branco(c) || c == '(' || c == ')' || c == '-') continue;
    if (c < '0' || c > '9') return false;
    digitos += c;
  }
  // "(81) 3333-4444" leaves the ten digits 8133334444 and passes.
  return digitos.size() == 10 || digitos.size() == 11;
}

}  // namespace

std::string Aparar(const std::string& texto) {
  const auto inicio = std::find_if_not(texto.begin(), texto.end(), Branco);
  // base() points one past the last character that is not blank. In text of blanks alone, inicio
  // is the end and fim the beginning, so the comparison below fails and the result is empty.
  const auto fim = std::find_if_not(texto.rbegin(), texto.rend(), Branco).base();
  return inicio < fim ? std::string(inicio, fim) : std::string();
}

TCliente PrepararCliente(TCliente cliente) {
  cliente.Nome = Aparar(cliente.Nome);
  cliente.Cidade = Aparar(cliente.Cidade);
  cliente.Email = Aparar(cliente.Email);
  return cliente;
}

std::optional<TFalhaCliente> ValidarCliente(const TCliente& cliente) {
  const std::string nome = Aparar(cliente.Nome);
  if (nome.empty()) return TFalhaCliente{cmpNome, "Informe o nome do cliente."};
  if (Caracteres(nome) > 100)
    return TFalhaCliente{cmpNome, "O nome pode ter no máximo 100 caracteres."};
  if (!Aparar(cliente.Telefone).empty() && !TelefoneValido(cliente.Telefone))
    return TFalhaCliente{cmpTelefone, "O telefone deve ter 10 ou 11 dígitos, com o DDD."};
  const std::string email = Aparar(cliente.Email);
  if (!email.empty() && !EmailValido(email))
    return TFalhaCliente{cmpEmail,
                         "O e-mail deve ter um único @, um ponto depois dele e nenhum espaço."};
  return std::nullopt;
}
