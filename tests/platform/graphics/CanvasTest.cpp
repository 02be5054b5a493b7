/*
 * Checks that fills made through a TCanvas land in the TBitmap it was created on, with the right
 * pixels, colour and clipping. A typical test sets the brush, calls FillRect and compares the
 * bitmap, drawn as rows of text by Picture, with the rows expected. The canvas also counts its
 * fills and reports them through OnFillRect, even when nothing is painted. Setting the brush's
 * colour can change its style, so the order of those two calls matters in the tests with a clear
 * brush.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <climits>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"

namespace {

// Blue 47, green 9A and red ED all differ, so swapped channels show up in a comparison.
constexpr TColor kOrange = 0x00479AED;

// Bitmap rows as text, one character per pixel: '.' white, '#' the colour looked for, '?' any
// other. Makes a failing fill show its shape.
std::vector<std::string> Picture(const TBitmap& bitmap, TColor color) {
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor p = bitmap.Pixel(x, y);
      // White is tested first, so a picture taken for clWhite would show dots and no '#'.
      row += p == clWhite ? '.' : p == color ? '#' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

using Rows = std::vector<std::string>;

TEST(TBitmap, StartsWhiteInTheLayoutOfA32BitRgbImage) {
  const TBitmap bitmap(3, 2);
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(bitmap.Height(), 2);
  // One index runs through all 3 x 2 pixels, so the rows lie one after another without gaps. The
  // top byte is FF in each pixel.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bitmap.Bits()[i], 0xFFFFFFFFu);
  EXPECT_EQ(bitmap.Pixel(2, 1), clWhite);
}

// Each side is brought to zero by itself: the height of 7 stays although the width is gone.
TEST(TBitmap, NegativeSizesAreEmpty) {
  const TBitmap bitmap(-4, 7);
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 7);
}

TEST(TBitmap, RefusesSizesBeyondItsLimitsWithoutAllocating) {
  // The first two sizes have one overlong side. The third has 100,000,000 pixels, 400 MB at four
  // bytes each, from sides well below the 32768 refused before it.
  for (auto [w, h] : {std::pair{100000, 1}, std::pair{1, 32768}, std::pair{10000, 10000}}) {
    try {
      TBitmap bitmap(w, h);
      ADD_FAILURE() << w << " x " << h << " was created";
    } catch (const std::runtime_error& e) {
      // The message has to name the size asked for. An allocation that was tried and failed would
      // throw std::bad_alloc, which is no std::runtime_error and so would not be caught here.
      EXPECT_NE(std::string(e.what()).find(std::to_string(w) + " x " + std::to_string(h)),
                std::string::npos)
          << e.what();
    }
  }
  // The limit itself is allowed; a height of 2 keeps the bitmap small.
  TBitmap largest(TBitmap::kMaxBitmapSide, 2);
  EXPECT_EQ(largest.Width(), TBitmap::kMaxBitmapSide);
}

TEST(TBitmap, SetSizeMakesTheContentsWhite) {
  TBitmap bitmap(2, 2);
  TCanvas canvas(bitmap);
  // Painted black first, so pixels kept from before the resize would show as '#'.
  canvas.Brush().SetColor(clBlack);
  canvas.FillRect(Rect(0, 0, 2, 2));
  bitmap.SetSize(3, 1);
  EXPECT_EQ(Picture(bitmap, clBlack), Rows({"..."}));
}

TEST(TBitmap, PixelsReadBackAsBgrAndShowAsAQImageWithoutConversion) {
  TBitmap bitmap(2, 1);
  TCanvas canvas(bitmap);
  canvas.Brush().SetColor(kOrange);
  canvas.FillRect(Rect(1, 0, 2, 1));
  // The colour 00479AED is stored as FFED9A47: red and blue change places and the top byte is
  // filled with FF.
  EXPECT_EQ(bitmap.ScanLine(0)[1], 0xFFED9A47u);
  EXPECT_EQ(bitmap.Pixel(1, 0), kOrange);
  // The QImage uses the bitmap's memory without copying it, so the bitmap must outlive it and keep
  // its size. No row length is passed; Qt then assumes rows aligned to four bytes, which four-byte
  // pixels meet at any width.
  const QImage image(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                     QImage::Format_RGB32);
  EXPECT_EQ(image.pixelColor(1, 0), QColor(237, 154, 71));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
}

struct FillCase {
  const char* name;
  TRect rect;
  Rows expected;
};

// GoogleTest finds this through the type's namespace and prints the case's name in place of its
// raw bytes.
void PrintTo(const FillCase& f, std::ostream* os) { *os << f.name; }

class FillRectOn4x3 : public testing::TestWithParam<FillCase> {};

TEST_P(FillRectOn4x3, PaintsTheClippedRectangleRightAndBottomExclusive) {
  TBitmap bitmap(4, 3);
  TCanvas canvas(bitmap);
  canvas.Brush().SetColor(kOrange);
  canvas.FillRect(GetParam().rect);
  EXPECT_EQ(Picture(bitmap, kOrange), GetParam().expected);
  // Holds for the cases that paint nothing too, since a call counts whatever clipping leaves of
  // it.
  EXPECT_EQ(canvas.FillRectCount(), 1u);
}

// Rect takes left, top, right and bottom, so Rect(1, 1, 3, 2) paints columns 1 and 2 of row 1.
// Inverted rectangles are not turned round; they paint nothing. In ExtremeCoordinates the width,
// INT_MAX - INT_MIN, does not fit in an int, so the edges have to be clipped before they are
// subtracted. The names become parts of test names and must be unique, with no spaces.
INSTANTIATE_TEST_SUITE_P(
    Edges, FillRectOn4x3,
    testing::Values(
        FillCase{"Inside", Rect(1, 1, 3, 2), {"....", ".##.", "...."}},
        FillCase{"OnePixel", Rect(0, 0, 1, 1), {"#...", "....", "...."}},
        FillCase{"Whole", Rect(0, 0, 4, 3), {"####", "####", "####"}},
        FillCase{"EmptyWidth", Rect(2, 0, 2, 3), {"....", "....", "...."}},
        FillCase{"EmptyHeight", Rect(0, 1, 4, 1), {"....", "....", "...."}},
        FillCase{"InvertedWidth", Rect(3, 0, 1, 3), {"....", "....", "...."}},
        FillCase{"InvertedHeight", Rect(0, 3, 4, 0), {"....", "....", "...."}},
        FillCase{"PartlyOutsideRightAndBottom", Rect(2, 1, 10, 10), {"....", "..##", "..##"}},
        FillCase{"NegativeLeftAndTop", Rect(-5, -2, 2, 1), {"##..", "....", "...."}},
        FillCase{"LargerThanTheBitmap", Rect(-1, -1, 5, 4), {"####", "####", "####"}},
        FillCase{"WhollyLeft", Rect(-3, 0, 0, 3), {"....", "....", "...."}},
        FillCase{"WhollyRight", Rect(4, 0, 9, 3), {"....", "....", "...."}},
        FillCase{"WhollyAbove", Rect(0, -9, 4, 0), {"....", "....", "...."}},
        FillCase{"WhollyBelow", Rect(0, 3, 4, 5), {"....", "....", "...."}},
        FillCase{"ExtremeCoordinates",
                 Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
                 {"####", "####", "####"}}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(FillRect, OnAnEmptyBitmapPaintsNothingAndCounts) {
  TBitmap bitmap;
  TCanvas canvas(bitmap);
  canvas.FillRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(canvas.FillRectCount(), 1u);
}

TEST(FillRect, ClearBrushPaintsNothingButCounts) {
  TBitmap bitmap(2, 2);
  TCanvas canvas(bitmap);
  canvas.Brush().SetColor(clBlack);
  // Has to come after SetColor, which would turn a clear brush solid again.
  canvas.Brush().SetStyle(bsClear);
  canvas.FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(Picture(bitmap, clBlack), Rows({"..", ".."}));
  EXPECT_EQ(canvas.FillRectCount(), 1u);
}

TEST(FillRect, ResolvesSystemColoursFromThePalette) {
  TBitmap bitmap(1, 1);
  TCanvas canvas(bitmap);
  canvas.Brush().SetColor(clBtnShadow);
  canvas.FillRect(Rect(0, 0, 1, 1));
  // Read from the palette at run time, so the test holds under whatever theme the application has.
  const QColor dark = QApplication::palette().color(QPalette::Dark);
  EXPECT_EQ(bitmap.Pixel(0, 0), RGB(dark.red(), dark.green(), dark.blue()));
}

TEST(FillRect, CountsAndReportsEveryCallBeforePainting) {
  TBitmap bitmap(2, 2);
  TCanvas canvas(bitmap);
  struct Call {
    TRect rect;
    TColor color;
    TColor pixelBefore;
    std::size_t count;
  };
  std::vector<Call> calls;
  // The hook looks at the bitmap and the counter during the call, which shows the order: the count
  // goes up first, then the hook runs, then the pixels change.
  canvas.OnFillRect = [&](const TRect& rect, TColor color) {
    calls.push_back({rect, color, bitmap.Pixel(0, 0), canvas.FillRectCount()});
  };
  canvas.Brush().SetColor(clBlack);
  canvas.FillRect(Rect(0, 0, 2, 2));
  canvas.Brush().SetColor(clBtnFace);
  canvas.FillRect(Rect(1, 1, 1, 1));
  canvas.Brush().SetStyle(bsClear);
  canvas.FillRect(Rect(5, 5, -5, -5));

  EXPECT_EQ(canvas.FillRectCount(), 3u);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].rect, Rect(0, 0, 2, 2));
  EXPECT_EQ(calls[0].color, clBlack);
  EXPECT_EQ(calls[0].pixelBefore, clWhite);  // the hook runs before the pixels change
  EXPECT_EQ(calls[0].count, 1u);
  EXPECT_EQ(calls[1].rect, Rect(1, 1, 1, 1));
  EXPECT_EQ(calls[1].color, clBtnFace);  // as set, not resolved
  // Reported as passed in, neither clipped nor turned round, even with a clear brush.
  EXPECT_EQ(calls[2].rect, Rect(5, 5, -5, -5));
  EXPECT_EQ(calls[2].count, 3u);
}

TEST(FillRect, PaintsOverWhatIsThere) {
  TBitmap bitmap(3, 1);
  TCanvas canvas(bitmap);
  canvas.Brush().SetColor(clBlack);
  canvas.FillRect(Rect(0, 0, 3, 1));
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(Rect(1, 0, 2, 1));
  EXPECT_EQ(Picture(bitmap, clBlack), Rows({"#.#"}));
}

TEST(TBrush, SettingAColourTurnsAClearBrushSolid) {
  TBrush brush;
  brush.SetStyle(bsClear);
  brush.SetColor(clRed);
  EXPECT_EQ(brush.Style(), bsSolid);
  EXPECT_EQ(brush.Color(), clRed);
}

TEST(TBrush, SettingAColourKeepsAnyOtherStyle) {
  // Leaves out bsClear, the one style that a new colour replaces.
  for (TBrushStyle style :
       {bsSolid, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross}) {
    TBrush brush;
    brush.SetStyle(style);
    brush.SetColor(clRed);
    EXPECT_EQ(brush.Style(), style);
  }
}

TEST(TCanvas, StartsWithASolidWhiteBrushABlackSolidCopyPenAndSourceCopy) {
  TBitmap bitmap(1, 1);
  // Being const, the canvas also requires that its brush and pen can be read without changing it.
  const TCanvas canvas(bitmap);
  EXPECT_EQ(canvas.Brush().Style(), bsSolid);
  EXPECT_EQ(canvas.Brush().Color(), clWhite);
  EXPECT_EQ(canvas.Pen().Style(), psSolid);
  EXPECT_EQ(canvas.Pen().Mode(), pmCopy);
  EXPECT_EQ(canvas.Pen().Color(), clBlack);
  EXPECT_EQ(canvas.CopyMode(), SRCCOPY);
  EXPECT_EQ(canvas.FillRectCount(), 0u);
}

}  // namespace
