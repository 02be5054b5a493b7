// Actions: shortcuts reach the active form's actions whichever control has the focus, speed
// buttons follow and run their actions, and links survive either side being freed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "platform/widgets/Application.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Form.h"
#include "tests/support/UserInput.h"

namespace {

using testsupport::Click;
using testsupport::PressKey;

class TFAcoes : public TForm {
 public:
  explicit TFAcoes(TComponent* owner) : TForm(owner) {}
  TSpeedButton* sbSalvar = nullptr;
  TAction* actSalvar = nullptr;
  int salvar = 0, fechar = 0, outroF2 = 0;
  void Salvar(TObject*) { ++salvar; }
  void Fechar(TObject*) { ++fechar; }
  void OutroF2(TObject*) { ++outroF2; }
};

FormClass AcoesClass(std::string_view text) {
  return FormClassBuilder<TFAcoes>("TFAcoes", nullptr, "FAcoes.form", text)
      .Field("sbSalvar", &TFAcoes::sbSalvar)
      .Field("actSalvar", &TFAcoes::actSalvar)
      .Handler("Salvar", &TFAcoes::Salvar)
      .Handler("Fechar", &TFAcoes::Fechar)
      .Handler("OutroF2", &TFAcoes::OutroF2)
      .Build();
}

// Ctrl+S saves, Esc closes; a second list repeats F2, which the first list already has.
constexpr std::string_view kAcoes = R"(object FAcoes: TFAcoes
  ClientWidth = 300
  ClientHeight = 120
  object sbSalvar: TSpeedButton
    Left = 10
    Top = 10
    Width = 90
    Height = 30
    Action = actSalvar
  end
  object alPrimeira: TActionList
    object actSalvar: TAction
      Caption = 'Salvar'
      Hint = 'Grava o registro'
      ShortCut = 16467
      OnExecute = Salvar
    end
    object actFechar: TAction
      ShortCut = 27
      OnExecute = Fechar
    end
    object actAjuda: TAction
      ShortCut = 113
    end
  end
  object alSegunda: TActionList
    object actOutroF2: TAction
      ShortCut = 113
      OnExecute = OutroF2
    end
  end
end
)";

class Actions : public testing::Test {
 protected:
  void SetUp() override {
    form_.Load(cls_);
    form_.Show();
    Activate(form_);
  }
  static void Activate(TForm& form) {
    form.Widget()->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(form.Widget()->isActiveWindow());
  }

  const FormClass cls_ = AcoesClass(kAcoes);
  TFAcoes form_{nullptr};
};

struct KeyCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  bool autoRepeat;
  int salvar, fechar;
};

TEST_F(Actions, EachShortcutRunsItsActionOncePerPress) {
  const KeyCase cases[] = {
      {Qt::Key_S, Qt::ControlModifier, false, 1, 0},
      {Qt::Key_S, Qt::NoModifier, false, 0, 0},                           // Ctrl is part of it
      {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, false, 0, 0},  // so is no Shift
      {Qt::Key_Escape, Qt::NoModifier, false, 0, 1},
      {Qt::Key_Escape, Qt::NoModifier, true, 0, 0},  // a held key
      {Qt::Key_Escape, Qt::KeypadModifier, false, 0, 1},
  };
  for (const KeyCase& c : cases) {
    form_.salvar = form_.fechar = 0;
    PressKey(form_.Widget(), c.key, c.modifiers, c.autoRepeat);
    EXPECT_EQ(form_.salvar, c.salvar) << "key " << c.key << " modifiers " << c.modifiers;
    EXPECT_EQ(form_.fechar, c.fechar) << "key " << c.key << " modifiers " << c.modifiers;
  }
}

TEST_F(Actions, AKeyPressedInAChildControlReachesTheFormsActions) {
  EXPECT_TRUE(PressKey(form_.sbSalvar->Widget(), Qt::Key_S, Qt::ControlModifier));
  EXPECT_EQ(form_.salvar, 1);
}

TEST_F(Actions, AHandlerThatThrowsRunsOnceAndItsErrorIsShown) {
  form_.actSalvar->OnExecute = [this](TObject*) {
    ++form_.salvar;
    throw std::runtime_error("disco cheio");
  };
  // Pressed in a child control, the key would travel on to the form if the failure let it go.
  EXPECT_TRUE(PressKey(form_.sbSalvar->Widget(), Qt::Key_S, Qt::ControlModifier));
  EXPECT_EQ(form_.salvar, 1);
  ASSERT_NE(Application.ErrorBox(), nullptr);
  EXPECT_EQ(Application.ErrorBox()->text(), "disco cheio");
  delete Application.ErrorBox();
}

TEST_F(Actions, OnlyTheActiveFormRunsItsShortcuts) {
  TFAcoes other(nullptr);
  other.Load(cls_);
  other.Show();
  Activate(other);
  PressKey(form_.Widget(), Qt::Key_Escape);
  EXPECT_EQ(form_.fechar, 0);
  EXPECT_EQ(other.fechar, 0);
  PressKey(other.Widget(), Qt::Key_Escape);
  EXPECT_EQ(other.fechar, 1);
}

TEST_F(Actions, ASecondActionWithTheSameShortcutLoadsWithAWarningAndNeverRuns) {
  ASSERT_EQ(form_.LoadWarnings().size(), 1u);
  EXPECT_EQ(form_.LoadWarnings()[0].ToString(),
            "FAcoes.form:27:5: warning: actOutroF2 and actAjuda both have the shortcut F2; "
            "actAjuda comes first, so actOutroF2 never runs from the keyboard");
  // actAjuda takes F2 though it has no handler.
  PressKey(form_.Widget(), Qt::Key_F2);
  EXPECT_EQ(form_.outroF2, 0);
}

TEST(ActionWarnings, AreCappedAsErrorsAre) {
  std::string actions;
  for (int i = 0; i < 30; ++i)
    actions += "    object act" + std::to_string(i) + ": TAction\n      ShortCut = 113\n    end\n";
  const std::string text =
      "object FAcoes: TFAcoes\n  object al: TActionList\n" + actions + "  end\nend\n";
  const FormClass cls = FormClassBuilder<TFAcoes>("TFAcoes", nullptr, "FAcoes.form", text).Build();
  TFAcoes form(nullptr);
  form.Load(cls);
  // act1 to act20 are listed; past them one line says more were left out.
  const std::vector<def::Diagnostic>& warnings = form.LoadWarnings();
  ASSERT_EQ(warnings.size(), 21u);
  EXPECT_EQ(warnings[19].ToString(),
            "FAcoes.form:63:5: warning: act20 and act0 both have the shortcut F2; act0 comes "
            "first, so act20 never runs from the keyboard");
  EXPECT_EQ(warnings[20].ToString(),
            "FAcoes.form:66:5: warning: too many warnings; later ones are not listed");
}

TEST_F(Actions, TheButtonShowsItsActionAndRunsIt) {
  TSpeedButton& button = *form_.sbSalvar;
  EXPECT_EQ(button.Caption(), "Salvar");
  EXPECT_EQ(button.Widget()->toolTip(), "Grava o registro");
  EXPECT_EQ(button.Widget()->focusPolicy(), Qt::NoFocus);
  Click(button);
  EXPECT_EQ(form_.salvar, 1);

  // Changes to the action show at once; a disabled action runs neither by key nor by click.
  form_.actSalvar->SetCaption("Gravar");
  form_.actSalvar->SetEnabled(false);
  EXPECT_EQ(button.Caption(), "Gravar");
  EXPECT_FALSE(button.Widget()->isEnabled());
  Click(button);
  PressKey(form_.Widget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(form_.salvar, 1);
  form_.actSalvar->SetEnabled(true);
  form_.actSalvar->SetVisible(false);
  EXPECT_FALSE(button.Widget()->isVisible());
  PressKey(form_.Widget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(form_.salvar, 1);
}

TEST_F(Actions, ButtonAndActionMayBeFreedInEitherOrder) {
  // The action goes first: the button drops its link and a click does nothing.
  delete form_.actSalvar;
  EXPECT_EQ(form_.sbSalvar->Action(), nullptr);
  Click(*form_.sbSalvar);
  EXPECT_EQ(form_.salvar, 0);

  // The button goes first: the action no longer tells it of changes.
  TAction action(nullptr);
  auto* button = new TSpeedButton(nullptr);
  button->SetAction(&action);
  delete button;
  action.SetCaption("depois");
  EXPECT_FALSE(action.Execute());  // no handler
}

TEST(ShortCutText, NamesKeyAndModifiers) {
  EXPECT_EQ(ShortCutToText(ShortCut(VK_F2)), "F2");
  EXPECT_EQ(ShortCutToText(ShortCut(VK_ESCAPE)), "Esc");
  EXPECT_EQ(ShortCutToText(ShortCut('S', scCtrl | scShift)), "Ctrl+Shift+S");
  EXPECT_EQ(ShortCutToText(ShortCut(0xE5, scAlt)), "Alt+Key 0xE5");
}

}  // namespace
