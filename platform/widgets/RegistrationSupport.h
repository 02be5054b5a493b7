// What the registration of every family of controls shares: the enumerated types that many
// classes use and the property groups of every control that shows text. Each family registers
// its classes beside its own code (RegisterXxx below); Registration.cpp calls them in one place.
// Internal to platform/widgets: for the layer's own sources, not installed.
#pragma once

#include <string>

#include "platform/widgets/Control.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Registry.h"

// Defined in Registration.cpp, so that a family's source has nothing to build at start-up:
// a program that uses no family then runs none of their code.
extern const EnumType kFontStyle;
extern const EnumType kCharset;
extern const EnumType kColor;
extern const EnumType kAlignment;

// Font heights are pixels (negative: the character height, positive: the cell); sizes are
// points, 768 of them being 1024 pixels at 96 pixels per inch. The builder checks the pixel
// height every font ends with, whatever resolution the form records.
inline constexpr NumberRange kFontHeightRange{-kMaxFontPixels, kMaxFontPixels};
inline constexpr NumberRange kFontSizeRange{-kMaxFontPixels * 72 / 96, kMaxFontPixels * 72 / 96};

// Colour, font and caption: the properties of every control that shows text.
template <class T>
void TextProperties(ClassBuilder<T>& b) {
  b.Enum("Color", kColor, [](T& c, int v) { c.SetColor(TColor(v)); })
      .Boolean("ParentColor", [](T& c, bool v) { c.SetParentColor(v); })
      .String("Font.Name", [](T& c, const std::string& v) { c.Font().SetName(v); })
      .Integer("Font.Height", [](T& c, int v) { c.Font().SetHeight(v); })
      .Within(kFontHeightRange)
      .Integer("Font.Size", [](T& c, int v) { c.Font().SetSize(v); })
      .Within(kFontSizeRange)
      .Set("Font.Style", kFontStyle, [](T& c, int v) { c.Font().SetStyle(v); })
      .Enum("Font.Color", kColor, [](T& c, int v) { c.Font().SetColor(TColor(v)); })
      .Enum("Font.Charset", kCharset, [](T& c, int v) { c.Font().SetCharset(v); })
      .Within({0, 255})
      .Boolean("ParentFont", [](T& c, bool v) { c.SetParentFont(v); });
}

template <class T>
void CaptionProperty(ClassBuilder<T>& b) {
  b.String("Caption", [](T& c, const std::string& v) { c.SetCaption(v); });
}

// Tab order and tab stop: the properties of every control that can take the keyboard focus.
template <class T>
void TabProperties(ClassBuilder<T>& b) {
  b.Integer("TabOrder", [](T& c, int v) { c.SetTabOrder(v); })
      .Within({-1, 32767})
      .Boolean("TabStop", [](T& c, bool v) { c.SetTabStop(v); });
}

// The families of controls, each registered beside its own code. `control` is TControl's entry,
// the parent of every visual class.
void RegisterMenus(ClassRegistry& registry, const ClassInfo& control);
void RegisterPages(ClassRegistry& registry, const ClassInfo& control);
void RegisterEdits(ClassRegistry& r, const ClassInfo& control);    // Edits.cpp
void RegisterButtons(ClassRegistry& r, const ClassInfo& control);  // Buttons.cpp
void RegisterDates(ClassRegistry& r, const ClassInfo& control);    // Dates.cpp
void RegisterLists(ClassRegistry& r, const ClassInfo& control);
