// Resolution of system colours, apart from ColorToRGB so that a test can resolve against a palette
// of its choosing, or against none at all, although a test program always has an application.
// Internal to the platform layer: the forms call ColorToRGB.
#pragma once

#include "platform/graphics/Colors.h"

class QPalette;

// The 0x00BBGGRR value of `color`. A plain value passes through unchanged; a system colour
// resolves from `palette`, or, when `palette` is null, from the fixed classic light theme.
TColor ResolveColor(TColor color, const QPalette* palette);
