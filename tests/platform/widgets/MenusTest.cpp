// Menus: a form's menu bar and its controls' context menus, built from definitions, chosen with
// real clicks and key presses, and their shortcuts routed with the form's actions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <functional>

#include "platform/widgets/Builder.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/Menus.h"
#include "tests/support/UserInput.h"

namespace {

using testsupport::PressKey;

// Form under test. Its handlers do nothing but raise a counter, so a test reads from the counters
// which item or action ran and how often.
class TFMenus : public TForm {
 public:
  explicit TFMenus(TComponent* owner) : TForm(owner) {}
  // Left null here and set when the form loads: MenusClass ties each pointer to the definition
  // object of the same name, so a renamed object needs its Field line changed too.
  TMainMenu* mnuPrincipal = nullptr;
  TMenuItem* miArquivo = nullptr;
  TMenuItem* miNovo = nullptr;
  TMenuItem* miSalvar = nullptr;
  TMenuItem* miSair = nullptr;
  TAction* actSalvar = nullptr;
  TPanel* pnlTopo = nullptr;
  TLabel* lblDentro = nullptr;
  TPopupMenu* pmContexto = nullptr;
  // One counter per handler. Novo and OutroNovo share Ctrl+N, and Salvar and Gravar share Ctrl+S,
  // so separate counters show which of the two a key press reached.
  int novo = 0, sair = 0, outroNovo = 0, salvar = 0, gravar = 0, copiar = 0;
  void Novo(TObject*) { ++novo; }
  void Sair(TObject*) { ++sair; }
  void OutroNovo(TObject*) { ++outroNovo; }
  void Salvar(TObject*) { ++salvar; }
  void Gravar(TObject*) { ++gravar; }
  void Copiar(TObject*) { ++copiar; }
};

// Takes the definition as a parameter so that the same fields and handlers serve both the full
// kMenus and a deliberately wrong text. The file name given here is the one that starts each
// diagnostic, as in "FMenus.form:49:7".
FormClass MenusClass(std::string_view text) {
  return FormClassBuilder<TFMenus>("TFMenus", nullptr, "FMenus.form", text)
      .Field("mnuPrincipal", &TFMenus::mnuPrincipal)
      .Field("miArquivo", &TFMenus::miArquivo)
      .Field("miNovo", &TFMenus::miNovo)
      .Field("miSalvar", &TFMenus::miSalvar)
      .Field("miSair", &TFMenus::miSair)
      .Field("actSalvar", &TFMenus::actSalvar)
      .Field("pnlTopo", &TFMenus::pnlTopo)
      .Field("lblDentro", &TFMenus::lblDentro)
      .Field("pmContexto", &TFMenus::pmContexto)
      .Handler("Novo", &TFMenus::Novo)
      .Handler("Sair", &TFMenus::Sair)
      .Handler("OutroNovo", &TFMenus::OutroNovo)
      .Handler("Salvar", &TFMenus::Salvar)
      .Handler("Gravar", &TFMenus::Gravar)
      .Handler("Copiar", &TFMenus::Copiar)
      .Build();
}

// Ctrl+N is New; Help repeats it, and Record repeats the action's Ctrl+S: both are shadowed. The
// item showing actSalvar shares its shortcut with the action it runs, which is no conflict.
constexpr std::string_view kMenus = R"(object FMenus: TFMenus
  ClientWidth = 300
  ClientHeight = 200
  Menu = mnuPrincipal
  object pnlTopo: TPanel
    Left = 10
    Top = 20
    Width = 100
    Height = 40
    PopupMenu = pmContexto
    object lblDentro: TLabel
      Left = 4
      Top = 4
      Width = 50
      Height = 13
      Caption = 'dentro'
    end
  end
  object alAcoes: TActionList
    object actSalvar: TAction
      Caption = '&Salvar'
      ShortCut = 16467
      OnExecute = Salvar
    end
  end
  object mnuPrincipal: TMainMenu
    object miArquivo: TMenuItem
      Caption = '&Arquivo'
      object miNovo: TMenuItem
        Caption = '&Novo'
        ShortCut = 16462
        OnClick = Novo
      end
      object miSalvar: TMenuItem
        Action = actSalvar
      end
      object miLinha: TMenuItem
        Caption = '-'
      end
      object miSair: TMenuItem
        Caption = 'Sai&r && fechar'
        ShortCut = 16465
        Enabled = False
        OnClick = Sair
      end
    end
    object miAjuda: TMenuItem
      Caption = 'Aj&uda'
      object miOutroNovo: TMenuItem
        Caption = 'Outro'
        ShortCut = 16462
        OnClick = OutroNovo
      end
      object miGravar: TMenuItem
        Caption = 'Gravar'
        ShortCut = 16467
        OnClick = Gravar
      end
    end
  end
  object pmContexto: TPopupMenu
    object miCopiar: TMenuItem
      Caption = '&Copiar'
      OnClick = Copiar
    end
  end
end
)";

// Left button pressed and released at `at` in `widget`.
void ClickAt(QWidget* widget, QPoint at) {
  // A mouse event carries its position twice, in the widget's own coordinates and on the screen;
  // both must name the same point.
  const QPointF global = widget->mapToGlobal(QPointF(at));
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // The buttons argument is the state after the event: left is down after the press, and nothing
    // is down after the release.
    QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    // sendEvent delivers at once, so whatever the click sets off directly has happened when
    // ClickAt returns. It doesn't take ownership, which lets the event live on the stack.
    QApplication::sendEvent(widget, &event);
  }
}

using Strings = std::vector<std::string>;

// Lists the texts in display order. A separator becomes "---", so its place in the menu is
// compared along with the items.
Strings Texts(const QList<QAction*>& actions) {
  Strings texts;
  for (QAction* a : actions) texts.push_back(a->isSeparator() ? "---" : a->text().toStdString());
  return texts;
}

// Asks for the active popup again on each pass, because closing one can leave another open beneath
// it, such as the menu a submenu came from.
void ClosePopups() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// Gives each test its own loaded, visible and active form built from kMenus. Tests may therefore
// delete items, actions and whole menus without affecting one another.
class Menus : public testing::Test {
 protected:
  // The order matters: Load creates the menus and controls, Show makes the window visible, and
  // only then can it be activated. Pending events are processed before the check because
  // activation can arrive as an event. If the assertion fails, the test body isn't run.
  void SetUp() override {
    form_.Load(cls_);
    form_.Show();
    form_.Widget()->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(form_.Widget()->isActiveWindow());
  }
  // Runs before the members are destroyed, so a menu left open by a test, even one that stopped at
  // a failed assertion, is closed while its form still exists.
  void TearDown() override { ClosePopups(); }

  // Opens the top item's menu with a click on the bar, then clicks `item` in it.
  void ChooseWithMouse(TMenuItem& top, TMenuItem& item) {
    // The form must still have its menu, and `item` must stand directly in `top`: the second click
    // looks for it in that one submenu.
    QMenuBar* bar = form_.mnuPrincipal->Bar();
    ClickAt(bar, bar->actionGeometry(top.QtAction()).center());
    QMenu* menu = top.QtSubmenu();
    // A failed assertion here leaves only this helper, not the calling test, which then goes on to
    // its own checks.
    ASSERT_TRUE(menu->isVisible());
    ClickAt(menu, menu->actionGeometry(item.QtAction()).center());
  }

  // Declared before form_, so it is built first and destroyed last: the class description outlives
  // the form loaded from it.
  const FormClass cls_ = MenusClass(kMenus);
  TFMenus form_{nullptr};
};

TEST_F(Menus, TheDefinitionGivesTheTreeInOrder) {
  QMenuBar* bar = form_.mnuPrincipal->Bar();
  // Stops the test on null, since the next lines use the bar.
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->parentWidget(), form_.Widget());
  // The definition names mnuPrincipal in the form's Menu property before the object itself
  // appears, so this also shows that a reference to a later object is resolved.
  EXPECT_EQ(Texts(bar->actions()), Strings({"&Arquivo", "Aj&uda"}));
  // The shortcut shows after a tab; "&&" stays for Qt, which shows it as one ampersand.
  EXPECT_EQ(Texts(form_.miArquivo->QtSubmenu()->actions()),
            Strings({"&Novo\tCtrl+N", "&Salvar\tCtrl+S", "---", "Sai&r && fechar\tCtrl+Q"}));
  EXPECT_TRUE(form_.miArquivo->Items()[2]->IsLine());
  EXPECT_EQ(form_.miNovo->Parent(), form_.miArquivo);
  EXPECT_EQ(form_.miNovo->Menu(), form_.mnuPrincipal);
  EXPECT_FALSE(form_.miSair->QtAction()->isEnabled());
  // An item without children has no submenu, so callers must expect null from QtSubmenu.
  EXPECT_EQ(form_.miNovo->QtSubmenu(), nullptr);
  // A popup menu has no bar. Its entries hang under the item returned by Items(), whose submenu is
  // the QMenu that appears on screen.
  EXPECT_EQ(Texts(form_.pmContexto->Items()->QtSubmenu()->actions()), Strings({"&Copiar"}));
}

TEST_F(Menus, TheBarLiesAboveTheClientAreaAsDesigned) {
  QMenuBar* bar = form_.mnuPrincipal->Bar();
  // Read from the bar instead of written as a number, because the height depends on the style and
  // font in use.
  const int barHeight = bar->height();
  ASSERT_GT(barHeight, 0);
  EXPECT_EQ(bar->geometry(), QRect(0, 0, 300, barHeight));
  // The defined 300 by 200 is the client area, and the bar is added on top. With a bar of 22, the
  // window would be 300 by 222.
  EXPECT_EQ(form_.Widget()->size(), QSize(300, 200 + barHeight));
  EXPECT_EQ(form_.ClientWidth(), 300);
  EXPECT_EQ(form_.ClientHeight(), 200);
  // Top stays in client coordinates and ignores the bar, while the Qt widget's geometry includes
  // it: 20 here, 20 + barHeight on the next line.
  EXPECT_EQ(form_.pnlTopo->Top(), 20);
  EXPECT_EQ(form_.pnlTopo->Widget()->geometry(), QRect(10, 20 + barHeight, 100, 40));

  // The user makes the window taller: the client area takes all of it but the bar.
  form_.Widget()->resize(320, 260 + barHeight);
  // The window was made 260 + barHeight tall, so 260 remain once the bar is taken off. The width
  // has nothing to subtract.
  EXPECT_EQ(form_.ClientHeight(), 260);
  EXPECT_EQ(form_.ClientWidth(), 320);
  EXPECT_EQ(bar->width(), 320);

  // Without its menu the window is its client area again.
  form_.SetMenu(nullptr);
  EXPECT_EQ(form_.mnuPrincipal->Bar(), nullptr);
  // Removing the menu keeps the client size the user chose, 320 by 260, and shrinks the window by
  // the bar's height.
  EXPECT_EQ(form_.Widget()->size(), QSize(320, 260));
  EXPECT_EQ(form_.pnlTopo->Widget()->geometry().topLeft(), QPoint(10, 20));
}

TEST_F(Menus, AShortcutRunsTheFirstReachableItemOncePerPress) {
  // One key press on a fresh form: an optional change made first, the key pressed with Ctrl, the
  // expected value of each counter, and the result PressKey must return.
  struct Case {
    const char* what;
    std::function<void(TFMenus&)> setUp;
    int key;
    bool autoRepeat;
    int novo, outroNovo, salvar, gravar, sair;
    bool taken;
  };
  // Being first is decided without regard to state. With miNovo hidden, or its whole submenu
  // disabled, Ctrl+N runs nothing: miOutroNovo has the same shortcut but doesn't step in, and the
  // key is left untaken. Ctrl+S counts salvar once, although both actSalvar and the item showing
  // it carry the shortcut.
  const Case cases[] = {
      {"Ctrl+N", {}, Qt::Key_N, false, 1, 0, 0, 0, 0, true},
      {"held", {}, Qt::Key_N, true, 0, 0, 0, 0, 0, false},
      {"action first", {}, Qt::Key_S, false, 0, 0, 1, 0, 0, true},
      {"disabled item", {}, Qt::Key_Q, false, 0, 0, 0, 0, 0, false},
      {"enabled again", [](TFMenus& f) { f.miSair->SetEnabled(true); }, Qt::Key_Q, false, 0, 0, 0,
       0, 1, true},
      {"hidden item", [](TFMenus& f) { f.miNovo->SetVisible(false); }, Qt::Key_N, false, 0, 0, 0, 0,
       0, false},
      {"disabled submenu", [](TFMenus& f) { f.miArquivo->SetEnabled(false); }, Qt::Key_N, false, 0,
       0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    // A new form for each case, so that counters start at zero and a hidden or disabled item
    // doesn't carry over to the next case. It has to be activated again, as the fixture's form was
    // the active window.
    TFMenus form(nullptr);
    form.Load(cls_);
    form.Show();
    form.Widget()->activateWindow();
    QApplication::processEvents();
    // An empty function would throw if called; the cases written with {} have nothing to change.
    if (c.setUp) c.setUp(form);
    // Pressed in a control inside the form, as the user types.
    const bool taken = PressKey(form.lblDentro->Widget(), c.key, Qt::ControlModifier, c.autoRepeat);
    EXPECT_EQ(taken, c.taken) << c.what;
    EXPECT_EQ(form.novo, c.novo) << c.what;
    EXPECT_EQ(form.outroNovo, c.outroNovo) << c.what;
    EXPECT_EQ(form.salvar, c.salvar) << c.what;
    EXPECT_EQ(form.gravar, c.gravar) << c.what;
    EXPECT_EQ(form.sair, c.sair) << c.what;
  }
}

TEST_F(Menus, ASecondShortcutWarnsAtItsPlace) {
  std::vector<std::string> warnings;
  // The warnings were gathered by the Load in SetUp; a shadowed shortcut is reported but doesn't
  // keep the form from loading.
  for (const def::Diagnostic& d : form_.LoadWarnings()) warnings.push_back(d.ToString());
  EXPECT_EQ(warnings,
            std::vector<std::string>(
                {"FMenus.form:49:7: warning: miOutroNovo and miNovo both have the shortcut "
                 "Ctrl+N; miNovo comes first, so miOutroNovo never runs from the keyboard",
                 "FMenus.form:54:7: warning: miGravar and actSalvar both have the shortcut "
                 "Ctrl+S; actSalvar comes first, so miGravar never runs from the keyboard"}));
}

TEST_F(Menus, ClicksOnTheBarAndTheMenuRunTheItem) {
  ChooseWithMouse(*form_.miArquivo, *form_.miNovo);
  EXPECT_EQ(form_.novo, 1);
  EXPECT_FALSE(form_.miArquivo->QtSubmenu()->isVisible());
  // A disabled item cannot be chosen: the menu stays open.
  ChooseWithMouse(*form_.miArquivo, *form_.miSair);
  EXPECT_EQ(form_.sair, 0);
  EXPECT_TRUE(form_.miArquivo->QtSubmenu()->isVisible());
  // ChooseWithMouse begins with a click on the bar to open the menu, so the one left open must be
  // closed first.
  ClosePopups();
  // A checked item keeps its mark when chosen: only code changes Checked.
  form_.miNovo->SetChecked(true);
  EXPECT_TRUE(form_.miNovo->QtAction()->isChecked());
  ChooseWithMouse(*form_.miArquivo, *form_.miNovo);
  // Qt toggles a checkable action when it is triggered, so the mark is checked in both places
  // afterwards: in the item's own Checked and in the QAction that shows it.
  EXPECT_EQ(form_.novo, 2);
  EXPECT_TRUE(form_.miNovo->Checked());
  EXPECT_TRUE(form_.miNovo->QtAction()->isChecked());
}

TEST_F(Menus, AnItemShowingAnActionFollowsAndRunsIt) {
  TMenuItem& item = *form_.miSalvar;
  EXPECT_EQ(item.Caption(), "&Salvar");
  // miSalvar defines neither caption nor shortcut; both come from actSalvar. Its 16467 is 16384
  // for Ctrl plus 83, the code of 'S'.
  EXPECT_EQ(item.ShortCut(), ShortCut('S', scCtrl));
  ChooseWithMouse(*form_.miArquivo, item);
  EXPECT_EQ(form_.salvar, 1);

  form_.actSalvar->SetCaption("&Gravar");
  form_.actSalvar->SetShortCut(ShortCut(VK_F2));
  EXPECT_EQ(item.QtAction()->text(), "&Gravar\tF2");
  form_.actSalvar->SetEnabled(false);
  EXPECT_FALSE(item.QtAction()->isEnabled());
  // Click reports whether anything ran. The count checked below is still 1, from the mouse click,
  // so the refused call never reached the handler.
  EXPECT_FALSE(item.Click());
  // Enabled again before hiding, so that the two states are tested one at a time.
  form_.actSalvar->SetEnabled(true);
  form_.actSalvar->SetVisible(false);
  EXPECT_FALSE(item.QtAction()->isVisible());
  EXPECT_EQ(form_.salvar, 1);

  // The action freed first: the item keeps what it showed and runs nothing.
  delete form_.actSalvar;
  EXPECT_EQ(item.Action(), nullptr);
  EXPECT_FALSE(item.Click());
}

TEST_F(Menus, AContextMenuRequestShowsThePopupMenuOfTheControlOrItsParent) {
  // A right click on the panel; the Menu key, which the window system turns into a request at
  // the focused control, on the label inside it.
  const std::pair<TControl*, QContextMenuEvent::Reason> requests[] = {
      {form_.pnlTopo, QContextMenuEvent::Mouse}, {form_.lblDentro, QContextMenuEvent::Keyboard}};
  for (const auto& [target, reason] : requests) {
    // The menu is expected at the request's screen position, so the local point (2, 2) is mapped
    // from the target, not from the panel that has the menu.
    QContextMenuEvent request(reason, QPoint(2, 2), target->Widget()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target->Widget(), &request);
    QMenu* menu = form_.pmContexto->Items()->QtSubmenu();
    // Reached with the menu still open, so showing it must return at once instead of waiting for a
    // choice. Without an open menu the click below would mean nothing, hence the assertion.
    ASSERT_EQ(QApplication::activePopupWidget(), menu) << target->Name();
    // The panel in both rounds: PopupComponent is the control whose PopupMenu was used, even when
    // the request began at the label inside it.
    EXPECT_EQ(form_.pmContexto->PopupComponent(), form_.pnlTopo);
    EXPECT_EQ(menu->pos(), target->Widget()->mapToGlobal(QPoint(2, 2)));
    // Choosing the item also closes the menu, so the second request starts with no popup open.
    ClickAt(menu, menu->actionGeometry(menu->actions()[0]).center());
  }
  EXPECT_EQ(form_.copiar, 2);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  // Once the menu is gone the control asks nothing of it, and the request goes on.
  delete form_.pmContexto;
  EXPECT_EQ(form_.pnlTopo->PopupMenu(), nullptr);
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2),
                            form_.pnlTopo->Widget()->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(form_.pnlTopo->Widget(), &request);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(Menus, MenusAndItemsMayBeFreedInAnyOrder) {
  // Kept from before the deletions to show that there was a bar to lose; otherwise a height of 200
  // would prove nothing.
  const int barHeight = form_.mnuPrincipal->Bar()->height();
  // An item goes: it leaves its submenu.
  delete form_.miNovo;
  // Four entries less one: miSalvar, the line and miSair remain, and the Qt menu must agree with
  // the item's own count.
  EXPECT_EQ(form_.miArquivo->Count(), 3);
  EXPECT_EQ(form_.miArquivo->QtSubmenu()->actions().size(), 3);
  // The menu goes while the form shows it: the window loses the bar's height.
  delete form_.mnuPrincipal;
  EXPECT_EQ(form_.Menu(), nullptr);
  EXPECT_EQ(form_.Widget()->height(), 200);
  // Deleting the menu doesn't delete its items. miArquivo lives on with no menu and no parent, and
  // still holds its children, which the rest of the test moves about.
  EXPECT_EQ(form_.miArquivo->Menu(), nullptr);
  EXPECT_EQ(form_.miArquivo->Parent(), nullptr);
  EXPECT_GT(barHeight, 0);
  // An item moved into itself is refused.
  EXPECT_THROW(form_.miSair->Add(form_.miArquivo), std::invalid_argument);
  form_.miArquivo->Add(form_.miSair);  // already there: moved to the end, still one
  EXPECT_EQ(form_.miArquivo->Count(), 3);
  // Tried again after the move, since miSair is still a child of miArquivo and the loop must still
  // be refused.
  EXPECT_THROW(form_.miSair->Add(form_.miArquivo), std::invalid_argument);
}

TEST(MenuDefinitions, ItemsStandOnlyInMenusAndItems) {
  // One misplaced item directly in the form and one in an action list. Each string is one line of
  // the definition, so the positions expected below, 2:3 and 5:5, follow from these lines and
  // their indentation.
  const FormClass cls = MenusClass(
      "object FMenus: TFMenus\n"
      "  object miSolto: TMenuItem\n"
      "  end\n"
      "  object alAcoes: TActionList\n"
      "    object miNaLista: TMenuItem\n"
      "    end\n"
      "  end\n"
      "end\n");
  TFMenus form(nullptr);
  try {
    form.Load(cls);
    // Reached only when Load accepts the text; without it, a load that raised no error would pass
    // the test unnoticed.
    FAIL() << "loaded";
  } catch (const FormLoadError& e) {
    std::vector<std::string> errors;
    for (const def::Diagnostic& d : e.Diagnostics()) errors.push_back(d.ToString());
    // Guards the two indexes below. Further diagnostics are allowed, so only the first two are
    // compared.
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "FMenus.form:2:3: TMenuItem miSolto must stand inside a TMainMenu, a TPopupMenu or "
              "a TMenuItem, not inside FMenus");
    EXPECT_EQ(errors[1],
              "FMenus.form:5:5: TMenuItem miNaLista must stand inside a TMainMenu, a TPopupMenu "
              "or a TMenuItem, not inside alAcoes");
  }
}

// A derived form adds a top item with a submenu, and an item inside an inherited submenu.
class TFMenusFilho : public TFMenus {
 public:
  explicit TFMenusFilho(TComponent* owner) : TFMenus(owner) {}
  // Tied by the derived form's own class description; the inherited pointers are tied by the
  // parent's.
  TMenuItem* miCascata = nullptr;
  int cascata = 0;
  void Cascata(TObject*) { ++cascata; }
};

// An object's place among its inherited neighbours decides where it lands: miSalvarComo follows
// miSalvar and so comes before the line. Inherited items not mentioned, such as miNovo and miSair,
// stay as they were.
constexpr std::string_view kMenusFilho = R"(inherited FMenusFilho: TFMenusFilho
  inherited mnuPrincipal: TMainMenu
    inherited miArquivo: TMenuItem
      inherited miSalvar: TMenuItem
      end
      object miSalvarComo: TMenuItem
        Caption = 'Salvar &como'
      end
    end
    inherited miAjuda: TMenuItem
    end
    object miJanela: TMenuItem
      Caption = '&Janela'
      object miCascata: TMenuItem
        Caption = '&Cascata'
        ShortCut = 16459
        OnClick = Cascata
      end
    end
  end
end
)";

TEST(MenuInheritance, ADerivedFormAddsItemsToAnInheritedMenu) {
  // The derived description is given this one's address, so it is declared first and outlives both
  // it and the form.
  const FormClass parent = MenusClass(kMenus);
  const FormClass cls =
      FormClassBuilder<TFMenusFilho>("TFMenusFilho", &parent, "FMenusFilho.form", kMenusFilho)
          .Field("miCascata", &TFMenusFilho::miCascata)
          .Handler("Cascata", &TFMenusFilho::Cascata)
          .Build();
  TFMenusFilho form(nullptr);
  form.Load(cls);
  form.Show();
  form.Widget()->activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(Texts(form.mnuPrincipal->Bar()->actions()), Strings({"&Arquivo", "Aj&uda", "&Janela"}));
  EXPECT_EQ(Texts(form.miArquivo->QtSubmenu()->actions()),
            Strings({"&Novo\tCtrl+N", "&Salvar\tCtrl+S", "Salvar &como", "---",
                     "Sai&r && fechar\tCtrl+Q"}));
  ASSERT_NE(form.miCascata, nullptr);
  // 16459 is 16384 for Ctrl plus 75, the code of 'K'. The key goes to the form's own widget this
  // time, not to a control inside it.
  EXPECT_TRUE(PressKey(form.Widget(), Qt::Key_K, Qt::ControlModifier));
  EXPECT_EQ(form.cascata, 1);
  // The added shortcut runs its own item and leaves the inherited one alone.
  EXPECT_EQ(form.novo, 0);
}

}  // namespace
