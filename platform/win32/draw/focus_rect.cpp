// DrawFocusRect: every other pixel of the outline inverted, so that a second
// call takes the rectangle away again.

#include <array>
#include <cstdint>

#include "platform/win32/draw/brush_fill.h"
#include "platform/win32/draw/draw.h"

using qv::win32::BrushFill;

namespace {

// A checkerboard in the surface's own pixels: white (inverts under
// PATINVERT) where x + y is even, black (leaves alone) elsewhere.
HBRUSH CheckerBrush() {
  constexpr int kSide = 8;
  std::array<std::uint32_t, kSide * kSide> pixels{};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) pixels[static_cast<std::size_t>(y * kSide + x)] = ((x + y) & 1) ? 0u : 0xFFFFFFu;
  HBITMAP pattern = CreateBitmap(kSide, kSide, 1, 32, pixels.data());
  HBRUSH brush = CreatePatternBrush(pattern);
  DeleteObject(pattern);
  return brush;
}

}  // namespace

BOOL DrawFocusRect(HDC dc, const RECT* r) {
  HBRUSH checker = CheckerBrush();
  BOOL done = FALSE;
  {
    BrushFill fill(dc);
    done = r && fill.Use(checker);
    if (done && !IsRectEmpty(r)) {
      const RECT d = *r;
      fill.Fill(RECT{d.left, d.top, d.right, d.top + 1}, PATINVERT);
      if (d.bottom - 1 > d.top) fill.Fill(RECT{d.left, d.bottom - 1, d.right, d.bottom}, PATINVERT);
      fill.Fill(RECT{d.left, d.top + 1, d.left + 1, d.bottom - 1}, PATINVERT);
      if (d.right - 1 > d.left) fill.Fill(RECT{d.right - 1, d.top + 1, d.right, d.bottom - 1}, PATINVERT);
    }
  }
  DeleteObject(checker);
  return done;
}
