/*
 * Keeps icons and cursors as IconObject records in one process-wide handle table, so an HICON is a
 * key into that table rather than a pointer to the record. CreateIconIndirect copies the caller's
 * bitmaps into private copies: a 1-bit mask and a 32-bit colour image. GetIconInfo hands out fresh
 * copies again, and DestroyIcon removes entries that are not marked shared. IconObject's
 * destructor deletes the two bitmaps it owns, so they go when the last shared_ptr to the record is
 * released. DrawMasked renders an icon by ANDing the mask into the destination and XORing the
 * colour over it; DrawIconEx can first compose this off-screen over a brush.
 */
#include "platform/win32/icon/icon.h"

#include "platform/win32/draw/draw.h"
#include "platform/win32/icon/icon_object.h"
#include "platform/win32/system/system_metrics.h"

namespace qv::win32 {
namespace {

HandleTable<HICON, IconObject>& Icons() {
  // Built on first call and never deleted, so the table stays usable while other statics are
  // destroyed; C++ makes this first-call initialisation thread-safe.
  static auto* table = new HandleTable<HICON, IconObject>(HandleKind::kIcon);
  return *table;
}

// Returns 0 x 0 for a null handle or a failed GetObject, and leaves *bitsPerPixel unchanged then;
// callers take any non-positive size as invalid.
SIZE BitmapSize(HBITMAP bitmap, int* bitsPerPixel = nullptr) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof(bm), &bm)) return SIZE{0, 0};
  if (bitsPerPixel) *bitsPerPixel = bm.bmBitsPixel;
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// Copies a part of a bitmap into a new one of the given depth.
HBITMAP CopyPart(HBITMAP source, int x, int y, int w, int h, int bitsPerPixel) {
  // Each bitmap is selected into its own memory DC, and the previous objects are selected back
  // before DeleteDC, so neither bitmap is left selected in a deleted DC.
  HBITMAP out = CreateBitmap(w, h, 1, static_cast<UINT>(bitsPerPixel), nullptr);
  HDC src = CreateCompatibleDC(nullptr);
  HDC dst = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSrc = SelectObject(src, source);
  HGDIOBJ oldDst = SelectObject(dst, out);
  BitBlt(dst, 0, 0, w, h, src, x, y, SRCCOPY);
  SelectObject(src, oldSrc);
  SelectObject(dst, oldDst);
  DeleteDC(src);
  DeleteDC(dst);
  return out;
}

}  // namespace

// Only the owned copies are deleted; the caller's originals were never stored.
IconObject::~IconObject() {
  if (mask) DeleteObject(mask);
  if (color) DeleteObject(color);
}

// A null handle skips the table lookup.
std::shared_ptr<IconObject> FindIcon(HICON icon) { return icon ? Icons().Find(icon) : nullptr; }
HICON AddIcon(std::shared_ptr<IconObject> icon) {
  return Icons().Add(std::move(icon));
}

// Keeps 1-bit bitmaps monochrome and widens any other depth to 32 bits; a 24-bit 16 x 16 bitmap
// comes back as a 32-bit 16 x 16 copy, and an empty or unreadable one as null.
HBITMAP CopyBitmap(HBITMAP bitmap) {
  int bpp = 0;
  const SIZE s = BitmapSize(bitmap, &bpp);
  if (s.cx <= 0 || s.cy <= 0) return nullptr;
  return CopyPart(bitmap, 0, 0, s.cx, s.cy, bpp == 1 ? 1 : 32);
}

// Stretches the w x h source to cx x cy; flags & DI_NORMAL picks the mask alone, the colour alone,
// or both combined.
void DrawMasked(HDC dc, int x, int y, int cx, int cy, HBITMAP mask, HBITMAP color, int w, int h, UINT flags) {
  HDC src = CreateCompatibleDC(nullptr);
  // A monochrome source turns into the destination's text (0) and background (1) colours.
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(src, mask);
  // Only DI_MASK is set, so the mask is drawn in black and white.
  if ((flags & DI_NORMAL) == DI_MASK) {
    StretchBlt(dc, x, y, cx, cy, src, 0, 0, w, h, SRCCOPY);
  } else if ((flags & DI_NORMAL) == DI_IMAGE) {
    SelectObject(src, color);
    StretchBlt(dc, x, y, cx, cy, src, 0, 0, w, h, SRCCOPY);
  } else {
    // White mask pixels keep the destination and black ones clear it; the XOR then leaves kept
    // pixels alone where the colour is black and paints the colour into the cleared ones.
    StretchBlt(dc, x, y, cx, cy, src, 0, 0, w, h, SRCAND);
    SelectObject(src, color);
    StretchBlt(dc, x, y, cx, cy, src, 0, 0, w, h, SRCINVERT);
  }
  // Restores the original bitmap before the DC is deleted, then resets the text and background
  // colours of the caller's DC.
  SelectObject(src, old);
  DeleteDC(src);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
}

}  // namespace qv::win32

using namespace qv::win32;

// Fails with null, and adds nothing to the table, when the mask is missing or empty or the colour
// size differs from the mask.
HICON CreateIconIndirect(ICONINFO* info) {
  if (!info || !info->hbmMask) return nullptr;
  int maskBpp = 0;
  const SIZE m = BitmapSize(info->hbmMask, &maskBpp);
  if (m.cx <= 0 || m.cy <= 0) return nullptr;
  auto icon = std::make_shared<IconObject>();
  icon->isIcon = info->fIcon != FALSE;
  icon->hotSpot = POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  if (info->hbmColor) {
    const SIZE c = BitmapSize(info->hbmColor);
    if (c.cx != m.cx || c.cy != m.cy) return nullptr;
    icon->width = m.cx;
    icon->height = m.cy;
    icon->mask = CopyPart(info->hbmMask, 0, 0, m.cx, m.cy, 1);
    icon->color = CopyPart(info->hbmColor, 0, 0, m.cx, m.cy, 32);
  } else {
    // A monochrome icon: the AND mask above the XOR image in one bitmap.
    if (m.cy < 2) return nullptr;
    icon->width = m.cx;
    // With no colour bitmap the mask holds two stacked halves: a 32 x 64 mask gives a 32 x 32
    // icon, AND rows 0-31 and XOR rows 32-63. An odd height such as 65 drops the last row, and a
    // height under 2 would leave no rows.
    icon->height = m.cy / 2;
    icon->mask = CopyPart(info->hbmMask, 0, 0, m.cx, icon->height, 1);
    icon->color = CopyPart(info->hbmMask, 0, icon->height, m.cx, icon->height, 32);
  }
  return AddIcon(std::move(icon));
}

// The hot spot is returned as stored; a missing or failed bitmap copy comes back as null while the
// call still returns TRUE.
BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  auto i = FindIcon(icon);
  if (!i || !info) return FALSE;
  info->fIcon = i->isIcon ? TRUE : FALSE;
  info->xHotspot = static_cast<DWORD>(i->hotSpot.x);
  info->yHotspot = static_cast<DWORD>(i->hotSpot.y);
  info->hbmMask = i->mask ? CopyBitmap(i->mask) : nullptr;
  info->hbmColor = i->color ? CopyBitmap(i->color) : nullptr;
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  auto i = FindIcon(icon);
  if (!i) return FALSE;
  // Shared objects (system icons, predefined cursors) report success but stay in the table, so
  // handles handed out by LoadIcon or LoadCursor keep working.
  if (i->shared) return TRUE;
  Icons().Remove(icon);
  return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

// The step argument is ignored. Objects without both bitmaps, such as the predefined cursors that
// carry only a Qt shape, draw nothing and return FALSE.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH flickerFree, UINT flags) {
  auto i = FindIcon(icon);
  if (!i || !i->mask || !i->color) return FALSE;
  // A size is replaced only when the caller passes 0: by the system icon metric under
  // DI_DEFAULTSIZE, otherwise by the icon's own size.
  if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : i->width;
  if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : i->height;
  // Flags naming neither DI_MASK nor DI_IMAGE draw both.
  if ((flags & DI_NORMAL) == 0) flags |= DI_NORMAL;
  if (!flickerFree) {
    DrawMasked(dc, x, y, cx, cy, i->mask, i->color, i->width, i->height, flags);
    return TRUE;
  }
  // Composed over the brush first, then copied in one piece.
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP picture = CreateCompatibleBitmap(dc, cx, cy);
  // Frees whichever of the two was created before failing.
  if (!mem || !picture) {
    if (picture) DeleteObject(picture);
    if (mem) DeleteDC(mem);
    return FALSE;
  }
  HGDIOBJ old = SelectObject(mem, picture);
  RECT all{0, 0, cx, cy};
  FillRect(mem, &all, flickerFree);
  DrawMasked(mem, 0, 0, cx, cy, i->mask, i->color, i->width, i->height, flags);
  // One SRCCOPY puts the finished picture into the destination at once, so the brush and icon
  // never appear there separately.
  BitBlt(dc, x, y, cx, cy, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteObject(picture);
  DeleteDC(mem);
  return TRUE;
}
