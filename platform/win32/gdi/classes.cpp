// The MFC drawing classes: handle ownership and the wrappers FromHandle gives.

#include "platform/core/bounded_text.h"
#include "platform/win32/gdi/gdi_internal.h"

namespace qv::gdi {
namespace {

// Chooses the wrapper class for an object type so the static_cast in Typed gets an object of that
// class; unknown types get a plain CGdiObject.
std::unique_ptr<CGdiObject> MakeWrapper(DWORD type) {
  switch (type) {
    case OBJ_PEN: return std::make_unique<CPen>();
    case OBJ_BRUSH: return std::make_unique<CBrush>();
    case OBJ_FONT: return std::make_unique<CFont>();
    case OBJ_BITMAP: return std::make_unique<CBitmap>();
    case OBJ_REGION: return std::make_unique<CRgn>();
    default: return std::make_unique<CGdiObject>();
  }
}

// Returns the permanent wrapper that Attach registered, if there is one. Otherwise it creates a
// temporary wrapper once, owned by the object itself, and reuses it, so repeated FromHandle calls
// on one handle return the same pointer; an unknown handle gives null.
CGdiObject* Wrapper(HGDIOBJ h) {
  QvGdiObject* o = Object(h);
  if (!o) return nullptr;
  if (o->permanent) return o->permanent;
  if (!o->temporary) {
    o->temporary = MakeWrapper(o->type);
    o->temporary->m_hObject = h;
  }
  return o->temporary.get();
}

// The handle's type is checked before the cast, so for example a pen handle given to
// CBrush::FromHandle yields null.
template <class T>
T* Typed(HGDIOBJ h, DWORD type) {
  return Object(h, type) ? static_cast<T*>(Wrapper(h)) : nullptr;
}

}  // namespace

// Nulls the handle in both wrappers so their later DeleteObject calls return FALSE without
// deleting again, then destroys the temporary one.
void ClearWrappers(QvGdiObject* o) {
  if (o->permanent) o->permanent->m_hObject = nullptr;
  o->permanent = nullptr;
  if (o->temporary) o->temporary->m_hObject = nullptr;
  o->temporary.reset();
}

}  // namespace qv::gdi

using namespace qv::gdi;

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ h) {
  QvGdiObject* o = Object(h);
  if (!o) return FALSE;
  if (m_hObject && m_hObject != h) DeleteObject();  // a second Create replaces the first
  m_hObject = h;
  // Only the first CGdiObject attached to a handle is registered as its permanent wrapper; later
  // ones hold the handle but FromHandle does not return them.
  if (!o->permanent) o->permanent = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  // The registration is cleared only if this object owns it, so another wrapper's registration
  // stays in place.
  if (QvGdiObject* o = Object(h); o && o->permanent == this) o->permanent = nullptr;
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detach clears m_hObject and the registration first; the handle it returns then goes to the
  // global DeleteObject.
  return ::DeleteObject(Detach());
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) { return Wrapper(h); }
CPen* CPen::FromHandle(HPEN h) { return Typed<CPen>(h, OBJ_PEN); }
CBrush* CBrush::FromHandle(HBRUSH h) { return Typed<CBrush>(h, OBJ_BRUSH); }
CFont* CFont::FromHandle(HFONT h) { return Typed<CFont>(h, OBJ_FONT); }
CBitmap* CBitmap::FromHandle(HBITMAP h) { return Typed<CBitmap>(h, OBJ_BITMAP); }

// pointSize10 is in tenths of a point. The face name is copied into lfFaceName by CopyBoundedText
// with the LF_FACESIZE limit.
BOOL CFont::CreatePointFont(int pointSize10, LPCSTR face, CGdiDC* dc) {
  LOGFONTA lf{};
  lf.lfHeight = pointSize10;
  lf.lfCharSet = DEFAULT_CHARSET;
  if (face) qv::CopyBoundedText(face, lf.lfFaceName, LF_FACESIZE);
  return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* lf, CGdiDC* dc) {
  if (!lf) return FALSE;
  LOGFONTA copy = *lf;
  // Tenths of a point to pixels of character height, rounded as Windows does.
  const int dpi = ::GetDeviceCaps(dc ? dc->m_hDC : nullptr, LOGPIXELSY);
  // Adding 360 (half of 720) rounds to the nearest pixel. Example: 120 tenths at 96 dpi gives
  // (11520 + 360) / 720 = 16. std::abs ignores the input's sign, and the negative result asks for
  // character height.
  copy.lfHeight = -std::abs(static_cast<int>((static_cast<long long>(lf->lfHeight) * dpi + 360) / 720));
  return CreateFontIndirect(&copy);
}

// A null dc is passed on as null; if creation fails, Attach gets a null handle and returns FALSE.
BOOL CBitmap::CreateCompatibleBitmap(CGdiDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

CGdiDC::~CGdiDC() {
  if (m_hDC) ::DeleteDC(Detach());
}

BOOL CGdiDC::Attach(HDC h) {
  QvDc* dc = Dc(h);
  if (!dc) return FALSE;
  if (m_hDC && m_hDC != h) DeleteDC();
  m_hDC = m_hAttribDC = h;
  if (!dc->permanent) dc->permanent = this;
  return TRUE;
}

HDC CGdiDC::Detach() {
  HDC h = m_hDC;
  if (QvDc* dc = Dc(h); dc && dc->permanent == this) dc->permanent = nullptr;
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

BOOL CGdiDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  return ::DeleteDC(Detach());
}

// Returns the CGdiDC registered by the first Attach of this handle, or null.
CGdiDC* CGdiDC::Attached(HDC h) {
  QvDc* dc = Dc(h);
  return dc ? dc->permanent : nullptr;
}

// Creates at most one temporary wrapper per DC through `make`; the DC owns it and reuses it, and
// DeleteDC nulls its handles.
CGdiDC* CGdiDC::Temporary(HDC h, std::unique_ptr<CGdiDC> (*make)()) {
  QvDc* dc = Dc(h);
  if (!dc) return nullptr;
  if (!dc->temporary) {
    dc->temporary = make();
    dc->temporary->m_hDC = dc->temporary->m_hAttribDC = h;
  }
  return dc->temporary.get();
}

CPen* CGdiDC::SelectObject(CPen* pen) {
  return pen ? CPen::FromHandle(::SelectObject(m_hDC, pen->m_hObject)) : nullptr;
}
CBrush* CGdiDC::SelectObject(CBrush* brush) {
  return brush ? CBrush::FromHandle(::SelectObject(m_hDC, brush->m_hObject)) : nullptr;
}
CFont* CGdiDC::SelectObject(CFont* font) {
  return font ? CFont::FromHandle(::SelectObject(m_hDC, font->m_hObject)) : nullptr;
}
CBitmap* CGdiDC::SelectObject(CBitmap* bitmap) {
  return bitmap ? CBitmap::FromHandle(::SelectObject(m_hDC, bitmap->m_hObject)) : nullptr;
}
// Regions are refused because the global SelectObject turns them into a clip selection and returns
// a region type code, not an object handle.
CGdiObject* CGdiDC::SelectObject(CGdiObject* obj) {
  if (!obj) return nullptr;
  if (::GetObjectType(obj->m_hObject) == OBJ_REGION) return nullptr;
  return CGdiObject::FromHandle(::SelectObject(m_hDC, obj->m_hObject));
}

// Returns the previous origin; it stays {0, 0} if the DC is unknown.
CPoint CGdiDC::SetWindowOrg(int x, int y) {
  POINT old{0, 0};
  ::SetWindowOrgEx(m_hDC, x, y, &old);
  return old;
}
CPoint CGdiDC::SetViewportOrg(int x, int y) {
  POINT old{0, 0};
  ::SetViewportOrgEx(m_hDC, x, y, &old);
  return old;
}

// Fills by setting the background colour and drawing an opaque empty text run over the rectangle,
// so the DC's background colour is left set to c.
void CGdiDC::FillSolidRect(const RECT* r, COLORREF c) {
  if (!r) return;
  ::SetBkColor(m_hDC, c);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
}

void CGdiDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
  const RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, c);
}

void CGdiDC::Draw3dRect(const RECT* r, COLORREF topLeft, COLORREF bottomRight) {
  if (!r) return;
  Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

// The top and left edges stop one pixel short, so bottomRight owns the top-right and bottom-left
// corners. Example: x=0, y=0, cx=4, cy=3 paints columns 0-2 of row 0 and rows 0-1 of column 0 in
// topLeft, and all of column 3 and row 2 in bottomRight.
void CGdiDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

CPoint CGdiDC::MoveTo(int x, int y) {
  POINT old{0, 0};
  ::MoveToEx(m_hDC, x, y, &old);
  return old;
}

// The size stays 0x0 if the extent call fails.
CSize CGdiDC::GetTextExtent(LPCSTR s, int len) const {
  SIZE sz{0, 0};
  ::GetTextExtentPoint32A(m_hDC, s, len, &sz);
  return sz;
}
