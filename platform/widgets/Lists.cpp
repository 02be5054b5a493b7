#include "platform/widgets/Lists.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeView>
#include <QVarLengthArray>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "platform/widgets/RegistrationSupport.h"
#include "platform/widgets/TextMetrics.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The order of sorted lists and of text columns: letters without regard to case, so "b" follows
// "A"; case decides only between strings that are otherwise equal.
bool SortsBefore(const QString& a, const QString& b) {
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// Where `s` goes in a sorted list: after its equals, so equal strings keep the order they came.
int SortedPosition(const TStrings& list, const QString& s) {
  int low = 0, high = list.Count();
  while (low < high) {
    const int mid = (low + high) / 2;
    if (SortsBefore(s, Q(list.Get(mid))))
      high = mid;
    else
      low = mid + 1;
  }
  return low;
}

// The strings in sorted order, each with the index it had.
std::vector<std::pair<QString, int>> SortedWithOrigin(const TStrings& list) {
  std::vector<std::pair<QString, int>> items;
  for (int i = 0, n = list.Count(); i < n; ++i) items.emplace_back(Q(list.Get(i)), i);
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return SortsBefore(a.first, b.first); });
  return items;
}

std::optional<std::int64_t> ParseInteger(const std::string& s) {
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (first != last && *first == '+') ++first;
  if (first == last) return std::nullopt;
  std::int64_t v = 0;
  const auto [end, error] = std::from_chars(first, last, v);
  if (error != std::errc() || end != last) return std::nullopt;
  return v;
}

// The check TStrings makes, for the controls' own index arguments.
void CheckItemIndex(int index, int limit) {
  if (index < 0 || index >= limit)
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Marks a change made by code for as long as it lives: the widget's signals raise no events.
class Quiet {
 public:
  explicit Quiet(int& counter) : counter_(counter) { ++counter_; }
  ~Quiet() { --counter_; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  int& counter_;
};

Qt::Alignment ToQt(TAlignment a) {
  switch (a) {
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

// ---- TComboBox ----

// What the combo box keeps beside its widget. The connections hang on `context`, which goes
// before the widget does, so no signal reaches a control being destroyed.
struct TComboBox::Hooks {
  QObject context;
  int quiet = 0;
  // The text last seen, so a change is told once whichever signal reports it first.
  QString lastText;
  // Set while loading, applied once the items exist.
  std::optional<int> pendingIndex;
  std::optional<std::string> pendingText;
};

class TComboBox::ItemList : public TStrings {
 public:
  explicit ItemList(TComboBox& owner) : owner_(owner) {}

  int Count() const override { return Box()->count(); }
  std::string Get(int index) const override {
    CheckIndex(index, Count());
    return S(Box()->itemText(index));
  }
  void Insert(int index, const std::string& s) override {
    CheckIndex(index, Count() + 1);
    Quiet quiet(owner_.hooks_->quiet);
    const QString text = Q(s);
    if (owner_.sorted_) index = SortedPosition(*this, text);
    // Qt chooses the first item put into an empty box; nothing is chosen until code or the user
    // chooses, and an editable box keeps what it shows.
    const bool noneChosen = Box()->currentIndex() < 0;
    const QString shown = Box()->currentText();
    Box()->insertItem(index, text);
    if (noneChosen && Box()->currentIndex() >= 0) {
      Box()->setCurrentIndex(-1);
      if (Box()->isEditable()) Box()->setEditText(shown);
    }
    owner_.hooks_->lastText = Box()->currentText();
  }
  void Delete(int index) override {
    CheckIndex(index, Count());
    Quiet quiet(owner_.hooks_->quiet);
    Box()->removeItem(index);
    owner_.hooks_->lastText = Box()->currentText();
  }
  void Clear() override {
    Quiet quiet(owner_.hooks_->quiet);
    Box()->clear();
    owner_.hooks_->lastText = Box()->currentText();
  }
  void Put(int index, const std::string& s) override {
    if (owner_.sorted_) return TStrings::Put(index, s);
    CheckIndex(index, Count());
    Quiet quiet(owner_.hooks_->quiet);
    Box()->setItemText(index, Q(s));
    owner_.hooks_->lastText = Box()->currentText();
  }

  // Puts the items in order, keeping the chosen one chosen.
  void Sort() {
    Quiet quiet(owner_.hooks_->quiet);
    const int chosen = Box()->currentIndex();
    const QString shown = Box()->currentText();
    const auto sorted = SortedWithOrigin(*this);
    Box()->clear();
    int newChosen = -1;
    for (int i = 0; i < int(sorted.size()); ++i) {
      Box()->addItem(sorted[i].first);
      if (sorted[i].second == chosen) newChosen = i;
    }
    Box()->setCurrentIndex(newChosen);
    if (newChosen < 0 && Box()->isEditable()) Box()->setEditText(shown);
    owner_.hooks_->lastText = Box()->currentText();
  }

 private:
  QComboBox* Box() const { return owner_.ComboWidget(); }
  TComboBox& owner_;
};

TComboBox::TComboBox(TComponent* owner)
    : TControl(owner, [](TControl&) -> QWidget* { return new QComboBox; }),
      items_(std::make_unique<ItemList>(*this)),
      hooks_(std::make_unique<Hooks>()) {
  QComboBox* box = ComboWidget();
  box->setEditable(true);
  // Enter in the edit field only confirms the text; the program decides what the list holds.
  box->setInsertPolicy(QComboBox::NoInsert);
  SetWidth(145);
  SetHeight(21);
  auto textChanged = [this](const QString& text) {
    if (text == hooks_->lastText) return;
    hooks_->lastText = text;
    if (hooks_->quiet == 0 && OnChange) Guarded([&] { OnChange(this); });
  };
  QObject::connect(box, &QComboBox::currentTextChanged, &hooks_->context, textChanged);
  QObject::connect(box, &QComboBox::editTextChanged, &hooks_->context, textChanged);
  QObject::connect(box, &QComboBox::activated, &hooks_->context, [this](int) {
    if (hooks_->quiet == 0 && OnSelect) Guarded([&] { OnSelect(this); });
  });
}

TComboBox::~TComboBox() { hooks_.reset(); }

QComboBox* TComboBox::ComboWidget() const { return static_cast<QComboBox*>(Widget()); }

TStrings& TComboBox::Items() { return *items_; }

int TComboBox::ItemIndex() const {
  // Once the user types over an item's text in the edit field, no item is chosen.
  const QComboBox* box = ComboWidget();
  const int index = box->currentIndex();
  if (index >= 0 && box->isEditable() && box->currentText() != box->itemText(index)) return -1;
  return index;
}

void TComboBox::SetItemIndex(int index) {
  if (Loading()) {
    hooks_->pendingIndex = index;
    return;
  }
  if (index != -1) CheckItemIndex(index, items_->Count());
  Quiet quiet(hooks_->quiet);
  ComboWidget()->setCurrentIndex(index);
  hooks_->lastText = ComboWidget()->currentText();
}

std::string TComboBox::Text() const { return S(ComboWidget()->currentText()); }

void TComboBox::SetText(const std::string& text) {
  if (Loading()) {
    hooks_->pendingText = text;
    return;
  }
  Quiet quiet(hooks_->quiet);
  QComboBox* box = ComboWidget();
  const int found = box->findText(Q(text), Qt::MatchFixedString | Qt::MatchCaseSensitive);
  box->setCurrentIndex(found);
  if (found < 0 && box->isEditable()) box->setEditText(Q(text));
  hooks_->lastText = box->currentText();
}

void TComboBox::SetStyle(TComboBoxStyle style) {
  style_ = style;
  Quiet quiet(hooks_->quiet);
  QComboBox* box = ComboWidget();
  const bool editable = style == csDropDown;
  if (box->isEditable() == editable) return;
  box->setEditable(editable);
  if (editable) box->setInsertPolicy(QComboBox::NoInsert);
  hooks_->lastText = box->currentText();
}

void TComboBox::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  sorted_ = sorted;
  if (sorted_) items_->Sort();
}

int TComboBox::DropDownCount() const { return ComboWidget()->maxVisibleItems(); }
void TComboBox::SetDropDownCount(int count) { ComboWidget()->setMaxVisibleItems(count); }

void TComboBox::Loaded() {
  TControl::Loaded();
  auto index = std::exchange(hooks_->pendingIndex, std::nullopt);
  auto text = std::exchange(hooks_->pendingText, std::nullopt);
  if (index && *index >= -1 && *index < items_->Count()) SetItemIndex(*index);
  if (text) SetText(*text);
}

// ---- TListBox ----

struct TListBox::Hooks {
  QObject context;
  int quiet = 0;
  std::optional<int> pendingIndex;
};

class TListBox::ItemList : public TStrings {
 public:
  explicit ItemList(TListBox& owner) : owner_(owner) {}

  int Count() const override { return List()->count(); }
  std::string Get(int index) const override {
    CheckIndex(index, Count());
    return S(List()->item(index)->text());
  }
  void Insert(int index, const std::string& s) override {
    CheckIndex(index, Count() + 1);
    Quiet quiet(owner_.hooks_->quiet);
    const QString text = Q(s);
    if (owner_.sorted_) index = SortedPosition(*this, text);
    List()->insertItem(index, text);
  }
  void Delete(int index) override {
    CheckIndex(index, Count());
    Quiet quiet(owner_.hooks_->quiet);
    delete List()->takeItem(index);
  }
  void Clear() override {
    Quiet quiet(owner_.hooks_->quiet);
    List()->clear();
  }
  void Put(int index, const std::string& s) override {
    if (owner_.sorted_) return TStrings::Put(index, s);
    CheckIndex(index, Count());
    List()->item(index)->setText(Q(s));
  }

  // Puts the items in order; the items themselves move, so selection and focus go with them.
  void Sort() {
    Quiet quiet(owner_.hooks_->quiet);
    QListWidget* list = List();
    const auto sorted = SortedWithOrigin(*this);
    std::vector<QListWidgetItem*> items;
    for (const auto& [text, origin] : sorted) items.push_back(list->item(origin));
    QListWidgetItem* current = list->currentItem();
    std::vector<bool> selected;
    for (QListWidgetItem* item : items) selected.push_back(item->isSelected());
    while (list->count() > 0) list->takeItem(0);
    for (QListWidgetItem* item : items) list->addItem(item);
    if (current) list->setCurrentItem(current, QItemSelectionModel::NoUpdate);
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->setSelected(selected[i]);
  }

 private:
  QListWidget* List() const { return owner_.ListWidget(); }
  TListBox& owner_;
};

namespace {

// The height a list box's row needs beyond its font's line so that the ink of accented capitals
// and of descenders stays inside it: the style centres an item's text on the row and clips it
// there, so twice the larger overshoot.
int InkRoom(const QFont& font) {
  const InkOvershoot overshoot = MeasureInkOvershoot(font);
  return 2 * std::max(overshoot.above, overshoot.below);
}

// A list box's rows, as tall as the style makes them plus the room their ink needs.
class ListBoxDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rheight() += InkRoom(option.font);
    return size;
  }
};

}  // namespace

TListBox::TListBox(TComponent* owner)
    : TControl(owner, [](TControl&) -> QWidget* { return new QListWidget; }),
      items_(std::make_unique<ItemList>(*this)),
      hooks_(std::make_unique<Hooks>()) {
  QListWidget* list = ListWidget();
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setUniformItemSizes(true);
  list->setItemDelegate(new ListBoxDelegate(list));
  SetWidth(121);
  SetHeight(97);
  QObject::connect(list, &QListWidget::itemSelectionChanged, &hooks_->context, [this] {
    if (hooks_->quiet == 0 && OnClick) Guarded([&] { OnClick(this); });
  });
  QObject::connect(list, &QListWidget::itemDoubleClicked, &hooks_->context,
                   [this](QListWidgetItem*) {
                     if (hooks_->quiet == 0 && OnDblClick) Guarded([&] { OnDblClick(this); });
                   });
}

TListBox::~TListBox() { hooks_.reset(); }

QListWidget* TListBox::ListWidget() const { return static_cast<QListWidget*>(Widget()); }

TStrings& TListBox::Items() { return *items_; }

int TListBox::ItemIndex() const { return ListWidget()->currentRow(); }

void TListBox::SetItemIndex(int index) {
  if (Loading()) {
    hooks_->pendingIndex = index;
    return;
  }
  if (index != -1) CheckItemIndex(index, items_->Count());
  Quiet quiet(hooks_->quiet);
  QListWidget* list = ListWidget();
  if (index == -1) {
    if (!multiSelect_) list->clearSelection();
    list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    return;
  }
  // A single-selection list selects what has the focus; a multiple one keeps its selection.
  list->setCurrentRow(
      index, multiSelect_ ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
  list->scrollToItem(list->item(index));
}

void TListBox::SetMultiSelect(bool value) {
  if (value == multiSelect_) return;
  multiSelect_ = value;
  Quiet quiet(hooks_->quiet);
  QListWidget* list = ListWidget();
  list->setSelectionMode(value ? QAbstractItemView::ExtendedSelection
                               : QAbstractItemView::SingleSelection);
  // One selected item at most: keep the one with the focus.
  if (!value) {
    const int current = list->currentRow();
    list->clearSelection();
    if (current >= 0) list->item(current)->setSelected(true);
  }
}

bool TListBox::Selected(int index) const {
  CheckItemIndex(index, items_->Count());
  return ListWidget()->item(index)->isSelected();
}

void TListBox::SetSelected(int index, bool selected) {
  CheckItemIndex(index, items_->Count());
  Quiet quiet(hooks_->quiet);
  QListWidget* list = ListWidget();
  if (selected && !multiSelect_)
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  else
    list->item(index)->setSelected(selected);
}

int TListBox::SelCount() const { return int(ListWidget()->selectedItems().size()); }

void TListBox::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  sorted_ = sorted;
  if (sorted_) items_->Sort();
}

void TListBox::Loaded() {
  TControl::Loaded();
  auto index = std::exchange(hooks_->pendingIndex, std::nullopt);
  if (index && *index >= -1 && *index < items_->Count()) SetItemIndex(*index);
}

// ---- TListView ----

// The rows as Qt's view reads them. In OwnerData mode each row is asked for while it is shown,
// through the one passing item; no row is kept.
class TListView::Model : public QAbstractTableModel {
 public:
  explicit Model(TListView& view) : view_(view) {}

  int rowCount(const QModelIndex& parent) const override {
    if (parent.isValid()) return 0;
    return view_.ownerData_ ? view_.ownerShown_ : view_.items_.Count();
  }
  // OwnerData mode: Qt asks for more when its scroll bar reaches the end of the rows it holds.
  // It also asks on every layout of the rows (a column resized, rows changed); there is more
  // only when the user is at the end, so the rows held do not grow without being reached.
  bool canFetchMore(const QModelIndex& parent) const override {
    if (parent.isValid() || !view_.ownerData_ || view_.ownerShown_ >= view_.ownerCount_)
      return false;
    const QScrollBar* bar = view_.TreeWidget()->verticalScrollBar();
    return bar->value() >= bar->maximum();
  }
  void fetchMore(const QModelIndex& parent) override {
    if (parent.isValid()) return;
    // Doubling keeps the relayouts of a scroll to the end of a million rows to a few.
    view_.ShowOwnerRows(int(std::min<std::int64_t>(
        INT32_MAX, std::max<std::int64_t>(kOwnerRowsFirst, 2 * std::int64_t(view_.ownerShown_)))));
  }
  // The rows Qt is told of first: several screens, laid out in a fraction of a millisecond.
  static constexpr int kOwnerRowsFirst = 256;
  int columnCount(const QModelIndex& parent) const override {
    if (parent.isValid()) return 0;
    return view_.viewStyle_ == vsReport ? std::max(1, view_.columns_.Count()) : 1;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= view_.items_.Count()) return {};
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return Q(CellText(view_.RowItem(index.row()), index.column()));
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(ToQt(ColumnAlignment(index.column())));
      default:
        return {};
    }
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || index.column() != 0 || view_.ownerData_) return false;
    view_.items_[index.row()].SetCaption(S(value.toString()));
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (index.column() == 0 && !view_.readOnly_ && !view_.ownerData_) f |= Qt::ItemIsEditable;
    return f;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section >= view_.columns_.Count()) return {};
    if (role == Qt::DisplayRole) return Q(view_.columns_[section].Caption());
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue(ToQt(view_.columns_[section].Alignment()));
    return {};
  }

  static std::string CellText(const TListItem& item, int column) {
    if (column == 0) return item.Caption();
    return column - 1 < item.SubItems().Count() ? item.SubItems().Get(column - 1) : std::string();
  }
  TAlignment ColumnAlignment(int column) const {
    return column < view_.columns_.Count() ? view_.columns_[column].Alignment() : taLeftJustify;
  }

  // The view's own changes, told to Qt.
  using QAbstractTableModel::beginInsertRows;
  using QAbstractTableModel::beginRemoveRows;
  using QAbstractTableModel::beginResetModel;
  using QAbstractTableModel::changePersistentIndexList;
  using QAbstractTableModel::endInsertRows;
  using QAbstractTableModel::endRemoveRows;
  using QAbstractTableModel::endResetModel;
  using QAbstractTableModel::persistentIndexList;

 private:
  TListView& view_;
};

namespace {

// Paints a cell as the style's item view does, with the list view's choices: only the caption
// shows the selection unless the whole row does, none shows it while the list has no focus and
// hides it, and grid lines run along each cell's right and bottom edges. The text is laid out
// once per cell (the style's own path lays it out three times: to size, to elide and to draw),
// which is most of the time a screen of rows takes to paint.
class ListViewDelegate : public QStyledItemDelegate {
 public:
  ListViewDelegate(const TListView& view, QObject* parent)
      : QStyledItemDelegate(parent), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const bool unfocused = option.widget && !option.widget->hasFocus();
    if ((!view_.RowSelect() && index.column() > 0) || (view_.HideSelection() && unfocused))
      o.state &= ~QStyle::State_Selected;
    const QWidget* widget = o.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    painter->save();
    painter->setClipRect(o.rect);
    if (o.state & QStyle::State_Selected || o.backgroundBrush.style() != Qt::NoBrush ||
        !PlainItems(style))
      style->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, painter, widget);
    if (!o.text.isEmpty()) {
      painter->setPen(o.palette.color(TextGroup(o.state), o.state & QStyle::State_Selected
                                                              ? QPalette::HighlightedText
                                                              : QPalette::Text));
      DrawText(painter, o, style);
    }
    if (o.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(o);
      focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &o, widget);
      focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
      focus.backgroundColor = o.palette.color(
          o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
          o.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
    DrawGridLines(painter, o.rect, option.palette);
  }

  // Paints a row none of whose cells shows a selection or the focus, as paint() paints each of
  // its cells, leaving out what draws nothing for such a row under a plain style: the view's
  // per-cell set-up, the row's panel and the item's. The model gives each cell a text and an
  // alignment only. Returns false, having painted nothing, for any other row.
  bool PaintPlainRow(QPainter* painter, const QStyleOptionViewItem& option,
                     const QModelIndex& index, const QTreeView& tree) const {
    QStyle* style = tree.style();
    if (!PlainItems(style) || tree.alternatingRowColors() || tree.rootIsDecorated() ||
        tree.isFirstColumnSpanned(index.row(), index.parent()) || painter->hasClipping() ||
        tree.selectionModel()->rowIntersectsSelection(index.row(), index.parent()) ||
        (tree.hasFocus() && tree.currentIndex().row() == index.row()))
      return false;
    const QAbstractItemModel* model = index.model();
    QStyleOptionViewItem o(option);
    o.features = QStyleOptionViewItem::HasDisplay;
    // The view paints each cell with its palette's current group set this way.
    if (o.state & QStyle::State_Enabled)
      o.palette.setCurrentColorGroup(o.state & QStyle::State_Active ? QPalette::Active
                                                                    : QPalette::Inactive);
    const QHeaderView* header = tree.header();
    const int viewWidth = tree.viewport()->width();
    painter->save();
    painter->setPen(o.palette.color(TextGroup(o.state), QPalette::Text));
    QVarLengthArray<QRect, 16> cells;
    for (int visual = 0, count = header->count(); visual < count; ++visual) {
      const int column = header->logicalIndex(visual);
      if (header->isSectionHidden(column)) continue;
      const QRect cell(tree.columnViewportPosition(column), option.rect.y(),
                       header->sectionSize(column), option.rect.height());
      if (cell.right() < 0 || cell.left() >= viewWidth) continue;
      cells.push_back(cell);
      const QModelIndex at = model->index(index.row(), column, index.parent());
      o.text = displayText(model->data(at, Qt::DisplayRole), o.locale);
      if (o.text.isEmpty()) continue;
      const QVariant alignment = model->data(at, Qt::TextAlignmentRole);
      o.displayAlignment =
          alignment.isValid() ? Qt::Alignment(alignment.toInt()) : option.displayAlignment;
      o.rect = cell;
      painter->setClipRect(cell);
      DrawText(painter, o, style);
    }
    painter->restore();
    // Each cell's lines lie inside it, so no other cell's text reaches them.
    for (const QRect& cell : cells) DrawGridLines(painter, cell, o.palette);
    return true;
  }

  // Every row is as tall as a line of the font, so an OwnerData list is not asked for a row
  // only to measure it; and taller by what the font's accents and descenders reach past its line
  // (a small font's accented capitals do), which DrawText leaves clear above and below the text:
  // a cell clips its text to its row, and the text must show whole.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size;
    if (!view_.OwnerData()) {
      size = QStyledItemDelegate::sizeHint(option, index);
    } else {
      const QWidget* widget = option.widget;
      QStyle* style = widget ? widget->style() : QApplication::style();
      // Kept, as the style lays out a text to answer, and the view asks on every layout.
      if (style != rowSizeStyle_ || option.font != rowSizeFont_ ||
          option.fontMetrics.height() != rowSizeFontHeight_) {
        QStyleOptionViewItem o(option);
        o.features = QStyleOptionViewItem::HasDisplay;
        o.text = QStringLiteral("Xg");
        o.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        rowSize_ = style->sizeFromContents(QStyle::CT_ItemViewItem, &o, QSize(), widget);
        rowSizeStyle_ = style;
        rowSizeFont_ = option.font;
        rowSizeFontHeight_ = option.fontMetrics.height();
      }
      size = rowSize_;
    }
    const InkOvershoot overshoot = MeasureInkOvershoot(option.font);
    size.rheight() += overshoot.above + overshoot.below;
    return size;
  }

 private:
  static QPalette::ColorGroup TextGroup(QStyle::State state) {
    if (!(state & QStyle::State_Enabled)) return QPalette::Disabled;
    return state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
  }

  // Lines along the cell's right and bottom edges, when the list shows a grid.
  void DrawGridLines(QPainter* painter, const QRect& cell, const QPalette& palette) const {
    if (!view_.GridLines()) return;
    painter->save();
    painter->setPen(palette.color(QPalette::Midlight));
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->restore();
  }

  // One line, within the style's margins, aligned as the column is and elided at the end
  // when it does not fit.
  void DrawText(QPainter* painter, const QStyleOptionViewItem& o, const QStyle* style) const {
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
    QRect rect = o.rect.adjusted(margin, 0, -margin, 0);
    const Shaped& shaped = Shape(o, rect.width());
    // Clear of the row's edges by what accents and descenders take beyond the line.
    rect.adjust(0, overshoot_.above, 0, -overshoot_.below);
    const QRect at = QStyle::alignedRect(o.direction, o.displayAlignment, shaped.size, rect);
    // The line places its text within the cell's width by the alignment; only the height is
    // placed here.
    const QPointF origin(rect.left(), at.top());
    shaped.layout->lineAt(0).draw(painter, origin);
  }

  // A cell's text shaped to fit a width, as one line placed as the column aligns it. The layout
  // keeps its shaping and draws it straight, which costs less than its glyphs taken out as runs.
  struct Shaped {
    std::unique_ptr<QTextLayout> layout;
    QSize size;
  };

  // Shapes a cell's text, or finds it shaped: cities, states and yes/no columns repeat down a
  // list, and shaping is most of what a cell costs to paint.
  const Shaped& Shape(const QStyleOptionViewItem& o, int width) const {
    if (!overshootKnown_ || o.font != cacheFont_) {
      cache_.clear();
      cacheFont_ = o.font;
      overshoot_ = MeasureInkOvershoot(o.font);
      overshootKnown_ = true;
    }
    const ShapedKey key{o.text, width, int(o.displayAlignment), int(o.direction),
                        int(o.textElideMode)};
    if (auto found = cache_.find(key); found != cache_.end()) return found->second;
    if (cache_.size() >= kShapedCacheSize) cache_.clear();
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(o.direction);
    textOption.setAlignment(QStyle::visualAlignment(o.direction, o.displayAlignment));
    QString text = o.text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    for (bool elided = false;; elided = true) {
      auto layout = std::make_unique<QTextLayout>(text, o.font);
      layout->setTextOption(textOption);
      layout->setCacheEnabled(true);
      layout->beginLayout();
      QTextLine line = layout->createLine();
      line.setLineWidth(width);
      line.setPosition(QPointF(0, 0));
      const bool oneLine = !layout->createLine().isValid();
      layout->endLayout();
      if (!elided && (line.naturalTextWidth() > width || !oneLine)) {
        text = o.fontMetrics.elidedText(QString(o.text).replace(QLatin1Char('\n'), ' '),
                                        o.textElideMode, width);
        continue;
      }
      Shaped shaped{std::move(layout),
                    QSize(int(std::ceil(line.naturalTextWidth())), int(std::ceil(line.height())))};
      return cache_.emplace(key, std::move(shaped)).first->second;
    }
  }

  // Whether the style paints an item's panel only for a selection or a background brush, and a
  // row's panel only for a selection or alternate rows, so the calls, which work out the style's
  // colours each time, can be left out for the others.
  bool PlainItems(const QStyle* style) const {
    if (style != plainChecked_) {
      const QByteArray name = style->metaObject()->className();
      plainItems_ = name == "QFusionStyle" || name == "QWindowsStyle";
      plainChecked_ = style;
    }
    return plainItems_;
  }
  mutable const QStyle* plainChecked_ = nullptr;
  mutable bool plainItems_ = false;

  mutable QSize rowSize_;
  mutable const QStyle* rowSizeStyle_ = nullptr;
  mutable QFont rowSizeFont_;
  mutable int rowSizeFontHeight_ = 0;

  struct ShapedKey {
    QString text;
    int width, alignment, direction, elide;
    bool operator==(const ShapedKey&) const = default;
  };
  struct ShapedKeyHash {
    std::size_t operator()(const ShapedKey& k) const {
      return qHashMulti(0, k.text, k.width, k.alignment, k.direction, k.elide);
    }
  };
  // A few screens of distinct texts; emptied when full rather than aged, which keeps a lookup
  // to one hash.
  static constexpr std::size_t kShapedCacheSize = 512;
  mutable std::unordered_map<ShapedKey, Shaped, ShapedKeyHash> cache_;
  mutable QFont cacheFont_;
  mutable InkOvershoot overshoot_;
  mutable bool overshootKnown_ = false;

  const TListView& view_;
};

// The list view's Qt view. Most rows of a screen show neither the selection nor the focus; the
// delegate paints those in one go, without the view's set-up and style calls for each cell.
class ListTree : public QTreeView {
 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
    const auto* delegate = dynamic_cast<const ListViewDelegate*>(itemDelegate());
    if (!delegate || !delegate->PaintPlainRow(painter, option, index, *this))
      QTreeView::drawRow(painter, option, index);
  }
};

// Drops the passing item before each paint, so a repaint (Invalidate) asks OnData again.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(std::function<void()> beforePaint) : beforePaint_(std::move(beforePaint)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) beforePaint_();
    return false;
  }

 private:
  std::function<void()> beforePaint_;
};

// Runs `beforeEnd` before the view moves to its last row, so End reaches the last of all rows.
class EndKeyWatch : public QObject {
 public:
  explicit EndKeyWatch(std::function<void()> beforeEnd) : beforeEnd_(std::move(beforeEnd)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_End)
      beforeEnd_();
    return false;
  }

 private:
  std::function<void()> beforeEnd_;
};

}  // namespace

struct TListView::Hooks {
  Hooks(std::function<void()> beforePaint, std::function<void()> beforeEnd)
      : paintWatch(std::move(beforePaint)), endKeyWatch(std::move(beforeEnd)) {}
  QObject context;
  PaintWatch paintWatch;
  EndKeyWatch endKeyWatch;
};

void TListColumn::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (view_) view_->ColumnChanged(Index());
}

void TListColumn::SetWidth(int width) {
  width_ = std::max(0, width);
  if (view_) view_->ColumnChanged(Index());
}

void TListColumn::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  if (view_) view_->ColumnChanged(Index());
}

int TListColumn::Index() const {
  const auto& all = view_->columns_.items_;
  for (int i = 0; i < int(all.size()); ++i)
    if (all[i].get() == this) return i;
  return -1;
}

TListColumn& TListColumns::operator[](int index) {
  if (index < 0 || index >= Count())
    throw std::out_of_range("column index " + std::to_string(index) + " out of range (count " +
                            std::to_string(Count()) + ")");
  return *items_[index];
}

const TListColumn& TListColumns::operator[](int index) const {
  return const_cast<TListColumns&>(*this)[index];
}

TListColumn& TListColumns::Add() {
  items_.push_back(std::make_unique<TListColumn>(view_));
  view_->ColumnsChanged();
  return *items_.back();
}

void TListColumns::Clear() {
  items_.clear();
  view_->ColumnsChanged();
}

TListItem::TListItem(TListView* view) : view_(view) {
  subItems_.OnChange = [this] { Changed(); };
}

TListItem::~TListItem() = default;

void TListItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  Changed();
}

void TListItem::Changed() {
  if (view_) view_->ItemChanged(*this);
}

bool TListItem::Selected() const { return view_ && index_ >= 0 && view_->ItemIndex() == index_; }

void TListItem::SetSelected(bool selected) {
  if (!view_ || index_ < 0) return;
  if (selected)
    view_->SetItemIndex(index_);
  else if (view_->ItemIndex() == index_)
    view_->SetItemIndex(-1);
}

int TListItems::Count() const {
  return view_->ownerData_ ? view_->ownerCount_ : int(items_.size());
}

TListItem& TListItems::operator[](int index) {
  if (view_->ownerData_)
    throw std::logic_error("an OwnerData list view holds no items; OnData fills each row");
  if (index < 0 || index >= Count())
    throw std::out_of_range("list item index " + std::to_string(index) + " out of range (count " +
                            std::to_string(Count()) + ")");
  return *items_[index];
}

TListItem& TListItems::Add() {
  if (view_->ownerData_)
    throw std::logic_error("an OwnerData list view holds no items; set the count instead");
  const int row = int(items_.size());
  Quiet quiet(view_->quiet_);
  view_->model_->beginInsertRows({}, row, row);
  items_.push_back(std::make_unique<TListItem>(view_));
  items_.back()->index_ = row;
  view_->model_->endInsertRows();
  return *items_.back();
}

void TListItems::Delete(int index) {
  (*this)[index];  // checks the mode and the index
  Quiet quiet(view_->quiet_);
  view_->model_->beginRemoveRows({}, index, index);
  items_.erase(items_.begin() + index);
  for (int i = index; i < int(items_.size()); ++i) items_[i]->index_ = i;
  view_->model_->endRemoveRows();
}

void TListItems::Clear() {
  Quiet quiet(view_->quiet_);
  view_->model_->beginResetModel();
  items_.clear();
  if (view_->ownerData_) view_->ownerCount_ = view_->ownerShown_ = 0;
  view_->DropOwnerItem();
  view_->model_->endResetModel();
}

TListView::TListView(TComponent* owner)
    : TControl(owner, [](TControl&) -> QWidget* { return new ListTree; }),
      model_(std::make_unique<Model>(*this)),
      hooks_(std::make_unique<Hooks>([this] { DropOwnerItem(); },
                                     [this] {
                                       if (ownerData_) ShowOwnerRows(ownerCount_);
                                     })),
      ownerItem_(std::make_unique<TListItem>(this)) {
  QTreeView* tree = TreeWidget();
  tree->setRootIsDecorated(false);
  tree->setItemsExpandable(false);
  // Every row is as tall as the first, so Qt measures one row, not a million.
  tree->setUniformRowHeights(true);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree->setItemDelegate(new ListViewDelegate(*this, tree));
  tree->setModel(model_.get());
  tree->header()->setStretchLastSection(false);
  // A column is as wide as it was given, however large the font: Qt's own least width grows
  // with the header's font, and would widen a narrow column only when the font came first.
  tree->header()->setMinimumSectionSize(0);
  tree->header()->setSectionsClickable(true);
  tree->header()->setSectionsMovable(false);
  tree->viewport()->installEventFilter(&hooks_->paintWatch);
  tree->installEventFilter(&hooks_->endKeyWatch);
  SetWidth(250);
  SetHeight(150);
  SetViewStyle(vsIcon);
  SetReadOnly(false);

  QObject::connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, &hooks_->context,
                   [this](const QItemSelection& selected, const QItemSelection& deselected) {
                     if (quiet_ > 0) return;
                     auto rows = [](const QItemSelection& s) {
                       std::vector<int> r;
                       for (const QItemSelectionRange& range : s)
                         for (int row = range.top(); row <= range.bottom(); ++row)
                           if (std::find(r.begin(), r.end(), row) == r.end()) r.push_back(row);
                       return r;
                     };
                     SelectionChanged(rows(deselected), rows(selected));
                   });
  QObject::connect(tree, &QTreeView::doubleClicked, &hooks_->context, [this](const QModelIndex&) {
    if (OnDblClick) Guarded([&] { OnDblClick(this); });
  });
  QObject::connect(tree->header(), &QHeaderView::sectionClicked, &hooks_->context,
                   [this](int section) { HeaderClicked(section); });
  QObject::connect(tree->header(), &QHeaderView::sectionResized, &hooks_->context,
                   [this](int section, int, int size) {
                     if (section < columns_.Count()) columns_[section].width_ = size;
                   });
}

TListView::~TListView() {
  hooks_.reset();
  if (QTreeView* tree = TreeWidget()) tree->setModel(nullptr);
}

QTreeView* TListView::TreeWidget() const { return static_cast<QTreeView*>(Widget()); }

void TListView::SetViewStyle(TViewStyle style) {
  Quiet quiet(quiet_);
  model_->beginResetModel();
  viewStyle_ = style;
  model_->endResetModel();
  TreeWidget()->setHeaderHidden(style != vsReport);
  ColumnsChanged();
}

void TListView::SetRowSelect(bool value) {
  rowSelect_ = value;
  // The style marks the focused row too; it spans the same cells as the selection.
  TreeWidget()->setAllColumnsShowFocus(value);
  TreeWidget()->viewport()->update();
}

void TListView::SetReadOnly(bool value) {
  readOnly_ = value;
  TreeWidget()->setEditTriggers(value ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::SelectedClicked);
}

void TListView::SetGridLines(bool value) {
  gridLines_ = value;
  TreeWidget()->viewport()->update();
}

void TListView::SetHideSelection(bool value) {
  hideSelection_ = value;
  TreeWidget()->viewport()->update();
}

void TListView::SetOwnerData(bool value) {
  if (value == ownerData_) return;
  Quiet quiet(quiet_);
  model_->beginResetModel();
  items_.items_.clear();
  ownerCount_ = 0;
  ownerShown_ = 0;
  ownerData_ = value;
  sortColumn_ = -1;
  DropOwnerItem();
  model_->endResetModel();
  // The program sorts its own data, and shows which way with its own means.
  TreeWidget()->header()->setSortIndicatorShown(false);
}

void TListView::SetItemsCount(int count) {
  if (count < 0) throw std::out_of_range("item count " + std::to_string(count) + " is negative");
  if (!ownerData_) {
    items_.items_.reserve(count);
    return;
  }
  Quiet quiet(quiet_);
  DropOwnerItem();
  // The rows reached so far stay reached (a refresh keeps the scroll position), within the
  // new count; a list that had fewer starts with the first rows.
  ownerCount_ = count;
  const int shown = std::min(count, std::max(ownerShown_, Model::kOwnerRowsFirst));
  if (shown > ownerShown_) {
    model_->beginInsertRows({}, ownerShown_, shown - 1);
    ownerShown_ = shown;
    model_->endInsertRows();
  } else if (shown < ownerShown_) {
    model_->beginRemoveRows({}, shown, ownerShown_ - 1);
    ownerShown_ = shown;
    model_->endRemoveRows();
  }
}

void TListView::ShowOwnerRows(int rows) {
  rows = std::min(rows, ownerCount_);
  if (rows <= ownerShown_) return;
  Quiet quiet(quiet_);
  model_->beginInsertRows({}, ownerShown_, rows - 1);
  ownerShown_ = rows;
  model_->endInsertRows();
}

void TListView::UpdateItems(int first, int last) {
  DropOwnerItem();
  first = std::max(0, first);
  last = std::min(last, model_->rowCount({}) - 1);
  if (first <= last)
    emit model_->dataChanged(model_->index(first, 0),
                             model_->index(last, model_->columnCount({}) - 1));
  TreeWidget()->viewport()->update();
}

int TListView::ItemIndex() const {
  const QModelIndexList rows = TreeWidget()->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TListView::SetItemIndex(int index) {
  if (index < -1 || index >= items_.Count())
    throw std::out_of_range("list item index " + std::to_string(index) + " out of range (count " +
                            std::to_string(items_.Count()) + ")");
  if (ownerData_) ShowOwnerRows(index + 1);
  Quiet quiet(quiet_);
  QTreeView* tree = TreeWidget();
  if (index == -1) {
    tree->selectionModel()->clearSelection();
    return;
  }
  const QModelIndex at = model_->index(index, 0);
  tree->selectionModel()->setCurrentIndex(
      at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  tree->scrollTo(at);
}

TListItem* TListView::Selected() {
  const int row = ItemIndex();
  return row < 0 ? nullptr : &RowItem(row);
}

void TListView::SetSelected(TListItem* item) {
  if (item && item->view_ != this) throw std::invalid_argument("the item is not this list's");
  SetItemIndex(item ? item->index_ : -1);
}

TListItem& TListView::RowItem(int row) {
  if (!ownerData_) return *items_.items_[row];
  if (ownerRow_ != row) {
    TListItem& item = *ownerItem_;
    item.caption_.clear();
    item.subItems_.Clear();
    item.data_ = 0;
    item.index_ = row;
    ownerRow_ = row;
    if (OnData) Guarded([&] { OnData(this, &item); });
  }
  return *ownerItem_;
}

void TListView::SortBy(int column, bool descending) {
  if (ownerData_)
    throw std::logic_error("an OwnerData list view is sorted by the program that holds the data");
  auto& items = items_.items_;
  std::vector<std::pair<TListItem*, std::string>> keyed;
  keyed.reserve(items.size());
  bool numeric = !items.empty();
  for (const auto& item : items) {
    keyed.emplace_back(item.get(), Model::CellText(*item, column));
    numeric = numeric && ParseInteger(keyed.back().second).has_value();
  }
  Quiet quiet(quiet_);
  emit model_->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  if (numeric) {
    std::vector<std::pair<std::int64_t, TListItem*>> byNumber;
    for (const auto& [item, text] : keyed) byNumber.emplace_back(*ParseInteger(text), item);
    std::stable_sort(byNumber.begin(), byNumber.end(), [descending](const auto& a, const auto& b) {
      return descending ? b.first < a.first : a.first < b.first;
    });
    for (std::size_t i = 0; i < byNumber.size(); ++i) keyed[i].first = byNumber[i].second;
  } else {
    std::vector<std::pair<QString, TListItem*>> byText;
    for (const auto& [item, text] : keyed) byText.emplace_back(Q(text), item);
    std::stable_sort(byText.begin(), byText.end(), [descending](const auto& a, const auto& b) {
      return descending ? SortsBefore(b.first, a.first) : SortsBefore(a.first, b.first);
    });
    for (std::size_t i = 0; i < byText.size(); ++i) keyed[i].first = byText[i].second;
  }
  // Reorder the owned items and move Qt's indexes (selection, focus) with them.
  std::vector<int> newRow(items.size());
  std::vector<std::unique_ptr<TListItem>> reordered(items.size());
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    TListItem* item = keyed[i].first;
    newRow[item->index_] = int(i);
    reordered[i] = std::move(items[item->index_]);
  }
  items = std::move(reordered);
  for (int i = 0; i < int(items.size()); ++i) items[i]->index_ = i;
  const QModelIndexList from = model_->persistentIndexList();
  QModelIndexList to;
  for (const QModelIndex& index : from)
    to.append(model_->index(newRow[index.row()], index.column()));
  model_->changePersistentIndexList(from, to);
  emit model_->layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  sortColumn_ = column;
  sortDescending_ = descending;
  QHeaderView* header = TreeWidget()->header();
  header->setSortIndicatorShown(true);
  header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TListView::ColumnsChanged() {
  Quiet quiet(quiet_);
  model_->beginResetModel();
  model_->endResetModel();
  for (int i = 0; i < columns_.Count(); ++i) ColumnChanged(i);
}

void TListView::ColumnChanged(int index) {
  if (index < 0 || index >= model_->columnCount({})) return;
  QHeaderView* header = TreeWidget()->header();
  header->resizeSection(index, columns_[index].width_);
  emit model_->headerDataChanged(Qt::Horizontal, index, index);
  if (!ownerData_ && !items_.items_.empty())
    emit model_->dataChanged(model_->index(0, index),
                             model_->index(int(items_.items_.size()) - 1, index));
}

void TListView::ItemChanged(const TListItem& item) {
  if (ownerData_ || &item == ownerItem_.get() || item.index_ < 0) return;
  emit model_->dataChanged(model_->index(item.index_, 0),
                           model_->index(item.index_, model_->columnCount({}) - 1));
}

void TListView::HeaderClicked(int section) {
  Guarded([&] {
    if (!ownerData_) SortBy(section, section == sortColumn_ ? !sortDescending_ : false);
    if (OnColumnClick && section < columns_.Count()) OnColumnClick(this, &columns_[section]);
  });
}

void TListView::SelectionChanged(const std::vector<int>& deselected,
                                 const std::vector<int>& selected) {
  if (!OnSelectItem) return;
  for (int row : deselected)
    if (row < items_.Count()) Guarded([&] { OnSelectItem(this, &RowItem(row), false); });
  for (int row : selected)
    if (row < items_.Count()) Guarded([&] { OnSelectItem(this, &RowItem(row), true); });
}

// ---- Registration ----

namespace {

constexpr NumberRange kTabOrderRange{-1, 32767};
constexpr NumberRange kItemIndexRange{-1, INT32_MAX};

}  // namespace

void RegisterLists(ClassRegistry& r, const ClassInfo& control) {
  // Made with the family, the first time a definition names one of its classes.
  static const EnumType kComboBoxStyle{
      "TComboBoxStyle", {{"csDropDown", csDropDown}, {"csDropDownList", csDropDownList}}};
  static const EnumType kViewStyle{"TViewStyle",
                                   {{"vsIcon", vsIcon},
                                    {"vsSmallIcon", vsSmallIcon},
                                    {"vsList", vsList},
                                    {"vsReport", vsReport}}};
  ClassBuilder<TComboBox> combo(r.Add(TComboBox::kClassName, &control));
  combo.Creatable(true);
  TextProperties(combo);
  combo
      .StringList("Items.Strings",
                  [](TComboBox& c, const std::vector<std::string>& v) { c.Items().Assign(v); })
      .Integer("TabOrder", [](TComboBox& c, int v) { c.SetTabOrder(v); })
      .Within(kTabOrderRange)
      .Enum("Style", kComboBoxStyle, [](TComboBox& c, int v) { c.SetStyle(TComboBoxStyle(v)); })
      .Boolean("Sorted", [](TComboBox& c, bool v) { c.SetSorted(v); })
      .Integer("ItemIndex", [](TComboBox& c, int v) { c.SetItemIndex(v); })
      .Within(kItemIndexRange)
      .String("Text", [](TComboBox& c, const std::string& v) { c.SetText(v); })
      .Integer("DropDownCount", [](TComboBox& c, int v) { c.SetDropDownCount(v); })
      .Within({1, 256})
      .Event("OnChange", [](TComboBox& c, TNotifyEvent e) { c.OnChange = std::move(e); })
      .Event("OnSelect", [](TComboBox& c, TNotifyEvent e) { c.OnSelect = std::move(e); });

  ClassBuilder<TListBox> listBox(r.Add(TListBox::kClassName, &control));
  listBox.Creatable(true);
  TextProperties(listBox);
  listBox
      .StringList("Items.Strings",
                  [](TListBox& c, const std::vector<std::string>& v) { c.Items().Assign(v); })
      .Integer("TabOrder", [](TListBox& c, int v) { c.SetTabOrder(v); })
      .Within(kTabOrderRange)
      .Boolean("MultiSelect", [](TListBox& c, bool v) { c.SetMultiSelect(v); })
      .Boolean("Sorted", [](TListBox& c, bool v) { c.SetSorted(v); })
      .Integer("ItemIndex", [](TListBox& c, int v) { c.SetItemIndex(v); })
      .Within(kItemIndexRange)
      .Event("OnClick", [](TListBox& c, TNotifyEvent e) { c.OnClick = std::move(e); })
      .Event("OnDblClick", [](TListBox& c, TNotifyEvent e) { c.OnDblClick = std::move(e); });

  ClassInfo& column = r.Add(TListColumn::kClassName, nullptr);
  ClassBuilder<TListColumn>(column)
      .String("Caption", [](TListColumn& c, const std::string& v) { c.SetCaption(v); })
      .Integer("Width", [](TListColumn& c, int v) { c.SetWidth(v); })
      .Within(kExtentRange)
      .Enum("Alignment", kAlignment, [](TListColumn& c, int v) { c.SetAlignment(TAlignment(v)); });

  ClassBuilder<TListView> listView(r.Add(TListView::kClassName, &control));
  listView.Creatable(true);
  TextProperties(listView);
  listView.Integer("TabOrder", [](TListView& c, int v) { c.SetTabOrder(v); })
      .Within(kTabOrderRange)
      .Collection<TListColumn>(
          "Columns", column, [](TListView& v) { v.Columns().Clear(); },
          [](TListView& v) -> TListColumn& { return v.Columns().Add(); })
      .Enum("ViewStyle", kViewStyle, [](TListView& c, int v) { c.SetViewStyle(TViewStyle(v)); })
      .Boolean("RowSelect", [](TListView& c, bool v) { c.SetRowSelect(v); })
      .Boolean("ReadOnly", [](TListView& c, bool v) { c.SetReadOnly(v); })
      .Boolean("GridLines", [](TListView& c, bool v) { c.SetGridLines(v); })
      .Boolean("HideSelection", [](TListView& c, bool v) { c.SetHideSelection(v); })
      .Boolean("OwnerData", [](TListView& c, bool v) { c.SetOwnerData(v); })
      .Event("OnDblClick", [](TListView& c, TNotifyEvent e) { c.OnDblClick = std::move(e); })
      .Event<TLVSelectItemEvent>(
          "OnSelectItem", [](TListView& c, TLVSelectItemEvent e) { c.OnSelectItem = std::move(e); })
      .Event<TLVColumnClickEvent>(
          "OnColumnClick",
          [](TListView& c, TLVColumnClickEvent e) { c.OnColumnClick = std::move(e); })
      .Event<TLVOwnerDataEvent>("OnData",
                                [](TListView& c, TLVOwnerDataEvent e) { c.OnData = std::move(e); });
}
