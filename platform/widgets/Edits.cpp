#include "platform/widgets/Edits.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QValidator>
#include <algorithm>
#include <climits>

#include "platform/widgets/RegistrationSupport.h"
#include "platform/widgets/WidgetSupport.h"

namespace {

QString ConvertCase(const QString& text, TEditCharCase charCase) {
  switch (charCase) {
    case ecUpperCase:
      return text.toUpper();
    case ecLowerCase:
      return text.toLower();
    case ecNormal:
      break;
  }
  return text;
}

// The key a replaced character stands for: the editing keys keep their meaning, any other
// character is plain text to insert.
int KeyOfCharacter(char32_t c) {
  switch (c) {
    case U'\b':
      return Qt::Key_Backspace;
    case U'\r':
      return Qt::Key_Return;
    case U'\x1b':
      return Qt::Key_Escape;
  }
  return Qt::Key_unknown;
}

// Characters a key press handler sees: printable text and the keys that type a control
// character (Backspace, Enter, Esc). Keys held with Ctrl, Alt or Meta are commands.
bool IsTypedCharacter(char32_t c) {
  return c == U'\b' || c == U'\r' || c == U'\x1b' || QChar::isPrint(c);
}

enum class Filtered { kept, changed, freed };

// Passes each character of `text` through the OnKeyPress handler of the widget's control. A
// handler may free the control, and its widget with it: it runs from a copy, and the widget's
// code must stop once `freed` is returned.
template <class W>
Filtered FilterCharacters(W* widget, QString& text) {
  const QPointer<QWidget> alive(widget);
  TObject* sender = widget->Control();
  const TKeyPressEvent handler = widget->Control()->OnKeyPress;
  bool changed = false;
  QString kept;
  for (char32_t c : text.toUcs4()) {
    char32_t key = c;
    Guarded([&] { handler(sender, key); });
    if (!alive || !widget->Control()) return Filtered::freed;
    if (key != c) changed = true;
    if (key != 0) kept += QString::fromUcs4(&key, 1);
  }
  if (!changed) return Filtered::kept;
  text = kept;
  return Filtered::changed;
}

// Whether a key press types characters a key press handler sees, rather than a command.
bool TypesCharacters(const QKeyEvent& event) {
  if (event.text().isEmpty() ||
      (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
    return false;
  for (char32_t c : event.text().toUcs4())
    if (!IsTypedCharacter(c)) return false;
  return true;
}

// Delivers `text` in place of what `event` typed, as the key that types it. An editing key
// goes without modifiers: Shift with Enter would make a memo break the line inside its paragraph.
template <class Deliver>
void DeliverReplaced(QKeyEvent* event, const QString& text, Deliver deliver) {
  const std::u32string chars = text.toStdU32String();
  const int key = chars.size() == 1 ? KeyOfCharacter(chars[0]) : Qt::Key_unknown;
  const Qt::KeyboardModifiers modifiers =
      key == Qt::Key_unknown ? event->modifiers() : Qt::NoModifier;
  QKeyEvent replaced(event->type(), key, modifiers, text, event->isAutoRepeat());
  deliver(&replaced);
  event->setAccepted(replaced.isAccepted());
}

// Shows the edit's own character in place of each character of a password: Qt's edit masks with
// the character its style names, so each masked edit gets a style of its own for it.
class PasswordStyle : public QProxyStyle {
 public:
  void SetCharacter(char32_t c) { character_ = c; }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return int(character_);
    // The last typed character is never shown in clear.
    if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

 private:
  char32_t character_ = U'*';
};

// Converts pasted text, text from input methods and text set by code to the edit's case; typed
// keys are converted before they arrive, which keeps them in the undo history.
class CaseValidator : public QValidator {
 public:
  CaseValidator(TEditCharCase charCase, QObject* parent) : QValidator(parent), case_(charCase) {}
  State validate(QString& input, int&) const override {
    input = ConvertCase(input, case_);
    return Acceptable;
  }

 private:
  TEditCharCase case_;
};

}  // namespace

// ---- TEdit

class EditWidget : public LinkedWidget<QLineEdit, TEdit> {
 public:
  using LinkedWidget::LinkedWidget;
  PasswordStyle* passwordStyle = nullptr;  // made the first time the edit masks its text
  bool entered = false;                    // OnEnter ran and OnExit has not yet

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (!Control() || !TypesCharacters(*event)) return QLineEdit::keyPressEvent(event);
    QString text = event->text();
    const Filtered filtered = Control()->OnKeyPress ? FilterCharacters(this, text) : Filtered::kept;
    if (filtered == Filtered::freed) return;
    bool changed = filtered == Filtered::changed;
    if (changed && text.isEmpty()) return event->accept();
    const QString converted = ConvertCase(text, Control()->CharCase());
    if (converted != text) {
      text = converted;
      changed = true;
    }
    if (!changed) return QLineEdit::keyPressEvent(event);
    DeliverReplaced(event, text, [this](QKeyEvent* e) { QLineEdit::keyPressEvent(e); });
  }
  void inputMethodEvent(QInputMethodEvent* event) override {
    QString commit = event->commitString();
    if (!Control() || !Control()->OnKeyPress || commit.isEmpty())
      return QLineEdit::inputMethodEvent(event);
    const Filtered filtered = FilterCharacters(this, commit);
    if (filtered == Filtered::freed) return;
    if (filtered == Filtered::kept) return QLineEdit::inputMethodEvent(event);
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&replaced);
  }
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (!Control() || entered || event->reason() == Qt::PopupFocusReason) return;
    entered = true;
    TEdit* edit = Control();
    if (edit->OnEnter) Guarded([&] { edit->OnEnter(edit); });
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    // Another window or a menu taking the keyboard leaves the edit the focus of its window.
    if (!Control() || !entered || event->reason() == Qt::ActiveWindowFocusReason ||
        event->reason() == Qt::PopupFocusReason)
      return;
    entered = false;
    TEdit* edit = Control();
    if (edit->OnExit) Guarded([&] { edit->OnExit(edit); });
  }
};

namespace {
EditWidget* EditOf(const TEdit& edit) { return static_cast<EditWidget*>(edit.Widget()); }
}  // namespace

TEdit::TEdit(TComponent* owner)
    : TControl(owner, [](TControl& self) -> QWidget* { return new EditWidget(self); }) {
  EditWidget* editor = EditOf(*this);
  SetTabStop(true);
  SetMaxLength(0);
  SetBounds(0, 0, 121, 21);
  SetColor(clWindow);
  editor->setFont(Font().ToQFont());
  QObject::connect(editor, &QLineEdit::textChanged, editor, [editor] {
    // The text a definition sets is no change: loading runs no handler.
    TEdit* edit = editor->Control();
    if (edit && edit->OnChange && !edit->Loading()) Guarded([&] { edit->OnChange(edit); });
  });
}

TEdit::~TEdit() { EditOf(*this)->Detach(); }

QLineEdit* TEdit::Editor() const { return EditOf(*this); }

std::string TEdit::Text() const { return ToStdString(Editor()->text()); }

void TEdit::SetText(const std::string& text) {
  Editor()->setText(ConvertCase(ToQString(text), charCase_));
}

void TEdit::SetMaxLength(int length) {
  maxLength_ = length < 0 ? 0 : length;
  Editor()->setMaxLength(maxLength_ == 0 ? INT_MAX : maxLength_);
}

bool TEdit::ReadOnly() const { return Editor()->isReadOnly(); }
void TEdit::SetReadOnly(bool value) { Editor()->setReadOnly(value); }

void TEdit::SetPasswordChar(char32_t c) {
  passwordChar_ = c;
  EditWidget* editor = EditOf(*this);
  if (c == 0) {
    editor->setEchoMode(QLineEdit::Normal);
    return;
  }
  if (!editor->passwordStyle) {
    editor->passwordStyle = new PasswordStyle;
    editor->passwordStyle->SetCharacter(c);
    editor->setStyle(editor->passwordStyle);
    editor->passwordStyle->setParent(editor);  // freed with the edit
  } else {
    editor->passwordStyle->SetCharacter(c);
    // The edit reads its mask character again when told that its style changed.
    QEvent changed(QEvent::StyleChange);
    QApplication::sendEvent(editor, &changed);
  }
  editor->setEchoMode(QLineEdit::Password);
  editor->update();
}

void TEdit::SetCharCase(TEditCharCase charCase) {
  charCase_ = charCase;
  QLineEdit* editor = Editor();
  delete editor->validator();
  editor->setValidator(charCase == ecNormal ? nullptr : new CaseValidator(charCase, editor));
  const QString converted = ConvertCase(editor->text(), charCase);
  if (converted != editor->text()) editor->setText(converted);
}

void TEdit::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  Editor()->setAlignment(HorizontalAlignment(alignment) | Qt::AlignVCenter);
}

bool TEdit::TabStop() const { return HasTabStop(Editor()); }
void TEdit::SetTabStop(bool value) { ::SetTabStop(Editor(), value); }

void TEdit::ColorChanged() {
  TControl::ColorChanged();
  ApplyColors(Editor(), *this, QPalette::Base, QPalette::Text);
}

void TEdit::FontChanged() {
  TControl::FontChanged();
  ApplyColors(Editor(), *this, QPalette::Base, QPalette::Text);
}

// ---- TMemo

class MemoWidget : public LinkedWidget<QPlainTextEdit, TMemo> {
 public:
  using LinkedWidget::LinkedWidget;

  // How many of `wanted` more characters fit under the memo's MaxLength, counting the selection
  // the new text replaces.
  int Room(int wanted) const {
    if (!Control() || Control()->MaxLength() == 0) return wanted;
    const QTextCursor cursor = textCursor();
    const int length = document()->characterCount() - 1;  // the last block's end is not text
    const int selected = cursor.selectionEnd() - cursor.selectionStart();
    return std::clamp(Control()->MaxLength() - (length - selected), 0, wanted);
  }

 private:
  // A key press as the memo takes it: what it would insert beyond MaxLength is dropped.
  void Type(QKeyEvent* event) {
    const QString text = event->text();
    const bool inserts = !text.isEmpty() && !isReadOnly() &&
                         (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                          (text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)));
    if (inserts && Room(int(text.size())) < text.size()) return event->accept();
    QPlainTextEdit::keyPressEvent(event);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (!Control() || !Control()->OnKeyPress || !TypesCharacters(*event)) return Type(event);
    QString text = event->text();
    const Filtered filtered = FilterCharacters(this, text);
    if (filtered == Filtered::freed) return;
    if (filtered == Filtered::kept) return Type(event);
    if (text.isEmpty()) return event->accept();
    DeliverReplaced(event, text, [this](QKeyEvent* e) { Type(e); });
  }
  void insertFromMimeData(const QMimeData* source) override {
    if (!Control() || Control()->MaxLength() == 0 || !source->hasText())
      return QPlainTextEdit::insertFromMimeData(source);
    QString text = source->text();
    text.remove(QLatin1Char('\r'));
    textCursor().insertText(text.left(Room(int(text.size()))));
    ensureCursorVisible();
  }
  void inputMethodEvent(QInputMethodEvent* event) override {
    QString commit = event->commitString();
    Filtered filtered = Filtered::kept;
    if (Control() && Control()->OnKeyPress && !commit.isEmpty()) {
      filtered = FilterCharacters(this, commit);
      if (filtered == Filtered::freed) return;
    }
    const int room = Room(int(commit.size()));
    if (filtered == Filtered::kept && room >= commit.size())
      return QPlainTextEdit::inputMethodEvent(event);
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(commit.left(room), event->replacementStart(),
                             event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&replaced);
  }
};

namespace {

MemoWidget* MemoOf(const TMemo& memo) { return static_cast<MemoWidget*>(memo.Widget()); }

// The memo's lines, read from and written to its document. A line break ends every line but
// the last; an empty last line (text ending with a line break) is no line, so text typed as
// "a", Enter is one line, and so is Add("a").
class MemoLines : public TStrings {
 public:
  explicit MemoLines(QPlainTextEdit* editor) : editor_(editor) {}

  int Count() const override {
    const QTextDocument* doc = editor_->document();
    const int blocks = doc->blockCount();
    return doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
  }
  std::string Get(int index) const override {
    CheckIndex(index, Count());
    return ToStdString(Block(index).text());
  }
  void Insert(int index, const std::string& s) override {
    CheckIndex(index, Count() + 1);
    QTextCursor cursor(editor_->document());
    const QString line = ToQString(s);
    if (index < editor_->document()->blockCount()) {
      // Before an existing line, or into the empty last line, which stays empty after it.
      cursor.setPosition(Block(index).position());
      cursor.insertText(line + QLatin1Char('\n'));
    } else {
      // After a last line that has no line break yet.
      cursor.movePosition(QTextCursor::End);
      cursor.insertText(QLatin1Char('\n') + line);
    }
  }
  void Delete(int index) override {
    CheckIndex(index, Count());
    const QTextBlock block = Block(index);
    QTextCursor cursor(editor_->document());
    if (block.next().isValid()) {
      cursor.setPosition(block.position());
      cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    } else {
      // The last line: its text and the line break before it.
      cursor.setPosition(std::max(0, block.position() - 1));
      cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
  }
  void Put(int index, const std::string& s) override {
    CheckIndex(index, Count());
    const QTextBlock block = Block(index);
    QTextCursor cursor(editor_->document());
    cursor.setPosition(block.position());
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor.insertText(ToQString(s));
  }
  void Clear() override {
    if (!editor_->document()->isEmpty()) editor_->clear();
  }
  void Assign(const std::vector<std::string>& items) override {
    QString text;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) text += QLatin1Char('\n');
      text += ToQString(items[i]);
    }
    // A last line that is empty needs its line break, or it would be no line.
    if (!items.empty() && items.back().empty()) text += QLatin1Char('\n');
    editor_->setPlainText(text);
  }

 private:
  QTextBlock Block(int index) const { return editor_->document()->findBlockByNumber(index); }
  QPlainTextEdit* editor_;
};

}  // namespace

TMemo::TMemo(TComponent* owner)
    : TControl(owner, [](TControl& self) -> QWidget* { return new MemoWidget(self); }) {
  MemoWidget* editor = MemoOf(*this);
  lines_ = std::make_unique<MemoLines>(editor);
  editor->setTabChangesFocus(true);
  SetTabStop(true);
  SetBounds(0, 0, 185, 89);
  SetColor(clWindow);
  SetScrollBars(ssNone);
  editor->setFont(Font().ToQFont());
  QObject::connect(editor, &QPlainTextEdit::textChanged, editor, [editor] {
    TMemo* memo = editor->Control();
    if (memo && memo->OnChange && !memo->Loading()) Guarded([&] { memo->OnChange(memo); });
  });
}

TMemo::~TMemo() { MemoOf(*this)->Detach(); }

QPlainTextEdit* TMemo::Editor() const { return MemoOf(*this); }

void TMemo::SetWordWrap(bool value) {
  wordWrap_ = value;
  Editor()->setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool TMemo::ReadOnly() const { return Editor()->isReadOnly(); }
void TMemo::SetReadOnly(bool value) { Editor()->setReadOnly(value); }

void TMemo::SetScrollBars(TScrollStyle style) {
  scrollBars_ = style;
  const bool horizontal = style == ssHorizontal || style == ssBoth;
  const bool vertical = style == ssVertical || style == ssBoth;
  Editor()->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
  Editor()->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

bool TMemo::TabStop() const { return HasTabStop(Editor()); }
void TMemo::SetTabStop(bool value) { ::SetTabStop(Editor(), value); }

void TMemo::ColorChanged() {
  TControl::ColorChanged();
  ApplyColors(Editor(), *this, QPalette::Base, QPalette::Text);
}

void TMemo::FontChanged() {
  TControl::FontChanged();
  ApplyColors(Editor(), *this, QPalette::Base, QPalette::Text);
}

// ---- Registration

namespace {

// The first character of a definition's string; none for an empty string.
char32_t FirstCharacter(const std::string& s) {
  const std::u32string chars = ToQString(s).toStdU32String();
  return chars.empty() ? 0 : chars[0];
}

}  // namespace

void RegisterEdits(ClassRegistry& r, const ClassInfo& control) {
  // Made with the family, the first time a definition names one of its classes.
  static const EnumType kEditCharCase{
      "TEditCharCase",
      {{"ecNormal", ecNormal}, {"ecUpperCase", ecUpperCase}, {"ecLowerCase", ecLowerCase}}};
  static const EnumType kScrollStyle{"TScrollStyle",
                                     {{"ssNone", ssNone},
                                      {"ssHorizontal", ssHorizontal},
                                      {"ssVertical", ssVertical},
                                      {"ssBoth", ssBoth}}};
  ClassBuilder<TEdit> edit(r.Add(TEdit::kClassName, &control));
  edit.Creatable(true);
  TextProperties(edit);
  edit.String("Text", [](TEdit& e, const std::string& v) { e.SetText(v); })
      .Integer("MaxLength", [](TEdit& e, int v) { e.SetMaxLength(v); })
      .Within({0, INT32_MAX})
      .Boolean("ReadOnly", [](TEdit& e, bool v) { e.SetReadOnly(v); })
      .String("PasswordChar",
              [](TEdit& e, const std::string& v) { e.SetPasswordChar(FirstCharacter(v)); })
      .Enum("CharCase", kEditCharCase, [](TEdit& e, int v) { e.SetCharCase(TEditCharCase(v)); })
      .Enum("Alignment", kAlignment, [](TEdit& e, int v) { e.SetAlignment(TAlignment(v)); })
      .Boolean("TabStop", [](TEdit& e, bool v) { e.SetTabStop(v); })
      .Integer("TabOrder", [](TEdit& e, int v) { e.SetTabOrder(v); })
      .Within({-1, 32767})
      .Event("OnChange", [](TEdit& e, TNotifyEvent h) { e.OnChange = std::move(h); })
      .Event("OnEnter", [](TEdit& e, TNotifyEvent h) { e.OnEnter = std::move(h); })
      .Event("OnExit", [](TEdit& e, TNotifyEvent h) { e.OnExit = std::move(h); })
      .Event<TKeyPressEvent>("OnKeyPress",
                             [](TEdit& e, TKeyPressEvent h) { e.OnKeyPress = std::move(h); });

  ClassBuilder<TMemo> memo(r.Add(TMemo::kClassName, &control));
  memo.Creatable(true);
  TextProperties(memo);
  memo.StringList("Lines.Strings",
                  [](TMemo& m, const std::vector<std::string>& v) { m.Lines().Assign(v); })
      .Boolean("WordWrap", [](TMemo& m, bool v) { m.SetWordWrap(v); })
      .Boolean("ReadOnly", [](TMemo& m, bool v) { m.SetReadOnly(v); })
      .Enum("ScrollBars", kScrollStyle, [](TMemo& m, int v) { m.SetScrollBars(TScrollStyle(v)); })
      .Integer("MaxLength", [](TMemo& m, int v) { m.SetMaxLength(v); })
      .Within({0, INT32_MAX})
      .Boolean("TabStop", [](TMemo& m, bool v) { m.SetTabStop(v); })
      .Integer("TabOrder", [](TMemo& m, int v) { m.SetTabOrder(v); })
      .Within({-1, 32767})
      .Event("OnChange", [](TMemo& m, TNotifyEvent h) { m.OnChange = std::move(h); })
      .Event<TKeyPressEvent>("OnKeyPress",
                             [](TMemo& m, TKeyPressEvent h) { m.OnKeyPress = std::move(h); });
}
