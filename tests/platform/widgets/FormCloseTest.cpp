// Closing a form: OnCloseQuery may refuse, OnClose picks what closing does, and a form is freed
// only when the application owns it, once its handlers are done.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/widgets/Application.h"
#include "platform/widgets/Builder.h"
#include "tests/support/ModalGuard.h"

namespace {

// A form class whose definition binds OnCloseQuery and OnClose to methods by name.
class TFFecha : public TForm {
 public:
  explicit TFFecha(TComponent* owner) : TForm(owner) {}
  static inline std::string definition;
  static const FormClass& Class() {
    static FormClass cls;
    cls = FormClassBuilder<TFFecha>("TFFecha", nullptr, "FFecha.form", definition)
              .Handler("FormShow", &TFFecha::FormShow)
              .Handler("FormCloseQuery", &TFFecha::FormCloseQuery)
              .Handler("FormClose", &TFFecha::FormClose)
              .Build();
    return cls;
  }
  // What the handlers answer, and what they saw.
  bool allow = true;
  const char* failure = nullptr;
  TCloseAction action = caHide;
  std::vector<std::string> calls;
  void FormShow(TObject*) {}
  void FormCloseQuery(TObject* sender, bool& canClose) {
    EXPECT_EQ(sender, this);
    EXPECT_TRUE(canClose);  // asked with "yes" as the default
    calls.push_back("query");
    if (failure) throw std::runtime_error(failure);
    canClose = allow;
  }
  void FormClose(TObject* sender, TCloseAction& closeAction) {
    EXPECT_EQ(sender, this);
    EXPECT_EQ(closeAction, caHide);  // the default action
    calls.push_back("close");
    closeAction = action;
  }
};

constexpr const char* kFecha = R"(object FFecha: TFFecha
  Caption = 'Fecha'
  ClientWidth = 200
  ClientHeight = 100
  OnCloseQuery = FormCloseQuery
  OnClose = FormClose
end
)";

class FormClose : public testing::Test {
 protected:
  void SetUp() override {
    Application.Initialize();
    TFFecha::definition = kFecha;
    // The first form the application makes is its main form, whose closing ends the program.
    Application.CreateForm(main_);
    ASSERT_NE(main_, nullptr);
  }
  void TearDown() override {
    delete Application.ErrorBox();
    Application.Shutdown();
  }
  TFFecha* main_ = nullptr;
};

// How a form's window is asked to close: its close button (a close event) or Close().
enum class Way { Button, Code };

void AskToClose(TForm& form, Way way) {
  if (way == Way::Button)
    form.Widget()->close();
  else
    form.Close();
}

struct ActionCase {
  const char* name;
  TCloseAction action;
  bool applicationOwns;
  Way way;
  bool shownAfter, minimizedAfter, freedAfter;
};

class CloseAction : public FormClose, public testing::WithParamInterface<ActionCase> {};

TEST_P(CloseAction, DoesWhatOnCloseAsks) {
  const ActionCase& c = GetParam();
  std::unique_ptr<TFFecha> callerOwned;
  TFFecha* form = nullptr;
  if (c.applicationOwns) {
    Application.CreateForm(form);
  } else {
    callerOwned = MakeForm<TFFecha>();
    form = callerOwned.get();
  }
  ASSERT_NE(form, nullptr);
  form->action = c.action;
  form->Show();
  const QPointer<QWidget> window = form->Widget();
  const auto live = TObject::LiveCount();
  AskToClose(*form, c.way);
  // Nothing is freed while the close is being handled: the form is still whole here.
  ASSERT_FALSE(window.isNull());
  EXPECT_EQ(form->calls, (std::vector<std::string>{"query", "close"}));
  EXPECT_EQ(window->isVisible(), c.shownAfter);
  EXPECT_EQ(form->Showing(), c.shownAfter);
  EXPECT_EQ(bool(window->windowState() & Qt::WindowMinimized), c.minimizedAfter);
  // Back in the event loop, a freed form goes.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window.isNull(), c.freedAfter);
  if (c.freedAfter) {
    EXPECT_LT(TObject::LiveCount(), live);
    for (TComponent* owned : Application.Components()) EXPECT_NE(owned, form);
  } else {
    EXPECT_EQ(TObject::LiveCount(), live);
  }
  // The caller's form is freed here, by its owner, once: a form freed by caFree would be freed
  // twice.
}

INSTANTIATE_TEST_SUITE_P(
    Actions, CloseAction,
    testing::Values(
        ActionCase{"NoneKeepsItOpen", caNone, true, Way::Button, true, false, false},
        ActionCase{"HideByButton", caHide, true, Way::Button, false, false, false},
        ActionCase{"HideByCode", caHide, false, Way::Code, false, false, false},
        ActionCase{"MinimizeKeepsItShown", caMinimize, true, Way::Button, true, true, false},
        ActionCase{"FreeAnApplicationForm", caFree, true, Way::Button, false, false, true},
        ActionCase{"FreeAnApplicationFormByCode", caFree, true, Way::Code, false, false, true},
        ActionCase{"FreeACallersFormOnlyHidesIt", caFree, false, Way::Button, false, false, false}),
    [](const testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

TEST_F(FormClose, ARefusingCloseQueryKeepsTheFormOpenAndOnCloseUntold) {
  auto form = MakeForm<TFFecha>();
  form->Show();
  for (Way way : {Way::Button, Way::Code}) {
    form->calls.clear();
    form->allow = false;
    AskToClose(*form, way);
    EXPECT_TRUE(form->Showing());
    EXPECT_EQ(form->calls, std::vector<std::string>{"query"});
    form->allow = true;
    AskToClose(*form, way);
    EXPECT_FALSE(form->Showing());
    EXPECT_EQ(form->calls, (std::vector<std::string>{"query", "query", "close"}));
    form->Show();
  }
}

TEST_F(FormClose, AThrowingCloseQueryRefusesAndTheErrorIsShown) {
  auto form = MakeForm<TFFecha>();
  form->Show();
  form->failure = "still saving";
  form->Widget()->close();
  EXPECT_TRUE(form->Showing());
  EXPECT_EQ(form->calls, std::vector<std::string>{"query"});
  ASSERT_NE(Application.ErrorBox(), nullptr);
  EXPECT_EQ(Application.ErrorBox()->text(), "still saving");
}

TEST_F(FormClose, TheMainFormClosesOnlyWhenItsQueryAllowsAndThenEndsRun) {
  main_->allow = false;
  int attempts = 0;
  std::function<void()> attempt = [&] {
    ++attempts;
    main_->Widget()->close();
    if (attempts == 1) {
      // Refused: the program goes on; the next attempt is allowed.
      EXPECT_TRUE(main_->Showing());
      main_->allow = true;
      QTimer::singleShot(0, attempt);
    }
  };
  QTimer::singleShot(0, attempt);
  // Should the loop not end, the guard closes windows; the main form's query then still refuses,
  // so the guard also quits the loop.
  QTimer::singleShot(5000, [] {
    ADD_FAILURE() << "Run did not end";
    Application.Terminate();
  });
  EXPECT_EQ(Application.Run(), 0);
  EXPECT_EQ(attempts, 2);
}

// Runs `f` once ShowModal's event loop is running.
template <class F>
void WhenModal(F f) {
  QTimer::singleShot(0, f);
}

TEST_F(FormClose, AModalFormEndsOnlyWhenItsQueryAllows) {
  const testsupport::ModalGuard guard;
  auto dialog = MakeForm<TFFecha>();
  dialog->allow = false;
  WhenModal([&] {
    // A result asks first; refused, the dialog stays and its result is cleared.
    dialog->SetModalResult(mrOk);
    EXPECT_TRUE(dialog->Modal());
    EXPECT_TRUE(dialog->Showing());
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    // So does the window's close button.
    dialog->Widget()->close();
    EXPECT_TRUE(dialog->Modal());
    dialog->allow = true;
    dialog->SetModalResult(mrYes);
  });
  EXPECT_EQ(dialog->ShowModal(), mrYes);
  EXPECT_EQ(dialog->calls, (std::vector<std::string>{"query", "query", "query", "close"}));
  EXPECT_FALSE(dialog->Showing());
}

TEST_F(FormClose, AModalFormWhoseOnCloseSaysNoneStaysOpen) {
  const testsupport::ModalGuard guard;
  auto dialog = MakeForm<TFFecha>();
  dialog->action = caNone;
  WhenModal([&] {
    dialog->Widget()->close();
    EXPECT_TRUE(dialog->Modal());
    dialog->action = caHide;
    dialog->Widget()->close();
  });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_FALSE(dialog->Showing());
}

TEST_F(FormClose, AModalApplicationFormFreedOnCloseReturnsItsResultFirst) {
  const testsupport::ModalGuard guard;
  TFFecha* dialog = nullptr;
  Application.CreateForm(dialog);
  ASSERT_NE(dialog, nullptr);
  dialog->action = caFree;
  const QPointer<QWidget> window = dialog->Widget();
  WhenModal([&] { dialog->SetModalResult(mrOk); });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_FALSE(window.isNull());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

TEST(FormCloseHandlers, BindOnlyToEventsOfTheirOwnType) {
  TFFecha::definition = R"(object FFecha: TFFecha
  OnClose = FormShow
  OnShow = FormClose
end
)";
  const auto live = TObject::LiveCount();
  try {
    MakeForm<TFFecha>();
    ADD_FAILURE() << "no error";
  } catch (const FormLoadError& e) {
    ASSERT_EQ(e.Diagnostics().size(), 2u);
    EXPECT_EQ(e.Diagnostics()[0].message,
              "handler FormShow of TFFecha is a TNotifyEvent; TFFecha.OnClose needs a TCloseEvent");
    EXPECT_EQ(e.Diagnostics()[1].message,
              "handler FormClose of TFFecha is a TCloseEvent; TFFecha.OnShow needs a TNotifyEvent");
  }
  EXPECT_EQ(TObject::LiveCount(), live);
}

}  // namespace
