// What a screen reader sees of the controls the layer paints itself: each control's widget gets
// an accessible interface of the plain Qt widget of its kind (role, name, states, actions).
// Nothing here costs anything until Qt's accessibility bridge is active.
// Internal to platform/widgets: for the layer's own sources, not installed.
#pragma once

class QWidget;
class TControl;
class TLabel;
class TStatusBar;
class TStatusPanel;

// Installs the interface factory; Application.Initialize calls it. Safe to call again.
void InstallAccessibility();

// Tell an active screen reader that what the control shows as its name changed.
void AccessibleCaptionChanged(TControl& control);
// Tell an active screen reader that the text of one of the bar's panels changed: `panel`, or
// with nullptr the bar's simple text.
void AccessibleStatusPanelChanged(TStatusBar& bar, const TStatusPanel* panel);
// Names `target` for a screen reader by the text the label shows, or with nullptr takes the name
// back.
void AccessibleNameFromLabel(QWidget* target, const TLabel* label);
