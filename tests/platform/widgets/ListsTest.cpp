// The list controls on real widgets, driven by real key presses and mouse clicks: what the user
// does raises events, what code does raises none; sorted lists, selection, the list view's
// header sort and its rows on demand; and the three controls built from a definition.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>

#include "platform/widgets/Application.h"
#include "platform/widgets/Builder.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/FormClass.h"
#include "platform/widgets/Lists.h"

namespace {

using Strings = std::vector<std::string>;

// A shown window holding the control under test, so clicks reach it as the window system's do.
class ListsTest : public testing::Test {
 protected:
  // The controls are placed by hand inside these 400 by 300 pixels; a test that shows several at
  // once has to keep them within that area to click or paint them.
  ListsTest() { form_.SetBounds(0, 0, 400, 300); }

  // Builds a control that has form_ as both owner and parent, so the tests do not delete it. Each
  // one starts at the same corner (10, 10), and a test that needs two of them side by side moves
  // one afterwards.
  template <class C>
  C& Make(int width = 300, int height = 200) {
    auto* control = new C(&form_);
    control->SetParent(&form_);
    control->SetBounds(10, 10, width, height);
    return *control;
  }
  // The wait matters because clicks are aimed at row and header rectangles, which depend on a
  // finished layout. A failed assertion here leaves only this helper: the calling test records the
  // failure and runs on.
  void ShowForm() {
    form_.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.Widget()));
    QApplication::processEvents();
  }

  TForm form_{nullptr};
};

// ---- Sorted lists, for both controls that hold strings ----

struct SortedCase {
  const char* name;
  // gtest names a failing case by its name rather than its bytes.
  friend void PrintTo(const SortedCase& c, std::ostream* os) { *os << c.name; }
  Strings before;  // added while unsorted
  Strings after;   // added (at index 0) once sorted
  Strings expected;
};

// Each case runs against a combo box and a list box in the same test, so both controls are held to
// one sort order.
class SortedLists : public ListsTest, public testing::WithParamInterface<SortedCase> {};

TEST_P(SortedLists, KeepTheirItemsInOrderAlsoWhenAddedLater) {
  const SortedCase& c = GetParam();
  auto& combo = Make<TComboBox>();
  auto& list = Make<TListBox>();
  // Both lists are reached as TStrings, so the same loop feeds the two controls although their
  // classes differ.
  for (TStrings* items : {&combo.Items(), &list.Items()})
    for (const std::string& s : c.before) items->Add(s);
  // The chosen item stays chosen as the items move.
  if (!c.before.empty()) {
    // The first text added is the chosen one. In the first case that is "pera", which moves from
    // index 0 to index 2 when the list is sorted, and the choice has to move with it.
    combo.SetItemIndex(0);
    list.SetItemIndex(0);
  }
  // Sorting is switched on only after the first items are in, so this call must reorder what is
  // already there; the insertions below then test placing single items.
  combo.SetSorted(true);
  list.SetSorted(true);
  // A sorted list overrules the position asked for: inserting e, a and c at index 0 into b, d
  // still gives a, b, c, d, e.
  for (TStrings* items : {&combo.Items(), &list.Items()})
    for (const std::string& s : c.after) items->Insert(0, s);
  EXPECT_EQ(combo.Items().ToVector(), c.expected);
  EXPECT_EQ(list.Items().ToVector(), c.expected);
  if (!c.before.empty()) {
    EXPECT_EQ(combo.Text(), c.before[0]);
    // The list box is checked by index and by selection flag, since the two could drift apart when
    // rows move.
    EXPECT_EQ(list.Items()[list.ItemIndex()], c.before[0]);
    EXPECT_TRUE(list.Selected(list.ItemIndex()));
  }
}

// Letters are compared without case first, and case decides only between texts that are otherwise
// equal: ALFA comes before alfa, and both before Beta. Digits are compared as text here, so "10"
// comes before "2", unlike the numeric sort of the list view's header.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortedLists,
    testing::Values(SortedCase{"SortsWhatItHolds",
                               {"pera", "Abacate", "uva", "banana"},
                               {},
                               {"Abacate", "banana", "pera", "uva"}},
                    SortedCase{
                        "PlacesLaterItems", {"b", "d"}, {"e", "a", "c"}, {"a", "b", "c", "d", "e"}},
                    SortedCase{"IgnoresCaseUntilOnlyCaseDiffers",
                               {"beta", "Beta", "ALFA"},
                               {"alfa"},
                               {"ALFA", "alfa", "Beta", "beta"}},
                    SortedCase{"KeepsEqualStrings", {"x", "x"}, {"x"}, {"x", "x", "x"}},
                    SortedCase{"StartsEmpty", {}, {"2", "10", "1"}, {"1", "10", "2"}}),
    [](const auto& info) { return info.param.name; });

// ---- Combo box ----

struct ComboCase {
  // One user action on a box holding um, dois, tres with um chosen, followed by the state and the
  // number of events it must leave behind.
  const char* name;
  friend void PrintTo(const ComboCase& c, std::ostream* os) { *os << c.name; }
  TComboBoxStyle style;
  // Gets the Qt widget rather than the TComboBox, so the action goes through Qt's own key and
  // mouse handling and not through a setter.
  std::function<void(QComboBox*)> user;
  int itemIndex;
  std::string text;
  int selects, changes;
};

class ComboUser : public ListsTest, public testing::WithParamInterface<ComboCase> {};

TEST_P(ComboUser, KeysAndClicksRaiseTheEventsOfWhatTheUserDid) {
  const ComboCase& c = GetParam();
  auto& combo = Make<TComboBox>(200, 24);
  combo.SetStyle(c.style);
  // Each line becomes an item, and the newline at the end adds no fourth one: the End key lands on
  // index 2.
  combo.Items().SetText("um\ndois\ntres\n");
  int selects = 0, changes = 0;
  // The handlers are attached before the choice made by code below, so the assertion after it also
  // proves that SetItemIndex raises neither event.
  combo.OnSelect = [&](TObject* sender) {
    EXPECT_EQ(sender, &combo);
    ++selects;
  };
  combo.OnChange = [&](TObject*) { ++changes; };
  ShowForm();
  combo.SetItemIndex(0);
  // Stops the case if code raised an event, because the counts compared at the end would no longer
  // be the user's alone.
  ASSERT_EQ(selects + changes, 0);
  c.user(combo.ComboWidget());
  EXPECT_EQ(combo.ItemIndex(), c.itemIndex);
  EXPECT_EQ(combo.Text(), c.text);
  EXPECT_EQ(selects, c.selects);
  EXPECT_EQ(changes, c.changes);
}

void ClickPopupRow(QComboBox* box, int row) {
  // The offscreen platform can neither raise the popup nor give it the keyboard (the test support
  // lets those two warnings pass); it still shows.
  box->showPopup();
  // The open list is a window of its own, so it is waited for separately from the form.
  QAbstractItemView* view = box->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  // visualRect answers in viewport coordinates, which is why the click goes to the viewport and
  // not to the view or the box.
  const QRect rect = view->visualRect(view->model()->index(row, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// OnSelect and OnChange are counted apart because they differ: typing in the edit changes the text
// without selecting, picking the item already chosen selects without a change, and an Up key at
// the first item does neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComboUser,
    testing::Values(
        ComboCase{"DownArrowChoosesTheNext", csDropDownList,
                  [](QComboBox* b) { QTest::keyClick(b, Qt::Key_Down); }, 1, "dois", 1, 1},
        ComboCase{"EndChoosesTheLast", csDropDownList,
                  [](QComboBox* b) { QTest::keyClick(b, Qt::Key_End); }, 2, "tres", 1, 1},
        ComboCase{"DownArrowInAnEditableBoxChangesItsTextOnce", csDropDown,
                  [](QComboBox* b) { QTest::keyClick(b, Qt::Key_Down); }, 1, "dois", 1, 1},
        ComboCase{"UpArrowAtTheFirstChangesNothing", csDropDownList,
                  [](QComboBox* b) { QTest::keyClick(b, Qt::Key_Up); }, 0, "um", 0, 0},
        ComboCase{"TypingTheStartOfAnItemChoosesIt", csDropDownList,
                  [](QComboBox* b) { QTest::keyClick(b, Qt::Key_T); }, 2, "tres", 1, 1},
        ComboCase{"TypingInTheEditChangesTheTextOnly", csDropDown,
                  [](QComboBox* b) {
                    // With the old text selected, the first key replaces "um" instead of adding to
                    // it.
                    b->lineEdit()->selectAll();
                    // Two keys make two changes, first "x" and then "xy". No item has either text,
                    // so the index falls to -1 and OnSelect stays silent.
                    QTest::keyClicks(b->lineEdit(), "xy");
                  },
                  -1, "xy", 0, 2},
        ComboCase{"ClickingAnItemInTheOpenListChoosesIt", csDropDownList,
                  [](QComboBox* b) { ClickPopupRow(b, 1); }, 1, "dois", 1, 1},
        ComboCase{"ClickingTheChosenItemSelectsWithoutChange", csDropDown,
                  [](QComboBox* b) { ClickPopupRow(b, 0); }, 0, "um", 1, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(ListsTest, ComboSetFromCodeRaisesNoEvent) {
  auto& combo = Make<TComboBox>(200, 24);
  int events = 0;
  // Both events share one counter, so a single check at the end covers them.
  combo.OnSelect = combo.OnChange = [&](TObject*) { ++events; };
  ShowForm();
  // Items added to an empty box choose nothing by themselves.
  combo.Items().Assign({"a", "b", "c"});
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Text(), "");
  combo.SetItemIndex(2);
  EXPECT_EQ(combo.Text(), "c");
  // Setting a text that matches an item chooses that item: "b" gives index 1.
  combo.SetText("b");
  EXPECT_EQ(combo.ItemIndex(), 1);
  combo.SetText("livre");  // no such item: an editable box shows it
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Text(), "livre");
  // The change of style happens while the box shows a text that is not in its list, and it must
  // raise no event either.
  combo.SetStyle(csDropDownList);
  combo.SetText("zz");  // a drop-down list shows only its items
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Text(), "");
  // Choosing an item and then deleting it takes the chosen text away under the box; this and the
  // clearing that follows count as changes from code, so they stay silent.
  combo.SetItemIndex(0);
  combo.Items().Delete(0);
  combo.Items().Clear();
  EXPECT_EQ(events, 0);
  // The list is empty by now, so even index 0 is out of range.
  EXPECT_THROW(combo.SetItemIndex(0), EStringListError);
  combo.SetDropDownCount(3);
  EXPECT_EQ(combo.ComboWidget()->maxVisibleItems(), 3);
}

// Qt does not support exceptions that pass through its event handling, so one thrown by a handler
// has to be caught before it gets there and shown through Application instead.
TEST_F(ListsTest, ComboHandlerThatThrowsReachesTheDefaultHandler) {
  auto& combo = Make<TComboBox>(200, 24);
  combo.Items().Assign({"a", "b"});
  combo.SetStyle(csDropDownList);
  combo.OnSelect = [](TObject*) { throw std::runtime_error("sem estoque"); };
  ShowForm();
  // Adding items chose nothing, so Down moves from no choice to an item and raises OnSelect.
  QTest::keyClick(combo.ComboWidget(), Qt::Key_Down);
  // Asserted, not just expected, because the next line reads through the pointer.
  ASSERT_NE(Application.ErrorBox(), nullptr);
  EXPECT_EQ(Application.ErrorBox()->text(), "sem estoque");
  // Application is global, so the box is removed here rather than left open for the tests that run
  // afterwards.
  delete Application.ErrorBox();
}

// ---- List box ----

struct ListBoxCase {
  // The selection and itemIndex are separate expectations: in a multiple selection several rows
  // are selected, while the index names the one with the focus. After clicking row 3 and then
  // Shift-clicking row 1, rows 1 to 3 are selected and the index is 1.
  const char* name;
  friend void PrintTo(const ListBoxCase& c, std::ostream* os) { *os << c.name; }
  bool multiSelect;
  std::function<void(QListWidget*)> user;
  std::set<int> selected;
  int itemIndex;
  int clicks;
};

// The point is in viewport coordinates and holds only for the current layout and scroll position,
// so it is worked out anew for each click.
QPoint RowCentre(QListWidget* list, int row) {
  return list->visualItemRect(list->item(row)).center();
}

void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {}) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, RowCentre(list, row));
}

class ListBoxUser : public ListsTest, public testing::WithParamInterface<ListBoxCase> {};

TEST_P(ListBoxUser, MouseAndKeysSelectAndRaiseOnClick) {
  const ListBoxCase& c = GetParam();
  auto& list = Make<TListBox>();
  list.SetMultiSelect(c.multiSelect);
  list.Items().Assign({"a", "b", "c", "d"});
  int clicks = 0;
  // Counts moves by key as well as by mouse: OnClick fires for an arrow key that moves the
  // selection.
  list.OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    ++clicks;
  };
  ShowForm();
  list.ListWidget()->setFocus();
  c.user(list.ListWidget());
  std::set<int> selected;
  // The selection is read row by row and then compared with SelCount, so the two ways of asking
  // must agree.
  for (int i = 0; i < list.Items().Count(); ++i)
    if (list.Selected(i)) selected.insert(i);
  EXPECT_EQ(selected, c.selected);
  EXPECT_EQ(list.SelCount(), int(c.selected.size()));
  EXPECT_EQ(list.ItemIndex(), c.itemIndex);
  EXPECT_EQ(clicks, c.clicks);
}

// The click counts follow from one event per action: a click and two Down keys make 3, a click and
// a Control-click make 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListBoxUser,
    testing::Values(
        ListBoxCase{"ClickSelects", false, [](QListWidget* l) { ClickRow(l, 2); }, {2}, 2, 1},
        ListBoxCase{"ClickAnotherMovesTheSelection",
                    false,
                    [](QListWidget* l) {
                      ClickRow(l, 2);
                      // Control adds nothing in a single selection: the selection leaves row 2 and
                      // moves to row 0.
                      ClickRow(l, 0, Qt::ControlModifier);
                    },
                    {0},
                    0,
                    2},
        ListBoxCase{"ArrowsMoveTheSelection",
                    false,
                    [](QListWidget* l) {
                      ClickRow(l, 0);
                      QTest::keyClick(l, Qt::Key_Down);
                      QTest::keyClick(l, Qt::Key_Down);
                    },
                    {2},
                    2,
                    3},
        ListBoxCase{"ControlClickAddsToAMultipleSelection",
                    true,
                    [](QListWidget* l) {
                      ClickRow(l, 0);
                      ClickRow(l, 2, Qt::ControlModifier);
                    },
                    {0, 2},
                    2,
                    2},
        ListBoxCase{"ShiftArrowExtendsAMultipleSelection",
                    true,
                    [](QListWidget* l) {
                      ClickRow(l, 1);
                      // The first Shift-Down extends the selection from row 1 to rows 1 and 2, the
                      // second to rows 1, 2 and 3, while the clicked row stays the anchor.
                      QTest::keyClick(l, Qt::Key_Down, Qt::ShiftModifier);
                      QTest::keyClick(l, Qt::Key_Down, Qt::ShiftModifier);
                    },
                    {1, 2, 3},
                    3,
                    3},
        ListBoxCase{"ShiftClickSelectsARange",
                    true,
                    [](QListWidget* l) {
                      ClickRow(l, 3);
                      // The range runs upwards from the row clicked first, 3, to this one, and the
                      // focus ends on row 1.
                      ClickRow(l, 1, Qt::ShiftModifier);
                    },
                    {1, 2, 3},
                    1,
                    2}),
    [](const auto& info) { return info.param.name; });

TEST_F(ListsTest, ListBoxSetFromCodeRaisesNoEventAndDoubleClickDoes) {
  auto& list = Make<TListBox>();
  int clicks = 0, doubles = 0;
  list.OnClick = [&](TObject*) { ++clicks; };
  list.OnDblClick = [&](TObject*) { ++doubles; };
  list.Items().Assign({"a", "b", "c"});
  ShowForm();
  list.SetItemIndex(1);
  EXPECT_TRUE(list.Selected(1));
  list.SetSelected(2, true);  // single selection: the one selected item moves
  EXPECT_EQ(list.SelCount(), 1);
  EXPECT_EQ(list.ItemIndex(), 2);
  // Item 2 stays selected through the switch to multiple selection, so adding item 0 gives a count
  // of 2.
  list.SetMultiSelect(true);
  list.SetSelected(0, true);
  EXPECT_EQ(list.SelCount(), 2);
  list.SetSelected(2, false);
  EXPECT_FALSE(list.Selected(2));
  list.SetMultiSelect(false);  // keeps at most the item with the focus
  EXPECT_LE(list.SelCount(), 1);
  // Index -1 means no item and clears the selection instead of raising an error.
  list.SetItemIndex(-1);
  EXPECT_EQ(list.SelCount(), 0);
  // Two items remain after this, so 0 and 1 are the valid indexes and SetItemIndex(2) below is
  // just past the end.
  list.Items().Delete(0);
  // Checked before the first real mouse click below; from there on only the double clicks are
  // counted.
  EXPECT_EQ(clicks, 0);
  EXPECT_THROW(list.Selected(5), EStringListError);
  EXPECT_THROW(list.SetItemIndex(2), EStringListError);

  ClickRow(list.ListWidget(), 1);
  QTest::mouseDClick(list.ListWidget()->viewport(), Qt::LeftButton, {},
                     RowCentre(list.ListWidget(), 1));
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(list.ItemIndex(), 1);
}

// ---- List view ----

QPoint SectionCentre(QHeaderView* header, int section) {
  // The position already takes sideways scrolling into account. An unscrolled section that starts
  // at 120 and is 60 wide is clicked at x = 120 + 60 / 2 = 150.
  return {header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
          header->height() / 2};
}

// A header is an item view with a viewport of its own, and that is the widget that has to receive
// the click.
void ClickHeader(TListView& view, int section) {
  QHeaderView* header = view.TreeWidget()->header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, SectionCentre(header, section));
}

// The row is a position on screen, not the order of adding: after a sort, row 0 is whichever item
// came first. The click lands on the caption cell.
void ClickListRow(TListView& view, int row, Qt::KeyboardModifiers modifiers = {}) {
  QTreeView* tree = view.TreeWidget();
  const QRect rect = tree->visualRect(tree->model()->index(row, 0));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// One column of texts, the number of clicks on its header and the order that must result. The
// column may not be empty, as the test selects its first row.
struct SortCase {
  const char* name;
  friend void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }
  Strings column;  // the texts of the clicked column, row by row
  int clicks;
  Strings expected;  // the same texts once sorted
};

class ListViewSort : public ListsTest, public testing::WithParamInterface<SortCase> {};

// Each row's caption is its first position; the second column holds the case's texts.
TEST_P(ListViewSort, HeaderClickSortsAsNumbersOnlyWhenEveryTextIsAnInteger) {
  const SortCase& c = GetParam();
  auto& view = Make<TListView>();
  view.SetViewStyle(vsReport);
  for (const char* caption : {"Nome", "Valor"}) view.Columns().Add().SetCaption(caption);
  // Each item carries its first position twice, in the caption and in the data value, next to the
  // text that gets sorted. If a sort moved the texts without the rest of the item, the two would
  // no longer fit.
  for (std::size_t i = 0; i < c.column.size(); ++i) {
    TListItem& item = view.Items().Add();
    item.SetCaption("r" + std::to_string(i));
    item.SubItems().Add(c.column[i]);
    item.SetDataValue(std::intptr_t(i));
  }
  // Holds column pointers rather than numbers, so the check shows that the handler gets the very
  // object that Columns() returns.
  std::vector<TListColumn*> clicked;
  view.OnColumnClick = [&](TObject*, TListColumn* column) { clicked.push_back(column); };
  ShowForm();
  view.SetItemIndex(0);  // the selection follows its item
  // Each click on the same header turns the order round: the first sorts ascending, the second
  // descending, the third ascending again.
  for (int i = 0; i < c.clicks; ++i) ClickHeader(view, 1);
  Strings texts;
  for (int i = 0; i < view.Items().Count(); ++i) {
    TListItem& item = view.Items()[i];
    texts.push_back(item.SubItems()[0]);
    EXPECT_EQ(item.Caption(), "r" + std::to_string(item.DataValue()));
    // Items know their own position, so Index() must be brought up to date for each item a sort
    // moves.
    EXPECT_EQ(item.Index(), i);
  }
  EXPECT_EQ(texts, c.expected);
  // The selected item is still the one added first, wherever it has gone.
  EXPECT_EQ(view.Selected()->DataValue(), 0);
  // Asks Qt's model at the reported index, so the view's own rows are shown to be in the same
  // order as Items().
  EXPECT_EQ(view.TreeWidget()->model()->index(view.ItemIndex(), 1).data().toString(),
            QString::fromStdString(c.column[0]));
  // One event per click, each with the second column: the constructor makes a vector of c.clicks
  // copies of that pointer.
  EXPECT_EQ(clicked, std::vector<TListColumn*>(c.clicks, &view.Columns()[1]));
  EXPECT_EQ(view.SortColumn(), 1);
  // An even number of clicks ends in descending order.
  EXPECT_EQ(view.SortDescending(), c.clicks % 2 == 0);
}

// One text that is not an integer turns the whole column into text. With "1.5" present the order
// is 1.5, 10, 100, 9, because a full stop comes before the digit 0 and "9" starts with the highest
// digit. An empty text counts as such a text and comes first, and a leading plus is still a
// number, so "+7" lies between -5 and 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListViewSort,
    testing::Values(
        SortCase{"Numbers", {"10", "9", "100", "-5", "+7"}, 1, {"-5", "+7", "9", "10", "100"}},
        SortCase{"NumbersDescendingOnTheSecondClick",
                 {"10", "9", "100", "-5"},
                 2,
                 {"100", "10", "9", "-5"}},
        SortCase{"AscendingAgainOnTheThird", {"2", "1", "3"}, 3, {"1", "2", "3"}},
        SortCase{
            "TextWhenOneIsNotAnInteger", {"10", "9", "100", "1.5"}, 1, {"1.5", "10", "100", "9"}},
        SortCase{"TextWhenOneIsEmpty", {"10", "", "9"}, 1, {"", "10", "9"}},
        SortCase{"TextIgnoresCase", {"b", "C", "a"}, 1, {"a", "b", "C"}},
        SortCase{"TextDescending", {"b", "C", "a"}, 2, {"C", "b", "a"}},
        SortCase{"IntegersBeyondTheRangeAreText",
                 {"99999999999999999999", "2"},
                 1,
                 {"2", "99999999999999999999"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ListsTest, ListViewSelectionByTheUserRaisesOnSelectItemAndByCodeNone) {
  auto& view = Make<TListView>();
  view.SetViewStyle(vsReport);
  view.Columns().Add().SetCaption("Nome");
  for (const char* caption : {"a", "b", "c"}) view.Items().Add().SetCaption(caption);
  std::vector<std::pair<std::string, bool>> events;
  // The caption is copied into the log at once, so the log stays valid when an item is deleted
  // further down.
  view.OnSelectItem = [&](TObject* sender, TListItem* item, bool selected) {
    EXPECT_EQ(sender, &view);
    events.emplace_back(item->Caption(), selected);
  };
  int doubles = 0;
  view.OnDblClick = [&](TObject*) { ++doubles; };
  ShowForm();
  view.TreeWidget()->setFocus();
  ClickListRow(view, 1);
  // A move of the selection raises two events in a fixed order: first the old item is left, then
  // the new one is selected.
  QTest::keyClick(view.TreeWidget(), Qt::Key_Down);
  using E = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(events, (E{{"b", true}, {"b", false}, {"c", true}}));
  EXPECT_EQ(view.Selected(), &view.Items()[2]);
  EXPECT_TRUE(view.Items()[2].Selected());
  events.clear();
  // These five calls cover the ways code can disturb a selection: by index, by item, by clearing
  // it, by deleting a row and by sorting.
  view.SetItemIndex(0);
  view.SetSelected(&view.Items()[1]);
  view.Items()[1].SetSelected(false);
  view.Items().Delete(0);
  view.SortBy(0, true);
  EXPECT_TRUE(events.empty());
  // Item "b" was deselected before the deletion and the sort, and neither of them may choose
  // another in its place.
  EXPECT_EQ(view.ItemIndex(), -1);
  // The first click of a double click picks the row, as a user's does.
  ClickListRow(view, 0);
  QTest::mouseDClick(
      view.TreeWidget()->viewport(), Qt::LeftButton, {},
      view.TreeWidget()->visualRect(view.TreeWidget()->model()->index(0, 0)).center());
  EXPECT_EQ(doubles, 1);
}

TEST_F(ListsTest, ListViewShowsColumnsAndItemChangesFromCode) {
  auto& view = Make<TListView>();
  // The header and the second column checked below exist only in the report style; the switch to
  // vsList at the end takes both away.
  view.SetViewStyle(vsReport);
  TListColumn& name = view.Columns().Add();
  name.SetCaption("Nome");
  name.SetWidth(120);
  TListColumn& value = view.Columns().Add();
  value.SetCaption("Valor");
  value.SetAlignment(taRightJustify);
  TListItem& item = view.Items().Add();
  item.SetCaption("um");
  item.SubItems().Add("1");
  // Only the address is used: SetData carries a pointer for the program, and Data() must hand back
  // the same one.
  int marker = 0;
  item.SetData(&marker);
  ShowForm();
  QTreeView* tree = view.TreeWidget();
  QAbstractItemModel* model = tree->model();
  EXPECT_FALSE(tree->isHeaderHidden());
  EXPECT_EQ(model->columnCount(), 2);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Valor");
  EXPECT_EQ(tree->header()->sectionSize(0), 120);
  // The role's value can also hold a vertical flag, so the mask keeps just the horizontal part for
  // the comparison.
  EXPECT_EQ(model->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  EXPECT_EQ(item.Data(), &marker);
  // The form is already shown, so these changes must reach the model by themselves; the test asks
  // for no refresh.
  item.SubItems().Put(0, "2");
  item.SetCaption("dois");
  EXPECT_EQ(model->index(0, 0).data().toString(), "dois");
  EXPECT_EQ(model->index(0, 1).data().toString(), "2");
  // The user drags a column's edge; the column follows.
  tree->header()->resizeSection(1, 77);
  EXPECT_EQ(value.Width(), 77);
  view.Items().Clear();
  EXPECT_EQ(model->rowCount(), 0);
  // Access past the end is checked and throws, where a plain vector would read beyond its items.
  EXPECT_THROW(view.Items()[0], std::out_of_range);
  // The list style shows captions alone: the model reports a single column and the header is
  // hidden, although two columns were added.
  view.SetViewStyle(vsList);
  EXPECT_TRUE(tree->isHeaderHidden());
  EXPECT_EQ(model->columnCount(), 1);
}

TEST_F(ListsTest, ListViewEditsCaptionsUnlessReadOnly) {
  auto& view = Make<TListView>();
  view.SetViewStyle(vsReport);
  view.Columns().Add();
  view.Items().Add().SetCaption("velho");
  ShowForm();
  QTreeView* tree = view.TreeWidget();
  tree->setFocus();
  // F2 edits the current item, so a row has to be chosen before the key means anything.
  view.SetItemIndex(0);
  view.SetReadOnly(true);
  QTest::keyClick(tree, Qt::Key_F2);
  // The cast gives null both when nothing has the focus and when some other kind of widget has it,
  // so this says just that no line editor was opened.
  EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  view.SetReadOnly(false);
  QTest::keyClick(tree, Qt::Key_F2);
  // The editor belongs to Qt's view and has no accessor here; it is found as the widget that took
  // the focus.
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "novo");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the editor commits from the event loop
  EXPECT_EQ(view.Items()[0].Caption(), "novo");
}

// The first four flags set up the view and say who has the focus; the last two are what must then
// be seen in the selected row's two cells.
struct PaintCase {
  const char* name;
  friend void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }
  bool rowSelect, hideSelection, gridLines, focused;
  bool captionShaded, subItemShaded;
};

class ListViewPaint : public ListsTest, public testing::WithParamInterface<PaintCase> {};

// What the window shows: which cells of the selected row are shaded, and the grid lines, read
// from the painted pixels at the empty right end of each cell and along a row's lower edge.
TEST_P(ListViewPaint, ShowsTheSelectionAndGridAsChosen) {
  const PaintCase& c = GetParam();
  auto& view = Make<TListView>(250, 120);
  // Exists to take the focus away from the view in the cases that are not focused.
  auto& other = Make<TListBox>(50, 50);
  // The view reaches from x = 10 to 260, so 320 puts this list clear of it.
  other.SetLeft(320);
  view.SetViewStyle(vsReport);
  for (int i = 0; i < 2; ++i) view.Columns().Add().SetWidth(100);
  for (const char* caption : {"a", "b"}) {
    TListItem& item = view.Items().Add();
    item.SetCaption(caption);
    item.SubItems().Add("1");
  }
  view.SetRowSelect(c.rowSelect);
  view.SetHideSelection(c.hideSelection);
  view.SetGridLines(c.gridLines);
  ShowForm();
  form_.Widget()->activateWindow();
  // A widget has the focus only while its window is active, so without this wait hasFocus() could
  // be false in the focused cases.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.Widget()));
  view.SetItemIndex(0);
  (c.focused ? static_cast<QWidget*>(view.TreeWidget()) : other.ListWidget())->setFocus();
  QApplication::processEvents();
  QTreeView* tree = view.TreeWidget();
  // The colours mean something only if the focus is where the case wants it, so a wrong focus ends
  // the test here.
  ASSERT_EQ(tree->hasFocus(), c.focused);
  const QImage image = tree->viewport()->grab().toImage();
  const QColor base = tree->palette().color(QPalette::Base);
  // Samples one pixel, four in from the right edge at mid height, which avoids both the short text
  // and a line on the border. A first cell that ends at x = 99 is read at x = 95. Anything other
  // than the base colour counts as shaded.
  auto shaded = [&](int row, int column) {
    const QRect r = tree->visualRect(tree->model()->index(row, column));
    return image.pixelColor(r.right() - 4, r.center().y()) != base;
  };
  EXPECT_EQ(shaded(0, 0), c.captionShaded);
  EXPECT_EQ(shaded(0, 1), c.subItemShaded);
  // The second row is not selected, so it must keep the plain background in each case.
  EXPECT_FALSE(shaded(1, 0));
  // The grid line is looked for under the unselected row, where selection shading cannot be
  // mistaken for it.
  const QRect below = tree->visualRect(tree->model()->index(1, 0));
  EXPECT_EQ(image.pixelColor(below.left() + 10, below.bottom()) != base, c.gridLines);
}

// HiddenWithoutFocus and KeptWithoutFocus differ in hideSelection alone: without the focus, that
// flag decides whether the row stays shaded. RowSelect decides whether the shading covers the
// sub-item or just the caption.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListViewPaint,
    testing::Values(PaintCase{"CaptionOnly", false, true, false, true, true, false},
                    PaintCase{"WholeRow", true, true, false, true, true, true},
                    PaintCase{"HiddenWithoutFocus", true, true, false, false, false, false},
                    PaintCase{"KeptWithoutFocus", true, false, false, false, true, true},
                    PaintCase{"GridLines", false, true, true, true, true, false}),
    [](const auto& info) { return info.param.name; });

// Each column's text is painted at its alignment's side of the cell: the ink of an unselected
// row falls in the left, middle or right third.
TEST_F(ListsTest, ListViewPaintsTextAtItsColumnsAlignment) {
  // Three columns of 100 fit in 330, so no cell is cut off or scrolled out of the picture.
  auto& view = Make<TListView>(330, 120);
  view.SetViewStyle(vsReport);
  const TAlignment alignments[] = {taLeftJustify, taCenter, taRightJustify};
  for (TAlignment a : alignments) {
    TListColumn& column = view.Columns().Add();
    column.SetWidth(100);
    column.SetAlignment(a);
  }
  // This row is not measured. The ink is counted in the second row, away from anything the view
  // may draw on its first.
  view.Items().Add().SetCaption("-");
  TListItem& item = view.Items().Add();
  item.SetCaption("88");
  item.SubItems().Add("88");
  item.SubItems().Add("88");
  ShowForm();
  QTreeView* tree = view.TreeWidget();
  const QImage image = tree->viewport()->grab().toImage();
  const QColor base = tree->palette().color(QPalette::Base);
  for (int column = 0; column < 3; ++column) {
    const QRect cell = tree->visualRect(tree->model()->index(1, column));
    // One counter for each third of the cell. In a cell 100 wide, offsets 0 to 33 fall in the left
    // third, 34 to 66 in the middle and 67 to 99 in the right, as 3 * 33 / 100 is 0 and 3 * 34 /
    // 100 is 1.
    std::vector<int> ink(3);
    for (int x = cell.left(); x <= cell.right(); ++x)
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        if (image.pixelColor(x, y) != base)
          ++ink[std::min(2, 3 * (x - cell.left()) / cell.width())];
    // Column 0 is aligned left, 1 centred and 2 right, so the column number is also the third that
    // must hold ink. The other two must be empty, which also rules out text that spills over.
    std::vector<int> expected(3);
    expected[column] = 1;
    EXPECT_EQ((std::vector<int>{ink[0] > 0, ink[1] > 0, ink[2] > 0}), expected)
        << "column " << column;
  }
}

// A view keeps the shaped text of cells between paints. Given a column too narrow for its
// texts, then a larger font, it must paint what a view made that way from the start paints;
// a column keeps the width it was given, however large the font.
TEST_F(ListsTest, ListViewRepaintsChangedTextsAsAFreshViewPaintsThem) {
  // Builds the views with equal content at different places, so their pictures can be compared
  // pixel by pixel. The font is enlarged before columns and items exist, which makes the larger
  // view one that never held the smaller font with its texts.
  auto make = [&](int left, int top, int fontGrowth) -> TListView& {
    auto& view = Make<TListView>(180, 120);
    view.SetBounds(left, top, 180, 120);
    if (fontGrowth) view.Font().SetSize(view.Font().Size() + fontGrowth);
    view.SetViewStyle(vsReport);
    for (int i = 0; i < 2; ++i) view.Columns().Add().SetWidth(80);
    for (const char* city : {"Natal", "Recife", "Natal", "Recife"}) {
      TListItem& item = view.Items().Add();
      item.SetCaption(city);
      item.SubItems().Add("Sim");
    }
    return view;
  };
  TListView& changed = make(10, 10, 0);
  ShowForm();
  QTreeView* tree = changed.TreeWidget();
  tree->clearFocus();  // the first control takes it, and would show its current cell
  // Pending layout and update events are handled before the picture is taken; otherwise it could
  // show the state before the last change.
  auto painted = [](TListView& view) {
    QApplication::processEvents();
    return view.TreeWidget()->viewport()->grab().toImage();
  };
  // Painting once at full width gives the view shaped texts to keep; without this the later
  // changes would find nothing stale.
  const QImage wide = painted(changed);

  changed.Columns()[0].SetWidth(24);
  TListView& narrow = make(200, 10, 0);
  // This view is narrowed before its first paint, so it has no picture of the wide column behind
  // it.
  narrow.Columns()[0].SetWidth(24);
  const QImage narrowed = painted(changed);
  // Guards the comparison after it: if narrowing changed nothing on screen, equal pictures would
  // prove nothing.
  EXPECT_NE(narrowed, wide);
  EXPECT_EQ(narrowed, painted(narrow));

  // The same width, now too narrow for a letter of the larger font, whichever came first.
  changed.Font().SetSize(changed.Font().Size() + 6);
  // Here the font comes first and the width second, the reverse of what happened to the changed
  // view.
  TListView& large = make(200, 150, 6);
  large.Columns()[0].SetWidth(24);
  // 24 pixels must survive the larger font instead of being raised to some minimum that follows
  // the text.
  EXPECT_EQ(large.Columns()[0].Width(), 24);
  const QImage enlarged = painted(changed);
  EXPECT_NE(enlarged, narrowed);
  EXPECT_EQ(enlarged, painted(large));
}

// The settings under which both ways of painting must agree; scrolledBy is the value given to the
// horizontal scroll bar.
struct PlainRowCase {
  const char* name;
  friend void PrintTo(const PlainRowCase& c, std::ostream* os) { *os << c.name; }
  bool gridLines, enabled;
  int scrolledBy;
};

class ListViewPlainRows : public ListsTest, public testing::WithParamInterface<PlainRowCase> {};

// Rows that show neither the selection nor the focus are painted in one go, the others cell by
// cell. A selected row of an unfocused list that hides its selection takes the second way and
// must look as it did unselected: aligned, elided and multi-line texts, grid lines, a disabled
// list and one scrolled sideways.
TEST_P(ListViewPlainRows, LookAsTheCellByCellPathPaintsThem) {
  const PlainRowCase& c = GetParam();
  // The columns add up to 50 + 70 + 90 + 100 = 310, wider than the view's 260, which leaves room
  // to scroll sideways by 40.
  auto& view = Make<TListView>(260, 140);
  view.SetViewStyle(vsReport);
  const TAlignment alignments[] = {taRightJustify, taLeftJustify, taCenter, taLeftJustify};
  const int widths[] = {50, 70, 90, 100};
  for (int i = 0; i < 4; ++i) {
    TListColumn& column = view.Columns().Add();
    column.SetWidth(widths[i]);
    column.SetAlignment(alignments[i]);
  }
  // The second row holds a name too long for its 70 pixels, the third a text with a line break and
  // an empty one; these are where two painting paths could most easily differ.
  const Strings rows[] = {{"1", "Ana", "Natal", "RN"},
                          {"22", "Bruno D'Ávila Carvalho", "São Paulo", "SP"},
                          {"333", "Carla\nSouza", "", "Não"}};
  for (const Strings& texts : rows) {
    TListItem& item = view.Items().Add();
    item.SetCaption(texts[0]);
    for (std::size_t i = 1; i < texts.size(); ++i) item.SubItems().Add(texts[i]);
  }
  view.SetRowSelect(true);
  // Together with the cleared focus below, this is what makes a selected row look unselected. With
  // the selection visible, the pictures would differ for a good reason.
  view.SetHideSelection(true);
  view.SetGridLines(c.gridLines);
  view.SetEnabled(c.enabled);
  ShowForm();
  QTreeView* tree = view.TreeWidget();
  tree->clearFocus();
  tree->horizontalScrollBar()->setValue(c.scrolledBy);
  // A scroll bar limits its value to its range, so a view too wide for its columns would quietly
  // test the unscrolled case again.
  ASSERT_EQ(tree->horizontalScrollBar()->value(), c.scrolledBy);
  auto painted = [&] {
    QApplication::processEvents();
    return tree->viewport()->grab().toImage();
  };
  // Taken before any row is selected, so it shows the rows as the one-go path paints them.
  const QImage plain = painted();
  for (int row = 0; row < 3; ++row) {
    // Moves the hidden selection from row to row, so each row is painted cell by cell once and
    // compared with the same picture.
    view.SetItemIndex(row);
    tree->horizontalScrollBar()->setValue(c.scrolledBy);  // selecting scrolls to the caption
    EXPECT_TRUE(painted() == plain) << "row " << row;
  }
}

// Scrolling by 40 leaves 10 pixels of the first column, which is 50 wide, so a cell cut at the
// left edge is compared as well.
INSTANTIATE_TEST_SUITE_P(Cases, ListViewPlainRows,
                         testing::Values(PlainRowCase{"Plain", false, true, 0},
                                         PlainRowCase{"GridLines", true, true, 0},
                                         PlainRowCase{"Disabled", true, false, 0},
                                         PlainRowCase{"ScrolledSideways", true, true, 40}),
                         [](const auto& info) { return info.param.name; });

// Rows on demand: a million of them, asked for only as they are shown.
class OwnerDataTest : public ListsTest {
 protected:
  // The count is not set here, so each test decides when the rows appear and can check what
  // happened before that.
  void SetUp() override {
    view_ = &Make<TListView>(300, 200);
    view_->SetViewStyle(vsReport);
    view_->Columns().Add().SetCaption("Linha");
    view_->Columns().Add().SetCaption("Dobro");
    view_->SetOwnerData(true);
    // Fills the item for the row named by Index(). It adds a sub-item instead of replacing one, so
    // it relies on getting an item without sub-items each time.
    view_->OnData = [this](TObject*, TListItem* item) {
      // The set keeps which rows were asked for, the counter how often; comparing the two shows
      // whether a row was asked for twice.
      asked_.insert(item->Index());
      ++calls_;
      // Turned round, row 0 shows 1,000,000 - 1 - 0 = 999999, which stands for a program that has
      // sorted its own data.
      const int value = reversed_ ? kCount - 1 - item->Index() : item->Index();
      item->SetCaption("linha " + std::to_string(value));
      item->SubItems().Add(std::to_string(value * 2));
    };
  }
  static constexpr int kCount = 1'000'000;
  TListView* view_ = nullptr;
  std::set<int> asked_;
  int calls_ = 0;
  bool reversed_ = false;
};

TEST_F(OwnerDataTest, AsksOnlyForTheRowsShown) {
  // Setting the count must create no object per row: a million items would show up in this count
  // at once.
  const auto objectsBefore = TObject::LiveCount();
  view_->SetItemsCount(kCount);
  EXPECT_EQ(TObject::LiveCount(), objectsBefore);
  EXPECT_EQ(calls_, 0);
  ShowForm();
  // repaint() paints before it returns, so the rows asked for can be checked straight after it.
  view_->TreeWidget()->viewport()->repaint();
  QTreeView* tree = view_->TreeWidget();
  const int rowHeight = tree->visualRect(tree->model()->index(0, 0)).height();
  ASSERT_GT(rowHeight, 0);
  // The extra one allows for a row shown in part: a viewport 170 high with rows of 20 gives 170 /
  // 20 + 1 = 9.
  const int visibleRows = tree->viewport()->height() / rowHeight + 1;
  ASSERT_FALSE(asked_.empty());
  EXPECT_LE(*asked_.rbegin(), visibleRows);
  // A loose limit for the first showing, which may paint more than once: it leaves room for about
  // four passes over the visible rows.
  EXPECT_LE(calls_, 4 * (visibleRows + 1));
  // A paint asks once for each row it shows, not once per column; and asks again each time, so
  // a repaint shows what the program holds now.
  asked_.clear();
  calls_ = 0;
  tree->viewport()->repaint();
  EXPECT_GE(int(asked_.size()), visibleRows - 1);
  // Equal numbers mean that no row was asked for twice in this paint, although each row has two
  // columns.
  EXPECT_EQ(calls_, int(asked_.size()));
  // Row 5 holds 5 * 2 = 10 in its second column; reading the model directly fetches the row
  // through OnData as well.
  EXPECT_EQ(tree->model()->index(5, 1).data().toString(), "10");

  asked_.clear();
  tree->setFocus();
  view_->SetItemIndex(0);
  // Jumps from the first row to the last, past nearly a million rows that must not be asked for.
  QTest::keyClick(tree, Qt::Key_End);
  tree->viewport()->repaint();
  EXPECT_EQ(view_->ItemIndex(), kCount - 1);
  ASSERT_FALSE(asked_.empty());
  // The rows asked for lie within about two screens of the end, and the next check limits how many
  // there were.
  EXPECT_GE(*asked_.begin(), kCount - 1 - 2 * visibleRows);
  EXPECT_LE(asked_.size(), std::size_t(2 * visibleRows + 2));
  EXPECT_EQ(view_->Selected()->Caption(), "linha 999999");
}

TEST_F(OwnerDataTest, HeaderClickOnlyTellsTheProgramWhichRefreshesTheRows) {
  view_->SetItemsCount(kCount);
  std::vector<TListColumn*> clicked;
  view_->OnColumnClick = [&](TObject*, TListColumn* column) {
    clicked.push_back(column);
    // Changing the data alone shows nothing new; the UpdateItems call after it makes the view show
    // the rows afresh.
    reversed_ = true;  // the program sorts its data
    view_->UpdateItems();
  };
  ShowForm();
  QTreeView* tree = view_->TreeWidget();
  tree->viewport()->repaint();
  EXPECT_EQ(tree->model()->index(0, 0).data().toString(), "linha 0");
  ClickHeader(*view_, 0);
  EXPECT_EQ(clicked, std::vector<TListColumn*>{&view_->Columns()[0]});
  // The view does not sort rows it does not hold, so no column is marked as sorted, and SortBy and
  // Add are refused with a logic_error.
  EXPECT_EQ(view_->SortColumn(), -1);
  EXPECT_THROW(view_->SortBy(0, false), std::logic_error);
  EXPECT_THROW(view_->Items().Add(), std::logic_error);
  asked_.clear();
  tree->viewport()->repaint();
  EXPECT_TRUE(asked_.count(0));
  EXPECT_EQ(tree->model()->index(0, 0).data().toString(), "linha 999999");
  // Fewer rows: the ones past the end are no longer asked for.
  view_->SetItemsCount(3);
  EXPECT_EQ(view_->Items().Count(), 3);
  asked_.clear();
  tree->viewport()->repaint();
  // The set must match exactly: the three rows left are asked for and no row beyond them.
  EXPECT_EQ(asked_, (std::set<int>{0, 1, 2}));
}

// Qt's view lays out every row it is told of; it is told of the rows the user has reached, and
// of more as the scroll bar reaches their end, so a million rows are never laid out at once.
TEST_F(OwnerDataTest, TheViewTakesInRowsAsTheUserReachesThem) {
  view_->SetItemsCount(kCount);
  ShowForm();
  QTreeView* tree = view_->TreeWidget();
  QAbstractItemModel* model = tree->model();
  tree->viewport()->repaint();
  // The model's row count is what Qt's view has been told of, while Items().Count() stays at the
  // full million.
  const int first = model->rowCount();
  // More rows than fit on the screen, or there would be nothing to scroll and no way to reach the
  // rest.
  EXPECT_GT(first, tree->viewport()->height() / tree->visualRect(model->index(0, 0)).height());
  EXPECT_LT(first, 10000);
  EXPECT_EQ(view_->Items().Count(), kCount);
  // Laying the rows out again (a column resized) takes in none.
  for (int width : {40, 60, 80}) {
    view_->Columns()[0].SetWidth(width);
    tree->doItemsLayout();
    QApplication::processEvents();
  }
  EXPECT_EQ(model->rowCount(), first);
  // Scrolling to the end of what the view holds brings in more, shown with the program's data.
  QScrollBar* bar = tree->verticalScrollBar();
  bar->setValue(bar->maximum());
  QApplication::processEvents();  // the view lays the new rows out from the event loop
  EXPECT_GT(model->rowCount(), first);
  // The new rows made the scroll range longer, so the bar no longer stands at its end.
  EXPECT_LT(bar->value(), bar->maximum());
  asked_.clear();
  tree->viewport()->repaint();
  ASSERT_FALSE(asked_.empty());
  // The viewport's height in pixels serves as a generous number of rows, as a row is at least one
  // pixel high. The rows asked for must lie near the old end, not at the top.
  EXPECT_GE(*asked_.begin(), first - tree->viewport()->height());
  // Rows count from 0, so row number first is the earliest one the view did not hold before.
  EXPECT_EQ(model->index(first, 0).data().toString(), "linha " + QString::number(first));
  // So does paging down with the keyboard past the rows the view held.
  tree->setFocus();
  view_->SetItemIndex(0);
  const int held = model->rowCount();
  // Presses the key often enough to pass twice the held rows if a row is at most 20 pixels high.
  // With a viewport of 180 and 500 rows held, the condition is 9 * i < 1000, which gives 112
  // presses.
  for (int i = 0; i * tree->viewport()->height() / 20 < 2 * held; ++i) {
    QTest::keyClick(tree, Qt::Key_PageDown);
    // Lets the view lay out the rows it has just taken in; otherwise the next key could stop at
    // the old end.
    QApplication::processEvents();
  }
  EXPECT_GT(view_->ItemIndex(), held);
  EXPECT_EQ(view_->Selected()->Caption(), "linha " + std::to_string(view_->ItemIndex()));
  // Code reaches any row.
  view_->SetItemIndex(kCount / 2);
  ASSERT_EQ(view_->ItemIndex(), kCount / 2);
  EXPECT_EQ(view_->Selected()->Caption(), "linha 500000");
  EXPECT_GT(model->rowCount(), kCount / 2);
  // A smaller count drops the rows past it; the rows reached so far stay within a larger one.
  view_->SetItemsCount(10);
  EXPECT_EQ(model->rowCount(), 10);
  view_->SetItemsCount(kCount);
  EXPECT_GE(model->rowCount(), 10);
  EXPECT_LT(model->rowCount(), 10000);
  // Row 9 was known before the count shrank and grew again; after the refresh it must still show 9
  // * 2 = 18.
  view_->UpdateItems();
  tree->viewport()->repaint();
  EXPECT_EQ(model->index(9, 1).data().toString(), "18");
}

// ---- Definitions ----

class TFListas : public TForm {
 public:
  explicit TFListas(TComponent* owner) : TForm(owner) {}
  TComboBox* cbxUf = nullptr;
  TListBox* lbxNomes = nullptr;
  TListView* lvwItens = nullptr;
  TListView* lvwDados = nullptr;
  int changes = 0;
  // The handlers write here in the order they are called, so a test compares sender, kind and
  // order of the events in one go.
  std::vector<std::string> events;
  void cbxUfChange(TObject*) { ++changes; }
  void lvwItensSelectItem(TObject* sender, TListItem* item, bool selected) {
    events.push_back(Who(sender) + (selected ? " selects " : " leaves ") + item->Caption());
  }
  void lvwItensColumnClick(TObject* sender, TListColumn* column) {
    events.push_back(Who(sender) + " column " + column->Caption());
  }
  // Row n of the program's data: its number and its square.
  void lvwDadosData(TObject* sender, TListItem* item) {
    // A wrong sender leaves a line in the log, which makes the final check for an empty log fail.
    if (sender != lvwDados) events.push_back("OnData from another sender");
    // 64 bits are needed for the square: row 99999 gives 9999800001, well beyond the 2147483647 a
    // 32-bit int can hold.
    const std::int64_t n = item->Index();
    item->SetCaption("linha " + std::to_string(n));
    item->SubItems().Add(std::to_string(n * n));
  }

 private:
  std::string Who(TObject* sender) const {
    return sender == lvwItens ? "lvwItens" : sender == lvwDados ? "lvwDados" : "?";
  }
};

// Takes the text as a parameter so that the error cases can build the same class from a damaged
// definition.
FormClass ListasClass(std::string_view text) {
  return FormClassBuilder<TFListas>("TFListas", nullptr, "FListas.form", text)
      .Field("cbxUf", &TFListas::cbxUf)
      .Field("lbxNomes", &TFListas::lbxNomes)
      .Field("lvwItens", &TFListas::lvwItens)
      .Field("lvwDados", &TFListas::lvwDados)
      .Handler("cbxUfChange", &TFListas::cbxUfChange)
      .Handler("lvwItensSelectItem", &TFListas::lvwItensSelectItem)
      .Handler("lvwItensColumnClick", &TFListas::lvwItensColumnClick)
      .Handler("lvwDadosData", &TFListas::lvwDadosData)
      .Build();
}

constexpr std::string_view kListas = R"(object FListas: TFListas
  ClientWidth = 400
  ClientHeight = 300
  TextHeight = 13
  object cbxUf: TComboBox
    Left = 8
    Top = 8
    Width = 145
    Height = 21
    Style = csDropDownList
    Sorted = True
    DropDownCount = 12
    TabOrder = 0
    OnChange = cbxUfChange
  end
  object lbxNomes: TListBox
    Left = 8
    Top = 40
    Width = 121
    Height = 97
    MultiSelect = True
    TabOrder = 1
  end
  object lvwItens: TListView
    Left = 140
    Top = 40
    Width = 250
    Height = 150
    ViewStyle = vsReport
    RowSelect = True
    ReadOnly = True
    GridLines = True
    HideSelection = False
    Columns = <
      item
        Caption = 'Produto'
        Width = 120
      end
      item
        Alignment = taRightJustify
        Caption = 'Qtde'
        Width = 60
      end>
    OnSelectItem = lvwItensSelectItem
    OnColumnClick = lvwItensColumnClick
  end
  object lvwDados: TListView
    Left = 8
    Top = 200
    Width = 250
    Height = 95
    ViewStyle = vsReport
    OwnerData = True
    Columns = <
      item
        Caption = 'Linha'
        Width = 100
      end
      item
        Caption = 'Quadrado'
        Width = 100
      end>
    OnData = lvwDadosData
  end
end
)";

TEST(ListDefinitions, AFormWithTheThreeControlsBuilds) {
  const FormClass cls = ListasClass(kListas);
  TFListas form(nullptr);
  form.Load(cls);
  ASSERT_NE(form.cbxUf, nullptr);
  EXPECT_EQ(form.cbxUf->Style(), csDropDownList);
  EXPECT_FALSE(form.cbxUf->ComboWidget()->isEditable());
  EXPECT_TRUE(form.cbxUf->Sorted());
  EXPECT_EQ(form.cbxUf->DropDownCount(), 12);
  // Sorted came from the definition, and it must hold for items that code adds later.
  form.cbxUf->Items().Assign({"SP", "RJ"});
  EXPECT_EQ(form.cbxUf->Items().ToVector(), (Strings{"RJ", "SP"}));
  // Calls the event directly, as no user is involved here: it shows that the name in the
  // definition was bound to the form's method.
  form.cbxUf->OnChange(form.cbxUf);
  EXPECT_EQ(form.changes, 1);
  EXPECT_TRUE(form.lbxNomes->MultiSelect());
  TListView& view = *form.lvwItens;
  EXPECT_EQ(view.ViewStyle(), vsReport);
  EXPECT_TRUE(view.RowSelect());
  EXPECT_TRUE(view.ReadOnly());
  EXPECT_TRUE(view.GridLines());
  EXPECT_FALSE(view.HideSelection());
  ASSERT_EQ(view.Columns().Count(), 2);
  EXPECT_EQ(view.Columns()[0].Caption(), "Produto");
  EXPECT_EQ(view.Columns()[1].Width(), 60);
  EXPECT_EQ(view.Columns()[1].Alignment(), taRightJustify);
  // The values must have reached Qt's header and model, not just the properties read above.
  EXPECT_EQ(view.TreeWidget()->header()->sectionSize(0), 120);
  EXPECT_EQ(view.TreeWidget()->model()->headerData(1, Qt::Horizontal).toString(), "Qtde");
}

// What the user does to a list view whose handlers the definition bound.
struct BoundEventCase {
  const char* name;
  friend void PrintTo(const BoundEventCase& c, std::ostream* os) { *os << c.name; }
  std::function<void(TListView&)> act;
  Strings events;
};

class ListViewBoundEvents : public testing::TestWithParam<BoundEventCase> {};

TEST_P(ListViewBoundEvents, FireOnRealClicksAndKeys) {
  const FormClass cls = ListasClass(kListas);
  TFListas form(nullptr);
  form.Load(cls);
  TListView& view = *form.lvwItens;
  for (const char* product : {"pera", "maçã", "uva"}) {
    TListItem& item = view.Items().Add();
    item.SetCaption(product);
    // The new item is already counted, so the quantities are 1, 2 and 3.
    item.SubItems().Add(std::to_string(view.Items().Count()));
  }
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
  view.TreeWidget()->setFocus();
  QApplication::processEvents();
  GetParam().act(view);
  // The log covers the loading and filling too, so an event raised by either would show up here.
  EXPECT_EQ(form.events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListViewBoundEvents,
    testing::Values(BoundEventCase{"HeaderClick", [](TListView& v) { ClickHeader(v, 1); },
                                   Strings{"lvwItens column Qtde"}},
                    BoundEventCase{"HeaderClickSortsBeforeTheHandler",
                                   [](TListView& v) {
                                     ClickHeader(v, 0);
                                     // The captions were added as pera, maçã, uva. The header
                                     // click sorts them to maçã, pera, uva, so the top row is now
                                     // maçã.
                                     ClickListRow(v, 0);
                                   },
                                   Strings{"lvwItens column Produto", "lvwItens selects maçã"}},
                    BoundEventCase{"RowClickThenKey",
                                   [](TListView& v) {
                                     // Nothing has been sorted in this case, so row 1 is the
                                     // second item added, maçã.
                                     ClickListRow(v, 1);
                                     QTest::keyClick(v.TreeWidget(), Qt::Key_Down);
                                   },
                                   Strings{"lvwItens selects maçã", "lvwItens leaves maçã",
                                           "lvwItens selects uva"}},
                    BoundEventCase{"SelectionByCode", [](TListView& v) { v.SetItemIndex(2); },
                                   Strings{}}),
    [](const auto& info) { return info.param.name; });

TEST(ListDefinitions, OnDataBoundByTheDefinitionFillsTheRowsShown) {
  const FormClass cls = ListasClass(kListas);
  TFListas form(nullptr);
  form.Load(cls);
  TListView& view = *form.lvwDados;
  view.SetItemsCount(100000);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
  QTreeView* tree = view.TreeWidget();
  tree->viewport()->repaint();
  EXPECT_EQ(tree->model()->index(0, 0).data().toString(), "linha 0");
  EXPECT_EQ(tree->model()->index(3, 1).data().toString(), "9");
  tree->setFocus();
  // End must reach the last of the 100000 rows, although the view has taken in only those near the
  // top so far.
  QTest::keyClick(tree, Qt::Key_End);
  ASSERT_NE(view.Selected(), nullptr);
  EXPECT_EQ(view.Selected()->Caption(), "linha 99999");
  EXPECT_EQ(view.Selected()->SubItems()[0], "9999800001");
  // An empty log shows that each OnData call came from lvwDados and that the End key raised none
  // of the other bound events.
  EXPECT_EQ(form.events, Strings{});
}

// Definitions give ItemIndex and Text before the items exist; they take effect once loaded.
TEST(ListDefinitions, ChoicesMadeWhileLoadingApplyOnceLoaded) {
  TForm form(nullptr);
  auto* combo = new TComboBox(&form);
  auto* list = new TListBox(&form);
  // From here on an index is kept for later. Outside loading, SetItemIndex on an empty list
  // throws, as the combo box test above shows.
  combo->BeginLoading();
  list->BeginLoading();
  combo->SetItemIndex(1);
  list->SetItemIndex(2);
  combo->Items().Assign({"a", "b", "c"});
  list->Items().Assign({"a", "b", "c"});
  // The items are there now, but the kept index is still waiting for Loaded().
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->Loaded();
  list->Loaded();
  EXPECT_EQ(combo->Text(), "b");
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_TRUE(list->Selected(2));
  // Text wins over the index when both are given, as it names what the box shows.
  combo->BeginLoading();
  // The index names "a" and the text names "c"; after Loaded() the index is 2, that of "c".
  combo->SetItemIndex(0);
  combo->SetText("c");
  combo->Loaded();
  EXPECT_EQ(combo->ItemIndex(), 2);
}

// A piece of kListas, what to put in its place, and the full message expected, with line and
// column.
struct BadListCase {
  const char* name;
  friend void PrintTo(const BadListCase& c, std::ostream* os) { *os << c.name; }
  std::string replace, with;
  std::string error;
};

class ListDefinitionErrors : public testing::TestWithParam<BadListCase> {};

TEST_P(ListDefinitionErrors, RefusesABadValueAtItsPlace) {
  const BadListCase& c = GetParam();
  std::string text(kListas);
  // Finds the first occurrence, which matters for texts that appear twice: "ViewStyle = vsReport"
  // is changed in lvwItens and not in lvwDados.
  const auto at = text.find(c.replace);
  ASSERT_NE(at, std::string::npos) << c.replace;
  text.replace(at, c.replace.size(), c.with);
  const FormClass cls = ListasClass(text);
  // Counted before the form exists, so that after its deletion both numbers must be back where
  // they were.
  const auto objectsBefore = TObject::LiveCount();
  const int widgetsBefore = QApplication::allWidgets().size();
  // Created with new so that it can be deleted before the counts are compared; a local would live
  // until after them.
  auto* form = new TFListas(nullptr);
  try {
    form->Load(cls);
    // Records the failure without leaving the test, so the form is still deleted and the counts
    // still checked.
    ADD_FAILURE() << "loaded without error";
  } catch (const FormLoadError& e) {
    ASSERT_FALSE(e.Diagnostics().empty());
    // Only the first diagnostic is compared; any that follow from the same mistake do not matter
    // here.
    EXPECT_EQ(e.Diagnostics()[0].ToString(), c.error) << e.what();
  }
  // Loading stopped partway, and the half-built form must still take down each object and widget
  // it had created.
  delete form;
  EXPECT_EQ(TObject::LiveCount(), objectsBefore);
  EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
}

// The cases cover names that are no value of their type, numbers outside a range, a number where
// True or False belongs, and handlers of the wrong event type. The place reported is that of the
// value, not of the property's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListDefinitionErrors,
    testing::Values(
        BadListCase{"ComboStyle", "Style = csDropDownList", "Style = csSimples",
                    "FListas.form:10:13: unknown value csSimples for TComboBox.Style (a "
                    "TComboBoxStyle)"},
        BadListCase{"DropDownCount", "DropDownCount = 12", "DropDownCount = 0",
                    "FListas.form:12:21: TComboBox.DropDownCount expects a number from 1 to 256, "
                    "found the number 0"},
        BadListCase{"ViewStyle", "ViewStyle = vsReport", "ViewStyle = vsRepot",
                    "FListas.form:29:17: unknown value vsRepot for TListView.ViewStyle (a "
                    "TViewStyle) (did you mean vsReport?)"},
        BadListCase{"ColumnAlignment", "Alignment = taRightJustify", "Alignment = taDireita",
                    "FListas.form:40:21: unknown value taDireita for TListColumn.Alignment (a "
                    "TAlignment)"},
        BadListCase{"ColumnWidth", "Width = 60", "Width = 9000",
                    "FListas.form:42:17: TListColumn.Width expects a number from 0 to 8192, found "
                    "the number 9000"},
        BadListCase{"MultiSelect", "MultiSelect = True", "MultiSelect = 2",
                    "FListas.form:21:19: TListBox.MultiSelect expects True or False, found the "
                    "number 2"},
        BadListCase{"SelectItemHandlerOnColumnClick", "OnColumnClick = lvwItensColumnClick",
                    "OnColumnClick = lvwItensSelectItem",
                    "FListas.form:45:21: handler lvwItensSelectItem of TFListas is a "
                    "TLVSelectItemEvent; TListView.OnColumnClick needs a TLVColumnClickEvent"},
        BadListCase{"NotifyHandlerOnSelectItem", "OnSelectItem = lvwItensSelectItem",
                    "OnSelectItem = cbxUfChange",
                    "FListas.form:44:20: handler cbxUfChange of TFListas is a TNotifyEvent; "
                    "TListView.OnSelectItem needs a TLVSelectItemEvent"},
        BadListCase{"ColumnClickHandlerOnData", "OnData = lvwDadosData",
                    "OnData = lvwItensColumnClick",
                    "FListas.form:63:14: handler lvwItensColumnClick of TFListas is a "
                    "TLVColumnClickEvent; TListView.OnData needs a TLVOwnerDataEvent"},
        BadListCase{"ItemIndex", "TabOrder = 1", "ItemIndex = -2",
                    "FListas.form:22:17: TListBox.ItemIndex expects a number from -1 to "
                    "2147483647, found the number -2"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
