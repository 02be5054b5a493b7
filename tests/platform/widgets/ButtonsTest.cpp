// Buttons, check boxes, radio buttons, group boxes and radio groups: what definitions set, and
// what real key presses and clicks do, in a dialog shown with ShowModal and in a plain window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/widgets/Application.h"
#include "platform/widgets/Builder.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/Form.h"
#include "tests/support/ModalGuard.h"

namespace {

using testsupport::ModalGuard;

// The form used by the button tests. Its handlers only append a word to `events`, so a test can
// check which handlers ran, how often and in what order. The pointers are filled when a definition
// built by DialogoClass is loaded. Tests that build a class without Field bindings leave them null
// and have to look components up by name.
class TFDialogo : public TForm {
 public:
  explicit TFDialogo(TComponent* owner) : TForm(owner) {}
  TEdit* edtNome = nullptr;
  TMemo* mmoObs = nullptr;
  TButton* btnOk = nullptr;
  TButton* btnCancelar = nullptr;
  TButton* btnRepetir = nullptr;
  TButton* btnSalvar = nullptr;
  TCheckBox* chkAtivo = nullptr;
  TGroupBox* gbTipo = nullptr;
  TRadioButton* rbFisica = nullptr;
  TRadioButton* rbJuridica = nullptr;
  TRadioButton* rbSim = nullptr;
  TRadioButton* rbNao = nullptr;
  TRadioGroup* rgCor = nullptr;
  TAction* actSalvar = nullptr;
  TAction* actFechar = nullptr;
  std::vector<std::string> events;
  void OkClick(TObject*) { events.push_back("ok"); }
  void CancelarClick(TObject*) { events.push_back("cancelar"); }
  void Salvar(TObject*) { events.push_back("salvar"); }
  // Sets the result itself, since it runs from an action and not from a button with a ModalResult.
  // No button in kDialogo gives mrAbort, so that value out of ShowModal proves the action ran.
  void Fechar(TObject*) {
    events.push_back("fechar");
    SetModalResult(mrAbort);
  }
  void AtivoClick(TObject*) { events.push_back("ativo"); }
  // Shared by the four radio buttons, so the sender's name tells them apart in `events`. The
  // static_cast is unchecked: the handler may be wired only to components.
  void RadioClick(TObject* sender) {
    events.push_back("radio " + static_cast<TComponent*>(sender)->Name());
  }
  // Reads the index while the handler runs, so the recorded number also shows that the group had
  // already moved to the new item when OnClick was raised.
  void CorClick(TObject*) { events.push_back("cor " + std::to_string(rgCor->ItemIndex())); }
};

// Ties the names in the definition text to members of TFDialogo. A name here has to match the
// object or handler name in the text, so renaming a control means changing the member, this table
// and the definition together.
FormClass DialogoClass(std::string_view text) {
  return FormClassBuilder<TFDialogo>("TFDialogo", nullptr, "FDialogo.form", text)
      .Field("edtNome", &TFDialogo::edtNome)
      .Field("mmoObs", &TFDialogo::mmoObs)
      .Field("btnOk", &TFDialogo::btnOk)
      .Field("btnCancelar", &TFDialogo::btnCancelar)
      .Field("btnRepetir", &TFDialogo::btnRepetir)
      .Field("btnSalvar", &TFDialogo::btnSalvar)
      .Field("chkAtivo", &TFDialogo::chkAtivo)
      .Field("gbTipo", &TFDialogo::gbTipo)
      .Field("rbFisica", &TFDialogo::rbFisica)
      .Field("rbJuridica", &TFDialogo::rbJuridica)
      .Field("rbSim", &TFDialogo::rbSim)
      .Field("rbNao", &TFDialogo::rbNao)
      .Field("rgCor", &TFDialogo::rgCor)
      .Field("actSalvar", &TFDialogo::actSalvar)
      .Field("actFechar", &TFDialogo::actFechar)
      .Handler("OkClick", &TFDialogo::OkClick)
      .Handler("CancelarClick", &TFDialogo::CancelarClick)
      .Handler("Salvar", &TFDialogo::Salvar)
      .Handler("Fechar", &TFDialogo::Fechar)
      .Handler("AtivoClick", &TFDialogo::AtivoClick)
      .Handler("RadioClick", &TFDialogo::RadioClick)
      .Handler("CorClick", &TFDialogo::CorClick)
      .Build();
}

// Several tests lean on details here. The radio buttons have two parents, gbTipo and the form.
// rgCor has an ItemIndex but no items. btnRepetir has a result but no OnClick, so pressing it
// leaves `events` empty. btnSalvar has neither caption nor result of its own, and it names
// actSalvar before the action list that holds it appears.
constexpr std::string_view kDialogo = R"(object FDialogo: TFDialogo
  ClientWidth = 400
  ClientHeight = 300
  object edtNome: TEdit
    Left = 8
    Top = 8
  end
  object mmoObs: TMemo
    Left = 8
    Top = 36
    Width = 160
    Height = 50
  end
  object chkAtivo: TCheckBox
    Left = 8
    Top = 92
    Caption = 'Ativo'
    AllowGrayed = True
    State = cbGrayed
    OnClick = AtivoClick
  end
  object gbTipo: TGroupBox
    Left = 180
    Top = 8
    Width = 200
    Height = 70
    Caption = 'Tipo'
    object rbFisica: TRadioButton
      Left = 8
      Top = 20
      Caption = 'F'#237'sica'
      Checked = True
      OnClick = RadioClick
    end
    object rbJuridica: TRadioButton
      Left = 8
      Top = 42
      Caption = 'Jur'#237'dica'
      OnClick = RadioClick
    end
  end
  object rbSim: TRadioButton
    Left = 8
    Top = 116
    Caption = 'Sim'
    OnClick = RadioClick
  end
  object rbNao: TRadioButton
    Left = 8
    Top = 136
    Caption = 'N'#227'o'
    OnClick = RadioClick
  end
  object rgCor: TRadioGroup
    Left = 180
    Top = 90
    Width = 200
    Height = 100
    Caption = 'Cor'
    Columns = 2
    ItemIndex = 1
    OnClick = CorClick
  end
  object btnSalvar: TButton
    Left = 8
    Top = 230
    Action = actSalvar
  end
  object btnRepetir: TButton
    Left = 90
    Top = 260
    Caption = '&Repetir'
    ModalResult = mrRetry
  end
  object btnOk: TButton
    Left = 170
    Top = 260
    Caption = '&Ok'
    Default = True
    ModalResult = mrOk
    OnClick = OkClick
  end
  object btnCancelar: TButton
    Left = 250
    Top = 260
    Caption = 'Cancelar'
    Cancel = True
    ModalResult = mrCancel
    OnClick = CancelarClick
  end
  object alAcoes: TActionList
    object actSalvar: TAction
      Caption = 'Salvar'
      Hint = 'Grava o registro'
      OnExecute = Salvar
    end
    object actFechar: TAction
      OnExecute = Fechar
    end
  end
end
)";

// Built on the first call and then shared by the tests; each one loads its own form from it, so
// changes made to a form do not reach the next test.
const FormClass& Dialogo() {
  static const FormClass cls = DialogoClass(kDialogo);
  return cls;
}

// Focuses `w` and clicks `key` in it, as the user does in the window that has the keyboard.
void Press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // keyClick sends the key to the widget it is given, wherever the focus is. Moving the focus
  // first keeps the two the same, which matters for keys whose meaning depends on the focused
  // control, such as Enter on a button.
  w->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(w, key, modifiers);
}

// A click on a check box's or radio button's mark: Qt's buttons of that kind take clicks on
// their mark and text only, not on the empty rest of their width.
void ClickMark(QWidget* w) {
  // Six pixels in from the left edge falls on the mark, and half the height is its vertical
  // middle. The default click position, the widget's centre, could land on the empty part to the
  // right of a short caption.
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2));
}

// Runs `f` inside ShowModal, once the dialog has become the active window.
void WhenModal(std::function<void()> f) {
  // A zero timer fires only when an event loop runs. Called just before ShowModal, this makes `f`
  // run inside the dialog's own loop, while the caller is still blocked in ShowModal.
  QTimer::singleShot(0, [f = std::move(f)] {
    // The number of rounds is bounded, each handling events for about 10 ms at most. If the window
    // never gets the focus, `f` runs anyway and the test fails on its result instead of waiting
    // here for good.
    for (int i = 0; i < 200; ++i) {
      QWidget* dialog = QApplication::activeModalWidget();
      // Being modal is not enough: keys such as accelerators and shortcuts depend on the active
      // window, so the loop also waits until the focus window is the dialog's.
      if (dialog && QGuiApplication::focusWindow() == dialog->windowHandle()) break;
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    f();
  });
}

// One dialog session. `setUp` may be null and runs after loading, before the dialog shows. `user`
// runs while it is shown and has to end with something that closes it, because the test is waiting
// in ShowModal. `events` is the full expected list, in order, including entries that `user` adds
// itself.
struct ModalCase {
  const char* name;
  std::function<void(TFDialogo&)> setUp;
  std::function<void(TFDialogo&)> user;
  TModalResult result;
  std::vector<std::string> events;
};

// googletest finds this by argument-dependent lookup and prints the case's name in messages,
// instead of a raw dump of the struct's bytes.
void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }

class DialogKeys : public testing::TestWithParam<ModalCase> {};

// The result, the handlers that ran and the closed window are checked together, so a key that
// gives the right result by way of the wrong button still fails.
TEST_P(DialogKeys, EndShowModalWithTheirButtonsResult) {
  const ModalGuard guard;
  const ModalCase& c = GetParam();
  TFDialogo form(nullptr);
  form.Load(Dialogo());
  // A case written with nullptr holds an empty std::function, and calling that would throw
  // std::bad_function_call.
  if (c.setUp) c.setUp(form);
  // Has to be queued before ShowModal, which does not return until the dialog ends. Capturing by
  // reference is fine because `c` and `form` outlive that call.
  WhenModal([&] { c.user(form); });
  EXPECT_EQ(form.ShowModal(), c.result);
  EXPECT_EQ(form.events, c.events);
  EXPECT_FALSE(form.Showing());
}

// The case names double as test names, so they must be unique and made of letters, digits and
// underscores only. Where a case presses btnRepetir its event list is empty, since that button has
// no OnClick.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeys,
    testing::Values(
        ModalCase{"EnterInAnEditPressesTheDefaultButton",
                  nullptr,
                  [](TFDialogo& f) { Press(f.edtNome->Widget(), Qt::Key_Return); },
                  mrOk,
                  {"ok"}},
        ModalCase{
            "KeypadEnterToo",
            nullptr,
            [](TFDialogo& f) { Press(f.edtNome->Widget(), Qt::Key_Enter, Qt::KeypadModifier); },
            mrOk,
            {"ok"}},
        ModalCase{"EscPressesTheCancelButton",
                  nullptr,
                  [](TFDialogo& f) { Press(f.edtNome->Widget(), Qt::Key_Escape); },
                  mrCancel,
                  {"cancelar"}},
        ModalCase{"AnActionWithEscTakesItFirst",
                  [](TFDialogo& f) { f.actFechar->SetShortCut(ShortCut(VK_ESCAPE)); },
                  [](TFDialogo& f) { Press(f.edtNome->Widget(), Qt::Key_Escape); },
                  mrAbort,
                  {"fechar"}},
        ModalCase{"ADisabledActionLeavesEscToTheCancelButton",
                  [](TFDialogo& f) {
                    // The shortcut is assigned and stays assigned; only the enabled state differs
                    // from the case before. The same Esc must then pass by the action and reach
                    // btnCancelar, giving mrCancel instead of mrAbort.
                    f.actFechar->SetShortCut(ShortCut(VK_ESCAPE));
                    f.actFechar->SetEnabled(false);
                  },
                  [](TFDialogo& f) { Press(f.edtNome->Widget(), Qt::Key_Escape); },
                  mrCancel,
                  {"cancelar"}},
        ModalCase{"AnActionWithEnterTakesItFirst",
                  [](TFDialogo& f) { f.actFechar->SetShortCut(ShortCut(VK_RETURN)); },
                  [](TFDialogo& f) { Press(f.edtNome->Widget(), Qt::Key_Return); },
                  mrAbort,
                  {"fechar"}},
        ModalCase{"EnterPressesTheFocusedButton",
                  nullptr,
                  [](TFDialogo& f) { Press(f.btnRepetir->Widget(), Qt::Key_Return); },
                  mrRetry,
                  {}},
        ModalCase{"SpacePressesTheFocusedButton",
                  nullptr,
                  [](TFDialogo& f) { Press(f.btnCancelar->Widget(), Qt::Key_Space); },
                  mrCancel,
                  {"cancelar"}},
        ModalCase{"AClickSetsTheResult",
                  nullptr,
                  [](TFDialogo& f) { QTest::mouseClick(f.btnRepetir->Widget(), Qt::LeftButton); },
                  mrRetry,
                  {}},
        ModalCase{"TheAcceleratorPressesItsButton",
                  nullptr,
                  [](TFDialogo& f) { Press(f.edtNome->Widget(), Qt::Key_R, Qt::AltModifier); },
                  mrRetry,
                  {}},
        ModalCase{"EnterInAMemoIsANewLine",
                  nullptr,
                  [](TFDialogo& f) {
                    // Return belongs to the memo here, although btnOk is the default button. If it
                    // reached the button, the dialog would end with mrOk and `events` would begin
                    // with "ok".
                    Press(f.mmoObs->Widget(), Qt::Key_Return);
                    // Recorded before Esc is sent, so that the entry comes ahead of "cancelar".
                    // The memo starts empty, and after one Return its text is a single line break,
                    // which Lines() counts as 1 line.
                    f.events.push_back("lines " + std::to_string(f.mmoObs->Lines().Count()) +
                                       (f.Showing() ? " shown" : " closed"));
                    // The dialog is still open at this point; Esc ends it so that ShowModal can
                    // return.
                    Press(f.mmoObs->Widget(), Qt::Key_Escape);
                  },
                  mrCancel,
                  {"lines 1 shown", "cancelar"}},
        ModalCase{"ADisabledDefaultButtonTakesNoEnter",
                  [](TFDialogo& f) { f.btnOk->SetEnabled(false); },
                  [](TFDialogo& f) {
                    // With btnOk disabled, Return must neither press it nor fall through to
                    // another button. The entry "shown" records that the dialog survived the key,
                    // and the Esc that follows closes it.
                    Press(f.edtNome->Widget(), Qt::Key_Return);
                    f.events.push_back(f.Showing() ? "shown" : "closed");
                    Press(f.edtNome->Widget(), Qt::Key_Escape);
                  },
                  mrCancel,
                  {"shown", "cancelar"}},
        ModalCase{"AnActionsButtonRunsItAndKeepsTheDialogOpen",
                  nullptr,
                  [](TFDialogo& f) {
                    // btnSalvar gets its behaviour from actSalvar and has no ModalResult, so the
                    // click runs the action's OnExecute and the dialog stays up until Esc.
                    QTest::mouseClick(f.btnSalvar->Widget(), Qt::LeftButton);
                    f.events.push_back(f.Showing() ? "shown" : "closed");
                    Press(f.edtNome->Widget(), Qt::Key_Escape);
                  },
                  mrCancel,
                  {"salvar", "shown", "cancelar"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain window, shown and active, for what happens without ShowModal.
class Buttons : public testing::Test {
 protected:
  // Activation goes through the window system and takes effect in the event loop, hence
  // processEvents before the check. A failed ASSERT in SetUp keeps the test body from running, so
  // a desktop that refuses activation shows up here and not as puzzling key failures later.
  void SetUp() override {
    form_.Load(Dialogo());
    form_.Show();
    form_.Widget()->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(form_.Widget()->isActiveWindow());
  }
  // googletest creates a new fixture object for each test, so every test starts with a freshly
  // loaded form and an empty `events`.
  TFDialogo form_{nullptr};
};

TEST_F(Buttons, TheDefinitionSetsEveryProperty) {
  // The ampersand stays in the text handed to Qt, which uses the same mark for its accelerators
  // and does not draw it.
  EXPECT_EQ(form_.btnOk->Button()->text(), "&Ok");
  EXPECT_TRUE(form_.btnOk->Default());
  EXPECT_TRUE(form_.btnOk->Button()->isDefault());
  EXPECT_TRUE(form_.btnCancelar->Cancel());
  EXPECT_EQ(form_.btnRepetir->ModalResult(), mrRetry);
  EXPECT_EQ(form_.btnSalvar->Action(), form_.actSalvar);
  // The definition gives btnSalvar no caption or hint. Both this text and the tooltip below come
  // from actSalvar, although the action is defined after the button.
  EXPECT_EQ(form_.btnSalvar->Button()->text(), "Salvar");
  EXPECT_EQ(form_.btnSalvar->Button()->toolTip(), "Grava o registro");
  EXPECT_EQ(form_.chkAtivo->State(), cbGrayed);
  EXPECT_TRUE(form_.chkAtivo->AllowGrayed());
  EXPECT_TRUE(form_.rbFisica->Checked());
  // The definition writes this letter as #237, a decimal character code: 237 is hexadecimal ED,
  // the U+00ED expected here.
  EXPECT_EQ(form_.rbFisica->Button()->text(), "F\u00edsica");
  EXPECT_EQ(form_.rbFisica->Parent(), form_.gbTipo);
  // The component tree and Qt's widget tree have to agree. Position, visibility and the exclusive
  // choice among radio buttons all depend on the real parent widget.
  EXPECT_EQ(form_.rbFisica->Widget()->parentWidget(), form_.gbTipo->Widget());
  EXPECT_EQ(form_.gbTipo->Box()->title(), "Tipo");
  EXPECT_EQ(form_.rgCor->Columns(), 2);
  // No items yet: the index waits for them.
  EXPECT_EQ(form_.rgCor->ItemIndex(), -1);
  // The ItemIndex = 1 of the definition was held back while the list was empty. Filling the list
  // puts it into force, so Verde becomes checked without a further call.
  form_.rgCor->Items().Assign({"Azul", "Verde", "Vermelho"});
  EXPECT_EQ(form_.rgCor->ItemIndex(), 1);
  EXPECT_TRUE(form_.rgCor->ItemButton(1)->isChecked());
}

TEST_F(Buttons, WithoutShowModalAClickLeavesItsResultInTheForm) {
  QTest::mouseClick(form_.btnOk->Widget(), Qt::LeftButton);
  // The click stores the button's result in the form and does nothing more. With no ShowModal
  // waiting for that value, the window stays open.
  EXPECT_EQ(form_.ModalResult(), mrOk);
  EXPECT_EQ(form_.events, (std::vector<std::string>{"ok"}));
  EXPECT_TRUE(form_.Showing());
}

TEST_F(Buttons, TheButtonFollowsItsActionAndMayBeFreedInEitherOrder) {
  TButton& button = *form_.btnSalvar;
  form_.actSalvar->SetCaption("Gravar");
  // Disabling the action has to disable the Qt button too. The click below is then swallowed by
  // the button, and `events` stays empty.
  form_.actSalvar->SetEnabled(false);
  EXPECT_EQ(button.Button()->text(), "Gravar");
  EXPECT_FALSE(button.Button()->isEnabled());
  QTest::mouseClick(button.Widget(), Qt::LeftButton);
  EXPECT_TRUE(form_.events.empty());
  form_.actSalvar->SetEnabled(true);
  form_.actSalvar->SetVisible(false);
  EXPECT_FALSE(button.Widget()->isVisible());
  // Visible and enabled again, the button must run the action exactly once. An entry left over
  // from the earlier click would show up as a second "salvar".
  form_.actSalvar->SetVisible(true);
  QTest::mouseClick(button.Widget(), Qt::LeftButton);
  EXPECT_EQ(form_.events, (std::vector<std::string>{"salvar"}));
  // The action goes first: the button keeps its caption and runs OnClick instead.
  delete form_.actSalvar;
  // The button must drop its pointer when the action dies; otherwise the next click would run a
  // deleted object.
  EXPECT_EQ(button.Action(), nullptr);
  button.OnClick = [&](TObject*) { form_.events.push_back("sem acao"); };
  QTest::mouseClick(button.Widget(), Qt::LeftButton);
  EXPECT_EQ(form_.events.back(), "sem acao");
  // The button goes first: the action no longer tells it anything.
  TAction action(nullptr);
  // `action` is a local without an owner, so it outlives the button deleted on the next line.
  form_.btnRepetir->SetAction(&action);
  delete form_.btnRepetir;
  // Nothing is checked afterwards because the call itself is the test: if the action still listed
  // the button, passing on the caption would touch freed memory.
  action.SetCaption("depois");
}

TEST_F(Buttons, TheAcceleratorPressesItsButtonAndADoubledAmpersandIsNone) {
  // Qt animates the press: the click comes from the event loop a moment later.
  const auto pressedWithin = [&](Qt::Key key, int ms) {
    // The Alt key combination goes to the edit and not to the button, so a press can only come
    // from the accelerator.
    Press(form_.edtNome->Widget(), key, Qt::AltModifier);
    // Returns as soon as the first event is recorded, or false after `ms`. It does not clear
    // `events`, so it tells something only while the list is still empty.
    return QTest::qWaitFor([&] { return !form_.events.empty(); }, ms);
  };
  form_.btnOk->SetCaption("Salvar && Sair");
  EXPECT_EQ(form_.btnOk->Button()->text(), "Salvar && Sair");
  // Expecting nothing means waiting out the full 300 ms. The positive check below can allow 2000
  // ms at little cost, because it ends at the first event.
  EXPECT_FALSE(pressedWithin(Qt::Key_S, 300));
  form_.btnOk->SetCaption("&Salvar");
  EXPECT_TRUE(pressedWithin(Qt::Key_S, 2000));
  EXPECT_EQ(form_.events, (std::vector<std::string>{"ok"}));
}

// A start state set by code, then the state expected after each press of Space: entry 0 after the
// first press, entry 1 after the second, and so on.
struct CheckCase {
  bool allowGrayed;
  TCheckBoxState start;
  std::vector<TCheckBoxState> afterEachSpace;
};

TEST_F(Buttons, SpaceStepsTheCheckBoxThroughItsStates) {
  const CheckCase cases[] = {
      {false, cbUnchecked, {cbChecked, cbUnchecked}},
      {true, cbUnchecked, {cbChecked, cbGrayed, cbUnchecked}},
      {false, cbGrayed, {cbUnchecked, cbChecked}},  // set by code, left by the user
  };
  TCheckBox& box = *form_.chkAtivo;
  for (const CheckCase& c : cases) {
    box.SetAllowGrayed(c.allowGrayed);
    // Set after AllowGrayed on purpose. The third case puts the box in the grayed state while
    // AllowGrayed is off, which code may do; Space then leads to unchecked and checked and does
    // not come back to grayed.
    box.SetState(c.start);
    // Cleared after the state has been set, so that only the key presses below are counted.
    form_.events.clear();
    for (std::size_t i = 0; i < c.afterEachSpace.size(); ++i) {
      Press(box.Widget(), Qt::Key_Space);
      EXPECT_EQ(box.State(), c.afterEachSpace[i])
          << c.allowGrayed << " from " << c.start << " press " << i;
    }
    // One OnClick per press, whichever state it leads to: 2, 3 and 2 events for the three cases.
    EXPECT_EQ(form_.events.size(), c.afterEachSpace.size());
  }
  // Code changes the state without OnClick.
  form_.events.clear();
  box.SetChecked(true);
  EXPECT_TRUE(box.Checked());
  EXPECT_TRUE(form_.events.empty());
}

TEST_F(Buttons, OneRadioButtonIsCheckedPerParent) {
  // rbFisica and rbJuridica share the group box; rbSim and rbNao the form.
  Press(form_.rbSim->Widget(), Qt::Key_Space);
  // Checking rbSim leaves rbFisica checked, because the two have different parents. An exclusive
  // choice across the whole form would have cleared it.
  EXPECT_TRUE(form_.rbSim->Checked());
  EXPECT_TRUE(form_.rbFisica->Checked());
  // The arrow key moves to the next radio button of the same parent and checks it.
  Press(form_.rbFisica->Widget(), Qt::Key_Down);
  EXPECT_TRUE(form_.rbJuridica->Checked());
  EXPECT_FALSE(form_.rbFisica->Checked());
  EXPECT_TRUE(form_.rbSim->Checked());
  ClickMark(form_.rbNao->Widget());
  EXPECT_FALSE(form_.rbSim->Checked());
  EXPECT_TRUE(form_.rbJuridica->Checked());
  // Three user actions give three entries. The button that loses its check, such as rbFisica when
  // rbJuridica takes over, raises no OnClick, and neither does moving the focus to a button that
  // is already checked.
  EXPECT_EQ(form_.events,
            (std::vector<std::string>{"radio rbSim", "radio rbJuridica", "radio rbNao"}));
  // Code checks one and clears the others, and may leave none checked.
  form_.rbSim->SetChecked(true);
  EXPECT_FALSE(form_.rbNao->Checked());
  // Qt's auto-exclusive buttons do not let the user uncheck the last one, so clearing it from code
  // and leaving none checked is a case the control has to handle itself.
  form_.rbSim->SetChecked(false);
  EXPECT_FALSE(form_.rbSim->Checked());
  EXPECT_FALSE(form_.rbNao->Checked());
  // Still the three entries from the user's actions: the two SetChecked calls added none.
  EXPECT_EQ(form_.events.size(), 3u);
}

TEST_F(Buttons, TheRadioGroupMakesAButtonPerItem) {
  TRadioGroup& group = *form_.rgCor;
  group.Items().Assign({"Azul", "Verde", "Vermelho"});
  form_.events.clear();
  // An ASSERT, because what follows starts from Verde being checked: clicking item 0 is a real
  // change only if another item was chosen before.
  ASSERT_EQ(group.ItemIndex(), 1);
  EXPECT_EQ(group.ItemButton(2)->text(), "Vermelho");
  // Two columns filled top to bottom: Azul and Verde on the left, Vermelho on the right.
  const QRect azul = group.ItemButton(0)->geometry(), verde = group.ItemButton(1)->geometry(),
              vermelho = group.ItemButton(2)->geometry();
  // Three items in two columns need two rows, so items 0 and 1 share the left edge and item 2
  // starts the second column, level with item 0.
  EXPECT_EQ(azul.left(), verde.left());
  EXPECT_LT(azul.bottom(), verde.top());
  EXPECT_EQ(azul.top(), vermelho.top());
  // QRect::right() is left + width - 1, the last pixel inside, so this comparison still allows the
  // columns to touch.
  EXPECT_GE(vermelho.left(), azul.right());
  EXPECT_LE(vermelho.right(), group.Width());
  // Under the caption, inside the frame.
  EXPECT_GE(azul.top(), group.ClientRect().Top);
  EXPECT_GT(group.ClientRect().Top, 0);
  // The user's choice: a click, then the arrow key.
  ClickMark(group.ItemButton(0));
  // A second click on the same item must add no "cor 0". OnClick reports a change of choice, not
  // every click.
  ClickMark(group.ItemButton(0));  // already checked: no change
  Press(group.ItemButton(0), Qt::Key_Down);
  EXPECT_EQ(group.ItemIndex(), 1);
  EXPECT_EQ(form_.events, (std::vector<std::string>{"cor 0", "cor 1"}));
  // Items change the buttons; the checked item follows its string.
  group.Items().Insert(0, "Preto");
  // The list is now Preto, Azul, Verde, Vermelho. Verde was checked at 1 and stays checked at 2,
  // so an insertion moves the index along with the item.
  EXPECT_EQ(group.ItemIndex(), 2);
  // Removes Verde, the checked item itself. The choice is lost and does not pass to a neighbour,
  // so the index becomes -1.
  group.Items().Delete(2);
  EXPECT_EQ(group.ItemIndex(), -1);
  group.SetItemIndex(0);
  EXPECT_TRUE(group.ItemButton(0)->isChecked());
  group.SetItemIndex(-1);
  EXPECT_EQ(group.ItemIndex(), -1);
  // Preto, Azul and Vermelho remain, so -1 to 2 are valid and 3 is the first index past the end.
  EXPECT_THROW(group.SetItemIndex(3), std::out_of_range);
  EXPECT_EQ(form_.events.size(), 2u);  // code changes run no OnClick
}

TEST_F(Buttons, AlignedChildrenOfAGroupBoxLieUnderItsCaption) {
  TGroupBox& box = *form_.gbTipo;
  // A local whose owner is the form. It is destroyed at the end of the test body, before form_,
  // and the test relies on it leaving its owner and parent at that point; otherwise the form would
  // delete it again.
  TButton inner(&form_);
  inner.SetParent(&box);
  inner.SetAlign(alClient);
  const int captionTop = box.ClientRect().Top;
  EXPECT_GT(captionTop, 0);
  EXPECT_EQ(inner.Top(), captionTop);
  // Bottom is exclusive: top plus height equals it, with no "minus one" as in QRect. Together with
  // the check above, this shows the child filling the whole client height.
  EXPECT_EQ(inner.Top() + inner.Height(), box.ClientRect().Bottom);
  EXPECT_LE(box.ClientRect().Bottom, box.Height());
  // A larger font makes the caption taller, and the child moves down with it.
  box.Font().SetHeight(-30);
  EXPECT_GT(box.ClientRect().Top, captionTop);
  // Checked with no event processing in between: the child must be aligned again during the font
  // change itself.
  EXPECT_EQ(inner.Top(), box.ClientRect().Top);
}

// Every new class in one definition, each with a font of its own, designed for a text height
// twice the one the form font measures: the builder scales everything by one half.
constexpr std::string_view kEscala = R"(object FDialogo: TFDialogo
  TextHeight = 26
  object TEdit1: TEdit
    Left = 20
    Top = 40
    Width = 200
    Height = 80
    Font.Height = -20
  end
)";

TEST(ButtonsAndEdits, ScaleWithTheFormAndFollowItsFont) {
  const char* classes[] = {"TEdit",        "TMemo",     "TButton",    "TCheckBox",
                           "TRadioButton", "TGroupBox", "TRadioGroup"};
  std::string text(kEscala);
  // kEscala ends after its one control and leaves the form open. This piece is therefore exactly
  // one complete object, a template to copy, and the closing "end" is added after the last copy.
  const std::string control = text.substr(text.find("  object TEdit1"));
  text.erase(text.find("  object TEdit1"));
  for (const char* name : classes) {
    std::string node = control;
    // 13 is the length of "TEdit1: TEdit". For TMemo the header becomes "TMemo1: TMemo"; the
    // position, size and font lines stay the same, so all the classes share one set of expected
    // numbers.
    node.replace(node.find("TEdit1: TEdit"), 13, std::string(name) + "1: " + name);
    text += node;
  }
  text += "end\n";
  const FormClass cls =
      FormClassBuilder<TFDialogo>("TFDialogo", nullptr, "FDialogo.form", text).Build();
  TFDialogo form(nullptr);
  form.Load(cls);
  for (const char* name : classes) {
    // No fields were bound for these controls, so they are found by name. The cast to TControl
    // gives access to what the seven classes have in common.
    auto* c = dynamic_cast<TControl*>(form.FindComponent(std::string(name) + "1"));
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->ClassName(), name);
    // Left 20, Top 40, Width 200 and Height 80, each halved. The control's own font is scaled as
    // well, from -20 to -10, which the two checks below read from the component and from the Qt
    // widget.
    EXPECT_EQ(c->Widget()->geometry(), QRect(10, 20, 100, 40)) << name;
    EXPECT_EQ(c->Font().Height(), -10) << name;
    EXPECT_EQ(c->Widget()->font().pixelSize(), 10) << name;
    // Back to the form's font, and with it to the form font's changes.
    c->SetParentFont(true);
    // Controls not reached yet still have their own font and must ignore this change; the checks
    // for -10 at the start of their passes prove it. From the second pass on the form's font is
    // already -14, so there the new size comes from SetParentFont.
    form.Font().SetHeight(-14);
    EXPECT_EQ(c->Widget()->font().pixelSize(), 14) << name;
  }
}

// `arm` installs the failing handler and `user` performs the action that raises it. They are kept
// apart because each class is triggered by a different click or key.
struct ThrowCase {
  const char* name;
  std::function<void(TFDialogo&)> arm;  // gives the control a handler that throws
  std::function<void(TFDialogo&)> user;
};

// An exception must not travel through Qt's event handling, so it has to be caught at the control
// and shown through Application. One row per class proves this for each path that raises OnClick.
TEST_F(Buttons, AHandlerThatThrowsIsShownAndTheFormGoesOn) {
  const auto boom = [](TObject*) { throw std::runtime_error("falhou"); };
  const ThrowCase cases[] = {
      {"TButton", [&](TFDialogo& f) { f.btnRepetir->OnClick = boom; },
       [](TFDialogo& f) { QTest::mouseClick(f.btnRepetir->Widget(), Qt::LeftButton); }},
      {"TCheckBox", [&](TFDialogo& f) { f.chkAtivo->OnClick = boom; },
       [](TFDialogo& f) { Press(f.chkAtivo->Widget(), Qt::Key_Space); }},
      {"TRadioButton", [&](TFDialogo& f) { f.rbNao->OnClick = boom; },
       [](TFDialogo& f) { Press(f.rbNao->Widget(), Qt::Key_Space); }},
      {"TRadioGroup",
       [&](TFDialogo& f) {
         // The definition leaves the group without items. Once these two are set, its ItemIndex of
         // 1 checks "b", so the click on item 0 is a change and raises OnClick.
         f.rgCor->Items().Assign({"a", "b"});
         f.rgCor->OnClick = boom;
       },
       [](TFDialogo& f) { ClickMark(f.rgCor->ItemButton(0)); }},
  };
  for (const ThrowCase& c : cases) {
    c.arm(form_);
    c.user(form_);
    // An ASSERT, since the next line dereferences the box.
    ASSERT_NE(Application.ErrorBox(), nullptr) << c.name;
    EXPECT_EQ(Application.ErrorBox()->text(), "falhou") << c.name;
    // Removes this case's message box, so the next case cannot pass on a box left behind by the
    // previous one.
    delete Application.ErrorBox();
  }
  EXPECT_TRUE(form_.Showing());
}

// Positions read file:line:column, counted from 1. The tested property sits on the third line
// after four spaces, so its name starts at column 5 and a value follows the name and " = ": for
// ModalResult that is 5 + 11 + 3 = 19. An unknown property is reported at its name, a bad value at
// the value.
TEST(ButtonDefinitions, WrongValuesAreRefusedWithTheirPosition) {
  struct Case {
    const char* control;
    const char* line;
    std::string expected;
  };
  const Case cases[] = {
      {"TButton", "ModalResult = mrMaybe",
       "FDialogo.form:3:19: unknown value mrMaybe for TButton.ModalResult (a TModalResult)"},
      {"TButton", "Action = edtNada",
       "FDialogo.form:3:14: unknown component edtNada for TButton.Action"},
      {"TCheckBox", "State = cbHalf",
       "FDialogo.form:3:13: unknown value cbHalf for TCheckBox.State (a TCheckBoxState)"},
      {"TRadioGroup", "Columns = 0",
       "FDialogo.form:3:15: TRadioGroup.Columns expects a number from 1 to 16, found the number 0"},
      {"TRadioGroup", "ItemIndex = -2",
       "FDialogo.form:3:17: TRadioGroup.ItemIndex expects a number from -1 to 2147483647"},
      {"TGroupBox", "Checked = True", "FDialogo.form:3:5: unknown property TGroupBox.Checked"},
  };
  for (const Case& c : cases) {
    const std::string text = "object FDialogo: TFDialogo\n  object ctl: " + std::string(c.control) +
                             "\n    " + c.line + "\n  end\nend\n";
    // Built outside the try block, so the error has to come from Load and not from building the
    // class.
    const FormClass cls =
        FormClassBuilder<TFDialogo>("TFDialogo", nullptr, "FDialogo.form", text).Build();
    TFDialogo form(nullptr);
    try {
      form.Load(cls);
      // Reached only if Load accepted the bad value; without it such a case would pass silently.
      ADD_FAILURE() << c.line << " loaded";
    } catch (const FormLoadError& e) {
      // Compares only as many characters as `expected` has, so a case may leave off the end of the
      // message, as the one for ItemIndex does. The full text is printed on failure.
      EXPECT_EQ(std::string(e.what()).substr(0, c.expected.size()), c.expected) << e.what();
    }
  }
}

}  // namespace
