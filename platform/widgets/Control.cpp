/*
 * Holds a control's bounds, look and place among its siblings in fields of its own and passes them
 * on to one Qt widget. Bounds set in code go through MoveBoundsTo, which updates the widget and
 * lays out the children, and so works down the tree. A resize that starts in the window system
 * enters by WidgetResized and joins the same layout. Fonts and colours run from parent to child as
 * long as the child's follow flag is set. Layout is held back while a control loads or its disable
 * count is above zero.
 */
#include "platform/widgets/Control.h"

#include <QPainter>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "platform/widgets/Accessibility.h"
#include "platform/widgets/ControlWidget.h"

void ControlWidgetAccess::Paint(TControl& control, QPainter& painter) { control.Paint(painter); }
void ControlWidgetAccess::Resized(TControl& control, int width, int height) {
  control.WidgetResized(width, height);
}

void ControlWidget::paintEvent(QPaintEvent*) {
  if (!control_) return;
  Guarded([&] {
    QPainter painter(this);
    ControlWidgetAccess::Paint(*control_, painter);
  });
}

void ControlWidget::resizeEvent(QResizeEvent* event) {
  if (!control_) return;
  Guarded([&] {
    ControlWidgetAccess::Resized(*control_, event->size().width(), event->size().height());
  });
}

TControl::TControl(TComponent* owner, WidgetFactory makeWidget) : TComponent(owner) {
  widget_ = makeWidget ? makeWidget(*this) : new ControlWidget(*this);
  font_.OnChange = [this] {
    if (!applyingParentFont_) parentFont_ = false;
    FontChanged();
  };
}

QWidget* TControl::Widget() const { return widget_; }

TControl::~TControl() {
  SetPopupMenu(nullptr);
  // Children first, while this widget still exists; then leave the parent.
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
  // Leaves the parent's list only: the widget, deleted below, leaves its parent widget as it
  // goes. Making it a window first would walk the whole window's focus chain for every control,
  // which made freeing a large form quadratic.
  if (parent_) {
    auto& siblings = parent_->controls_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
  }
  if (auto* w = dynamic_cast<ControlWidget*>(widget_.data())) w->Detach();
  // widget_ is a QPointer, so it reads null if Qt has already deleted the widget, and the delete
  // then does nothing.
  delete widget_.data();
}

void TControl::SetParent(TControl* parent) {
  if (parent == parent_) return;
  if (parent_) {
    auto& siblings = parent_->controls_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    if (widget_) widget_->setParent(nullptr);
  }
  parent_ = parent;
  if (!parent_) return;
  parent_->controls_.push_back(this);
  if (widget_ && parent_->widget_) {
    // A widget added later is stacked above its siblings: creation order is painting order.
    widget_->setParent(parent_->widget_);
    ApplyBounds();
    // Qt hides a widget when its parent changes, so visibility has to be applied again, after the
    // bounds, or the control would stay hidden.
    widget_->setVisible(visible_);
  }
  if (parentFont_) ParentFontChanged();
  if (parentColor_) ParentColorChanged();
  UpdateAnchorRules();
  if (align_ != alNone) parent_->AlignControls();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  MoveBoundsTo(left, top, width, height);
  // Only bounds set by code become the new anchor origin. SetBoundsFromLayout leaves the origin
  // alone, so every layout measures from the same start and rounding doesn't build up over many
  // resizes.
  UpdateAnchorRules();
  if (parent_ && align_ != alNone) parent_->AlignControls();
}

void TControl::SetBoundsFromLayout(int left, int top, int width, int height) {
  MoveBoundsTo(left, top, width, height);
}

void TControl::MoveBoundsTo(int left, int top, int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  const bool resized = width != width_ || height != height_;
  if (left == left_ && top == top_ && !resized) return;
  // The fields are stored before the widget moves: a resize event raised by setGeometry then finds
  // the size unchanged in WidgetResized, and the children aren't laid out twice.
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyBounds();
  // Hidden widgets get their resize events only when shown, so children are laid out here.
  if (resized) {
    AlignControls();
    Resized();
  }
}

void TControl::ApplyBounds() {
  // Bounds count from the parent's client area, widget geometry from its top edge: with a client
  // top of 20, a control at top 10 has its widget at 30.
  const int clientTop = parent_ ? parent_->WidgetClientTop() : 0;
  if (widget_) widget_->setGeometry(left_, top_ + clientTop, width_, height_);
}

void TControl::ApplyChildBounds() {
  for (TControl* c : controls_) c->ApplyBounds();
}

void TControl::WidgetResized(int width, int height) {
  // The window system resized the widget (a user dragging a window's edge).
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  AlignControls();
  Resized();
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->AlignControls();
}

void TControl::SetAnchors(TAnchors anchors) {
  anchors_ = anchors;
  UpdateAnchorRules();
}

void TControl::SetVisible(bool visible) {
  visible_ = visible;
  // Showing a widget that has no parent would open it as a window of its own, so without a parent
  // the wish is only stored, and SetParent applies it later.
  if (widget_ && parent_) widget_->setVisible(visible);
  if (parent_) parent_->AlignControls();
}

void TControl::UpdateAnchorRules() {
  anchorOrigin_ = BoundsRect();
  if (parent_) {
    anchorParentWidth_ = parent_->ClientWidth();
    anchorParentHeight_ = parent_->ClientHeight();
  }
}

void TControl::EnableAlign() {
  // Calls nest: only the one that brings the count back to zero lays out, and a surplus call is
  // ignored.
  if (alignDisabled_ > 0 && --alignDisabled_ == 0) AlignControls();
}

void TControl::AlignControls() {
  // While loading, sizes are as the definition states them; the builder aligns once at the end,
  // so anchors measure the change from the designed sizes.
  if (alignDisabled_ > 0 || Loading()) return;
  // Each docked control cuts its strip from `free`, so the order of the passes decides who gets
  // the corners. In a 200 by 100 client area, an alTop control 20 high and an alLeft one 50 wide
  // leave alClient 150 by 80 at (50, 20). `client` keeps the full area for the anchors.
  TRect free = ClientRect();
  const TRect client = free;
  auto aligned = [&](TAlign a) {
    std::vector<TControl*> list;
    for (TControl* c : controls_)
      if (c->align_ == a && c->visible_) list.push_back(c);
    // Controls docked to the same side stack in the order of their position on that side.
    std::stable_sort(list.begin(), list.end(), [a](TControl* x, TControl* y) {
      switch (a) {
        case alTop:
          return x->top_ < y->top_;
        case alBottom:
          // The lowest bottom edge goes first, since the first one placed gets the outermost
          // strip; alRight does the same with right edges. Ties keep creation order.
          return x->top_ + x->height_ > y->top_ + y->height_;
        case alLeft:
          return x->left_ < y->left_;
        case alRight:
          return x->left_ + x->width_ > y->left_ + y->width_;
        default:
          return false;
      }
    });
    return list;
  };
  for (TControl* c : aligned(alTop)) {
    c->SetBoundsFromLayout(free.Left, free.Top, free.Width(), c->height_);
    free.Top += c->height_;
  }
  for (TControl* c : aligned(alBottom)) {
    c->SetBoundsFromLayout(free.Left, free.Bottom - c->height_, free.Width(), c->height_);
    free.Bottom -= c->height_;
  }
  for (TControl* c : aligned(alLeft)) {
    c->SetBoundsFromLayout(free.Left, free.Top, c->width_, free.Height());
    free.Left += c->width_;
  }
  for (TControl* c : aligned(alRight)) {
    c->SetBoundsFromLayout(free.Right - c->width_, free.Top, c->width_, free.Height());
    free.Right -= c->width_;
  }
  for (TControl* c : aligned(alClient))
    c->SetBoundsFromLayout(free.Left, free.Top, free.Width(), free.Height());
  for (TControl* c : controls_)
    if (c->align_ == alNone) ApplyAnchors(*c, client);
}

void TControl::ApplyAnchors(TControl& child, const TRect& client) {
  const TRect& o = child.anchorOrigin_;
  // Changes are measured from the recorded origin, not from the last layout. If the parent grows
  // from 200 to 260, dw is 60, and a child at left 10, width 80 becomes 140 wide when anchored to
  // both sides, moves to 70 with the right side only, and to 40 with neither.
  const int dw = client.Width() - child.anchorParentWidth_;
  const int dh = client.Height() - child.anchorParentHeight_;
  // Anchored to both sides: stretch; to the far side only: move; to neither: keep centred.
  auto follow = [](int pos, int size, bool nearSide, bool farSide, int delta, int& newPos,
                   int& newSize) {
    newPos = pos;
    newSize = size;
    if (nearSide && farSide)
      newSize = size + delta;
    else if (farSide)
      newPos = pos + delta;
    else if (!nearSide)
      newPos = pos + delta / 2;
  };
  int left, width, top, height;
  follow(o.Left, o.Width(), child.anchors_ & akLeft, child.anchors_ & akRight, dw, left, width);
  follow(o.Top, o.Height(), child.anchors_ & akTop, child.anchors_ & akBottom, dh, top, height);
  child.SetBoundsFromLayout(left, top, width, height);
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (widget_) widget_->setEnabled(enabled);
  Invalidate();
}

bool TControl::TabStop() const { return widget_ && (widget_->focusPolicy() & Qt::TabFocus); }

void TControl::SetTabStop(bool value) {
  if (!widget_) return;
  // Qt's own focus chain skips a widget without Tab focus, as Tab here does; a click still
  // focuses a widget that takes focus at all.
  const int policy = widget_->focusPolicy();
  // Only the Tab bit changes. A widget that took no focus at all becomes reachable by Tab when
  // this is set, but still not by a click.
  const int tab = value ? (policy | Qt::TabFocus) : (policy & ~Qt::TabFocus);
  widget_->setFocusPolicy(Qt::FocusPolicy(tab));
}

bool TControl::CanFocus() const {
  if (!widget_ || widget_->focusPolicy() == Qt::NoFocus) return false;
  // Reads the controls' own flags rather than the widget's state, so the answer doesn't depend on
  // the window being on screen already.
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_ || !c->enabled_) return false;
  return true;
}

bool TControl::Focused() const { return widget_ && widget_->hasFocus(); }

void TControl::SetFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

void TControl::SetHint(const std::string& hint) {
  hint_ = hint;
  if (widget_) widget_->setToolTip(QString::fromStdString(hint));
}

void TControl::SetColor(TColor color) {
  color_ = color;
  parentColor_ = false;
  ColorChanged();
}

void TControl::SetParentColor(bool value) {
  parentColor_ = value;
  if (value) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!parent_ || !parentColor_) return;
  // Written directly, because SetColor would clear parentColor_ and end the following.
  // ColorChanged then carries the colour down until it meets children with a colour of their own.
  color_ = parent_->color_;
  ColorChanged();
}

void TControl::ColorChanged() {
  for (TControl* c : controls_)
    if (c->parentColor_) c->ParentColorChanged();
  Invalidate();
}

void TControl::SetParentFont(bool value) {
  parentFont_ = value;
  if (value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parent_ || !parentFont_) return;
  // While this is set, the OnChange handler leaves parentFont_ alone. Without it, a font copied
  // from the parent would count as the control's own, and later changes of the parent's font would
  // stop here.
  applyingParentFont_ = true;
  font_.Assign(parent_->font_);
  applyingParentFont_ = false;
}

void TControl::FontChanged() {
  if (widget_) widget_->setFont(font_.ToQFont());
  for (TControl* c : controls_)
    if (c->parentFont_) c->ParentFontChanged();
  Invalidate();
}

void TControl::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  CaptionChanged();
  Invalidate();
  AccessibleCaptionChanged(*this);
}

void TControl::Invalidate() {
  // update() only queues a paint, and Qt merges repeated requests; Repaint paints before it
  // returns.
  if (widget_) widget_->update();
}

void TControl::Repaint() {
  if (widget_) widget_->repaint();
}

void TControl::Paint(QPainter&) {}

void TControl::ScaleBy(int m, int d) {
  DisableAlign();
  MoveBoundsTo(MulDiv(left_, m, d), MulDiv(top_, m, d), MulDiv(width_, m, d),
               MulDiv(height_, m, d));
  // A followed font comes from the parent, which scales its own before visiting its children.
  // Scaling it here too would apply the factor twice: at 3/2, a height of 12 would end as 27
  // instead of 18.
  if (!parentFont_) font_.SetHeight(MulDiv(font_.Height(), m, d));
  for (TControl* c : controls_) c->ScaleBy(m, d);
  EnableAlign();
}

void TControl::Loaded() {
  TComponent::Loaded();
  // Origins recorded during loading may date from before the parent had its final size, so the
  // origin is taken again now that the properties are set.
  UpdateAnchorRules();
}

