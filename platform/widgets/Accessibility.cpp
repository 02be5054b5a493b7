#include "platform/widgets/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

#include "platform/widgets/ControlWidget.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Form.h"

namespace {

TControl* ControlOf(QObject* object) {
  auto* widget = dynamic_cast<ControlWidget*>(object);
  return widget ? widget->Control() : nullptr;
}

// The text a caption shows when '&' marks the next character as an accelerator: the markers go,
// "&&" stays as one '&'. This is what a screen reader must read.
QString ShownText(const std::string& caption, bool accelChars) {
  const QString text = QString::fromStdString(caption);
  if (!accelChars) return text;
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// A status-bar panel is drawn by its bar and has no widget of its own; a plain status bar's
// panels are labels, so each one is a static text child named by its text. With SimplePanel the
// bar shows one text, which is its only panel then.
class AccessibleStatusPanel : public QAccessibleInterface {
 public:
  AccessibleStatusPanel(QWidget* bar, int index) : bar_(bar), index_(index) {}

  bool isValid() const override { return Bar() != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return bar_ ? QAccessible::queryAccessibleInterface(bar_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    const TStatusBar* bar = Bar();
    if (!bar || t != QAccessible::Name) return {};
    return QString::fromStdString(bar->SimplePanel() ? bar->SimpleText()
                                                     : bar->Panels()[index_].Text());
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const TStatusBar* bar = Bar();
    if (!bar) return {};
    const TRect r =
        bar->SimplePanel() ? TRect{0, 0, bar->Width(), bar->Height()} : bar->PanelRect(index_);
    return QRect(bar_->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!bar_ || !bar_->isVisible()) s.invisible = true;
    return s;
  }

 private:
  // The bar, while this panel is one of the panels it shows.
  TStatusBar* Bar() const {
    auto* bar = dynamic_cast<TStatusBar*>(ControlOf(bar_.data()));
    if (!bar || index_ >= (bar->SimplePanel() ? 1 : bar->Panels().Count())) return nullptr;
    return bar;
  }
  QPointer<QWidget> bar_;
  int index_;
};

// The interface of every control's widget. Qt may ask for it while the control is still being
// constructed (a widget announces itself as it is made) and keeps it for the widget's lifetime,
// so it looks at what the control is on every call rather than once.
class AccessibleControl : public QAccessibleWidget, public QAccessibleImageInterface {
 public:
  explicit AccessibleControl(QWidget* widget) : QAccessibleWidget(widget) {}

  ~AccessibleControl() override {
    // The panels' interfaces have no object whose end would free them.
    for (QAccessible::Id id : panels_) QAccessible::deleteAccessibleInterface(id);
  }

  QAccessible::Role role() const override {
    TControl* c = Control();
    if (dynamic_cast<TForm*>(c))
      return widget()->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
    if (dynamic_cast<TLabel*>(c)) return QAccessible::StaticText;
    if (dynamic_cast<TSpeedButton*>(c)) return QAccessible::Button;
    if (dynamic_cast<TStatusBar*>(c)) return QAccessible::StatusBar;
    if (dynamic_cast<TImage*>(c)) return QAccessible::Graphic;
    if (auto* bevel = dynamic_cast<TBevel*>(c))
      return bevel->Shape() == bsBox || bevel->Shape() == bsFrame ? QAccessible::Border
                                                                  : QAccessible::Separator;
    if (dynamic_cast<TPanel*>(c)) return QAccessible::Border;
    return QAccessibleWidget::role();
  }

  QString text(QAccessible::Text t) const override {
    TControl* c = Control();
    if (t != QAccessible::Name || !c || !widget()->accessibleName().isEmpty())
      return QAccessibleWidget::text(t);
    if (dynamic_cast<TForm*>(c)) return QString::fromStdString(c->Caption());
    if (auto* label = dynamic_cast<TLabel*>(c))
      return ShownText(label->Caption(), label->ShowAccelChar());
    if (dynamic_cast<TSpeedButton*>(c)) return ShownText(c->Caption(), true);
    if (dynamic_cast<TPanel*>(c)) return QString::fromStdString(c->Caption());
    return QAccessibleWidget::text(t);
  }

  int childCount() const override { return QAccessibleWidget::childCount() + PanelCount(); }

  QAccessibleInterface* child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets) return QAccessibleWidget::child(index);
    return index - widgets < PanelCount() ? Panel(index - widgets) : nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const int widgets = QAccessibleWidget::childCount();
    for (int i = 0; i < PanelCount(); ++i)
      if (Panel(i) == child) return widgets + i;
    return QAccessibleWidget::indexOfChild(child);
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    TControl* c = Control();
    if (t == QAccessible::ImageInterface && dynamic_cast<TImage*>(c))
      return static_cast<QAccessibleImageInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // A speed button is pressed as a push button is; the widget's own actions (focus) follow.
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (dynamic_cast<TSpeedButton*>(Control())) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& name) override {
    auto* button = dynamic_cast<TSpeedButton*>(Control());
    if (name != pressAction() || !button) return QAccessibleWidget::doAction(name);
    if (!button->Enabled()) return;
    // Runs from the event loop, as a click does: the screen reader's request gets its answer at
    // once, even when the action opens a modal dialog or frees the button's form.
    QMetaObject::invokeMethod(
        widget(),
        [w = widget()] {
          if (auto* b = dynamic_cast<TSpeedButton*>(ControlOf(w)); b && b->Enabled())
            Guarded([&] { b->Click(); });
        },
        Qt::QueuedConnection);
  }

  QString imageDescription() const override { return widget()->toolTip(); }
  QSize imageSize() const override {
    auto* image = dynamic_cast<TImage*>(Control());
    const TBitmap* picture = image ? image->Picture() : nullptr;
    return picture ? QSize(picture->Width(), picture->Height()) : QSize();
  }
  QPoint imagePosition() const override { return rect().topLeft(); }

  // The panel's interface, made on first use and kept with the bar's.
  QAccessibleInterface* Panel(int index) const {
    while (int(panels_.size()) <= index)
      panels_.push_back(QAccessible::registerAccessibleInterface(
          new AccessibleStatusPanel(widget(), int(panels_.size()))));
    return QAccessible::accessibleInterface(panels_[std::size_t(index)]);
  }

 private:
  TControl* Control() const { return ControlOf(object()); }

  int PanelCount() const {
    auto* bar = dynamic_cast<TStatusBar*>(Control());
    if (!bar) return 0;
    return bar->SimplePanel() ? 1 : bar->Panels().Count();
  }

  mutable std::vector<QAccessible::Id> panels_;
};

QAccessibleInterface* ControlInterfaceFactory(const QString&, QObject* object) {
  if (!object || !object->isWidgetType() || !ControlOf(object)) return nullptr;
  return new AccessibleControl(static_cast<QWidget*>(object));
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(ControlInterfaceFactory); }

void AccessibleCaptionChanged(TControl& control) {
  QWidget* widget = control.Widget();
  // A window's title change is announced by Qt itself.
  if (!QAccessible::isActive() || !widget || widget->isWindow()) return;
  QAccessibleEvent event(widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void AccessibleStatusPanelChanged(TStatusBar& bar, const TStatusPanel* panel) {
  if (!QAccessible::isActive() || !bar.Widget()) return;
  int index = 0;
  if (panel) {
    while (index < bar.Panels().Count() && &bar.Panels()[index] != panel) ++index;
    if (index == bar.Panels().Count()) return;
  }
  auto* iface =
      dynamic_cast<AccessibleControl*>(QAccessible::queryAccessibleInterface(bar.Widget()));
  if (!iface) return;
  QAccessibleEvent event(iface->Panel(index), QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void AccessibleNameFromLabel(QWidget* target, const TLabel* label) {
  if (!target) return;
  // Qt's own interfaces (edits, lists, buttons) read the widget's accessible name first.
  target->setAccessibleName(label ? ShownText(label->Caption(), label->ShowAccelChar())
                                  : QString());
}
