// CMemDC_1: drawing lands on the target only at the end, at the target's
// coordinates, inside its clip box, over the target's background colour.
// COwnerDrawMenuMemDC: the same over a given rectangle, without a fill.

#include <gtest/gtest.h>

#include "controls/mem_dc_1.h"
#include "controls/owner_draw_menu_mem_dc.h"
#include "tests/support/gdi_fixture.h"
#include "tests/support/snapshot_file.h"

namespace {

// Fills the image with (1,2,3), a colour no test draws, so any pixel still holding it was never
// copied from a memory DC.
class WindowSurface : public ::testing::Test {
 protected:
  WindowSurface() : image(60, 40, QImage::Format_RGB32) {
    image.fill(qRgb(1, 2, 3));
    target.Attach(qv::CreateSurfaceDC(image));
  }
  QImage image;
  CDC target;
};

// Because the clip box equals the update region, drawing uses the target's own coordinates.
// Nothing reaches the image until mem goes out of scope.
TEST_F(WindowSurface, CopiesTheClipBoxAtTheTargetsCoordinatesWhenItEnds) {
  CRgn update;
  update.CreateRectRgn(10, 5, 50, 30);
  qv::SetSurfaceClip(target, update);
  {
    CMemDC_1 mem(&target);
    CRect box;
    mem.GetClipBox(&box);
    EXPECT_EQ(box, CRect(10, 5, 50, 30));
    mem.FillSolidRect(12, 7, 10, 10, RGB(255, 0, 0));
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(0x0000CE);  // red 0xCE
    mem.TextOut(25, 8, "00010", 5);
    EXPECT_EQ(image.pixel(15, 10), qRgb(1, 2, 3)) << "nothing shows before the end";
  }
  EXPECT_EQ(image.pixel(15, 10), qRgb(255, 0, 0));
  // (11,6) lies inside the clip box but was never drawn on. It shows the background fill, which is
  // white on a fresh target.
  EXPECT_EQ(image.pixel(11, 6), qRgb(255, 255, 255)) << "the fresh target's background: white";
  EXPECT_EQ(image.pixel(5, 5), qRgb(1, 2, 3)) << "outside the clip box";
  EXPECT_EQ(image.pixel(55, 35), qRgb(1, 2, 3));
  // Text colour 0x0000CE is red 206. The test counts glyph pixels in the text's area and expects
  // only more than 10, since glyph shapes vary.
  int text = 0;
  for (int y = 5; y < 30; ++y)
    for (int x = 25; x < 50; ++x) text += image.pixel(x, y) == qRgb(206, 0, 0);
  EXPECT_GT(text, 10);
  qv::testing::SavePicture(image, "mem_dc_1");
}

// With no clip set, the whole 60×40 surface is filled and copied.
TEST_F(WindowSurface, FillsWithTheTargetsBackgroundColour) {
  target.SetBkColor(RGB(0, 128, 0));
  { CMemDC_1 mem(&target); }
  EXPECT_EQ(image.pixel(30, 20), qRgb(0, 128, 0));
}

// An empty clip region copies nothing, even though the fill covers the whole surface.
TEST_F(WindowSurface, EmptyClipBoxDrawsNothing) {
  CRgn nothing;
  nothing.CreateRectRgn(0, 0, 0, 0);
  qv::SetSurfaceClip(target, nothing);
  {
    CMemDC_1 mem(&target);
    mem.FillSolidRect(0, 0, 60, 40, RGB(255, 0, 0));
  }
  EXPECT_EQ(image.pixel(30, 20), qRgb(1, 2, 3));
}

// The fill covers the whole surface, yet only the rectangle is copied. Its right and bottom edges
// are exclusive: (49,29) is inside, while (50,29) and (30,30) are not.
TEST_F(WindowSurface, MenuEntryDcCopiesItsRectangleAtTheTargetsCoordinatesWhenItEnds) {
  const RECT entry{20, 10, 50, 30};
  {
    COwnerDrawMenuMemDC mem(&target, &entry);
    EXPECT_EQ(mem.m_targetDC, &target);
    EXPECT_TRUE(mem.m_isMemDC);
    mem.FillSolidRect(0, 0, 60, 40, RGB(0, 0, 255));
    mem.FillSolidRect(22, 12, 5, 5, RGB(255, 0, 0));
    EXPECT_EQ(image.pixel(24, 14), qRgb(1, 2, 3)) << "nothing shows before the end";
  }
  EXPECT_EQ(image.pixel(24, 14), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(40, 25), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(20, 10), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(49, 29), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(19, 10), qRgb(1, 2, 3)) << "left of the rectangle";
  EXPECT_EQ(image.pixel(50, 29), qRgb(1, 2, 3)) << "right of the rectangle";
  EXPECT_EQ(image.pixel(30, 30), qRgb(1, 2, 3)) << "below the rectangle";
  EXPECT_EQ(image.pixel(5, 5), qRgb(1, 2, 3));
}

}  // namespace
