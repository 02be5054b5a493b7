// Forms as windows: where they open, when OnShow fires, their caption and border.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/widgets/Form.h"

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

}  // namespace
