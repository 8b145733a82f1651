// Per-format primitives of the rasteriser: raster operations, colours in a
// surface's own terms and a brush's colour at a pixel.

#include "platform/win32/gdi/raster.h"

namespace qv::gdi {

std::uint32_t Rop3(BYTE code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  std::uint32_t r = 0;
  for (int i = 0; i < 8; ++i)
    if ((code >> i) & 1u) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return r;
}

std::uint32_t Native(const Pixels& s, COLORREF c) {
  if (s.bpp == 1) return s.MonoIndex(c) ? 0xFFFFFFFFu : 0u;
  return ToPixel(c);
}

std::optional<COLORREF> BrushColour(const QvDc& dc, const QvGdiObject* brush, int x, int y) {
  if (!brush) return std::nullopt;
  switch (brush->brush.lbStyle) {
    case BS_SOLID: return brush->brush.lbColor;
    case BS_PATTERN: {
      const Pixels& p = *brush->pattern;
      const int px = ((x % p.width) + p.width) % p.width, py = ((y % p.height) + p.height) % p.height;
      const std::uint32_t v = p.Get(px, py);
      if (p.bpp == 32) return FromPixel(v);
      if (p.dib) return p.PaletteColour(v);
      return v ? dc.st.bk : dc.st.text;
    }
    default: return std::nullopt;
  }
}

}  // namespace qv::gdi
