// Raster operations, conversions between colour and monochrome, lines,
// shapes, clipping and the handling of objects by the DCs.

#include <cstring>
#include <string>

#include "tests/support/gdi_fixture.h"

namespace {

// With P = F0, S = CC and D = AA in every channel, bit i of each channel
// meets exactly the combination (P, S, D) of index i: the result is the code.
TEST(RasterOps, EveryTernaryCodeFollowsItsTruthTable) {
  MemSurface dst(1, 1), src(1, 1);
  CBrush pattern(RGB(0xF0, 0xF0, 0xF0));
  dst.dc.SelectObject(&pattern);
  src.dc.SetPixel(0, 0, RGB(0xCC, 0xCC, 0xCC));
  for (int code = 0; code < 256; ++code) {
    dst.dc.SetPixel(0, 0, RGB(0xAA, 0xAA, 0xAA));
    ASSERT_TRUE(dst.dc.BitBlt(0, 0, 1, 1, &src.dc, 0, 0, static_cast<DWORD>(code) << 16));
    // Example: SRCAND has code 0x88, and S AND D is 0xCC & 0xAA = 0x88 in each channel, so the
    // pixel reads RGB(0x88, 0x88, 0x88).
    ASSERT_EQ(dst.dc.GetPixel(0, 0), RGB(code, code, code)) << "code " << code;
  }
  // Putting the stock brush back releases the local pattern brush before it is destroyed at the
  // end of scope.
  dst.dc.SelectObject(GetStockObject(WHITE_BRUSH));
}

struct NamedRop {
  DWORD rop;
  BYTE code;
};
class NamedRops : public ::testing::TestWithParam<NamedRop> {};
TEST_P(NamedRops, CarryTheirCodeAndWorkThroughBitBltAndPatBlt) {
  const NamedRop c = GetParam();
  // Bits 16 to 23 of a raster-operation value hold its ternary code; for SRCCOPY that byte is
  // 0xCC.
  EXPECT_EQ((c.rop >> 16) & 0xFF, c.code);
  MemSurface dst(2, 1), src(2, 1);
  CBrush pattern(RGB(0xF0, 0xF0, 0xF0));
  dst.dc.SelectObject(&pattern);
  src.dc.SetPixel(0, 0, RGB(0xCC, 0xCC, 0xCC));
  dst.dc.SetPixel(0, 0, RGB(0xAA, 0xAA, 0xAA));
  EXPECT_TRUE(dst.dc.BitBlt(0, 0, 1, 1, &src.dc, 0, 0, c.rop));
  EXPECT_EQ(dst.dc.GetPixel(0, 0), RGB(c.code, c.code, c.code));
  // The blit covers only x = 0, so x = 1 must keep the surface's initial white.
  EXPECT_EQ(dst.dc.GetPixel(1, 0), RGB(255, 255, 255)) << "outside the blit";
  // Code bits 7, 6, 3 and 2 are the results where S is 1 (mask 0xCC), and bits 5, 4, 1 and 0 are
  // where S is 0 (mask 0x33); shifting the first group down by 2 lines each up with its S = 0
  // twin. If they match, the result ignores the source. Example: PATINVERT 0x5A gives 0x48 >> 2 =
  // 0x12 and 0x5A & 0x33 = 0x12, so no source; SRCCOPY gives 0x33 against 0, so it needs one.
  const bool usesSource = ((c.code & 0xCC) >> 2) != (c.code & 0x33);
  dst.dc.SetPixel(0, 0, RGB(0xAA, 0xAA, 0xAA));
  // PatBlt has no source, so it must refuse any code that reads one.
  EXPECT_EQ(dst.dc.PatBlt(0, 0, 1, 1, c.rop), usesSource ? FALSE : TRUE);
  if (!usesSource) {
    EXPECT_EQ(dst.dc.GetPixel(0, 0), RGB(c.code, c.code, c.code));
  }
  dst.dc.SelectObject(GetStockObject(WHITE_BRUSH));
}
INSTANTIATE_TEST_SUITE_P(Table, NamedRops,
                         ::testing::Values(NamedRop{SRCCOPY, 0xCC}, NamedRop{SRCAND, 0x88},
                                           NamedRop{SRCPAINT, 0xEE}, NamedRop{SRCINVERT, 0x66},
                                           NamedRop{PATCOPY, 0xF0}, NamedRop{PATINVERT, 0x5A},
                                           NamedRop{DSTINVERT, 0x55}, NamedRop{BLACKNESS, 0x00},
                                           NamedRop{WHITENESS, 0xFF}, NamedRop{0xE20746, 0xE2},
                                           NamedRop{0xB8074A, 0xB8}));

TEST(RasterOps, MaskedImageComposesWithSrcAndThenSrcPaint) {
  // The transparent-bitmap idiom: mask (white = keep) AND, then image OR.
  MemSurface dst(2, 1), mask(2, 1), image(2, 1);
  dst.dc.FillSolidRect(0, 0, 2, 1, RGB(10, 20, 30));
  mask.dc.SetPixel(0, 0, RGB(0, 0, 0));  // pixel 0 opaque, pixel 1 transparent
  image.dc.SetPixel(0, 0, RGB(200, 100, 50));
  image.dc.SetPixel(1, 0, RGB(0, 0, 0));
  // The AND blit zeroes pixel 0, where the mask is black, and keeps pixel 1 under white; the OR
  // blit then adds the image, which is black, and so changes nothing, at pixel 1.
  dst.dc.BitBlt(0, 0, 2, 1, &mask.dc, 0, 0, SRCAND);
  dst.dc.BitBlt(0, 0, 2, 1, &image.dc, 0, 0, SRCPAINT);
  EXPECT_EQ(dst.dc.GetPixel(0, 0), RGB(200, 100, 50));
  EXPECT_EQ(dst.dc.GetPixel(1, 0), RGB(10, 20, 30));
}

TEST(RasterOps, ColourToMonochromeAndBack) {
  MemSurface colour(3, 1);
  colour.dc.SetPixel(0, 0, RGB(1, 2, 3));
  colour.dc.SetPixel(1, 0, RGB(0, 0, 0));
  colour.dc.SetPixel(2, 0, RGB(255, 255, 255));
  colour.dc.SetBkColor(RGB(1, 2, 3));  // the background colour becomes white, all else black
  CGdiDC mono;
  mono.CreateCompatibleDC(nullptr);
  CBitmap bits;
  ASSERT_TRUE(bits.CreateCompatibleBitmap(&mono, 3, 1));  // still the 1x1 default: monochrome
  BITMAP bm{};
  bits.GetBitmap(&bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  CBitmap* old = mono.SelectObject(&bits);
  mono.BitBlt(0, 0, 3, 1, &colour.dc, 0, 0, SRCCOPY);
  // Pixel 0 matches the source's background colour and so becomes white; the black and white
  // source pixels both become black.
  EXPECT_EQ(mono.GetPixel(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(mono.GetPixel(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(mono.GetPixel(2, 0), RGB(0, 0, 0));
  // Back: 0 bits take the text colour, 1 bits the background colour of the destination.
  MemSurface back(3, 1);
  back.dc.SetTextColor(RGB(9, 8, 7));
  back.dc.SetBkColor(RGB(70, 80, 90));
  back.dc.BitBlt(0, 0, 3, 1, &mono, 0, 0, SRCCOPY);
  // Mono pixel 0 is a 1 bit, so it takes the destination's background colour; the 0 bits at 1 and
  // 2 take its text colour.
  EXPECT_EQ(back.dc.GetPixel(0, 0), RGB(70, 80, 90));
  EXPECT_EQ(back.dc.GetPixel(1, 0), RGB(9, 8, 7));
  EXPECT_EQ(back.dc.GetPixel(2, 0), RGB(9, 8, 7));
  mono.SelectObject(old);
}

TEST(RasterOps, StretchBltScalesAndMirrors) {
  MemSurface src(2, 1), dst(4, 2);
  src.dc.SetPixel(0, 0, RGB(255, 0, 0));
  src.dc.SetPixel(1, 0, RGB(0, 0, 255));
  // Each source pixel covers a 2 x 2 block: x 0 and 1 are red, x 2 and 3 are blue, on both rows.
  dst.dc.StretchBlt(0, 0, 4, 2, &src.dc, 0, 0, 2, 1, SRCCOPY);
  const COLORREF want[4] = {RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 255)};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(dst.dc.GetPixel(x, 0), want[x]);
    EXPECT_EQ(dst.dc.GetPixel(x, 1), want[x]);
  }
  // A negative width runs from x = 4 back towards 0, so destination x reads source column 1 - x /
  // 2 and the order is reversed.
  dst.dc.StretchBlt(4, 0, -4, 1, &src.dc, 0, 0, 2, 1, SRCCOPY);  // spans 0..3
  for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.dc.GetPixel(x, 0), want[3 - x]);
}

TEST(RasterOps, CopyLeavesPixelsWithoutSourceAndOutsideTheClipAlone) {
  MemSurface src(2, 2), dst(5, 5);
  src.dc.FillSolidRect(0, 0, 2, 2, RGB(10, 20, 30));
  dst.dc.IntersectClipRect(0, 0, 5, 2);
  // The source starts one pixel above and left of its bitmap.
  ASSERT_TRUE(dst.dc.BitBlt(0, 0, 5, 5, &src.dc, -1, -1, SRCCOPY));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      // Destination (x, y) reads source (x - 1, y - 1), so only x and y of 1 or 2 have a source
      // pixel; the clip keeps y < 2, which leaves (1, 1) and (2, 1).
      const bool copied = y == 1 && (x == 1 || x == 2);
      EXPECT_EQ(dst.dc.GetPixel(x, y) == RGB(10, 20, 30), copied) << x << ", " << y;
    }
  dst.dc.SelectClipRgn(nullptr);
  // 25 pixels less the 2 copied leaves 23 white, so pixels with no source were not painted at all.
  EXPECT_EQ(dst.Count(RGB(255, 255, 255)), 23);
}

TEST(RasterOps, OverlappingBlitWithinOneSurfaceMovesThePicture) {
  MemSurface s(4, 1);
  for (int x = 0; x < 4; ++x) s.dc.SetPixel(x, 0, RGB(x * 10, 0, 0));
  // The copy must act as if it read the whole source before writing: starting from 0, 10, 20, 30
  // the result is 0, 0, 10, 20, where a naive left-to-right copy would give 0, 0, 0, 0.
  s.dc.BitBlt(1, 0, 3, 1, &s.dc, 0, 0, SRCCOPY);
  for (int x = 1; x < 4; ++x) EXPECT_EQ(s.dc.GetPixel(x, 0), RGB((x - 1) * 10, 0, 0));
}

struct LineCase {
  POINT from, to;
};
class Lines : public ::testing::TestWithParam<LineCase> {};
TEST_P(Lines, LineToLeavesTheEndPointOut) {
  const LineCase c = GetParam();
  MemSurface s(12, 12);
  s.dc.MoveTo(c.from);
  s.dc.LineTo(c.to);
  const COLORREF black = RGB(0, 0, 0);
  // When the two points are the same nothing is drawn, so the start pixel is checked only for a
  // real line.
  if (CPoint(c.from) != c.to) {
    EXPECT_EQ(s.dc.GetPixel(c.from), black);
  }
  EXPECT_EQ(s.dc.GetPixel(c.to), RGB(255, 255, 255));
  // With the end point left out, a line covers max(|dx|, |dy|) pixels: (10, 1) to (2, 5) gives dx
  // = 8 and dy = 4, so 8 black pixels; the degenerate case gives 0.
  EXPECT_EQ(s.Count(black), std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y)));
  // MoveTo returns the previous current position, which LineTo must have left at the end point.
  EXPECT_EQ(s.dc.MoveTo(0, 0), CPoint(c.to)) << "the pen ends where the line does";
}
INSTANTIATE_TEST_SUITE_P(Table, Lines,
                         ::testing::Values(LineCase{{1, 1}, {9, 1}}, LineCase{{9, 2}, {1, 2}},
                                           LineCase{{3, 0}, {3, 10}}, LineCase{{0, 0}, {10, 10}},
                                           LineCase{{10, 1}, {2, 5}}, LineCase{{5, 5}, {5, 5}}));

TEST(Shapes, PolygonAndEllipseStayInsideTheirBounds) {
  MemSurface s(20, 20);
  CBrush green(RGB(0, 255, 0));
  CBrush* old = s.dc.SelectObject(&green);
  const POINT tri[] = {{2, 2}, {17, 2}, {2, 17}};
  s.dc.Polygon(tri, 3);
  const RECT ink = s.Ink();
  EXPECT_EQ(ink.left, 2);
  EXPECT_EQ(ink.top, 2);
  // The vertices span 2 to 17 on both axes, so the ink may reach at most 18 here.
  EXPECT_LE(ink.right, 18);
  EXPECT_LE(ink.bottom, 18);
  EXPECT_GT(s.Count(RGB(0, 255, 0)), 60);
  // (15, 15) lies past the hypotenuse, where x + y = 19, so it stays white.
  EXPECT_EQ(s.dc.GetPixel(15, 15), RGB(255, 255, 255));
  s.dc.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
  s.dc.Ellipse(4, 4, 14, 10);
  const RECT e = s.Ink();
  EXPECT_EQ(e.left, 4);
  EXPECT_EQ(e.top, 4);
  EXPECT_EQ(e.right, 14);
  EXPECT_EQ(e.bottom, 10);
  // The ellipse fills its box 4..14 by 4..10, but its curve leaves the box corner (4, 4) white;
  // its centre, (9, 7), is filled.
  EXPECT_EQ(s.dc.GetPixel(4, 4), RGB(255, 255, 255)) << "corners stay out";
  EXPECT_EQ(s.dc.GetPixel(9, 7), RGB(0, 255, 0));
  s.dc.SelectObject(old);
}

// A concave outline: the interior alternates in and out at each crossing, so
// the notch of a U stays unfilled.
TEST(Shapes, PolygonLeavesTheNotchOfAConcaveOutline) {
  MemSurface s(10, 10);
  CBrush green(RGB(0, 255, 0));
  CBrush* old = s.dc.SelectObject(&green);
  const POINT u[] = {{1, 1}, {9, 1}, {9, 9}, {6, 9}, {6, 4}, {4, 4}, {4, 9}, {1, 9}};
  s.dc.Polygon(u, 8);
  EXPECT_EQ(s.dc.GetPixel(2, 6), RGB(0, 255, 0));
  EXPECT_EQ(s.dc.GetPixel(7, 6), RGB(0, 255, 0));
  // The notch spans x 4 to 6 below y = 4; (5, 7) lies inside it, between the two arms that are
  // sampled at (2, 6) and (7, 6).
  EXPECT_EQ(s.dc.GetPixel(5, 7), RGB(255, 255, 255)) << "the notch";
  s.dc.SelectObject(old);
}

TEST(Shapes, Draw3dRectAndFillSolidRectLeaveTheBackgroundColourAsMfcDoes) {
  MemSurface s(6, 6);
  s.dc.Draw3dRect(0, 0, 6, 6, RGB(255, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(s.dc.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(s.dc.GetPixel(4, 0), RGB(255, 0, 0));
  // The top edge runs over x 0 to 4 in the first colour, and the right edge, in the second colour,
  // covers the whole column x = 5, including y = 0.
  EXPECT_EQ(s.dc.GetPixel(5, 0), RGB(0, 0, 255)) << "top-right corner belongs to the right edge";
  EXPECT_EQ(s.dc.GetPixel(0, 5), RGB(0, 0, 255));
  EXPECT_EQ(s.dc.GetPixel(2, 2), RGB(255, 255, 255));
  // The DC's background colour is left at the second colour afterwards.
  EXPECT_EQ(s.dc.GetBkColor(), RGB(0, 0, 255));
}

struct ClipCase {
  const char* name;
  int mode;  // RGN_ mode of the second rectangle against the first
  POINT in, out;
};
class Clipping : public ::testing::TestWithParam<ClipCase> {};
TEST_P(Clipping, FillsTouchOnlyTheClipRegion) {
  const ClipCase c = GetParam();
  MemSurface s(20, 10);
  CRgn a, b;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateRectRgn(5, 0, 15, 10);
  // With a = 0..10 and b = 5..15 across the full height: AND keeps 5..10, OR 0..15, DIFF 0..5 and
  // XOR 0..5 plus 10..15; each case's in and out points fall on either side of those spans.
  a.CombineRgn(&a, &b, c.mode);
  s.dc.SelectClipRgn(&a);
  CBrush red(RGB(255, 0, 0));
  const CRect all(0, 0, 20, 10);
  CBrush* old = s.dc.SelectObject(&red);
  s.dc.PatBlt(all.left, all.top, all.Width(), all.Height(), PATCOPY);
  s.dc.SelectObject(old);
  EXPECT_EQ(s.dc.GetPixel(c.in), RGB(255, 0, 0)) << c.name;
  // Removing the clip before reading does not change the pixels; it only confirms that the fill
  // left the out point white.
  s.dc.SelectClipRgn(nullptr);
  EXPECT_EQ(s.dc.GetPixel(c.out), RGB(255, 255, 255)) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Table, Clipping,
                         ::testing::Values(ClipCase{"and", RGN_AND, {7, 5}, {2, 5}},
                                           ClipCase{"or", RGN_OR, {12, 5}, {17, 5}},
                                           ClipCase{"diff", RGN_DIFF, {2, 5}, {7, 5}},
                                           ClipCase{"xor", RGN_XOR, {12, 5}, {7, 5}}));

TEST(Clipping, ClipBoxIsLogicalAndFollowsTheWindowOrigin) {
  MemSurface s(20, 20);
  s.dc.IntersectClipRect(5, 6, 15, 16);
  s.dc.SetWindowOrg(5, 6);
  CRect box;
  EXPECT_EQ(s.dc.GetClipBox(&box), SIMPLEREGION);
  // The clip is device 5..15 by 6..16; with the window origin at (5, 6), logical = device +
  // origin, so the box reads 10..20 by 12..22.
  EXPECT_EQ(box, CRect(10, 12, 20, 22));
  s.dc.FillSolidRect(0, 0, 100, 100, RGB(0, 0, 0));
  s.dc.SetWindowOrg(0, 0);
  s.dc.SelectClipRgn(nullptr);
  // The 100-by-100 fill is cut to the 10 x 10 clip, giving exactly 100 black pixels starting at
  // device (5, 6).
  EXPECT_EQ(s.Count(RGB(0, 0, 0)), 100);
  EXPECT_EQ(s.dc.GetPixel(4, 6), RGB(255, 255, 255));
  EXPECT_EQ(s.dc.GetPixel(5, 6), RGB(0, 0, 0));
}

TEST(Objects, SelectObjectReturnsWhatItDisplaced) {
  MemSurface s(2, 2);
  CPen a(PS_SOLID, 1, RGB(1, 1, 1)), b(PS_SOLID, 1, RGB(2, 2, 2));
  CPen* first = s.dc.SelectObject(&a);
  ASSERT_NE(first, nullptr);
  // A fresh DC starts with the stock black pen, and SelectObject hands it back when the first pen
  // displaces it.
  EXPECT_EQ(first->m_hObject, GetStockObject(BLACK_PEN));
  EXPECT_EQ(s.dc.SelectObject(&b), &a);
  EXPECT_EQ(s.dc.SelectObject(first), &b);
  CFont font;
  font.CreatePointFont(90, "Arial");
  CFont* oldFont = s.dc.SelectObject(&font);
  EXPECT_EQ(oldFont->m_hObject, GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(s.dc.SelectObject(oldFont), &font);
  // A bitmap lives in one DC at a time.
  CGdiDC other;
  other.CreateCompatibleDC(&s.dc);
  // s.bitmap is already selected into s.dc, so a second DC cannot take it and the call returns
  // null.
  EXPECT_EQ(other.SelectObject(&s.bitmap), nullptr);
  EXPECT_EQ(s.dc.SelectObject(GetStockObject(NULL_BRUSH)), GetStockObject(WHITE_BRUSH)) << "a DC starts with the white brush";
}

TEST(Objects, StaleAndForeignHandlesFailWithoutHarm) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush));
  HDC dc = CreateCompatibleDC(nullptr);
  // A deleted brush can no longer be selected, and a DC deleted once fails on the second try and
  // on any later drawing query.
  EXPECT_EQ(SelectObject(dc, brush), nullptr);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  // DeleteObject reports success for a stock pen, yet the next line shows the pen is still a valid
  // object.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "stock objects are never deleted";
  EXPECT_NE(GetObjectType(GetStockObject(BLACK_PEN)), 0u);
}

// The allocator hands a freed object's memory to the next one at once in a
// Release build: a handle must name the object, not the memory.
// A face name longer than LOGFONT holds keeps its first 31 bytes, whichever
// way the font is made.
TEST(Objects, LongFaceNamesKeepTheirFirst31Bytes) {
  const std::string face(40, 'F');
  CFont made, pointFont;
  ASSERT_TRUE(made.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str()));
  ASSERT_TRUE(pointFont.CreatePointFont(90, face.c_str()));
  for (CFont* font : {&made, &pointFont}) {
    LOGFONTA back{};
    ASSERT_TRUE(font->GetLogFont(&back));
    // LOGFONT's face field holds 32 bytes including the terminator, so 31 'F' characters remain.
    EXPECT_EQ(std::string(back.lfFaceName), face.substr(0, 31));
  }
  // The stock fonts' own names fit whole.
  LOGFONTA gui{};
  ASSERT_TRUE(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui));
  EXPECT_STREQ(gui.lfFaceName, "MS Shell Dlg");
}

TEST(Objects, AHandleOnceDeletedNeverComesBack) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HDC dc = CreateCompatibleDC(nullptr);
  HRGN rgn = CreateRectRgn(0, 0, 2, 2);
  ASSERT_TRUE(DeleteObject(brush));
  ASSERT_TRUE(DeleteDC(dc));
  ASSERT_TRUE(DeleteObject(rgn));
  // Over 200 rounds of creating and deleting brushes, DCs and regions, no new handle may equal one
  // that was deleted earlier, and no DC may share a value with a brush.
  for (int i = 0; i < 200; ++i) {
    HBRUSH b = CreateSolidBrush(RGB(4, 5, 6));
    HDC d = CreateCompatibleDC(nullptr);
    HRGN r = CreateRectRgn(0, 0, 1, 1);
    EXPECT_NE(b, brush);
    EXPECT_NE(d, dc);
    EXPECT_NE(r, rgn);
    EXPECT_NE(reinterpret_cast<void*>(d), reinterpret_cast<void*>(b)) << "a DC is never an object";
    DeleteObject(b);
    DeleteDC(d);
    DeleteObject(r);
  }
  EXPECT_EQ(GetObjectType(brush), 0u);
  EXPECT_EQ(GetObjectType(rgn), 0u);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  HDC live = CreateCompatibleDC(nullptr);
  // In this implementation a live DC handle is not an object handle, so GetObjectType answers 0
  // for it.
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(live)), 0u) << "a DC handle is no object handle";
  DeleteDC(live);
}

TEST(Objects, DeletingASelectedBitmapWaitsUntilItIsDeselected) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(nullptr, 4, 4);
  HGDIOBJ old = SelectObject(dc, bmp);
  // Deleting a bitmap still selected into a DC succeeds at once, but the bitmap stays usable;
  // SetPixel returns the colour it set.
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_EQ(SetPixel(dc, 1, 1, RGB(5, 6, 7)), RGB(5, 6, 7)) << "still drawable";
  SelectObject(dc, old);
  // Selecting the old bitmap back releases the deleted one, which then disappears.
  EXPECT_EQ(GetObjectType(bmp), 0u) << "gone once let go";
  DeleteDC(dc);
}

struct EmptyCase {
  const char* name;
  int w, h;
};
class EmptyAreas : public ::testing::TestWithParam<EmptyCase> {};
TEST_P(EmptyAreas, NeverDrawAndNeverCrash) {
  const EmptyCase c = GetParam();
  MemSurface s(8, 8);
  const CRect r(4, 4, 4 + c.w, 4 + c.h);
  // Zero, flat or inverted sizes must draw nothing: the fill, the blit and the text all leave the
  // 8 x 8 surface fully white, 64 pixels.
  s.dc.FillSolidRect(&r, RGB(0, 0, 0));
  s.dc.BitBlt(4, 4, c.w, c.h, &s.dc, 0, 0, BLACKNESS);
  CRect t = r;
  s.dc.DrawText("x", 1, &t, DT_SINGLELINE);
  s.dc.SetBkColor(RGB(255, 255, 255));
  EXPECT_EQ(s.Count(RGB(255, 255, 255)), 64) << c.name;
  // Zero-sized bitmaps are 1 x 1 monochrome, as Windows makes them.
  CBitmap empty;
  // Negative sizes are passed as 0, so every case but the 3 x 0 one still asks for a zero-area
  // bitmap.
  ASSERT_TRUE(empty.CreateCompatibleBitmap(&s.dc, std::max(c.w, 0), std::max(c.h, 0)));
  BITMAP bm{};
  empty.GetBitmap(&bm);
  if (c.w <= 0 || c.h <= 0) {
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
  }
}
INSTANTIATE_TEST_SUITE_P(Table, EmptyAreas,
                         ::testing::Values(EmptyCase{"zero", 0, 0}, EmptyCase{"flat", 3, 0},
                                           EmptyCase{"inverted", -3, -2},
                                           EmptyCase{"narrow-inverted", -1, 3}));

TEST(Dib, ThirtyTwoBitSectionIsBottomUpAndShared) {
  BITMAPINFO info{};
  // The fields are header size 40, width 3, height 2, one plane, 32 bits, BI_RGB and 24 bytes of
  // image (3 * 2 * 4); a positive height makes the section bottom-up.
  info.bmiHeader = BITMAPINFOHEADER{40, 3, 2, 1, 32, BI_RGB, 24, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(bits, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  SetPixel(dc, 0, 0, RGB(0x11, 0x22, 0x33));
  const auto* px = static_cast<const std::uint32_t*>(bits);
  // The bottom row comes first in memory, so the top-left pixel is px[3], the first of the second
  // row; BGRA bytes read as a little-endian uint32 put red in bits 16 to 23, giving 0x112233.
  EXPECT_EQ(px[3] & 0xFFFFFFu, 0x112233u) << "the top row is the last one in memory";
  EXPECT_EQ(px[0] & 0xFFFFFFu, 0u);
  BITMAP bm{};
  GetObject(dib, sizeof bm, &bm);
  // The BITMAP reports the same bits pointer, so the DC draws straight into the memory the section
  // returned.
  EXPECT_EQ(bm.bmBits, bits);
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
}

TEST(Dib, OneBitSectionTakesItsColourTable) {
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[2];
  } info{{40, 8, 1, 1, 1, BI_RGB, 4, 0, 0, 2, 0}, {{0, 0, 255, 0}, {0, 255, 0, 0}}};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                 &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  // The high bit is the leftmost pixel, so 0x80 gives pixel 0 index 1 (green) and pixel 1 index 0
  // (red).
  static_cast<std::uint8_t*>(bits)[0] = 0x80;  // leftmost pixel index 1
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, dib);
  MemSurface dst(2, 1);
  BitBlt(dst.dc, 0, 0, 2, 1, src, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.dc.GetPixel(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(dst.dc.GetPixel(1, 0), RGB(255, 0, 0));
  SelectObject(src, old);
  DeleteObject(dib);
  DeleteDC(src);
}

TEST(Regions, CombineAndPointTest) {
  CRgn a, b, c;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateRectRgn(5, 5, 15, 15);
  c.CreateRectRgn(0, 0, 0, 0);
  // The union of two overlapping squares is not a rectangle, hence COMPLEXREGION; (12, 2) lies in
  // neither square.
  EXPECT_EQ(c.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(c.PtInRegion(12, 12));
  EXPECT_FALSE(c.PtInRegion(12, 2));
  EXPECT_EQ(c.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
  CRect box;
  c.GetRgnBox(&box);
  EXPECT_EQ(box, CRect(5, 5, 10, 10));
  EXPECT_EQ(c.CombineRgn(&a, &a, RGN_DIFF), NULLREGION);
  EXPECT_EQ(c.CombineRgn(&a, &b, RGN_XOR), COMPLEXREGION);
  // XOR drops the overlap 5..10, so (7, 7), which is in both squares, is excluded.
  EXPECT_FALSE(c.PtInRegion(7, 7));
}

TEST(Surfaces, SurfaceDcHonoursOriginAndVisibleRegion) {
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  HDC dc = qv::CreateSurfaceDC(image);
  ASSERT_NE(dc, nullptr);
  qv::SetSurfaceOrigin(dc, 2, 3);
  HRGN visible = CreateRectRgn(2, 3, 6, 6);
  qv::SetSurfaceClip(dc, visible);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  // The origin (2, 3) maps DC point (0, 0) to image pixel (2, 3), and the visible region is in
  // image coordinates, so image 2..6 by 3..6 becomes a DC clip box of 0..4 by 0..3.
  EXPECT_EQ(CRect(box), CRect(0, 0, 4, 3));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT all{-5, -5, 20, 20};
  const HGDIOBJ old = SelectObject(dc, red);
  // The pattern blit covers far more than the image, but only the visible image pixels 2..5 by
  // 3..5 turn red; (6, 5) and (1, 3) lie just outside and stay white.
  PatBlt(dc, all.left, all.top, all.right - all.left, all.bottom - all.top, PATCOPY);
  SelectObject(dc, old);
  EXPECT_EQ(image.pixel(2, 3), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(6, 5), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(1, 3), qRgb(255, 255, 255));
  HBITMAP bmp = CreateCompatibleBitmap(dc, 1, 1);
  EXPECT_EQ(SelectObject(dc, bmp), nullptr) << "no bitmap on a window DC";
  DeleteObject(bmp);
  DeleteObject(red);
  DeleteObject(visible);
  DeleteDC(dc);
}

}  // namespace
