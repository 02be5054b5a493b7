// The standard controls: panel, image, bevel, label, status bar and speed button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/widgets/Actions.h"
#include "platform/widgets/Control.h"

class QSizeGrip;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A container with an optional raised or lowered edge and a centred caption.
class TPanel : public TControl {
 public:
  explicit TPanel(TComponent* owner);
  static constexpr const char* kClassName = "TPanel";
  std::string ClassName() const override { return kClassName; }

  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut cut);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut cut);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int width);
  TRect ClientRect() const override;

 protected:
  void Paint(QPainter& painter) override;

 private:
  int BorderWidth() const;
  TBevelCut bevelOuter_ = bvRaised;
  TBevelCut bevelInner_ = bvNone;
  int bevelWidth_ = 1;
};

// Shows a bitmap; Canvas() gives it one of its current size when it has none yet.
class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner);
  static constexpr const char* kClassName = "TImage";
  std::string ClassName() const override { return kClassName; }

  // The picture's canvas. When the image has no picture, first makes a bitmap of the image's
  // current width and height.
  TCanvas& Canvas();
  // The picture, or nullptr while the image has none.
  const TBitmap* Picture() const { return bitmap_.get(); }
  // Shows `picture` from now on; the canvas, if made already, paints it.
  void SetPicture(TBitmap picture);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);

 protected:
  void Paint(QPainter& painter) override;

 private:
  std::unique_ptr<TBitmap> bitmap_;
  std::unique_ptr<TCanvas> canvas_;
  bool stretch_ = false;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

// An etched line or frame: two one-pixel lines, shadow and highlight.
class TBevel : public TControl {
 public:
  explicit TBevel(TComponent* owner);
  static constexpr const char* kClassName = "TBevel";
  std::string ClassName() const override { return kClassName; }

  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape shape);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle style);

 protected:
  void Paint(QPainter& painter) override;

 private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Text drawn straight onto its parent: the label paints no background, so a gradient behind it
// shows through.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);
  static constexpr const char* kClassName = "TLabel";
  std::string ClassName() const override { return kClassName; }

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout layout);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  // '&' marks the next character as the keyboard accelerator; "&&" is a literal '&'.
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool value);
  // The accelerator, upper-cased: the letter or digit after the caption's '&' marker; 0 when
  // there is none or accelerators are not shown.
  char Accelerator() const;
  // The control the label names: Alt and the accelerator give it the focus, and a screen reader
  // reads the caption as its name. A label that outlives it forgets it.
  TControl* FocusControl() const;
  void SetFocusControl(TControl* control);
  void Loaded() override;

 protected:
  void Paint(QPainter& painter) override;
  void CaptionChanged() override;
  void FontChanged() override;

 private:
  int TextFlags() const;
  void AdjustSize();
  void NameFocusControl();
  bool autoSize_ = true;
  bool wordWrap_ = false;
  TTextLayout layout_ = tlTop;
  TAlignment alignment_ = taLeftJustify;
  bool showAccelChar_ = true;
  TControl* focusControl_ = nullptr;
  QPointer<QWidget> focusWidget_;
};

enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusBar;

// One panel of a status bar.
class TStatusPanel : public TObject {
 public:
  explicit TStatusPanel(TStatusBar* bar) : bar_(bar) {}
  static constexpr const char* kClassName = "TStatusPanel";
  std::string ClassName() const override { return kClassName; }

  int Width() const { return width_; }
  void SetWidth(int width);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);  // redraws the panel
  TStatusPanelStyle Style() const { return style_; }
  void SetStyle(TStatusPanelStyle style);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  TStatusPanelBevel Bevel() const { return bevel_; }
  void SetBevel(TStatusPanelBevel bevel);

 private:
  void Changed();
  TStatusBar* bar_;
  int width_ = 50;
  std::string text_;
  TStatusPanelStyle style_ = psText;
  TAlignment alignment_ = taLeftJustify;
  TStatusPanelBevel bevel_ = pbLowered;
};

class TStatusPanels {
 public:
  explicit TStatusPanels(TStatusBar* bar) : bar_(bar) {}
  int Count() const { return int(items_.size()); }
  // Throws std::out_of_range naming the index and the count.
  TStatusPanel& operator[](int index);
  const TStatusPanel& operator[](int index) const;
  TStatusPanel& Add();
  void Clear();

 private:
  TStatusBar* bar_;
  std::vector<std::unique_ptr<TStatusPanel>> items_;
};

// A bar docked at the bottom, divided into panels; the last panel reaches the bar's right end.
class TStatusBar : public TControl {
 public:
  explicit TStatusBar(TComponent* owner);
  static constexpr const char* kClassName = "TStatusBar";
  std::string ClassName() const override { return kClassName; }

  TStatusPanels& Panels() { return panels_; }
  const TStatusPanels& Panels() const { return panels_; }
  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool value);
  const std::string& SimpleText() const { return simpleText_; }
  void SetSimpleText(const std::string& text);
  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool value);
  // The rectangle panel `index` occupies, in the bar's coordinates.
  TRect PanelRect(int index) const;

 protected:
  void Paint(QPainter& painter) override;
  void Resized() override { PlaceSizeGrip(); }

 private:
  friend class TStatusPanel;
  void PlaceSizeGrip();
  TStatusPanels panels_{this};
  bool simplePanel_ = false;
  std::string simpleText_;
  bool sizeGrip_ = true;
  QSizeGrip* grip_ = nullptr;
};

// A button that takes no keyboard focus, usually showing an action: its caption, enabled state,
// visibility and hint follow the action, and a click runs it. Flat buttons draw no edge until
// the mouse is over them.
class TSpeedButton : public TControl, private TActionClient {
 public:
  explicit TSpeedButton(TComponent* owner);
  ~TSpeedButton() override;
  static constexpr const char* kClassName = "TSpeedButton";
  std::string ClassName() const override { return kClassName; }

  TAction* Action() const { return action_; }
  void SetAction(TAction* action);
  bool Flat() const { return flat_; }
  void SetFlat(bool flat);
  // Run by a click when the button shows no action.
  TNotifyEvent OnClick;
  // Does what a click does: runs the action, or OnClick.
  void Click();

 protected:
  void Paint(QPainter& painter) override;
  void CaptionChanged() override { Invalidate(); }

 private:
  friend class SpeedButtonWidget;
  void ActionChanged() override;
  void ActionFreed() override { action_ = nullptr; }
  TAction* action_ = nullptr;
  bool flat_ = true;
  bool hot_ = false;      // the mouse is over the button
  bool pressed_ = false;  // the left button went down on it and is still down
};
