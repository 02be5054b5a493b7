// The dialog as this project's program would open it, on Qt's offscreen platform. Each test
// makes and ends its own application, as a program does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "UMeuDialogo.h"
#include "platform/widgets/Application.h"

namespace {

class MeuDialogo : public testing::Test {
 protected:
  void SetUp() override {
    Application.Initialize();
    Application.CreateForm(FMeuDialogo);
    ASSERT_NE(FMeuDialogo, nullptr) << "the dialog could not be built";
  }
  void TearDown() override { Application.Shutdown(); }
};

TEST_F(MeuDialogo, LoadsItsLabelWithTheInheritedHeaderAndButtons) {
  ASSERT_NE(FMeuDialogo->lblPergunta, nullptr);
  EXPECT_EQ(FMeuDialogo->lblPergunta->Caption(), "Gravar as alteracoes?");
  // The inherited creation handler copies the caption into the header title.
  EXPECT_EQ(FMeuDialogo->lblCabecalho->Caption(), "Meu dialogo");
  ASSERT_NE(FMeuDialogo->sbOk, nullptr);
  ASSERT_NE(FMeuDialogo->sbCancelar, nullptr);
  EXPECT_EQ(FMeuDialogo->sbOk->Caption(), "F2 - Ok");
  EXPECT_EQ(FMeuDialogo->sbCancelar->Caption(), "ESC - Cancel");
  EXPECT_EQ(FMeuDialogo->Width(), 422) << "inherited size, unscaled";
}

struct KeyAndResult {
  Qt::Key key;
  TModalResult result;
};

class MeuDialogoKeys : public MeuDialogo, public testing::WithParamInterface<KeyAndResult> {};

TEST_P(MeuDialogoKeys, CloseTheModalDialogWithTheirResult) {
  bool pressed = false;
  QTimer::singleShot(0, [&] {
    QWidget* window = FMeuDialogo->Widget();
    if (!QTest::qWaitForWindowActive(window)) return;
    QTest::keyClick(window, GetParam().key);
    pressed = true;
  });
  // Should the key do nothing, the dialog is closed without a result after a while, so the test
  // fails instead of waiting for ever.
  bool timedOut = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    timedOut = true;
    FMeuDialogo->Close();
  });
  guard.start(10000);
  EXPECT_EQ(FMeuDialogo->ShowModal(), GetParam().result);
  EXPECT_TRUE(pressed) << "the dialog never became the active window";
  EXPECT_FALSE(timedOut) << "the key did not close the dialog";
}

INSTANTIATE_TEST_SUITE_P(OkAndCancel, MeuDialogoKeys,
                         testing::Values(KeyAndResult{Qt::Key_F2, mrOk},
                                         KeyAndResult{Qt::Key_Escape, mrCancel}));

TEST_F(MeuDialogo, FindsTheBundledFontAndTheStandardIcon) {
  EXPECT_EQ(QFontInfo(FMeuDialogo->Widget()->font()).family().toStdString(), "Tahoma");
  EXPECT_FALSE(QApplication::windowIcon().isNull()) << "Padrao::icon did not bring :/MAINICON";
}

}  // namespace
