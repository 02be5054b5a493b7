// Visual controls: each a thin class over one Qt widget. A control keeps its bounds in the
// parent's client coordinates and lays out its children by Align and Anchors, as definitions
// state them.
#pragma once

#include <QPointer>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/widgets/Component.h"
#include "platform/widgets/Font.h"

class QPainter;
class QWidget;
class TPopupMenu;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = int;  // a set of TAnchorKind bits
constexpr TAnchors kDefaultAnchors = akLeft | akTop;

class TControl : public TComponent {
 public:
  static constexpr const char* kClassName = "TControl";
  // Makes the widget behind a control; the control owns it and deletes it with itself.
  using WidgetFactory = QWidget* (*)(TControl& control);
  // Without a factory the control gets a plain widget that forwards painting and resizing.
  explicit TControl(TComponent* owner, WidgetFactory makeWidget = nullptr);
  ~TControl() override;

  TControl* Parent() const { return parent_; }
  void SetParent(TControl* parent);
  // Child controls in creation order, which is also their painting order.
  const std::vector<TControl*>& Controls() const { return controls_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  // Moves and sizes the control; what code sets here is also the new origin for its anchors.
  void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  // The area children are laid out in, in the control's own coordinates.
  virtual TRect ClientRect() const { return {0, 0, width_, height_}; }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors anchors);
  // Tab visits a parent's controls by TabOrder; those without one (-1) come last, in creation
  // order.
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int order) { tabOrder_ = order; }
  // Whether Tab and Shift+Tab stop at the control. It follows the widget: controls whose widget
  // takes the keyboard focus (edits) are tab stops until told otherwise; painted ones (panels,
  // speed buttons) are not.
  bool TabStop() const;
  void SetTabStop(bool value);
  // Whether the control can take the keyboard focus now: its widget takes focus, and it and every
  // parent up to its window are visible and enabled.
  bool CanFocus() const;
  bool Focused() const;
  void SetFocus();
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  // A disabled control shows greyed and takes no mouse or keyboard input.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Shown as a tooltip while the mouse rests on the control.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);

  // Changing the font through Font() makes the control stop following its parent's font.
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  // Shown where the user asks for a context menu over the control (right click, Menu key); a
  // control without one leaves the request to its parent.
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* menu);

  void Invalidate();
  void Repaint();

  // Lays the children out by Align, then by Anchors against the parent's size change.
  void AlignControls();
  // While loading, alignment waits until every component exists and has its properties.
  void DisableAlign() { ++alignDisabled_; }
  void EnableAlign();

  // Scales position, size and (where the control has its own) font by m/d, children included.
  virtual void ScaleBy(int m, int d);
  void Loaded() override;

  QWidget* Widget() const;

 protected:
  // Paints the control's own look; children paint themselves on top.
  virtual void Paint(QPainter& painter);
  virtual void CaptionChanged() {}
  // The control's size changed, by code, by its parent's layout or by the window system.
  virtual void Resized() {}
  virtual void FontChanged();
  virtual void ColorChanged();
  // The widget's geometry follows the bounds; forms override to place their window.
  virtual void ApplyBounds();
  // Where the client area begins inside the widget: a form's menu bar lies above it.
  virtual int WidgetClientTop() const { return 0; }
  // The children's widgets placed again, after WidgetClientTop changed.
  void ApplyChildBounds();
  // Records the current bounds and parent size as the origin of anchored movement.
  void UpdateAnchorRules();

 private:
  friend class ControlWidgetAccess;
  void SetBoundsFromLayout(int left, int top, int width, int height);
  void MoveBoundsTo(int left, int top, int width, int height);
  void ApplyAnchors(TControl& child, const TRect& client);
  void ParentFontChanged();
  void ParentColorChanged();
  void WidgetResized(int width, int height);

  QPointer<QWidget> widget_;
  TControl* parent_ = nullptr;
  std::vector<TControl*> controls_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  TAnchors anchors_ = kDefaultAnchors;
  int tabOrder_ = -1;
  bool visible_ = true;
  bool enabled_ = true;
  std::string hint_;
  TColor color_ = clBtnFace;
  bool parentColor_ = false;
  TFont font_;
  bool parentFont_ = true;
  bool applyingParentFont_ = false;
  std::string caption_;
  TPopupMenu* popupMenu_ = nullptr;
  int alignDisabled_ = 0;
  // Origin of anchored movement: bounds and the parent's client size when they were set.
  TRect anchorOrigin_;
  int anchorParentWidth_ = 0, anchorParentHeight_ = 0;
};

// Runs `f`, handing any exception to the application's default handler: no exception may travel
// through Qt's event delivery.
template <class F>
void Guarded(F&& f);

void HandleExceptionFromEvent(std::exception_ptr error);

template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (...) {
    HandleExceptionFromEvent(std::current_exception());
  }
}
