// Align and Anchors on real widgets: the header keeps its height and follows the width, a label
// anchored on all sides grows and shrinks with the window, bottom bars and client areas fill.
#include <gtest/gtest.h>
#include <QWidget>

#include "platform/widgets/Controls.h"
#include "platform/widgets/Form.h"

namespace {

// Relative to the parent widget, so the image, line and title of a HeaderWindow are measured
// inside the header, not the window.
QRect Geometry(const TControl& c) { return c.Widget()->geometry(); }

// The standard header over a footer and a client panel, built in code as definitions would.
struct HeaderWindow {
  // Declared first because members are initialised in this order and each control below takes the
  // form as its owner. The form frees them, so the raw pointers need no delete.
  TForm form{nullptr};
  TPanel* header = new TPanel(&form);
  TImage* image = new TImage(&form);
  TBevel* line = new TBevel(&form);
  TLabel* title = new TLabel(&form);
  TStatusBar* footer = new TStatusBar(&form);
  TPanel* body = new TPanel(&form);

  HeaderWindow() {
    form.SetBounds(0, 0, 442, 298);
    header->SetParent(&form);
    header->SetBounds(0, 0, 442, 41);
    header->SetAlign(alTop);
    header->SetBevelOuter(bvNone);
    image->SetParent(header);
    image->SetBounds(0, 0, 442, 39);
    image->SetAlign(alClient);
    line->SetParent(header);
    line->SetBounds(0, 39, 442, 2);
    line->SetAlign(alBottom);
    title->SetParent(header);
    title->SetAutoSize(false);
    title->SetBounds(48, 3, 394, 32);
    // Set after the bounds, with the header at its design size of 442 x 41: the title ends flush
    // with the right edge (48 + 394) and 6 above the bottom (41 - 3 - 32). Only the width then
    // varies, since the header's height stays 41.
    title->SetAnchors(akLeft | akTop | akRight | akBottom);
    // No SetAlign here, yet the resize test expects the footer to keep to the bottom edge at full
    // width: a status bar docks by itself.
    footer->SetParent(&form);
    footer->SetBounds(0, 272, 442, 26);
    body->SetParent(&form);
    // Needs no bounds: the client area is what header and footer leave, 298 - 41 - 26 = 231 high
    // at the design size.
    body->SetAlign(alClient);
  }
};

struct ResizeCase {
  int width, height;
};

class LayoutResize : public testing::TestWithParam<ResizeCase> {};

TEST_P(LayoutResize, ControlsFollowTheWindow) {
  HeaderWindow w;
  const auto [width, height] = GetParam();
  w.form.SetBounds(0, 0, width, height);
  EXPECT_EQ(Geometry(*w.header), QRect(0, 0, width, 41));
  EXPECT_EQ(Geometry(*w.image), QRect(0, 0, width, 39));
  EXPECT_EQ(Geometry(*w.line), QRect(0, 39, width, 2));
  EXPECT_EQ(Geometry(*w.title), QRect(48, 3, width - 48, 32));
  EXPECT_EQ(Geometry(*w.footer), QRect(0, height - 26, width, 26));
  EXPECT_EQ(Geometry(*w.body), QRect(0, 41, width, height - 41 - 26));
}

// The design size itself, then both sides larger, both smaller, only the height changed and only
// the width changed. At 300 x 120 the body is still 53 high; at a width of 100 the title is 52
// wide.
INSTANTIATE_TEST_SUITE_P(Sizes, LayoutResize,
                         testing::Values(ResizeCase{442, 298}, ResizeCase{800, 600},
                                         ResizeCase{300, 120}, ResizeCase{442, 500},
                                         ResizeCase{100, 298}));

TEST(Layout, AnchorsMoveStretchOrCentre) {
  TForm form{nullptr};
  form.SetBounds(0, 0, 400, 300);
  // Each panel starts 220 from the right edge (400 - 180) and 210 from the bottom (300 - 90); its
  // anchors decide which distances survive the resize.
  auto place = [&](TAnchors anchors) {
    auto* c = new TPanel(&form);
    c->SetParent(&form);
    c->SetBounds(100, 50, 80, 40);
    c->SetAnchors(anchors);
    return c;
  };
  TPanel* fixed = place(akLeft | akTop);
  TPanel* bottomRight = place(akRight | akBottom);
  TPanel* stretched = place(akLeft | akTop | akRight | akBottom);
  // With no side anchored, the panel moves by half the growth: 100 + 50 = 150 and 50 + 20 = 70.
  TPanel* floating = place(0);
  form.SetBounds(0, 0, 500, 340);  // 100 wider, 40 taller
  EXPECT_EQ(Geometry(*fixed), QRect(100, 50, 80, 40));
  // Size and right and bottom distances are kept: 500 - 220 - 80 = 200 and 340 - 210 - 40 = 90.
  EXPECT_EQ(Geometry(*bottomRight), QRect(200, 90, 80, 40));
  EXPECT_EQ(Geometry(*stretched), QRect(100, 50, 180, 80));
  EXPECT_EQ(Geometry(*floating), QRect(150, 70, 80, 40));
  // Shrinking back restores the designed places exactly.
  form.SetBounds(0, 0, 400, 300);
  EXPECT_EQ(Geometry(*bottomRight), QRect(100, 50, 80, 40));
  EXPECT_EQ(Geometry(*stretched), QRect(100, 50, 80, 40));
}

TEST(Layout, ControlsDockedToOneSideStackInOrder) {
  TForm form{nullptr};
  form.SetBounds(0, 0, 200, 200);
  auto dock = [&](TAlign align, int top, int height) {
    auto* c = new TPanel(&form);
    c->SetParent(&form);
    c->SetBounds(0, top, 10, height);
    c->SetAlign(align);
    return c;
  };
  TPanel* first = dock(alTop, 0, 10);
  TPanel* second = dock(alTop, 10, 20);
  TPanel* bottom = dock(alBottom, 150, 25);
  EXPECT_EQ(Geometry(*first), QRect(0, 0, 200, 10));
  EXPECT_EQ(Geometry(*second), QRect(0, 10, 200, 20));
  EXPECT_EQ(Geometry(*bottom), QRect(0, 175, 200, 25));
  // A hidden control gives up its strip, so the client panel gets 200 - 30 = 170 in height, not
  // 145.
  bottom->SetVisible(false);
  TPanel* client = dock(alClient, 0, 0);
  EXPECT_EQ(Geometry(*client), QRect(0, 30, 200, 170));
}

TEST(Layout, FreeingAFormFreesEveryControlAndWidget) {
  auto* form = new TForm(nullptr);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* label = new TLabel(form);
  label->SetParent(panel);
  // A QPointer turns null when its object is destroyed, so these are taken while the widgets still
  // exist.
  QPointer<QWidget> window = form->Widget(), panelWidget = panel->Widget(),
                    labelWidget = label->Widget();
  delete form;
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(panelWidget.isNull());
  EXPECT_TRUE(labelWidget.isNull());
}

TEST(Layout, FreeingAControlTakesItOutOfItsParentAndLeavesItsChildren) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  auto* freed = new TLabel(&form);
  freed->SetParent(panel);
  auto* kept = new TLabel(&form);
  kept->SetParent(panel);
  QPointer<QWidget> freedWidget = freed->Widget();
  delete freed;
  EXPECT_TRUE(freedWidget.isNull());
  // The parent's control list and Qt's own child list are separate records; both must drop the
  // freed label.
  EXPECT_EQ(panel->Controls(), std::vector<TControl*>{kept});
  EXPECT_EQ(panel->Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly),
            QList<QWidget*>{kept->Widget()});
  // A parent freed before its child: the child and its widget live on, outside it.
  QPointer<QWidget> keptWidget = kept->Widget();
  // Qt deletes child widgets along with their parent, so the label's widget has to be detached
  // before the panel's goes.
  delete panel;
  ASSERT_FALSE(keptWidget.isNull());
  EXPECT_EQ(kept->Parent(), nullptr);
  EXPECT_EQ(keptWidget->parentWidget(), nullptr);
  // The form still owns the label and frees it at the end, but owning is not parenting: the orphan
  // does not move up into the form's controls.
  EXPECT_EQ(form.Controls(), std::vector<TControl*>{});
}

}  // namespace
