// Device contexts: creation, selected objects, attributes, coordinates and
// clipping; DCs over caller-owned pixels and pixels as QImages.

#include <algorithm>
#include <cstring>

#include <QGuiApplication>
#include <QScreen>

#include "platform/win32/gdi/gdi_internal.h"
#include "platform/win32/gdi/gdi_qt.h"

namespace qv::gdi {
namespace {

// Gives a new DC the stock pen, the white brush and the system font, plus the default bitmap for
// memory DCs. Holds on these are taken only after registration succeeds, so a failed registration
// frees the DC through the unique_ptr with nothing held; DeleteDC later releases the holds.
QvDc* NewDc(bool memory) {
  auto dc = std::make_unique<QvDc>();
  dc->memory = memory;
  dc->st.pen = GetStockObject(BLACK_PEN);
  dc->st.brush = GetStockObject(WHITE_BRUSH);
  dc->st.font = GetStockObject(SYSTEM_FONT);
  if (memory) dc->bitmap = DefaultBitmap();
  if (!RegisterDc(dc.get())) return nullptr;
  Hold(dc->st.pen);
  Hold(dc->st.brush);
  Hold(dc->st.font);
  if (memory) Hold(dc->bitmap);
  return dc.release();
}

// SaveDC uses this so each saved copy of the state keeps its objects alive; ReleaseState drops one
// such hold. The bitmap is not part of the state.
void HoldState(const DcState& s) {
  Hold(s.pen);
  Hold(s.brush);
  Hold(s.font);
}
void ReleaseState(const DcState& s) {
  Release(s.pen);
  Release(s.brush);
  Release(s.font);
}

// The clip region after an operation of the RGN_ modes with `r` (device).
int ApplyClip(QvDc& dc, const Region& r, int mode) {
  // RGN_COPY replaces the clip outright and needs no surface.
  if (mode == RGN_COPY) {
    dc.st.clip = r;
  } else if (!dc.st.clip) {
    // No clip region yet: the whole surface is the first operand.
    Pixels* s = dc.Surface();
    // The surface rectangle is shifted back by surfaceOrigin, because EffectiveClip adds
    // surfaceOrigin to st.clip. Example: a 100x50 surface with origin (10,5) gives {-10, -5, 90,
    // 45}.
    RECT all{-dc.surfaceOrigin.x, -dc.surfaceOrigin.y, (s ? s->width : 0) - dc.surfaceOrigin.x,
             (s ? s->height : 0) - dc.surfaceOrigin.y};
    dc.st.clip = Region::Combine(Region::FromRect(all), r, mode);
  } else {
    dc.st.clip = Region::Combine(*dc.st.clip, r, mode);
  }
  // Returns the type of the clip actually in force, after it is intersected with the surface and
  // the visible region.
  return EffectiveClip(dc).Type();
}

// The primary screen of the running Qt application, else 1024 x 768.
QSize ScreenSize() {
  // qGuiApp is null until a QGuiApplication exists, so this also works without one.
  if (qGuiApp && QGuiApplication::primaryScreen()) return QGuiApplication::primaryScreen()->geometry().size();
  return QSize(1024, 768);
}

// Applies only the window-to-viewport shift, since stored clip regions exclude surfaceOrigin. The
// corners are sorted, so a reversed rectangle still gives a positive-area box.
RECT LogicalToDevice(const QvDc& dc, int l, int t, int r, int b) {
  const int dx = dc.st.viewportOrg.x - dc.st.windowOrg.x;
  const int dy = dc.st.viewportOrg.y - dc.st.windowOrg.y;
  return RECT{std::min(l, r) + dx, std::min(t, b) + dy, std::max(l, r) + dx, std::max(t, b) + dy};
}

}  // namespace

// Example: windowOrg (5,0), viewportOrg (0,0) and surfaceOrigin (20,10) map (5,3) to (20,13).
POINT ToSurface(const QvDc& dc, int x, int y) {
  return POINT{x - dc.st.windowOrg.x + dc.st.viewportOrg.x + dc.surfaceOrigin.x,
               y - dc.st.windowOrg.y + dc.st.viewportOrg.y + dc.surfaceOrigin.y};
}

// Only the top-left corner is mapped; width and height are kept as given, unsorted if r is.
RECT ToSurfaceRect(const QvDc& dc, const RECT& r) {
  const POINT a = ToSurface(dc, r.left, r.top);
  return RECT{a.x, a.y, a.x + (r.right - r.left), a.y + (r.bottom - r.top)};
}

// Intersects the whole surface, the optional visible region (already in surface pixels) and the
// optional clip shifted by surfaceOrigin. The result is empty when the DC has no surface.
Region EffectiveClip(const QvDc& dc) {
  Pixels* s = dc.Surface();
  if (!s) return Region{};
  Region r = Region::FromRect(RECT{0, 0, s->width, s->height});
  if (dc.visible) r = Region::Combine(r, *dc.visible, RGN_AND);
  if (dc.st.clip) {
    Region c = *dc.st.clip;
    c.Offset(dc.surfaceOrigin.x, dc.surfaceOrigin.y);
    r = Region::Combine(r, c, RGN_AND);
  }
  return r;
}

}  // namespace qv::gdi

using namespace qv::gdi;

// A memory DC draws into its selected bitmap's pixels; any other DC draws into the pixels given to
// CreateSurfaceDC, or has no surface.
qv::gdi::Pixels* QvDc::Surface() const {
  if (!memory) return external.get();
  QvGdiObject* b = Object(bitmap, OBJ_BITMAP);
  return b ? b->bitmap.get() : nullptr;
}

HDC CreateCompatibleDC(HDC dc) {
  // A null dc is allowed; a non-null one must be a known DC but does not otherwise shape the new
  // one.
  if (dc && !Dc(dc)) return nullptr;
  QvDc* made = NewDc(true);
  return made ? made->handle : nullptr;
}

BOOL DeleteDC(HDC h) {
  QvDc* dc = Dc(h);
  if (!dc) return FALSE;
  UnregisterDc(dc);
  ReleaseState(dc->st);
  for (const DcState& s : dc->saved) ReleaseState(s);
  if (dc->memory) Release(dc->bitmap);
  // Holds are released for the saved states as well as the current one. Both wrappers lose their
  // handles, so their own cleanup does not delete the DC again.
  if (dc->permanent) dc->permanent->m_hDC = dc->permanent->m_hAttribDC = nullptr;
  if (dc->temporary) dc->temporary->m_hDC = dc->temporary->m_hAttribDC = nullptr;
  delete dc;
  return TRUE;
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ obj) {
  QvDc* dc = Dc(h);
  QvGdiObject* o = obj ? Object(obj) : nullptr;
  // An object marked for deletion cannot be selected again.
  if (!dc || !o || o->deletePending) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (o->type) {
    case OBJ_PEN: slot = &dc->st.pen; break;
    case OBJ_BRUSH: slot = &dc->st.brush; break;
    case OBJ_FONT: slot = &dc->st.font; break;
    case OBJ_REGION:
      // A region becomes the clip, and its type code is returned cast to a handle.
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(h, obj)));
    case OBJ_BITMAP:
      if (!dc->memory) return nullptr;
      // A non-stock bitmap can be selected into only one DC at a time.
      if (!o->stock && o->selectedIn && o->selectedIn != dc) return nullptr;
      o->selectedIn = dc;
      slot = &dc->bitmap;
      break;
    default: return nullptr;
  }
  HGDIOBJ old = *slot;
  // Reselecting the object already in the slot takes no extra hold.
  if (old == obj) return old;
  // The slot's hold moves from the old object to the new one; the old handle is returned so the
  // caller can select it back.
  Hold(obj);
  *slot = obj;
  Release(old);
  return old;
}

HGDIOBJ GetCurrentObject(HDC h, UINT type) {
  QvDc* dc = Dc(h);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    case OBJ_FONT: return dc->st.font;
    case OBJ_BITMAP: return dc->memory ? dc->bitmap : nullptr;
    default: return nullptr;
  }
}

// Returns the new depth, 1 after the first save, which is the level RestoreDC accepts.
int SaveDC(HDC h) {
  QvDc* dc = Dc(h);
  if (!dc) return 0;
  HoldState(dc->st);
  dc->saved.push_back(dc->st);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC h, int saved) {
  QvDc* dc = Dc(h);
  if (!dc) return FALSE;
  const int n = static_cast<int>(dc->saved.size());
  // Negative levels count back from the newest. With 3 saved, -1 gives 3 and -3 gives 1; 0 or any
  // level out of range fails.
  const int level = saved < 0 ? n + 1 + saved : saved;
  if (level < 1 || level > n) return FALSE;
  ReleaseState(dc->st);
  // The current state takes over the restored entry's holds, so that entry is not released.
  dc->st = dc->saved[static_cast<std::size_t>(level - 1)];
  // The restored state's holds move to the current state; the newer ones go.
  for (int i = level; i < n; ++i) ReleaseState(dc->saved[static_cast<std::size_t>(i)]);
  // Drops the restored entry and every entry above it.
  dc->saved.resize(static_cast<std::size_t>(level - 1));
  return TRUE;
}

// Every DC gets the same fixed answers and the handle is unused; only the screen size comes from
// Qt.
int GetDeviceCaps(HDC, int index) {
  switch (index) {
    case LOGPIXELSX: case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case HORZRES: return ScreenSize().width();
    case VERTRES: return ScreenSize().height();
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0x7E99;  // bitblt, stretchblt, DIBs, big fonts
    case TECHNOLOGY: return 1;       // raster display
    default: return 0;
  }
}

// Defines a Set/Get pair for one DcState field. Set stores the value only if `check` accepts it
// and returns the old value; for an unknown DC or a rejected value it returns `invalid`. Get
// returns `invalid` for an unknown DC.
#define QV_DC_ATTRIBUTE(Set, Get, Type, field, invalid, check)      \
  Type Set(HDC h, Type v) {                                         \
    QvDc* dc = Dc(h);                                               \
    if (!dc || !(check)) return invalid;                            \
    Type old = dc->st.field;                                        \
    dc->st.field = v;                                               \
    return old;                                                     \
  }                                                                 \
  Type Get(HDC h) {                                                 \
    QvDc* dc = Dc(h);                                               \
    return dc ? dc->st.field : invalid;                             \
  }

// Any colour with a bit set in the top byte is rejected, CLR_INVALID included.
QV_DC_ATTRIBUTE(SetTextColor, GetTextColor, COLORREF, text, CLR_INVALID, (v & 0xFF000000u) == 0)
QV_DC_ATTRIBUTE(SetBkColor, GetBkColor, COLORREF, bk, CLR_INVALID, (v & 0xFF000000u) == 0)
QV_DC_ATTRIBUTE(SetBkMode, GetBkMode, int, bkMode, 0, v == TRANSPARENT || v == OPAQUE)
QV_DC_ATTRIBUTE(SetTextAlign, GetTextAlign, UINT, textAlign, 0xFFFFFFFFu, true)
#undef QV_DC_ATTRIBUTE

int SetMapMode(HDC h, int mode) {
  QvDc* dc = Dc(h);
  // MM_TEXT is the only mode accepted and the only one a DC ever has, so it is also the previous
  // mode returned.
  if (!dc || mode != MM_TEXT) return 0;
  return MM_TEXT;
}

namespace {
// Sets one of the two origin fields through a member pointer and reports its previous value if
// asked.
BOOL SetOrigin(HDC h, POINT DcState::*which, int x, int y, POINT* old) {
  QvDc* dc = Dc(h);
  if (!dc) return FALSE;
  POINT& p = dc->st.*which;
  if (old) *old = p;
  p = POINT{x, y};
  return TRUE;
}
}  // namespace

BOOL SetWindowOrgEx(HDC h, int x, int y, POINT* old) {
  return SetOrigin(h, &DcState::windowOrg, x, y, old);
}
BOOL SetViewportOrgEx(HDC h, int x, int y, POINT* old) {
  return SetOrigin(h, &DcState::viewportOrg, x, y, old);
}
BOOL GetViewportOrgEx(HDC h, POINT* p) {
  QvDc* dc = Dc(h);
  if (!dc || !p) return FALSE;
  *p = dc->st.viewportOrg;
  return TRUE;
}

int SelectClipRgn(HDC h, HRGN rgn) { return ExtSelectClipRgn(h, rgn, RGN_COPY); }

int ExtSelectClipRgn(HDC h, HRGN rgn, int mode) {
  QvDc* dc = Dc(h);
  if (!dc) return ERROR;
  // A null region removes the clip, which is allowed only with RGN_COPY.
  if (!rgn) {
    if (mode != RGN_COPY) return ERROR;
    dc->st.clip.reset();
    return EffectiveClip(*dc).Type();
  }
  QvGdiObject* r = Object(rgn, OBJ_REGION);
  // The mode must lie in the RGN_AND to RGN_COPY range.
  if (!r || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  return ApplyClip(*dc, r->region, mode);
}

int IntersectClipRect(HDC h, int l, int t, int r, int b) {
  QvDc* dc = Dc(h);
  if (!dc) return ERROR;
  // The rectangle is given in logical units and is moved to device units before the intersection.
  return ApplyClip(*dc, Region::FromRect(LogicalToDevice(*dc, l, t, r, b)), RGN_AND);
}

int GetClipBox(HDC h, RECT* r) {
  QvDc* dc = Dc(h);
  if (!dc || !r) return ERROR;
  const Region clip = EffectiveClip(*dc);
  RECT box = clip.Box();
  const POINT origin = ToSurface(*dc, 0, 0);
  // The box is moved back to logical coordinates by undoing the surface position of logical (0,0);
  // an empty clip keeps its box as it is.
  if (!clip.Empty()) OffsetRect(&box, -origin.x, -origin.y);
  *r = box;
  return clip.Type();
}

namespace qv {

HDC CreateSurfaceDC(std::uint32_t* pixels, int width, int height, int strideBytes) {
  // The stride must hold at least `width` 32-bit pixels. The pixels stay the caller's, and only a
  // raw pointer is kept, so they must outlive the DC.
  if (!pixels || width <= 0 || height <= 0 || strideBytes < width * 4) return nullptr;
  QvDc* dc = NewDc(false);
  if (!dc) return nullptr;
  dc->external = std::make_unique<gdi::Pixels>();
  gdi::Pixels& p = *dc->external;
  p.width = width;
  p.height = height;
  p.bpp = 32;
  p.stride = strideBytes;
  p.bits = reinterpret_cast<std::uint8_t*>(pixels);
  // Opaque alpha, which the plain 32-bit BitBlt copy ORs into every pixel it writes.
  p.alphaFill = 0xFF000000u;
  return dc->handle;
}

HDC CreateSurfaceDC(QImage& image) {
  // Only 32-bit formats are accepted, because the DC addresses the image's bits directly as 32-bit
  // pixels.
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    return nullptr;
  return CreateSurfaceDC(reinterpret_cast<std::uint32_t*>(image.bits()), image.width(),
                         image.height(), static_cast<int>(image.bytesPerLine()));
}

BOOL SetSurfaceOrigin(HDC h, int x, int y) {
  QvDc* dc = gdi::Dc(h);
  if (!dc) return FALSE;
  // Shifts all drawing and the clip region by (x,y) surface pixels; the visible region is not
  // shifted.
  dc->surfaceOrigin = POINT{x, y};
  return TRUE;
}

BOOL SetSurfaceClip(HDC h, HRGN visible) {
  QvDc* dc = gdi::Dc(h);
  if (!dc) return FALSE;
  if (!visible) {
    dc->visible.reset();
    return TRUE;
  }
  QvGdiObject* r = gdi::Object(visible, OBJ_REGION);
  if (!r) return FALSE;
  // The region is copied, and it is used in surface pixels without the surfaceOrigin shift.
  dc->visible = r->region;
  return TRUE;
}

namespace {
QImage PixelsToImage(const gdi::Pixels& p) {
  QImage img(p.width, p.height, QImage::Format_RGB32);
  for (int y = 0; y < p.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t v = p.Get(x, y);
      // Monochrome values are looked up in the bitmap's two-colour palette; alpha is forced
      // opaque.
      line[x] = 0xFF000000u | (p.bpp == 1 ? gdi::ToPixel(p.PaletteColour(v)) : v);
    }
  }
  return img;
}
}  // namespace

QImage ToQImage(HBITMAP bitmap) {
  QvGdiObject* o = gdi::Object(bitmap, OBJ_BITMAP);
  return o ? PixelsToImage(*o->bitmap) : QImage();
}

QImage ToQImage(const CBitmap& bitmap) { return ToQImage(bitmap.m_hObject); }

QImage ToQImage(HDC h) {
  QvDc* dc = gdi::Dc(h);
  gdi::Pixels* p = dc ? dc->Surface() : nullptr;
  return p ? PixelsToImage(*p) : QImage();
}

HBITMAP CreateBitmapFromQImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  const QImage src = image.convertToFormat(QImage::Format_RGB32);
  HBITMAP bmp = CreateBitmap(src.width(), src.height(), 1, 32, nullptr);
  QvGdiObject* o = gdi::Object(bmp, OBJ_BITMAP);
  if (!o) return nullptr;
  for (int y = 0; y < o->bitmap->height && y < src.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < o->bitmap->width && x < src.width(); ++x)
      o->bitmap->Set(x, y, line[x] & 0xFFFFFFu);
  }
  return bmp;
}

}  // namespace qv
