// Text height as definitions record it: the font's ascent plus descent from its Windows metrics
// (OS/2 winAscent + winDescent at the font's pixel size, each rounded). Qt's own ascent and
// descent come from other tables and differ for some faces, which would scale forms wrongly.
#pragma once

#include "platform/widgets/Font.h"

class QFont;

int MeasureTextHeight(const TFont& font);

// How far the ink of accented capitals reaches above a font's ascent, and of descenders and
// cedillas below its descent, in pixels (0 where it stays within). A small font's accented
// capitals can reach above its line (the bundled Tahoma's do at 11 pixels), and a control that
// clips its text to that line would cut them off. Kept for the last few fonts asked about.
struct InkOvershoot {
  int above = 0;
  int below = 0;
};
InkOvershoot MeasureInkOvershoot(const QFont& font);

// Replaces the measurement, for tests that need a machine whose fonts measure otherwise;
// nullptr restores it.
void SetTextHeightMeasureForTesting(int (*measure)(const TFont& font));

// Makes the fonts the program carries known to Qt (the Tahoma face, a resource of this
// library). Idempotent: registers again after the application object was made anew.
void RegisterBundledFonts();
