#pragma once
// Inside of the rasteriser: what its fills, lines, shapes and blits share.
// Not for use outside platform/win32/gdi.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/win32/gdi/gdi_internal.h"

namespace qv::gdi {

// The ternary raster operation `code` (8 bits) on pattern, source and destination.
std::uint32_t Rop3(BYTE code, std::uint32_t p, std::uint32_t s, std::uint32_t d);
inline bool UsesSource(BYTE rop) { return ((rop & 0xCC) >> 2) != (rop & 0x33); }
inline bool UsesPattern(BYTE rop) { return ((rop & 0xF0) >> 4) != (rop & 0x0F); }
// A colour in the surface's own terms: 0x00RRGGBB, or a monochrome index
// spread over all bits so that the boolean operations work alike.
std::uint32_t Native(const Pixels& s, COLORREF c);
// A pixel in the same terms.
inline std::uint32_t Read(const Pixels& s, int x, int y) {
  const std::uint32_t v = s.Get(x, y);
  return s.bpp == 1 ? (v ? 0xFFFFFFFFu : 0u) : v;
}
// Colour of a brush on this DC at a surface pixel (null brush: nullopt).
std::optional<COLORREF> BrushColour(const QvDc& dc, const QvGdiObject* brush, int x, int y);

// Each part of `r` (surface) that the clip region lets through.
template <class F>
void ForEachClipped(const Region& clip, const RECT& r, F f) {
  RECT i;
  for (const RECT& c : clip.rects)
    if (IntersectRect(&i, &c, &r)) f(i);
}
inline RECT Normalized(int l, int t, int r, int b) {
  return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Fills a logical rectangle with a brush through a raster operation code (8 bits).
void FillWithBrush(QvDc& dc, const RECT& logical, const QvGdiObject* brush, BYTE rop3);

// Pen pixels of a DC: its colour and width, clipped.
struct PenPainter {
  QvDc& dc;
  Pixels* s;
  Region clip;
  RECT box;
  std::uint32_t colour = 0;
  int width = 1;
  bool none = false;

  explicit PenPainter(QvDc& d);
  void Dot(int x, int y);
  void Plot(int x, int y);
  // Surface coordinates; the end point is not drawn.
  void Line(int x0, int y0, int x1, int y1);
};

}  // namespace qv::gdi
