#include "platform/graphics/Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>
#include <cstdint>

#include "platform/graphics/SystemColors.h"

namespace {

struct SystemColor {
  // The palette entry that plays the part of this colour in a Qt style. NoRole for the parts of
  // the window frame and desktop that Qt does not draw: those keep their fixed value.
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
  // The value with no application object: the classic light theme of the window system.
  TColor fixed;
};

constexpr auto Active = QPalette::Active;
constexpr auto Disabled = QPalette::Disabled;
constexpr auto NoRole = QPalette::NoRole;

// System colours by window-system colour index (the low byte of a system colour): the palette
// entry that stands for each, from the Active group unless the row says otherwise, and the fixed
// value used with no application, as (red, green, blue). An index past the end gives black.
constexpr std::array<SystemColor, 31> kSystemColors = {{
    {Active, QPalette::Button, RGB(200, 200, 200)},           // 0 clScrollBar
    {Active, NoRole, RGB(0, 0, 0)},                           // 1 clBackground (desktop)
    {Active, QPalette::Highlight, RGB(153, 180, 209)},        // 2 clActiveCaption
    {Active, NoRole, RGB(191, 205, 219)},                     // 3 clInactiveCaption
    {Active, QPalette::Window, RGB(240, 240, 240)},           // 4 clMenu
    {Active, QPalette::Base, RGB(255, 255, 255)},             // 5 clWindow
    {Active, QPalette::Shadow, RGB(100, 100, 100)},           // 6 clWindowFrame
    {Active, QPalette::WindowText, RGB(0, 0, 0)},             // 7 clMenuText
    {Active, QPalette::WindowText, RGB(0, 0, 0)},             // 8 clWindowText
    {Active, QPalette::HighlightedText, RGB(0, 0, 0)},        // 9 clCaptionText
    {Active, NoRole, RGB(180, 180, 180)},                     // 10 clActiveBorder
    {Active, NoRole, RGB(244, 247, 252)},                     // 11 clInactiveBorder
    {Active, QPalette::Mid, RGB(171, 171, 171)},              // 12 clAppWorkSpace
    {Active, QPalette::Highlight, RGB(0, 120, 215)},          // 13 clHighlight
    {Active, QPalette::HighlightedText, RGB(255, 255, 255)},  // 14 clHighlightText
    {Active, QPalette::Button, RGB(240, 240, 240)},           // 15 clBtnFace
    {Active, QPalette::Dark, RGB(160, 160, 160)},             // 16 clBtnShadow
    {Disabled, QPalette::Text, RGB(109, 109, 109)},           // 17 clGrayText
    {Active, QPalette::ButtonText, RGB(0, 0, 0)},             // 18 clBtnText
    {Active, NoRole, RGB(0, 0, 0)},                           // 19 clInactiveCaptionText
    {Active, QPalette::Light, RGB(255, 255, 255)},            // 20 clBtnHighlight
    {Active, QPalette::Shadow, RGB(105, 105, 105)},           // 21 cl3DDkShadow
    {Active, QPalette::Midlight, RGB(227, 227, 227)},         // 22 cl3DLight
    {Active, QPalette::ToolTipText, RGB(0, 0, 0)},            // 23 clInfoText
    {Active, QPalette::ToolTipBase, RGB(255, 255, 225)},      // 24 clInfoBk
    {Active, NoRole, RGB(0, 0, 0)},                           // 25 (unused by the window system)
    {Active, QPalette::Link, RGB(0, 102, 204)},               // 26 clHotLight
    {Active, NoRole, RGB(185, 209, 234)},                     // 27 clGradientActiveCaption
    {Active, NoRole, RGB(215, 228, 242)},                     // 28 clGradientInactiveCaption
    {Active, QPalette::Highlight, RGB(51, 153, 255)},         // 29 clMenuHighlight
    {Active, QPalette::Window, RGB(240, 240, 240)},           // 30 clMenuBar
}};

constexpr TColor kUnknownSystemColor = RGB(0, 0, 0);

// QColor holds red, green, blue in that order; TColor keeps red in the low byte.
TColor FromQColor(const QColor& c) {
  return RGB(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

}  // namespace

TColor ResolveColor(TColor color, const QPalette* palette) {
  if (!IsSystemColor(color)) return color;
  const std::size_t index = std::uint32_t(color) & 0xFFu;
  if (index >= kSystemColors.size()) return kUnknownSystemColor;
  const SystemColor& entry = kSystemColors[index];
  if (palette == nullptr || entry.role == NoRole) return entry.fixed;
  return FromQColor(palette->color(entry.group, entry.role));
}

TColor ColorToRGB(TColor color) {
  // Plain colours are by far the most common: decide them before touching the palette.
  if (!IsSystemColor(color)) return color;
  if (qGuiApp == nullptr) return ResolveColor(color, nullptr);
  const QPalette palette = QGuiApplication::palette();
  return ResolveColor(color, &palette);
}
