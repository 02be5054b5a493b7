// Lists of strings as controls hold them: the lines of a memo, the items of a list, combo box or
// radio group. TStrings is the interface a program uses; each control implements it over its own
// widget, so what the user changed and what code reads are always the same list.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// An index outside the list; the message names the index.
class EStringListError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class TStrings {
 public:
  virtual ~TStrings() = default;

  virtual int Count() const = 0;
  // The string at `index`; EStringListError when there is none.
  virtual std::string Get(int index) const = 0;
  // Inserts before `index` (Count() appends); EStringListError outside 0..Count().
  virtual void Insert(int index, const std::string& s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  // Replaces the string at `index`.
  virtual void Put(int index, const std::string& s);
  // Replaces the whole list at once (one refill of the widget, one change notice).
  virtual void Assign(const std::vector<std::string>& items);

  std::string operator[](int index) const { return Get(index); }
  // Appends and returns the new string's index.
  int Add(const std::string& s);
  // The first index holding exactly `s`, or -1.
  int IndexOf(const std::string& s) const;
  std::vector<std::string> ToVector() const;
  // The strings as lines, each ended by "\n".
  std::string Text() const;
  // Splits at "\n" (a "\r" before it is dropped); a last line without an end still counts.
  void SetText(const std::string& text);

 protected:
  // For implementations: throws EStringListError unless 0 <= index < limit.
  static void CheckIndex(int index, int limit);
};

// A list kept in memory, with a notice after each change.
class TStringList : public TStrings {
 public:
  TStringList() = default;
  explicit TStringList(std::vector<std::string> items) : items_(std::move(items)) {}

  int Count() const override { return int(items_.size()); }
  std::string Get(int index) const override;
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;
  void Put(int index, const std::string& s) override;
  void Assign(const std::vector<std::string>& items) override;
  const std::vector<std::string>& Items() const { return items_; }

  // Runs after every change of the list.
  std::function<void()> OnChange;

 private:
  void Changed();
  std::vector<std::string> items_;
};
