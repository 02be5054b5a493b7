// Text height as definitions record it: the font's ascent plus descent from its Windows metrics
// (OS/2 winAscent + winDescent at the font's pixel size, each rounded). Qt's own ascent and
// descent come from other tables and differ for some faces, which would scale forms wrongly.
#pragma once

#include "platform/widgets/Font.h"

int MeasureTextHeight(const TFont& font);

// Replaces the measurement, for tests that need a machine whose fonts measure otherwise;
// nullptr restores it.
void SetTextHeightMeasureForTesting(int (*measure)(const TFont& font));

// Makes the fonts the program carries known to Qt (the Tahoma face, a resource of this
// library). Idempotent: registers again after the application object was made anew.
void RegisterBundledFonts();
