// The standard form: the header band's gradient and title as the window shows them.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QWidget>

#include "forms/UPadrao.h"
#include "platform/widgets/Application.h"
#include "tests/forms/FormTestSupport.h"

namespace {

TEST(StandardForm, HeaderShowsTheGradientTheLineAndTheCaption) {
  auto form = CreateForm<TFPadrao>();
  EXPECT_EQ(form->Widget()->size(), QSize(422, 216));
  EXPECT_EQ(form->lblCabecalho->Caption(), "FPadrao");
  const QImage shot = Screenshot(*form);
  // The strip left of the title shows the bands: row 0 band 3, row 19 band 127, row 38 band 252.
  for (int x : {0, 10, 47, 421}) {
    EXPECT_EQ(shot.pixel(x, 0), Rgb(255, 254, 253)) << x;
    EXPECT_EQ(shot.pixel(x, 19), Rgb(246, 205, 163)) << x;
    EXPECT_EQ(shot.pixel(x, 38), Rgb(237, 155, 73)) << x;
  }
  // The etched line: shadow over highlight, then the form's face colour below the header.
  const TColor shadow = ColorToRGB(clBtnShadow), light = ColorToRGB(clBtnHighlight),
               face = ColorToRGB(clBtnFace);
  EXPECT_EQ(shot.pixel(10, 39), Rgb(GetRValue(shadow), GetGValue(shadow), GetBValue(shadow)));
  EXPECT_EQ(shot.pixel(10, 40), Rgb(GetRValue(light), GetGValue(light), GetBValue(light)));
  EXPECT_EQ(shot.pixel(10, 41), Rgb(GetRValue(face), GetGValue(face), GetBValue(face)));
  // The bold title's dark pixels lie in the title's box, 48 pixels in and over the gradient.
  int darkInTitle = 0, darkLeftOfTitle = 0;
  for (int y = 0; y < 39; ++y)
    for (int x = 0; x < 422; ++x)
      if (qGray(shot.pixel(x, y)) < 100) ++(x < 48 ? darkLeftOfTitle : darkInTitle);
  EXPECT_GT(darkInTitle, 50);
  EXPECT_EQ(darkLeftOfTitle, 0);
}

struct CaptionCase {
  const char* name;
  const char* definition;
  const char* title;
};

class HeaderTitle : public testing::TestWithParam<CaptionCase> {};

TEST_P(HeaderTitle, RepeatsTheFormCaption) {
  const FormClass cls = TestFormClass<TFPadrao>("TFTeste", "FTeste.form", GetParam().definition);
  auto form = CreateForm<TFPadrao>(cls);
  EXPECT_EQ(form->lblCabecalho->Caption(), GetParam().title);
  EXPECT_EQ(form->Widget()->windowTitle().toStdString(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, HeaderTitle,
    testing::Values(CaptionCase{"Utf8",
                                "inherited FTeste: TFTeste\n  Caption = 'Padr\u00e3o Lista'\nend\n",
                                "Padr\u00e3o Lista"},
                    CaptionCase{"CodePoint",
                                "inherited FTeste: TFTeste\n  Caption = 'Padr'#227'o Lista'\nend\n",
                                "Padr\u00e3o Lista"},
                    CaptionCase{"Empty", "inherited FTeste: TFTeste\n  Caption = ''\nend\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StandardForm, TitleAndBitmapAreFixedAtCreation) {
  const FormClass cls =
      TestFormClass<TFPadrao>("TFTeste", "FTeste.form", R"(inherited FTeste: TFTeste
  Caption = 'Antes'
  ClientWidth = 335
  inherited pnlCabecalho: TPanel
    Width = 335
    inherited imgCabecalho: TImage
      Width = 335
    end
    inherited bvCabecalho: TBevel
      Width = 335
    end
    inherited lblCabecalho: TLabel
      Width = 287
    end
  end
end
)");
  auto form = CreateForm<TFPadrao>(cls);
  const TBitmap* bitmap = form->imgCabecalho->Picture();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 335);
  EXPECT_EQ(bitmap->Height(), 39);
  form->SetCaption("Depois");
  form->SetClientWidth(600);
  EXPECT_EQ(form->lblCabecalho->Caption(), "Antes");
  EXPECT_EQ(form->imgCabecalho->Picture(), bitmap);
  EXPECT_EQ(bitmap->Width(), 335);
  // The stretched bitmap still shows the same rows across the wider header.
  const QImage shot = Screenshot(*form);
  EXPECT_EQ(shot.pixel(599, 19), Rgb(246, 205, 163));
  EXPECT_EQ(form->lblCabecalho->Widget()->geometry(), QRect(48, 3, 552, 32));
}

TEST(StandardForm, AWiderDerivedFormStretchesTheInheritedHeader) {
  // Only the client width changes: the header follows by alignment, the title by its anchors,
  // as if the window had been widened after loading.
  const FormClass cls = TestFormClass<TFPadrao>(
      "TFTeste", "FTeste.form", "inherited FTeste: TFTeste\n  ClientWidth = 500\nend\n");
  auto form = CreateForm<TFPadrao>(cls);
  EXPECT_EQ(form->pnlCabecalho->Widget()->geometry(), QRect(0, 0, 500, 41));
  EXPECT_EQ(form->imgCabecalho->Widget()->geometry(), QRect(0, 0, 500, 39));
  EXPECT_EQ(form->bvCabecalho->Widget()->geometry(), QRect(0, 39, 500, 2));
  EXPECT_EQ(form->lblCabecalho->Widget()->geometry(), QRect(48, 3, 452, 32));
  // The header bitmap takes the image's size once it is laid out.
  EXPECT_EQ(form->imgCabecalho->Picture()->Width(), 500);
}

TEST(StandardForm, AFailingHeaderPainterLeavesTheDesignTitleAndCreationGoesOn) {
  // Definitions cannot ask for an image too large for any bitmap, but a program can resize one
  // before the form is created; the painter then fails.
  const FormClass cls =
      TestFormClass<TFPadrao>("TFTeste", "FTeste.form", R"(inherited FTeste: TFTeste
  inherited pnlCabecalho: TPanel
    Align = alNone
    inherited imgCabecalho: TImage
      Align = alNone
    end
  end
end
)");
  Application.Initialize();
  std::unique_ptr<TFPadrao> form(static_cast<TFPadrao*>(cls.create(nullptr)));
  form->Load(cls);
  form->imgCabecalho->SetBounds(0, 0, 100000, 100000);
  form->DoCreate();
  EXPECT_EQ(form->lblCabecalho->Caption(), "Teste");
  QMessageBox* box = Application.ErrorBox();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(box->text().indexOf("100000"), -1) << box->text().toStdString();
  delete box;
}

}  // namespace
