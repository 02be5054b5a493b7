/*
 * Builds the general list operations on the few that each kind of list must supply, and implements
 * those over a vector in memory. Whole text is split into lines and handed to Assign, so it gets
 * whatever refill and notice that override gives. The in-memory list checks an index before it
 * changes anything and gives notice after the change is made.
 */
#include "platform/widgets/Strings.h"

void TStrings::CheckIndex(int index, int limit) {
  if (index < 0 || index >= limit)
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

// The check comes first so that a bad index removes nothing. Deleting the last string makes
// `index` equal the new count, which Insert accepts as an append.
void TStrings::Put(int index, const std::string& s) {
  CheckIndex(index, Count());
  Delete(index);
  Insert(index, s);
}

void TStrings::Assign(const std::vector<std::string>& items) {
  Clear();
  for (const std::string& s : items) Add(s);
}

int TStrings::Add(const std::string& s) {
  int index = Count();
  Insert(index, s);
  return index;
}

int TStrings::IndexOf(const std::string& s) const {
  for (int i = 0, n = Count(); i < n; ++i)
    if (Get(i) == s) return i;
  return -1;
}

std::vector<std::string> TStrings::ToVector() const {
  std::vector<std::string> items;
  items.reserve(Count());
  for (int i = 0, n = Count(); i < n; ++i) items.push_back(Get(i));
  return items;
}

std::string TStrings::Text() const {
  std::string text;
  for (int i = 0, n = Count(); i < n; ++i) text += Get(i) + "\n";
  return text;
}

void TStrings::SetText(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  // "a\r\n\nb" gives "a", "" and "b"; "a\n" gives only "a", since `start` then equals the size.
  while (start < text.size()) {
    std::string::size_type end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  Assign(lines);
}

std::string TStringList::Get(int index) const {
  CheckIndex(index, Count());
  return items_[index];
}

void TStringList::Insert(int index, const std::string& s) {
  CheckIndex(index, Count() + 1);
  items_.insert(items_.begin() + index, s);
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

// Writes in place, so a replacement gives one notice where the inherited delete and insert would
// give two.
void TStringList::Put(int index, const std::string& s) {
  CheckIndex(index, Count());
  items_[index] = s;
  Changed();
}

void TStringList::Assign(const std::vector<std::string>& items) {
  items_ = items;
  Changed();
}

void TStringList::Changed() {
  if (OnChange) OnChange();
}
