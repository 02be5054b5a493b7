// The example's forms driven in the process, on Qt's offscreen platform: what the dialog accepts
// and refuses, where the focus goes, when it asks before closing, and what the list shows.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QTemporaryDir>
#include <QTreeView>
#include <functional>

#include "UCadastroCliente.h"
#include "UListaClientes.h"
#include "forms/UMensagem.h"
#include "testing/FormTester.h"

namespace {

// Answers the next message the code under test shows, with OK or Cancelar, and keeps its title
// and text ("title: text").
class Resposta {
 public:
  // Must be built before the action that shows the message: a modal message blocks the test until
  // it is answered, and this handler is what answers it. The handler captures `this`, so the
  // object must stay where it was built until then.
  explicit Resposta(bool ok)
      : proxima_([this, ok](formtest::ModalDialog& dialogo) {
          // The handler receives whatever dialog opens next, so a form of another type is reported
          // here instead of being answered by mistake.
          auto* mensagem = dynamic_cast<TFMensagem*>(&dialogo.Form());
          if (!mensagem) throw formtest::Error("the dialog shown is not a message");
          // Read before the action below runs, because that action closes the message.
          vista_ = mensagem->Caption() + ": " + mensagem->lblMensagem->Caption();
          (ok ? mensagem->actOk : mensagem->actCancelar)->Execute();
        }) {}
  // The message the code showed; throws when it showed none.
  std::string Vista() {
    // Finish comes first because vista_ is filled only inside the handler; without it, a message
    // that never appeared would look like an empty text.
    proxima_.Finish();
    return vista_;
  }

 private:
  // Declared before proxima_, so the string exists before the handler that writes to it is set up
  // and is destroyed after it.
  std::string vista_;
  formtest::NextDialog proxima_;
};

// googletest builds a new fixture for each test, so every test starts with an empty database in a
// folder of its own.
class FormulariosTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta_.isValid());
    banco_ = TBancoClientes::Abrir(pasta_.filePath("c.db").toStdString());
  }
  // With no argument the dialog opens on a default TCliente, as for a new customer. It is shown
  // with Show, not ShowModal, so control returns to the test while the dialog is open.
  std::unique_ptr<TFCadastroCliente> Dialogo(const TCliente& cliente = {}) {
    auto form = MakeForm<TFCadastroCliente>();
    form->Carregar(*banco_, cliente);
    form->Show();
    return form;
  }
  // Returns the new row's id. The tests rely on a fresh database numbering its rows 1, 2, 3 in
  // insertion order.
  std::int64_t Inserir(const std::string& nome, const std::string& cidade) {
    TCliente c;
    c.Nome = nome;
    c.Cidade = cidade;
    c.Cadastro = "2024-01-02";
    return banco_->Inserir(c);
  }
  // Declared before banco_, so the database object is destroyed before the folder holding its file
  // is removed.
  QTemporaryDir pasta_;
  std::unique_ptr<TBancoClientes> banco_;
};

TEST_F(FormulariosTest, AFaultKeepsTheDialogOpenWithTheFocusOnItsField) {
  // Each case breaks one rule and names the field that must get the focus: "3333-4444" has 8
  // digits, and "ana@exemplo" has no dot after the @.
  const struct {
    std::string nome, telefone, email, mensagem;
    const char* campo;
  } casos[] = {
      {"   ", "", "", "Cliente: Informe o nome do cliente.", "edtNome"},
      {std::string(101, 'n'), "", "", "Cliente: O nome pode ter no máximo 100 caracteres.",
       "edtNome"},
      {"Ana", "3333-4444", "", "Cliente: O telefone deve ter 10 ou 11 dígitos, com o DDD.",
       "edtTelefone"},
      {"Ana", "", "ana@exemplo",
       "Cliente: O e-mail deve ter um único @, um ponto depois dele e nenhum espaço.", "edtEmail"},
  };
  for (const auto& caso : casos) {
    auto form = Dialogo();
    form->edtNome->SetText(caso.nome);
    form->edtTelefone->SetText(caso.telefone);
    form->edtEmail->SetText(caso.email);
    // The focus starts on a field that none of the cases faults, so finding it on `campo`
    // afterwards proves that the refusal moved it.
    form->SetActiveControl(form->edtCidade);
    Resposta resposta(true);
    form->actOk->Execute();
    EXPECT_EQ(resposta.Vista(), caso.mensagem);
    EXPECT_TRUE(form->Showing()) << caso.mensagem;
    ASSERT_NE(form->ActiveControl(), nullptr);
    EXPECT_EQ(form->ActiveControl()->Name(), caso.campo);
    // The refused customer must not have reached the database.
    EXPECT_EQ(banco_->Contar(), 0);
    // What the user typed is still there to be corrected.
    EXPECT_EQ(form->edtNome->Text(), caso.nome);
  }
}

TEST_F(FormulariosTest, OkSavesTheCustomerAsTypedAndTrimmed) {
  auto form = Dialogo();
  form->edtNome->SetText("  Zé D'Ávila ");
  form->edtCidade->SetText("Ribeirão Preto");
  form->cbxUF->SetText("SP");
  form->edtTelefone->SetText("(16) 99999-0000");
  form->edtEmail->SetText("ze@exemplo.com.br");
  form->chkAtivo->SetChecked(false);
  // The date is stored as ISO text, so 28 February 2023 is read back below as "2023-02-28".
  form->dtpCadastro->SetDate(EncodeDate({2023, 2, 28}));
  form->actOk->Execute();
  EXPECT_FALSE(form->Showing());
  // Stops the test here if nothing was saved, since the id is needed for the read below. The
  // closed form can still be asked because the unique_ptr keeps it alive.
  ASSERT_NE(form->Gravado(), 0);
  const TCliente salvo = banco_->Ler(form->Gravado());
  EXPECT_EQ(salvo.Nome, "Zé D'Ávila");
  EXPECT_EQ(salvo.Cidade, "Ribeirão Preto");
  EXPECT_EQ(salvo.UF, "SP");
  EXPECT_EQ(salvo.Telefone, "(16) 99999-0000");
  EXPECT_EQ(salvo.Email, "ze@exemplo.com.br");
  EXPECT_EQ(salvo.Cadastro, "2023-02-28");
  EXPECT_FALSE(salvo.Ativo);
  // Edited again, the dialog shows the customer as saved.
  auto outro = Dialogo(salvo);
  // Compares the whole customer, so a field that is lost or altered between saving and loading
  // fails here.
  EXPECT_EQ(outro->Campos(), salvo);
  EXPECT_EQ(outro->cbxUF->Text(), "SP");
}

TEST_F(FormulariosTest, ClosingWithChangesNotSavedAsksFirst) {
  auto form = Dialogo();
  // Unchanged: it closes without a question.
  form->actCancelar->Execute();
  EXPECT_FALSE(form->Showing());

  form = Dialogo();
  form->edtCidade->SetText("Olinda");
  {
    // The inner block ends this answer's life before the next one is set up. Answering Cancelar
    // must leave both the dialog and the typed city as they were.
    Resposta resposta(false);
    form->actCancelar->Execute();
    EXPECT_EQ(resposta.Vista(),
              "Cliente: Os dados do cliente foram alterados e não foram gravados. Fechar sem "
              "gravar?");
  }
  EXPECT_TRUE(form->Showing());
  EXPECT_EQ(form->edtCidade->Text(), "Olinda");
  {
    Resposta resposta(true);
    // Closes the window directly instead of through actCancelar, to show that this route asks too.
    form->Close();
    // The text was checked above; this call is for its exception, which fails the test when no
    // question was shown.
    resposta.Vista();
  }
  EXPECT_FALSE(form->Showing());
  EXPECT_EQ(banco_->Contar(), 0);
}

// The texts of one column as the list view shows them.
std::vector<std::string> Coluna(TListView& lista, int coluna) {
  std::vector<std::string> textos;
  // Read from the model behind the view, so the rows come in the order displayed, not the order of
  // insertion.
  QAbstractItemModel* modelo = lista.TreeWidget()->model();
  for (int linha = 0; linha < modelo->rowCount(); ++linha)
    textos.push_back(modelo->index(linha, coluna).data().toString().toStdString());
  return textos;
}

// The ids are Carla 1, Ana 2 and Bruno 3, so name order and id order differ and a wrong sort
// column shows.
TEST_F(FormulariosTest, TheListFiltersAsTheUserTypesAndSortsByTheClickedColumn) {
  Inserir("Carla", "Natal");
  Inserir("Ana", "Olinda");
  Inserir("Bruno", "Natal");
  auto lista = MakeForm<TFListaClientes>();
  lista->DefinirBanco(*banco_);
  lista->Show();
  using V = std::vector<std::string>;
  EXPECT_EQ(Coluna(*lista->lvClientes, 1), (V{"Ana", "Bruno", "Carla"}));
  EXPECT_EQ(lista->lvClientes->ItemIndex(), 0);
  // Calls the handler directly in place of a mouse click. The first click on the id column sorts
  // it upwards, the second reverses it.
  lista->lvClientes->OnColumnClick(lista->lvClientes, &lista->lvClientes->Columns()[0]);
  EXPECT_EQ(Coluna(*lista->lvClientes, 0), (V{"1", "2", "3"}));
  lista->lvClientes->OnColumnClick(lista->lvClientes, &lista->lvClientes->Columns()[0]);
  EXPECT_EQ(Coluna(*lista->lvClientes, 0), (V{"3", "2", "1"}));
  // Lower-case "nat" finds the two customers of Natal and drops Ana of Olinda. Bruno (3) before
  // Carla (1) agrees with the descending id order set above.
  lista->edtPesquisa->SetText("nat");
  EXPECT_EQ(Coluna(*lista->lvClientes, 1), (V{"Bruno", "Carla"}));
  lista->edtPesquisa->SetText("");
  // An empty search brings all three rows back. Inserir leaves Ativo at its default, which this
  // column shows as "Sim".
  EXPECT_EQ(Coluna(*lista->lvClientes, 5), (V{"Sim", "Sim", "Sim"}));
}

TEST_F(FormulariosTest, ExcluirAsksAndDeletesOnlyWhenConfirmed) {
  Inserir("Ana", "Olinda");
  const std::int64_t bruno = Inserir("Bruno", "Natal");
  auto lista = MakeForm<TFListaClientes>();
  lista->DefinirBanco(*banco_);
  lista->Show();
  // The list opens in name order, Ana then Bruno, so row 1 is Bruno, whose id is 2.
  lista->lvClientes->SetItemIndex(1);
  {
    Resposta resposta(false);
    lista->actExcluir->Execute();
    EXPECT_EQ(resposta.Vista(), "Excluir: Excluir o cliente 2 - Bruno?");
  }
  EXPECT_EQ(banco_->Contar(), 2);
  {
    Resposta resposta(true);
    // Nothing is selected again: after the refusal the list must still be on Bruno.
    lista->actExcluir->Execute();
    resposta.Vista();
  }
  EXPECT_EQ(banco_->Contar(), 1);
  // Reading the id shows that Bruno is the one deleted, which the count alone would not.
  EXPECT_THROW(banco_->Ler(bruno), EBancoClientes);
  EXPECT_EQ(Coluna(*lista->lvClientes, 1), std::vector<std::string>{"Ana"});
}

}  // namespace
