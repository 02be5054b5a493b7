// Storms on real widgets: thousands of resizes of every form, of F2 and Esc presses on a shown
// dialog, and of shows and hides of the menu form. Nothing may crash, drift or be counted twice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <sstream>

#include "app/UMenu.h"
#include "forms/UPadraoOkCancel.h"
#include "platform/widgets/Application.h"
#include "tests/reliability/FormCycles.h"

namespace {

using namespace reliability;

// Where every control of the form stands, as the form records it and as its widget shows it.
std::string Layout(const TForm& form) {
  std::ostringstream text;
  for (TComponent* component : form.Components()) {
    const auto* control = dynamic_cast<const TControl*>(component);
    if (!control || !control->Widget()) continue;
    const QPoint at = control->Widget()->mapTo(form.Widget(), QPoint(0, 0));
    const QSize size = control->Widget()->size();
    text << control->Name() << " " << control->Left() << "," << control->Top() << " "
         << control->Width() << "x" << control->Height() << " shown at " << at.x() << "," << at.y()
         << " " << size.width() << "x" << size.height() << "\n";
  }
  return text.str();
}

class ResizeStorm : public testing::TestWithParam<const FormClass*> {};

TEST_P(ResizeStorm, TenThousandResizesEndInTheLayoutOfOneResize) {
  const FormClass& cls = *GetParam();
  const auto form = MakeFormOf(cls);
  form->Show();
  QApplication::processEvents();
  QSize last;
  for (int i = 0; i < 10000; ++i) {
    // From a sliver to far beyond the designed size, in a scattered order.
    last = QSize(1 + (i * 7919) % 1600, 1 + (i * 104729) % 1200);
    if (i % 2 == 0)
      form->SetBounds(form->Left(), form->Top(), last.width(), last.height());
    else
      form->Widget()->resize(last);  // as the window system resizes a window its user drags
    if (i % 500 == 499) QApplication::processEvents();  // painted now and then on the way
  }
  QApplication::processEvents();
  EXPECT_EQ(form->Widget()->size(), last);
  EXPECT_EQ(QSize(form->Width(), form->Height()), last);

  const auto once = MakeFormOf(cls);
  once->Show();
  once->SetBounds(once->Left(), once->Top(), last.width(), last.height());
  QApplication::processEvents();
  EXPECT_EQ(Layout(*form), Layout(*once));
  EXPECT_EQ(Application.ErrorBox(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryFormClass, ResizeStorm, testing::ValuesIn(AllFormClasses()),
                         [](const auto& info) { return info.param->className; });

// A dialog whose definition binds OK and Cancel to counters, so it stays open through a storm.
class TFContagem : public TFPadraoOkCancel {
 public:
  explicit TFContagem(TComponent* owner) : TFPadraoOkCancel(owner) {}
  static const FormClass& Class() {
    static const FormClass cls =
        FormClassBuilder<TFContagem>("TFContagem", &TFPadraoOkCancel::Class(), "FContagem.form",
                                     kDefinition)
            .Handler("ContarOk", &TFContagem::ContarOk)
            .Handler("ContarCancelar", &TFContagem::ContarCancelar)
            .Build();
    return cls;
  }
  int oks = 0, cancels = 0;
  void ContarOk(TObject*) { ++oks; }
  void ContarCancelar(TObject*) { ++cancels; }

 private:
  static constexpr const char* kDefinition = R"(inherited FContagem: TFContagem
  Caption = 'Contagem'
  inherited ALPadrao: TActionList
    inherited actOk: TAction
      OnExecute = ContarOk
    end
    inherited actCancelar: TAction
      OnExecute = ContarCancelar
    end
  end
end
)";
};

TEST(KeyStorm, TenThousandF2AndTenThousandEscPressesEachRunTheirHandlerOnce) {
  const auto form = MakeFormOf(TFContagem::Class());
  auto& dialog = static_cast<TFContagem&>(*form);
  bool stormed = false;
  QTimer::singleShot(0, [&] {
    if (!dialog.Widget()->isActiveWindow()) ShowActive(dialog);
    for (int i = 0; i < 10000; ++i) {
      PressKey(Qt::Key_F2);
      PressKey(Qt::Key_Escape);
      // A held key repeats: those presses run nothing.
      if (i % 100 == 0) PressKey(i % 200 ? Qt::Key_F2 : Qt::Key_Escape, /*autoRepeat=*/true);
    }
    stormed = true;
    dialog.Close();
  });
  QTimer stall;  // ends the test should the storm stall
  stall.setSingleShot(true);
  stall.callOnTimeout([&] { dialog.Close(); });
  stall.start(20000);
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_TRUE(stormed);
  EXPECT_EQ(dialog.oks, 10000);
  EXPECT_EQ(dialog.cancels, 10000);
  EXPECT_EQ(Application.ErrorBox(), nullptr);
}

// The dialog shown modally over the main window a thousand times, closed by F2 and Esc in turn.
TEST(ModalStorm, AThousandModalRunsOfOneDialogEachReturnTheirResultAndLeaveNothingBehind) {
  const auto main = MakeFormOf(TFMenu::Class());
  ShowActive(*main);
  const auto form = MakeFormOf(TFPadraoOkCancel::Class());
  const LiveCounts before = Live();
  int oks = 0, cancels = 0, inactive = 0;
  for (int i = 0; i < 1000; ++i) {
    const TModalResult expected = i % 2 == 0 ? mrOk : mrCancel;
    QTimer::singleShot(0, [&] {
      if (!WaitUntil([&] { return form->Widget()->isActiveWindow(); })) ++inactive;
      PressKey(expected == mrOk ? Qt::Key_F2 : Qt::Key_Escape);
    });
    QTimer stall;  // ends the run should the key not arrive
    stall.setSingleShot(true);
    stall.callOnTimeout([&] { form->Close(); });
    stall.start(5000);
    const TModalResult result = form->ShowModal();
    ASSERT_TRUE(stall.isActive()) << "run " << i << " closed only by the time limit";
    ASSERT_EQ(result, expected) << "run " << i;
    ASSERT_FALSE(form->Showing()) << "run " << i;
    ++(result == mrOk ? oks : cancels);
    // The window system gives the keyboard back to the window under the dialog.
    ShowActive(*main);
  }
  EXPECT_EQ(inactive, 0);
  EXPECT_EQ(oks, 500);
  EXPECT_EQ(cancels, 500);
  EXPECT_EQ(Application.ErrorBox(), nullptr);
  EXPECT_EQ(Live(), before);
}

TEST(ShowStorm, AThousandShowsAndHidesOfTheMenuFormRunOnShowOnceEach) {
  const LiveCounts before = Live();
  {
    const auto form = MakeFormOf(TFMenu::Class());
    auto& menu = static_cast<TFMenu&>(*form);
    int shows = 0;
    menu.OnShow = [&shows, handler = menu.OnShow](TObject* sender) {
      ++shows;
      handler(sender);
    };
    for (int i = 0; i < 1000; ++i) {
      Application.SetTitle("Titulo " + std::to_string(i));
      menu.Show();
      QApplication::processEvents();
      ASSERT_TRUE(menu.Showing()) << "cycle " << i;
      ASSERT_EQ(menu.stbMenu->Panels()[0].Text(), "Titulo " + std::to_string(i));
      menu.Hide();
      ASSERT_FALSE(menu.Showing()) << "cycle " << i;
    }
    Application.SetTitle("");
    EXPECT_EQ(shows, 1000);
    EXPECT_EQ(Application.ErrorBox(), nullptr);
  }
  EXPECT_EQ(Live(), before);
}

}  // namespace
