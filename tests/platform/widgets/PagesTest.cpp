// Page controls: the pages a definition gives, which one shows, and OnChange for the user's
// changes of page (clicks on the tabs, Ctrl+Tab) and never for the program's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QWidget>

#include "platform/widgets/Builder.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/Pages.h"
#include "tests/support/UserInput.h"

namespace {

using testsupport::PressKey;

class TFPaginas : public TForm {
 public:
  explicit TFPaginas(TComponent* owner) : TForm(owner) {}
  TPageControl* pgcDados = nullptr;
  TTabSheet* tabGeral = nullptr;
  TTabSheet* tabEndereco = nullptr;
  TTabSheet* tabOculta = nullptr;
  TTabSheet* tabObs = nullptr;
  TPanel* pnlGeral = nullptr;
  TPanel* pnlEndereco = nullptr;
  int mudou = 0;
  void Mudou(TObject* sender) {
    EXPECT_EQ(sender, pgcDados);
    ++mudou;
  }
};

FormClass PaginasClass(std::string_view text) {
  return FormClassBuilder<TFPaginas>("TFPaginas", nullptr, "FPaginas.form", text)
      .Field("pgcDados", &TFPaginas::pgcDados)
      .Field("tabGeral", &TFPaginas::tabGeral)
      .Field("tabEndereco", &TFPaginas::tabEndereco)
      .Field("tabOculta", &TFPaginas::tabOculta)
      .Field("tabObs", &TFPaginas::tabObs)
      .Field("pnlGeral", &TFPaginas::pnlGeral)
      .Field("pnlEndereco", &TFPaginas::pnlEndereco)
      .Handler("Mudou", &TFPaginas::Mudou)
      .Build();
}

// Four pages, the third hidden; `choice` says which page the definition makes active.
std::string Paginas(const std::string& choice) {
  return "object FPaginas: TFPaginas\n"
         "  ClientWidth = 300\n"
         "  ClientHeight = 200\n"
         "  object pgcDados: TPageControl\n"
         "    Left = 8\n"
         "    Top = 8\n"
         "    Width = 280\n"
         "    Height = 180\n" +
         choice +
         "    OnChange = Mudou\n"
         "    object tabGeral: TTabSheet\n"
         "      Caption = '&Geral'\n"
         "      object pnlGeral: TPanel\n"
         "        Left = 4\n"
         "        Top = 6\n"
         "        Width = 100\n"
         "        Height = 20\n"
         "      end\n"
         "    end\n"
         "    object tabEndereco: TTabSheet\n"
         "      Caption = 'Endere'#231'o'\n"
         "      object pnlEndereco: TPanel\n"
         "        Left = 10\n"
         "        Top = 12\n"
         "        Width = 100\n"
         "        Height = 20\n"
         "      end\n"
         "    end\n"
         "    object tabOculta: TTabSheet\n"
         "      Caption = 'Oculta'\n"
         "      Visible = False\n"
         "    end\n"
         "    object tabObs: TTabSheet\n"
         "      Caption = 'Obs'\n"
         "    end\n"
         "  end\n"
         "end\n";
}

// Left button pressed and released at `at` in `widget`.
void ClickAt(QWidget* widget, QPoint at) {
  const QPointF global = widget->mapToGlobal(QPointF(at));
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
}

// The pages whose widgets show, by name.
std::vector<std::string> Shown(const TPageControl& pages) {
  std::vector<std::string> shown;
  for (TTabSheet* page : pages.Pages())
    if (page->Widget()->isVisible()) shown.push_back(page->Name());
  return shown;
}

struct ChoiceCase {
  const char* choice;
  const char* active;
  int tabIndex;
};

TEST(PageControl, TheDefinitionGivesThePagesAndTheActiveOne) {
  const ChoiceCase cases[] = {
      {"", "tabGeral", 0},  // the first page, when the definition names none
      {"    ActivePage = tabEndereco\n", "tabEndereco", 1},
      {"    TabIndex = 2\n", "tabObs", 2},  // the hidden page has no tab to count
      {"    TabIndex = 9\n", "tabGeral", 0},
      {"    TabIndex = -1\n", "", -1},
  };
  for (const ChoiceCase& c : cases) {
    const std::string text = Paginas(c.choice);  // the class keeps a view of it
    const FormClass cls = PaginasClass(text);
    TFPaginas form(nullptr);
    form.Load(cls);
    form.Show();
    TPageControl& pages = *form.pgcDados;
    EXPECT_EQ(pages.ActivePage() ? pages.ActivePage()->Name() : "", c.active) << c.choice;
    EXPECT_EQ(pages.TabIndex(), c.tabIndex) << c.choice;
    if (pages.ActivePage()) {
      EXPECT_EQ(pages.TabBar()->currentIndex(), pages.ActivePage()->PageIndex()) << c.choice;
    }
    EXPECT_EQ(Shown(pages),
              *c.active ? std::vector<std::string>{c.active} : std::vector<std::string>{})
        << c.choice;
    EXPECT_EQ(form.mudou, 0) << c.choice;
  }
}

TEST(PageControl, SheetsFillThePageAreaUnderTheTabs) {
  const std::string text = Paginas("");
  const FormClass cls = PaginasClass(text);
  TFPaginas form(nullptr);
  form.Load(cls);
  form.Show();
  TPageControl& pages = *form.pgcDados;
  QTabBar* bar = pages.TabBar();
  ASSERT_EQ(bar->count(), 4);
  EXPECT_EQ(bar->tabText(0), "&Geral");
  EXPECT_EQ(bar->tabText(1), QString::fromUtf8("Endere\u00e7o"));
  EXPECT_FALSE(bar->isTabVisible(2));
  EXPECT_GT(bar->height(), 0);
  const TRect area = pages.ClientRect();
  EXPECT_GE(area.Top, bar->height());
  for (TTabSheet* page : pages.Pages()) {
    EXPECT_EQ(page->Parent(), &pages);
    if (!page->Visible()) continue;  // laid out once shown
    EXPECT_EQ(page->BoundsRect().Left, area.Left);
    EXPECT_EQ(page->BoundsRect().Top, area.Top);
    EXPECT_EQ(page->Width(), area.Width());
    EXPECT_EQ(page->Height(), area.Height());
  }
  // A sheet's controls stand in the sheet at their designed places.
  EXPECT_EQ(form.pnlEndereco->Widget()->parentWidget(), form.tabEndereco->Widget());
  EXPECT_EQ(form.pnlEndereco->Widget()->pos(), QPoint(10, 12));
  // The caption changed by code is the tab's text.
  form.tabObs->SetCaption("Observa&\u00e7\u00f5es");
  EXPECT_EQ(bar->tabText(3), QString::fromUtf8("Observa&\u00e7\u00f5es"));
}

class UserChanges : public testing::Test {
 protected:
  void SetUp() override {
    form_.Load(cls_);
    form_.Show();
  }
  const std::string text_ = Paginas("");
  const FormClass cls_ = PaginasClass(text_);
  TFPaginas form_{nullptr};
};

TEST_F(UserChanges, AClickOnATabChangesThePageAndTellsOnChange) {
  TPageControl& pages = *form_.pgcDados;
  QTabBar* bar = pages.TabBar();
  ClickAt(bar, bar->tabRect(1).center());
  EXPECT_EQ(pages.ActivePage(), form_.tabEndereco);
  EXPECT_EQ(Shown(pages), std::vector<std::string>{"tabEndereco"});
  EXPECT_EQ(form_.mudou, 1);
  // The tab already chosen: no change.
  ClickAt(bar, bar->tabRect(1).center());
  EXPECT_EQ(form_.mudou, 1);
  // With no page active, a click on the tab the bar still marks shows its page.
  pages.SetActivePage(nullptr);
  EXPECT_EQ(Shown(pages), std::vector<std::string>{});
  ClickAt(bar, bar->tabRect(bar->currentIndex()).center());
  EXPECT_EQ(pages.ActivePage(), pages.Pages()[std::size_t(bar->currentIndex())]);
  EXPECT_EQ(form_.mudou, 2);
}

TEST_F(UserChanges, CtrlTabStepsThroughTheShownPagesAndTellsOnChange) {
  TPageControl& pages = *form_.pgcDados;
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    TTabSheet* TFPaginas::*page;
  };
  const Step steps[] = {
      {Qt::Key_Tab, Qt::ControlModifier, &TFPaginas::tabEndereco},
      {Qt::Key_Tab, Qt::ControlModifier, &TFPaginas::tabObs},    // past the hidden one
      {Qt::Key_Tab, Qt::ControlModifier, &TFPaginas::tabGeral},  // round to the first
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, &TFPaginas::tabObs},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, &TFPaginas::tabEndereco},
  };
  int changes = 0;
  for (const Step& s : steps) {
    // Pressed in a control on the page shown, which has no use for it.
    TControl* inside = pages.ActivePage() == form_.tabEndereco
                           ? static_cast<TControl*>(form_.pnlEndereco)
                           : static_cast<TControl*>(pages.ActivePage());
    EXPECT_TRUE(PressKey(inside->Widget(), s.key, s.modifiers));
    EXPECT_EQ(pages.ActivePage(), form_.*s.page);
    EXPECT_EQ(pages.TabBar()->currentIndex(), (form_.*s.page)->PageIndex());
    EXPECT_EQ(form_.mudou, ++changes);
  }
  // Tab alone moves the focus, not the page.
  PressKey(pages.ActivePage()->Widget(), Qt::Key_Tab);
  EXPECT_EQ(pages.ActivePage(), form_.tabEndereco);
  EXPECT_EQ(form_.mudou, changes);
}

TEST_F(UserChanges, ChangesByCodeRunNoOnChange) {
  TPageControl& pages = *form_.pgcDados;
  pages.SetActivePage(form_.tabObs);
  EXPECT_EQ(pages.TabIndex(), 2);
  EXPECT_EQ(pages.TabBar()->currentIndex(), 3);
  EXPECT_EQ(Shown(pages), std::vector<std::string>{"tabObs"});
  pages.SetTabIndex(1);
  EXPECT_EQ(pages.ActivePage(), form_.tabEndereco);
  // Hiding the active page shows the next one.
  form_.tabEndereco->SetVisible(false);
  EXPECT_EQ(pages.ActivePage(), form_.tabObs);
  EXPECT_EQ(Shown(pages), std::vector<std::string>{"tabObs"});
  // Freeing the active page shows the next one; the tab goes with it.
  delete form_.tabObs;
  EXPECT_EQ(pages.ActivePage(), form_.tabGeral);
  EXPECT_EQ(pages.PageCount(), 3);
  EXPECT_EQ(pages.TabBar()->count(), 3);
  // A sheet of another page control is not made active here.
  TPageControl other(nullptr);
  TTabSheet foreign(nullptr);
  foreign.SetPageControl(&other);
  pages.SetActivePage(&foreign);
  EXPECT_EQ(pages.ActivePage(), form_.tabGeral);
  // Freeing the last page while it is active: the tab bar marks a neighbour on its way, but the
  // page shown next is the one after it, round to the first.
  form_.tabEndereco->SetVisible(true);
  form_.tabOculta->SetVisible(true);
  pages.SetActivePage(form_.tabOculta);
  delete form_.tabOculta;
  EXPECT_EQ(pages.ActivePage(), form_.tabGeral);
  EXPECT_EQ(pages.TabBar()->currentIndex(), 0);
  EXPECT_EQ(Shown(pages), std::vector<std::string>{"tabGeral"});
  EXPECT_EQ(form_.mudou, 0);
}

TEST(PageDefinitions, SheetsStandInPageControlsAndActivePageNamesOne) {
  const FormClass cls = PaginasClass(
      "object FPaginas: TFPaginas\n"
      "  object tabSolta: TTabSheet\n"
      "  end\n"
      "  object pgcDados: TPageControl\n"
      "    ActivePage = pnlNaoPagina\n"
      "    object pnlNaoPagina: TPanel\n"
      "    end\n"
      "  end\n"
      "end\n");
  TFPaginas form(nullptr);
  try {
    form.Load(cls);
    FAIL() << "loaded";
  } catch (const FormLoadError& e) {
    std::vector<std::string> errors;
    for (const def::Diagnostic& d : e.Diagnostics()) errors.push_back(d.ToString());
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "FPaginas.form:2:3: TTabSheet tabSolta must stand inside a TPageControl, not inside "
              "FPaginas");
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "FPaginas.form:5:18: TPageControl.ActivePage expects a TTabSheet, but "
                        "pnlNaoPagina is a TPanel"),
              errors.end())
        << testing::PrintToString(errors);
  }
}

}  // namespace
