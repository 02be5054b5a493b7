/*
 * Draws six simple controls with QPainter from settings that each control holds itself. As a rule
 * a setter stores its value first and then asks for a repaint; where the value changes the
 * geometry, it also lays the control out again, through AlignControls for the panel, AdjustSize
 * for the label and PlaceSizeGrip for the status bar. The status bar's panels point back to their
 * bar, so a change to one repaints the whole bar. The speed button brings its own widget class,
 * whose mouse handlers write the hover and press state that its Paint reads. DrawEdge is the one
 * routine behind the raised and lowered edges of the panel, the box bevel, the status panels and
 * the button.
 */
#include "platform/widgets/Controls.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSizeGrip>
#include <cctype>
#include <stdexcept>

#include "platform/widgets/Accessibility.h"
#include "platform/widgets/ControlWidget.h"
#include "platform/widgets/QtConvert.h"
#include "platform/widgets/TextMetrics.h"

namespace {

// Right and Bottom lie one past the last pixel, so sizes are passed on, not corners: {0, 2, 100,
// 20} becomes 100 by 18 at (0, 2).
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// A one-pixel raised or lowered edge around `r`, `width` times, each ring inside the last.
void DrawEdge(QPainter& painter, TRect r, bool raised, int width) {
  const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
  // The light comes from the top left: a raised edge is bright there and dark at the bottom right,
  // a lowered one the reverse.
  const QColor topLeft = raised ? light : dark, bottomRight = raised ? dark : light;
  // Stops early once the rings have used up the rectangle, so a width too large for it draws
  // nothing outside.
  for (int i = 0; i < width && r.Width() > 0 && r.Height() > 0; ++i) {
    painter.fillRect(r.Left, r.Top, r.Width(), 1, topLeft);
    painter.fillRect(r.Left, r.Top, 1, r.Height(), topLeft);
    // Painted after the top and left lines, so the top-right and bottom-left corner pixels take
    // the bottom-right colour.
    painter.fillRect(r.Left, r.Bottom - 1, r.Width(), 1, bottomRight);
    painter.fillRect(r.Right - 1, r.Top, 1, r.Height(), bottomRight);
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  }
}

}  // namespace

// ---- TPanel

TPanel::TPanel(TComponent* owner) : TControl(owner) {}

// The bevel is stored before AlignControls runs, because ClientRect is worked out from it.
void TPanel::SetBevelOuter(TBevelCut cut) {
  bevelOuter_ = cut;
  AlignControls();
  Invalidate();
}

void TPanel::SetBevelInner(TBevelCut cut) {
  bevelInner_ = cut;
  AlignControls();
  Invalidate();
}

// Never below 1; an edge is switched off with bvNone, not with a width of 0.
void TPanel::SetBevelWidth(int width) {
  bevelWidth_ = std::max(1, width);
  AlignControls();
  Invalidate();
}

// bvSpace counts like a drawn edge although Paint draws nothing for it. With bevelWidth_ 2, a
// raised outer and a spaced inner bevel give 4.
int TPanel::BorderWidth() const {
  return (bevelOuter_ != bvNone ? bevelWidth_ : 0) + (bevelInner_ != bvNone ? bevelWidth_ : 0);
}

TRect TPanel::ClientRect() const {
  const int b = BorderWidth();
  // The far edges never come before the near ones: a panel 3 wide with b = 4 gives left and right
  // both 4, an empty area instead of one with a negative width.
  return {b, b, std::max(b, Width() - b), std::max(b, Height() - b)};
}

void TPanel::Paint(QPainter& painter) {
  painter.fillRect(0, 0, Width(), Height(), ToQColor(Color()));
  TRect r{0, 0, Width(), Height()};
  for (TBevelCut cut : {bevelOuter_, bevelInner_}) {
    if (cut == bvNone) continue;
    if (cut != bvSpace) DrawEdge(painter, r, cut == bvRaised, bevelWidth_);
    // DrawEdge works on its own copy of the rectangle, so the step inwards is made here, for
    // bvSpace too. What is left after both bevels is the area the caption is centred in.
    r = {r.Left + bevelWidth_, r.Top + bevelWidth_, r.Right - bevelWidth_, r.Bottom - bevelWidth_};
  }
  if (!Caption().empty()) {
    painter.setFont(Font().ToQFont());
    painter.setPen(ToQColor(Font().Color()));
    painter.drawText(ToQRect(r), Qt::AlignCenter | Qt::TextSingleLine,
                     QString::fromStdString(Caption()));
  }
}

// ---- TImage

TImage::TImage(TComponent* owner) : TControl(owner) {}

// The bitmap must exist before the canvas, which is built on it and draws into it. Its size is the
// control's at the first call; resizing the control later does not change it.
TCanvas& TImage::Canvas() {
  if (!bitmap_) bitmap_ = std::make_unique<TBitmap>(Width(), Height());
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(*bitmap_);
  return *canvas_;
}

void TImage::SetPicture(TBitmap picture) {
  // Into the same bitmap object, which a canvas already made keeps pointing to.
  if (bitmap_) {
    *bitmap_ = std::move(picture);
  } else {
    // No canvas can exist yet on this path, as Canvas() makes the bitmap first, so a new bitmap
    // object leaves nothing pointing to an old one.
    bitmap_ = std::make_unique<TBitmap>(std::move(picture));
  }
  Invalidate();
}

void TImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  Invalidate();
}

void TImage::Paint(QPainter& painter) {
  // Without a picture, or with one that has no pixels, nothing is painted and the parent shows
  // through.
  if (!bitmap_ || bitmap_->Width() == 0 || bitmap_->Height() == 0) return;
  // The bitmap's buffer is already laid out as a 32-bit RGB image: shown without a copy.
  const QImage image(reinterpret_cast<const uchar*>(bitmap_->Bits()), bitmap_->Width(),
                     bitmap_->Height(), bitmap_->Width() * 4, QImage::Format_RGB32);
  // Stretching fills the whole control without keeping the proportions; otherwise the picture sits
  // at the top left in its own size.
  if (stretch_)
    painter.drawImage(QRect(0, 0, Width(), Height()), image);
  else
    painter.drawImage(0, 0, image);
}

// ---- TBevel

TBevel::TBevel(TComponent* owner) : TControl(owner) {}

void TBevel::SetShape(TBevelShape shape) {
  shape_ = shape;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle style) {
  style_ = style;
  Invalidate();
}

// The line shapes are two adjacent one-pixel strips inside the control, `first` always being the
// upper or left one. For bsBottomLine with a height of 20 they are rows 18 and 19.
void TBevel::Paint(QPainter& painter) {
  const QColor shadow = ToQColor(clBtnShadow), light = ToQColor(clBtnHighlight);
  // Lowered: shadow first, highlight after (the line looks cut in); raised the other way round.
  const QColor first = style_ == bsLowered ? shadow : light;
  const QColor second = style_ == bsLowered ? light : shadow;
  const int w = Width(), h = Height();
  switch (shape_) {
    case bsTopLine:
      painter.fillRect(0, 0, w, 1, first);
      painter.fillRect(0, 1, w, 1, second);
      break;
    case bsBottomLine:
      painter.fillRect(0, h - 2, w, 1, first);
      painter.fillRect(0, h - 1, w, 1, second);
      break;
    case bsLeftLine:
      painter.fillRect(0, 0, 1, h, first);
      painter.fillRect(1, 0, 1, h, second);
      break;
    case bsRightLine:
      painter.fillRect(w - 2, 0, 1, h, first);
      painter.fillRect(w - 1, 0, 1, h, second);
      break;
    case bsBox:
      // A box has a single edge rather than a pair of lines, so it uses DrawEdge in place of the
      // two colours above.
      DrawEdge(painter, {0, 0, w, h}, style_ == bsRaised, 1);
      break;
    case bsFrame:
      // Two nested rectangles offset by one pixel give the etched frame.
      painter.setPen(first);
      // drawRect with a one-pixel pen covers one pixel more than the size given, hence the 2 taken
      // off. With w = 10 this rectangle spans columns 0 to 8 and the next one 1 to 9, the
      // control's last column.
      painter.drawRect(0, 0, w - 2, h - 2);
      painter.setPen(second);
      painter.drawRect(1, 1, w - 2, h - 2);
      break;
    // Draws nothing; the control only takes up room.
    case bsSpacer:
      break;
  }
}

// ---- TLabel

TLabel::TLabel(TComponent* owner) : TControl(owner) {}

// Switching it on fits the label at once; switching it off leaves the current size as it is.
void TLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  AdjustSize();
}

void TLabel::SetWordWrap(bool value) {
  wordWrap_ = value;
  AdjustSize();
  // Still needed after AdjustSize, which returns without doing anything when auto-size is off,
  // while the text wraps differently all the same.
  Invalidate();
}

// The layout only moves the text within the label, so there is nothing to measure again.
void TLabel::SetLayout(TTextLayout layout) {
  layout_ = layout;
  Invalidate();
}

void TLabel::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  Invalidate();
}

// The first single '&' decides, and the search ends there. "Save && &Exit" gives 'E'; "&- &Exit"
// gives 0, because '-' is neither letter nor digit. A '&' at the very end marks nothing.
char TLabel::Accelerator() const {
  if (!showAccelChar_) return 0;
  const std::string& caption = Caption();
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    const char next = caption[i + 1];
    if (next != '&')
      return std::isalnum(static_cast<unsigned char>(next)) ? char(std::toupper(next)) : 0;
    ++i;  // "&&" is a literal '&'
  }
  return 0;
}

// focusWidget_ is a QPointer, which Qt clears when the widget is destroyed. It tells whether the
// plain pointer focusControl_ may still be used, so the two must be set together.
TControl* TLabel::FocusControl() const { return focusWidget_ ? focusControl_ : nullptr; }

void TLabel::SetFocusControl(TControl* control) {
  QWidget* widget = control ? control->Widget() : nullptr;
  // The previous widget stops being named by this label before the pointer to it is replaced.
  // Setting the same control again skips this.
  if (focusWidget_ && focusWidget_ != widget) AccessibleNameFromLabel(focusWidget_, nullptr);
  focusControl_ = control;
  focusWidget_ = widget;
  NameFocusControl();
}

// Called whenever the caption, the accelerator setting or the target changes, so that the
// accessible name keeps up with the label.
void TLabel::NameFocusControl() {
  if (focusWidget_) AccessibleNameFromLabel(focusWidget_, this);
}

void TLabel::CaptionChanged() {
  AdjustSize();
  NameFocusControl();
}

// The setting decides whether '&' is a marker or an ordinary character, so the name given to the
// focus control and the measured width both depend on it.
void TLabel::SetShowAccelChar(bool value) {
  showAccelChar_ = value;
  NameFocusControl();
  AdjustSize();
  Invalidate();
}

void TLabel::Loaded() {
  TControl::Loaded();
  // AdjustSize does nothing while the label is loading, so the caption, font and wrapping read
  // from a definition take effect on the size here.
  AdjustSize();
}

void TLabel::FontChanged() {
  TControl::FontChanged();
  AdjustSize();
}

// Shared by AdjustSize and Paint, so that the text is measured with the same wrapping and '&'
// handling it is drawn with.
int TLabel::TextFlags() const {
  int flags = 0;
  flags |= HorizontalAlignment(alignment_);
  flags |= layout_ == tlCenter   ? Qt::AlignVCenter
           : layout_ == tlBottom ? Qt::AlignBottom
                                 : Qt::AlignTop;
  flags |= wordWrap_ ? Qt::TextWordWrap : Qt::TextSingleLine;
  flags |= showAccelChar_ ? Qt::TextShowMnemonic : 0;
  return flags;
}

void TLabel::AdjustSize() {
  if (!autoSize_ || Loading()) return;
  const QFont font = Font().ToQFont();
  const QFontMetrics metrics(font);
  const QString text = QString::fromStdString(Caption());
  // A wrapping label keeps its width and grows in height; a single line ignores the 0 and is
  // measured at its full length.
  const int width = wordWrap_ ? Width() : 0;
  const QRect bounds =
      metrics.boundingRect(QRect(0, 0, width, 0), TextFlags() & ~Qt::AlignVertical_Mask, text);
  const InkOvershoot overshoot = MeasureInkOvershoot(font);
  // The top-left corner stays put. The height is at least one line of the font, so an empty
  // caption does not collapse the label: a 13-pixel line with 1 above and 2 below gives 16.
  SetBounds(Left(), Top(), wordWrap_ ? Width() : bounds.width(),
            std::max(bounds.height(), metrics.height()) + overshoot.above + overshoot.below);
}

// The label clips what it paints to itself, and a small font's accents and descenders reach
// beyond its line: the text keeps clear of the edge its layout puts it against by what they
// take, and a centred text whose margins are too small for them is centred within the label
// less that room. A text with room enough is placed as the layout places it.
void TLabel::Paint(QPainter& painter) {
  const QFont font = Font().ToQFont();
  const InkOvershoot overshoot = MeasureInkOvershoot(font);
  const QString text = QString::fromStdString(Caption());
  QRect area(0, 0, Width(), Height());
  if (layout_ == tlTop) {
    area.setTop(overshoot.above);
  } else if (layout_ == tlBottom) {
    area.setBottom(area.bottom() - overshoot.below);
  } else {
    const int textHeight = QFontMetrics(font).boundingRect(area, TextFlags(), text).height();
    // In a label 20 high, a text of 13 leaves a margin of 3. With 2 above and 4 below, 3 is less
    // than 4, so the text is centred in the 14 rows between them.
    if ((Height() - textHeight) / 2 < std::max(overshoot.above, overshoot.below))
      area.adjust(0, overshoot.above, 0, -overshoot.below);
  }
  painter.setFont(font);
  painter.setPen(ToQColor(Font().Color()));
  painter.drawText(area, TextFlags(), text);
}

// ---- TStatusBar

void TStatusPanel::Changed() {
  // The whole bar is repainted, since a new width moves every panel to the right of this one.
  if (bar_) bar_->Invalidate();
}

void TStatusPanel::SetWidth(int width) {
  width_ = width;
  Changed();
}

void TStatusPanel::SetText(const std::string& text) {
  // Setting the same text again costs no repaint and is not announced to assistive tools a second
  // time.
  if (text == text_) return;
  text_ = text;
  Changed();
  // In simple mode the panels are not on screen, so their changes are not announced.
  if (bar_ && !bar_->SimplePanel()) AccessibleStatusPanelChanged(*bar_, this);
}

void TStatusPanel::SetStyle(TStatusPanelStyle style) {
  style_ = style;
  Changed();
}

void TStatusPanel::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  Changed();
}

void TStatusPanel::SetBevel(TStatusPanelBevel bevel) {
  bevel_ = bevel;
  Changed();
}

TStatusPanel& TStatusPanels::operator[](int index) {
  // Goes through the const overload so that the range check exists once; the cast is allowed
  // because this object itself is not const.
  return const_cast<TStatusPanel&>(std::as_const(*this)[index]);
}

const TStatusPanel& TStatusPanels::operator[](int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("status panel index " + std::to_string(index) +
                            " out of range (the bar has " + std::to_string(Count()) + " panels)");
  return *items_[std::size_t(index)];
}

// Panels are held by pointer, so the returned reference stays valid when more are added. Clear()
// ends it.
TStatusPanel& TStatusPanels::Add() {
  items_.push_back(std::make_unique<TStatusPanel>(bar_));
  bar_->Invalidate();
  return *items_.back();
}

void TStatusPanels::Clear() {
  items_.clear();
  bar_->Invalidate();
}

TStatusBar::TStatusBar(TComponent* owner) : TControl(owner) {
  SetAlign(alBottom);
  // The window system's status-bar font, in pixels as every font here is.
  const QFont system = QApplication::font("QStatusBar");
  Font().SetName(system.family().toStdString());
  // pixelSize() is -1 for a font given in points, which is then converted at 96 dots per inch: 9
  // points give 9 * 96 / 72 = 12, stored as -12.
  Font().SetHeight(system.pixelSize() > 0 ? -system.pixelSize()
                                          : -int(system.pointSizeF() * 96 / 72 + 0.5));
  // A Qt child of the bar's widget, which deletes it; grip_ only refers to it.
  grip_ = new QSizeGrip(Widget());
  PlaceSizeGrip();
}

void TStatusBar::SetSimplePanel(bool value) {
  simplePanel_ = value;
  Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& text) {
  if (text == simpleText_) return;
  simpleText_ = text;
  Invalidate();
  // A null panel stands for the simple text, announced only while it is what the bar shows.
  if (simplePanel_) AccessibleStatusPanelChanged(*this, nullptr);
}

void TStatusBar::SetSizeGrip(bool value) {
  sizeGrip_ = value;
  PlaceSizeGrip();
}

// The position depends on the bar's size, so Resized calls this as well; the grip stays in the
// bottom-right corner.
void TStatusBar::PlaceSizeGrip() {
  const QSize hint = grip_->sizeHint();
  grip_->setGeometry(Width() - hint.width(), Height() - hint.height(), hint.width(), hint.height());
  grip_->setVisible(sizeGrip_);
}

// For panels of 50 and 80 in a bar 200 wide, the first spans 0 to 50 and the second 52 to 200: the
// last panel's own width is ignored. If the panels before it overrun the bar, the last one is
// empty rather than reversed.
TRect TStatusBar::PanelRect(int index) const {
  // Panels sit two pixels below the bar's top edge, with a two-pixel gap between them.
  int left = 0;
  for (int i = 0; i < index; ++i) left += panels_[i].Width() + 2;
  const bool last = index == panels_.Count() - 1;
  const int right = last ? std::max(left, Width()) : left + panels_[index].Width();
  return {left, 2, right, Height()};
}

void TStatusBar::Paint(QPainter& painter) {
  painter.fillRect(0, 0, Width(), Height(), ToQColor(Color()));
  painter.setFont(Font().ToQFont());
  painter.setPen(ToQColor(Font().Color()));
  auto drawText = [&](const TRect& r, const std::string& text, TAlignment alignment) {
    const QRect textRect = ToQRect({r.Left + 3, r.Top + 1, r.Right - 3, r.Bottom - 1});
    const Qt::Alignment h = HorizontalAlignment(alignment);
    // The clip set below must not reach the edges and texts of the panels drawn after this one.
    painter.save();
    // Text longer than the panel is cut at the panel's edge, never wrapped.
    painter.setClipRect(textRect);
    painter.drawText(textRect, h | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromStdString(text));
    painter.restore();
  };
  if (simplePanel_) {
    drawText({0, 2, Width(), Height()}, simpleText_, taLeftJustify);
    return;
  }
  for (int i = 0; i < panels_.Count(); ++i) {
    const TStatusPanel& panel = panels_[i];
    const TRect r = PanelRect(i);
    if (panel.Bevel() != pbNone) DrawEdge(painter, r, panel.Bevel() == pbRaised, 1);
    // Owner-drawn panels are left to their owner; this bar draws the frame only.
    if (panel.Style() == psText) drawText(r, panel.Text(), panel.Alignment());
  }
}

// ---- TSpeedButton

// Tracks the mouse for its button: hover, press, and a click on release inside.
class SpeedButtonWidget : public ControlWidget {
 public:
  explicit SpeedButtonWidget(TControl& control) : ControlWidget(control) {
    setFocusPolicy(Qt::NoFocus);
    // Has Qt repaint the widget as the mouse enters and leaves.
    setAttribute(Qt::WA_Hover);
  }

 protected:
  // The cast holds because only TSpeedButton's constructor creates this widget. Callers test
  // control_ first, as it is null once detached.
  TSpeedButton* Button() const { return static_cast<TSpeedButton*>(control_); }
  void enterEvent(QEnterEvent*) override { SetHot(true); }
  void leaveEvent(QEvent*) override { SetHot(false); }
  void mousePressEvent(QMouseEvent* event) override {
    if (!control_ || event->button() != Qt::LeftButton) return;
    Button()->pressed_ = true;
    update();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!control_ || event->button() != Qt::LeftButton || !Button()->pressed_) return;
    // The button is up again before Click runs, so a handler that takes long or throws does not
    // leave it looking pressed.
    Button()->pressed_ = false;
    update();
    // Releasing outside the button cancels the click. This comes last, so nothing here uses the
    // button after its handler has run.
    if (rect().contains(event->position().toPoint())) Guarded([&] { Button()->Click(); });
  }

 private:
  void SetHot(bool hot) {
    if (!control_) return;
    Button()->hot_ = hot;
    update();
  }
};

TSpeedButton::TSpeedButton(TComponent* owner)
    : TControl(owner, [](TControl& self) -> QWidget* { return new SpeedButtonWidget(self); }) {}

TSpeedButton::~TSpeedButton() {
  // Takes the button off the action's list, so the action does not notify a destroyed client. If
  // the action goes first, ActionFreed has already cleared action_.
  if (action_) action_->RemoveClient(this);
}

void TSpeedButton::SetAction(TAction* action) { LinkAction(action_, action); }

// Overwrites the button's own caption, state, visibility and hint with the action's. It needs
// action_ to be set.
void TSpeedButton::ActionChanged() {
  SetCaption(action_->Caption());
  SetEnabled(action_->Enabled());
  SetVisible(action_->Visible());
  SetHint(action_->Hint());
}

void TSpeedButton::SetFlat(bool flat) {
  flat_ = flat;
  Invalidate();
}

// An action takes precedence, and OnClick is then not called. The Enabled() test here covers only
// OnClick.
void TSpeedButton::Click() {
  if (action_) {
    action_->Execute();
  } else if (OnClick && Enabled()) {
    OnClick(this);
  }
}

void TSpeedButton::Paint(QPainter& painter) {
  const TRect bounds{0, 0, Width(), Height()};
  const bool down = pressed_ && hot_;
  // A flat button fills no background, so its parent shows through.
  if (!flat_) painter.fillRect(ToQRect(bounds), ToQColor(Color()));
  // A flat button gets its edge only while the mouse is over it, and a disabled one gets none. The
  // edge is lowered while the button is held down.
  if (Enabled() && (!flat_ || hot_ || down)) DrawEdge(painter, bounds, !down, 1);
  // Pressed text moves one pixel down and right, as if pushed in.
  QRect text = ToQRect(bounds);
  if (down) text.translate(1, 1);
  const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
  const QString caption = QString::fromStdString(Caption());
  painter.setFont(Font().ToQFont());
  if (!Enabled()) {
    // Disabled text looks etched: a highlight under the shadow-coloured letters.
    painter.setPen(ToQColor(clBtnHighlight));
    painter.drawText(text.translated(1, 1), flags, caption);
    painter.setPen(ToQColor(clBtnShadow));
  } else {
    painter.setPen(ToQColor(Font().Color()));
  }
  painter.drawText(text, flags, caption);
}
