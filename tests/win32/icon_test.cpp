// Icons through their masks, DrawState with DST_ICON, and image lists with
// their mask colour and out-of-range indices.

#include <gtest/gtest.h>

#include <iterator>


#include "platform/win32/application.h"
#include "platform/win32/draw/draw.h"
#include "platform/win32/icon/icon.h"
#include "platform/win32/gdi/gdi_qt.h"
#include "platform/win32/system/system_colours.h"
#include "tests/support/gdi_fixture.h"
#include "tests/support/snapshot_file.h"

namespace {

// Background for the icon tests; no icon in this file uses this colour.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// Fills backgrounds and marks the pixels that must come out transparent; no image in this file
// uses it as a visible colour.
constexpr COLORREF kKey = RGB(255, 0, 255);

// A 4 x 4 red icon whose top-left pixel is transparent.
HICON RedIcon() {
  CBitmap color, mask;
  // A 32-bit colour bitmap created without initial bits; every pixel is painted below.
  color.CreateBitmap(4, 4, 1, 32, nullptr);
  // One bit per pixel: a mask bit of 1 keeps the screen, and 0 lets the colour bitmap replace it.
  mask.CreateBitmap(4, 4, 1, 1, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // The DC's own bitmap is kept so that it can be selected back once both bitmaps are painted.
  CBitmap* old = dc.SelectObject(&color);
  dc.FillSolidRect(0, 0, 4, 4, kRed);
  // The colour under the transparent pixel must be black. The screen is ANDed with mask bit 1 and
  // XORed with 0, so the screen comes through unchanged.
  dc.SetPixel(0, 0, RGB(0, 0, 0));
  dc.SelectObject(&mask);
  // BLACKNESS clears every mask bit, so the other 15 pixels replace whatever lies under them.
  dc.PatBlt(0, 0, 4, 4, BLACKNESS);
  // White sets the mask bit for the one transparent pixel.
  dc.SetPixel(0, 0, RGB(255, 255, 255));
  // Selecting the old bitmap releases the mask from the DC before the mask is handed to
  // CreateIconIndirect.
  dc.SelectObject(old);
  // The fields are fIcon = TRUE, hotspot (0, 0), then the mask and the colour bitmap.
  ICONINFO info{TRUE, 0, 0, static_cast<HBITMAP>(mask.m_hObject), static_cast<HBITMAP>(color.m_hObject)};
  // Null on failure. Otherwise the caller owns the icon and ends it with DestroyIcon.
  return CreateIconIndirect(&info);
}

TEST(Icon, DrawsThroughItsMaskAndOverAFlickerFreeBrush) {
  HICON icon = RedIcon();
  ASSERT_TRUE(icon);
  // 12 x 6 leaves room for two 4 x 4 icons, at x = 1 and at x = 6.
  MemSurface<CDC> s(12, 6);
  s.dc.FillSolidRect(0, 0, 12, 6, kGreen);
  // Width and height 0 with DI_NORMAL draw the icon at its own 4 x 4 size.
  ASSERT_TRUE(DrawIconEx(s.dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(s.dc.GetPixel(1, 1), kGreen) << "transparent";
  EXPECT_EQ(s.dc.GetPixel(2, 2), kRed);
  // 16 pixels less the one transparent pixel: 15. This also shows nothing red fell outside the
  // icon.
  EXPECT_EQ(s.Count(kRed), 15);
  CBrush blue(kBlue);
  // With a brush, the area behind the icon is filled from the brush first. The transparent pixel
  // therefore shows blue, not the green surface.
  ASSERT_TRUE(DrawIconEx(s.dc, 6, 1, icon, 4, 4, 0, static_cast<HBRUSH>(blue.m_hObject), DI_NORMAL));
  EXPECT_EQ(s.dc.GetPixel(6, 1), kBlue) << "the brush behind the transparent pixel";
  EXPECT_EQ(s.dc.GetPixel(7, 2), kRed);

  ICONINFO info{};
  // GetIconInfo returns bitmaps that the caller must delete, which happens just below.
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bm{};
  ASSERT_TRUE(GetObject(info.hbmColor, sizeof(bm), &bm));
  EXPECT_EQ(bm.bmWidth, 4);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  EXPECT_TRUE(DestroyIcon(icon));
  // The second DestroyIcon on the same handle fails because the handle no longer names an icon.
  EXPECT_FALSE(DestroyIcon(icon)) << "a stale handle";
  EXPECT_FALSE(DrawIconEx(s.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST(Icon, DrawStateShowsAnIconPlainOrDisabled) {
  qv::Application();
  HICON icon = RedIcon();
  MemSurface<CDC> s(12, 8);
  s.dc.FillSolidRect(0, 0, 12, 8, kGreen);
  // For DST_ICON the icon travels in lData. Size 0, 0 takes the icon's own size, and the icon is
  // drawn at (1, 1).
  ASSERT_TRUE(DrawStateA(s.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 1, 1, 0, 0, DST_ICON));
  EXPECT_EQ(s.dc.GetPixel(1, 1), kGreen) << "transparent pixels stay";
  // (4, 4) is the icon's bottom-right pixel: 1 + 3 on each axis.
  EXPECT_EQ(s.dc.GetPixel(4, 4), kRed);
  ASSERT_TRUE(DrawStateA(s.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 6, 1, 0, 0, DST_ICON | DSS_DISABLED));
  // (7, 2) is icon pixel (1, 1) of the copy drawn at (6, 1).
  EXPECT_EQ(s.dc.GetPixel(7, 2), GetSysColor(COLOR_BTNSHADOW)) << "the shape in the shadow colour";
  // (10, 5) lies one past the icon's bottom-right corner (6 + 4, 1 + 4). Only the highlight,
  // offset by one, reaches it.
  EXPECT_EQ(s.dc.GetPixel(10, 5), GetSysColor(COLOR_BTNHIGHLIGHT)) << "its highlight one pixel down and right";
  EXPECT_EQ(s.dc.GetPixel(6, 1), kGreen);
  DestroyIcon(icon);
  // The destroyed icon's handle makes DrawStateA fail.
  EXPECT_FALSE(DrawStateA(s.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 1, 1, 0, 0, DST_ICON));
}

TEST(ImageList, TheMaskColourIsTransparentAndBadIndicesFailSafely) {
  qv::Application();
  // A strip of three 4 x 4 images: red, green, blue, each with a key-coloured corner.
  CBitmap strip;
  // 12 x 4 holds three 4 x 4 cells side by side.
  strip.CreateBitmap(12, 4, 1, 32, nullptr);
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&strip);
    const COLORREF colours[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
      // Cell i spans x = 4i to 4i + 3, and its top-left pixel becomes the key.
      dc.FillSolidRect(4 * i, 0, 4, 4, colours[i]);
      dc.SetPixel(4 * i, 0, kKey);
    }
    // The strip is taken back out of this DC before it is handed to the list.
    dc.SelectObject(old);
  }
  CImageList list;
  // Arguments: 4 x 4 images, 3 preallocated, growth 0. ILC_MASK gives each image a mask for the
  // key colour to land in.
  ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32 | ILC_MASK, 3, 0));
  // The strip is cut into 12 / 4 = 3 images. Add returns the index of the first one, 0.
  EXPECT_EQ(list.Add(&strip, kKey), 0);
  EXPECT_EQ(list.GetImageCount(), 3);

  MemSurface<CDC> s(8, 8);
  s.dc.FillSolidRect(0, 0, 8, 8, RGB(255, 255, 255));
  // Index 2 is the blue cell, drawn with its top-left at (2, 2).
  ASSERT_TRUE(list.Draw(&s.dc, 2, CPoint(2, 2), ILD_TRANSPARENT));
  // (2, 2) is the blue image's key corner.
  EXPECT_EQ(s.dc.GetPixel(2, 2), RGB(255, 255, 255)) << "the key colour is transparent";
  EXPECT_EQ(s.dc.GetPixel(3, 3), kBlue);
  // 16 pixels less the key corner: 15.
  EXPECT_EQ(s.Count(kBlue), 15);

  // 3 is one past the last index of a 3-image list; -1 and 1000 are also out of range.
  for (int bad : {3, -1, 1000}) {
    EXPECT_FALSE(list.Draw(&s.dc, bad, CPoint(0, 0), ILD_NORMAL)) << bad;
    EXPECT_EQ(ImageList_GetIcon(list, bad, ILD_NORMAL), nullptr) << bad;
  }
  EXPECT_EQ(s.Count(kBlue), 15) << "nothing drawn for them";

  // The returned icon is new, and the caller destroys it after use.
  HICON green = ImageList_GetIcon(list, 1, ILD_NORMAL);
  ASSERT_TRUE(green);
  ASSERT_TRUE(DrawIconEx(s.dc, 0, 0, green, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(s.dc.GetPixel(1, 1), kGreen);
  DestroyIcon(green);

  // The handle is kept so it can be used after the object has deleted its list.
  HIMAGELIST handle = list.m_hImageList;
  EXPECT_TRUE(list.DeleteImageList());
  // A deleted list reports 0 images.
  EXPECT_EQ(ImageList_GetImageCount(handle), 0);
  EXPECT_FALSE(ImageList_Draw(handle, 0, s.dc, 0, 0, ILD_NORMAL)) << "a stale list";
}

}  // namespace

namespace {

struct Rgb {
  int r, g, b;
};
Rgb RgbOf(COLORREF c) { return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}; }
bool IsWhite(COLORREF c) { return c == RGB(255, 255, 255); }
// These checks test ranges, not exact values, so shaded pixels of the system icons still match.
bool IsRed(COLORREF c) { return RgbOf(c).r > 150 && RgbOf(c).g < 90 && RgbOf(c).b < 90; }
bool IsYellow(COLORREF c) { return RgbOf(c).r > 200 && RgbOf(c).g > 180 && RgbOf(c).b < 80; }
bool IsBlue(COLORREF c) { return RgbOf(c).b > 180 && RgbOf(c).r < 60 && RgbOf(c).g < 60; }
bool IsBlack(COLORREF c) { return RgbOf(c).r < 40 && RgbOf(c).g < 40 && RgbOf(c).b < 40; }
bool IsNavy(COLORREF c) { return RgbOf(c).b > 110 && RgbOf(c).r < 40 && RgbOf(c).g < 60; }

}  // namespace

// The system icons in the classic look: a white window under a navy
// caption (the application), a red disc with a white cross, a yellow
// triangle with a black "!", white bubbles with a blue "?" and "i";
// transparent round them, shared, and none for other names.
TEST(SystemIcons, TheSystemIconsAreTheirClassicShapes) {
  qv::Application();
  // Each case probes two pixels, at and at2, relative to the icon's left edge, and each probe has
  // its own colour test.
  struct Case {
    LPCSTR name;
    POINT at;
    bool (*inside)(COLORREF);
    POINT at2;
    bool (*inside2)(COLORREF);
  } cases[] = {
      {IDI_APPLICATION, {16, 20}, IsWhite, {4, 6}, IsNavy},
      {IDI_HAND, {16, 16}, IsWhite, {16, 4}, IsRed},
      {IDI_EXCLAMATION, {15, 12}, IsBlack, {8, 26}, IsYellow},
      {IDI_QUESTION, {15, 19}, IsBlue, {6, 12}, IsWhite},
      {IDI_ASTERISK, {15, 14}, IsBlue, {6, 12}, IsWhite},
  };
  constexpr int kCount = static_cast<int>(std::size(cases));
  // Each icon gets a 36-pixel column. The corner check at x + 31 below shows each icon is 32 wide.
  MemSurface<CDC> s(kCount * 36, 32);
  // The key colour behind the icons makes any transparent pixel show as exactly kKey.
  s.dc.FillSolidRect(0, 0, kCount * 36, 32, kKey);
  for (int i = 0; i < kCount; ++i) {
    const Case& c = cases[i];
    // Failures are labelled with the case index.
    SCOPED_TRACE(i);
    HICON icon = LoadIcon(nullptr, c.name);
    ASSERT_TRUE(icon);
    // Loading the same system icon twice returns the same handle.
    EXPECT_EQ(LoadIcon(nullptr, c.name), icon) << "shared";
    // DestroyIcon reports success on the shared icon, yet the next line still draws it.
    EXPECT_TRUE(DestroyIcon(icon));
    ASSERT_TRUE(DrawIconEx(s.dc, i * 36, 0, icon, 0, 0, 0, nullptr, DI_NORMAL)) << "still alive";
    EXPECT_TRUE(c.inside(s.dc.GetPixel(i * 36 + c.at.x, c.at.y)));
    EXPECT_TRUE(c.inside2(s.dc.GetPixel(i * 36 + c.at2.x, c.at2.y)));
    // The top-left and top-right corners, (0, 0) and (31, 0), must keep the key colour.
    EXPECT_EQ(s.dc.GetPixel(i * 36, 0), kKey) << "transparent at the corner";
    EXPECT_EQ(s.dc.GetPixel(i * 36 + 31, 0), kKey);
  }
  // Writes the row of five icons out as a picture file.
  qv::testing::SavePicture(qv::ToQImage(s.dc.m_hDC), "system_icons");
  // 1 names none of the system icons, so LoadIcon returns null.
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(1)), nullptr);
  // A non-null instance is searched instead of the system icons, so IDI_HAND is not found.
  EXPECT_EQ(LoadIcon(reinterpret_cast<HINSTANCE>(1), IDI_HAND), nullptr);
}
