// Actions: named commands with a caption, an enabled state and a keyboard shortcut, kept in
// action lists. Controls that show an action (speed buttons) take its caption and state from it
// and run it when clicked; a form runs an action when its shortcut is pressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/widgets/Component.h"

// A key with its modifiers, as definitions store it: the key's virtual-key code in the low byte
// and the modifier flags above it. 0 is no shortcut.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

// Virtual-key codes of the keys named in code; letters and digits are their ASCII upper case.
constexpr std::uint8_t VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B,
                       VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
                       VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                       VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70,
                       VK_F2 = 0x71, VK_F12 = 0x7B, VK_F24 = 0x87;

constexpr TShortCut ShortCut(std::uint8_t key, TShortCut modifiers = 0) {
  return TShortCut(key | modifiers);
}
// "F2", "Esc", "Ctrl+Shift+S"; a key without a name shows as its code ("Key 0xE5").
std::string ShortCutToText(TShortCut shortCut);

class TActionList;

// What shows an action: told when the action changes and before it goes away.
class TAction;

class TActionClient {
 public:
  virtual void ActionChanged() = 0;
  virtual void ActionFreed() = 0;

 protected:
  ~TActionClient() = default;
  // Moves the client from the action `linked` holds to `action` (either may be null), stores it
  // in `linked` and takes the new action's state.
  void LinkAction(TAction*& linked, TAction* action);
};

class TAction : public TComponent {
 public:
  explicit TAction(TComponent* owner) : TComponent(owner) {}
  ~TAction() override;
  static constexpr const char* kClassName = "TAction";
  std::string ClassName() const override { return kClassName; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut shortCut);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);

  TNotifyEvent OnExecute;
  // Runs OnExecute with the action as sender when the action is enabled and visible; returns
  // whether it ran. The handler's exceptions reach the caller.
  bool Execute();

  TActionList* ActionList() const { return list_; }
  // Actions are placed in a list by the definition that declares them inside it.
  void SetActionList(TActionList* list);

  void AddClient(TActionClient* client);
  void RemoveClient(TActionClient* client);

 private:
  void Changed();
  std::string caption_;
  TShortCut shortCut_ = scNone;
  bool enabled_ = true;
  bool visible_ = true;
  std::string hint_;
  TActionList* list_ = nullptr;
  std::vector<TActionClient*> clients_;
};

// Holds actions in the order they were added; it is not visual.
class TActionList : public TComponent {
 public:
  explicit TActionList(TComponent* owner) : TComponent(owner) {}
  ~TActionList() override;
  static constexpr const char* kClassName = "TActionList";
  std::string ClassName() const override { return kClassName; }

  const std::vector<TAction*>& Actions() const { return actions_; }
  // The first action with this shortcut, or nullptr; later ones with the same shortcut are
  // never reached.
  TAction* FindShortCut(TShortCut shortCut) const;

 private:
  friend class TAction;
  std::vector<TAction*> actions_;
};
