/*
 * Setters store a value and then notify the registered clients through Changed, which does not say
 * what changed. Clients and lists hold plain pointers to actions and own none of them. For that
 * reason the destructors of actions and lists undo the links from their side, and LinkAction keeps
 * a client's pointer and its registration in step.
 */
#include "platform/widgets/Actions.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string KeyName(std::uint8_t key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
  // The codes run without gaps, so 0x74 gives 0x74 - 0x70 + 1 = 5, "F5".
  if (key >= VK_F1 && key <= VK_F24) return "F" + std::to_string(key - VK_F1 + 1);
  switch (key) {
    case VK_BACK:
      return "BkSp";
    case VK_TAB:
      return "Tab";
    case VK_RETURN:
      return "Enter";
    case VK_ESCAPE:
      return "Esc";
    case VK_SPACE:
      return "Space";
    case VK_PRIOR:
      return "PgUp";
    case VK_NEXT:
      return "PgDn";
    case VK_END:
      return "End";
    case VK_HOME:
      return "Home";
    case VK_LEFT:
      return "Left";
    case VK_UP:
      return "Up";
    case VK_RIGHT:
      return "Right";
    case VK_DOWN:
      return "Down";
    case VK_INSERT:
      return "Ins";
    case VK_DELETE:
      return "Del";
  }
  char code[16];
  std::snprintf(code, sizeof code, "Key 0x%02X", unsigned(key));
  return code;
}

}  // namespace

std::string ShortCutToText(TShortCut shortCut) {
  if (shortCut == scNone) return "(none)";
  std::string text;
  // 0x6053 holds scCtrl and scShift over 0x53, so it reads "Ctrl+Shift+S".
  if (shortCut & scCtrl) text += "Ctrl+";
  if (shortCut & scShift) text += "Shift+";
  if (shortCut & scAlt) text += "Alt+";
  return text + KeyName(std::uint8_t(shortCut & 0xFF));
}

TAction::~TAction() {
  // Leaves the list first, or the list would keep a pointer to a freed action.
  SetActionList(nullptr);
  // Clients drop their link; copy first, as they unregister while being told.
  const std::vector<TActionClient*> clients = clients_;
  for (TActionClient* client : clients) client->ActionFreed();
}

void TAction::SetCaption(const std::string& caption) {
  caption_ = caption;
  Changed();
}

void TAction::SetShortCut(TShortCut shortCut) {
  shortCut_ = shortCut;
  Changed();
}

void TAction::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Changed();
}

void TAction::SetVisible(bool visible) {
  visible_ = visible;
  Changed();
}

void TAction::SetHint(const std::string& hint) {
  hint_ = hint;
  Changed();
}

bool TAction::Execute() {
  if (!enabled_ || !visible_ || !OnExecute) return false;
  OnExecute(this);
  return true;
}

// Joining a list appends, so a moved action comes last in FindShortCut's search; null only removes
// it.
void TAction::SetActionList(TActionList* list) {
  if (list == list_) return;
  if (list_) {
    auto& actions = list_->actions_;
    actions.erase(std::remove(actions.begin(), actions.end(), this), actions.end());
  }
  list_ = list;
  if (list_) list_->actions_.push_back(this);
}

void TAction::AddClient(TActionClient* client) {
  // A client added twice is kept once, so one change notifies it once.
  if (std::find(clients_.begin(), clients_.end(), client) == clients_.end())
    clients_.push_back(client);
}

void TAction::RemoveClient(TActionClient* client) {
  clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

void TAction::Changed() {
  const std::vector<TActionClient*> clients = clients_;
  for (TActionClient* client : clients) client->ActionChanged();
}

TActionList::~TActionList() {
  // The actions may outlive the list when their owner frees them later.
  const std::vector<TAction*> actions = actions_;
  // Each call erases the action from actions_, hence the walk over a copy.
  for (TAction* action : actions) action->SetActionList(nullptr);
}

TAction* TActionList::FindShortCut(TShortCut shortCut) const {
  // Actions without a shortcut hold scNone, so a search for it would otherwise find one of them.
  if (shortCut == scNone) return nullptr;
  for (TAction* action : actions_)
    if (action->ShortCut() == shortCut) return action;
  return nullptr;
}

void TActionClient::LinkAction(TAction*& linked, TAction* action) {
  if (action == linked) return;
  if (linked) linked->RemoveClient(this);
  // Stored before ActionChanged runs, so the client already sees the new action there. Unlinking
  // with null ends without that call.
  linked = action;
  if (!linked) return;
  linked->AddClient(this);
  ActionChanged();
}
