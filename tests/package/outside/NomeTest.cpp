// TFNome as its user meets it: shown modally, keys pressed where the keyboard is.
#include <gtest/gtest.h>

#include "UNome.h"
#include "platform/widgets/Application.h"
#include "testing/FormTester.h"

using namespace formtest;

class Nome : public testing::Test {
 protected:
  // Qt picks its platform plugin when the application object is constructed, so the platform is
  // chosen before Initialize.
  static void SetUpTestSuite() {
    UseOffscreenPlatform();
    Application.Initialize();
  }
  static void TearDownTestSuite() { Application.Shutdown(); }
};

TEST_F(Nome, F2WithTheNameEmptyIsTakenAndKeepsTheDialogOpen) {
  auto dialog = MakeForm<TFNome>();
  const DialogState end = RunModal(*dialog, [](ModalDialog& d) {
    // Press must report the key as taken even though the handler returns early, so "taken" and
    // "closed" are checked apart.
    EXPECT_TRUE(d.Press(ShortCut(VK_F2))) << "nothing took F2";
    EXPECT_EQ(d.State(), StillOpen());
    EXPECT_EQ(d.FocusedControl(), "edNome");
  });
  EXPECT_EQ(end, StillOpen());
}

TEST_F(Nome, F2WithANameEndsTheDialogWithOk) {
  auto dialog = MakeForm<TFNome>();
  const DialogState end = RunModal(*dialog, [](ModalDialog& d) {
    EXPECT_TRUE(d.Type("Maria"));
    EXPECT_TRUE(d.Press(ShortCut(VK_F2)));
  });
  // mrOk also shows that the typed text reached edNome: with it empty, actOkExecute would have
  // returned early.
  EXPECT_EQ(end, Ended(mrOk));
  EXPECT_EQ(dialog->edNome->Text(), "Maria");
}
