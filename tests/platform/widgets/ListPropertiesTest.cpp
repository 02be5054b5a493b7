// The string lists of the standard controls in definitions: each control's list is what the
// definition wrote, an index given before its list still selects, and a derived definition
// replaces an inherited list whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/widgets/Builder.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/FormClass.h"
#include "platform/widgets/Lists.h"

namespace {

using Lines = std::vector<std::string>;

// Load fills these pointers through the Field bindings that ListasClass makes; they are null until
// then, so a test reads them only after form.Load.
class TFListas : public TForm {
 public:
  explicit TFListas(TComponent* owner) : TForm(owner) {}
  TMemo* memObs = nullptr;
  TRadioGroup* rgpSituacao = nullptr;
  TComboBox* cbxUF = nullptr;
  TListBox* lstCidades = nullptr;
};

// ItemIndex stands before Items.Strings in the three controls that have one, so the number arrives
// while the list is still empty and has to be kept until the items are there. The combo box's
// items are written out of order on purpose, and the doubled quote in 'D''Ávila' stands for a
// single one.
constexpr const char* kListas = R"(object FListas: TFListas
  ClientWidth = 300
  ClientHeight = 300
  object memObs: TMemo
    Width = 100
    Height = 60
    Lines.Strings = (
      'primeira linha'
      'segunda, com acentuação')
  end
  object rgpSituacao: TRadioGroup
    Top = 60
    Width = 100
    Height = 80
    ItemIndex = 1
    Items.Strings = ('Ativo' 'Inativo' 'Suspenso')
  end
  object cbxUF: TComboBox
    Top = 140
    Width = 100
    Style = csDropDownList
    Sorted = True
    ItemIndex = 0
    Items.Strings = ('SP' 'AC' 'RJ')
  end
  object lstCidades: TListBox
    Top = 170
    Width = 100
    Height = 100
    ItemIndex = 2
    Items.Strings = (
      'Belém'
      'Campinas'
      'D''Ávila')
  end
end
)";

// The strings bind names in the definition to members of TFListas, so renaming a control in
// kListas means renaming it here as well.
FormClass ListasClass() {
  return FormClassBuilder<TFListas>("TFListas", nullptr, "FListas.form", kListas)
      .Field("memObs", &TFListas::memObs)
      .Field("rgpSituacao", &TFListas::rgpSituacao)
      .Field("cbxUF", &TFListas::cbxUF)
      .Field("lstCidades", &TFListas::lstCidades)
      .Build();
}

// The accessors take the form rather than holding a control, so one table can cover four control
// classes that share no list interface beyond TStrings.
struct ListCase {
  const char* control;
  std::function<const TStrings&(TFListas&)> list;
  Lines lines;
  std::function<int(TFListas&)> index;  // nullptr: the control has no index
  int expectedIndex;
};

TEST(ListProperties, EachControlHoldsTheListItsDefinitionWrote) {
  const FormClass cls = ListasClass();
  TFListas form(nullptr);
  form.Load(cls);
  const ListCase cases[] = {
      {"memo",
       [](TFListas& f) -> const TStrings& { return f.memObs->Lines(); },
       {"primeira linha", "segunda, com acentuação"},
       nullptr,
       0},
      {"radio group",
       [](TFListas& f) -> const TStrings& { return f.rgpSituacao->Items(); },
       {"Ativo", "Inativo", "Suspenso"},
       [](TFListas& f) { return f.rgpSituacao->ItemIndex(); },
       1},
      {"sorted combo box",
       [](TFListas& f) -> const TStrings& { return f.cbxUF->Items(); },
       {"AC", "RJ", "SP"},
       [](TFListas& f) { return f.cbxUF->ItemIndex(); },
       0},
      {"list box",
       [](TFListas& f) -> const TStrings& { return f.lstCidades->Items(); },
       {"Belém", "Campinas", "D'Ávila"},
       [](TFListas& f) { return f.lstCidades->ItemIndex(); },
       2},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(c.list(form).ToVector(), c.lines) << c.control;
    // An empty std::function converts to false, which is how the memo skips the index check; its
    // expectedIndex of 0 is not read.
    if (c.index) {
      EXPECT_EQ(c.index(form), c.expectedIndex) << c.control;
    }
  }
  // Index 0 counts in the sorted list: the definition wrote SP first, but sorting gives AC, RJ,
  // SP, so the box shows AC.
  EXPECT_EQ(form.cbxUF->Text(), "AC");
}

TEST(ListProperties, ADerivedDefinitionReplacesAnInheritedListWhole) {
  const FormClass parent = ListasClass();
  // The derived class is built on the address of parent, which therefore lives to the end of the
  // test. Its text gives rgpSituacao new items but no ItemIndex, and #227 between the quoted
  // pieces is the character ã.
  const FormClass derived =
      FormClassBuilder<TFListas>("TFListasDerivada", &parent, "FListasDerivada.form",
                                 "inherited FListasDerivada: TFListasDerivada\n"
                                 "  inherited memObs: TMemo\n"
                                 "    Lines.Strings = ()\n"
                                 "  end\n"
                                 "  inherited rgpSituacao: TRadioGroup\n"
                                 "    Items.Strings = ('Sim' 'N'#227'o')\n"
                                 "  end\n"
                                 "end\n")
          .Build();
  TFListas form(nullptr);
  form.Load(derived);
  // An empty pair of brackets is a list too: it replaces the two inherited lines with none,
  // instead of counting as nothing written.
  EXPECT_EQ(form.memObs->Lines().Count(), 0);
  EXPECT_EQ(form.rgpSituacao->Items().ToVector(), (Lines{"Sim", "Não"}));
  // The inherited index still applies to the new list.
  EXPECT_EQ(form.rgpSituacao->ItemIndex(), 1);
  // The derived text does not mention lstCidades, so its three inherited items stay.
  EXPECT_EQ(form.lstCidades->Items().Count(), 3);
}

}  // namespace
