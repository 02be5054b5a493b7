// The standard menu form: its status bar shows the application title at each show.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QWidget>

#include "forms/UPadraoMenu.h"
#include "platform/widgets/Application.h"
#include "tests/forms/FormTestSupport.h"

namespace {

class MenuForm : public testing::Test {
 protected:
  void TearDown() override { Application.SetTitle(""); }
};

TEST_F(MenuForm, LayoutHeaderAndStatusBar) {
  Application.SetTitle("Aplicativo");
  auto form = CreateForm<TFPadraoMenu>();
  EXPECT_EQ(form->Widget()->size(), QSize(442, 298));
  EXPECT_EQ(form->imgCabecalho->Picture()->Width(), 442);
  EXPECT_EQ(form->stbMenu->Widget()->geometry(), QRect(0, 272, 442, 26));
  // The status bar stands right after the header among the form's children.
  ASSERT_GE(form->Controls().size(), 2u);
  EXPECT_EQ(form->Controls()[0], form->pnlCabecalho);
  EXPECT_EQ(form->Controls()[1], form->stbMenu);
  ASSERT_EQ(form->stbMenu->Panels().Count(), 1);
  EXPECT_EQ(form->stbMenu->Panels()[0].Width(), 350);
  EXPECT_FALSE(form->stbMenu->SimplePanel());
  // The only panel reaches the bar's right end.
  EXPECT_EQ(form->stbMenu->PanelRect(0).Right, 442);
  // Header and panel are independent: the caption above, the application title below.
  EXPECT_EQ(form->stbMenu->Panels()[0].Text(), "");
  form->Show();
  EXPECT_EQ(form->lblCabecalho->Caption(), "FPadraoMenu");
  EXPECT_EQ(form->stbMenu->Panels()[0].Text(), "Aplicativo");
}

TEST_F(MenuForm, EachShowTakesTheCurrentTitle) {
  auto form = CreateForm<TFPadraoMenu>();
  Application.SetTitle("Primeiro");
  form->Show();
  Application.SetTitle("Segundo");
  EXPECT_EQ(form->stbMenu->Panels()[0].Text(), "Primeiro");  // shown only at the next show
  form->Hide();
  form->Show();
  EXPECT_EQ(form->stbMenu->Panels()[0].Text(), "Segundo");
}

TEST_F(MenuForm, ALongTitleIsCutAtTheBarsEndNotWrapped) {
  auto form = CreateForm<TFPadraoMenu>();
  Application.SetTitle(std::string(200, 'W'));
  form->Show();
  EXPECT_EQ(form->Widget()->size(), QSize(442, 298));
  const QImage bar = form->stbMenu->Widget()->grab().toImage();
  EXPECT_EQ(bar.size(), QSize(442, 26));
  int top = bar.height(), bottom = -1, right = -1;
  for (int y = 0; y < bar.height(); ++y)
    for (int x = 0; x < bar.width(); ++x)
      if (qGray(bar.pixel(x, y)) < 80) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        right = std::max(right, x);
      }
  // One line of text, running on to the panel's right end.
  ASSERT_GE(bottom, 0);
  EXPECT_LT(bottom - top, 16);
  EXPECT_GT(right, 420);
}

TEST_F(MenuForm, AStatusBarWithoutPanelsShowsWithoutAnError) {
  const FormClass cls = TestFormClass<TFPadraoMenu>("TFTeste", "FTeste.form",
                                                    R"(inherited FTeste: TFTeste
  inherited stbMenu: TStatusBar
    Panels = <>
  end
end
)");
  Application.Initialize();
  auto form = CreateForm<TFPadraoMenu>(cls);
  ASSERT_EQ(form->stbMenu->Panels().Count(), 0);
  Application.SetTitle("Aplicativo");
  form->Show();
  form->Hide();
  form->Show();
  QMessageBox* box = Application.ErrorBox();
  EXPECT_EQ(box, nullptr) << box->text().toStdString();
  delete box;
}

}  // namespace
