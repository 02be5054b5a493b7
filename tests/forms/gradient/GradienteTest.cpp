/*
 * Checks a 256-band colour gradient at two levels: the rectangles and colours that CalcularBandas
 * computes, and what DesenharGradiente then does to a canvas. Tela supplies a small bitmap whose
 * canvas logs its fills, so a test can compare calls, final pixels and leftover pen and brush
 * state. One parameterised suite checks general properties, largely by comparing the painting with
 * CalcularBandas, so a second suite compares both with hand-computed numbers. The single tests at
 * the end cover particular sizes, empty areas, equal colours, a direction outside the two
 * supported ones and a clear brush.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "forms/Gradiente.h"

namespace {

// TColor keeps red in the lowest byte and blue in the third, so the hex digits read in the reverse
// of RGB order: 0x47 is blue 71, 0x9A green 154 and 0xED red 237.
constexpr TColor kBranco = 0x00FFFFFF;
constexpr TColor kLaranja = 0x00479AED;  // red 237, green 154, blue 71

// One recorded fill. Entries stay in call order, so index i in the log can be compared directly
// with band i.
struct Chamada {
  TRect rect;
  TColor cor;
};

// A bitmap one pixel larger than the gradient's area on the right and at the bottom, so that
// painting outside the area shows, and a canvas that records its FillRect calls.
struct Tela {
  // The order of these members matters: the canvas is constructed on the bitmap, so the bitmap
  // must come first, and it is also destroyed after the canvas.
  TBitmap bitmap;
  TCanvas canvas{bitmap};
  std::vector<Chamada> chamadas;

  // Clamping at zero before adding one keeps at least one pixel in each dimension, so a 442 by 0
  // area still gets a 443 by 1 bitmap to inspect.
  Tela(int largura, int altura) : bitmap(std::max(largura, 0) + 1, std::max(altura, 0) + 1) {
    // The callback holds this object's address, so a Tela must stay where it was built; a copied
    // or moved one would carry a callback that still writes to the old object's log.
    canvas.OnFillRect = [this](const TRect& r, TColor c) { chamadas.push_back({r, c}); };
  }
};

// The row (or column) is painted by exactly one non-empty band; returns it, or -1.
int BandaQueCobre(const TBandasGradiente& bandas, int linha, bool vertical) {
  // Minus one doubles as "none found yet" and as the failure result, which covers both a gap and
  // an overlap.
  int encontrada = -1;
  for (int i = 0; i < NumeroDeBandas; ++i) {
    const TRect& r = bandas[i].Retangulo;
    // The far edge is excluded, so a band whose two edges are equal covers nothing. Small areas
    // have many such bands, and they must not count as a second match.
    const bool cobre =
        vertical ? r.Top <= linha && linha < r.Bottom : r.Left <= linha && linha < r.Right;
    if (!cobre) continue;
    if (encontrada != -1) return -1;
    encontrada = i;
  }
  return encontrada;
}

// Unwraps the bands for tests that pass a valid direction. A missing result is recorded as a
// failure, yet a value-initialised array is still returned, so callers can index all the bands
// without checking.
TBandasGradiente Bandas(int largura, int altura, TColor inicio, TColor fim,
                        TDirecaoGradiente direcao) {
  const auto bandas = CalcularBandas(largura, altura, inicio, fim, direcao);
  EXPECT_TRUE(bandas.has_value());
  return bandas.value_or(TBandasGradiente{});
}

// Every valid call, whatever its size, colours and direction, shares these properties.
struct Caso {
  // Also becomes part of the test's name, so it must be unique within the suite and hold only
  // characters that GoogleTest accepts there.
  const char* nome;
  int largura, altura;
  TColor inicio, fim;
  TDirecaoGradiente direcao;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Caso; failures then show the case's name instead of raw bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class Gradiente : public testing::TestWithParam<Caso> {};

TEST_P(Gradiente, Makes256CallsWithTheBandsInOrder) {
  const Caso& c = GetParam();
  Tela tela(c.largura, c.altura);
  DesenharGradiente(tela.canvas, c.largura, c.altura, c.inicio, c.fim, c.direcao);

  const TBandasGradiente bandas = Bandas(c.largura, c.altura, c.inicio, c.fim, c.direcao);
  // This has to be an assertion that stops the test, because the loop below indexes the log up to
  // 255. The count holds for empty bands too: they are still sent to FillRect.
  ASSERT_EQ(tela.chamadas.size(), 256u);
  EXPECT_EQ(tela.canvas.FillRectCount(), 256u);
  for (int i = 0; i < NumeroDeBandas; ++i) {
    EXPECT_EQ(tela.chamadas[i].rect, bandas[i].Retangulo) << "band " << i;
    EXPECT_EQ(tela.chamadas[i].cor, bandas[i].Cor) << "band " << i;
  }
}

// Pen and copy mode start at values other than the expected ones, so the test fails if the painter
// leaves them alone. The brush keeps the colour of the last band, which is the end colour itself,
// resolved to RGB when a system colour was given.
TEST_P(Gradiente, LeavesThePenSolidCopyModeSrcPaintAndTheBrushAtTheEndColour) {
  const Caso& c = GetParam();
  Tela tela(c.largura, c.altura);
  tela.canvas.Pen().SetStyle(psDash);
  tela.canvas.Pen().SetMode(pmXor);
  tela.canvas.SetCopyMode(SRCCOPY);
  DesenharGradiente(tela.canvas, c.largura, c.altura, c.inicio, c.fim, c.direcao);
  EXPECT_EQ(tela.canvas.Pen().Style(), psSolid);
  EXPECT_EQ(tela.canvas.Pen().Mode(), pmCopy);
  EXPECT_EQ(tela.canvas.CopyMode(), SRCPAINT);
  EXPECT_EQ(tela.canvas.Brush().Color(), ColorToRGB(c.fim));
}

TEST_P(Gradiente, BandsTileTheAreaFromTheOriginWithoutGapsOrOverlaps) {
  const Caso& c = GetParam();
  const TBandasGradiente bandas = Bandas(c.largura, c.altura, c.inicio, c.fim, c.direcao);
  const bool vertical = c.direcao == dgCimaParaBaixo;
  // Holds the edge where the next band must begin. Requiring each band to start there, never run
  // backwards and finish at the full extent rules out gaps and overlaps together, while still
  // allowing empty bands.
  int borda = 0;
  for (int i = 0; i < NumeroDeBandas; ++i) {
    const TRect& r = bandas[i].Retangulo;
    if (vertical) {
      EXPECT_EQ(r.Left, 0);
      EXPECT_EQ(r.Right, c.largura);
      EXPECT_EQ(r.Top, borda) << "band " << i;
      EXPECT_GE(r.Bottom, r.Top) << "band " << i;
      borda = r.Bottom;
    } else {
      EXPECT_EQ(r.Top, 0);
      EXPECT_EQ(r.Bottom, c.altura);
      EXPECT_EQ(r.Left, borda) << "band " << i;
      EXPECT_GE(r.Right, r.Left) << "band " << i;
      borda = r.Right;
    }
  }
  EXPECT_EQ(borda, vertical ? c.altura : c.largura);
}

TEST_P(Gradiente, ColoursRunFromStartToEndMonotonicallyPerComponent) {
  const Caso& c = GetParam();
  const TBandasGradiente bandas = Bandas(c.largura, c.altura, c.inicio, c.fim, c.direcao);
  const TColor s = ColorToRGB(c.inicio), e = ColorToRGB(c.fim);
  EXPECT_EQ(bandas[0].Cor, s);
  EXPECT_EQ(bandas[255].Cor, e);
  // Components are checked separately because they can move in opposite directions within one
  // gradient: from orange to navy, red falls from 237 to 0 while blue rises from 71 to 128. Equal
  // neighbours are accepted, since rounding repeats a value when the distance is under 255.
  for (auto componente : {GetRValue, GetGValue, GetBValue}) {
    const int de = componente(s), ate = componente(e);
    for (int i = 1; i < NumeroDeBandas; ++i) {
      const int antes = componente(bandas[i - 1].Cor), agora = componente(bandas[i].Cor);
      EXPECT_GE(agora, std::min(de, ate)) << "band " << i;
      EXPECT_LE(agora, std::max(de, ate)) << "band " << i;
      if (ate >= de)
        EXPECT_GE(agora, antes) << "band " << i;
      else
        EXPECT_LE(agora, antes) << "band " << i;
    }
  }
}

TEST_P(Gradiente, EachRowOrColumnTakesTheColourOfTheOneBandThatCoversIt) {
  const Caso& c = GetParam();
  Tela tela(c.largura, c.altura);
  DesenharGradiente(tela.canvas, c.largura, c.altura, c.inicio, c.fim, c.direcao);
  const TBandasGradiente bandas = Bandas(c.largura, c.altura, c.inicio, c.fim, c.direcao);
  const bool vertical = c.direcao == dgCimaParaBaixo;
  // The loops run over the whole bitmap, including its spare column and row, which must still have
  // the initial white. With a zero height or width every pixel belongs to that margin.
  for (int y = 0; y < tela.bitmap.Height(); ++y) {
    for (int x = 0; x < tela.bitmap.Width(); ++x) {
      const TColor pixel = tela.bitmap.Pixel(x, y);
      if (x >= c.largura || y >= c.altura) {
        ASSERT_EQ(pixel, clWhite) << "outside the area at (" << x << ", " << y << ")";
        continue;
      }
      const int banda = BandaQueCobre(bandas, vertical ? y : x, vertical);
      // A stopping assertion is needed here, as the next line would otherwise index the bands with
      // -1.
      ASSERT_NE(banda, -1) << "(" << x << ", " << y << ")";
      ASSERT_EQ(pixel, bandas[banda].Cor) << "(" << x << ", " << y << "), band " << banda;
    }
  }
}

// The sizes fall on both sides of 256. Below it some bands are empty, at 256 each band is one row,
// and above it bands take several: at 600, two or three rows each. The system colours exercise the
// conversion to RGB, which the other cases do not need.
INSTANTIATE_TEST_SUITE_P(
    Casos, Gradiente,
    testing::Values(Caso{"MenuHeader", 442, 39, kBranco, kLaranja, dgCimaParaBaixo},
                    Caso{"Height256BlackToWhite", 3, 256, clBlack, clWhite, dgCimaParaBaixo},
                    Caso{"Taller", 5, 600, kLaranja, clNavy, dgCimaParaBaixo},
                    Caso{"HeightZero", 442, 0, kBranco, kLaranja, dgCimaParaBaixo},
                    Caso{"WidthZeroLeftToRight", 0, 39, kBranco, kLaranja, dgEsquerdaParaDireita},
                    Caso{"EqualColours", 20, 30, kLaranja, kLaranja, dgCimaParaBaixo},
                    Caso{"DecreasingToBlack", 7, 100, clWhite, clBlack, dgCimaParaBaixo},
                    Caso{"LeftToRight", 300, 4, kBranco, kLaranja, dgEsquerdaParaDireita},
                    Caso{"LeftToRightNarrow", 17, 2, clRed, clBlue, dgEsquerdaParaDireita},
                    Caso{"SystemColours", 10, 50, clBtnFace, clHighlight, dgCimaParaBaixo}),
    [](const testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

// A few sizes worked out by hand from the rule (band i covers MulDiv(i, extent, 256) up to
// MulDiv(i + 1, extent, 256); each colour component moves MulDiv(i, distance, 255) from its
// start) and written out as numbers, so these checks do not lean on CalcularBandas.
struct Literal {
  const char* nome;
  int largura, altura;
  TColor inicio, fim;
  TDirecaoGradiente direcao;
  std::vector<std::pair<int, TColor>> linhas;     // a row (or column) and the colour painted there
  std::vector<std::tuple<int, int, int>> bandas;  // a band, its first row (or column), its end
};

void PrintTo(const Literal& c, std::ostream* os) { *os << c.nome; }

class GradienteLiteral : public testing::TestWithParam<Literal> {};

// Pixels and band edges are checked separately because an empty band leaves no pixel to look at;
// its position shows only in its rectangle, as with band 127 of the height 10 case, which starts
// and ends at 5.
TEST_P(GradienteLiteral, PaintsTheColoursAndBandEdgesWorkedOutByHand) {
  const Literal& c = GetParam();
  Tela tela(c.largura, c.altura);
  DesenharGradiente(tela.canvas, c.largura, c.altura, c.inicio, c.fim, c.direcao);
  const bool vertical = c.direcao == dgCimaParaBaixo;
  for (const auto& [linha, cor] : c.linhas) {
    // Both ends of the row (or column) show its colour.
    const int outra = (vertical ? c.largura : c.altura) - 1;
    for (const int ao : {0, outra}) {
      const int x = vertical ? ao : linha, y = vertical ? linha : ao;
      EXPECT_EQ(tela.bitmap.Pixel(x, y), cor) << "(" << x << ", " << y << ")";
    }
  }
  const TBandasGradiente bandas = Bandas(c.largura, c.altura, c.inicio, c.fim, c.direcao);
  for (const auto& [banda, de, ate] : c.bandas) {
    const TRect& r = bandas[banda].Retangulo;
    EXPECT_EQ(vertical ? r.Top : r.Left, de) << "band " << banda;
    EXPECT_EQ(vertical ? r.Bottom : r.Right, ate) << "band " << banda;
  }
}

// For height 10, band 12 starts at 120/256, rounded to 0, and ends at 130/256, rounded to 1, so
// row 0 gets grey 12. In MenuHeader, band 128 starts at exactly 19.5, which rounds up to 20;
// truncating there would change which band paints row 19.
INSTANTIATE_TEST_SUITE_P(
    Casos, GradienteLiteral,
    testing::Values(Literal{"MenuHeader",
                            442,
                            39,
                            kBranco,
                            kLaranja,
                            dgCimaParaBaixo,
                            {{0, RGB(255, 254, 253)},
                             {1, RGB(254, 251, 249)},
                             {2, RGB(254, 249, 243)},
                             {19, RGB(246, 205, 163)},
                             {37, RGB(238, 158, 77)},
                             {38, RGB(237, 155, 73)}},
                            {{0, 0, 0}, {3, 0, 1}, {127, 19, 20}, {128, 20, 20}, {255, 39, 39}}},
                    Literal{"LeftToRight300",
                            300,
                            4,
                            kBranco,
                            kLaranja,
                            dgEsquerdaParaDireita,
                            {{0, RGB(255, 255, 255)},
                             {1, RGB(255, 255, 254)},
                             {2, RGB(255, 254, 254)},
                             {3, RGB(255, 254, 254)},
                             {149, RGB(246, 205, 163)},
                             {298, RGB(237, 154, 72)},
                             {299, RGB(237, 154, 71)}},
                            {{0, 0, 1}, {2, 2, 4}, {3, 4, 5}, {127, 149, 150}, {255, 299, 300}}},
                    Literal{
                        "Taller600",
                        5,
                        600,
                        kLaranja,
                        clNavy,
                        dgCimaParaBaixo,
                        {{0, RGB(237, 154, 71)},
                         {1, RGB(237, 154, 71)},
                         {2, RGB(236, 153, 71)},
                         {300, RGB(118, 77, 100)},
                         {599, RGB(0, 0, 128)}},
                        {{0, 0, 2}, {1, 2, 5}, {127, 298, 300}, {254, 595, 598}, {255, 598, 600}}},
                    Literal{"Height10BlackToWhite",
                            3,
                            10,
                            clBlack,
                            clWhite,
                            dgCimaParaBaixo,
                            {{0, RGB(12, 12, 12)},
                             {1, RGB(38, 38, 38)},
                             {2, RGB(63, 63, 63)},
                             {3, RGB(89, 89, 89)},
                             {4, RGB(115, 115, 115)},
                             {5, RGB(140, 140, 140)},
                             {6, RGB(166, 166, 166)},
                             {7, RGB(191, 191, 191)},
                             {8, RGB(217, 217, 217)},
                             {9, RGB(243, 243, 243)}},
                            {{0, 0, 0}, {12, 0, 1}, {127, 5, 5}, {243, 9, 10}, {255, 10, 10}}}),
    [](const testing::TestParamInfo<Literal>& info) { return std::string(info.param.nome); });

// The standard form's header, as the menu window shows it.
TEST(GradienteMenuHeader, PaintsEveryRowWithOneBandAndNeitherEndColour) {
  // With 39 rows, band 0 ends at 39/256, which rounds to 0, and band 255 starts at 38.85, which
  // rounds to 39. Both are empty, so the pure start and end colours never reach the bitmap.
  Tela tela(442, 39);
  DesenharGradiente(tela.canvas, 442, 39, kBranco, kLaranja, dgCimaParaBaixo);
  const TBandasGradiente bandas = Bandas(442, 39, kBranco, kLaranja, dgCimaParaBaixo);

  EXPECT_EQ(bandas[0].Retangulo.Height(), 0);
  EXPECT_EQ(bandas[255].Retangulo.Height(), 0);
  for (int y = 0; y < 39; ++y) {
    EXPECT_NE(BandaQueCobre(bandas, y, true), -1) << "row " << y;
    EXPECT_NE(tela.bitmap.Pixel(0, y), kBranco) << "row " << y;
    EXPECT_NE(tela.bitmap.Pixel(441, y), kLaranja) << "row " << y;
  }
  // Band 3 spans 117/256 to 156/256, which round to 0 and 1, making it the one that paints row 0.
  // Its colour is white less 0, 1 and 2, hence 255, 254, 253.
  EXPECT_EQ(BandaQueCobre(bandas, 0, true), 3);
  EXPECT_EQ(BandaQueCobre(bandas, 19, true), 127);
  EXPECT_EQ(BandaQueCobre(bandas, 38, true), 252);
  EXPECT_EQ(tela.bitmap.Pixel(0, 0), RGB(255, 254, 253));
  EXPECT_EQ(tela.bitmap.Pixel(200, 19), RGB(246, 205, 163));
  EXPECT_EQ(tela.bitmap.Pixel(441, 38), RGB(237, 155, 73));
}

// At this height both roundings are exact: band i covers row i alone, and a distance of 255 moves
// the grey by one level per band.
TEST(GradienteHeight256, RowIHasGreyLevelI) {
  Tela tela(3, 256);
  DesenharGradiente(tela.canvas, 3, 256, clBlack, clWhite, dgCimaParaBaixo);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 3; ++x) ASSERT_EQ(tela.bitmap.Pixel(x, y), RGB(y, y, y)) << "row " << y;
}

TEST(GradienteLeftToRight, ColumnIHasGreyLevelIAndRowsAreAlike) {
  Tela tela(256, 5);
  DesenharGradiente(tela.canvas, 256, 5, clWhite, clBlack, dgEsquerdaParaDireita);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 256; ++x)
      ASSERT_EQ(tela.bitmap.Pixel(x, y), RGB(255 - x, 255 - x, 255 - x))
          << "(" << x << ", " << y << ")";
}

// In the first case every rectangle is 442 wide and 0 high. The fills still happen, so the brush
// ends at the end colour and the copy mode changes although no pixel does.
TEST(GradienteEmptyArea, PaintsNothingButStillSetsTheCanvas) {
  for (const auto& [largura, altura, direcao] :
       {std::tuple{442, 0, dgCimaParaBaixo}, std::tuple{0, 39, dgEsquerdaParaDireita},
        std::tuple{0, 0, dgCimaParaBaixo}}) {
    Tela tela(largura, altura);
    tela.canvas.Pen().SetStyle(psDot);
    DesenharGradiente(tela.canvas, largura, altura, kBranco, kLaranja, direcao);
    EXPECT_EQ(tela.canvas.FillRectCount(), 256u);
    for (const Chamada& chamada : tela.chamadas) {
      EXPECT_TRUE(chamada.rect.Width() == 0 || chamada.rect.Height() == 0);
    }
    for (int y = 0; y < tela.bitmap.Height(); ++y)
      for (int x = 0; x < tela.bitmap.Width(); ++x) EXPECT_EQ(tela.bitmap.Pixel(x, y), clWhite);
    EXPECT_EQ(tela.canvas.Pen().Style(), psSolid);
    EXPECT_EQ(tela.canvas.CopyMode(), SRCPAINT);
    EXPECT_EQ(tela.canvas.Brush().Color(), kLaranja);
  }
}

// A distance of zero gives a step of zero in each band, so rounding must not shift any component.
TEST(GradienteEqualColours, EveryBandHasThatColour) {
  for (const TBandaGradiente& banda : Bandas(20, 30, kLaranja, kLaranja, dgCimaParaBaixo))
    EXPECT_EQ(banda.Cor, kLaranja);
}

TEST(GradienteDecreasing, WhiteToOrangeStepsDownByRoundedStepsAndStopsAtTheEnd) {
  const TBandasGradiente bandas = Bandas(442, 39, kBranco, kLaranja, dgCimaParaBaixo);
  for (int i = 0; i < NumeroDeBandas; ++i) {
    // The factors 18, 101 and 184 are the distances from white to orange in red, green and blue.
    // Adding 127 before the integer division by 255 rounds to nearest; ties cannot occur because
    // 255 is odd. Red, for example, stays at 255 through band 7 (253/255 gives 0) and drops to 254
    // at band 8 (271/255 gives 1).
    EXPECT_EQ(GetRValue(bandas[i].Cor), 255 - (i * 18 + 127) / 255) << "band " << i;
    EXPECT_EQ(GetGValue(bandas[i].Cor), 255 - (i * 101 + 127) / 255) << "band " << i;
    EXPECT_EQ(GetBValue(bandas[i].Cor), 255 - (i * 184 + 127) / 255) << "band " << i;
  }
}

// An unsupported direction takes effect only in part: the pen becomes solid in copy mode, while
// the copy mode, the brush and the pixels keep what they had. Distinct starting values make both
// halves visible.
TEST(GradienteInvalidDirection, OnlySetsThePen) {
  for (int valor : {2, 3, 255}) {
    const auto direcao = static_cast<TDirecaoGradiente>(valor);
    Tela tela(10, 10);
    tela.canvas.Pen().SetStyle(psDash);
    tela.canvas.Pen().SetMode(pmXor);
    tela.canvas.SetCopyMode(SRCCOPY);
    tela.canvas.Brush().SetColor(clRed);
    DesenharGradiente(tela.canvas, 10, 10, kBranco, kLaranja, direcao);
    EXPECT_EQ(tela.canvas.FillRectCount(), 0u);
    EXPECT_EQ(tela.canvas.Pen().Style(), psSolid);
    EXPECT_EQ(tela.canvas.Pen().Mode(), pmCopy);
    EXPECT_EQ(tela.canvas.CopyMode(), SRCCOPY);
    EXPECT_EQ(tela.canvas.Brush().Color(), clRed);
    for (int y = 0; y < tela.bitmap.Height(); ++y)
      for (int x = 0; x < tela.bitmap.Width(); ++x) EXPECT_EQ(tela.bitmap.Pixel(x, y), clWhite);
    // The calculation reports the same condition by returning no value, not by returning empty
    // bands.
    EXPECT_FALSE(CalcularBandas(10, 10, kBranco, kLaranja, direcao).has_value());
  }
}

// A clear brush would fill nothing, so the painter depends on the colour assignment to turn the
// style back to solid. Starting the gradient at black makes a fill at the first pixel
// distinguishable from the bitmap's initial white.
TEST(GradienteClearBrush, PaintsBecauseSettingTheColourMakesTheBrushSolid) {
  Tela tela(4, 256);
  tela.canvas.Brush().SetStyle(bsClear);
  DesenharGradiente(tela.canvas, 4, 256, clBlack, clWhite, dgCimaParaBaixo);
  EXPECT_EQ(tela.canvas.Brush().Style(), bsSolid);
  EXPECT_EQ(tela.bitmap.Pixel(0, 0), clBlack);
}

}  // namespace
