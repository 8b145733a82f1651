// The window layer's drawing over GDI: focus rectangles, 3-D edges, and
// fills with the system colours and metrics' classic table.

#include "platform/win32/cdc.h"
#include "platform/win32/system/system_colours.h"
#include "platform/win32/system/system_metrics.h"
#include "tests/support/gdi_fixture.h"

namespace {

// DrawFocusRect inverts pixels, so a second call on the same rectangle turns them back; 64 is
// every pixel of the 8 x 8 surface white again, and (3,3), inside the outline, is never touched.
TEST(WindowDrawing, DrawFocusRectTwiceRestoresThePixels) {
  MemSurface<CDC> s(8, 8);
  const CRect r(1, 1, 7, 7);
  s.dc.DrawFocusRect(&r);
  EXPECT_GT(s.Count(RGB(0, 0, 0)), 5);
  EXPECT_EQ(s.dc.GetPixel(3, 3), RGB(255, 255, 255));
  s.dc.DrawFocusRect(&r);
  EXPECT_EQ(s.Count(RGB(255, 255, 255)), 64);
}

// Every other pixel of the outline is inverted, counted on the surface: a
// window origin that moves the rectangle's logical place does not move the
// pattern.
TEST(WindowDrawing, DrawFocusRectInvertsEveryOtherPixelOfTheOutline) {
  // With window origin 1 the rectangle is shifted one unit in logical coordinates, which puts it
  // on the same device pixels as with origin 0. The checks below are in device pixels, so both
  // rounds must give the same pattern.
  for (const int originX : {0, 1}) {
    MemSurface<CDC> s(8, 8);
    s.dc.SetWindowOrg(originX, 0);
    const CRect r(1 + originX, 1, 7 + originX, 7);
    s.dc.DrawFocusRect(&r);
    s.dc.SetWindowOrg(0, 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // The outline covers device pixels 1 to 6, because the rectangle's right and bottom edges
        // (7) are exclusive.
        const bool outline = x >= 1 && x <= 6 && y >= 1 && y <= 6 && (x == 1 || x == 6 || y == 1 || y == 6);
        // Black where x + y is even. For example, (1,1) is black and (2,1) stays white.
        const COLORREF want = outline && (x + y) % 2 == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255);
        EXPECT_EQ(s.dc.GetPixel(x, y), want) << "origin " << originX << " at " << x << "," << y;
      }
  }
}

TEST(WindowDrawing, DrawEdgeUsesTheSystemColoursAndAdjusts) {
  MemSurface<CDC> s(10, 10);
  CRect r(0, 0, 10, 10);
  // A sunken edge is two pixels deep on each side. BF_ADJUST moves the rectangle inward by that
  // depth, so 0..10 becomes 2..8.
  s.dc.DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  EXPECT_EQ(r, CRect(2, 2, 8, 8));
  EXPECT_EQ(s.dc.GetPixel(0, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(s.dc.GetPixel(9, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(s.dc.GetPixel(1, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(s.dc.GetPixel(8, 5), GetSysColor(COLOR_3DLIGHT));
}

TEST(WindowDrawing, EmptyOrInvertedRectanglesDrawNothing) {
  struct Case {
    const char* name;
    int w, h;
  };
  // The width, the height or both are zero or negative; fill, frame and focus rectangle must all
  // leave the surface white.
  for (const Case& c : {Case{"zero", 0, 0}, Case{"flat", 3, 0}, Case{"inverted", -3, -2},
                        Case{"narrow-inverted", -1, 3}}) {
    MemSurface<CDC> s(8, 8);
    CBrush black(RGB(0, 0, 0));
    const CRect r(4, 4, 4 + c.w, 4 + c.h);
    s.dc.FillRect(&r, &black);
    s.dc.FrameRect(&r, &black);
    s.dc.DrawFocusRect(&r);
    EXPECT_EQ(s.Count(RGB(255, 255, 255)), 64) << c.name;
  }
}

TEST(WindowDrawing, ADeletedBrushFillsNothing) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_TRUE(DeleteObject(brush));
  HDC dc = CreateCompatibleDC(nullptr);
  RECT r{0, 0, 1, 1};
  EXPECT_FALSE(FillRect(dc, &r, brush));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(SystemTables, ClassicColoursAndMetrics) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 36, 106));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  LOGBRUSH lb{};
  GetObject(GetSysColorBrush(COLOR_BTNSHADOW), sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, RGB(128, 128, 128));
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  MemSurface<CDC> s(4, 4);
  const RECT r{0, 0, 4, 4};
  // A system colour index plus one, passed in place of a brush, fills with that system colour.
  FillRect(s.dc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  EXPECT_EQ(s.dc.GetPixel(2, 2), RGB(212, 208, 200));
}

}  // namespace
