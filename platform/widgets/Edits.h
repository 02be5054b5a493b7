// Data-entry controls: a one-line edit and a multi-line memo, each over Qt's editing widget, so
// editing, selection, the clipboard, undo, input methods and screen readers work as Qt does them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/widgets/Control.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Strings.h"

class QLineEdit;
class QPlainTextEdit;

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A typed character on its way into a control: the handler may replace it, or set it to 0 so
// that it is not inserted.
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
template <>
struct EventTypeName<TKeyPressEvent> {
  static constexpr const char* value = "TKeyPressEvent";
};

// One line of text the user edits.
class TEdit : public TControl {
 public:
  explicit TEdit(TComponent* owner);
  ~TEdit() override;
  static constexpr const char* kClassName = "TEdit";
  std::string ClassName() const override { return kClassName; }

  std::string Text() const;
  // Converted to CharCase and cut at MaxLength, as typed text is.
  void SetText(const std::string& text);
  // The most characters the text may hold; 0 is no limit.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length);
  bool ReadOnly() const;
  void SetReadOnly(bool value);
  // The character shown for each character of the text; 0 shows the text itself.
  char32_t PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char32_t c);
  TEditCharCase CharCase() const { return charCase_; }
  // Converts the text at once and everything typed or pasted later.
  void SetCharCase(TEditCharCase charCase);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  // Whether Tab reaches the edit; a click always does.
  bool TabStop() const;
  void SetTabStop(bool value);

  TNotifyEvent OnChange;  // the text changed, by the user or by code
  TNotifyEvent OnEnter;   // the edit took the focus from another control of its window
  TNotifyEvent OnExit;    // the edit gave the focus to another control of its window
  TKeyPressEvent OnKeyPress;

  QLineEdit* Editor() const;

 protected:
  void ColorChanged() override;
  void FontChanged() override;

 private:
  int maxLength_ = 0;
  char32_t passwordChar_ = 0;
  TEditCharCase charCase_ = ecNormal;
  TAlignment alignment_ = taLeftJustify;
};

// Several lines of text; Enter starts a new line.
class TMemo : public TControl {
 public:
  explicit TMemo(TComponent* owner);
  ~TMemo() override;
  static constexpr const char* kClassName = "TMemo";
  std::string ClassName() const override { return kClassName; }

  // The lines as the memo shows them: what the user typed and what code put there are the
  // same list.
  TStrings& Lines() { return *lines_; }
  const TStrings& Lines() const { return *lines_; }
  // Breaks lines at the memo's width; off, long lines scroll sideways.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  bool ReadOnly() const;
  void SetReadOnly(bool value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle style);
  // The most characters the user may type, each line break counting one; 0 is no limit. Code
  // may set longer text.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length) { maxLength_ = length < 0 ? 0 : length; }
  bool TabStop() const;
  void SetTabStop(bool value);

  TNotifyEvent OnChange;  // the text changed, by the user or by code
  // Each typed character, Enter ('\r') included, before it counts against MaxLength.
  TKeyPressEvent OnKeyPress;

  QPlainTextEdit* Editor() const;

 protected:
  void ColorChanged() override;
  void FontChanged() override;

 private:
  std::unique_ptr<TStrings> lines_;
  bool wordWrap_ = true;
  TScrollStyle scrollBars_ = ssNone;
  int maxLength_ = 0;
};
