// Compatible bitmaps, DIB sections and DIB transfers.

#include <cstring>

#include "platform/win32/gdi/gdi_internal.h"

using namespace qv::gdi;

namespace {

// The colour table follows the header and is found through biSize, so larger header versions work.
const RGBQUAD* ColourTable(const BITMAPINFO* info) {
  return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + info->bmiHeader.biSize);
}

bool SupportedInfo(const BITMAPINFO* info) {
  if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // Only uncompressed single-plane 1- and 32-bit layouts with a non-negative width are accepted.
  return h.biPlanes == 1 && (h.biBitCount == 1 || h.biBitCount == 32) && h.biCompression == BI_RGB &&
         h.biWidth >= 0;
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC h, int width, int height) {
  if (width < 0 || height < 0) return nullptr;
  int depth = 32;
  if (h) {
    QvDc* dc = Dc(h);
    if (!dc) return nullptr;
    // A memory DC with a 1-bit bitmap selected gets monochrome bitmaps; every other case gets 32
    // bits.
    if (Pixels* s = dc->Surface(); s && dc->memory && s->bpp == 1) depth = 1;
  }
  return CreateBitmap(width, height, 1, static_cast<UINT>(depth), nullptr);
}

HBITMAP CreateDIBSection(HDC h, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
  if (bits) *bits = nullptr;
  if ((h && !Dc(h)) || !SupportedInfo(info) || usage != DIB_RGB_COLORS || section) return nullptr;
  const BITMAPINFOHEADER& hd = info->bmiHeader;
  const int height = hd.biHeight < 0 ? -hd.biHeight : hd.biHeight;
  if (hd.biWidth == 0 || height == 0) return nullptr;
  QvGdiObject* o = NewObject(OBJ_BITMAP);
  if (!o) return nullptr;
  o->bitmap = std::make_unique<Pixels>();
  Pixels& p = *o->bitmap;
  p.Allocate(hd.biWidth, height, hd.biBitCount);
  // A positive biHeight means bottom-up rows, a negative one top-down.
  p.bottomUp = hd.biHeight > 0;
  p.dib = true;
  if (hd.biBitCount == 1) {
    const RGBQUAD* table = ColourTable(info);
    // A biClrUsed of 0 means a full table. With only one entry, both palette slots take it.
    const DWORD used = hd.biClrUsed == 0 ? 2 : hd.biClrUsed;
    p.palette[0] = table[0];
    p.palette[1] = used > 1 ? table[1] : table[0];
  }
  // The caller writes pixels through this pointer straight into the section's own storage.
  if (bits) *bits = p.bits;
  return o->handle;
}
