// Conversions from the layer's vocabulary to Qt's, shared by the controls and forms.
// Internal to platform/widgets: for the layer's own sources, not installed.
#pragma once

#include <QColor>

#include "platform/graphics/Colors.h"
#include "platform/widgets/Controls.h"

// The colour as Qt draws it; system colours resolve through the running palette.
inline QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

inline Qt::Alignment HorizontalAlignment(TAlignment alignment) {
  switch (alignment) {
    case taCenter:
      return Qt::AlignHCenter;
    case taRightJustify:
      return Qt::AlignRight;
    case taLeftJustify:
      break;
  }
  return Qt::AlignLeft;
}
