// The customer list: a search edit that filters as the user types, and the customers in a
// report-style list that reads its rows from the store only as they are shown, ordered by the
// column whose header was clicked. Novo (Ins), Alterar (Enter or a double click), Excluir (Del,
// after a confirmation) and Fechar (Esc).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "BancoClientes.h"
#include "forms/UPadraoLista.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/Lists.h"

class TFListaClientes : public TFPadraoLista {
 public:
  explicit TFListaClientes(TComponent* owner) : TFPadraoLista(owner) {}
  static const FormClass& Class();

  TLabel* lblPesquisa = nullptr;
  TEdit* edtPesquisa = nullptr;
  TListView* lvClientes = nullptr;
  TPanel* pnlBotoes = nullptr;
  TBevel* bvBotoes = nullptr;
  TSpeedButton* sbNovo = nullptr;
  TSpeedButton* sbAlterar = nullptr;
  TSpeedButton* sbExcluir = nullptr;
  TSpeedButton* sbFechar = nullptr;
  TAction* actNovo = nullptr;
  TAction* actAlterar = nullptr;
  TAction* actExcluir = nullptr;
  TAction* actFechar = nullptr;

  void FormCreate(TObject* Sender);
  void edtPesquisaChange(TObject* Sender);
  void edtPesquisaEnter(TObject* Sender);
  void edtPesquisaExit(TObject* Sender);
  void lvClientesDblClick(TObject* Sender);
  void lvClientesData(TObject* Sender, TListItem* Item);
  void lvClientesColumnClick(TObject* Sender, TListColumn* Column);
  void actNovoExecute(TObject* Sender);
  void actAlterarExecute(TObject* Sender);
  void actExcluirExecute(TObject* Sender);
  void actFecharExecute(TObject* Sender);

  // Shows the list of `banco`'s customers as a dialog until the user closes it; `mudou` runs
  // after each saved change.
  static void Mostrar(TBancoClientes& banco, std::function<void()> mudou = nullptr);

  // The list reads from `banco` from now on, with the first customer selected.
  void DefinirBanco(TBancoClientes& banco);
  const TConsultaClientes& Consulta() const { return consulta_; }
  std::function<void()> Mudou;

 private:
  // Runs the query again and shows its first screen, with the row of `codigo` selected (or
  // row `linha` when that customer is not in the list).
  void Atualizar(std::int64_t codigo = 0, int linha = 0);
  // The customer of the selected row, or nullptr.
  const TCliente* Selecionado();

  TBancoClientes* banco_ = nullptr;
  TConsultaClientes consulta_;
  std::unique_ptr<TCursorClientes> cursor_;
};
