// Drawing objects: the handle registry, pens, brushes, fonts, bitmaps and
// stock objects.

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/bounded_text.h"
#include "platform/core/handle_table.h"
#include "platform/win32/gdi/gdi_internal.h"
#include "platform/win32/gdi/gdi_qt.h"

namespace qv::gdi {
namespace {

// Live objects and DCs by handle; the tables outlive every static that still
// holds a handle.
HandleTable<HGDIOBJ, QvGdiObject, QvGdiObject*>& Objects() {
  static auto* table = new HandleTable<HGDIOBJ, QvGdiObject, QvGdiObject*>(HandleKind::kGdiObject);
  return *table;
}
HandleTable<HDC, QvDc, QvDc*>& Dcs() {
  static auto* table = new HandleTable<HDC, QvDc, QvDc*>(HandleKind::kDc);
  return *table;
}

// The handle leaves the table before the object is deleted, so a later lookup of the stale handle
// finds nothing instead of freed memory.
void Free(QvGdiObject* o) {
  Objects().Remove(o->handle);
  ClearWrappers(o);
  delete o;
}

// The stock flag makes DeleteObject return TRUE without freeing the object.
QvGdiObject* MakeStock(DWORD type) {
  QvGdiObject* o = NewObject(type);
  if (o) o->stock = true;
  return o;
}
// A brush that DeleteObject leaves alone.
HGDIOBJ StockBrush(UINT style, COLORREF c) {
  QvGdiObject* o = MakeStock(OBJ_BRUSH);
  if (!o) return nullptr;
  o->brush = LOGBRUSH{style, c, 0};
  return o->handle;
}
HGDIOBJ StockPen(UINT style, COLORREF c) {
  QvGdiObject* o = MakeStock(OBJ_PEN);
  if (!o) return nullptr;
  // Stock pens are one pixel wide.
  o->pen = LOGPEN{style, POINT{1, 0}, c};
  return o->handle;
}
HGDIOBJ StockFont(LONG height, LONG weight, BYTE pitch, const char* face) {
  QvGdiObject* o = MakeStock(OBJ_FONT);
  if (!o) return nullptr;
  o->font.lfHeight = height;
  o->font.lfWeight = weight;
  o->font.lfPitchAndFamily = pitch;
  qv::CopyBoundedText(face, o->font.lfFaceName, LF_FACESIZE);
  return o->handle;
}

// The array is indexed by the stock-object constants. Slots this constructor does not fill stay
// null, and GetStockObject returns null for them.
struct Stock {
  std::array<HGDIOBJ, 20> objects{};
  HGDIOBJ defaultBitmap = nullptr;
  Stock() {
    objects[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    objects[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    objects[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    objects[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    objects[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    objects[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    objects[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    objects[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    objects[NULL_PEN] = StockPen(PS_NULL, 0);
    objects[OEM_FIXED_FONT] = StockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");
    objects[ANSI_FIXED_FONT] = StockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
    objects[ANSI_VAR_FONT] = StockFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    objects[SYSTEM_FONT] = StockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    objects[DEVICE_DEFAULT_FONT] = StockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    objects[SYSTEM_FIXED_FONT] = StockFont(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
    objects[DEFAULT_GUI_FONT] = StockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
    // DC_BRUSH and DC_PEN take their colour from the DC they are selected into.
    objects[DC_BRUSH] = StockBrush(BS_SOLID, 0xFFFFFF);
    objects[DC_PEN] = StockPen(PS_SOLID, 0);
    // The default bitmap is a 1×1 monochrome surface. If registration fails, defaultBitmap stays
    // null.
    if (QvGdiObject* bitmap = MakeStock(OBJ_BITMAP)) {
      bitmap->bitmap = std::make_unique<Pixels>();
      bitmap->bitmap->Allocate(1, 1, 1);
      defaultBitmap = bitmap->handle;
    }
  }
};
// A function-local static, built on the first call from GetStockObject or DefaultBitmap.
Stock& Stocks() {
  static Stock s;
  return s;
}

}  // namespace

// Storage is reset to zeros and `bits` points into it, so a second Allocate invalidates any
// earlier `bits` pointer.
void Pixels::Allocate(int w, int h, int depth) {
  width = w;
  height = h;
  bpp = depth;
  stride = StrideFor(w, depth);
  storage.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), 0);
  bits = storage.data();
}

// Chooses the nearer of the two palette entries by squared RGB distance; a tie picks 1. Example:
// with palette 0 black and 1 white, grey (128,128,128) is 48387 from white and 49152 from black,
// so it maps to 1.
std::uint32_t Pixels::MonoIndex(COLORREF c) const {
  auto dist = [c](const RGBQUAD& q) {
    const int dr = GetRValue(c) - q.rgbRed, dg = GetGValue(c) - q.rgbGreen,
              db = GetBValue(c) - q.rgbBlue;
    return dr * dr + dg * dg + db * db;
  };
  return dist(palette[1]) <= dist(palette[0]) ? 1u : 0u;
}

COLORREF Pixels::PaletteColour(std::uint32_t index) const {
  // Only the low bit selects the entry, so any index maps to 0 or 1.
  const RGBQUAD& q = palette[index & 1u];
  return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// The object is owned by the unique_ptr until the table accepts it. Add reports the handle through
// the callback. On failure the object is freed and null is returned; on success ownership passes
// to the registry until Free deletes it.
QvGdiObject* NewObject(DWORD type) {
  auto o = std::make_unique<QvGdiObject>();
  o->type = type;
  QvGdiObject* raw = o.get();
  if (!Objects().Add(raw, [raw](HGDIOBJ h) { raw->handle = h; })) return nullptr;
  return o.release();
}

QvGdiObject* Object(HGDIOBJ h, DWORD type) {
  if (!h) return nullptr;
  QvGdiObject* o = Objects().Find(h);
  // A type of 0 accepts any kind. A mismatch returns null, so a brush handle passed where a pen is
  // expected is rejected.
  if (!o || (type != 0 && o->type != type)) return nullptr;
  return o;
}

bool RegisterDc(QvDc* dc) {
  // Add returns null on failure; the callback stores the new handle in the DC.
  return Dcs().Add(dc, [dc](HDC h) { dc->handle = h; }) != nullptr;
}
void UnregisterDc(QvDc* dc) { Dcs().Remove(dc->handle); }
QvDc* Dc(HDC h) { return h ? Dcs().Find(h) : nullptr; }

// Hold and Release count how many DCs have the object selected. Release frees an object whose
// delete was deferred once the count reaches zero.
void Hold(HGDIOBJ h) {
  if (QvGdiObject* o = Object(h)) ++o->selections;
}
void Release(HGDIOBJ h) {
  QvGdiObject* o = Object(h);
  if (!o) return;
  // Clamping to 0 keeps an extra Release from leaving a negative count. A released bitmap also
  // forgets the DC it was selected into.
  if (--o->selections <= 0) {
    o->selections = 0;
    if (o->type == OBJ_BITMAP) o->selectedIn = nullptr;
    if (o->deletePending) Free(o);
  }
}

HGDIOBJ DefaultBitmap() { return Stocks().defaultBitmap; }

}  // namespace qv::gdi

using namespace qv::gdi;

HGDIOBJ GetStockObject(int which) {
  // Values outside 0..19 return null, as do unfilled slots.
  if (which < 0 || which >= static_cast<int>(Stocks().objects.size())) return nullptr;
  return Stocks().objects[static_cast<std::size_t>(which)];
}

BOOL DeleteObject(HGDIOBJ h) {
  QvGdiObject* o = Object(h);
  if (!o) return FALSE;
  // Stock objects report success but are never freed.
  if (o->stock) return TRUE;
  if (o->selections > 0) {
    o->deletePending = true;  // freed when the last DC lets it go
    return TRUE;
  }
  Free(o);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ h) {
  if (QvGdiObject* o = Object(h)) return o->type;
  return 0;
}

int GetObject(HGDIOBJ h, int size, void* out) {
  QvGdiObject* o = Object(h);
  if (!o) return 0;
  // With a null `out`, the size the type needs is returned. A buffer smaller than that yields 0
  // and copies nothing.
  auto copy = [&](const auto& v) -> int {
    const int n = static_cast<int>(sizeof(v));
    if (!out) return n;
    if (size < n) return 0;
    std::memcpy(out, &v, sizeof(v));
    return n;
  };
  switch (o->type) {
    case OBJ_PEN: return copy(o->pen);
    case OBJ_BRUSH: return copy(o->brush);
    case OBJ_FONT: return copy(o->font);
    case OBJ_BITMAP: {
      const Pixels& p = *o->bitmap;
      // A DIB reports its real stride and bits. Other bitmaps report word-aligned rows and no
      // bits. Example: width 10 at 1 bpp gives (10+15)/16*2 = 2 bytes; at 32 bpp it gives 40.
      BITMAP bm{0, p.width, p.height, p.dib ? p.stride : ((p.width * p.bpp + 15) / 16) * 2, 1,
                static_cast<WORD>(p.bpp), p.dib ? p.bits : nullptr};
      return copy(bm);
    }
    // Regions and any other kind return 0.
    default: return 0;
  }
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  // Styles outside PS_SOLID..PS_INSIDEFRAME are refused. A negative width is stored as 0, and only
  // the low 24 bits of the colour are kept.
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  QvGdiObject* o = NewObject(OBJ_PEN);
  if (!o) return nullptr;
  o->pen = LOGPEN{static_cast<UINT>(style), POINT{std::max(width, 0), 0}, colour & 0xFFFFFFu};
  return o->handle;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  QvGdiObject* o = NewObject(OBJ_BRUSH);
  if (!o) return nullptr;
  o->brush = LOGBRUSH{BS_SOLID, colour & 0xFFFFFFu, 0};
  return o->handle;
}

HBRUSH CreatePatternBrush(HBITMAP pattern) {
  QvGdiObject* b = Object(pattern, OBJ_BITMAP);
  if (!b) return nullptr;
  QvGdiObject* o = NewObject(OBJ_BRUSH);
  if (!o) return nullptr;
  // lbHatch keeps the bitmap's handle, but painting reads the brush's own copy in `pattern`.
  o->brush = LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(pattern)};
  // A copy: the bitmap may be deleted while the brush lives on.
  const Pixels& src = *b->bitmap;
  o->pattern = std::make_unique<Pixels>();
  o->pattern->Allocate(src.width, src.height, src.bpp);
  o->pattern->dib = src.dib;
  o->pattern->palette[0] = src.palette[0];
  o->pattern->palette[1] = src.palette[1];
  // Pixels are copied one value at a time through Get and Set, so the copy uses its own row layout
  // from Allocate.
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) o->pattern->Set(x, y, src.Get(x, y));
  return o->handle;
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  QvGdiObject* o = NewObject(OBJ_FONT);
  if (!o) return nullptr;
  o->font = *lf;
  // Forcing the last byte to zero keeps a face name from running past LF_FACESIZE, even if the
  // caller's LOGFONTA is unterminated.
  o->font.lfFaceName[LF_FACESIZE - 1] = '\0';  // a face name is at most 31 bytes
  return o->handle;
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  LPCSTR face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // A null face leaves lfFaceName all zeros from the value-initialised LOGFONTA.
  if (face) qv::CopyBoundedText(face, lf.lfFaceName, LF_FACESIZE);
  return CreateFontIndirectA(&lf);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  // Only one plane and 1 or 32 bits per pixel are accepted.
  if (width < 0 || height < 0 || planes != 1) return nullptr;
  if (bitsPerPixel != 1 && bitsPerPixel != 32) return nullptr;
  int depth = static_cast<int>(bitsPerPixel);
  // A zero width or height becomes a 1×1 monochrome bitmap, and the caller's bits are ignored.
  if (width == 0 || height == 0) width = height = 1, depth = 1, bits = nullptr;
  QvGdiObject* o = NewObject(OBJ_BITMAP);
  if (!o) return nullptr;
  o->bitmap = std::make_unique<Pixels>();
  o->bitmap->Allocate(width, height, depth);
  // SetBitmapBits reads the caller's data as word-aligned rows, up to this size.
  if (bits) SetBitmapBits(o->handle, static_cast<DWORD>(o->bitmap->storage.size()), bits);
  return o->handle;
}

// Device bitmaps keep word-aligned rows, as Windows' bitmap bits do.
LONG GetBitmapBits(HBITMAP bmp, LONG size, void* out) {
  QvGdiObject* o = Object(bmp, OBJ_BITMAP);
  if (!o || !out || size <= 0) return 0;
  const Pixels& p = *o->bitmap;
  // Rows are word-aligned as in the BITMAP from GetObject. Each row copies at most `stride` bytes
  // but advances by rowBytes. A short `size` cuts the last row, and the return value is the number
  // of bytes consumed.
  const int rowBytes = ((p.width * p.bpp + 15) / 16) * 2;
  LONG done = 0;
  auto* dst = static_cast<std::uint8_t*>(out);
  for (int y = 0; y < p.height && done < size; ++y) {
    const int n = std::min<LONG>(rowBytes, size - done);
    std::memcpy(dst + done, p.Row(y), static_cast<std::size_t>(std::min(n, p.stride)));
    done += n;
  }
  return done;
}

LONG SetBitmapBits(HBITMAP bmp, DWORD size, const void* in) {
  QvGdiObject* o = Object(bmp, OBJ_BITMAP);
  if (!o || !in) return 0;
  Pixels& p = *o->bitmap;
  // This mirrors GetBitmapBits. Input is consumed in word-aligned rows, and at most `stride` bytes
  // of each row land in storage.
  const LONG rowBytes = ((p.width * p.bpp + 15) / 16) * 2;
  LONG done = 0;
  const auto* src = static_cast<const std::uint8_t*>(in);
  for (int y = 0; y < p.height && done < static_cast<LONG>(size); ++y) {
    const LONG n = std::min<LONG>(rowBytes, static_cast<LONG>(size) - done);
    std::memcpy(p.Row(y), src + done, static_cast<std::size_t>(std::min<LONG>(n, p.stride)));
    done += n;
  }
  return done;
}

// A stock solid brush, so DeleteObject leaves it alone.
HBRUSH qv::CreateStockSolidBrush(COLORREF colour) { return StockBrush(BS_SOLID, colour & 0xFFFFFFu); }

BOOL qv::SetStockBrushColour(HBRUSH brush, COLORREF colour) {
  QvGdiObject* o = gdi::Object(brush, OBJ_BRUSH);
  // Only stock solid brushes can be recoloured. The change is made in place, so every DC holding
  // the brush paints with the new colour.
  if (!o || !o->stock || o->brush.lbStyle != BS_SOLID) return FALSE;
  o->brush.lbColor = colour & 0xFFFFFFu;
  return TRUE;
}
