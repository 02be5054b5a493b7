#include "platform/widgets/Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "platform/widgets/Control.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/RegistrationSupport.h"

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), qaction_(new QAction()) {
  // Qt turns a checkable action's check mark over before it reports the choice; the mark is the
  // item's Checked, which only code changes, so it is put back first.
  QObject::connect(qaction_, &QAction::triggered, [this] {
    Guarded([&] {
      UpdateAction();
      Click();
    });
  });
  UpdateAction();
}

TMenuItem::~TMenuItem() {
  if (action_) action_->RemoveClient(this);
  if (parent_) parent_->Remove(this);
  // The items below stay with their owner, in no menu.
  for (TMenuItem* item : items_) item->parent_ = nullptr;
  // The action first: deleting it takes it out of the parent's Qt menu.
  delete qaction_;
  delete submenu_;
}

void TMenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  UpdateAction();
  TreeChanged();
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
  shortCut_ = shortCut;
  UpdateAction();
}

void TMenuItem::SetChecked(bool checked) {
  checked_ = checked;
  UpdateAction();
}

void TMenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  UpdateAction();
}

void TMenuItem::SetVisible(bool visible) {
  visible_ = visible;
  UpdateAction();
  TreeChanged();
}

void TMenuItem::SetAction(TAction* action) { LinkAction(action_, action); }

void TMenuItem::ActionChanged() {
  caption_ = action_->Caption();
  shortCut_ = action_->ShortCut();
  enabled_ = action_->Enabled();
  visible_ = action_->Visible();
  UpdateAction();
  TreeChanged();
}

void TMenuItem::UpdateAction() {
  qaction_->setSeparator(IsLine());
  // The text after a tab is shown right-aligned as the shortcut. The key itself is not given to
  // Qt: the form routes shortcuts, so that actions and items share one set of rules.
  QString text = QString::fromStdString(caption_);
  if (shortCut_ != scNone) text += '\t' + QString::fromStdString(ShortCutToText(shortCut_));
  qaction_->setText(text);
  qaction_->setCheckable(checked_);
  qaction_->setChecked(checked_);
  qaction_->setEnabled(enabled_);
  qaction_->setVisible(visible_);
}

bool TMenuItem::Reachable() const {
  for (const TMenuItem* item = this; item; item = item->parent_)
    if (!item->enabled_ || !item->visible_) return false;
  return true;
}

bool TMenuItem::Click() {
  if (IsLine() || !items_.empty() || !Reachable()) return false;
  if (OnClick) {
    OnClick(this);
    return true;
  }
  return action_ && action_->Execute();
}

void TMenuItem::Add(TMenuItem* item) {
  if (item->menu_)
    throw std::invalid_argument("the root item of a menu cannot be added to another");
  for (const TMenuItem* above = this; above; above = above->parent_)
    if (above == item)
      throw std::invalid_argument("cannot add menu item " + item->Name() + " below itself");
  if (item->parent_) item->parent_->Remove(item);
  item->parent_ = this;
  items_.push_back(item);
  if (!submenu_) {
    submenu_ = new QMenu();
    qaction_->setMenu(submenu_);
  }
  submenu_->addAction(item->qaction_);
  TreeChanged();
}

void TMenuItem::Remove(TMenuItem* item) {
  const auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  submenu_->removeAction(item->qaction_);
  // An item with nothing below it is an item again, not an empty submenu.
  if (items_.empty()) {
    qaction_->setMenu(static_cast<QMenu*>(nullptr));
    delete submenu_;
    submenu_ = nullptr;
  }
  TreeChanged();
}

TMenu* TMenuItem::Menu() const {
  const TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  return root->menu_;
}

void TMenuItem::TreeChanged() {
  if (TMenu* menu = Menu()) menu->Changed();
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(std::make_unique<TMenuItem>(nullptr)) {
  items_->menu_ = this;
}

TMenu::~TMenu() {
  // Items freed later must not tell a menu that is gone.
  items_->menu_ = nullptr;
}

TMenuItem* TMenu::FindShortCut(TShortCut shortCut) const {
  if (shortCut == scNone) return nullptr;
  std::vector<TMenuItem*> pending(items_->items_.rbegin(), items_->items_.rend());
  while (!pending.empty()) {
    TMenuItem* item = pending.back();
    pending.pop_back();
    if (item->ShortCut() == shortCut) return item;
    pending.insert(pending.end(), item->items_.rbegin(), item->items_.rend());
  }
  return nullptr;
}

TMainMenu::~TMainMenu() {
  if (form_) form_->SetMenu(nullptr);
}

QMenuBar* TMainMenu::Bar() const { return bar_; }

int TMainMenu::BarHeight() const {
  if (!bar_ || bar_->isHidden()) return 0;
  return bar_->sizeHint().height();
}

void TMainMenu::ShowIn(TForm* form) {
  delete bar_;
  bar_ = nullptr;
  form_ = form;
  if (!form_) return;
  bar_ = new QMenuBar(form_->Widget());
  // The bar lies inside the window on every platform, where the form's layout expects it.
  bar_->setNativeMenuBar(false);
  FillBar();
}

void TMainMenu::FillBar() {
  for (QAction* action : bar_->actions()) bar_->removeAction(action);
  bool anyVisible = false;
  for (TMenuItem* item : Items()->Items()) {
    bar_->addAction(item->QtAction());
    anyVisible = anyVisible || item->Visible();
  }
  // A bar with nothing to show takes no room.
  bar_->setVisible(anyVisible);
}

void TMainMenu::Changed() {
  if (!bar_) return;
  FillBar();
  form_->MenuBarChanged();
}

TPopupMenu::~TPopupMenu() {
  const std::vector<TControl*> controls = controls_;
  for (TControl* control : controls) control->SetPopupMenu(nullptr);
}

void TPopupMenu::Popup(int x, int y) {
  if (QMenu* menu = Items()->QtSubmenu()) menu->popup(QPoint(x, y));
}

// The link between a control and its context menu lives here, with the menus.
void TControl::SetPopupMenu(TPopupMenu* menu) {
  if (menu == popupMenu_) return;
  QWidget* w = Widget();
  if (popupMenu_) {
    auto& controls = popupMenu_->controls_;
    controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
    if (popupMenu_->popupComponent_ == this) popupMenu_->popupComponent_ = nullptr;
    if (w) {
      QObject::disconnect(w, &QWidget::customContextMenuRequested, nullptr, nullptr);
      w->setContextMenuPolicy(Qt::DefaultContextMenu);
    }
  }
  popupMenu_ = menu;
  if (!popupMenu_) return;
  popupMenu_->controls_.push_back(this);
  if (!w) return;
  // A right click or the Menu key over the widget asks for the menu; without a PopupMenu the
  // request goes on to the parent widget, so a control without one shows its parent's.
  w->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(w, &QWidget::customContextMenuRequested, w, [this, w](const QPoint& pos) {
    Guarded([&] {
      if (!popupMenu_) return;
      popupMenu_->popupComponent_ = this;
      const QPoint at = w->mapToGlobal(pos);
      popupMenu_->Popup(at.x(), at.y());
    });
  });
}

void RegisterMenus(ClassRegistry& r, const ClassInfo& /*control*/) {
  ClassBuilder<TMainMenu>(r.Add(TMainMenu::kClassName, nullptr)).Creatable(false);
  ClassBuilder<TPopupMenu>(r.Add(TPopupMenu::kClassName, nullptr)).Creatable(false);
  ClassBuilder<TMenuItem>(r.Add(TMenuItem::kClassName, nullptr))
      .Creatable(false)
      .Container<TMainMenu>([](TMainMenu& menu, TMenuItem& item) { menu.Items()->Add(&item); })
      .Container<TPopupMenu>([](TPopupMenu& menu, TMenuItem& item) { menu.Items()->Add(&item); })
      .Container<TMenuItem>([](TMenuItem& parent, TMenuItem& item) { parent.Add(&item); })
      .String("Caption", [](TMenuItem& i, const std::string& v) { i.SetCaption(v); })
      .Integer(
          "ShortCut", [](TMenuItem& i, int v) { i.SetShortCut(TShortCut(v)); }, 0, 0xFFFF)
      .Reference<TAction>("Action", [](TMenuItem& i, TAction* a) { i.SetAction(a); })
      .Boolean("Checked", [](TMenuItem& i, bool v) { i.SetChecked(v); })
      .Boolean("Enabled", [](TMenuItem& i, bool v) { i.SetEnabled(v); })
      .Boolean("Visible", [](TMenuItem& i, bool v) { i.SetVisible(v); })
      .Event("OnClick", [](TMenuItem& i, TNotifyEvent e) { i.OnClick = std::move(e); });
}
