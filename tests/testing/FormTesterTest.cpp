// The form-testing kit on a dialog of its own: what a key press or a click reports, how the
// dialog ended, and the errors a test gets instead of a pass or a hang when its steps cannot do
// what they say.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <functional>

#include "forms/UMensagem.h"
#include "forms/UPadraoOkCancel.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Edits.h"
#include "testing/FormTester.h"

namespace {

using formtest::DialogState;
using formtest::Ended;
using formtest::ModalDialog;
using formtest::NextDialog;
using formtest::RunModal;
using formtest::StillOpen;

// The OK/Cancel dialog with an edit that has the focus, a default button and a hidden label.
const FormClass& TesteClass() {
  // Built on the first call and shared by the whole run. The definition is inherited, so the OK
  // and Cancel actions and buttons come from TFPadraoOkCancel and only the three controls below
  // are added.
  static const FormClass cls = formtest::ClassWithDefinition<TFPadraoOkCancel>(
      "TFTeste", "FTeste.form", R"(inherited FTeste: TFTeste
  Caption = 'Teste'
  object edNome: TEdit
    Left = 8
    Top = 56
    Width = 200
  end
  object btnSim: TButton
    Left = 8
    Top = 96
    Caption = 'Sim'
    Default = True
    ModalResult = mrYes
  end
  object lblOculto: TLabel
    Left = 8
    Top = 136
    Caption = 'oculto'
    Visible = False
  end
end
)");
  return cls;
}

std::unique_ptr<TFPadraoOkCancel> MakeTeste() {
  return formtest::MakeFormOf<TFPadraoOkCancel>(TesteClass());
}

// `edit` must name a TEdit that exists in the form: the cast checks neither the type nor a missing
// component.
std::string Text(TForm& form, const char* edit) {
  return static_cast<TEdit*>(form.FindComponent(edit))->Text();
}

struct KeyCase {
  const char* name;
  TShortCut key;
  // Whether the press is expected to be reported as taken; a taken key need not end the dialog, as
  // typing shows.
  bool taken;
  DialogState end;
  std::string typed;  // what the edit holds afterwards
};

class Keys : public testing::TestWithParam<KeyCase> {};

TEST_P(Keys, ReportWhetherTheyWereTakenAndHowTheDialogEnded) {
  const KeyCase& c = GetParam();
  auto form = MakeTeste();
  // Starts as the opposite of what is expected, so steps that never run cannot pass the comparison
  // below.
  bool taken = !c.taken;
  std::string focused;
  const DialogState end = RunModal(*form, [&](ModalDialog& d) {
    // Read before the press, which may end the dialog.
    focused = d.FocusedControl();
    taken = d.Press(c.key);
  });
  EXPECT_EQ(focused, "edNome");
  EXPECT_EQ(taken, c.taken);
  EXPECT_EQ(end, c.end);
  EXPECT_EQ(Text(*form, "edNome"), c.typed);
  EXPECT_FALSE(form->Showing()) << "ShowModal returned with the dialog still showing";
}

// Enter ends with mrYes although the edit has the focus, because btnSim is the default button. The
// key X without Shift types a small "x". Ctrl+F2 is not F2: the modifier is part of the shortcut,
// so actOk does not run and the dialog stays open.
INSTANTIATE_TEST_SUITE_P(
    Kit, Keys,
    testing::Values(KeyCase{"ActionF2", ShortCut(VK_F2), true, Ended(mrOk), ""},
                    KeyCase{"ActionEsc", ShortCut(VK_ESCAPE), true, Ended(mrCancel), ""},
                    KeyCase{"DefaultButtonEnter", ShortCut(VK_RETURN), true, Ended(mrYes), ""},
                    KeyCase{"TypedIntoTheEdit", ShortCut('X'), true, StillOpen(), "x"},
                    KeyCase{"NothingTakesF12", ShortCut(VK_F12), false, StillOpen(), ""},
                    KeyCase{"NothingTakesCtrlF2", ShortCut(VK_F2, scCtrl), false, StillOpen(), ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Kit, TypesTextIntoTheFocusedControlAndClicksControlsByName) {
  auto form = MakeTeste();
  bool typed = false;
  std::string afterTab;
  const DialogState end = RunModal(*form, [&](ModalDialog& d) {
    // The accented letter takes more than one byte in UTF-8, so this also covers text beyond
    // ASCII.
    typed = d.Type("Maria José 2");
    EXPECT_EQ(d.State(), StillOpen());
    // Tab moves on to the button, which Space then presses, on its release.
    EXPECT_TRUE(d.Press(ShortCut(VK_TAB)));
    // Must be read between the two presses, as Space ends the dialog.
    afterTab = d.FocusedControl();
    EXPECT_TRUE(d.Press(ShortCut(VK_SPACE)));
  });
  EXPECT_TRUE(typed);
  EXPECT_EQ(Text(*form, "edNome"), "Maria José 2");
  EXPECT_EQ(afterTab, "btnSim");
  EXPECT_EQ(end, Ended(mrYes));

  // The same form is shown again for each run, so an earlier result must not leak into a later
  // one: mrYes here, then mrCancel.
  EXPECT_EQ(RunModal(*form, [](ModalDialog& d) { d.Click("btnSim"); }), Ended(mrYes));
  EXPECT_EQ(RunModal(*form, [](ModalDialog& d) { d.Click("sbCancelar"); }), Ended(mrCancel));
}

TEST(Kit, AClickOnADisabledControlDoesNothing) {
  auto form = MakeTeste();
  // Disabling the action is expected to reach sbOk, the button that is clicked; the button itself
  // is not touched.
  form->actOk->SetEnabled(false);
  const DialogState end = RunModal(*form, [](ModalDialog& d) { d.Click("sbOk"); });
  EXPECT_EQ(end, StillOpen());
}

// A dialog that asks before it accepts: its OK shows a message, answered by a nested NextDialog.
TEST(Kit, ANestedDialogIsAnsweredByTheStepsOfANextDialog) {
  auto form = MakeTeste();
  // Replaces what OK does: the form gets mrOk only when the message is accepted. Refused, the
  // handler sets no result and the form stays open.
  form->actOk->OnExecute = [&](TObject*) {
    if (TFMensagem::Mostrar("Gravar", "Gravar o cadastro?")) form->SetModalResult(mrOk);
  };
  DialogState firstMessage, secondMessage;
  const DialogState end = RunModal(*form, [&](ModalDialog& d) {
    // Made before the press that brings up the message, because the handler waits inside Mostrar
    // for an answer and the steps must already be in place.
    NextDialog no([](ModalDialog& m) { EXPECT_TRUE(m.Press(ShortCut(VK_ESCAPE))); });
    EXPECT_TRUE(d.Press(ShortCut(VK_F2)));
    // Escape ended the message with mrCancel, so Mostrar gave false and the form is still open on
    // the next line. The second round answers with F2, Mostrar gives true and both end with mrOk.
    firstMessage = no.Finish();
    EXPECT_EQ(d.State(), StillOpen());
    NextDialog yes([](ModalDialog& m) { EXPECT_TRUE(m.Press(ShortCut(VK_F2))); });
    EXPECT_TRUE(d.Press(ShortCut(VK_F2)));
    secondMessage = yes.Finish();
  });
  EXPECT_EQ(firstMessage, Ended(mrCancel));
  EXPECT_EQ(secondMessage, Ended(mrOk));
  EXPECT_EQ(end, Ended(mrOk));
}

// What a run that cannot do what its steps say throws, with the dialog always ended.
struct ErrorCase {
  const char* name;
  // Changes the form before it is shown; null when the case needs no change.
  std::function<void(TFPadraoOkCancel&)> prepare;
  std::function<void(ModalDialog&)> steps;
  // Looked for anywhere in the error's text, so it may be just a part of it.
  std::string message;
};

class Errors : public testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, SayWhatWentWrongAndLeaveNoDialogOpen) {
  const ErrorCase& c = GetParam();
  auto form = MakeTeste();
  if (c.prepare) c.prepare(*form);
  const auto start = std::chrono::steady_clock::now();
  try {
    // Short limits keep the failing cases quick. The second one is the 1000 ms that
    // NestedDialogLeftOpen expects to read in its message.
    RunModal(*form, c.steps, {std::chrono::milliseconds(300), std::chrono::milliseconds(1000)});
    // Records the failure without leaving the test, so the checks after the catch still run. An
    // exception of another type is not caught here and fails the test by itself.
    ADD_FAILURE() << "no error; expected one saying: " << c.message;
  } catch (const formtest::Error& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
  // The two limits add up to 1300 ms, so this leaves room for a slow machine but not for a run
  // that overstays them by far.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_FALSE(form->Showing());
  // The form's own state says nothing of a nested dialog, so this checks that no modal window at
  // all remains.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(Application.ErrorBox(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Kit, Errors,
    testing::Values(
        ErrorCase{"NoSuchControl", nullptr, [](ModalDialog& d) { d.Click("btnNao"); },
                  "clicking btnNao: TFTeste has no control called btnNao"},
        ErrorCase{"HiddenControl", nullptr, [](ModalDialog& d) { d.Click("lblOculto"); },
                  "clicking lblOculto: lblOculto is not showing"},
        ErrorCase{"KeyAfterTheEnd", nullptr,
                  [](ModalDialog& d) {
                    d.Press(ShortCut(VK_F2));
                    // The first F2 already ended the dialog through actOk, so this one has nothing
                    // left to press.
                    d.Press(ShortCut(VK_F2));
                  },
                  "pressing F2: TFTeste has already ended with mrOk"},
        ErrorCase{"HandlerFailed",
                  [](TFPadraoOkCancel& f) {
                    f.actOk->OnExecute = [](TObject*) { throw std::runtime_error("disco cheio"); };
                  },
                  [](ModalDialog& d) { d.Press(ShortCut(VK_F2)); },
                  "pressing F2: a handler failed: disco cheio"},
        ErrorCase{"EndedBeforeTheSteps",
                  [](TFPadraoOkCancel& f) { f.OnShow = [&f](TObject*) { f.Close(); }; },
                  [](ModalDialog&) { ADD_FAILURE() << "the steps ran"; },
                  "TFTeste ended before it had the keyboard: the test's steps never ran"},
        ErrorCase{"KeyboardElsewhere", nullptr,
                  [](ModalDialog& d) {
                    // A local, so the error thrown by Press destroys the window on the way out and
                    // later tests do not meet it.
                    QWidget other;
                    other.setWindowTitle("outra");
                    other.show();
                    // Needs the show() above, which creates the window handle. Activation is only
                    // requested here; processing events lets it arrive before the key is pressed.
                    other.windowHandle()->requestActivate();
                    QApplication::processEvents();
                    d.Press(ShortCut(VK_F2));
                  },
                  "pressing F2: TFTeste does not have the keyboard; the window \"outra\" has it"},
        ErrorCase{"NestedDialogLeftOpen", nullptr,
                  [](ModalDialog&) { MakeForm<TFMensagem>()->ShowModal(); },
                  "TFMensagem was still open after 1000 ms"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Kit, StepsThatThrowEndTheDialogAndTheErrorComesBack) {
  auto form = MakeTeste();
  // The steps' own exception must come back with its type kept, not turned into a formtest::Error.
  EXPECT_THROW(RunModal(*form, [](ModalDialog&) { throw std::invalid_argument("passo"); }),
               std::invalid_argument);
  EXPECT_FALSE(form->Showing());
}

TEST(Kit, ANextDialogThatNeverCameIsAnError) {
  NextDialog next([](ModalDialog&) { ADD_FAILURE() << "the steps ran"; });
  EXPECT_THROW(
      {
        try {
          // Nothing is shown between making `next` and this call, so its steps have no dialog to
          // run on.
          next.Finish();
        } catch (const formtest::Error& e) {
          // Compares the whole text, then rethrows so that the outer EXPECT_THROW can check the
          // type.
          EXPECT_STREQ(e.what(), "no dialog was shown modally");
          throw;
        }
      },
      formtest::Error);
}

}  // namespace
