/*
 * Shows the customers in a virtual list that pulls its rows from a cursor as they are needed. The
 * search text and the clicked column change consulta_, and Atualizar turns that query into a new
 * cursor, a new count and a new selection. The new, change and delete actions go through the
 * store, call Atualizar again and then notify the caller through Mudou. Pointers returned by
 * Selecionado point into the current cursor, so codes and row numbers must be taken from them
 * before Atualizar replaces it.
 */
#include "UListaClientes.h"

#include "FListaClientes.form.h"
#include "UCadastroCliente.h"
#include "forms/UMensagem.h"

const FormClass& TFListaClientes::Class() {
  static const FormClass cls =
      FormClassBuilder<TFListaClientes>("TFListaClientes", &TFPadraoLista::Class(),
                                        forms_embedded::kFListaClientesFile,
                                        forms_embedded::kFListaClientes)
          .Field("lblPesquisa", &TFListaClientes::lblPesquisa)
          .Field("edtPesquisa", &TFListaClientes::edtPesquisa)
          .Field("lvClientes", &TFListaClientes::lvClientes)
          .Field("pnlBotoes", &TFListaClientes::pnlBotoes)
          .Field("bvBotoes", &TFListaClientes::bvBotoes)
          .Field("sbNovo", &TFListaClientes::sbNovo)
          .Field("sbAlterar", &TFListaClientes::sbAlterar)
          .Field("sbExcluir", &TFListaClientes::sbExcluir)
          .Field("sbFechar", &TFListaClientes::sbFechar)
          .Field("actNovo", &TFListaClientes::actNovo)
          .Field("actAlterar", &TFListaClientes::actAlterar)
          .Field("actExcluir", &TFListaClientes::actExcluir)
          .Field("actFechar", &TFListaClientes::actFechar)
          .Handler("FormCreate", &TFListaClientes::FormCreate)
          .Handler("edtPesquisaChange", &TFListaClientes::edtPesquisaChange)
          .Handler("edtPesquisaEnter", &TFListaClientes::edtPesquisaEnter)
          .Handler("edtPesquisaExit", &TFListaClientes::edtPesquisaExit)
          .Handler("lvClientesDblClick", &TFListaClientes::lvClientesDblClick)
          .Handler("lvClientesData", &TFListaClientes::lvClientesData)
          .Handler("lvClientesColumnClick", &TFListaClientes::lvClientesColumnClick)
          .Handler("actNovoExecute", &TFListaClientes::actNovoExecute)
          .Handler("actAlterarExecute", &TFListaClientes::actAlterarExecute)
          .Handler("actExcluirExecute", &TFListaClientes::actExcluirExecute)
          .Handler("actFecharExecute", &TFListaClientes::actFecharExecute)
          .Build();
  return cls;
}

void TFListaClientes::FormCreate(TObject* Sender) {
  TFPadraoLista::FormCreate(Sender);
  SetActiveControl(edtPesquisa);
}

// The store is set before the dialog is shown, so the first cursor is already open when the list
// appears.
void TFListaClientes::Mostrar(TBancoClientes& banco, std::function<void()> mudou) {
  const auto form = MakeForm<TFListaClientes>();
  form->Mudou = std::move(mudou);
  form->DefinirBanco(banco);
  form->ShowModal();
}

void TFListaClientes::DefinirBanco(TBancoClientes& banco) {
  banco_ = &banco;
  Atualizar();
}

void TFListaClientes::Atualizar(std::int64_t codigo, int linha) {
  // Without a store there is nothing to query, as when the search text changes before
  // DefinirBanco.
  if (!banco_) return;
  // Nothing paints while the new cursor opens, so the list changes its count once, from the
  // old one to the new, and never asks the old cursor for a row it no longer has.
  cursor_ = banco_->Consultar(consulta_);
  const int quantidade = cursor_->Quantidade();
  if (codigo != 0) {
    // The customer's row, read as far as it lies; a customer the filter hides is not found.
    for (int i = 0; i < quantidade; ++i)
      if (cursor_->Linha(i).Codigo == codigo) {
        // Replaces the row the caller passed, which otherwise stays as the fallback when the code
        // is not found.
        linha = i;
        break;
      }
  }
  lvClientes->SetItemsCount(quantidade);
  lvClientes->UpdateItems();
  // Clamps the row to the new count: after deleting row 9 of 10, min(9, 8) selects row 8, the new
  // last one. An empty list is left without a selection being set.
  if (quantidade > 0) lvClientes->SetItemIndex(std::min(linha, quantidade - 1));
}

void TFListaClientes::lvClientesData(TObject*, TListItem* item) {
  // An index past the cursor's count would make Linha throw, so such an item is left unfilled.
  if (!cursor_ || item->Index() >= cursor_->Quantidade()) return;
  const TCliente& c = cursor_->Linha(item->Index());
  // The caption is the first column and the subitems follow in the order of TColunaCliente, which
  // the column click relies on.
  item->SetCaption(std::to_string(c.Codigo));
  item->SubItems().Clear();
  item->SubItems().Add(c.Nome);
  item->SubItems().Add(c.Cidade);
  item->SubItems().Add(c.UF);
  item->SubItems().Add(c.Telefone);
  item->SubItems().Add(c.Ativo ? "Sim" : "Não");
}

void TFListaClientes::lvClientesColumnClick(TObject*, TListColumn* coluna) {
  // The columns stand in the order of TColunaCliente; a second click reverses the order.
  const auto nova = static_cast<TColunaCliente>(coluna->Index());
  // Must run before Coluna is overwritten, since it compares with the old column. With the list by
  // name ascending, clicking the name gives descending, clicking it again gives ascending, and
  // clicking the city starts ascending.
  consulta_.Decrescente = nova == consulta_.Coluna && !consulta_.Decrescente;
  consulta_.Coluna = nova;
  const TCliente* atual = Selecionado();
  // The code is passed by value, so the selected customer can be found in the new order after the
  // old cursor, and atual with it, is gone.
  Atualizar(atual ? atual->Codigo : 0);
}

const TCliente* TFListaClientes::Selecionado() {
  const int linha = lvClientes->ItemIndex();
  if (!cursor_ || linha < 0 || linha >= cursor_->Quantidade()) return nullptr;
  // The pointer lasts until the cursor is replaced or reads further, as its rows sit in a vector
  // that may move when it grows.
  return &cursor_->Linha(linha);
}

void TFListaClientes::edtPesquisaChange(TObject*) {
  consulta_.Filtro = edtPesquisa->Text();
  Atualizar();
}

// Del deletes a character while the user types in the search edit, and a customer elsewhere.
void TFListaClientes::edtPesquisaEnter(TObject*) { actExcluir->SetShortCut(scNone); }
void TFListaClientes::edtPesquisaExit(TObject*) { actExcluir->SetShortCut(ShortCut(46)); }

void TFListaClientes::lvClientesDblClick(TObject*) { actAlterar->Execute(); }

void TFListaClientes::actNovoExecute(TObject*) {
  if (!banco_) return;
  // A code of 0 means nothing was saved, so the list is not queried again and Mudou is not called.
  if (const std::int64_t codigo = TFCadastroCliente::Editar(*banco_, 0)) {
    Atualizar(codigo);
    if (Mudou) Mudou();
  }
}

void TFListaClientes::actAlterarExecute(TObject*) {
  const TCliente* cliente = Selecionado();
  // A selected customer implies an open cursor, and so a store, which is why banco_ needs no test
  // of its own here.
  if (!cliente) return;
  if (const std::int64_t codigo = TFCadastroCliente::Editar(*banco_, cliente->Codigo)) {
    // The current row is the fallback: if the new name no longer matches the filter, the selection
    // stays at the same position. From here on cliente points into a cursor that has been
    // replaced.
    Atualizar(codigo, lvClientes->ItemIndex());
    if (Mudou) Mudou();
  }
}

void TFListaClientes::actExcluirExecute(TObject*) {
  const TCliente* cliente = Selecionado();
  if (!cliente) return;
  // A copy, because the code and name are used across a modal question, during which the list may
  // read more rows and move the originals.
  const TCliente excluido = *cliente;
  const int linha = lvClientes->ItemIndex();
  if (!TFMensagem::Mostrar("Excluir", "Excluir o cliente " + std::to_string(excluido.Codigo) +
                                          " - " + excluido.Nome + "?"))
    return;
  try {
    banco_->Excluir(excluido.Codigo);
  } catch (const EBancoClientes& erro) {
    TFMensagem::Mostrar("Erro", erro.what());
    return;
  }
  // Code 0 skips the search, and the old row number selects the customer that moved up into the
  // gap.
  Atualizar(0, linha);
  if (Mudou) Mudou();
}

void TFListaClientes::actFecharExecute(TObject*) { Close(); }
