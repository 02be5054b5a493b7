// Every class and property that definitions may use. One explicit function registers them all,
// so nothing depends on static objects that a linker might drop; the families of controls are
// named here and built on first use.
#include "platform/graphics/Picture.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Dates.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/Lists.h"
#include "platform/widgets/Menus.h"
#include "platform/widgets/Pages.h"
#include "platform/widgets/RegistrationSupport.h"
#include "platform/widgets/Registry.h"

// Describes the standard classes to the code that reads definitions: which names may be used, and
// which setter each property name calls. The tables pair enumerator names with their values;
// MakeStandardClasses hands them, with value ranges and setter lambdas, to a ClassBuilder for each
// class. TControl is added first, since the other control classes are given its entry as their
// base and the families receive it when they are filled. StandardClasses builds the registry on
// its first call and returns the same one from then on.
const EnumType kFontStyle{"TFontStyle",
                          {{"fsBold", fsBold},
                           {"fsItalic", fsItalic},
                           {"fsUnderline", fsUnderline},
                           {"fsStrikeOut", fsStrikeOut}}};
const EnumType kCharset{"TFontCharset",
                        {{"ANSI_CHARSET", ANSI_CHARSET},
                         {"DEFAULT_CHARSET", DEFAULT_CHARSET},
                         {"SYMBOL_CHARSET", SYMBOL_CHARSET}},
                        true};
// From clScrollBar on, the names are system colours: a property keeps the symbolic value, and
// ToQColor resolves it through the running palette when a control paints.
const EnumType kColor{"TColor",
                      {{"clBlack", clBlack},
                       {"clMaroon", clMaroon},
                       {"clGreen", clGreen},
                       {"clOlive", clOlive},
                       {"clNavy", clNavy},
                       {"clPurple", clPurple},
                       {"clTeal", clTeal},
                       {"clGray", clGray},
                       {"clSilver", clSilver},
                       {"clRed", clRed},
                       {"clLime", clLime},
                       {"clYellow", clYellow},
                       {"clBlue", clBlue},
                       {"clFuchsia", clFuchsia},
                       {"clAqua", clAqua},
                       {"clWhite", clWhite},
                       {"clScrollBar", clScrollBar},
                       {"clBackground", clBackground},
                       {"clActiveCaption", clActiveCaption},
                       {"clInactiveCaption", clInactiveCaption},
                       {"clMenu", clMenu},
                       {"clWindow", clWindow},
                       {"clWindowFrame", clWindowFrame},
                       {"clMenuText", clMenuText},
                       {"clWindowText", clWindowText},
                       {"clCaptionText", clCaptionText},
                       {"clActiveBorder", clActiveBorder},
                       {"clInactiveBorder", clInactiveBorder},
                       {"clAppWorkSpace", clAppWorkSpace},
                       {"clHighlight", clHighlight},
                       {"clHighlightText", clHighlightText},
                       {"clBtnFace", clBtnFace},
                       {"clBtnShadow", clBtnShadow},
                       {"clGrayText", clGrayText},
                       {"clBtnText", clBtnText},
                       {"clInactiveCaptionText", clInactiveCaptionText},
                       {"clBtnHighlight", clBtnHighlight},
                       {"cl3DDkShadow", cl3DDkShadow},
                       {"cl3DLight", cl3DLight},
                       {"clInfoText", clInfoText},
                       {"clInfoBk", clInfoBk}},
                      true};
// Places text across its area and is shared by labels and status panels; kAlign below places a
// whole control within its parent.
const EnumType kAlignment{
    "TAlignment",
    {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}}};

namespace {

const EnumType kAlign{"TAlign",
                      {{"alNone", alNone},
                       {"alTop", alTop},
                       {"alBottom", alBottom},
                       {"alLeft", alLeft},
                       {"alRight", alRight},
                       {"alClient", alClient}}};
// Used with Set rather than Enum: a definition can name several anchors, and SetAnchors receives
// the combination as one int.
const EnumType kAnchorKind{
    "TAnchorKind",
    {{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}}};
// Serves both bevels of a panel. The separate TBevel control uses kBevelShape and kBevelStyle.
const EnumType kBevelCut{
    "TBevelCut",
    {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}}};
// The prefix bs occurs in three tables: this one, kBevelStyle and kFormBorderStyle. Their names do
// not overlap, but each property is tied to one table, so a new name belongs in the table of its
// own enumeration.
const EnumType kBevelShape{"TBevelShape",
                           {{"bsBox", bsBox},
                            {"bsFrame", bsFrame},
                            {"bsTopLine", bsTopLine},
                            {"bsBottomLine", bsBottomLine},
                            {"bsLeftLine", bsLeftLine},
                            {"bsRightLine", bsRightLine},
                            {"bsSpacer", bsSpacer}}};
const EnumType kBevelStyle{"TBevelStyle", {{"bsLowered", bsLowered}, {"bsRaised", bsRaised}}};
const EnumType kTextLayout{"TTextLayout",
                           {{"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}}};
const EnumType kPosition{"TPosition",
                         {{"poDesigned", poDesigned},
                          {"poDefault", poDefault},
                          {"poDefaultPosOnly", poDefaultPosOnly},
                          {"poDefaultSizeOnly", poDefaultSizeOnly},
                          {"poScreenCenter", poScreenCenter},
                          {"poDesktopCenter", poDesktopCenter},
                          {"poMainFormCenter", poMainFormCenter},
                          {"poOwnerFormCenter", poOwnerFormCenter}}};
const EnumType kFormBorderStyle{"TFormBorderStyle",
                                {{"bsNone", bsNone},
                                 {"bsSingle", bsSingle},
                                 {"bsSizeable", bsSizeable},
                                 {"bsDialog", bsDialog}}};
const EnumType kStatusPanelStyle{"TStatusPanelStyle",
                                 {{"psText", psText}, {"psOwnerDraw", psOwnerDraw}}};
const EnumType kStatusPanelBevel{
    "TStatusPanelBevel", {{"pbNone", pbNone}, {"pbLowered", pbLowered}, {"pbRaised", pbRaised}}};

// Order matters: an entry must exist before it is passed on, so TControl comes before its
// descendants and TStatusPanel before TStatusBar. The references control and statusPanel are used
// after further Add calls, which relies on earlier entries staying where they are when classes are
// added.
ClassRegistry MakeStandardClasses() {
  ClassRegistry r;

  // A null base makes this the root of the control classes. The families' stored lambdas keep a
  // reference to this entry, so it must stay at its address while a family can still be filled,
  // also after the registry has been returned.
  ClassInfo& control = r.Add("TControl", nullptr);
  // Setters take a TControl&, and a virtual one reaches the class's own override: Visible on a
  // TTabSheet runs TTabSheet::SetVisible, which updates the tabs too. Enumerations arrive as int
  // and are cast back.
  ClassBuilder<TControl>(control)
      .Integer("Left", [](TControl& c, int v) { c.SetLeft(v); })
      .Within(kCoordinateRange)
      .Integer("Top", [](TControl& c, int v) { c.SetTop(v); })
      .Within(kCoordinateRange)
      .Integer("Width", [](TControl& c, int v) { c.SetWidth(v); })
      .Within(kExtentRange)
      .Integer("Height", [](TControl& c, int v) { c.SetHeight(v); })
      .Within(kExtentRange)
      .Enum("Align", kAlign, [](TControl& c, int v) { c.SetAlign(TAlign(v)); })
      .Set("Anchors", kAnchorKind, [](TControl& c, int v) { c.SetAnchors(v); })
      .Boolean("Visible", [](TControl& c, bool v) { c.SetVisible(v); })
      .Boolean("Enabled", [](TControl& c, bool v) { c.SetEnabled(v); })
      .String("Hint", [](TControl& c, const std::string& v) { c.SetHint(v); })
      .Reference<TPopupMenu>("PopupMenu", [](TControl& c, TPopupMenu* m) { c.SetPopupMenu(m); });

  ClassInfo& form = r.Add(TForm::kClassName, &control);
  ClassBuilder<TForm> formB(form);
  CaptionProperty(formB);
  TextProperties(formB);
  // Event without a type argument passes a TNotifyEvent; OnClose and OnCloseQuery name their own
  // handler types. The handler is moved into the form's field and replaces one set before.
  // PixelsPerInch and TextHeight start at 1, so zero lies outside their ranges.
  formB.Integer("ClientWidth", [](TForm& f, int v) { f.SetClientWidth(v); })
      .Within(kExtentRange)
      .Integer("ClientHeight", [](TForm& f, int v) { f.SetClientHeight(v); })
      .Within(kExtentRange)
      .Enum("Position", kPosition, [](TForm& f, int v) { f.SetPosition(TPosition(v)); })
      .Integer("PixelsPerInch", [](TForm& f, int v) { f.SetPixelsPerInch(v); })
      .Within({1, 4800})
      .Integer("TextHeight", [](TForm& f, int v) { f.SetTextHeight(v); })
      .Within({1, kMaxFontPixels})
      .Event("OnCreate", [](TForm& f, TNotifyEvent e) { f.OnCreate = std::move(e); })
      .Event("OnShow", [](TForm& f, TNotifyEvent e) { f.OnShow = std::move(e); })
      .Reference<TMainMenu>("Menu", [](TForm& f, TMainMenu* m) { f.SetMenu(m); })
      .Event<TCloseEvent>("OnClose", [](TForm& f, TCloseEvent e) { f.OnClose = std::move(e); })
      .Event<TCloseQueryEvent>("OnCloseQuery",
                               [](TForm& f, TCloseQueryEvent e) { f.OnCloseQuery = std::move(e); })
      .Enum("BorderStyle", kFormBorderStyle,
            [](TForm& f, int v) { f.SetBorderStyle(TFormBorderStyle(v)); })
      .Reference<TControl>("ActiveControl", [](TForm& f, TControl* c) { f.SetActiveControl(c); });

  // The shared helpers add their properties to the builder they are handed, so classes that use
  // them keep it in a named variable; TImage and TBevel use none and chain from a temporary.
  ClassBuilder<TPanel> panel(r.Add(TPanel::kClassName, &control));
  panel.Creatable(true);
  CaptionProperty(panel);
  TextProperties(panel);
  TabProperties(panel);
  panel.Enum("BevelOuter", kBevelCut, [](TPanel& c, int v) { c.SetBevelOuter(TBevelCut(v)); })
      .Enum("BevelInner", kBevelCut, [](TPanel& c, int v) { c.SetBevelInner(TBevelCut(v)); })
      .Integer("BevelWidth", [](TPanel& c, int v) { c.SetBevelWidth(v); })
      .Within({0, kMaxControlExtent});

  ClassBuilder<TImage>(r.Add(TImage::kClassName, &control))
      .Creatable(true)
      .Boolean("Stretch", [](TImage& c, bool v) { c.SetStretch(v); })
      .Binary("Picture.Data", [](TImage& c, const std::vector<std::uint8_t>& png) {
        // The property's bytes are decoded as a PNG first, with kMaxControlExtent as the limit
        // passed to the decoder; the image receives only the result.
        c.SetPicture(DecodePng(png, kMaxControlExtent));
      });

  ClassBuilder<TBevel>(r.Add(TBevel::kClassName, &control))
      .Creatable(true)
      .Enum("Shape", kBevelShape, [](TBevel& c, int v) { c.SetShape(TBevelShape(v)); })
      .Enum("Style", kBevelStyle, [](TBevel& c, int v) { c.SetStyle(TBevelStyle(v)); });

  ClassBuilder<TLabel> label(r.Add(TLabel::kClassName, &control));
  label.Creatable(true);
  CaptionProperty(label);
  TextProperties(label);
  // FocusControl is typed TControl, so a label can point to a control of another class, including
  // one from a family.
  label.Boolean("AutoSize", [](TLabel& c, bool v) { c.SetAutoSize(v); })
      .Boolean("WordWrap", [](TLabel& c, bool v) { c.SetWordWrap(v); })
      .Enum("Layout", kTextLayout, [](TLabel& c, int v) { c.SetLayout(TTextLayout(v)); })
      .Enum("Alignment", kAlignment, [](TLabel& c, int v) { c.SetAlignment(TAlignment(v)); })
      .Boolean("ShowAccelChar", [](TLabel& c, bool v) { c.SetShowAccelChar(v); })
      .Reference<TControl>("FocusControl", [](TLabel& c, TControl* f) { c.SetFocusControl(f); });

  // A status panel is no control: with a null base it takes none of TControl's properties and
  // registers a Width of its own. The entry is kept by reference because the Panels collection
  // below needs it.
  ClassInfo& statusPanel = r.Add(TStatusPanel::kClassName, nullptr);
  ClassBuilder<TStatusPanel>(statusPanel)
      .Integer("Width", [](TStatusPanel& p, int v) { p.SetWidth(v); })
      .Within(kExtentRange)
      .String("Text", [](TStatusPanel& p, const std::string& v) { p.SetText(v); })
      .Enum("Style", kStatusPanelStyle,
            [](TStatusPanel& p, int v) { p.SetStyle(TStatusPanelStyle(v)); })
      .Enum("Alignment", kAlignment, [](TStatusPanel& p, int v) { p.SetAlignment(TAlignment(v)); })
      .Enum("Bevel", kStatusPanelBevel,
            [](TStatusPanel& p, int v) { p.SetBevel(TStatusPanelBevel(v)); });

  ClassBuilder<TStatusBar> statusBar(r.Add(TStatusBar::kClassName, &control));
  statusBar.Creatable(true);
  TextProperties(statusBar);
  // Panels takes two functions: one empties the bar's list, the other appends a panel and returns
  // it, so that the properties registered for TStatusPanel can be set on it.
  statusBar
      .Collection<TStatusPanel>(
          "Panels", statusPanel, [](TStatusBar& s) { s.Panels().Clear(); },
          [](TStatusBar& s) -> TStatusPanel& { return s.Panels().Add(); })
      .Boolean("SimplePanel", [](TStatusBar& s, bool v) { s.SetSimplePanel(v); })
      .String("SimpleText", [](TStatusBar& s, const std::string& v) { s.SetSimpleText(v); })
      .Boolean("SizeGrip", [](TStatusBar& s, bool v) { s.SetSizeGrip(v); });

  ClassBuilder<TSpeedButton> speedButton(r.Add(TSpeedButton::kClassName, &control));
  speedButton.Creatable(true);
  CaptionProperty(speedButton);
  TextProperties(speedButton);
  speedButton.Reference<TAction>("Action", [](TSpeedButton& b, TAction* a) { b.SetAction(a); })
      .Boolean("Flat", [](TSpeedButton& b, bool v) { b.SetFlat(v); })
      .Event("OnClick", [](TSpeedButton& b, TNotifyEvent e) { b.OnClick = std::move(e); });

  ClassBuilder<TActionList>(r.Add(TActionList::kClassName, nullptr)).Creatable(false);

  // With a null base an action has no position or size. One defined inside an action list joins it
  // through SetActionList. The limits of ShortCut, 0 and 0xFFFF, are given as arguments instead of
  // through Within.
  ClassBuilder<TAction>(r.Add(TAction::kClassName, nullptr))
      .Creatable(false)
      .Container<TActionList>([](TActionList& list, TAction& a) { a.SetActionList(&list); })
      .String("Caption", [](TAction& a, const std::string& v) { a.SetCaption(v); })
      .Integer(
          "ShortCut", [](TAction& a, int v) { a.SetShortCut(TShortCut(v)); }, 0, 0xFFFF)
      .Boolean("Enabled", [](TAction& a, bool v) { a.SetEnabled(v); })
      .Boolean("Visible", [](TAction& a, bool v) { a.SetVisible(v); })
      .String("Hint", [](TAction& a, const std::string& v) { a.SetHint(v); })
      .Event("OnExecute", [](TAction& a, TNotifyEvent e) { a.OnExecute = std::move(e); });

  // The families of controls are built the first time a definition names one of their classes:
  // a program whose forms use none of them does not pay for their entries at start-up.
  auto family = [&r, &control](std::vector<std::string> names,
                               void (*fill)(ClassRegistry&, const ClassInfo&)) {
    // The stored lambda outlives this function, so it copies fill and takes the registry as an
    // argument instead of capturing the local r. Only control is held by reference.
    r.AddFamily(std::move(names), [fill, &control](ClassRegistry& f) { fill(f, control); });
  };
  // RegisterMenus is handed TControl's entry like the others, because all fill functions share one
  // signature.
  family({TMainMenu::kClassName, TPopupMenu::kClassName, TMenuItem::kClassName}, RegisterMenus);
  // The names must cover the classes the fill function adds, since naming one of them is what sets
  // it off. Here either name brings in both classes; a third class added in RegisterPages would
  // need its name in this list as well.
  family({TPageControl::kClassName, TTabSheet::kClassName}, RegisterPages);
  family({TEdit::kClassName, TMemo::kClassName}, RegisterEdits);
  family({TButton::kClassName, TCheckBox::kClassName, TRadioButton::kClassName,
          TGroupBox::kClassName, TRadioGroup::kClassName},
         RegisterButtons);
  family({TDateTimePicker::kClassName, TProgressBar::kClassName, TTimer::kClassName},
         RegisterDates);
  family(
      {TComboBox::kClassName, TListBox::kClassName, TListColumn::kClassName, TListView::kClassName},
      RegisterLists);
  return r;
}

}  // namespace

// C++ initialises a local static once, even when several threads make the first call together. The
// reference stays valid until the program's static objects are destroyed.
const ClassRegistry& StandardClasses() {
  static const ClassRegistry registry = MakeStandardClasses();
  return registry;
}
