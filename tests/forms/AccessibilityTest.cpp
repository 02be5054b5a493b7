// What a screen reader reads of the standard forms, through Qt's own accessibility API: every
// painted control reports the role, name, states and actions of the plain Qt widget of its kind,
// and pressing OK through its accessible action ends the dialog as a click does.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "forms/UPadraoMenu.h"
#include "forms/UPadraoOkCancel.h"
#include "platform/widgets/Application.h"
#include "testing/FormTester.h"
#include "tests/forms/FormTestSupport.h"

namespace {

QAccessibleInterface* Accessible(const TControl& control) {
  return QAccessible::queryAccessibleInterface(control.Widget());
}

std::string Name(QAccessibleInterface* iface) {
  return iface ? iface->text(QAccessible::Name).toStdString() : "<no interface>";
}

class Accessibility : public testing::Test {
 protected:
  // The factory is installed as the application initialises.
  static void SetUpTestSuite() { Application.Initialize(); }
};

TEST_F(Accessibility, MenuFormReadsAsPlainWidgets) {
  auto form = CreateForm<TFPadraoMenu>();
  form->Show();
  form->stbMenu->Panels()[0].SetText("padrao");

  QAccessibleInterface* window = Accessible(*form);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(Name(window), "FPadraoMenu");

  struct Case {
    TControl* control;
    QAccessible::Role role;
    std::string name;
  };
  for (const Case& c : {Case{form->pnlCabecalho, QAccessible::Border, ""},
                        Case{form->imgCabecalho, QAccessible::Graphic, ""},
                        Case{form->bvCabecalho, QAccessible::Separator, ""},
                        Case{form->lblCabecalho, QAccessible::StaticText, "FPadraoMenu"},
                        Case{form->stbMenu, QAccessible::StatusBar, ""}}) {
    SCOPED_TRACE(c.control->Name());
    QAccessibleInterface* iface = Accessible(*c.control);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), c.role);
    EXPECT_EQ(Name(iface), c.name);
    EXPECT_FALSE(iface->state().invisible);
    EXPECT_TRUE(iface->actionInterface()->actionNames().isEmpty());
    // Each is found from its parent, as a screen reader walks the tree.
    QAccessibleInterface* parent = iface->parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->object(), c.control->Parent()->Widget());
    EXPECT_EQ(parent->child(parent->indexOfChild(iface)), iface);
  }

  QAccessibleInterface* image = Accessible(*form->imgCabecalho);
  ASSERT_NE(image->imageInterface(), nullptr);
  EXPECT_EQ(image->imageInterface()->imageSize(), QSize(442, 39));

  // The status bar's one panel is a static text child named by its text, after the size grip.
  QAccessibleInterface* bar = Accessible(*form->stbMenu);
  ASSERT_EQ(bar->childCount(), 2);
  QAccessibleInterface* panel = bar->child(1);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->role(), QAccessible::StaticText);
  EXPECT_EQ(Name(panel), "padrao");
  EXPECT_EQ(panel->parent(), bar);
  EXPECT_EQ(bar->indexOfChild(panel), 1);
  // The last panel reaches the bar's right end.
  EXPECT_EQ(panel->rect().size(), QSize(442, 24));
  form->stbMenu->Panels()[0].SetText("outro");
  EXPECT_EQ(Name(panel), "outro");
  // With SimplePanel the bar shows one text, and so one panel.
  form->stbMenu->Panels().Add().SetText("segundo");
  EXPECT_EQ(bar->childCount(), 3);
  form->stbMenu->SetSimplePanel(true);
  form->stbMenu->SetSimpleText("simples");
  ASSERT_EQ(bar->childCount(), 2);
  EXPECT_EQ(Name(bar->child(1)), "simples");
}

TEST_F(Accessibility, NamesAreTheTextAsShown) {
  auto form = CreateForm<TFPadraoOkCancel>();
  struct Case {
    const char* caption;
    bool accelChars;
    std::string label, button;
  };
  for (const Case& c : {Case{"&Salvar && sair", true, "Salvar & sair", "Salvar & sair"},
                        Case{"&Salvar && sair", false, "&Salvar && sair", "Salvar & sair"},
                        Case{"fim&", true, "fim&", "fim&"},
                        Case{"Padr\u00e3o", true, "Padr\u00e3o", "Padr\u00e3o"}}) {
    SCOPED_TRACE(c.caption);
    form->lblCabecalho->SetShowAccelChar(c.accelChars);
    form->lblCabecalho->SetCaption(c.caption);
    form->actCancelar->SetCaption(c.caption);
    EXPECT_EQ(Name(Accessible(*form->lblCabecalho)), c.label);
    EXPECT_EQ(Name(Accessible(*form->sbCancelar)), c.button);
  }
  // A name a program gives the widget itself wins, as for Qt's widgets.
  form->lblCabecalho->Widget()->setAccessibleName("Título");
  EXPECT_EQ(Name(Accessible(*form->lblCabecalho)), "Título");
}

// Counts the runs of an action's handler, which still runs.
int* CountRuns(TAction& action) {
  auto runs = std::make_shared<int>(0);
  action.OnExecute = [runs, handler = action.OnExecute](TObject* sender) {
    ++*runs;
    handler(sender);
  };
  return runs.get();  // the action's handler keeps the counter alive
}

TEST_F(Accessibility, PressingOkRunsItsActionOnceAndEndsTheDialogWithOk) {
  auto form = CreateForm<TFPadraoOkCancel>();
  int* okRuns = CountRuns(*form->actOk);
  int* cancelRuns = CountRuns(*form->actCancelar);
  bool pressed = false;
  const formtest::DialogState end = formtest::RunModal(*form, [&](formtest::ModalDialog&) {
    QAccessibleInterface* dialog = Accessible(*form);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(Name(dialog), "FPadraoOkCancel");
    QAccessibleInterface* ok = Accessible(*form->sbOk);
    EXPECT_EQ(ok->role(), QAccessible::Button);
    EXPECT_EQ(Name(ok), "F2 - Ok");
    EXPECT_FALSE(ok->state().disabled);
    ASSERT_NE(ok->actionInterface(), nullptr);
    EXPECT_EQ(ok->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    ok->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    pressed = true;
  });
  EXPECT_EQ(end, formtest::Ended(mrOk));
  EXPECT_TRUE(pressed);
  EXPECT_EQ(*okRuns, 1);
  EXPECT_EQ(*cancelRuns, 0);
  EXPECT_FALSE(form->Showing());
}

TEST_F(Accessibility, ADisabledButtonSaysSoAndCannotBePressed) {
  auto form = CreateForm<TFPadraoOkCancel>();
  form->Show();
  int* okRuns = CountRuns(*form->actOk);
  QAccessibleInterface* ok = Accessible(*form->sbOk);
  form->actOk->SetEnabled(false);
  EXPECT_TRUE(ok->state().disabled);
  ok->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // Disabled between the request and its run: nothing runs either.
  form->actOk->SetEnabled(true);
  EXPECT_FALSE(ok->state().disabled);
  ok->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  form->actOk->SetEnabled(false);
  QApplication::processEvents();
  EXPECT_EQ(*okRuns, 0);
  EXPECT_TRUE(form->Showing());
}

TEST_F(Accessibility, AnInterfaceOutlivingItsControlIsHarmless) {
  auto form = CreateForm<TFPadraoMenu>();
  QAccessibleInterface* bar = Accessible(*form->stbMenu);
  const QAccessible::Id panelId = QAccessible::uniqueId(bar->child(bar->childCount() - 1));
  {
    auto dialog = CreateForm<TFPadraoOkCancel>();
    Accessible(*dialog->sbOk)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
  }
  // The queued press finds its button gone and does nothing.
  QApplication::processEvents();
  form.reset();
  // The bar's panels went with the bar.
  EXPECT_EQ(QAccessible::accessibleInterface(panelId), nullptr);
}

}  // namespace
