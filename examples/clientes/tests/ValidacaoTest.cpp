/*
 * Checks the customer rules directly, with no form or database. A table of customers passes
 * through Campo, which turns the result of ValidarCliente into a short word to compare with the
 * expected one. A second test checks what PrepararCliente trims before a customer is saved. The
 * tests share only the Cliente helper and no state.
 */
#include <gtest/gtest.h>

#include "Validacao.h"

namespace {

// Telephone and e-mail default to empty, which the rules accept, so a case can put one field at
// fault and leave the others valid.
TCliente Cliente(std::string nome, std::string telefone = "", std::string email = "") {
  TCliente c;
  c.Nome = std::move(nome);
  c.Telefone = std::move(telefone);
  c.Email = std::move(email);
  return c;
}

std::string Campo(const TCliente& c) {
  const auto falha = ValidarCliente(c);
  if (!falha) return "ok";
  switch (falha->Campo) {
    case cmpNome:
      return "nome";
    case cmpTelefone:
      return "telefone";
    case cmpEmail:
      return "email";
  }
  // Reached only for a field outside the three cases above. No table entry expects "?", so such a
  // fault fails its comparison.
  return "?";
}

TEST(ValidacaoTest, EachRuleAtItsLimits) {
  const std::string cem(100, 'a');
  std::string cemAcentos;
  // "ã" takes two bytes in UTF-8, so this string has 100 characters in 200 bytes and passes only
  // if characters are counted.
  for (int i = 0; i < 100; ++i) cemAcentos += "ã";
  // Telephones are tried just outside the limits, with 9 and 12 digits. "81.3333.4444" has a valid
  // count of 10 and is refused for its dots.
  const struct {
    TCliente cliente;
    std::string campo;
  } casos[] = {
      {Cliente("A"), "ok"},
      {Cliente(""), "nome"},
      {Cliente(" \t "), "nome"},
      {Cliente(cem), "ok"},
      {Cliente("  " + cem + "  "), "ok"},
      {Cliente(cem + "a"), "nome"},
      {Cliente(cemAcentos), "ok"},  // characters, not bytes
      {Cliente(cemAcentos + "ã"), "nome"},
      {Cliente("A", "(81) 3333-4444"), "ok"},
      {Cliente("A", "81 99999-8888"), "ok"},
      {Cliente("A", "8133334444"), "ok"},
      {Cliente("A", "81999998888"), "ok"},
      {Cliente("A", "  "), "ok"},
      {Cliente("A", "813333444"), "telefone"},
      {Cliente("A", "819999988887"), "telefone"},
      {Cliente("A", "+55 81 3333-4444"), "telefone"},
      {Cliente("A", "81.3333.4444"), "telefone"},
      {Cliente("A", "(81) 3333-444a"), "telefone"},
      {Cliente("A", "", "ana@exemplo.com"), "ok"},
      {Cliente("A", "", " ana@exemplo.com "), "ok"},
      {Cliente("A", "", "ana.souza@exemplo"), "email"},
      {Cliente("A", "", "anaexemplo.com"), "email"},
      {Cliente("A", "", "ana@@exemplo.com"), "email"},
      {Cliente("A", "", "ana@x@exemplo.com"), "email"},
      {Cliente("A", "", "ana souza@exemplo.com"), "email"},
      {Cliente("A", "", "ana@exem\tplo.com"), "email"},
      // The first fault in the dialog's order is the one reported.
      {Cliente("", "1", "x"), "nome"},
      {Cliente("A", "1", "x"), "telefone"},
  };
  // The inputs are printed on failure because many cases expect the same word.
  for (const auto& caso : casos)
    EXPECT_EQ(Campo(caso.cliente), caso.campo)
        << "'" << caso.cliente.Nome << "' '" << caso.cliente.Telefone << "' '" << caso.cliente.Email
        << "'";
}

TEST(ValidacaoTest, TheSavedCustomerIsTrimmed) {
  TCliente c = Cliente("  Ana D'Ávila \t", "(81) 3333-4444", " ana@x.com ");
  c.Cidade = " Olinda ";
  const TCliente p = PrepararCliente(c);
  EXPECT_EQ(p.Nome, "Ana D'Ávila");
  EXPECT_EQ(p.Cidade, "Olinda");
  EXPECT_EQ(p.Email, "ana@x.com");
  // The punctuation and the inner space of the telephone are kept as typed.
  EXPECT_EQ(p.Telefone, "(81) 3333-4444");
}

}  // namespace
