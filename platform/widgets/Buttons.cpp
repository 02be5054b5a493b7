/*
 * Puts push buttons, check boxes, radio buttons, group boxes and radio groups on top of Qt
 * widgets, and registers their properties so that form definitions can create them. A control's
 * constructor passes TControl a factory for its Qt widget; setters and change hooks push state
 * into that widget, and its clicked signal leads back to the control's action or OnClick. Push
 * buttons, check boxes and radio buttons detach from their widgets when destroyed. A radio group
 * owns a string list that keeps one Qt radio button per string, and needs that list before its
 * index, layout or focus code runs. PressDialogButton picks the button that Enter or Esc presses.
 */
#include "platform/widgets/Buttons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <stdexcept>

#include "platform/widgets/RegistrationSupport.h"
#include "platform/widgets/WidgetSupport.h"

namespace {

// The form a control stands in, or nullptr while it stands in none.
TForm* ParentForm(TControl& control) {
  // The walk begins at the control itself, so a form passed in is its own answer.
  for (TControl* c = &control; c; c = c->Parent())
    if (auto* form = dynamic_cast<TForm*>(c)) return form;
  return nullptr;
}

// The window colour behind a check box, radio button or group box, and its text colour.
void ApplyButtonColors(QWidget* w, const TControl& c) {
  ApplyColors(w, c, QPalette::Window, QPalette::WindowText);
  // Qt fills a child widget's background from its own palette only when this is on; otherwise the
  // parent would show through and the window colour would have no effect.
  w->setAutoFillBackground(true);
}

}  // namespace

// ---- TButton

class ButtonWidget : public LinkedWidget<QPushButton, TButton> {
 public:
  using LinkedWidget::LinkedWidget;
};

namespace {
// The static cast holds because the factory in the constructor makes nothing but a ButtonWidget.
ButtonWidget* ButtonOf(const TButton& b) { return static_cast<ButtonWidget*>(b.Widget()); }
}  // namespace

TButton::TButton(TComponent* owner)
    : TControl(owner, [](TControl& self) -> QWidget* { return new ButtonWidget(self); }) {
  ButtonWidget* button = ButtonOf(*this);
  // Enter is routed by the form (PressDialogButton), not by Qt's dialog logic.
  button->setAutoDefault(false);
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
  button->setFont(Font().ToQFont());
  // The button is also the context object, so the connection ends with the widget. Control() is
  // asked at each click, and a click that finds no control does nothing.
  QObject::connect(button, &QAbstractButton::clicked, button, [button] {
    if (TButton* control = button->Control()) Guarded([&] { control->Click(); });
  });
}

// The action lets go of the button first, so that it keeps no client that is being destroyed.
// Detach() then cuts the widget's link to the control.
TButton::~TButton() {
  if (action_) action_->RemoveClient(this);
  ButtonOf(*this)->Detach();
}

QPushButton* TButton::Button() const { return ButtonOf(*this); }

void TButton::SetDefault(bool value) {
  default_ = value;
  // Drawn as the default button; what Enter does is the form's.
  Button()->setDefault(value);
}

void TButton::SetAction(TAction* action) { LinkAction(action_, action); }

// Copies one way, from the action to the button, overwriting what the button had. Needs a linked
// action, since action_ is used unchecked.
void TButton::ActionChanged() {
  SetCaption(action_->Caption());
  SetEnabled(action_->Enabled());
  SetVisible(action_->Visible());
  SetHint(action_->Hint());
}

bool TButton::TabStop() const { return HasTabStop(Button()); }
void TButton::SetTabStop(bool value) { ::SetTabStop(Button(), value); }

// Shared by mouse clicks and PressDialogButton, hence the test for Enabled() here. The modal
// result reaches the form before the action or handler runs, so a handler can still replace it. A
// linked action takes the place of OnClick: with both set, only the action runs. A button with
// mrNone leaves the form's result alone.
void TButton::Click() {
  if (!Enabled()) return;
  if (modalResult_ != mrNone)
    if (TForm* form = ParentForm(*this)) form->SetModalResult(modalResult_);
  if (action_)
    action_->Execute();
  else if (OnClick)
    OnClick(this);
}

void TButton::CaptionChanged() { Button()->setText(ToQString(Caption())); }

void TButton::ColorChanged() {
  TControl::ColorChanged();
  // A push button is painted with the Button and ButtonText roles, not with the window roles that
  // check boxes and radio buttons use.
  ApplyColors(Button(), *this, QPalette::Button, QPalette::ButtonText);
}

void TButton::FontChanged() {
  TControl::FontChanged();
  ApplyColors(Button(), *this, QPalette::Button, QPalette::ButtonText);
}

// ---- TCheckBox

class CheckBoxWidget : public LinkedWidget<QCheckBox, TCheckBox> {
 public:
  using LinkedWidget::LinkedWidget;

 protected:
  // Unchecked, checked, then grayed where allowed; Qt's own order puts grayed between them.
  void nextCheckState() override {
    // Without a control there is no AllowGrayed() to ask, so Qt's own order applies.
    if (!Control()) return QCheckBox::nextCheckState();
    switch (checkState()) {
      case Qt::Unchecked:
        return setCheckState(Qt::Checked);
      case Qt::Checked:
        // With AllowGrayed the clicks go unchecked, checked, grayed, unchecked; without it,
        // unchecked, checked, unchecked. A box that code has set to grayed while AllowGrayed is
        // off becomes unchecked at the next click.
        return setCheckState(Control()->AllowGrayed() ? Qt::PartiallyChecked : Qt::Unchecked);
      case Qt::PartiallyChecked:
        return setCheckState(Qt::Unchecked);
    }
  }
};

namespace {
CheckBoxWidget* CheckBoxOf(const TCheckBox& c) { return static_cast<CheckBoxWidget*>(c.Widget()); }
}  // namespace

TCheckBox::TCheckBox(TComponent* owner)
    : TControl(owner, [](TControl& self) -> QWidget* { return new CheckBoxWidget(self); }) {
  CheckBoxWidget* box = CheckBoxOf(*this);
  SetTabStop(true);
  SetBounds(0, 0, 97, 17);
  box->setFont(Font().ToQFont());
  ApplyButtonColors(box, *this);
  // Listens to clicked, which Qt emits for user clicks but not for setCheckState(), so SetState()
  // does not run OnClick.
  QObject::connect(box, &QAbstractButton::clicked, box, [box] {
    TCheckBox* control = box->Control();
    if (control && control->OnClick) Guarded([&] { control->OnClick(control); });
  });
}

TCheckBox::~TCheckBox() { CheckBoxOf(*this)->Detach(); }

QCheckBox* TCheckBox::Box() const { return CheckBoxOf(*this); }

TCheckBoxState TCheckBox::State() const {
  switch (Box()->checkState()) {
    case Qt::Checked:
      return cbChecked;
    case Qt::PartiallyChecked:
      return cbGrayed;
    case Qt::Unchecked:
      break;
  }
  return cbUnchecked;
}

// AllowGrayed limits only what clicks can reach: cbGrayed is accepted here whatever its value.
void TCheckBox::SetState(TCheckBoxState state) {
  Box()->setCheckState(state == cbChecked  ? Qt::Checked
                       : state == cbGrayed ? Qt::PartiallyChecked
                                           : Qt::Unchecked);
}

bool TCheckBox::TabStop() const { return HasTabStop(Box()); }
void TCheckBox::SetTabStop(bool value) { ::SetTabStop(Box(), value); }

void TCheckBox::CaptionChanged() { Box()->setText(ToQString(Caption())); }

void TCheckBox::ColorChanged() {
  TControl::ColorChanged();
  ApplyButtonColors(Box(), *this);
}

void TCheckBox::FontChanged() {
  TControl::FontChanged();
  ApplyButtonColors(Box(), *this);
}

// ---- TRadioButton

namespace {

// Qt's grouping of radio buttons by parent widget also takes in the radio buttons of containers
// inside that parent, so each parent widget gets an exclusive group of its own instead, which
// its radio buttons join and leave as they change parents.
constexpr const char* kRadioGroupName = "padrao-radio-buttons";

// Moves the button into the group of its present parent, making that group on first need. Looking
// at direct children only keeps the group of a nested container from being taken for this
// parent's. The group is a child of the parent widget and is deleted with it. A button without a
// parent ends up in no group.
void JoinParentGroup(QAbstractButton* button) {
  if (QButtonGroup* old = button->group()) old->removeButton(button);
  QWidget* parent = button->parentWidget();
  if (!parent) return;
  auto* group = parent->findChild<QButtonGroup*>(kRadioGroupName, Qt::FindDirectChildrenOnly);
  if (!group) {
    group = new QButtonGroup(parent);
    group->setObjectName(kRadioGroupName);
  }
  group->addButton(button);
}

// The checked radio button of a group stays checked when clicked; code may still clear it.
void Uncheck(QAbstractButton* button) {
  // Qt ignores setChecked(false) on the checked button of an exclusive group, so exclusivity is
  // lifted for that one call. It must be restored afterwards, or several buttons of the group
  // could be checked together.
  if (!button->isChecked()) return;
  QButtonGroup* group = button->group();
  if (group) group->setExclusive(false);
  button->setChecked(false);
  if (group) group->setExclusive(true);
}

}  // namespace

class RadioButtonWidget : public LinkedWidget<QRadioButton, TRadioButton> {
 public:
  explicit RadioButtonWidget(TControl& control) : LinkedWidget(control) {
    // A button that is in no group would otherwise fall back on Qt's automatic exclusion by
    // parent, and Uncheck() could not clear it.
    setAutoExclusive(false);
  }

 protected:
  bool event(QEvent* e) override {
    // Qt sends ParentChange after the parent has changed, so parentWidget() already gives the new
    // one while group() still gives the old group to leave.
    if (e->type() == QEvent::ParentChange) JoinParentGroup(this);
    return QRadioButton::event(e);
  }
};

namespace {

RadioButtonWidget* RadioOf(const TRadioButton& r) {
  return static_cast<RadioButtonWidget*>(r.Widget());
}

}  // namespace

TRadioButton::TRadioButton(TComponent* owner)
    : TControl(owner, [](TControl& self) -> QWidget* { return new RadioButtonWidget(self); }) {
  RadioButtonWidget* button = RadioOf(*this);
  SetTabStop(true);
  SetBounds(0, 0, 113, 17);
  button->setFont(Font().ToQFont());
  ApplyButtonColors(button, *this);
  // Qt emits clicked even when the button was already checked, so OnClick runs again then. A radio
  // group, by contrast, filters such repeats in ItemClicked().
  QObject::connect(button, &QAbstractButton::clicked, button, [button] {
    TRadioButton* control = button->Control();
    if (control && control->OnClick) Guarded([&] { control->OnClick(control); });
  });
}

TRadioButton::~TRadioButton() { RadioOf(*this)->Detach(); }

QRadioButton* TRadioButton::Button() const { return RadioOf(*this); }

bool TRadioButton::Checked() const { return Button()->isChecked(); }

// Checking a button lets its exclusive group clear the one checked before. Clearing has to go
// through Uncheck(), because the group would refuse a plain setChecked(false).
void TRadioButton::SetChecked(bool value) {
  if (value)
    Button()->setChecked(true);
  else
    Uncheck(Button());
}

bool TRadioButton::TabStop() const { return HasTabStop(Button()); }
void TRadioButton::SetTabStop(bool value) { ::SetTabStop(Button(), value); }

void TRadioButton::CaptionChanged() { Button()->setText(ToQString(Caption())); }

void TRadioButton::ColorChanged() {
  TControl::ColorChanged();
  ApplyButtonColors(Button(), *this);
}

void TRadioButton::FontChanged() {
  TControl::FontChanged();
  ApplyButtonColors(Button(), *this);
}

// ---- TGroupBox

TGroupBox::TGroupBox(TComponent* owner)
    : TControl(owner, [](TControl&) -> QWidget* { return new QGroupBox; }) {
  SetBounds(0, 0, 185, 105);
  Box()->setFont(Font().ToQFont());
  ApplyButtonColors(Box(), *this);
}

// Also valid for TRadioGroup, which takes its widget from this class's constructor.
QGroupBox* TGroupBox::Box() const { return static_cast<QGroupBox*>(Widget()); }

TRect TGroupBox::ClientRect() const {
  // Qt's group box keeps the caption and frame out of its contents through its margins, which
  // it measures again whenever its caption, font or style changes.
  const QMargins m = Box()->contentsMargins();
  // The right and bottom edges never fall before the left and top ones, so a box smaller than its
  // margins has an empty client area, not an inverted one. With side margins of 3, a width of 185
  // gives edges 3 and 182; a width of 4 gives 3 and 3.
  return {m.left(), m.top(), std::max(m.left(), Width() - m.right()),
          std::max(m.top(), Height() - m.bottom())};
}

void TGroupBox::CaptionChanged() {
  Box()->setTitle(ToQString(Caption()));
  // The new title may change the margins and with them ClientRect(), so the controls inside are
  // aligned after setTitle(), not before.
  AlignControls();
}

void TGroupBox::ColorChanged() {
  TControl::ColorChanged();
  ApplyButtonColors(Box(), *this);
}

void TGroupBox::FontChanged() {
  TControl::FontChanged();
  ApplyButtonColors(Box(), *this);
  AlignControls();
}

// ---- TRadioGroup

// The radio group's strings, one radio button each, kept in the order of the list.
class RadioGroupItems : public TStrings {
 public:
  // The group owns this list through items_, so the reference stays good for as long as the list
  // lives.
  explicit RadioGroupItems(TRadioGroup& group) : group_(group) {}

  int Count() const override { return int(buttons_.size()); }
  std::string Get(int index) const override {
    CheckIndex(index, Count());
    return texts_[std::size_t(index)];
  }
  // An index equal to Count() appends. These are plain QRadioButtons without RadioButtonWidget's
  // event hook, so they must be put into the parent's group by hand. buttons_ and texts_ are
  // changed at the same index and must stay parallel.
  void Insert(int index, const std::string& s) override {
    CheckIndex(index, Count() + 1);
    auto* button = new QRadioButton(ToQString(s), group_.Box());
    button->setAutoExclusive(false);
    JoinParentGroup(button);
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [this, button] { group_.ItemClicked(button); });
    buttons_.insert(buttons_.begin() + index, button);
    texts_.insert(texts_.begin() + index, s);
    Changed();
    // Qt leaves a child hidden when it is added to a parent that is already on screen, so it is
    // shown explicitly, once Changed() has given it its place.
    button->setVisible(true);
  }
  void Delete(int index) override {
    CheckIndex(index, Count());
    // The proxy may be the very button about to be deleted.
    group_.Widget()->setFocusProxy(nullptr);  // set again by Changed()
    delete buttons_[std::size_t(index)];
    buttons_.erase(buttons_.begin() + index);
    texts_.erase(texts_.begin() + index);
    Changed();
  }
  // Neither the number of items nor the checked one changes, so Changed() is not needed.
  void Put(int index, const std::string& s) override {
    CheckIndex(index, Count());
    texts_[std::size_t(index)] = s;
    buttons_[std::size_t(index)]->setText(ToQString(s));
  }
  void Clear() override {
    group_.Widget()->setFocusProxy(nullptr);
    for (QRadioButton* b : buttons_) delete b;
    buttons_.clear();
    texts_.clear();
    Changed();
  }
  // Clearing deletes the checked button too, so the old choice is lost. Each Insert() runs
  // Changed(), so a pending index of 2 is applied as the third string goes in.
  void Assign(const std::vector<std::string>& items) override {
    Clear();
    for (const std::string& s : items) Insert(Count(), s);
  }
  const std::vector<QRadioButton*>& Buttons() const { return buttons_; }

 private:
  // lastIndex_ is read anew because positions shift: with item 2 checked, deleting item 0 makes it
  // 1, and deleting the checked item makes it -1. The pending index comes last, since applying it
  // sets lastIndex_ itself.
  void Changed() {
    group_.lastIndex_ = group_.ItemIndex();
    group_.ArrangeButtons();
    group_.ApplyPendingIndex();
  }
  TRadioGroup& group_;
  std::vector<QRadioButton*> buttons_;
  std::vector<std::string> texts_;
};

namespace {
const RadioGroupItems& ItemsOf(const TRadioGroup& g) {
  return static_cast<const RadioGroupItems&>(g.Items());
}
}  // namespace

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner) {
  // The list makes its buttons inside Box(), which the base constructor has created by now.
  // ItemsOf() relies on items_ holding this type.
  items_ = std::make_unique<RadioGroupItems>(*this);
  // Tab stops at the group as one control and hands the focus to its checked button (the first
  // while none is checked); the arrow keys then move between the buttons.
  Widget()->setFocusPolicy(Qt::StrongFocus);
}

void TRadioGroup::UpdateFocusProxy() {
  const auto& buttons = ItemsOf(*this).Buttons();
  const int index = ItemIndex();
  Widget()->setFocusProxy(buttons.empty() ? nullptr : buttons[std::size_t(index < 0 ? 0 : index)]);
}

// Clear() ends in Changed(), which calls back into the group, so it has to run while the group's
// members and widget still exist.
TRadioGroup::~TRadioGroup() {
  // The buttons' handlers reach this group: they go first.
  items_->Clear();
}

// An index out of range throws std::out_of_range; so does -1, which turns into a huge unsigned
// value.
QRadioButton* TRadioGroup::ItemButton(int index) const {
  return ItemsOf(*this).Buttons().at(std::size_t(index));
}

// Asks the buttons themselves instead of a stored number, and gives -1 when none is checked.
int TRadioGroup::ItemIndex() const {
  const auto& buttons = ItemsOf(*this).Buttons();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) return int(i);
  return -1;
}

// While the form loads, the index may arrive before the items it points into, so it is kept as
// pending and applied once enough items exist. After loading, an index outside the list throws:
// with three items, -1 to 2 are accepted.
void TRadioGroup::SetItemIndex(int index) {
  if (Loading()) {
    pendingIndex_ = index;
    ApplyPendingIndex();
    return;
  }
  const auto& buttons = ItemsOf(*this).Buttons();
  if (index < -1 || index >= int(buttons.size()))
    throw std::out_of_range("item index " + std::to_string(index) + " out of range (" + Name() +
                            " has " + std::to_string(buttons.size()) + " items)");
  // Drops an index left over from loading, which a later Insert() would otherwise apply over this
  // choice.
  pendingIndex_ = -1;
  if (index == -1) {
    for (QRadioButton* b : buttons) Uncheck(b);
  } else {
    buttons[std::size_t(index)]->setChecked(true);
  }
  // Recorded so that a click on this same item does not count as a change. OnClick is not run for
  // a choice made by code.
  lastIndex_ = index;
  UpdateFocusProxy();
}

// Does nothing while no index waits (-1) or the list is still too short for it.
void TRadioGroup::ApplyPendingIndex() {
  if (pendingIndex_ < 0 || pendingIndex_ >= Items().Count()) return;
  const int index = pendingIndex_;
  // Forgotten before use, so that items added later do not bring this choice back.
  pendingIndex_ = -1;
  ItemButton(index)->setChecked(true);
  lastIndex_ = index;
  UpdateFocusProxy();
}

// The box may have received its final size after its items, so the buttons are placed once more.
void TRadioGroup::Loaded() {
  TGroupBox::Loaded();
  ArrangeButtons();
}

void TRadioGroup::SetColumns(int columns) {
  // At least one column, because ArrangeButtons() divides by the count.
  columns_ = std::max(1, columns);
  ArrangeButtons();
}

void TRadioGroup::FontChanged() {
  TGroupBox::FontChanged();
  ArrangeButtons();
}

// By the time clicked arrives Qt has already checked the button, so ItemIndex() cannot tell
// whether the choice changed; lastIndex_ still holds the one before. If it was 1, a click on item
// 1 ends here, while a click on item 2 stores 2 and runs OnClick. The state is brought up to date
// first, so that a handler may call SetItemIndex() itself.
void TRadioGroup::ItemClicked(QAbstractButton* button) {
  const auto& buttons = ItemsOf(*this).Buttons();
  const int index = int(std::find(buttons.begin(), buttons.end(), button) - buttons.begin());
  if (index == lastIndex_ || !button->isChecked()) return;
  lastIndex_ = index;
  UpdateFocusProxy();
  if (OnClick) Guarded([&] { OnClick(this); });
}

void TRadioGroup::ArrangeButtons() {
  // Comes before the test for an empty list, so that the proxy is also cleared when the last item
  // goes.
  UpdateFocusProxy();
  const auto& buttons = ItemsOf(*this).Buttons();
  if (buttons.empty()) return;
  // Columns of equal width, filled top to bottom; rows of equal height across the client area.
  const int count = int(buttons.size());
  // No more columns than items, and rows rounded up: 5 items in 2 columns make (5 + 1) / 2 = 3
  // rows, with items 0 to 2 in the first column and 3 and 4 in the second. With 4 items in 3
  // columns there are 2 rows, so the third column stays empty though its width is still set aside.
  const int columns = std::min(columns_, count);
  const int rows = (count + columns - 1) / columns;
  const TRect client = ClientRect();
  // Whole-pixel division: a client width of 179 in 2 columns gives 89 each, and the odd pixel
  // stays free at the right.
  const int columnWidth = client.Width() / columns;
  const int rowHeight = client.Height() / rows;
  constexpr int kIndent = 4;  // between the frame and each column's buttons
  for (int i = 0; i < count; ++i) {
    const int column = i / rows, row = i % rows;
    buttons[std::size_t(i)]->setGeometry(client.Left + column * columnWidth + kIndent,
                                         client.Top + row * rowHeight,
                                         std::max(0, columnWidth - kIndent), rowHeight);
  }
}

// ---- Enter and Esc

namespace {

// Controls that take Enter themselves: a multi-line editor makes a new line with it.
bool TakesEnter(const QWidget* focus) {
  // qobject_cast gives nullptr for nullptr, so having no focused widget counts as not taking
  // Enter.
  return qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QTextEdit*>(focus);
}

// The first button of the form, in the order its controls stand, that Enter (default) or Esc
// (cancel) presses and that can be pressed now.
TButton* FindDialogButton(TControl& parent, bool escape) {
  // Searches depth first: a container's own buttons are tried before the controls that follow the
  // container. A hidden or disabled container is skipped together with everything in it.
  for (TControl* c : parent.Controls()) {
    if (!c->Visible() || !c->Enabled()) continue;
    if (auto* b = dynamic_cast<TButton*>(c); b && (escape ? b->Cancel() : b->Default())) return b;
    if (TButton* inner = FindDialogButton(*c, escape)) return inner;
  }
  return nullptr;
}

}  // namespace

// Returns true when the key was used up by a button, and false when the caller should let it take
// its usual course. The focus matters only for Enter; Esc goes straight to the search for a cancel
// button.
bool PressDialogButton(TForm& form, QWidget* focus, bool escape) {
  if (!escape) {
    if (TakesEnter(focus)) return false;
    // Enter presses the button that has the focus, whichever the default is.
    if (auto* focused = dynamic_cast<ButtonWidget*>(focus); focused && focused->Control()) {
      // The key counts as used even if the focused button is disabled and its Click() does
      // nothing; the default button is not tried instead.
      focused->Control()->Click();
      return true;
    }
  }
  TButton* button = FindDialogButton(form, escape);
  if (!button) return false;
  button->Click();
  return true;
}

// ---- Registration

namespace {

// Tab stop and place in the tab order, for the controls that take the focus.
template <class T>
void FocusProperties(ClassBuilder<T>& b) {
  // Each Within() sets the range of the property named just before it.
  b.Boolean("TabStop", [](T& c, bool v) { c.SetTabStop(v); })
      .Integer("TabOrder", [](T& c, int v) { c.SetTabOrder(v); })
      .Within({-1, 32767});
}

}  // namespace

// Describes each class under its ancestor's ClassInfo, the common control class for all but the
// radio group. The setters named here are the same ones that code calls, so a definition gets the
// same checks and side effects.
void RegisterButtons(ClassRegistry& r, const ClassInfo& control) {
  // Made with the family, the first time a definition names one of its classes.
  static const EnumType kModalResult{"TModalResult",
                                     {{"mrNone", mrNone},
                                      {"mrOk", mrOk},
                                      {"mrCancel", mrCancel},
                                      {"mrAbort", mrAbort},
                                      {"mrRetry", mrRetry},
                                      {"mrIgnore", mrIgnore},
                                      {"mrYes", mrYes},
                                      {"mrNo", mrNo},
                                      {"mrClose", mrClose}}};
  static const EnumType kCheckBoxState{
      "TCheckBoxState",
      {{"cbUnchecked", cbUnchecked}, {"cbChecked", cbChecked}, {"cbGrayed", cbGrayed}}};
  ClassBuilder<TButton> button(r.Add(TButton::kClassName, &control));
  button.Creatable(true);
  CaptionProperty(button);
  TextProperties(button);
  FocusProperties(button);
  button.Boolean("Default", [](TButton& b, bool v) { b.SetDefault(v); })
      .Boolean("Cancel", [](TButton& b, bool v) { b.SetCancel(v); })
      .Enum("ModalResult", kModalResult,
            [](TButton& b, int v) { b.SetModalResult(TModalResult(v)); })
      .Reference<TAction>("Action", [](TButton& b, TAction* a) { b.SetAction(a); })
      .Event("OnClick", [](TButton& b, TNotifyEvent e) { b.OnClick = std::move(e); });

  ClassBuilder<TCheckBox> checkBox(r.Add(TCheckBox::kClassName, &control));
  checkBox.Creatable(true);
  CaptionProperty(checkBox);
  TextProperties(checkBox);
  FocusProperties(checkBox);
  checkBox.Boolean("Checked", [](TCheckBox& c, bool v) { c.SetChecked(v); })
      .Enum("State", kCheckBoxState, [](TCheckBox& c, int v) { c.SetState(TCheckBoxState(v)); })
      .Boolean("AllowGrayed", [](TCheckBox& c, bool v) { c.SetAllowGrayed(v); })
      .Event("OnClick", [](TCheckBox& c, TNotifyEvent e) { c.OnClick = std::move(e); });

  ClassBuilder<TRadioButton> radio(r.Add(TRadioButton::kClassName, &control));
  radio.Creatable(true);
  CaptionProperty(radio);
  TextProperties(radio);
  FocusProperties(radio);
  radio.Boolean("Checked", [](TRadioButton& c, bool v) { c.SetChecked(v); })
      .Event("OnClick", [](TRadioButton& c, TNotifyEvent e) { c.OnClick = std::move(e); });

  // Kept by reference because the radio group is registered below as a descendant of this class.
  ClassInfo& groupBoxInfo = r.Add(TGroupBox::kClassName, &control);
  ClassBuilder<TGroupBox> groupBox(groupBoxInfo);
  groupBox.Creatable(true);
  CaptionProperty(groupBox);
  TextProperties(groupBox);
  // A group box gets a place in the tab order but no TabStop property, so FocusProperties() does
  // not fit here.
  groupBox.Integer("TabOrder", [](TGroupBox& c, int v) { c.SetTabOrder(v); }).Within({-1, 32767});

  // ItemIndex has no useful upper limit at this point, as the number of items may not be known
  // yet; SetItemIndex() holds the value back until it fits. Columns is limited to 16 only in
  // definitions, while SetColumns() itself enforces just the lower bound.
  ClassBuilder<TRadioGroup>(r.Add(TRadioGroup::kClassName, &groupBoxInfo))
      .Creatable(true)
      .StringList("Items.Strings",
                  [](TRadioGroup& g, const std::vector<std::string>& v) { g.Items().Assign(v); })
      .Integer("ItemIndex", [](TRadioGroup& g, int v) { g.SetItemIndex(v); })
      .Within({-1, INT32_MAX})
      .Integer("Columns", [](TRadioGroup& g, int v) { g.SetColumns(v); })
      .Within({1, 16})
      .Event("OnClick", [](TRadioGroup& g, TNotifyEvent e) { g.OnClick = std::move(e); });
}
