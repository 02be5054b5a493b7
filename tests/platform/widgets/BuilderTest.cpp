// Forms built from definitions: components, properties, fields and handlers; every unknown name
// an error at its place; a failed form leaves no widget behind and runs no handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRawFont>
#include <QWidget>
#include <cmath>

#include "platform/widgets/Builder.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/TextMetrics.h"

namespace {

// Loads forms from definition text and checks the result, from components, fields and handlers to
// scaling by text height. The form tests start from one good definition, kGood: TesteClass joins
// it, or an edited copy, with the fields and handlers of TFTeste into a FormClass, and Load builds
// the form from that. The handlers only append to calls, so a test can tell which ran and in what
// order. The error table changes one piece of kGood per case and compares the first diagnostic.
// The last tests hold MeasureTextHeight against a recorded value and against the font face Qt
// loads.
class TFTeste : public TForm {
 public:
  explicit TFTeste(TComponent* owner) : TForm(owner) {}
  TPanel* pnlTopo = nullptr;
  TLabel* lblTitulo = nullptr;
  std::vector<std::string> calls;
  void FormCreate(TObject*) { calls.push_back("create"); }
  void actOkExecute(TObject*) { calls.push_back("ok"); }
  void FormShow(TObject*) { calls.push_back("show"); }
};

FormClass TesteClass(std::string_view text) {
  return FormClassBuilder<TFTeste>("TFTeste", nullptr, "FTeste.form", text)
      .Field("pnlTopo", &TFTeste::pnlTopo)
      .Field("lblTitulo", &TFTeste::lblTitulo)
      .Handler("FormCreate", &TFTeste::FormCreate)
      .Handler("FormShow", &TFTeste::FormShow)
      .Handler("actOkExecute", &TFTeste::actOkExecute)
      .Build();
}

// The expected errors hold positions in this text, with the object line as row 1, so a row added
// or removed here shifts them. A wrong name is reported where the name begins and a wrong value
// where the value begins: for OnShow = FormShow that is 9:3 and 9:12. A wrong set element is
// reported at the opening bracket of its set. TextHeight = 13 is the height the layout was
// designed for, and the form is scaled when the measured height differs.
constexpr std::string_view kGood = R"(object FTeste: TFTeste
  Caption = 'Teste'
  ClientWidth = 300
  ClientHeight = 200
  Font.Name = 'Tahoma'
  Font.Height = -11
  TextHeight = 13
  OnCreate = FormCreate
  OnShow = FormShow
  object pnlTopo: TPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 41
    Align = alTop
    BevelOuter = bvNone
    object lblTitulo: TLabel
      Left = 48
      Top = 3
      Width = 252
      Height = 32
      Anchors = [akLeft, akTop, akRight]
      AutoSize = False
      Caption = 'Padr'#227'o'
      Font.Height = -16
      Font.Style = [fsBold]
    end
  end
  object stbRodape: TStatusBar
    Top = 174
    Height = 26
    Panels = <
      item
        Width = 100
        Text = 'um'
      end
      item
        Alignment = taCenter
      end>
  end
  object sbOk: TSpeedButton
    Action = actOk
  end
  object alAcoes: TActionList
    object actOk: TAction
      Caption = 'Ok'
      ShortCut = 113
      OnExecute = actOkExecute
    end
  end
end
)";

TEST(Builder, BuildsComponentsPropertiesFieldsAndHandlers) {
  const FormClass cls = TesteClass(kGood);
  TFTeste form(nullptr);
  form.Load(cls);
  EXPECT_EQ(form.ClassName(), "TFTeste");
  EXPECT_EQ(form.Caption(), "Teste");
  EXPECT_EQ(form.Widget()->windowTitle(), "Teste");
  EXPECT_EQ(form.Widget()->size(), QSize(300, 200));
  ASSERT_NE(form.pnlTopo, nullptr);
  ASSERT_NE(form.lblTitulo, nullptr);
  EXPECT_EQ(form.lblTitulo->Parent(), form.pnlTopo);
  EXPECT_EQ(form.lblTitulo->Caption(), "Padr\u00e3o");
  EXPECT_EQ(form.lblTitulo->Font().Height(), -16);
  EXPECT_EQ(form.lblTitulo->Font().Style(), fsBold);
  // The label's own Font.Height and Font.Style in the definition end its use of the parent's font.
  EXPECT_FALSE(form.lblTitulo->ParentFont());
  EXPECT_EQ(form.lblTitulo->Anchors(), akLeft | akTop | akRight);
  auto* bar = dynamic_cast<TStatusBar*>(form.FindComponent("stbRodape"));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->Panels().Count(), 2);
  EXPECT_EQ(bar->Panels()[0].Text(), "um");
  EXPECT_EQ(bar->Panels()[1].Alignment(), taCenter);
  // The status bar has no field in TFTeste; the recursive child search shows that its widget still
  // hangs somewhere below the form's.
  EXPECT_EQ(form.Widget()->findChildren<QWidget*>().contains(bar->Widget()), true);
  // The button names an action declared after it.
  auto* button = dynamic_cast<TSpeedButton*>(form.FindComponent("sbOk"));
  auto* list = dynamic_cast<TActionList*>(form.FindComponent("alAcoes"));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Actions().size(), 1u);
  EXPECT_EQ(button->Action(), list->Actions()[0]);
  EXPECT_EQ(button->Caption(), "Ok");
  // The definition stores the shortcut as the plain number 113, which is the virtual key code of
  // F2 (0x71) with no modifier added.
  EXPECT_EQ(list->Actions()[0]->ShortCut(), ShortCut(VK_F2));
  EXPECT_TRUE(form.LoadWarnings().empty());
  // Loading runs no handler; creation and each show do.
  EXPECT_TRUE(form.calls.empty());
  // Load leaves OnCreate to its caller, so the test calls DoCreate itself. The Hide in between
  // lets the second Show count as a new one.
  form.DoCreate();
  form.Show();
  form.Hide();
  form.Show();
  EXPECT_EQ(form.calls, (std::vector<std::string>{"create", "show", "show"}));
}

struct BadCase {
  const char* name;
  // Only the first match in kGood is replaced, so the text must be long enough to pick the right
  // place. Width = 300 alone would hit ClientWidth; with the Height = 41 row after it, it finds
  // the panel.
  std::string replace, with;
  std::string error;
};

class BuilderErrors : public testing::TestWithParam<BadCase> {};

TEST_P(BuilderErrors, NamesTheProblemAndWhereItStands) {
  const BadCase& c = GetParam();
  std::string text(kGood);
  const auto at = text.find(c.replace);
  // Stops the case when kGood no longer holds the text; replacing at npos would throw out_of_range
  // instead of naming the missing piece.
  ASSERT_NE(at, std::string::npos) << c.replace;
  text.replace(at, c.replace.size(), c.with);
  const FormClass cls = TesteClass(text);
  // Counted before the form exists, so the comparison after the delete covers the form's own
  // widget and the components built before the error.
  const int widgetsBefore = QApplication::allWidgets().size();
  // Made on the heap so that it can be destroyed before the widgets are counted again.
  auto* form = new TFTeste(nullptr);
  try {
    form->Load(cls);
    FAIL() << "loaded without error";
  } catch (const FormLoadError& e) {
    // Later errors may follow from the first (a label made a panel has a label's properties).
    ASSERT_FALSE(e.Diagnostics().empty());
    EXPECT_EQ(e.Diagnostics()[0].ToString(), c.error) << e.what();
  }
  delete form;
  EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
}

// Each error is the full text of the first diagnostic, with its suggestion. FieldWithoutComponent
// stands at 1:1 because the missing component has no place of its own in the definition. The last
// argument makes the case name part of the test name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuilderErrors,
    testing::Values(
        BadCase{
            "UnknownClass", "stbRodape: TStatusBar", "stbRodape: TStatusBra",
            "FTeste.form:29:3: unknown class TStatusBra for stbRodape (did you mean TStatusBar?)"},
        BadCase{"UnknownProperty", "  Caption = 'Teste'", "  Captoin = 'Teste'",
                "FTeste.form:2:3: unknown property TFTeste.Captoin (did you mean Caption?)"},
        BadCase{"UnknownNestedProperty", "Font.Style = [fsBold]", "Font.Stile = [fsBold]",
                "FTeste.form:26:7: unknown property TLabel.Font.Stile (did you mean Font.Style?)"},
        BadCase{"UnknownValue", "Align = alTop", "Align = alTopp",
                "FTeste.form:15:13: unknown value alTopp for TPanel.Align (a TAlign) (did you mean "
                "alTop?)"},
        BadCase{"UnknownSetElement", "[akLeft, akTop, akRight]", "[akLeft, akTop, akRigth]",
                "FTeste.form:22:17: unknown value akRigth in TLabel.Anchors (a set of TAnchorKind) "
                "(did you mean akRight?)"},
        BadCase{"WrongValueType", "Width = 300\n    Height = 41", "Width = 'wide'\n    Height = 41",
                "FTeste.form:13:13: TPanel.Width expects a number, found the string 'wide'"},
        BadCase{"UnknownEvent", "OnShow = FormShow", "OnShwo = FormShow",
                "FTeste.form:9:3: unknown property TFTeste.OnShwo (did you mean OnShow?)"},
        BadCase{"UnknownHandler", "OnShow = FormShow", "OnShow = FormShwo",
                "FTeste.form:9:12: unknown handler 'FormShwo' for OnShow of FTeste: publish it "
                "with .Handler(\"FormShwo\", &TFTeste::FormShwo) in TFTeste::Class() (did you "
                "mean FormShow?)"},
        BadCase{"UnknownHandlerOfAComponent", "OnExecute = actOkExecute", "OnExecute = actOkExecut",
                "FTeste.form:48:19: unknown handler 'actOkExecut' for OnExecute of actOk: publish "
                "it with .Handler(\"actOkExecut\", &TFTeste::actOkExecut) in TFTeste::Class() "
                "(did you mean actOkExecute?)"},
        BadCase{"FieldOfAnotherClass", "lblTitulo: TLabel", "lblTitulo: TPanel",
                "FTeste.form:17:5: field lblTitulo of TFTeste holds a TLabel, but the definition "
                "makes it a TPanel"},
        BadCase{"FieldWithoutComponent", "lblTitulo: TLabel", "lblOutro: TLabel",
                "FTeste.form:1:1: field lblTitulo of TFTeste (.Field at BuilderTest.cpp:31) has no "
                "component of that name: add 'object lblTitulo: TLabel ... end' to FTeste.form, "
                "or drop the .Field"},
        BadCase{"UnknownCollectionItemProperty", "Text = 'um'", "Txt = 'um'",
                "FTeste.form:35:9: unknown property TStatusPanel.Txt (did you mean Text?)"},
        BadCase{"UnknownReference", "Action = actOk", "Action = actOkk",
                "FTeste.form:42:14: unknown component actOkk for TSpeedButton.Action: the form "
                "has no component of that name (did you mean actOk?)"},
        BadCase{"ReferenceToAnotherClass", "Action = actOk", "Action = pnlTopo",
                "FTeste.form:42:14: TSpeedButton.Action expects a TAction, but pnlTopo is a "
                "TPanel"},
        BadCase{"ShortCutOutOfRange", "ShortCut = 113", "ShortCut = 70000",
                "FTeste.form:47:18: TAction.ShortCut expects a number from 0 to 65535, found the "
                "number 70000"},
        BadCase{"ActionOutsideAnActionList", "alAcoes: TActionList", "alAcoes: TPanel",
                "FTeste.form:45:5: TAction actOk must stand inside a TActionList, not inside "
                "alAcoes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Builder, ReportsEveryProblemAtOnce) {
  std::string text(kGood);
  // Swaps just the seven letters of Caption and leaves the value. With the wrong alignment below,
  // this makes two independent errors, and one load must report both.
  text.replace(text.find("Caption = 'Teste'"), 7, "Captoin");
  text.replace(text.find("alTop"), 5, "alTopp");
  const FormClass cls = TesteClass(text);
  TFTeste form(nullptr);
  try {
    form.Load(cls);
    FAIL() << "loaded without error";
  } catch (const FormLoadError& e) {
    EXPECT_EQ(e.Diagnostics().size(), 2u) << e.what();
    // find returning 0 means that what() begins with the problem that comes first in the text.
    EXPECT_EQ(std::string(e.what()).find("FTeste.form:2:3: unknown property"), 0u) << e.what();
  }
  EXPECT_TRUE(form.calls.empty());
}

// Twice the 13 that kGood records as TextHeight, so a form loaded with this measure grows by 26 /
// 13 = 2.
int DoubleTextHeight(const TFont&) { return 26; }

TEST(Builder, ScalesByTheMeasuredTextHeight) {
  SetTextHeightMeasureForTesting(DoubleTextHeight);
  const FormClass cls = TesteClass(kGood);
  TFTeste form(nullptr);
  form.Load(cls);
  // The measure is shared by the whole process, so it is put back as soon as the form is loaded;
  // otherwise later tests would be scaled too.
  SetTextHeightMeasureForTesting(nullptr);
  EXPECT_EQ(form.Widget()->size(), QSize(600, 400));
  EXPECT_EQ(form.pnlTopo->Widget()->geometry(), QRect(0, 0, 600, 82));
  // The designed bounds 48, 3, 252, 32 doubled. Font heights double as well and keep their sign:
  // -16 becomes -32.
  EXPECT_EQ(form.lblTitulo->Widget()->geometry(), QRect(96, 6, 504, 64));
  EXPECT_EQ(form.lblTitulo->Font().Height(), -32);
  EXPECT_EQ(form.Font().Height(), -22);
  EXPECT_EQ(form.TextHeight(), 26);
  // Anchors work from the scaled layout, not the designed one.
  form.SetClientWidth(700);
  EXPECT_EQ(form.lblTitulo->Widget()->geometry(), QRect(96, 6, 604, 64));
}

TEST(Builder, TahomaMeasuresTheRecordedTextHeight) {
  TFont font;
  font.SetName("Tahoma");
  font.SetHeight(-11);
  // The same font and height as in kGood, whose TextHeight is also 13; this is why the form there
  // keeps its designed 300 x 200.
  EXPECT_EQ(MeasureTextHeight(font), 13);
}

// The bundled face's height is read from the program's copy of its tables; it must agree with
// the face Qt actually loads for the font, at every size and style a form may use.
TEST(Builder, TahomaHeightAgreesWithTheLoadedFace) {
  // As in a program, the carried face is known to Qt before any form font is looked up;
  // otherwise the first lookup below could load whatever face the system offers instead.
  RegisterBundledFonts();
  // Works the height out from the font tables Qt has loaded: two OS/2 values are scaled from font
  // units to pixels and each is rounded before they are added. Rounding the sum instead could
  // differ by a pixel: 10.4 and 2.4 give 10 + 2 = 12, but 12.8 rounds to 13.
  auto fromLoadedFace = [](const TFont& font) {
    const QRawFont raw = QRawFont::fromFont(font.ToQFont());
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray head = raw.fontTable("head");
    // Font tables store numbers high byte first. The quint8 casts keep a byte above 127 from
    // turning negative where char is signed.
    auto u16 = [](const QByteArray& t, int at) { return (quint8(t[at]) << 8) | quint8(t[at + 1]); };
    const double perEm = u16(head, 18), pixels = font.ToQFont().pixelSize();
    return int(std::lround(u16(os2, 74) * pixels / perEm)) +
           int(std::lround(u16(os2, 76) * pixels / perEm));
  };
  // Both spellings must give the bundled face, so the name is matched without regard to case.
  for (const char* name : {"Tahoma", "tahoma"}) {
    for (const int height : {-8, -11, -13, -17, -24, -40, 16}) {
      // The int casts give the list a single element type, which a braced list in a range for
      // needs.
      for (const TFontStyles style : {0, int(fsBold), int(fsItalic)}) {
        TFont font;
        font.SetName(name);
        font.SetHeight(height);
        font.SetStyle(style);
        SCOPED_TRACE(std::string(name) + " " + std::to_string(height) + " style " +
                     std::to_string(int(style)));
        EXPECT_EQ(MeasureTextHeight(font), fromLoadedFace(font));
      }
    }
  }
}

}  // namespace
