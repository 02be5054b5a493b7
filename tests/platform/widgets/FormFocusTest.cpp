// Keyboard focus in a form: which control has it when the form is shown, how Tab and Shift+Tab
// move it, and the labels that give it to the control they name.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/widgets/Builder.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Form.h"
#include "tests/support/UserInput.h"

namespace {

// A control that takes the keyboard focus, as edits do.
class TTestEdit : public TControl {
 public:
  explicit TTestEdit(TComponent* owner)
      : TControl(owner, [](TControl&) -> QWidget* { return new QLineEdit; }) {}
};

// One control of a layout: a panel (a container) or an edit, inside `parent` ("" for the form).
struct Item {
  const char* name;
  const char* parent;
  int tabOrder;
  bool panel = false;
  bool tabStop = true;
  bool visible = true;
  bool enabled = true;
};

struct TabCase {
  const char* name;
  std::vector<Item> items;
  std::vector<std::string> order;  // the tab stops, in the order Tab visits them
};

class TabOrder : public testing::TestWithParam<TabCase> {};

// The name of the focused control, as the window's focus stands.
std::string FocusedName(const TForm& form) {
  const TControl* c = form.ActiveControl();
  return c ? c->Name() : "";
}

// Presses Tab (Shift+Tab when backwards) where the keyboard types: the focused widget.
void PressTab(TForm& form, bool forward) {
  QWidget* target = form.Widget()->focusWidget();
  if (!target) target = form.Widget();
  if (forward)
    testsupport::PressKey(target, Qt::Key_Tab);
  else
    testsupport::PressKey(target, Qt::Key_Backtab, Qt::ShiftModifier);
}

TEST_P(TabOrder, VisitsTabStopsByTabOrderIntoContainers) {
  const TabCase& c = GetParam();
  TForm form(nullptr);
  form.SetName("FTab");
  form.SetBounds(0, 0, 300, 200);
  std::map<std::string, TControl*> made;
  int top = 0;
  for (const Item& item : c.items) {
    TControl* control = item.panel ? static_cast<TControl*>(new TPanel(&form))
                                   : static_cast<TControl*>(new TTestEdit(&form));
    control->SetName(item.name);
    control->SetParent(*item.parent ? made.at(item.parent) : &form);
    control->SetBounds(0, top += 4, 60, 20);
    control->SetTabOrder(item.tabOrder);
    if (!item.panel) control->SetTabStop(item.tabStop);
    control->SetVisible(item.visible);
    control->SetEnabled(item.enabled);
    made[item.name] = control;
  }
  form.Show();
  form.Widget()->activateWindow();
  QApplication::processEvents();
  std::vector<std::string> stops;
  for (const TControl* stop : form.TabStops()) stops.push_back(stop->Name());
  EXPECT_EQ(stops, c.order);
  // Shown, the form focuses the first tab stop; Tab goes round once and back to it.
  std::vector<std::string> visited{FocusedName(form)};
  for (std::size_t i = 0; i < c.order.size(); ++i) {
    PressTab(form, true);
    visited.push_back(FocusedName(form));
  }
  std::vector<std::string> expected = c.order;
  expected.push_back(c.order.front());
  EXPECT_EQ(visited, expected);
  // Shift+Tab goes round the other way.
  visited = {FocusedName(form)};
  for (std::size_t i = 0; i < c.order.size(); ++i) {
    PressTab(form, false);
    visited.push_back(FocusedName(form));
  }
  std::vector<std::string> backwards{c.order.front()};
  for (auto it = c.order.rbegin(); it != c.order.rend(); ++it) backwards.push_back(*it);
  EXPECT_EQ(visited, backwards);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TabOrder,
                         testing::Values(TabCase{"ByTabOrderNotCreationOrder",
                                                 {{"edA", "", 2}, {"edB", "", 0}, {"edC", "", 1}},
                                                 {"edB", "edC", "edA"}},
                                         TabCase{"SkipsNonStopsDisabledAndHidden",
                                                 {{"edA", "", 0},
                                                  {"edB", "", 1, false, false},
                                                  {"edC", "", 2, false, true, true, false},
                                                  {"edD", "", 3, false, true, false},
                                                  {"edE", "", 4}},
                                                 {"edA", "edE"}},
                                         TabCase{"IntoNestedContainersInTheirOwnOrder",
                                                 {{"edA", "", 0},
                                                  {"pnl", "", 1, true},
                                                  {"edX", "pnl", 1},
                                                  {"pnlInner", "pnl", 0, true},
                                                  {"edY", "pnlInner", 0},
                                                  {"edB", "", 2},
                                                  {"pnlOff", "", 3, true, true, true, false},
                                                  {"edZ", "pnlOff", 0}},
                                                 {"edA", "edY", "edX", "edB"}},
                                         TabCase{"WithoutATabOrderLastInCreationOrder",
                                                 {{"edA", "", -1}, {"edB", "", 0}, {"edC", "", -1}},
                                                 {"edB", "edA", "edC"}},
                                         TabCase{"ASingleStopKeepsTheFocus",
                                                 {{"edA", "", 0}, {"pnl", "", 1, true}},
                                                 {"edA"}}),
                         [](const testing::TestParamInfo<TabCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ActiveControl, HasTheFocusWhenTheFormIsShownAndFollowsIt) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* first = new TTestEdit(&form);
  auto* second = new TTestEdit(&form);
  first->SetName("edPrimeiro");
  second->SetName("edSegundo");
  for (TControl* c : {static_cast<TControl*>(first), static_cast<TControl*>(second)})
    c->SetParent(&form);
  first->SetTabOrder(0);
  second->SetTabOrder(1);
  form.SetActiveControl(second);
  EXPECT_EQ(form.ActiveControl(), second);
  form.Show();
  form.Widget()->activateWindow();
  QApplication::processEvents();
  EXPECT_TRUE(second->Focused());
  EXPECT_EQ(QApplication::focusWidget(), second->Widget());
  // Tab from it wraps round to the first; the active control is the one with the focus.
  PressTab(form, true);
  EXPECT_TRUE(first->Focused());
  EXPECT_EQ(form.ActiveControl(), first);
  // Set while shown, it takes the focus at once.
  form.SetActiveControl(second);
  EXPECT_TRUE(second->Focused());
  // Hidden and shown again, the form gives the focus back to the control that last had it.
  PressTab(form, true);
  EXPECT_TRUE(first->Focused());
  form.Hide();
  EXPECT_EQ(form.ActiveControl(), first);
  form.Show();
  EXPECT_EQ(form.Widget()->focusWidget(), first->Widget());
  EXPECT_EQ(form.ActiveControl(), first);
}

TEST(ActiveControl, AControlThatCannotTakeTheFocusGivesWayToTheFirstTabStop) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* first = new TTestEdit(&form);
  auto* off = new TTestEdit(&form);
  first->SetParent(&form);
  off->SetParent(&form);
  off->SetTabOrder(0);
  first->SetTabOrder(1);
  off->SetEnabled(false);
  form.SetActiveControl(off);
  form.Show();
  EXPECT_EQ(form.Widget()->focusWidget(), first->Widget());
}

TEST(ActiveControl, MustBeOnTheForm) {
  TForm form(nullptr), other(nullptr);
  form.SetName("FUm");
  auto* elsewhere = new TTestEdit(&other);
  elsewhere->SetName("edOutro");
  elsewhere->SetParent(&other);
  try {
    form.SetActiveControl(elsewhere);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "cannot make edOutro the active control of FUm: it is not on the form");
  }
  EXPECT_EQ(form.ActiveControl(), nullptr);
}

TEST(ActiveControl, AFreedControlIsNoLongerActive) {
  TForm form(nullptr);
  auto* edit = new TTestEdit(&form);
  edit->SetParent(&form);
  form.SetActiveControl(edit);
  delete edit;
  EXPECT_EQ(form.ActiveControl(), nullptr);
  form.Show();  // nothing left to focus, and nothing freed is touched
  EXPECT_EQ(form.Widget()->focusWidget(), nullptr);
}

// From a definition: ActiveControl names a control declared after it, and TabStop makes a panel
// a tab stop.
class TFFoco : public TForm {
 public:
  explicit TFFoco(TComponent* owner) : TForm(owner) {}
  static inline std::string definition;
  static const FormClass& Class() {
    static FormClass cls;
    cls = FormClassBuilder<TFFoco>("TFFoco", nullptr, "FFoco.form", definition).Build();
    return cls;
  }
};

TEST(ActiveControl, IsReadFromTheDefinition) {
  TFFoco::definition = R"(object FFoco: TFFoco
  ActiveControl = pnlB
  ClientWidth = 200
  ClientHeight = 100
  object pnlA: TPanel
    TabOrder = 0
    TabStop = True
  end
  object pnlB: TPanel
    Top = 40
    TabOrder = 1
    TabStop = True
  end
  object pnlC: TPanel
    Top = 80
    TabOrder = 2
  end
end
)";
  auto form = MakeForm<TFFoco>();
  TControl* a = static_cast<TControl*>(form->FindComponent("pnlA"));
  TControl* b = static_cast<TControl*>(form->FindComponent("pnlB"));
  EXPECT_EQ(form->ActiveControl(), b);
  form->Show();
  EXPECT_EQ(form->TabStops(), (std::vector<TControl*>{a, b}));
  EXPECT_EQ(form->Widget()->focusWidget(), b->Widget());
  PressTab(*form, true);
  EXPECT_EQ(form->Widget()->focusWidget(), a->Widget());

  TFFoco::definition = "object FFoco: TFFoco\n  ActiveControl = pnlX\nend\n";
  try {
    MakeForm<TFFoco>();
    FAIL() << "no error";
  } catch (const FormLoadError& e) {
    ASSERT_EQ(e.Diagnostics().size(), 1u);
    EXPECT_EQ(e.Diagnostics()[0].pos.line, 2);
  }
}

// A label names a control declared after it: Alt and the label's accelerator give that control
// the focus, and a screen reader reads the label's text as the control's name.
TEST(LabelFocusControl, GivesTheNamedControlTheFocusAndItsName) {
  TFFoco::definition = R"(object FFoco: TFFoco
  ClientWidth = 200
  ClientHeight = 120
  object lblNome: TLabel
    Caption = '&Nome && sobrenome'
    FocusControl = edtNome
  end
  object lblCidade: TLabel
    Top = 40
    Caption = 'C&idade'
    FocusControl = edtCidade
  end
  object edtNome: TEdit
    Top = 16
    TabOrder = 0
  end
  object edtCidade: TEdit
    Top = 56
    TabOrder = 1
  end
end
)";
  auto form = MakeForm<TFFoco>();
  auto* nome = static_cast<TControl*>(form->FindComponent("edtNome"));
  auto* cidade = static_cast<TControl*>(form->FindComponent("edtCidade"));
  auto* rotulo = static_cast<TLabel*>(form->FindComponent("lblNome"));
  const auto nameOf = [](TControl* c) {
    return QAccessible::queryAccessibleInterface(c->Widget())
        ->text(QAccessible::Name)
        .toStdString();
  };
  EXPECT_EQ(rotulo->FocusControl(), nome);
  EXPECT_EQ(nameOf(nome), "Nome & sobrenome");
  EXPECT_EQ(nameOf(cidade), "Cidade");

  form->Show();
  form->Widget()->activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(nome->Focused());
  const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
    testsupport::PressKey(QApplication::focusWidget(), key, modifiers);
  };
  press(Qt::Key_I, Qt::AltModifier);
  EXPECT_TRUE(cidade->Focused());
  press(Qt::Key_N, Qt::AltModifier);
  EXPECT_TRUE(nome->Focused());
  // A control that cannot take the focus is left alone.
  cidade->SetEnabled(false);
  press(Qt::Key_I, Qt::AltModifier);
  EXPECT_TRUE(nome->Focused());

  // The name follows the caption, and goes with the link.
  rotulo->SetCaption("Nome completo");
  EXPECT_EQ(nameOf(nome), "Nome completo");
  EXPECT_EQ(rotulo->Accelerator(), 0);
  rotulo->SetFocusControl(cidade);
  EXPECT_EQ(nameOf(nome), "");
  EXPECT_EQ(nameOf(cidade), "Nome completo");
  // A label that outlives its control forgets it.
  delete cidade;
  EXPECT_EQ(rotulo->FocusControl(), nullptr);
  rotulo->SetCaption("&Nome");
  press(Qt::Key_N, Qt::AltModifier);
  EXPECT_TRUE(nome->Focused());
}

}  // namespace
