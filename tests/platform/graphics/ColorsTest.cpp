/*
 * Checks how a TColor becomes a plain RGB value. Plain colours come back as they are, while system
 * colours are looked up by the index in their low byte. ColorToRGB takes them from the
 * application's current palette; ResolveColor takes them from the palette it is given, or from a
 * fixed table when that pointer is null. The same fixed values serve some colours that have no
 * counterpart in a Qt palette, and unknown indexes give black.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "platform/graphics/Colors.h"
#include "platform/graphics/SystemColors.h"

namespace {

TColor FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

TEST(ColorToRGB, PlainColoursPassThroughUnchanged) {
  // The last values show that the high bit alone does not make a system colour. 0xFE00000F even
  // carries the low byte of clBtnFace, 0F, but its top byte is not FF, so it stays unchanged.
  for (TColor c :
       {clBlack, clWhite, clRed, clBlue, TColor(0x00479AED), clNone, clDefault, TColor(0x01020304),
        TColor(0x7F123456), TColor(0x80000000u), TColor(0xFE00000Fu)})
    EXPECT_EQ(ColorToRGB(c), c) << std::hex << c;
}

// 237 is ED, 154 is 9A and 71 is 47, so RGB(237, 154, 71) reads backwards in hex, with blue first.
TEST(ColorToRGB, KeepsRedInTheLowByte) {
  EXPECT_EQ(GetRValue(0x00479AED), 0xED);
  EXPECT_EQ(GetGValue(0x00479AED), 0x9A);
  EXPECT_EQ(GetBValue(0x00479AED), 0x47);
  EXPECT_EQ(RGB(237, 154, 71), 0x00479AED);
}

struct SystemColorCase {
  TColor color;
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

void PrintTo(const SystemColorCase& s, std::ostream* os) {
  *os << "system colour " << (std::uint32_t(s.color) & 0xFF);
}

class SystemColorsFromPalette : public testing::TestWithParam<SystemColorCase> {};

TEST_P(SystemColorsFromPalette, MatchTheApplicationPalette) {
  const SystemColorCase& s = GetParam();
  // Both sides come from the live palette, so this checks the choice of group and role and not a
  // particular shade.
  const QColor expected = QApplication::palette().color(s.group, s.role);
  EXPECT_EQ(ColorToRGB(s.color), FromQColor(expected)) << expected.name().toStdString();
}

TEST_P(SystemColorsFromPalette, MatchAGivenPalette) {
  const SystemColorCase& s = GetParam();
  QPalette palette;
  // Only the expected group and role get this colour, so a lookup in another slot gives something
  // else. Three different bytes also reveal swapped channels.
  palette.setColor(s.group, s.role, QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(ResolveColor(s.color, &palette), RGB(0x12, 0x34, 0x56));
}

// clGrayText is the one entry from the Disabled group; the others use Active. Two colours may
// share a role, as clWindowText and clMenuText do.
INSTANTIATE_TEST_SUITE_P(
    Roles, SystemColorsFromPalette,
    testing::Values(SystemColorCase{clBtnFace, QPalette::Active, QPalette::Button},
                    SystemColorCase{clWindowText, QPalette::Active, QPalette::WindowText},
                    SystemColorCase{clWindow, QPalette::Active, QPalette::Base},
                    SystemColorCase{clBtnText, QPalette::Active, QPalette::ButtonText},
                    SystemColorCase{clBtnShadow, QPalette::Active, QPalette::Dark},
                    SystemColorCase{clBtnHighlight, QPalette::Active, QPalette::Light},
                    SystemColorCase{clHighlight, QPalette::Active, QPalette::Highlight},
                    SystemColorCase{clHighlightText, QPalette::Active, QPalette::HighlightedText},
                    SystemColorCase{clGrayText, QPalette::Disabled, QPalette::Text},
                    SystemColorCase{cl3DDkShadow, QPalette::Active, QPalette::Shadow},
                    SystemColorCase{cl3DLight, QPalette::Active, QPalette::Midlight},
                    SystemColorCase{clInfoText, QPalette::Active, QPalette::ToolTipText},
                    SystemColorCase{clInfoBk, QPalette::Active, QPalette::ToolTipBase},
                    SystemColorCase{clMenu, QPalette::Active, QPalette::Window},
                    SystemColorCase{clMenuText, QPalette::Active, QPalette::WindowText},
                    SystemColorCase{clHotLight, QPalette::Active, QPalette::Link}));

TEST(ColorToRGB, FollowsAChangedApplicationPalette) {
  const QPalette saved = QApplication::palette();
  QPalette changed = saved;
  // Without a group, setColor changes the role in all groups, including the Active one that
  // clBtnFace reads.
  changed.setColor(QPalette::Button, QColor(1, 2, 3));
  QApplication::setPalette(changed);
  const TColor resolved = ColorToRGB(clBtnFace);
  // The palette is shared by the whole process, so it is put back before the check, and the colour
  // has to be resolved before that.
  QApplication::setPalette(saved);
  EXPECT_EQ(resolved, RGB(1, 2, 3));
}

struct FixedCase {
  TColor color;
  TColor expected;
};

void PrintTo(const FixedCase& f, std::ostream* os) {
  *os << "system colour " << (std::uint32_t(f.color) & 0xFF);
}

class SystemColorsWithoutApplication : public testing::TestWithParam<FixedCase> {};

TEST_P(SystemColorsWithoutApplication, TakeTheClassicLightTheme) {
  EXPECT_EQ(ResolveColor(GetParam().color, nullptr), GetParam().expected);
}

// The hex values have blue in the high byte. For greys the order makes no difference; the tinted
// ones are written with RGB, where RGB(0, 120, 215) is 0xD77800.
INSTANTIATE_TEST_SUITE_P(
    Values, SystemColorsWithoutApplication,
    testing::Values(FixedCase{clBtnFace, 0xF0F0F0}, FixedCase{clWindowText, 0x000000},
                    FixedCase{clWindow, 0xFFFFFF}, FixedCase{clBtnText, 0x000000},
                    FixedCase{clBtnShadow, 0xA0A0A0}, FixedCase{clBtnHighlight, 0xFFFFFF},
                    FixedCase{clHighlight, RGB(0, 120, 215)}, FixedCase{clHighlightText, 0xFFFFFF},
                    FixedCase{clGrayText, 0x6D6D6D}, FixedCase{cl3DDkShadow, 0x696969},
                    FixedCase{cl3DLight, 0xE3E3E3}, FixedCase{clInfoText, 0x000000},
                    FixedCase{clInfoBk, RGB(255, 255, 225)},
                    // Indexes the table does not know give black.
                    FixedCase{TColor(clSystemColor | 31), 0x000000},
                    FixedCase{TColor(clSystemColor | 0xFF), 0x000000}));

TEST(ColorToRGB, UnknownSystemColoursGiveBlackWithAnApplicationToo) {
  EXPECT_EQ(ColorToRGB(TColor(clSystemColor | 31)), clBlack);
  // All bits set means index 255, which is unknown, so this does not pass through as a plain
  // colour.
  EXPECT_EQ(ColorToRGB(TColor(0xFFFFFFFFu)), clBlack);
}

// A palette is given here, yet the fixed values still win because no role stands for these
// colours.
TEST(ColorToRGB, WindowFrameColoursQtDoesNotDrawKeepTheirFixedValue) {
  QPalette palette;
  EXPECT_EQ(ResolveColor(clInactiveCaption, &palette), RGB(191, 205, 219));
  EXPECT_EQ(ResolveColor(clGradientActiveCaption, &palette), RGB(185, 209, 234));
}

TEST(ColorToRGB, UsesOnlyTheLowByteAsTheIndex) {
  // Index 0F is clBtnFace; the FF in the second byte must not become part of the index.
  EXPECT_EQ(ResolveColor(TColor(0xFF00FF0Fu), nullptr), ResolveColor(clBtnFace, nullptr));
}

}  // namespace
