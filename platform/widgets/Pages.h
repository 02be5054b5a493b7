// Page controls: a row of tabs over a page area in which one page (a TTabSheet and the controls
// on it) shows at a time. The user changes pages with a click on a tab, the arrow keys on the
// tabs, or Ctrl+Tab and Ctrl+Shift+Tab anywhere inside the control.
#pragma once

#include <vector>

#include "platform/widgets/Control.h"

class QTabBar;
class TPageControl;

class TTabSheet : public TControl {
 public:
  // A sheet fills its page control's page area (Align = alClient).
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;
  static constexpr const char* kClassName = "TTabSheet";
  std::string ClassName() const override { return kClassName; }

  // The page control the sheet is a page of, which is also its parent; nullptr for none.
  TPageControl* PageControl() const { return pageControl_; }
  void SetPageControl(TPageControl* pageControl);
  // The sheet's place among its control's pages; -1 when it is in none.
  int PageIndex() const;
  // A hidden sheet's tab is hidden as well; a visible sheet shows only while it is active.
  void SetVisible(bool visible) override;

 protected:
  void CaptionChanged() override;  // the caption is the tab's text

 private:
  friend class TPageControl;
  TPageControl* pageControl_ = nullptr;
};

class TPageControl : public TControl {
 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;
  static constexpr const char* kClassName = "TPageControl";
  std::string ClassName() const override { return kClassName; }

  const std::vector<TTabSheet*>& Pages() const { return pages_; }
  int PageCount() const { return int(pages_.size()); }
  // The page shown; the first page added becomes active when none is. Changes made by code run
  // no OnChange. A sheet of another page control is ignored. While no page is active the tab
  // bar still marks its first tab, as it cannot mark none.
  TTabSheet* ActivePage() const { return activePage_; }
  void SetActivePage(TTabSheet* page);
  // The active page's place among the tabs shown (hidden sheets not counted); -1 when none is.
  // An index past the last tab changes nothing. While the control is loading the index waits
  // until its pages exist.
  int TabIndex() const;
  void SetTabIndex(int index);

  // Runs after the user has changed the page.
  TNotifyEvent OnChange;

  // The page area, under the tabs and inside the frame around it.
  TRect ClientRect() const override;
  void Loaded() override;
  QTabBar* TabBar() const { return tabBar_; }

 protected:
  void Paint(QPainter& painter) override;
  void Resized() override;

 private:
  friend class TTabSheet;
  friend class PageControlWidget;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  // The tabs follow the pages: texts, visibility, the current tab; then the page area's layout.
  void UpdateTabs();
  // Only the active page's widget shows.
  void ShowActive();
  // The first visible page from `from` on, stepping by `step` and wrapping; nullptr when none.
  TTabSheet* VisiblePageFrom(int from, int step) const;
  void UserSelected(int tab);
  void UserStep(bool forward);
  int TabHeight() const;

  std::vector<TTabSheet*> pages_;
  TTabSheet* activePage_ = nullptr;
  QTabBar* tabBar_ = nullptr;  // a child of the control's widget
  bool syncing_ = false;       // the tabs are being changed by code, not by the user
  int pendingTabIndex_ = -2;   // a TabIndex set while loading; -2 when none
};
