// DrawState: a bitmap, an icon or a painter's picture drawn plain, disabled
// (embossed) or monochrome.

#include <optional>
#include <vector>

#include "platform/win32/draw/draw.h"
#include "platform/win32/icon/icon_object.h"
#include "platform/win32/system/system_colours.h"

namespace {

// DST_ICON in a state: the icon over the white picture it is given.
BOOL PaintIcon(HDC dc, LPARAM icon, WPARAM, int cx, int cy) {
  return DrawIconEx(dc, 0, 0, reinterpret_cast<HICON>(icon), cx, cy, 0, nullptr, DI_NORMAL);
}

// Pixels of a 32-bit picture clearly darker than white.
std::vector<bool> Ink(HBITMAP picture, int cx, int cy) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy));
  GetBitmapBits(picture, static_cast<LONG>(pixels.size() * sizeof(std::uint32_t)), pixels.data());
  std::vector<bool> ink(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t v = pixels[i];
    ink[i] = ((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF) < 3u * 0xC0u;
  }
  return ink;
}

// The colour of a solid brush; none for another brush or a stale one.
std::optional<COLORREF> SolidColour(HBRUSH brush) {
  LOGBRUSH lb{};
  if (GetObjectType(brush) != OBJ_BRUSH || !GetObject(brush, sizeof lb, &lb) || lb.lbStyle != BS_SOLID)
    return std::nullopt;
  return lb.lbColor;
}

}  // namespace

BOOL DrawStateA(HDC h, HBRUSH brush, DRAWSTATEPROC proc, LPARAM lData, WPARAM wData, int x, int y,
                int cx, int cy, UINT flags) {
  HGDIOBJ dcBrush = GetCurrentObject(h, OBJ_BRUSH);
  if (!dcBrush) return FALSE;  // not a live DC
  if ((flags & 0xF) == DST_ICON) {
    const auto icon = qv::win32::FindIcon(reinterpret_cast<HICON>(lData));
    if (!icon) return FALSE;
    if (cx == 0) cx = icon->width;
    if (cy == 0) cy = icon->height;
    // A plain icon keeps its transparent pixels: drawn in place, not as a picture.
    if ((flags & (DSS_DISABLED | DSS_MONO)) == 0)
      return DrawIconEx(h, x, y, reinterpret_cast<HICON>(lData), cx, cy, 0, nullptr, DI_NORMAL);
    return DrawStateA(h, brush, PaintIcon, lData, wData, x, y, cx, cy, (flags & ~0xFu) | DST_COMPLEX);
  }
  const UINT type = flags & 0xF;
  if (type != DST_BITMAP && type != DST_COMPLEX) return FALSE;
  HBITMAP bmp = type == DST_BITMAP ? reinterpret_cast<HBITMAP>(lData) : nullptr;
  if (type == DST_BITMAP) {
    BITMAP bm{};
    if (GetObjectType(bmp) != OBJ_BITMAP || !GetObject(bmp, sizeof bm, &bm)) return FALSE;
    if (cx == 0) cx = bm.bmWidth;
    if (cy == 0) cy = bm.bmHeight;
  }
  if (type == DST_COMPLEX && !proc) return FALSE;
  if (cx <= 0 || cy <= 0) return TRUE;
  // The picture in a 32-bit bitmap on white.
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP pic = CreateBitmap(cx, cy, 1, 32, nullptr);
  HGDIOBJ oldPic = SelectObject(mem, pic);
  PatBlt(mem, 0, 0, cx, cy, WHITENESS);
  if (type == DST_BITMAP) {
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, bmp);
    BitBlt(mem, 0, 0, cx, cy, src, 0, 0, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
  } else {
    proc(mem, lData, wData, cx, cy);
  }
  if ((flags & (DSS_DISABLED | DSS_MONO)) == 0) {
    BitBlt(h, x, y, cx, cy, mem, 0, 0, SRCCOPY);
  } else {
    const std::vector<bool> ink = Ink(pic, cx, cy);
    auto paint = [&](int ox, int oy, COLORREF c) {
      for (int py = 0; py < cy; ++py)
        for (int px = 0; px < cx; ++px)
          if (ink[static_cast<std::size_t>(py * cx + px)]) SetPixelV(h, x + px + ox, y + py + oy, c);
    };
    if (flags & DSS_DISABLED) {
      paint(1, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
      paint(0, 0, GetSysColor(COLOR_BTNSHADOW));
    } else {
      const auto solid = SolidColour(qv::ResolveSysColourBrush(brush ? brush : dcBrush));
      paint(0, 0, solid ? *solid : GetTextColor(h));
    }
  }
  SelectObject(mem, oldPic);
  DeleteObject(pic);
  DeleteDC(mem);
  return TRUE;
}
