/*
 * Edits one customer in a modal dialog and hands the saved code back to the caller. Editar reads
 * the customer or starts a blank one, Carregar copies it into the widgets, and Campos turns the
 * widgets back into a customer for both saving and comparing. OK sends that result through
 * validation, preparation and the store, then leaves the code in gravado_. That field and
 * original_ decide whether closing needs a question, so Carregar has to run before the dialog is
 * shown.
 */
#include "UCadastroCliente.h"

#include <cstdio>
#include <ctime>

#include "FCadastroCliente.form.h"
#include "Validacao.h"
#include "forms/UMensagem.h"

namespace {

// Zero padding keeps the fixed YYYY-MM-DD shape: year 2024, month 3, day 5 gives "2024-03-05".
std::string TextoDaData(TDateTime data) {
  const TDateParts d = DecodeDate(data);
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02d", d.year, d.month, d.day);
  return texto;
}

// A date the store holds, or today when it holds none that can be read.
TDateTime DataDoTexto(const std::string& texto) {
  // Text without three numbers, such as an empty one, is skipped, and a date EncodeDate throws on
  // falls through to today in the same way.
  for (const std::string& t : {texto, Hoje()}) {
    TDateParts d;
    if (std::sscanf(t.c_str(), "%4d-%2d-%2d", &d.year, &d.month, &d.day) != 3) continue;
    try {
      return EncodeDate(d);
    } catch (const std::exception&) {
    }
  }
  return 0;
}

}  // namespace

std::string Hoje() {
  const std::time_t agora = std::time(nullptr);
  std::tm local{};
  localtime_r(&agora, &local);
  char texto[16];
  std::strftime(texto, sizeof texto, "%Y-%m-%d", &local);
  return texto;
}

const FormClass& TFCadastroCliente::Class() {
  static const FormClass cls =
      FormClassBuilder<TFCadastroCliente>("TFCadastroCliente", &TFPadraoOkCancel::Class(),
                                          forms_embedded::kFCadastroClienteFile,
                                          forms_embedded::kFCadastroCliente)
          .Field("lblNome", &TFCadastroCliente::lblNome)
          .Field("edtNome", &TFCadastroCliente::edtNome)
          .Field("lblCidade", &TFCadastroCliente::lblCidade)
          .Field("edtCidade", &TFCadastroCliente::edtCidade)
          .Field("lblUF", &TFCadastroCliente::lblUF)
          .Field("cbxUF", &TFCadastroCliente::cbxUF)
          .Field("lblTelefone", &TFCadastroCliente::lblTelefone)
          .Field("edtTelefone", &TFCadastroCliente::edtTelefone)
          .Field("lblEmail", &TFCadastroCliente::lblEmail)
          .Field("edtEmail", &TFCadastroCliente::edtEmail)
          .Field("lblCadastro", &TFCadastroCliente::lblCadastro)
          .Field("dtpCadastro", &TFCadastroCliente::dtpCadastro)
          .Field("chkAtivo", &TFCadastroCliente::chkAtivo)
          .Handler("actOkExecute", &TFCadastroCliente::actOkExecute)
          .Handler("FormCloseQuery", &TFCadastroCliente::FormCloseQuery)
          .Build();
  return cls;
}

std::int64_t TFCadastroCliente::Editar(TBancoClientes& banco, std::int64_t codigo) {
  TCliente cliente;
  cliente.Cadastro = Hoje();
  if (codigo != 0) {
    // The customer may have been deleted since the caller read its code; returning 0 then looks
    // the same as giving up, so the caller refreshes nothing.
    try {
      cliente = banco.Ler(codigo);
    } catch (const EBancoClientes& erro) {
      TFMensagem::Mostrar("Cliente", erro.what());
      return 0;
    }
  }
  const auto form = MakeForm<TFCadastroCliente>();
  form->Carregar(banco, cliente);
  form->ShowModal();
  return form->Gravado();
}

void TFCadastroCliente::Carregar(TBancoClientes& banco, const TCliente& cliente) {
  banco_ = &banco;
  SetCaption(cliente.Codigo == 0 ? "Novo cliente" : "Cliente " + std::to_string(cliente.Codigo));
  lblCabecalho->SetCaption(Caption());
  edtNome->SetText(cliente.Nome);
  edtCidade->SetText(cliente.Cidade);
  cbxUF->SetText(cliente.UF);
  edtTelefone->SetText(cliente.Telefone);
  edtEmail->SetText(cliente.Email);
  dtpCadastro->SetDate(DataDoTexto(cliente.Cadastro));
  chkAtivo->SetChecked(cliente.Ativo);
  // Campos takes Codigo from original_, so this assignment comes first; without it an existing
  // customer would keep code 0 and OK would insert a duplicate. Reading the fields back then makes
  // the baseline what the widgets really show: an empty Cadastro appears as today's date, and
  // comparing with the stored text would report a change nobody made.
  original_ = cliente;
  original_ = Campos();
  SetActiveControl(edtNome);
}

TCliente TFCadastroCliente::Campos() const {
  TCliente c;
  c.Codigo = original_.Codigo;
  c.Nome = edtNome->Text();
  c.Cidade = edtCidade->Text();
  c.UF = cbxUF->Text();
  c.Telefone = edtTelefone->Text();
  c.Email = edtEmail->Text();
  c.Cadastro = TextoDaData(dtpCadastro->Date());
  c.Ativo = chkAtivo->Checked();
  return c;
}

void TFCadastroCliente::actOkExecute(TObject*) {
  TCliente cliente = Campos();
  if (const auto falha = ValidarCliente(cliente)) {
    TFMensagem::Mostrar("Cliente", falha->Mensagem);
    // A fault in a field other than the name or the telephone puts the focus on the e-mail.
    TEdit* campo = falha->Campo == cmpNome       ? edtNome
                   : falha->Campo == cmpTelefone ? edtTelefone
                                                 : edtEmail;
    SetActiveControl(campo);
    return;
  }
  cliente = PrepararCliente(cliente);
  try {
    if (cliente.Codigo == 0)
      cliente.Codigo = banco_->Inserir(cliente);
    else
      banco_->Alterar(cliente);
  } catch (const EBancoClientes& erro) {
    // The fields keep what the user typed, to be saved again once the fault is gone.
    TFMensagem::Mostrar("Erro ao gravar", erro.what());
    return;
  }
  // Set before closing, because original_ still holds the loaded values and FormCloseQuery would
  // otherwise ask about changes already saved.
  gravado_ = cliente.Codigo;
  Fechar(mrOk);
}

void TFCadastroCliente::FormCloseQuery(TObject*, bool& CanClose) {
  // Returning early leaves CanClose as the caller set it.
  if (gravado_ != 0 || Campos() == original_) return;
  CanClose = TFMensagem::Mostrar("Cliente",
                                 "Os dados do cliente foram alterados e não foram "
                                 "gravados. Fechar sem gravar?");
}
