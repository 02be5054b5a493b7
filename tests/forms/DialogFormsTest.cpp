// The dialog, message and list forms: captions, layout as the window changes size, the OK and
// Cancel actions by key and by click, and the message area's wrapping.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "forms/UMensagem.h"
#include "forms/UPadraoLista.h"
#include "forms/UPadraoOkCancel.h"
#include "testing/FormTester.h"
#include "tests/forms/FormTestSupport.h"
#include "tests/support/UserInput.h"

namespace {

using formtest::DialogState;
using formtest::Ended;
using formtest::ModalDialog;
using formtest::NextDialog;
using formtest::RunModal;
using formtest::StillOpen;

struct TitleCase {
  const char* name;
  std::function<std::unique_ptr<TFPadrao>()> create;
  QSize client;
  std::string caption;
};

class DialogTitles : public testing::TestWithParam<TitleCase> {};

TEST_P(DialogTitles, TheCaptionIsTheWindowTitleAndTheHeaderTitle) {
  const TitleCase& c = GetParam();
  auto form = c.create();
  EXPECT_EQ(form->Widget()->size(), c.client);
  EXPECT_EQ(form->Caption(), c.caption);
  EXPECT_EQ(form->lblCabecalho->Caption(), c.caption);
  EXPECT_EQ(form->Widget()->windowTitle(), QString::fromStdString(c.caption));
  EXPECT_EQ(form->imgCabecalho->Picture()->Width(), c.client.width());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DialogTitles,
    testing::Values(TitleCase{"OkCancel", [] { return CreateForm<TFPadraoOkCancel>(); },
                              QSize(422, 254), "FPadraoOkCancel"},
                    TitleCase{"Mensagem", [] { return CreateForm<TFMensagem>(); }, QSize(335, 222),
                              "FMensagem"},
                    TitleCase{"Lista", [] { return CreateForm<TFPadraoLista>(); }, QSize(422, 216),
                              "Padr\u00e3o Lista"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a control stands in its form's window.
QRect InForm(const TForm& form, const TControl& control) {
  return QRect(control.Widget()->mapTo(form.Widget(), QPoint(0, 0)), control.Widget()->size());
}

TEST(OkCancelForm, FooterButtonsAndActionsAsDesigned) {
  auto form = CreateForm<TFPadraoOkCancel>();
  EXPECT_EQ(InForm(*form, *form->pnlRodape), QRect(0, 192, 422, 62));
  EXPECT_EQ(InForm(*form, *form->bvRodape), QRect(0, 192, 422, 2));
  EXPECT_EQ(InForm(*form, *form->sbCancelar), QRect(320, 200, 97, 49));
  EXPECT_EQ(InForm(*form, *form->sbOk), QRect(217, 200, 97, 49));
  EXPECT_EQ(form->sbOk->Caption(), "F2 - Ok");
  EXPECT_EQ(form->sbCancelar->Caption(), "ESC - Cancel");
  EXPECT_EQ(form->Controls(), (std::vector<TControl*>{form->pnlCabecalho, form->pnlRodape}));
  EXPECT_EQ(form->ALPadrao->Actions(), (std::vector<TAction*>{form->actOk, form->actCancelar}));
  EXPECT_EQ(form->actOk->ShortCut(), 113);
  EXPECT_EQ(form->actCancelar->ShortCut(), 27);
  EXPECT_TRUE(form->LoadWarnings().empty());
}

TEST(MensagemForm, MessageAreaBetweenHeaderAndFooter) {
  auto form = CreateForm<TFMensagem>();
  EXPECT_EQ(InForm(*form, *form->lblMensagem), QRect(8, 47, 322, 106));
  EXPECT_EQ(InForm(*form, *form->pnlRodape), QRect(0, 160, 335, 62));
  EXPECT_EQ(InForm(*form, *form->sbCancelar), QRect(233, 168, 97, 49));
  EXPECT_EQ(InForm(*form, *form->sbOk), QRect(130, 168, 97, 49));
  EXPECT_EQ(form->lblCabecalho->Width(), 287);
  EXPECT_EQ(form->Controls(),
            (std::vector<TControl*>{form->lblMensagem, form->pnlCabecalho, form->pnlRodape}));
  EXPECT_EQ(form->lblMensagem->Caption(), "");
}

TEST(DialogLayout, ButtonsKeepToTheBottomRightAndTheLinesSpanTheWidth) {
  for (const QSize size : {QSize(422, 254), QSize(423, 255), QSize(640, 254), QSize(900, 500)}) {
    auto form = CreateForm<TFPadraoOkCancel>();
    form->SetBounds(form->Left(), form->Top(), size.width(), size.height());
    const QRect ok = InForm(*form, *form->sbOk), cancel = InForm(*form, *form->sbCancelar);
    EXPECT_EQ(size.width() - 1 - cancel.right(), 5) << size.width();
    EXPECT_EQ(size.height() - 1 - cancel.bottom(), 5) << size.height();
    EXPECT_EQ(cancel.left() - 1 - ok.right(), 6) << size.width();
    EXPECT_EQ(ok.bottom(), cancel.bottom());
    EXPECT_EQ(InForm(*form, *form->bvRodape), QRect(0, size.height() - 62, size.width(), 2));
    EXPECT_EQ(InForm(*form, *form->bvCabecalho), QRect(0, 39, size.width(), 2));
  }
}

TEST(DialogLayout, TheMessageAreaFollowsTheWindow) {
  for (const QSize size : {QSize(335, 222), QSize(500, 300), QSize(800, 600)}) {
    auto form = CreateForm<TFMensagem>();
    form->SetBounds(form->Left(), form->Top(), size.width(), size.height());
    EXPECT_EQ(InForm(*form, *form->lblMensagem),
              QRect(8, 47, size.width() - 13, size.height() - 47 - 62 - 7));
  }
}

// Presses `key` in the window that has the keyboard, for forms shown without ShowModal.
void PressKey(int key) {
  QWidget* target = QApplication::activeModalWidget();
  if (!target) target = QApplication::activeWindow();
  ASSERT_NE(target, nullptr) << "no active window";
  testsupport::PressKey(target, key);
}

struct TriggerCase {
  const char* name;
  std::function<void(ModalDialog&)> trigger;
  TModalResult result;
  int ok, cancel;
};

class DialogActions : public testing::TestWithParam<TriggerCase> {};

TEST_P(DialogActions, EachWayRunsItsHandlerOnceAndClosesWithItsResult) {
  const TriggerCase& c = GetParam();
  auto form = CreateForm<TFPadraoOkCancel>();
  int ok = 0, cancel = 0;
  // Count each run of the form's own handlers.
  for (auto [action, counter] :
       {std::pair{form->actOk, &ok}, std::pair{form->actCancelar, &cancel}})
    action->OnExecute = [handler = action->OnExecute, count = counter](TObject* sender) {
      ++*count;
      handler(sender);
    };
  EXPECT_EQ(RunModal(*form, c.trigger), Ended(c.result));
  EXPECT_EQ(ok, c.ok);
  EXPECT_EQ(cancel, c.cancel);
  EXPECT_FALSE(form->Showing());
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, DialogActions,
    testing::Values(
        TriggerCase{"F2", [](ModalDialog& d) { EXPECT_TRUE(d.Press(ShortCut(VK_F2))); }, mrOk, 1,
                    0},
        TriggerCase{"ClickOk", [](ModalDialog& d) { d.Click("sbOk"); }, mrOk, 1, 0},
        TriggerCase{"Esc", [](ModalDialog& d) { EXPECT_TRUE(d.Press(ShortCut(VK_ESCAPE))); },
                    mrCancel, 0, 1},
        TriggerCase{"ClickCancel", [](ModalDialog& d) { d.Click("sbCancelar"); }, mrCancel, 0, 1},
        TriggerCase{"CloseButton", [](ModalDialog& d) { d.CloseWindow(); }, mrCancel, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialogActions, WithoutShowModalTheActionsCloseTheFormWithTheirResult) {
  auto form = CreateForm<TFPadraoOkCancel>();
  form->Show();
  form->Widget()->activateWindow();
  QApplication::processEvents();
  PressKey(Qt::Key_F2);
  EXPECT_FALSE(form->Showing());
  EXPECT_EQ(form->ModalResult(), mrOk);
}

// A dialog that checks its input before closing, as README's "Dialogs" shows: its own
// actOkExecute, bound under the base's name, refuses the first OK and accepts the second. Only
// the most derived handler can give that; the base's would close at once.
class TFSenha : public TFPadraoOkCancel {
 public:
  explicit TFSenha(TComponent* owner) : TFPadraoOkCancel(owner) {}
  static const FormClass& Class() {
    static const FormClass cls =
        FormClassBuilder<TFSenha>("TFSenha", &TFPadraoOkCancel::Class(), "FSenha.form",
                                  "inherited FSenha: TFSenha\n  Caption = 'Senha'\nend\n")
            .Handler("actOkExecute", &TFSenha::actOkExecute)
            .Build();
    return cls;
  }
  int tentativas = 0;
  void actOkExecute(TObject* Sender) {
    if (++tentativas < 2) return;  // the first try is refused: the dialog stays open
    TFPadraoOkCancel::actOkExecute(Sender);
  }
};

TEST(DerivedDialog, ItsOwnOkHandlerRefusesOnceThenShowModalReturnsOk) {
  auto form = CreateForm<TFSenha>(TFSenha::Class());
  const DialogState end = RunModal(*form, [&](ModalDialog& d) {
    EXPECT_TRUE(d.Press(ShortCut(VK_F2)));
    EXPECT_EQ(d.State(), StillOpen()) << "the first F2 closed the dialog";
    EXPECT_TRUE(form->Showing());
    EXPECT_EQ(QApplication::activeModalWidget(), form->Widget());
    EXPECT_EQ(form->ModalResult(), mrNone);
    EXPECT_TRUE(d.Press(ShortCut(VK_F2)));
  });
  EXPECT_EQ(end, Ended(mrOk));
  EXPECT_EQ(form->tentativas, 2);
}

TEST(DerivedDialog, ItsOwnOkHandlerRefusesOnceThenShowLeavesOk) {
  auto form = CreateForm<TFSenha>(TFSenha::Class());
  form->Show();
  form->Widget()->activateWindow();
  QApplication::processEvents();
  PressKey(Qt::Key_F2);
  QApplication::processEvents();
  EXPECT_TRUE(form->Showing()) << "the first F2 closed the form";
  EXPECT_EQ(form->ModalResult(), mrNone);
  PressKey(Qt::Key_F2);
  QApplication::processEvents();
  EXPECT_FALSE(form->Showing());
  EXPECT_EQ(form->ModalResult(), mrOk);
  EXPECT_EQ(form->tentativas, 2);
}

// Counts the runs of `action` in place of its handler.
void Count(TAction& action, int& runs) {
  action.OnExecute = [&runs](TObject*) { ++runs; };
}

// What a user does to the main form: the window system makes it the focus window (as a click on
// it would), then F2 arrives and a click lands on its OK button. Sent through the window system
// interface, where Qt holds back input to windows a modal dialog blocks.
void TypeAndClickInto(TFPadraoOkCancel& form) {
  QWindow* window = form.Widget()->windowHandle();
  window->requestActivate();
  QApplication::processEvents();
  QTest::keyClick(window, Qt::Key_F2);
  const QPoint button =
      form.sbOk->Widget()->mapTo(form.Widget(), form.sbOk->Widget()->rect().center());
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, button);
  QApplication::processEvents();
}

TEST(ModalDialog, TheOtherWindowsTakeNoInputWhileItRuns) {
  auto main = CreateForm<TFPadraoOkCancel>();
  int mainOk = 0;
  Count(*main->actOk, mainOk);
  main->Show();
  main->Widget()->activateWindow();
  QApplication::processEvents();

  auto dialog = CreateForm<TFPadraoOkCancel>();
  int whileModal = -1;
  const DialogState end = RunModal(*dialog, [&](ModalDialog&) {
    TypeAndClickInto(*main);
    whileModal = mainOk;
    dialog->Close();
  });
  EXPECT_EQ(end, Ended(mrCancel));
  EXPECT_EQ(whileModal, 0) << "the main form's OK ran while the dialog was modal";

  // Once the dialog is gone the same key and click reach the main form: what was held back above
  // was held back by the dialog, not lost on the way.
  TypeAndClickInto(*main);
  EXPECT_EQ(mainOk, 2);
}

TEST(MensagemForm, ShowsTheMessageAndTellsWhetherOkWasChosen) {
  std::string title;
  NextDialog ok([&](ModalDialog& d) {
    title = d.Form().Widget()->windowTitle().toStdString();
    EXPECT_TRUE(d.Press(ShortCut(VK_F2)));
  });
  EXPECT_TRUE(TFMensagem::Mostrar("Confirmar", "Gravar as alteracoes?"));
  EXPECT_EQ(ok.Finish(), Ended(mrOk));
  EXPECT_EQ(title, "Confirmar");
  NextDialog cancel([](ModalDialog& d) { EXPECT_TRUE(d.Press(ShortCut(VK_ESCAPE))); });
  EXPECT_FALSE(TFMensagem::Mostrar("Confirmar", "Gravar as alteracoes?"));
  EXPECT_EQ(cancel.Finish(), Ended(mrCancel));
}

// The columns and rows of `image` inside `area` holding dark (text) pixels.
struct Ink {
  int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
  std::vector<int> rows;  // rows with ink, top to bottom
};

Ink InkIn(const QImage& image, const QRect& area) {
  Ink ink;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    bool any = false;
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 100) {
        any = true;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
    if (any) ink.rows.push_back(y);
  }
  return ink;
}

// Groups of consecutive inked rows: the lines of text.
std::vector<std::pair<int, int>> Lines(const Ink& ink) {
  std::vector<std::pair<int, int>> lines;
  for (int y : ink.rows)
    if (!lines.empty() && y <= lines.back().second + 2)
      lines.back().second = y;
    else
      lines.push_back({y, y});
  return lines;
}

TEST(MensagemForm, ALongMessageWrapsAtTheLabelsWidthAndIsClippedAtItsHeight) {
  std::string message;
  for (int i = 0; i < 500; ++i) message += "palavra ";
  auto form = CreateForm<TFMensagem>();
  form->lblMensagem->SetCaption(message);
  for (const QSize size : {QSize(335, 222), QSize(600, 400)}) {
    form->SetBounds(form->Left(), form->Top(), size.width(), size.height());
    const QImage shot = Screenshot(*form);
    const QRect label = InForm(*form, *form->lblMensagem);
    // Between header and footer, text only inside the label.
    const Ink inside = InkIn(shot, label);
    const QRect band(0, 41, size.width(), size.height() - 62 - 41);
    const Ink all = InkIn(shot, band);
    EXPECT_EQ(all.rows.size(), inside.rows.size());
    EXPECT_GE(all.left, label.left());
    EXPECT_LE(all.right, label.right());
    // Lines fill the label from its top to its bottom edge, where the last is cut.
    EXPECT_GT(inside.right, label.right() - 60);
    EXPECT_LT(inside.top, label.top() + 13);
    EXPECT_GT(inside.bottom, label.bottom() - 8);
  }
}

TEST(MensagemForm, AWordLongerThanTheLineIsCutAtTheRightEdgeNotBroken) {
  auto form = CreateForm<TFMensagem>();
  form->lblMensagem->SetCaption(std::string(80, 'W') + " fim");
  const QImage shot = Screenshot(*form);
  const QRect label = InForm(*form, *form->lblMensagem);
  const auto lines = Lines(InkIn(shot, label));
  ASSERT_EQ(lines.size(), 2u);
  const Ink first = InkIn(shot, QRect(label.left(), lines[0].first, label.width(),
                                      lines[0].second - lines[0].first + 1));
  const Ink second = InkIn(shot, QRect(label.left(), lines[1].first, label.width(),
                                       lines[1].second - lines[1].first + 1));
  EXPECT_GT(first.right, label.right() - 12);  // the long word runs to the edge
  EXPECT_LT(second.right, label.left() + 30);  // and the next line holds only "fim"
}

TEST(DialogActions, TheSameDialogWorksEachTimeItIsShown) {
  auto form = CreateForm<TFPadraoOkCancel>();
  for (int i = 0; i < 3; ++i) {
    for (const auto& [key, result] : {std::pair{VK_F2, mrOk}, std::pair{VK_ESCAPE, mrCancel}}) {
      const DialogState end =
          RunModal(*form, [key = key](ModalDialog& d) { EXPECT_TRUE(d.Press(ShortCut(key))); });
      EXPECT_EQ(end, Ended(result)) << i;
    }
  }
}
}  // namespace
