// Handlers that throw, in creation, showing, actions and painting: each exception reaches the
// application's default handler, its message is shown, and the program goes on with the form
// still usable.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "forms/UPadraoOkCancel.h"
#include "platform/widgets/Application.h"
#include "tests/reliability/FormCycles.h"
#include "tests/support/UserInput.h"

namespace {

using namespace reliability;

enum class Where { nowhere, creation, show, action, paint };

// Where the next failure happens, and what is thrown there.
struct Failure {
  Where where = Where::nowhere;
  std::function<void()> raise;
};
Failure failure;

void FailIf(Where where) {
  if (failure.where == where) failure.raise();
}

// A control whose painting may fail.
class TQuadro : public TControl {
 public:
  explicit TQuadro(TComponent* owner) : TControl(owner) {}
  int paints = 0;

 protected:
  void Paint(QPainter&) override {
    ++paints;
    FailIf(Where::paint);
  }
};

// A dialog whose creation, show and OK handlers may fail.
class TFFalha : public TFPadraoOkCancel {
 public:
  explicit TFFalha(TComponent* owner) : TFPadraoOkCancel(owner) {}
  static const FormClass& Class() {
    static const FormClass cls =
        FormClassBuilder<TFFalha>("TFFalha", &TFPadraoOkCancel::Class(), "FFalha.form", kDefinition)
            .Handler("Criar", &TFFalha::Criar)
            .Handler("Mostrar", &TFFalha::Mostrar)
            .Handler("Confirmar", &TFFalha::Confirmar)
            .Build();
    return cls;
  }
  TQuadro* quadro = nullptr;
  int oks = 0;

  void Criar(TObject* sender) {
    FormCreate(sender);
    quadro = new TQuadro(this);
    quadro->SetParent(this);
    quadro->SetBounds(8, 48, 120, 40);
    FailIf(Where::creation);
  }
  void Mostrar(TObject*) { FailIf(Where::show); }
  void Confirmar(TObject*) {
    ++oks;
    FailIf(Where::action);
  }

 private:
  static constexpr const char* kDefinition = R"(inherited FFalha: TFFalha
  Caption = 'Falha'
  OnCreate = Criar
  OnShow = Mostrar
  inherited ALPadrao: TActionList
    inherited actOk: TAction
      OnExecute = Confirmar
    end
  end
end
)";
};

using testsupport::Click;

struct FailureCase {
  const char* name;
  Where where;
  std::function<void()> raise;
  // What the user does after the form is made and shown, to reach the failing code.
  std::function<void(TFFalha&)> trigger;
  std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class ThrowingHandlerTest : public testing::Test {
 protected:
  void TearDown() override {
    failure = {};
    delete Application.ErrorBox();
  }
};

class ThrowingHandler : public ThrowingHandlerTest,
                        public testing::WithParamInterface<FailureCase> {};

TEST_P(ThrowingHandler, ReachesTheDefaultHandlerItsMessageIsShownAndTheProgramGoesOn) {
  const FailureCase& c = GetParam();
  if (c.where == Where::creation) failure = {c.where, c.raise};
  const auto made = MakeFormOf(TFFalha::Class());
  auto& form = static_cast<TFFalha&>(*made);
  if (c.where != Where::creation) {
    ShowActive(form);
    failure = {c.where, c.raise};
  }
  c.trigger(form);

  // The event loop goes on: the next event is processed.
  bool next = false;
  QTimer::singleShot(0, [&] { next = true; });
  EXPECT_TRUE(WaitUntil([&] { return next; }));

  QMessageBox* box = Application.ErrorBox();
  ASSERT_NE(box, nullptr) << "no error box";
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->text().toStdString(), c.message);
  EXPECT_EQ(box->windowTitle().toStdString(), Application.Title());
  // Shown as written: what looks like markup is text too, all of it on the screen.
  const QString text = QString::fromStdString(c.message);
  const QLabel* shown = nullptr;
  for (const QLabel* label : box->findChildren<QLabel*>())
    if (label->text() == text) shown = label;
  ASSERT_NE(shown, nullptr);
  EXPECT_GE(shown->sizeHint().width(), shown->fontMetrics().horizontalAdvance(text));

  // The user reads the message and closes the box; the form works as before.
  box->button(QMessageBox::Ok)->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Application.ErrorBox(), nullptr);
  failure = {};
  const int oks = form.oks, paints = form.quadro->paints;
  ShowActive(form);
  PressKey(Qt::Key_F2);
  EXPECT_EQ(form.oks, oks + 1);
  form.quadro->Repaint();
  EXPECT_GT(form.quadro->paints, paints);
  EXPECT_EQ(Application.ErrorBox(), nullptr);
}

// A handler of a modal dialog that throws: the message box must take input above the dialog,
// which blocks every other window, and the dialog goes on once the message is read.
TEST_F(ThrowingHandlerTest, InAModalDialogTheMessageTakesInputAndTheDialogGoesOn) {
  const auto made = MakeFormOf(TFFalha::Class());
  auto& dialog = static_cast<TFFalha&>(*made);
  failure = {Where::action, [] { throw std::runtime_error("falha no dialogo"); }};
  std::string message;
  bool dialogActiveAgain = false;
  QTimer::singleShot(0, [&] {
    if (!dialog.Widget()->isActiveWindow()) ShowActive(dialog);
    PressKey(Qt::Key_F2);
    QMessageBox* box = Application.ErrorBox();
    ASSERT_NE(box, nullptr);
    WaitUntil([&] { return box->isVisible(); });
    message = box->text().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), box) << "the message box is blocked by the dialog";
    box->button(QMessageBox::Ok)->click();
    failure = {};
    // The window system gives the keyboard back to the dialog.
    ShowActive(dialog);
    dialogActiveAgain = dialog.Widget()->isActiveWindow();
    PressKey(Qt::Key_Escape);
  });
  QTimer stall;  // ends the test should the dialog stay open
  stall.setSingleShot(true);
  stall.callOnTimeout([&] { dialog.Close(); });
  stall.start(10000);
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_TRUE(stall.isActive()) << "closed only by the test's time limit";
  EXPECT_EQ(message, "falha no dialogo");
  EXPECT_TRUE(dialogActiveAgain);
  EXPECT_EQ(dialog.oks, 1);
}

void Throw(const char* message) { throw std::runtime_error(message); }

INSTANTIATE_TEST_SUITE_P(
    Handlers, ThrowingHandler,
    testing::Values(FailureCase{"OnCreate", Where::creation, [] { Throw("falha ao criar"); },
                                [](TFFalha&) {}, "falha ao criar"},
                    FailureCase{"OnShow", Where::show, [] { Throw("falha ao mostrar"); },
                                [](TFFalha& f) {
                                  f.Hide();
                                  f.Show();
                                },
                                "falha ao mostrar"},
                    FailureCase{"ActionByKey", Where::action, [] { Throw("falha ao confirmar"); },
                                [](TFFalha&) { PressKey(Qt::Key_F2); }, "falha ao confirmar"},
                    FailureCase{"ActionByClick", Where::action, [] { Throw("falha no clique"); },
                                [](TFFalha& f) { Click(*f.sbOk); }, "falha no clique"},
                    FailureCase{"Paint", Where::paint, [] { Throw("falha ao pintar"); },
                                [](TFFalha& f) { f.quadro->Repaint(); }, "falha ao pintar"},
                    FailureCase{"MessageThatLooksLikeMarkup", Where::action,
                                [] { Throw("<b>campo</b> <i>Nome</i> vazio"); },
                                [](TFFalha&) { PressKey(Qt::Key_F2); },
                                "<b>campo</b> <i>Nome</i> vazio"},
                    FailureCase{"NotAStandardException", Where::action, [] { throw 42; },
                                [](TFFalha&) { PressKey(Qt::Key_F2); }, "unknown error"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
