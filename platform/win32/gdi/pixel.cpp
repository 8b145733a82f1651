// One pixel at a time: GetPixel and SetPixel.

#include "platform/win32/gdi/gdi_internal.h"

using namespace qv::gdi;

COLORREF GetPixel(HDC h, int x, int y) {
  QvDc* dc = Dc(h);
  Pixels* s = dc ? dc->Surface() : nullptr;
  // CLR_INVALID covers an unknown DC, a DC with no surface, and a point outside the clip.
  if (!s) return CLR_INVALID;
  const POINT p = ToSurface(*dc, x, y);
  if (!EffectiveClip(*dc).Contains(p.x, p.y)) return CLR_INVALID;
  const std::uint32_t v = s->Get(p.x, p.y);
  // A monochrome surface reports its palette colour, not the colour that was set.
  return s->bpp == 1 ? s->PaletteColour(v) : FromPixel(v);
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF c) {
  QvDc* dc = Dc(h);
  Pixels* s = dc ? dc->Surface() : nullptr;
  if (!s) return CLR_INVALID;
  const POINT p = ToSurface(*dc, x, y);
  if (!EffectiveClip(*dc).Contains(p.x, p.y)) return CLR_INVALID;
  s->Set(p.x, p.y, s->bpp == 1 ? s->MonoIndex(c) : ToPixel(c));
  // The return value is the colour actually stored. On a 1-bit surface that is the nearer palette
  // entry, which is recomputed here the same way.
  return s->bpp == 1 ? s->PaletteColour(s->MonoIndex(c)) : (c & 0xFFFFFFu);
}

// Succeeds exactly when SetPixel returns a colour rather than CLR_INVALID.
BOOL SetPixelV(HDC h, int x, int y, COLORREF c) { return SetPixel(h, x, y, c) != CLR_INVALID; }
