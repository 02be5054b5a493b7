/*
 * Checks MulDiv(a, b, c), which gives a * b / c rounded to the nearest whole number. A table
 * covers signs, halves and the limits of int, and three loops compare it with simple integer
 * formulas over the ranges that colour steps and band edges use.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/graphics/Colors.h"

namespace {

struct MulDivCase {
  int a, b, c;
  int expected;
};

void PrintTo(const MulDivCase& m, std::ostream* os) {
  *os << "MulDiv(" << m.a << ", " << m.b << ", " << m.c << ") = " << m.expected;
}

class MulDivTable : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTable, GivesTheRoundedQuotient) {
  const MulDivCase& m = GetParam();
  EXPECT_EQ(MulDiv(m.a, m.b, m.c), m.expected);
}

// For 1, -3, 2 the quotient -1.5 becomes -2. Only the result has to fit: INT_MIN * -1 / 2 is
// 1073741824 although the product exceeds an int. Failures give -1, which is also a proper result,
// as for -1, 1, 2, so callers cannot tell them apart by value.
INSTANTIATE_TEST_SUITE_P(
    Cases, MulDivTable,
    testing::Values(
        // Halves round away from zero, on either side of it.
        MulDivCase{1, 1, 2, 1}, MulDivCase{-1, 1, 2, -1}, MulDivCase{3, 1, 2, 2},
        MulDivCase{-3, 1, 2, -2}, MulDivCase{1, -3, 2, -2}, MulDivCase{-1, -3, 2, 2},
        MulDivCase{1, 3, -2, -2}, MulDivCase{-1, 3, -2, 2},
        // Below a half rounds towards zero.
        MulDivCase{1, 1, 3, 0}, MulDivCase{2, 1, 3, 1}, MulDivCase{-1, 1, 3, 0},
        MulDivCase{-2, 1, 3, -1},
        // The 64-bit intermediate product.
        MulDivCase{0x7FFFFFFF, 2, 2, 0x7FFFFFFF},
        MulDivCase{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
        MulDivCase{INT_MIN, 1, 1, INT_MIN}, MulDivCase{INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        MulDivCase{INT_MIN, 1, -1, -1},  // +2^31 does not fit
        MulDivCase{INT_MIN, -1, 1, -1}, MulDivCase{INT_MIN, INT_MIN, 1, -1},
        MulDivCase{INT_MIN, 2, 2, INT_MIN}, MulDivCase{INT_MIN, -1, 2, 1073741824},
        // Division by zero and results that do not fit in 32 bits.
        MulDivCase{1, 1, 0, -1}, MulDivCase{0, 0, 0, -1}, MulDivCase{0x7FFFFFFF, 4, 1, -1},
        MulDivCase{0x7FFFFFFF, -4, 1, -1}));

TEST(MulDiv, ZeroAndFullScaleOf255GiveZeroAndTheDistance) {
  for (int d : {0, 1, 2, 17, 71, 83, 127, 128, 154, 200, 254, 255}) {
    EXPECT_EQ(MulDiv(0, d, 255), 0) << "d = " << d;
    EXPECT_EQ(MulDiv(255, d, 255), d) << "d = " << d;
  }
}

TEST(MulDiv, BandEdgesOfAHeaderRoundToNearest) {
  // Adding 128, half the divisor, rounds halves up: i = 128 gives 19.5 and so 20.
  for (int i = 0; i <= 256; ++i) EXPECT_EQ(MulDiv(i, 39, 256), (i * 39 + 128) / 256) << "i = " << i;
}

// 255 is odd, so no exact half occurs and adding 127 is enough: a product of 127 gives 0, 128
// gives 1.
TEST(MulDiv, MatchesTheNonNegativeFormulaOverAllColourSteps) {
  for (int d = 0; d <= 255; ++d)
    for (int i = 0; i <= 255; ++i)
      ASSERT_EQ(MulDiv(i, d, 255), (i * d + 127) / 255) << "i = " << i << ", d = " << d;
}

}  // namespace
