// The dialog as this project's program would open it, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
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

TEST_F(MeuDialogo, LoadsItsOwnLabelUnderTheInheritedHeader) {
  ASSERT_NE(FMeuDialogo->lblPergunta, nullptr);
  EXPECT_EQ(FMeuDialogo->lblPergunta->Caption(), "Gravar as alteracoes?");
  // The inherited creation handler copies the caption into the header title.
  EXPECT_EQ(FMeuDialogo->lblCabecalho->Caption(), "Meu dialogo");
  EXPECT_EQ(FMeuDialogo->Width(), 422) << "inherited size, unscaled";
}

TEST_F(MeuDialogo, FindsTheBundledFontAndTheStandardIcon) {
  EXPECT_EQ(QFontInfo(FMeuDialogo->Widget()->font()).family().toStdString(), "Tahoma");
  EXPECT_FALSE(QApplication::windowIcon().isNull()) << "Padrao::icon did not bring :/MAINICON";
}

}  // namespace
