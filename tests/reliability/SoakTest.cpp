// A thousand create, show, close and destroy cycles of every form class leave no widget and no
// object behind. (Resident memory over the same cycles is measured by bench/SoakBench.cpp:
// the sanitizers hold freed memory back, so a test could not read it.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/widgets/Application.h"
#include "tests/reliability/FormCycles.h"

namespace {

using namespace reliability;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class Soak : public testing::TestWithParam<const FormClass*> {};

TEST_P(Soak, AThousandCyclesLeaveNoWidgetOrObjectBehind) {
  const FormClass& cls = *GetParam();
  const LiveCounts before = Live();
  for (int i = 0; i < 1000; ++i) {
    const std::unique_ptr<TForm> form = MakeFormOf(cls);
    PaintCounter counter;
    form->Widget()->installEventFilter(&counter);
    form->Show();
    // Lets the window be exposed and painted, as a shown window is.
    QApplication::processEvents();
    ASSERT_TRUE(form->Showing()) << "cycle " << i;
    ASSERT_GT(counter.paints, 0) << "cycle " << i;
    form->Close();
    ASSERT_FALSE(form->Showing()) << "cycle " << i;
  }
  const LiveCounts after = Live();
  EXPECT_EQ(after.widgets, before.widgets);
  EXPECT_EQ(after.objects, before.objects);
  EXPECT_EQ(Application.ErrorBox(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryFormClass, Soak, testing::ValuesIn(AllFormClasses()),
                         [](const auto& info) { return info.param->className; });

}  // namespace
