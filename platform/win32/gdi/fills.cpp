// Fills of rectangles: with a brush through a raster operation, or with one
// colour.

#include "platform/win32/gdi/raster.h"

namespace qv::gdi {

// Maps the rectangle to surface pixels, then for each pixel inside the effective clip combines the
// brush colour, a zero source and the current pixel through rop3 and stores the result.
void FillWithBrush(QvDc& dc, const RECT& logical, const QvGdiObject* brush, BYTE rop3) {
  if (IsRectEmpty(&logical)) return;
  Pixels* s = dc.Surface();
  if (!s) return;
  const RECT r = ToSurfaceRect(dc, logical);
  const Region clip = EffectiveClip(dc);
  // Without a pattern term the brush is never read and pv stays 0, so a null brush is accepted.
  const bool needP = UsesPattern(rop3);
  if (needP && brush && brush->brush.lbStyle == BS_SOLID) {
    // A solid brush gives every pixel the same colour: look it up once.
    const std::uint32_t pv = Native(*s, *BrushColour(dc, brush, 0, 0));
    // Matches what Set would write, so the row fill below leaves the same pixels.
    const std::uint32_t stored = (pv & 0xFFFFFFu) | s->alphaFill;
    ForEachClipped(clip, r, [&](const RECT& c) {
      for (int y = c.top; y < c.bottom; ++y) {
        // 0xF0 is PATCOPY: the result is the pattern alone, so 32-bit rows are filled directly.
        if (rop3 == 0xF0 && s->bpp == 32) {
          auto* row = reinterpret_cast<std::uint32_t*>(s->Row(y));
          std::fill(row + c.left, row + c.right, stored);
          continue;
        }
        for (int x = c.left; x < c.right; ++x)
          s->Set(x, y, rop3 == 0xF0 ? pv : Rop3(rop3, pv, 0, Read(*s, x, y)));
      }
    });
    return;
  }
  ForEachClipped(clip, r, [&](const RECT& c) {
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left; x < c.right; ++x) {
        std::uint32_t pv = 0;
        if (needP) {
          const auto colour = BrushColour(dc, brush, x, y);
          // An empty colour stops filling the current clipped rectangle.
          if (!colour) return;
          pv = Native(*s, *colour);
        }
        s->Set(x, y, Rop3(rop3, pv, 0, Read(*s, x, y)));
      }
  });
}

void FillSolid(QvDc& dc, const RECT& logical, COLORREF colour) {
  Pixels* s = dc.Surface();
  if (!s || IsRectEmpty(&logical)) return;
  const std::uint32_t v = Native(*s, colour);
  ForEachClipped(EffectiveClip(dc), ToSurfaceRect(dc, logical), [&](const RECT& c) {
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left; x < c.right; ++x) s->Set(x, y, v);
  });
}

}  // namespace qv::gdi
