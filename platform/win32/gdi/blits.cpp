// Blits: PatBlt, BitBlt and StretchBlt with every ternary raster operation,
// converting between colour and monochrome as Windows does.

#include <cstring>
#include <functional>

#include "platform/win32/gdi/raster.h"

namespace qv::gdi {
namespace {

// Source pixels converted to the destination's format, as Windows converts
// between colour and monochrome.
struct SourceReader {
  const QvDc& src;
  const QvDc& dst;
  const Pixels& s;
  const Pixels& d;
  std::uint32_t srcBk;
  std::uint32_t monoZero, monoOne;

  SourceReader(const QvDc& sdc, const QvDc& ddc, const Pixels& sp, const Pixels& dp)
      : src(sdc), dst(ddc), s(sp), d(dp), srcBk(ToPixel(sdc.st.bk)) {
    // A monochrome device bitmap takes the destination's text colour for 0
    // and its background colour for 1; a DIB section uses its colour table.
    monoZero = ToPixel(s.dib ? s.PaletteColour(0) : ddc.st.text);
    monoOne = ToPixel(s.dib ? s.PaletteColour(1) : ddc.st.bk);
  }
  std::uint32_t At(int x, int y) const {
    const std::uint32_t v = s.Get(x, y);
    if (s.bpp == 1 && d.bpp == 1) return v ? 0xFFFFFFFFu : 0u;
    if (s.bpp == 1) return v ? monoOne : monoZero;
    if (d.bpp == 1) return v == srcBk ? 0xFFFFFFFFu : 0u;  // the background colour becomes white
    return v;
  }
};

// Destination rectangle (surface) and a map from destination to source pixels.
BOOL Blit(QvDc& dst, const RECT& dstRect, QvDc* src, BYTE rop,
          const std::function<POINT(int, int)>& map) {
  Pixels* d = dst.Surface();
  if (!d) return FALSE;
  const Region clip = EffectiveClip(dst);
  QvGdiObject* brush = Object(dst.st.brush, OBJ_BRUSH);
  const bool needP = UsesPattern(rop);
  if (!UsesSource(rop)) src = nullptr;
  Pixels* s = src ? src->Surface() : nullptr;
  if (src && !s) return FALSE;
  // A blit within one surface reads from a copy, so overlapping moves work.
  Pixels copy;
  const Pixels* from = s;
  if (s && s == d) {
    copy.Allocate(s->width, s->height, s->bpp);
    copy.dib = s->dib;
    for (int y = 0; y < s->height; ++y)
      std::memcpy(copy.Row(y), s->Row(y), static_cast<std::size_t>(std::min(copy.stride, s->stride)));
    from = &copy;
  }
  std::optional<SourceReader> reader;
  if (from) reader.emplace(*src, dst, *from, *d);
  ForEachClipped(clip, dstRect, [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        std::uint32_t sv = 0, pv = 0;
        if (reader) {
          const POINT q = map(x, y);
          if (q.x < 0 || q.y < 0 || q.x >= from->width || q.y >= from->height) continue;
          sv = reader->At(q.x, q.y);
        }
        if (needP) {
          const auto c = BrushColour(dst, brush, x, y);
          if (!c) continue;  // a hollow brush paints nothing
          pv = Native(*d, *c);
        }
        d->Set(x, y, Rop3(rop, pv, sv, Read(*d, x, y)));
      }
  });
  return TRUE;
}

}  // namespace
}  // namespace qv::gdi

using namespace qv::gdi;

BOOL PatBlt(HDC h, int x, int y, int w, int hgt, DWORD rop) {
  QvDc* dc = Dc(h);
  if (!dc) return FALSE;
  const BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
  if (UsesSource(code)) return FALSE;
  FillWithBrush(*dc, Normalized(x, y, x + w, y + hgt), Object(dc->st.brush, OBJ_BRUSH), code);
  return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  QvDc* d = Dc(dst);
  if (!d) return FALSE;
  const BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
  QvDc* s = Dc(src);
  if (UsesSource(code) && !s) return FALSE;
  if (w <= 0 || h <= 0) return TRUE;
  const POINT dp = ToSurface(*d, x, y);
  const POINT sp = s ? ToSurface(*s, sx, sy) : POINT{0, 0};
  const RECT dr{dp.x, dp.y, dp.x + w, dp.y + h};
  Pixels* dpix = d->Surface();
  Pixels* spix = s ? s->Surface() : nullptr;
  if (code == 0xCC && dpix && spix && dpix != spix && dpix->bpp == 32 && spix->bpp == 32) {
    // A plain copy between two colour surfaces: the pixels row by row, each
    // row cut to the part that has source pixels.
    const int ox = sp.x - dp.x, oy = sp.y - dp.y;
    const std::uint32_t alpha = dpix->alphaFill;
    ForEachClipped(EffectiveClip(*d), dr, [&](const RECT& c) {
      const int x0 = std::max(c.left, -ox), x1 = std::min(c.right, spix->width - ox);
      if (x0 >= x1) return;
      for (int y = c.top; y < c.bottom; ++y) {
        const int qy = y + oy;
        if (qy < 0 || qy >= spix->height) continue;
        const auto* from = reinterpret_cast<const std::uint32_t*>(spix->Row(qy));
        auto* to = reinterpret_cast<std::uint32_t*>(dpix->Row(y));
        for (int x = x0; x < x1; ++x) to[x] = (from[x + ox] & 0xFFFFFFu) | alpha;
      }
    });
    return TRUE;
  }
  return Blit(*d, dr, s, code,
              [&](int px, int py) { return POINT{sp.x + (px - dp.x), sp.y + (py - dp.y)}; });
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop) {
  QvDc* d = Dc(dst);
  if (!d) return FALSE;
  const BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
  QvDc* s = Dc(src);
  if (UsesSource(code) && !s) return FALSE;
  if (w == 0 || h == 0 || (s && (sw == 0 || sh == 0))) return TRUE;
  const RECT dl = Normalized(x, y, x + w, y + h);
  const RECT sl = Normalized(sx, sy, sx + sw, sy + sh);
  const POINT dp = ToSurface(*d, dl.left, dl.top);
  const POINT sp = s ? ToSurface(*s, sl.left, sl.top) : POINT{0, 0};
  const int dw = dl.right - dl.left, dh = dl.bottom - dl.top;
  const int aw = sl.right - sl.left, ah = sl.bottom - sl.top;
  const bool mirrorX = (w < 0) != (sw < 0), mirrorY = (h < 0) != (sh < 0);
  return Blit(*d, RECT{dp.x, dp.y, dp.x + dw, dp.y + dh}, s, code, [&](int px, int py) {
    // Nearest source pixel to the destination pixel's centre.
    int jx = static_cast<int>((2LL * (px - dp.x) + 1) * aw / (2LL * dw));
    int jy = static_cast<int>((2LL * (py - dp.y) + 1) * ah / (2LL * dh));
    if (mirrorX) jx = aw - 1 - jx;
    if (mirrorY) jy = ah - 1 - jy;
    return POINT{sp.x + jx, sp.y + jy};
  });
}
