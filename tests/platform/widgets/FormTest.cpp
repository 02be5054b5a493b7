// Forms as windows: where they open, when OnShow fires, their caption and border.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <stdexcept>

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

TEST(Form, CaptionIsTheWindowTitleAndTheBorderIsSizeable) {
  TForm form(nullptr);
  form.SetCaption("Padr\u00e3o");
  EXPECT_EQ(form.Widget()->windowTitle(), QString::fromUtf8("Padr\u00e3o"));
  EXPECT_TRUE(form.Widget()->isWindow());
  EXPECT_NE(form.Widget()->minimumSize(), form.Widget()->maximumSize());
  EXPECT_FALSE(form.Widget()->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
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
