// CGradient: exact band colours, both directions, the base-colour variants,
// empty sizes and repeated preparation.

#include <gtest/gtest.h>

#include "controls/gradient.h"
#include "tests/support/gdi_fixture.h"
#include "tests/support/snapshot_file.h"

namespace {

// Reads one pixel of the gradient's memory DC, so it needs a Prepare call first; every test below
// prepares before calling it.
COLORREF At(CGradient& g, int x, int y) { return g.GetMemDC()->GetPixel(x, y); }

// One row of the 40×18 gradient and the colour each pixel of that row should hold.
struct LineCase {
  int y;
  COLORREF colour;
};
class TabGradient : public ::testing::TestWithParam<LineCase> {};
// Row 0 holds band 14, the last of 256 bands whose start (band·18/256) falls on it, since band 15
// starts at 270/256 ≥ 1. Its red is 255 − 14·108/256 ≈ 249.1, so 249. Row 17 holds band 255 and
// shows the end colour. Checking x = 0 and x = 39 shows that one colour spans the whole row.
TEST_P(TabGradient, EachLineTakesTheLastBandThatStartsOnIt) {
  MemSurface<CDC> target(1, 1);
  CGradient g(40, 18);
  g.PrepareVertical(&target.dc, 255, 255, 255, 147, 174, 230);
  // Stops the test here, rather than letting At dereference a null memory DC.
  ASSERT_NE(g.GetMemDC(), nullptr);
  const LineCase c = GetParam();
  EXPECT_EQ(At(g, 0, c.y), c.colour);
  EXPECT_EQ(At(g, 39, c.y), c.colour);
}
INSTANTIATE_TEST_SUITE_P(Table, TabGradient,
                         ::testing::Values(LineCase{0, RGB(249, 250, 253)},
                                           LineCase{1, RGB(243, 246, 252)},
                                           LineCase{17, RGB(147, 174, 230)}));

// With 256 rows, each row holds exactly one of the 256 bands, so row y shows band y.
TEST(Gradient, FullHeightGradientHasOneBandPerLineAndBlitsToTheTarget) {
  MemSurface<CDC> target(20, 256);
  CGradient g(20, 256);
  g.PrepareVertical(&target.dc, 0, 0, 0, 255, 128, 0);
  for (int y : {0, 1, 100, 255}) {
    // Band y: start + y x (end - start) / 256, truncated.
    EXPECT_EQ(At(g, 5, y), RGB(y * 255 / 256, y * 128 / 256, 0)) << y;
  }
  target.dc.BitBlt(0, 0, 20, 256, g.GetMemDC(), 0, 0, SRCCOPY);
  // Row 100 gives 100·255/256 ≈ 99.6, so 99, and 100·128/256 = 50. The blit therefore copies the
  // band colours unchanged.
  EXPECT_EQ(target.dc.GetPixel(3, 100), RGB(99, 50, 0));
  qv::testing::SavePicture(qv::ToQImage(target.bitmap), "gradient_vertical");
}

// The first colour passed (white) ends up on the right. Column 255 gives 255·255/256 ≈ 254.0, so
// 254, which never quite reaches it.
TEST(Gradient, HorizontalRunsFromTheSecondColourOnTheLeft) {
  MemSurface<CDC> target(1, 1);
  CGradient g(256, 4);
  g.PrepareHorizontal(&target.dc, 255, 255, 255, 0, 0, 0);
  EXPECT_EQ(At(g, 0, 2), RGB(0, 0, 0));
  EXPECT_EQ(At(g, 128, 2), RGB(127, 127, 127));
  EXPECT_EQ(At(g, 255, 2), RGB(254, 254, 254));
  // Saves the bitmap currently selected into the memory DC.
  qv::testing::SavePicture(qv::ToQImage(*CBitmap::FromHandle(GetCurrentObject(*g.GetMemDC(), OBJ_BITMAP))),
                           "gradient_horizontal");
}

// prepare points at a member that takes only a DC and a base colour. vertical chooses whether the
// last band is read at the bottom or the right edge.
struct BaseCase {
  const char* name;
  void (CGradient::*prepare)(CDC*, COLORREF);
  bool vertical;
  COLORREF first, lastApprox;  // first band, and the colour the bands head for
};
class BaseColour : public ::testing::TestWithParam<BaseCase> {};
// Base (100,150,200): vertical heads for the base − 30, light-to-dark runs from the base + 10 to
// the base − 20, and dark-to-light runs the other way.
TEST_P(BaseColour, DerivesBothEndsFromTheBase) {
  const BaseCase c = GetParam();
  MemSurface<CDC> target(1, 1);
  CGradient g(256, 256);
  (g.*c.prepare)(&target.dc, RGB(100, 150, 200));
  EXPECT_EQ(At(g, 0, 0), c.first) << c.name;
  const COLORREF last = c.vertical ? At(g, 0, 255) : At(g, 255, 0);
  for (int ch = 0; ch < 3; ++ch) {
    // A COLORREF keeps red in the low byte, then green, then blue. The ±1 tolerance allows for the
    // last band stopping short of the end colour.
    const int got = (last >> (8 * ch)) & 0xFF, want = (c.lastApprox >> (8 * ch)) & 0xFF;
    EXPECT_NEAR(got, want, 1) << c.name << " channel " << ch;
  }
}
INSTANTIATE_TEST_SUITE_P(
    Table, BaseColour,
    ::testing::Values(
        BaseCase{"vertical", &CGradient::PrepareVerticalFromBase, true, RGB(250, 250, 249),
                 RGB(70, 120, 170)},
        BaseCase{"light-to-dark", &CGradient::PrepareHorizontalLightToDark, false,
                 RGB(110, 160, 210), RGB(80, 130, 180)},
        BaseCase{"dark-to-light", &CGradient::PrepareHorizontalDarkToLight, false,
                 RGB(80, 130, 180), RGB(110, 160, 210)}));

// Base (10,0,250) minus 30 would go below zero for red and green. The test expects them to stop at
// 0 or 1, while blue reaches 220.
TEST(Gradient, DarkBaseChannelsStopAtZeroInsteadOfWrapping) {
  MemSurface<CDC> target(1, 1);
  CGradient g(256, 256);
  g.PrepareVerticalFromBase(&target.dc, RGB(10, 0, 250));
  const COLORREF last = At(g, 0, 255);
  EXPECT_LE(GetRValue(last), 1);
  EXPECT_LE(GetGValue(last), 1);
  EXPECT_NEAR(GetBValue(last), 220, 1);
}

struct SizeCase {
  int w, h;
};
class EmptyGradient : public ::testing::TestWithParam<SizeCase> {};
// A zero width or height must still yield a DC. The blit then copies nothing, so all 64 pixels of
// the 8×8 target stay white.
TEST_P(EmptyGradient, PaintsNothingAndCopiesNothing) {
  MemSurface<CDC> target(8, 8);
  CGradient g(GetParam().w, GetParam().h);
  g.PrepareVertical(&target.dc, 0, 0, 0, 0, 0, 0);
  g.PrepareHorizontal(&target.dc, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(g.GetMemDC(), nullptr);
  target.dc.BitBlt(0, 0, GetParam().w, GetParam().h, g.GetMemDC(), 0, 0, SRCCOPY);
  EXPECT_EQ(target.Count(RGB(255, 255, 255)), 64);
}
INSTANTIATE_TEST_SUITE_P(Table, EmptyGradient,
                         ::testing::Values(SizeCase{0, 0}, SizeCase{0, 10}, SizeCase{10, 0}));

// GetBkColor returns CLR_INVALID on a deleted DC, which proves the second Prepare freed the first
// picture's DC. The second call also passes a null DC and still draws blue.
TEST(Gradient, PreparingAgainReplacesTheFirstPictureAndANullDcMeansTheScreen) {
  MemSurface<CDC> target(1, 1);
  CGradient g(4, 4);
  g.PrepareVertical(&target.dc, 255, 0, 0, 255, 0, 0);
  const HDC firstHandle = g.GetMemDC()->m_hDC;
  g.PrepareVertical(nullptr, 0, 0, 255, 0, 0, 255);
  EXPECT_EQ(GetBkColor(firstHandle), CLR_INVALID) << "the first DC is gone";
  EXPECT_EQ(At(g, 2, 2), RGB(0, 0, 255));
}

}  // namespace
