// The customer dialog: one customer's fields, checked when the user presses OK and saved in one
// transaction; a fault keeps the dialog open with the focus on the field, and closing it with
// changes that were not saved asks first.
#pragma once

#include <cstdint>

#include "BancoClientes.h"
#include "forms/UPadraoOkCancel.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/Dates.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/Lists.h"

class TFCadastroCliente : public TFPadraoOkCancel {
 public:
  explicit TFCadastroCliente(TComponent* owner) : TFPadraoOkCancel(owner) {}
  static const FormClass& Class();

  TLabel* lblNome = nullptr;
  TEdit* edtNome = nullptr;
  TLabel* lblCidade = nullptr;
  TEdit* edtCidade = nullptr;
  TLabel* lblUF = nullptr;
  TComboBox* cbxUF = nullptr;
  TLabel* lblTelefone = nullptr;
  TEdit* edtTelefone = nullptr;
  TLabel* lblEmail = nullptr;
  TEdit* edtEmail = nullptr;
  TLabel* lblCadastro = nullptr;
  TDateTimePicker* dtpCadastro = nullptr;
  TCheckBox* chkAtivo = nullptr;

  // Checks the fields, saves the customer and closes the dialog; on a fault it says why and
  // stays open.
  void actOkExecute(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);

  // Edits customer `codigo` of `banco` (0: a new one) in a dialog; returns the code of the
  // customer saved, 0 when the user gave up.
  static std::int64_t Editar(TBancoClientes& banco, std::int64_t codigo);

  // Puts `cliente` in the fields: what closing without saving compares against.
  void Carregar(TBancoClientes& banco, const TCliente& cliente);
  // The customer as the fields show it now.
  TCliente Campos() const;
  // The code of the customer saved by OK, 0 before.
  std::int64_t Gravado() const { return gravado_; }

 private:
  TBancoClientes* banco_ = nullptr;
  TCliente original_;
  std::int64_t gravado_ = 0;
};

// Today's date in the local time zone, as YYYY-MM-DD.
std::string Hoje();
