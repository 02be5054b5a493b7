// Forms as windows: where they open, when OnShow fires, their caption and border.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <stdexcept>

#include "platform/widgets/Application.h"
#include "platform/widgets/Form.h"
#include "tests/support/ModalGuard.h"

namespace {

TEST(Form, ScreenCentreIsAppliedWhenFirstShown) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 442, 298);
  form.SetPosition(poScreenCenter);
  form.Show();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect frame = form.Widget()->frameGeometry();
  EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
  EXPECT_EQ(form.Widget()->size(), QSize(442, 298));
  // Moved by its user, a form stays where it was put when shown again.
  form.Hide();
  form.SetBounds(5, 6, 442, 298);
  form.Show();
  EXPECT_EQ(form.Widget()->frameGeometry().topLeft(), QPoint(5, 6));
}

TEST(Form, DesignedPositionUsesLeftAndTop) {
  TForm form(nullptr);
  form.SetBounds(30, 40, 200, 100);
  form.Show();
  EXPECT_EQ(form.Widget()->frameGeometry().topLeft(), QPoint(30, 40));
}

TEST(Form, OnShowFiresOnEachChangeFromHiddenToShown) {
  TForm form(nullptr);
  int shows = 0;
  form.OnShow = [&](TObject* sender) {
    EXPECT_EQ(sender, &form);
    ++shows;
  };
  form.Show();
  form.Show();  // already visible: not a new show
  EXPECT_EQ(shows, 1);
  form.Hide();
  form.Show();
  EXPECT_EQ(shows, 2);
}

// A form whose OnShow closes it, shown as a window and as a dialog: nothing of it stays on the
// screen, and no window is left blocked by it.
TEST(Form, ClosedByItsOwnOnShowItLeavesNoWindowOnScreen) {
  for (const bool modal : {false, true}) {
    SCOPED_TRACE(modal ? "ShowModal" : "Show");
    TForm form(nullptr);
    form.OnShow = [&](TObject*) { form.Close(); };
    if (modal)
      EXPECT_EQ(form.ShowModal(), mrCancel);
    else
      form.Show();
    QApplication::processEvents();
    EXPECT_FALSE(form.Showing());
    ASSERT_NE(form.Widget()->windowHandle(), nullptr);
    EXPECT_FALSE(form.Widget()->windowHandle()->isVisible()) << "the window is still mapped";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST(Form, CaptionIsTheWindowTitleAndTheBorderIsSizeable) {
  TForm form(nullptr);
  form.SetCaption("Padr\u00e3o");
  EXPECT_EQ(form.Widget()->windowTitle(), QString::fromUtf8("Padr\u00e3o"));
  EXPECT_TRUE(form.Widget()->isWindow());
  EXPECT_NE(form.Widget()->minimumSize(), form.Widget()->maximumSize());
  EXPECT_FALSE(form.Widget()->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
}

struct BorderCase {
  const char* name;
  TFormBorderStyle style;
  Qt::WindowType type;
  bool fixedSize, frameless, minimizeButton, maximizeButton;
};

class BorderStyle : public testing::TestWithParam<BorderCase> {};

TEST_P(BorderStyle, GivesTheWindowItsFrameAndSizing) {
  const BorderCase& c = GetParam();
  TForm form(nullptr);
  form.SetBounds(10, 10, 240, 120);
  form.SetBorderStyle(c.style);
  form.Show();
  QWidget* w = form.Widget();
  const Qt::WindowFlags flags = w->windowFlags();
  EXPECT_EQ(w->windowType(), c.type);
  EXPECT_EQ(bool(flags & Qt::FramelessWindowHint), c.frameless);
  EXPECT_EQ(bool(flags & Qt::MSWindowsFixedSizeDialogHint), c.fixedSize && !c.frameless);
  if (!c.frameless && c.style != bsSizeable) {
    EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), c.minimizeButton);
    EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), c.maximizeButton);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  }
  // The user cannot resize a fixed window; the program still can.
  w->resize(400, 300);
  EXPECT_EQ(w->size() == QSize(240, 120), c.fixedSize);
  form.SetBounds(10, 10, 260, 130);
  EXPECT_EQ(w->size(), QSize(260, 130));
  EXPECT_EQ(w->minimumSize() == w->maximumSize(), c.fixedSize);
  // Back to sizeable, the window may be resized again.
  form.SetBorderStyle(bsSizeable);
  EXPECT_TRUE(w->isVisible());
  w->resize(400, 300);
  EXPECT_EQ(w->size(), QSize(400, 300));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, BorderStyle,
    testing::Values(BorderCase{"Sizeable", bsSizeable, Qt::Window, false, false, true, true},
                    BorderCase{"Single", bsSingle, Qt::Window, true, false, true, false},
                    BorderCase{"Dialog", bsDialog, Qt::Dialog, true, false, false, false},
                    BorderCase{"None", bsNone, Qt::Window, true, true, false, false}),
    [](const testing::TestParamInfo<BorderCase>& info) { return std::string(info.param.name); });

TEST(BorderStyle, ChangedWhileShownIsNoNewShow) {
  TForm form(nullptr);
  int shows = 0;
  form.OnShow = [&](TObject*) { ++shows; };
  form.Show();
  form.SetBorderStyle(bsDialog);
  EXPECT_TRUE(form.Showing());
  EXPECT_EQ(shows, 1);
}

// Where a form of 200 x 100 designed at (30, 40) first appears. The offscreen platform draws no
// frame, so the frame is the client area.
struct PositionCase {
  const char* name;
  TPosition position;
  // Centred over the main form, over the owner form, or over the screen; or at the designed
  // place; or left to the window system (not moved by Qt).
  enum Where { Designed, Automatic, Screen, MainForm, OwnerForm } where;
  bool defaultSize;
  bool withMainForm = true;  // the main (and owner) form is shown
};

class Position : public testing::TestWithParam<PositionCase> {
 protected:
  void SetUp() override { Application.Initialize(); }
  void TearDown() override { Application.Shutdown(); }
};

TEST_P(Position, PlacesAndSizesTheWindowWhenFirstShown) {
  const PositionCase& c = GetParam();
  // The application's main form, which also owns the form placed.
  static const FormClass mainClass =
      FormClassBuilder<TForm>("TFMain", nullptr, "FMain.form", "object FMain: TFMain\nend\n")
          .Build();
  TForm* mainForm = Application.CreateFormOfClass(mainClass);
  ASSERT_NE(mainForm, nullptr);
  ASSERT_EQ(Application.MainForm(), mainForm);
  mainForm->SetBounds(300, 200, 400, 300);
  if (c.withMainForm) mainForm->Show();
  TForm form(c.withMainForm ? mainForm : nullptr);
  // Bounds set both before and after the position, as a definition may list them.
  form.SetBounds(30, 40, 180, 90);
  form.SetPosition(c.position);
  form.SetBounds(30, 40, 200, 100);
  form.Show();
  QWidget* w = form.Widget();
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize size = c.defaultSize ? QSize(available.width() * 3 / 4, available.height() * 3 / 4)
                                   : QSize(200, 100);
  EXPECT_EQ(w->size(), size);
  EXPECT_EQ(QSize(form.Width(), form.Height()), size);
  const QRect frame = w->frameGeometry();
  auto expectCentredOn = [&](const QRect& area) {
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1) << frame.x();
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1) << frame.y();
  };
  switch (c.where) {
    case PositionCase::Designed:
      EXPECT_EQ(frame.topLeft(), QPoint(30, 40));
      break;
    case PositionCase::Automatic:
      // Qt asks the window system for no position unless told to move the window, so the
      // window manager places it. (The offscreen platform, having none, keeps the last.)
      EXPECT_FALSE(w->testAttribute(Qt::WA_Moved));
      break;
    case PositionCase::Screen:
      expectCentredOn(QGuiApplication::primaryScreen()->geometry());
      break;
    case PositionCase::MainForm:
    case PositionCase::OwnerForm:
      expectCentredOn(mainForm->Widget()->frameGeometry());
      EXPECT_EQ(mainForm->Widget()->geometry().size(), QSize(400, 300));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, Position,
    testing::Values(
        PositionCase{"Designed", poDesigned, PositionCase::Designed, false},
        PositionCase{"Default", poDefault, PositionCase::Automatic, true},
        PositionCase{"DefaultPosOnly", poDefaultPosOnly, PositionCase::Automatic, false},
        PositionCase{"DefaultSizeOnly", poDefaultSizeOnly, PositionCase::Designed, true},
        PositionCase{"ScreenCenter", poScreenCenter, PositionCase::Screen, false},
        PositionCase{"DesktopCenter", poDesktopCenter, PositionCase::Screen, false},
        PositionCase{"MainFormCenter", poMainFormCenter, PositionCase::MainForm, false},
        PositionCase{"OwnerFormCenter", poOwnerFormCenter, PositionCase::OwnerForm, false},
        PositionCase{"MainFormHiddenGivesScreenCenter", poMainFormCenter, PositionCase::Screen,
                     false, false},
        PositionCase{"NoOwnerFormGivesScreenCenter", poOwnerFormCenter, PositionCase::Screen, false,
                     false}),
    [](const testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

TEST(Position, ADefaultPlacedFormMovesOnlyWhenCodeMovesIt) {
  TForm form(nullptr);
  form.SetBounds(30, 40, 200, 100);
  form.SetPosition(poDefaultPosOnly);
  form.Show();
  const QPoint placed = form.Widget()->frameGeometry().topLeft();
  form.SetWidth(220);  // a new size is no new place
  EXPECT_FALSE(form.Widget()->testAttribute(Qt::WA_Moved));
  EXPECT_EQ(form.Widget()->frameGeometry().topLeft(), placed);
  EXPECT_EQ(form.Widget()->width(), 220);
  form.SetLeft(70);
  EXPECT_TRUE(form.Widget()->testAttribute(Qt::WA_Moved));
  EXPECT_EQ(form.Widget()->frameGeometry().topLeft(), QPoint(70, 40));
}

// Runs `f` once the next event loop is running: inside ShowModal. Every test that shows a form
// modally holds a ModalGuard, so a form that stays open fails the test instead of hanging it.
template <class F>
void WhenModal(F f) {
  QTimer::singleShot(0, f);
}

TEST(ModalForm, ReturnsTheResultSetWhileItRuns) {
  const testsupport::ModalGuard guard;
  TForm main(nullptr), dialog(nullptr);
  main.SetBounds(0, 0, 300, 200);
  main.Show();
  main.Widget()->activateWindow();
  QApplication::processEvents();
  dialog.SetBounds(0, 0, 200, 100);
  bool checked = false;
  WhenModal([&] {
    // A dialog over the form it was opened from, which takes no input meanwhile.
    QWidget* w = dialog.Widget();
    EXPECT_TRUE(dialog.Modal());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowType(), Qt::Dialog);
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), main.Widget()->windowHandle());
    checked = true;
    dialog.SetModalResult(mrOk);
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(dialog.Showing());
  EXPECT_FALSE(dialog.Modal());
  // Shown again without ShowModal, it is an ordinary window.
  EXPECT_EQ(dialog.Widget()->windowType(), Qt::Window);
  EXPECT_EQ(dialog.Widget()->windowModality(), Qt::NonModal);
  EXPECT_TRUE(main.Showing());
}

TEST(ModalForm, ClosingItWithoutAResultGivesCancel) {
  const testsupport::ModalGuard guard;
  TForm dialog(nullptr);
  dialog.SetBounds(0, 0, 200, 100);
  WhenModal([&] { dialog.Close(); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  WhenModal([&] { dialog.Hide(); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

TEST(ModalForm, AShownFormCannotBecomeModal) {
  const testsupport::ModalGuard guard;
  TForm form(nullptr);
  form.SetName("FJaAberto");
  form.Show();
  try {
    form.ShowModal();
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "cannot show FJaAberto modally: it is already shown");
  }
}

TEST(ModalForm, AFormFreedWhileModalEndsTheWait) {
  const testsupport::ModalGuard guard;
  auto* dialog = new TForm(nullptr);
  WhenModal([&] { delete dialog; });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

}  // namespace
