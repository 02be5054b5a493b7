// List controls: a combo box, a list box and a list view that shows rows under a header. Each
// holds its items in its widget's own model, so what the user changed and what code reads are the
// same list. Events run only for what the user does; setting from code raises none.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/widgets/Control.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Strings.h"

class QComboBox;
class QListWidget;
class QTreeView;

enum TComboBoxStyle { csDropDown, csDropDownList };

// A drop-down list of strings, with an edit field above it in csDropDown style.
class TComboBox : public TControl {
 public:
  explicit TComboBox(TComponent* owner);
  ~TComboBox() override;
  static constexpr const char* kClassName = "TComboBox";
  std::string ClassName() const override { return kClassName; }

  // While Sorted, an inserted string goes to its place in order whatever index it was given.
  TStrings& Items();
  // The chosen item, -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  std::string Text() const;
  // Chooses the item with exactly this text; without one, an editable box shows the text and a
  // drop-down list chooses nothing.
  void SetText(const std::string& text);
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle style);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  // Items the open list shows before it scrolls.
  int DropDownCount() const;
  void SetDropDownCount(int count);

  // The user changed the text: typing, or choosing another item.
  TNotifyEvent OnChange;
  // The user chose an item from the list, with the mouse or the keyboard.
  TNotifyEvent OnSelect;

  QComboBox* ComboWidget() const;
  void Loaded() override;

 private:
  class ItemList;
  struct Hooks;
  std::unique_ptr<ItemList> items_;
  std::unique_ptr<Hooks> hooks_;
  TComboBoxStyle style_ = csDropDown;
  bool sorted_ = false;
};

// A scrolling list of strings; one item or, with MultiSelect, several may be selected.
class TListBox : public TControl {
 public:
  explicit TListBox(TComponent* owner);
  ~TListBox() override;
  static constexpr const char* kClassName = "TListBox";
  std::string ClassName() const override { return kClassName; }

  // While Sorted, an inserted string goes to its place in order whatever index it was given.
  TStrings& Items();
  // The item with the focus, which in a single-selection list is the selected one; -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // Extended selection: Shift and Ctrl with the mouse or the arrows select several items.
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value);
  // Whether item `index` is selected; EStringListError outside the list.
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);
  int SelCount() const;
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);

  // The user changed the selection, with the mouse or the keyboard.
  TNotifyEvent OnClick;
  // The user double-clicked an item.
  TNotifyEvent OnDblClick;

  QListWidget* ListWidget() const;
  void Loaded() override;

 private:
  class ItemList;
  struct Hooks;
  std::unique_ptr<ItemList> items_;
  std::unique_ptr<Hooks> hooks_;
  bool multiSelect_ = false;
  bool sorted_ = false;
};

class TListView;

// One column of a list view's header.
class TListColumn : public TObject {
 public:
  explicit TListColumn(TListView* view) : view_(view) {}
  static constexpr const char* kClassName = "TListColumn";
  std::string ClassName() const override { return kClassName; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // Follows the header when the user drags a column's edge.
  int Width() const { return width_; }
  void SetWidth(int width);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  int Index() const;

 private:
  friend class TListView;
  TListView* view_;
  std::string caption_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
};

class TListColumns {
 public:
  explicit TListColumns(TListView* view) : view_(view) {}
  int Count() const { return int(items_.size()); }
  // Throws std::out_of_range naming the index and the count.
  TListColumn& operator[](int index);
  const TListColumn& operator[](int index) const;
  TListColumn& Add();
  void Clear();

 private:
  friend class TListColumn;
  TListView* view_;
  std::vector<std::unique_ptr<TListColumn>> items_;
};

// One row of a list view: the caption in the first column, the sub-items in the next ones.
class TListItem : public TObject {
 public:
  explicit TListItem(TListView* view);
  ~TListItem() override;
  static constexpr const char* kClassName = "TListItem";
  std::string ClassName() const override { return kClassName; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // The texts of the second and later columns.
  TStrings& SubItems() { return subItems_; }
  const TStrings& SubItems() const { return subItems_; }
  // The program's own value for the item, a pointer or a number in the same place.
  void* Data() const { return reinterpret_cast<void*>(data_); }
  void SetData(void* data) { data_ = reinterpret_cast<std::intptr_t>(data); }
  std::intptr_t DataValue() const { return data_; }
  void SetDataValue(std::intptr_t value) { data_ = value; }
  // The row the item shows in.
  int Index() const { return index_; }
  TListView* ListView() const { return view_; }
  bool Selected() const;
  void SetSelected(bool selected);

 private:
  friend class TListView;
  friend class TListItems;
  void Changed();
  TListView* view_;
  std::string caption_;
  TStringList subItems_;
  std::intptr_t data_ = 0;
  int index_ = -1;
};

class TListItems {
 public:
  explicit TListItems(TListView* view) : view_(view) {}
  // In OwnerData mode the count set with SetItemsCount; no item objects exist then.
  int Count() const;
  // Throws std::out_of_range naming the index and the count; not in OwnerData mode.
  TListItem& operator[](int index);
  TListItem& Item(int index) { return (*this)[index]; }
  // Appends an empty item and returns it for the program to fill.
  TListItem& Add();
  void Delete(int index);
  void Clear();

 private:
  friend class TListView;
  TListView* view_;
  std::vector<std::unique_ptr<TListItem>> items_;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

// The list view's events that take more than the sender, each bindable from a definition to a
// handler of its own type.
using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;
using TLVOwnerDataEvent = std::function<void(TObject* Sender, TListItem* Item)>;
template <>
struct EventTypeName<TLVSelectItemEvent> {
  static constexpr const char* value = "TLVSelectItemEvent";
};
template <>
struct EventTypeName<TLVColumnClickEvent> {
  static constexpr const char* value = "TLVColumnClickEvent";
};
template <>
struct EventTypeName<TLVOwnerDataEvent> {
  static constexpr const char* value = "TLVOwnerDataEvent";
};

// Rows of texts under a header of columns (ViewStyle vsReport; the other styles show the captions
// in one column without a header). A header click sorts by that column, as numbers when every
// text in it is an integer; a second click on the same column sorts descending.
//
// With OwnerData the program keeps the data: it sets the count with SetItemsCount, and OnData
// fills a passing item for each row about to be shown, so a million rows cost nothing up front:
// the view takes in rows as the user scrolls towards them (its scroll bar spans the rows reached
// so far), and End, or selecting a row by code, takes in the rows up to it.
// A header click then only raises OnColumnClick; the program sorts its data and calls
// UpdateItems.
class TListView : public TControl {
 public:
  explicit TListView(TComponent* owner);
  ~TListView() override;
  static constexpr const char* kClassName = "TListView";
  std::string ClassName() const override { return kClassName; }

  TListColumns& Columns() { return columns_; }
  TListItems& Items() { return items_; }
  TViewStyle ViewStyle() const { return viewStyle_; }
  void SetViewStyle(TViewStyle style);
  // Selection highlights the whole row rather than the caption only.
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool value);
  // The user may not edit captions (F2, or a click on the selected item).
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  bool GridLines() const { return gridLines_; }
  void SetGridLines(bool value);
  // The selection is not shown while the list has no focus.
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);

  bool OwnerData() const { return ownerData_; }
  // Switching drops the items held so far, or the count.
  void SetOwnerData(bool value);
  // OwnerData mode: the number of rows; OnData fills them when they are shown.
  void SetItemsCount(int count);
  // Shows the data again: in OwnerData mode after the program changed or sorted it.
  void UpdateItems(int first, int last);
  void UpdateItems() { UpdateItems(0, items_.Count() - 1); }

  // The selected row, -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The selected item, nullptr for none. In OwnerData mode an item OnData has just filled,
  // valid until the list asks for another row.
  TListItem* Selected();
  void SetSelected(TListItem* item);
  // The column the rows were last sorted by (-1 none), and whether descending.
  int SortColumn() const { return sortColumn_; }
  bool SortDescending() const { return sortDescending_; }
  // Sorts the items by a column as a header click does; not in OwnerData mode.
  void SortBy(int column, bool descending);

  TLVSelectItemEvent OnSelectItem;
  TLVColumnClickEvent OnColumnClick;
  // OwnerData mode: fill `item` (caption, sub-items, data) for row item->Index().
  TLVOwnerDataEvent OnData;
  TNotifyEvent OnDblClick;

  QTreeView* TreeWidget() const;

 private:
  friend class TListColumn;
  friend class TListColumns;
  friend class TListItem;
  friend class TListItems;
  class Model;
  struct Hooks;
  void ColumnsChanged();
  void ColumnChanged(int index);
  void ItemChanged(const TListItem& item);
  void HeaderClicked(int section);
  void SelectionChanged(const std::vector<int>& deselected, const std::vector<int>& selected);
  // The item of `row`; in OwnerData mode the passing item, filled by OnData unless it already
  // holds that row.
  TListItem& RowItem(int row);
  void DropOwnerItem() { ownerRow_ = -1; }
  // OwnerData mode: Qt's view is told of the first `rows` rows only (at most the count), so
  // it lays out what the user has reached rather than every row; it asks for more as the user
  // scrolls to the end of what it holds.
  void ShowOwnerRows(int rows);

  TListColumns columns_{this};
  TListItems items_{this};
  std::unique_ptr<Model> model_;
  std::unique_ptr<Hooks> hooks_;
  std::unique_ptr<TListItem> ownerItem_;
  int ownerRow_ = -1;
  int ownerCount_ = 0;
  int ownerShown_ = 0;
  TViewStyle viewStyle_ = vsIcon;
  bool rowSelect_ = false;
  bool readOnly_ = false;
  bool gridLines_ = false;
  bool hideSelection_ = true;
  bool ownerData_ = false;
  int sortColumn_ = -1;
  bool sortDescending_ = false;
  // Changes made by code: the widget's signals raise no events meanwhile.
  int quiet_ = 0;
};
