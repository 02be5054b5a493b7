// Edits and memos: what definitions set, what the user types through real key presses, what the
// widget shows, and the events a typing user raises.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <cstring>

#include "platform/widgets/Application.h"
#include "platform/widgets/Builder.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/Form.h"

namespace {

// Definitions written as text are loaded into real forms, Qt key events are sent to the editors
// inside, and the tests compare what the TEdit or TMemo reports with what its Qt widget holds. The
// fixture Edits loads kCadastro through CadastroClass, which ties component names to the fields of
// this class and handler names to its methods, then shows and activates the form, because focus
// needs an active window. The handlers append to `events`, so tests can check the order of events
// as well as their number; moving the focus also records events, so several tests clear the list
// just before the part they measure. The later tests without the fixture build their own forms for
// key handlers, for a control freed in its handler and for definitions that must fail to load.
class TFCadastro : public TForm {
 public:
  explicit TFCadastro(TComponent* owner) : TForm(owner) {}
  // The component pointers stay null until Load creates the components and stores them by the
  // names registered with Field. A class built without Field calls leaves them null, which is why
  // EditDefinitions looks its edit up with FindComponent.
  TEdit* edtNome = nullptr;
  TEdit* edtSenha = nullptr;
  TMemo* mmoObs = nullptr;
  TButton* btnOk = nullptr;
  std::vector<std::string> events;
  void NomeChange(TObject*) { events.push_back("change"); }
  void NomeEnter(TObject*) { events.push_back("enter nome"); }
  void NomeExit(TObject*) { events.push_back("exit nome"); }
  void SenhaEnter(TObject*) { events.push_back("enter senha"); }
  // Empty because only its signature matters: EditDefinitions binds it to OnChange to get the
  // error for a handler of the wrong event type. CadastroClass does not register it.
  void NomeKeyPress(TObject*, char32_t&) {}
  void OkClick(TObject*) { events.push_back("ok"); }
};

// Every name that kCadastro uses for a handler must be registered here. "FCadastro.form" is the
// source name that load errors start with.
FormClass CadastroClass(std::string_view text) {
  return FormClassBuilder<TFCadastro>("TFCadastro", nullptr, "FCadastro.form", text)
      .Field("edtNome", &TFCadastro::edtNome)
      .Field("edtSenha", &TFCadastro::edtSenha)
      .Field("mmoObs", &TFCadastro::mmoObs)
      .Field("btnOk", &TFCadastro::btnOk)
      .Handler("NomeChange", &TFCadastro::NomeChange)
      .Handler("NomeEnter", &TFCadastro::NomeEnter)
      .Handler("NomeExit", &TFCadastro::NomeExit)
      .Handler("SenhaEnter", &TFCadastro::SenhaEnter)
      .Handler("OkClick", &TFCadastro::OkClick)
      .Build();
}

// The password edit comes first in the definition but second in the tab order; the memo has no
// tab stop, so Tab goes from the password edit straight to the button.
constexpr std::string_view kCadastro = R"(object FCadastro: TFCadastro
  ClientWidth = 320
  ClientHeight = 240
  object edtSenha: TEdit
    Left = 8
    Top = 40
    Width = 150
    Height = 21
    TabOrder = 1
    PasswordChar = '*'
    MaxLength = 8
    OnEnter = SenhaEnter
  end
  object edtNome: TEdit
    Left = 8
    Top = 8
    Width = 150
    Height = 21
    TabOrder = 0
    OnChange = NomeChange
    Text = 'Ana'
    CharCase = ecUpperCase
    Alignment = taRightJustify
    OnEnter = NomeEnter
    OnExit = NomeExit
  end
  object mmoObs: TMemo
    Left = 8
    Top = 72
    Width = 200
    Height = 80
    TabStop = False
    WordWrap = False
    ScrollBars = ssVertical
    ReadOnly = False
  end
  object btnOk: TButton
    Left = 8
    Top = 200
    Caption = 'Ok'
    Default = True
    OnClick = OkClick
  end
end
)";

class Edits : public testing::Test {
 protected:
  void SetUp() override {
    // Load comes first, since it creates the controls that Show puts on screen. Activation reaches
    // the window through the event loop, hence processEvents before the check. A fatal failure
    // here makes the test framework skip the test body.
    form_.Load(cls_);
    form_.Show();
    form_.Widget()->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(form_.Widget()->isActiveWindow());
  }
  // Gives the keyboard focus to `control` as a click would.
  static void Focus(TControl& control) {
    control.Widget()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // ASSERT_TRUE returns from Focus only, so the calling test still runs on after a failure here.
    ASSERT_TRUE(control.Widget()->hasFocus());
  }

  // Declared before form_, so it is built first and destroyed last: the class description outlives
  // the form loaded from it.
  const FormClass cls_ = CadastroClass(kCadastro);
  TFCadastro form_{nullptr};
};

TEST_F(Edits, TheDefinitionSetsEveryProperty) {
  QLineEdit* nome = form_.edtNome->Editor();
  EXPECT_EQ(form_.edtNome->Text(), "ANA");  // set text follows CharCase too
  // Bound before the text and the case were set, OnChange did not run while loading.
  EXPECT_EQ(form_.events, (std::vector<std::string>{"enter nome"}));
  // alignment() also carries the vertical flags, so they are masked off before comparing.
  EXPECT_EQ(nome->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_TRUE(form_.edtNome->TabStop());
  EXPECT_EQ(form_.edtSenha->PasswordChar(), U'*');
  EXPECT_EQ(form_.edtSenha->Editor()->maxLength(), 8);
  EXPECT_EQ(form_.edtSenha->Editor()->echoMode(), QLineEdit::Password);
  QPlainTextEdit* obs = form_.mmoObs->Editor();
  EXPECT_FALSE(form_.mmoObs->TabStop());
  EXPECT_EQ(obs->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(obs->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(obs->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(obs->geometry(), QRect(8, 72, 200, 80));
}

struct TypingCase {
  const char* name;
  // In the three settings that follow, ecNormal leaves letters as typed, a password character of 0
  // shows the text, and a length of 0 sets no limit.
  TEditCharCase charCase;
  char32_t passwordChar;
  int maxLength;
  const char* typed;
  std::string text;   // what Text() gives
  QString displayed;  // what the widget shows
};

TEST_F(Edits, TypedTextFollowsCaseMaskAndLength) {
  const TypingCase cases[] = {
      {"plain", ecNormal, 0, 0, "aBc 1", "aBc 1", "aBc 1"},
      {"upper", ecUpperCase, 0, 0, "aBc", "ABC", "ABC"},
      {"lower", ecLowerCase, 0, 0, "AbC", "abc", "abc"},
      {"masked", ecNormal, U'*', 0, "s3nha", "s3nha", "*****"},
      {"masked with the edit's own character", ecUpperCase, U'#', 0, "ab", "AB", "##"},
      {"masked beyond Latin-1", ecNormal, U'\u25CF', 0, "abc", "abc", "\u25CF\u25CF\u25CF"},
      {"limited", ecNormal, 0, 3, "abcdef", "abc", "abc"},
  };
  TEdit& edit = *form_.edtNome;
  for (const TypingCase& c : cases) {
    // One edit serves all the cases, so each round sets all three properties and empties the text;
    // otherwise the '*' of "masked" or the limit of an earlier case would carry over into the
    // next.
    edit.SetCharCase(c.charCase);
    edit.SetPasswordChar(c.passwordChar);
    edit.SetMaxLength(c.maxLength);
    edit.SetText("");
    Focus(edit);
    QTest::keyClicks(edit.Editor(), c.typed);
    // Text() gives the real text even under a mask, while displayText() gives what is painted:
    // "ab" with ecUpperCase and '#' is "AB" here and "##" below.
    EXPECT_EQ(edit.Text(), c.text) << c.name;
    EXPECT_EQ(edit.Editor()->displayText(), c.displayed) << c.name;
  }
}

TEST_F(Edits, CharCaseConvertsTextAlreadyThereAndTextSetByCode) {
  TEdit& edit = *form_.edtSenha;
  edit.SetText("Maria");
  edit.SetCharCase(ecLowerCase);
  EXPECT_EQ(edit.Text(), "maria");
  // "Ã" takes two bytes in UTF-8, so this passes only if case is changed by character and not by
  // byte.
  edit.SetText("JOÃO");
  EXPECT_EQ(edit.Text(), "joão");
  // Pasted text is converted as typed text is.
  edit.SetText("");
  QApplication::clipboard()->setText("SILVA");
  Focus(edit);
  // paste() puts text straight into the Qt editor, without SetText and without a key press for
  // each character, so the conversion has to cover this way in as well.
  edit.Editor()->paste();
  EXPECT_EQ(edit.Text(), "silva");
}

TEST_F(Edits, KeyPressMayReplaceOrCancelTheTypedCharacter) {
  TEdit& edit = *form_.edtSenha;
  edit.SetPasswordChar(0);
  std::u32string seen;
  // Digits are refused, 'a' becomes 'o', Backspace is refused too.
  edit.OnKeyPress = [&](TObject* sender, char32_t& key) {
    EXPECT_EQ(sender, &edit);
    // Recorded before the key is changed, so `seen` holds what the user pressed and not what
    // landed in the edit.
    seen += key;
    if ((key >= U'0' && key <= U'9') || key == U'\b') key = 0;
    if (key == U'a') key = U'o';
  };
  Focus(edit);
  QTest::keyClicks(edit.Editor(), "a1b2");
  QTest::keyClick(edit.Editor(), Qt::Key_Backspace);
  // 'a' lands as 'o', '1' is dropped, 'b' passes and '2' is dropped, leaving "ob"; the refused
  // Backspace then deletes nothing.
  EXPECT_EQ(edit.Text(), "ob");
  EXPECT_EQ(seen, U"a1b2\b");
  // Keys that type nothing (arrows) are not characters and move the cursor as always.
  QTest::keyClick(edit.Editor(), Qt::Key_Left);
  // The cursor stood at 2, after "ob", and Left took it to 1. `seen` does not grow, so the handler
  // was not called for the arrow.
  EXPECT_EQ(edit.Editor()->cursorPosition(), 1);
  EXPECT_EQ(seen, U"a1b2\b");
}

TEST_F(Edits, ChangeEnterAndExitFollowTypingAndTheTabKey) {
  // ecNormal leaves "ANA" as it is, so this raises no change event. The edit already has the focus
  // from SetUp, so Focus adds no second "enter nome" either.
  form_.edtNome->SetCharCase(ecNormal);
  Focus(*form_.edtNome);
  EXPECT_EQ(form_.events, (std::vector<std::string>{"enter nome"}));
  form_.events.clear();
  QTest::keyClicks(form_.edtNome->Editor(), "xy");
  form_.edtNome->SetText("z");
  form_.edtNome->SetText("z");  // the same text is no change
  // One event for 'x', one for 'y' and one for the first SetText("z").
  EXPECT_EQ(form_.events, (std::vector<std::string>{"change", "change", "change"}));
  form_.events.clear();
  // TabOrder, not the order of the definition: the name edit comes first.
  QTest::keyClick(form_.edtNome->Editor(), Qt::Key_Tab);
  EXPECT_TRUE(form_.edtSenha->Editor()->hasFocus());
  EXPECT_EQ(form_.events, (std::vector<std::string>{"exit nome", "enter senha"}));
  // The memo has no tab stop: the button comes next.
  QTest::keyClick(form_.edtSenha->Editor(), Qt::Key_Tab);
  EXPECT_TRUE(form_.btnOk->Widget()->hasFocus());
}

TEST_F(Edits, TabOrderSetByCodeReordersTheChain) {
  form_.edtSenha->SetTabOrder(0);
  form_.edtNome->SetTabOrder(1);
  Focus(*form_.edtSenha);
  // In the definition's order, Tab from edtSenha goes to btnOk, so arriving at edtNome shows that
  // the tab chain of a form already on screen was rebuilt.
  QTest::keyClick(form_.edtSenha->Editor(), Qt::Key_Tab);
  EXPECT_TRUE(form_.edtNome->Editor()->hasFocus());
}

TEST_F(Edits, EnterInAMemoMakesANewLineAndNeverReachesTheDefaultButton) {
  TMemo& memo = *form_.mmoObs;
  Focus(memo);
  // Moving the focus to the memo took it from edtNome and recorded "exit nome", which is not part
  // of this check.
  form_.events.clear();
  QTest::keyClicks(memo.Editor(), "um");
  QTest::keyClick(memo.Editor(), Qt::Key_Return);
  QTest::keyClicks(memo.Editor(), "dois");
  // The Enter key of the keypad is a separate key in Qt, so both have to be tried.
  QTest::keyClick(memo.Editor(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(memo.Editor()->toPlainText(), "um\ndois\n");
  // The last "\n" ends the line "dois" and does not start a third, empty line.
  EXPECT_EQ(memo.Lines().ToVector(), (std::vector<std::string>{"um", "dois"}));
  EXPECT_EQ(form_.events, std::vector<std::string>());
  // In an edit, Enter is the default button's.
  Focus(*form_.edtSenha);
  form_.events.clear();
  QTest::keyClick(form_.edtSenha->Editor(), Qt::Key_Return);
  EXPECT_EQ(form_.events, (std::vector<std::string>{"ok"}));
}

// Each step changes the lines through TStrings; the memo shows them, and reading them back gives
// the same list.
struct LinesCase {
  const char* name;
  std::function<void(TStrings&)> change;
  // A "\n" at the end closes the last line, so "a\n" and "a" both read back as {"a"}. "\n" is one
  // empty line, and "" is no line at all.
  QString shown;
  std::vector<std::string> lines;
};

TEST_F(Edits, MemoLinesAreTheTextTheMemoShows) {
  const LinesCase cases[] = {
      {"add to empty", [](TStrings& l) { l.Add("a"); }, "a\n", {"a"}},
      {"add an empty line", [](TStrings& l) { l.Add(""); }, "\n", {""}},
      {"assign",
       [](TStrings& l) {
         l.Assign({"a", "b"});
       },
       "a\nb",
       {"a", "b"}},
      {"assign ending empty",
       [](TStrings& l) {
         // The empty last line needs a break of its own: "a\n" alone would read back as just
         // {"a"}.
         l.Assign({"a", ""});
       },
       "a\n\n",
       {"a", ""}},
      {"add after assign",
       [](TStrings& l) {
         l.Assign({"a", "b"});
         // Assign left "a\nb" without a final break, so Add must first put one before "c", and the
         // text again ends without one. Added to an empty memo, a line gets its break after it
         // instead.
         l.Add("c");
       },
       "a\nb\nc",
       {"a", "b", "c"}},
      {"insert first",
       [](TStrings& l) {
         l.Assign({"b"});
         l.Insert(0, "a");
       },
       "a\nb",
       {"a", "b"}},
      {"delete last",
       [](TStrings& l) {
         l.Assign({"a", "b"});
         // The break before the last line goes with it, so "a\nb" becomes "a" and not "a\n".
         l.Delete(1);
       },
       "a",
       {"a"}},
      {"delete first",
       [](TStrings& l) {
         l.Assign({"a", "b"});
         l.Delete(0);
       },
       "b",
       {"b"}},
      {"put",
       [](TStrings& l) {
         l.Assign({"a", "b"});
         l.Put(1, "x");
       },
       "a\nx",
       {"a", "x"}},
      {"set text", [](TStrings& l) { l.SetText("um\r\ndois\n"); }, "um\ndois", {"um", "dois"}},
      {"clear",
       [](TStrings& l) {
         l.Assign({"a"});
         l.Clear();
       },
       "",
       {}},
  };
  TMemo& memo = *form_.mmoObs;
  for (const LinesCase& c : cases) {
    memo.Lines().Clear();
    c.change(memo.Lines());
    EXPECT_EQ(memo.Editor()->toPlainText(), c.shown) << c.name;
    EXPECT_EQ(memo.Lines().ToVector(), c.lines) << c.name;
  }
  // The last case cleared the memo, so both indexes lie beyond the end of an empty list.
  EXPECT_THROW(memo.Lines().Get(1), EStringListError);
  EXPECT_THROW(memo.Lines().Insert(2, "x"), EStringListError);
}

TEST_F(Edits, TypedLinesReachTheListAndMemoMaxLengthLimitsTyping) {
  TMemo& memo = *form_.mmoObs;
  int changes = 0;
  memo.OnChange = [&](TObject*) { ++changes; };
  memo.Lines().Assign({"abc"});
  EXPECT_EQ(changes, 1);
  memo.SetMaxLength(6);
  Focus(memo);
  // Typing goes in at the cursor, which must stand after "abc" for the expected lines to come out.
  memo.Editor()->moveCursor(QTextCursor::End);
  QTest::keyClick(memo.Editor(), Qt::Key_Return);
  QTest::keyClicks(memo.Editor(), "defgh");
  // "abc", a line break and two more characters make six.
  EXPECT_EQ(memo.Lines().ToVector(), (std::vector<std::string>{"abc", "de"}));
  // Assign raised one change, and the line break, 'd' and 'e' one each. The refused 'f', 'g' and
  // 'h' raised none.
  EXPECT_EQ(changes, 4);
  // Code is not limited.
  memo.Lines().Add("longer than six");
  EXPECT_EQ(memo.Lines().Count(), 3);
  // Read-only: typing changes nothing.
  memo.SetReadOnly(true);
  QTest::keyClicks(memo.Editor(), "x");
  EXPECT_EQ(memo.Lines()[2], "longer than six");
}

// OnKeyPress bound by definitions, as the user's keys reach it.
class TFTeclas : public TForm {
 public:
  explicit TFTeclas(TComponent* owner) : TForm(owner) {}
  TEdit* edtCodigo = nullptr;
  TMemo* mmoTexto = nullptr;
  // One entry for each call of TeclaPress, which both controls share, so the test can tell which
  // control called and how often.
  std::vector<TObject*> senders;
  // Letters become capitals, digits are dropped, ';' breaks the line and Enter is dropped.
  void TeclaPress(TObject* sender, char32_t& key) {
    senders.push_back(sender);
    if (key >= U'a' && key <= U'z') key -= U'a' - U'A';
    if (key >= U'0' && key <= U'9') key = 0;
    // This must come before the ';' check: the other way round, the '\r' made from ';' would be
    // dropped here and no line would ever break.
    if (key == U'\r') key = 0;
    if (key == U';') key = U'\r';
  }
};

constexpr std::string_view kTeclas = R"(object FTeclas: TFTeclas
  ClientWidth = 320
  ClientHeight = 200
  object edtCodigo: TEdit
    Left = 8
    Top = 8
    OnKeyPress = TeclaPress
  end
  object mmoTexto: TMemo
    Left = 8
    Top = 40
    OnKeyPress = TeclaPress
  end
end
)";

struct KeyPressCase {
  const char* name;
  bool memo;
  const char* typed;  // '\r' is the Enter key
  Qt::KeyboardModifiers modifiers;
  std::string landed;
};

TEST(EditKeyPress, AHandlerBoundByTheDefinitionChangesWhatLandsInTheControl) {
  const KeyPressCase cases[] = {
      {"edit: capitals, no digits", false, "ab1c2", {}, "ABC"},
      {"memo: capitals, no digits", true, "ab1c2", {}, "ABC"},
      {"memo: a new line from ';', none from Enter", true, "um;dois\r", {}, "UM\nDOIS"},
      // Shift with the key that became Enter must not make a break inside the paragraph.
      {"memo: a new line from a shifted key", true, "a;b", Qt::ShiftModifier, "A\nB"},
  };
  const FormClass cls = FormClassBuilder<TFTeclas>("TFTeclas", nullptr, "FTeclas.form", kTeclas)
                            .Field("edtCodigo", &TFTeclas::edtCodigo)
                            .Field("mmoTexto", &TFTeclas::mmoTexto)
                            .Handler("TeclaPress", &TFTeclas::TeclaPress)
                            .Build();
  TFTeclas form(nullptr);
  form.Load(cls);
  form.Show();
  form.Widget()->activateWindow();
  QApplication::processEvents();
  for (const KeyPressCase& c : cases) {
    SCOPED_TRACE(c.name);
    TControl& control =
        c.memo ? static_cast<TControl&>(*form.mmoTexto) : static_cast<TControl&>(*form.edtCodigo);
    // Keys go to the control's own widget, and the test reads the result back through the control.
    QWidget* editor = control.Widget();
    form.edtCodigo->SetText("");
    form.mmoTexto->Lines().Clear();
    form.senders.clear();
    editor->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    for (const char* k = c.typed; *k; ++k) {
      if (*k == '\r')
        QTest::keyClick(editor, Qt::Key_Return, c.modifiers);
      else
        QTest::keyClick(editor, *k, c.modifiers);
    }
    // The memo's lines, one a line: a break inside a paragraph would keep one line.
    std::string landed = form.edtCodigo->Text();
    if (c.memo) {
      landed.clear();
      for (int i = 0; i < form.mmoTexto->Lines().Count(); ++i)
        landed += (i > 0 ? "\n" : "") + form.mmoTexto->Lines()[i];
    }
    EXPECT_EQ(landed, c.landed);
    // The handler runs once for each key, dropped ones included: "um;dois\r" is 8 keys, so 8
    // entries that all point to this control.
    EXPECT_EQ(form.senders, std::vector<TObject*>(std::strlen(c.typed), &control));
  }
}

// A handler may free its own control, and the control's widget with it, while the key that
// reached the widget is still being handled.
TEST(EditKeyPress, AHandlerMayFreeItsOwnControl) {
  for (const bool memo : {false, true}) {
    SCOPED_TRACE(memo ? "memo" : "edit");
    TForm form(nullptr);
    TControl* control = memo ? static_cast<TControl*>(new TMemo(&form)) : new TEdit(&form);
    // The constructor argument makes the form the owner; the parent, which places the control in
    // the form's window, is set separately.
    control->SetParent(&form);
    const auto free = [&control](TObject*, char32_t&) {
      delete control;
      control = nullptr;
    };
    if (memo)
      static_cast<TMemo*>(control)->OnKeyPress = free;
    else
      static_cast<TEdit*>(control)->OnKeyPress = free;
    form.Show();
    // A QPointer becomes null by itself when its widget is destroyed, so it can still be checked
    // after the handler has run.
    const QPointer<QWidget> widget = control->Widget();
    widget->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyPress(widget, 'a');  // no release: the widget is gone
    EXPECT_EQ(control, nullptr);
    EXPECT_TRUE(widget.isNull());
    // Deleting the control also took it off its owner's list, so the form does not free it a
    // second time.
    EXPECT_EQ(form.ComponentCount(), 0);
  }
}

TEST_F(Edits, AHandlerThatThrowsIsShownAndTheEditGoesOn) {
  form_.edtNome->OnChange = [](TObject*) { throw std::runtime_error("nome inválido"); };
  // Without this the typed 'x' would become 'X', since the definition sets ecUpperCase.
  form_.edtNome->SetCharCase(ecNormal);
  Focus(*form_.edtNome);
  QTest::keyClicks(form_.edtNome->Editor(), "x");
  // The character was already in the edit when OnChange ran, and the exception does not take it
  // back.
  EXPECT_EQ(form_.edtNome->Text(), "ANAx");
  ASSERT_NE(Application.ErrorBox(), nullptr);
  EXPECT_EQ(Application.ErrorBox()->text(), "nome inválido");
  // Application is shared by all tests, so the box must not be left for the next one.
  delete Application.ErrorBox();
}

// Each wrong value is refused at its place in the definition.
TEST(EditDefinitions, PasswordCharactersAndWrongValues) {
  struct Case {
    const char* control;
    const char* line;
    // Starts with source, line and column of the wrong value. The tested line is the third and is
    // indented by four, so in "    CharCase = ecWrong" the value begins at column 16, giving 3:16.
    std::string expected;
  };
  const Case cases[] = {
      {"TEdit", "CharCase = ecWrong",
       "FCadastro.form:3:16: unknown value ecWrong for TEdit.CharCase (a TEditCharCase)"},
      {"TEdit", "Alignment = taMiddle",
       "FCadastro.form:3:17: unknown value taMiddle for TEdit.Alignment (a TAlignment)"},
      {"TEdit", "MaxLength = -1",
       "FCadastro.form:3:17: TEdit.MaxLength expects a number from 0 to 2147483647, found the "
       "number -1"},
      {"TEdit", "PasswordChar = 42",
       "FCadastro.form:3:20: TEdit.PasswordChar expects a string, found the number 42"},
      {"TMemo", "ScrollBars = ssDiagonal",
       "FCadastro.form:3:18: unknown value ssDiagonal for TMemo.ScrollBars (a TScrollStyle)"},
      {"TEdit", "OnKeyPress = NomeChange",
       "FCadastro.form:3:18: handler NomeChange of TFCadastro is a TNotifyEvent; "
       "TEdit.OnKeyPress needs a TKeyPressEvent"},
      {"TMemo", "OnKeyPress = NomeChange",
       "FCadastro.form:3:18: handler NomeChange of TFCadastro is a TNotifyEvent; "
       "TMemo.OnKeyPress needs a TKeyPressEvent"},
      {"TEdit", "OnChange = NomeKeyPress",
       "FCadastro.form:3:16: handler NomeKeyPress of TFCadastro is a TKeyPressEvent; "
       "TEdit.OnChange needs a TNotifyEvent"},
  };
  // A password character is the string's first; #0 and an empty string show the text.
  const std::pair<const char*, QLineEdit::EchoMode> masks[] = {
      {"'*'", QLineEdit::Password}, {"#0", QLineEdit::Normal}, {"''", QLineEdit::Normal}};
  for (const auto& [value, echo] : masks) {
    const std::string text =
        "object FCadastro: TFCadastro\n  object edtNome: TEdit\n"
        "    PasswordChar = " +
        std::string(value) + "\n  end\nend\n";
    const FormClass cls =
        FormClassBuilder<TFCadastro>("TFCadastro", nullptr, "FCadastro.form", text).Build();
    TFCadastro form(nullptr);
    form.Load(cls);
    auto* edit = dynamic_cast<TEdit*>(form.FindComponent("edtNome"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Editor()->echoMode(), echo) << value;
  }
  for (const Case& c : cases) {
    const std::string text =
        "object FCadastro: TFCadastro\n  object ctl: " + std::string(c.control) + "\n    " +
        c.line + "\n  end\nend\n";
    // Both handlers are registered so that their names are found and only their types can be
    // wrong.
    const FormClass cls =
        FormClassBuilder<TFCadastro>("TFCadastro", nullptr, "FCadastro.form", text)
            .Handler("NomeChange", &TFCadastro::NomeChange)
            .Handler("NomeKeyPress", &TFCadastro::NomeKeyPress)
            .Build();
    TFCadastro form(nullptr);
    try {
      form.Load(cls);
      // Reached only when Load accepted the wrong value.
      ADD_FAILURE() << c.line << " loaded";
    } catch (const FormLoadError& e) {
      // Only the beginning is compared, so whatever what() adds after the expected message does
      // not matter. A shorter text is taken whole and simply compares unequal.
      EXPECT_EQ(std::string(e.what()).substr(0, c.expected.size()), c.expected) << e.what();
    }
  }
}

}  // namespace
