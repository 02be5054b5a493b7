/*
 * Keeps a Qt tab bar in step with a list of pages and shows one page at a time. Changes made by
 * code end in UpdateTabs, which adjusts the tabs under syncing_ so that the bar's signals are
 * ignored. Changes made by the user arrive through those same signals in UserSelected, the one
 * place that runs OnChange. The bar has a tab for every page, hidden ones too, so a tab's number
 * in the bar is the page's index in pages_, whereas TabIndex counts visible pages only.
 */
#include "platform/widgets/Pages.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <algorithm>

#include "platform/widgets/ControlWidget.h"
#include "platform/widgets/QtConvert.h"
#include "platform/widgets/RegistrationSupport.h"

namespace {
// The frame drawn around the page area, in pixels.
constexpr int kPageFrame = 2;
}  // namespace

// The widget of a page control: takes Ctrl+Tab and Ctrl+Shift+Tab that no control inside it
// used, as tabbed dialogs do, and lays the pages out again when the tab bar's height may have
// changed (its font or style settled as the window was shown, or its tabs changed).
class PageControlWidget : public ControlWidget {
 public:
  explicit PageControlWidget(TControl& control) : ControlWidget(control) {}

 protected:
  bool event(QEvent* event) override {
    const QEvent::Type type = event->type();
    if (control_ && (type == QEvent::LayoutRequest || type == QEvent::Show ||
                     type == QEvent::FontChange || type == QEvent::StyleChange)) {
      // Resized comes first: it gives the tab bar its new height, and AlignControls then lays the
      // sheets out in the page area below it.
      Guarded([&] {
        auto& pages = *static_cast<TPageControl*>(control_);
        pages.Resized();
        pages.AlignControls();
      });
    }
    return ControlWidget::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!control_ || !tab || !(event->modifiers() & Qt::ControlModifier))
      return ControlWidget::keyPressEvent(event);
    // Qt usually reports Shift+Tab as Key_Backtab, so both that key and Tab with Shift held step
    // backwards.
    const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
    Guarded([&] { static_cast<TPageControl*>(control_)->UserStep(forward); });
    event->accept();
  }
};

TTabSheet::TTabSheet(TComponent* owner) : TControl(owner) { SetAlign(alClient); }

TTabSheet::~TTabSheet() {
  // Takes the sheet out of pages_ and activePage_ while both objects exist. A page control
  // destroyed first has already cleared pageControl_.
  if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* pageControl) {
  if (pageControl == pageControl_) return;
  if (pageControl_) pageControl_->RemovePage(this);
  if (pageControl)
    pageControl->InsertPage(this);
  else
    SetParent(nullptr);
}

int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  const auto& pages = pageControl_->pages_;
  return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetVisible(bool visible) {
  TControl::SetVisible(visible);
  if (pageControl_) pageControl_->UpdateTabs();
}

void TTabSheet::CaptionChanged() {
  if (pageControl_) pageControl_->UpdateTabs();
}

TPageControl::TPageControl(TComponent* owner)
    : TControl(owner, [](TControl& self) -> QWidget* { return new PageControlWidget(self); }) {
  tabBar_ = new QTabBar(Widget());
  tabBar_->setDrawBase(false);
  // A click reports the tab before the bar makes it current, so a click on the tab the bar marks
  // while no page is active shows that page too; arrow keys report only the change.
  for (auto signal : {&QTabBar::tabBarClicked, &QTabBar::currentChanged})
    QObject::connect(tabBar_, signal, tabBar_, [this](int tab) {
      // A click on another tab emits both signals; the second finds the page already active in
      // UserSelected and returns, so OnChange runs once.
      if (!syncing_) Guarded([&] { UserSelected(tab); });
    });
}

TPageControl::~TPageControl() {
  // The tab bar goes with the widget, after this: it must not report its tabs going.
  syncing_ = true;
  // A sheet may be destroyed after this control; with the link cleared, its destructor does not
  // call RemovePage on an object that is gone.
  for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
}

void TPageControl::InsertPage(TTabSheet* page) {
  page->pageControl_ = this;
  if (page->Parent() != this) page->SetParent(this);
  pages_.push_back(page);
  if (!activePage_ && page->Visible()) activePage_ = page;
  UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* page) {
  const auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  const int index = int(it - pages_.begin());
  pages_.erase(it);
  page->pageControl_ = nullptr;
  // After the erase, index is the place of the page that followed. Of A, B and C, removing active
  // B (1) starts the search at C; removing active C (2) wraps to A, as 2 % 2 is 0.
  if (activePage_ == page) activePage_ = pages_.empty() ? nullptr : VisiblePageFrom(index, 1);
  UpdateTabs();
}

void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->pageControl_ != this) return;
  pendingTabIndex_ = -2;
  activePage_ = page;
  UpdateTabs();
}

int TPageControl::TabIndex() const {
  if (!activePage_ || !activePage_->Visible()) return -1;
  int tab = 0;
  for (TTabSheet* page : pages_) {
    if (page == activePage_) return tab;
    if (page->Visible()) ++tab;
  }
  return -1;
}

void TPageControl::SetTabIndex(int index) {
  if (Loading()) {
    pendingTabIndex_ = index;
    return;
  }
  if (index < 0) return SetActivePage(nullptr);
  int tab = 0;
  for (TTabSheet* page : pages_) {
    if (!page->Visible()) continue;
    // Hidden pages were skipped above: with A, hidden B and C, index 1 selects C, which is tab 2
    // in the bar.
    if (tab++ == index) return SetActivePage(page);
  }
}

TTabSheet* TPageControl::VisiblePageFrom(int from, int step) const {
  const int count = int(pages_.size());
  for (int i = 0; i < count; ++i) {
    // A remainder of a negative number is negative or zero in C++, hence the added count: from -1
    // with 3 pages gives -1, then 2, the last page. With no pages the loop body does not run, so
    // nothing is divided by zero.
    TTabSheet* page = pages_[std::size_t(((from + step * i) % count + count) % count)];
    if (page->Visible()) return page;
  }
  return nullptr;
}

void TPageControl::UpdateTabs() {
  // A hidden active page gives way to the next one shown.
  if (activePage_ && !activePage_->Visible())
    activePage_ = VisiblePageFrom(activePage_->PageIndex(), 1);
  // Adding the first tab or removing the current one makes the bar emit currentChanged, which must
  // not pass for a user's choice.
  syncing_ = true;
  while (tabBar_->count() > int(pages_.size())) tabBar_->removeTab(tabBar_->count() - 1);
  while (tabBar_->count() < int(pages_.size())) tabBar_->addTab(QString());
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    tabBar_->setTabText(int(i), QString::fromStdString(pages_[i]->Caption()));
    tabBar_->setTabVisible(int(i), pages_[i]->Visible());
  }
  tabBar_->setCurrentIndex(activePage_ ? activePage_->PageIndex() : -1);
  syncing_ = false;
  Resized();
  AlignControls();
  ShowActive();
}

void TPageControl::ShowActive() {
  for (TTabSheet* page : pages_)
    if (page->Widget()) page->Widget()->setVisible(page == activePage_ && page->Visible());
}

void TPageControl::UserSelected(int tab) {
  if (tab < 0 || tab >= int(pages_.size()) || pages_[std::size_t(tab)] == activePage_) return;
  activePage_ = pages_[std::size_t(tab)];
  ShowActive();
  if (OnChange) OnChange(this);
}

void TPageControl::UserStep(bool forward) {
  if (pages_.empty()) return;
  // Starts one step from the active page: forward from the last of 3 pages gives 3, which wraps to
  // 0. If the active page is the only visible one, the search comes back to it and nothing
  // changes.
  const int from = activePage_ ? activePage_->PageIndex() + (forward ? 1 : -1) : 0;
  TTabSheet* next = VisiblePageFrom(from, forward ? 1 : -1);
  // Through the tab bar, as a click: it reports the change as the user's.
  if (next && next != activePage_) tabBar_->setCurrentIndex(next->PageIndex());
}

int TPageControl::TabHeight() const {
  return tabBar_->count() > 0 ? tabBar_->sizeHint().height() : 0;
}

TRect TPageControl::ClientRect() const {
  const int top = TabHeight();
  // At 200 by 100 with tabs 20 high this gives 2, 22, 198, 98. The max calls keep the right and
  // bottom edges of a very small control from falling before its left and top.
  return {kPageFrame, top + kPageFrame, std::max(kPageFrame, Width() - kPageFrame),
          std::max(top + kPageFrame, Height() - kPageFrame)};
}

void TPageControl::Loaded() {
  TControl::Loaded();
  if (pendingTabIndex_ != -2) {
    const int index = pendingTabIndex_;
    // Cleared here because SetTabIndex leaves it alone when the index is past the last tab. The
    // mark for none is -2, as -1 is a usable index.
    pendingTabIndex_ = -2;
    SetTabIndex(index);
  }
}

void TPageControl::Resized() { tabBar_->setGeometry(0, 0, Width(), TabHeight()); }

void TPageControl::Paint(QPainter& painter) {
  painter.fillRect(0, 0, Width(), Height(), ToQColor(Color()));
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(Widget());
  frame.rect = QRect(0, TabHeight(), Width(), Height() - TabHeight());
  frame.shape = QTabBar::RoundedNorth;
  frame.tabBarSize = tabBar_->sizeHint();
  frame.lineWidth = kPageFrame;
  Widget()->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, Widget());
}

void RegisterPages(ClassRegistry& r, const ClassInfo& control) {
  ClassBuilder<TPageControl> pageControl(r.Add(TPageControl::kClassName, &control));
  pageControl.Creatable(true);
  TextProperties(pageControl);
  pageControl.Integer("TabOrder", [](TPageControl& c, int v) { c.SetTabOrder(v); })
      .Within({-1, 32767})
      .Reference<TTabSheet>("ActivePage", [](TPageControl& c, TTabSheet* p) { c.SetActivePage(p); })
      .Integer("TabIndex", [](TPageControl& c, int v) { c.SetTabIndex(v); })
      .Within({-1, 32767})
      .Event("OnChange", [](TPageControl& c, TNotifyEvent e) { c.OnChange = std::move(e); });

  ClassBuilder<TTabSheet> sheet(r.Add(TTabSheet::kClassName, &control));
  // A sheet defined inside a page control joins it through SetPageControl, which also makes the
  // control its parent; pages stand in the order they are attached.
  sheet.Creatable(true).Container<TPageControl>(
      [](TPageControl& c, TTabSheet& page) { page.SetPageControl(&c); });
  CaptionProperty(sheet);
  TextProperties(sheet);
}
