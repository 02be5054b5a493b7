// Menus: a form's menu bar (TMainMenu) and the context menus of its controls (TPopupMenu), each a
// tree of TMenuItem objects. An item runs its OnClick, or its action, when the user chooses it
// with the mouse or the keyboard or presses its shortcut in the form.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/widgets/Actions.h"
#include "platform/widgets/Component.h"

class QAction;
class QMenu;
class QMenuBar;
class TControl;
class TForm;
class TMenu;

class TMenuItem : public TComponent, private TActionClient {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;
  static constexpr const char* kClassName = "TMenuItem";
  std::string ClassName() const override { return kClassName; }

  // '&' marks the letter that chooses the item from the keyboard, "&&" is an ampersand; an item
  // whose caption is "-" is a separator line.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool IsLine() const { return caption_ == "-"; }
  // Shown beside the caption; the form runs the item when it is pressed (TForm::IsShortCut).
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut shortCut);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // An item linked to an action shows the action's caption, state and shortcut, follows their
  // changes, and runs the action when chosen.
  TAction* Action() const { return action_; }
  void SetAction(TAction* action);

  TNotifyEvent OnClick;
  // What choosing the item does: OnClick when set, otherwise the action's Execute. Nothing runs
  // while the item or any item above it is disabled or hidden, or for a separator or an item
  // that opens a submenu. Returns whether something ran; exceptions reach the caller.
  bool Click();
  // Enabled and visible, and so is every item above it.
  bool Reachable() const;

  // The submenu's items in order.
  const std::vector<TMenuItem*>& Items() const { return items_; }
  int Count() const { return int(items_.size()); }
  TMenuItem* Parent() const { return parent_; }
  // Appends `item` to this item's submenu, taking it out of the submenu it was in.
  void Add(TMenuItem* item);
  void Remove(TMenuItem* item);
  // The menu whose tree holds the item; nullptr while it is in none.
  TMenu* Menu() const;

  // What shows the item in its parent's Qt menu, and the Qt menu of its submenu (nullptr while
  // it has no items).
  QAction* QtAction() const { return qaction_; }
  QMenu* QtSubmenu() const { return submenu_; }

 private:
  friend class TMenu;
  void ActionChanged() override;
  void ActionFreed() override { action_ = nullptr; }
  void UpdateAction();
  // The tree under the menu changed in what it shows.
  void TreeChanged();

  std::string caption_;
  TShortCut shortCut_ = scNone;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  TAction* action_ = nullptr;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;  // set on the root item of a menu only
  std::vector<TMenuItem*> items_;
  QAction* qaction_ = nullptr;
  QMenu* submenu_ = nullptr;
};

// What TMainMenu and TPopupMenu share: an unnamed root item whose submenu is the menu.
class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;

  TMenuItem* Items() const { return items_.get(); }
  // The first item of the tree with this shortcut (its own or its action's), depth first.
  TMenuItem* FindShortCut(TShortCut shortCut) const;

 protected:
  friend class TMenuItem;
  // Items were added, removed, renamed, shown or hidden.
  virtual void Changed() {}

 private:
  std::unique_ptr<TMenuItem> items_;
};

// A form's menu bar: the form's Menu shows it above the client area.
class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
  ~TMainMenu() override;
  static constexpr const char* kClassName = "TMainMenu";
  std::string ClassName() const override { return kClassName; }

  // The form showing the menu, and the bar it shows it in; nullptr while no form shows it.
  TForm* Form() const { return form_; }
  QMenuBar* Bar() const;
  // The bar's height in the form's window: 0 without a form or without a visible item.
  int BarHeight() const;

 protected:
  void Changed() override;

 private:
  friend class TForm;
  // Shows the menu in the form's window, or in none.
  void ShowIn(TForm* form);
  TForm* form_ = nullptr;
  // A child of the form's window; the form takes its menu away before its window goes.
  QMenuBar* bar_ = nullptr;
  // Fills the bar with the top items.
  void FillBar();
};

// A context menu: shown over a control whose PopupMenu it is when the user asks for one.
class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* owner) : TMenu(owner) {}
  ~TPopupMenu() override;
  static constexpr const char* kClassName = "TPopupMenu";
  std::string ClassName() const override { return kClassName; }

  // Opens the menu with its top-left corner at (x, y) on the screen; returns at once.
  void Popup(int x, int y);
  // The control the menu was last opened over; nullptr when opened from code.
  TControl* PopupComponent() const { return popupComponent_; }

 private:
  friend class TControl;
  std::vector<TControl*> controls_;  // those whose PopupMenu this is
  TControl* popupComponent_ = nullptr;
};

// The menu items whose shortcuts the form runs, in creation order: those of its menu bar and of
// every context menu it owns.
std::vector<TMenuItem*> ShortCutMenuItems(const TForm& form);
