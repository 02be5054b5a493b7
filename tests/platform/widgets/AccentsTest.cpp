// Text with accents shows whole. The accent of a capital and the tail of a cedilla reach past a
// small font's line (the standard forms' 11-pixel Tahoma, the face the library bundles), and the
// controls clip their text; each must hold them, so "Á" and "Ç" do not paint as "A" and "C".
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <QTreeView>
#include <string>
#include <utility>

#include "platform/widgets/Controls.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/Lists.h"
#include "platform/widgets/TextMetrics.h"

namespace {

// A list view's rows on demand are measured apart from its others, a list box's rows by Qt's
// list, and a label sizes itself.
enum Kind { kListView, kRowsOnDemand, kListBox, kLabel };

const char* Name(Kind kind) {
  switch (kind) {
    case kListView:
      return "list view";
    case kRowsOnDemand:
      return "list view with rows on demand";
    case kListBox:
      return "list box";
    case kLabel:
      return "label";
  }
  return "";
}

// What a control of the kind shows of `text` in the standard forms' font: the cell or the label.
QImage Painted(Kind kind, const std::string& text) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  TControl* control = nullptr;
  QAbstractItemView* view = nullptr;
  switch (kind) {
    case kLabel: {
      auto* label = new TLabel(&form);
      label->SetCaption(text);
      control = label;
      break;
    }
    case kListBox: {
      auto* box = new TListBox(&form);
      box->Items().Add(text);
      control = box;
      view = box->ListWidget();
      break;
    }
    case kListView:
    case kRowsOnDemand: {
      auto* list = new TListView(&form);
      list->SetViewStyle(vsReport);
      list->Columns().Add().SetWidth(100);
      if (kind == kRowsOnDemand) {
        list->SetOwnerData(true);
        list->OnData = [text](TObject*, TListItem* item) { item->SetCaption(text); };
        list->SetItemsCount(1);
      } else {
        list->Items().Add().SetCaption(text);
      }
      control = list;
      view = list->TreeWidget();
      break;
    }
  }
  control->SetParent(&form);
  if (kind != kLabel) control->SetBounds(0, 0, 200, 100);
  control->Font().SetName("Tahoma");
  control->Font().SetHeight(-11);
  form.Show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
  QApplication::processEvents();
  if (!view) return control->Widget()->grab().toImage();
  return view->viewport()->grab(view->visualRect(view->model()->index(0, 0))).toImage();
}

// Row `y` of an image, negative counting from the bottom.
QImage Row(const QImage& image, int y) {
  return image.copy(0, y < 0 ? image.height() + y : y, image.width(), 1);
}

// The accent is painted, and none of it touches the edges that clip it: there the marked text
// paints what the plain one does. A clipped accent would end at the edge, cut off.
TEST(Accents, ShowWholeInListsAndLabels) {
  RegisterBundledFonts();
  for (Kind kind : {kListView, kRowsOnDemand, kListBox, kLabel})
    for (const auto& [marked, plain] : {std::pair{"Á", "A"}, std::pair{"Ç", "C"}}) {
      const QImage withMark = Painted(kind, marked), without = Painted(kind, plain);
      EXPECT_NE(withMark, without) << marked << " in a " << Name(kind);
      EXPECT_EQ(Row(withMark, 0), Row(without, 0)) << marked << " in a " << Name(kind);
      EXPECT_EQ(Row(withMark, -1), Row(without, -1)) << marked << " in a " << Name(kind);
    }
}

}  // namespace
