/*
 * Implements image lists as entries of a handle table. Each entry holds a fixed cell size and a
 * vector of images, and every image owns its own monochrome mask and colour bitmap.
 * ImageList_AddMasked turns the source bitmap into a QImage and lets AddStrip slice it left to
 * right into cells. AddStrip builds each cell's mask from a colour key and blackens the keyed
 * pixels in the colour cell, so icon.cpp's DrawMasked (AND, then XOR) shows the background there.
 * ImageList_GetIcon turns one cell into an independent icon, and CImageList wraps one handle and
 * destroys it with itself.
 */
#include <vector>

#include "platform/win32/gdi/gdi_qt.h"
#include "platform/win32/icon/icon.h"
#include "platform/win32/icon/icon_object.h"

namespace qv::win32 {
namespace {

// Both bitmaps belong to the list and are deleted in ~ImageListObject.
struct Image {
  HBITMAP mask = nullptr;  // monochrome, white where transparent
  HBITMAP color = nullptr;
};

struct ImageListObject {
  ~ImageListObject() {
    for (Image& i : images) {
      DeleteObject(i.mask);
      DeleteObject(i.color);
    }
  }
  // Cell size fixed at creation and always positive; every image has exactly this size.
  int cx = 0;
  int cy = 0;
  std::vector<Image> images;
};

HandleTable<HIMAGELIST, ImageListObject>& Lists() {
  static auto* table = new HandleTable<HIMAGELIST, ImageListObject>(HandleKind::kImageList);
  return *table;
}

// A monochrome bitmap from a predicate: true gives white (a transparent pixel).
template <typename F>
HBITMAP MonoBitmap(int w, int h, F white) {
  // Monochrome rows are padded to whole 16-bit words, as CreateBitmap expects: w = 20 gives 2
  // words, 4 bytes a row. Pixels are packed from the high bit, so x = 9 sets byte 1 with 0x80 >> 1
  // = 0x40.
  const int stride = ((w + 15) / 16) * 2;
  std::vector<unsigned char> bits(static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (white(x, y)) bits[static_cast<size_t>(y * stride + x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
  return CreateBitmap(w, h, 1, 1, bits.data());
}

// Cuts the strip into images of the list's size; the mask decides per pixel.
template <typename F>
int AddStrip(ImageListObject& list, const QImage& strip, F transparent) {
  // Needs at least one full cell. Rows below cy and columns past the last full cell are ignored: a
  // strip 50 wide with cx 16 gives cells at 0, 16 and 32 and drops columns 48-49. Returns the
  // index of the first new image, or -1 with nothing added.
  if (list.cx <= 0 || strip.height() < list.cy || strip.width() < list.cx) return -1;
  const int first = static_cast<int>(list.images.size());
  for (int left = 0; left + list.cx <= strip.width(); left += list.cx) {
    // Converting to RGB32 makes 0xFF000000 below an opaque black pixel.
    QImage part = strip.copy(left, 0, list.cx, list.cy).convertToFormat(QImage::Format_RGB32);
    HBITMAP mask = MonoBitmap(list.cx, list.cy, [&](int x, int y) { return transparent(left + x, y); });
    for (int y = 0; y < list.cy; ++y)
      for (int x = 0; x < list.cx; ++x)
        if (transparent(left + x, y)) part.setPixel(x, y, 0xFF000000u);
    // The list takes ownership of both new bitmaps.
    list.images.push_back(Image{mask, CreateBitmapFromQImage(part)});
  }
  return first;
}

}  // namespace
}  // namespace qv::win32

using namespace qv::win32;

// The flags, initial and grow arguments are unused; the vector grows as images are added.
HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int) {
  if (cx <= 0 || cy <= 0) return nullptr;
  auto list = std::make_shared<ImageListObject>();
  list->cx = cx;
  list->cy = cy;
  return Lists().Add(std::move(list));
}

BOOL ImageList_Destroy(HIMAGELIST list) { return Lists().Remove(list) ? TRUE : FALSE; }

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF maskColor) {
  auto list = Lists().Find(handle);
  if (!list || !image) return -1;
  const QImage strip = qv::ToQImage(image);
  if (strip.isNull()) return -1;
  const QRgb key = qRgb(GetRValue(maskColor), GetGValue(maskColor), GetBValue(maskColor));
  // Only the RGB bytes are compared; qRgb sets alpha 255, which the 0xFFFFFF masks strip from both
  // sides.
  return AddStrip(*list, strip, [&](int x, int y) { return (strip.pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF); });
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  auto list = Lists().Find(handle);
  return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT style) {
  auto list = Lists().Find(handle);
  if (!list || index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  const Image& image = list->images[static_cast<size_t>(index)];
  // ILD_MASK draws the mask; every other style, including ILD_NORMAL, draws through the mask,
  // always at the cell size.
  DrawMasked(dc, x, y, list->cx, list->cy, image.mask, image.color, list->cx, list->cy,
             (style & ILD_MASK) ? DI_MASK : DI_NORMAL);
  return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT) {
  auto list = Lists().Find(handle);
  if (!list || index < 0 || index >= static_cast<int>(list->images.size())) return nullptr;
  const Image& image = list->images[static_cast<size_t>(index)];
  // CreateIconIndirect copies both bitmaps, so the icon outlives changes to the list; its hot spot
  // is (0, 0).
  ICONINFO info{TRUE, 0, 0, image.mask, image.color};
  return CreateIconIndirect(&info);
}

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  // A second Create while a handle is held fails and keeps the existing list.
  if (m_hImageList) return FALSE;
  m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
  return m_hImageList ? TRUE : FALSE;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  // The member is cleared before the destroy call, so a repeated call returns FALSE instead of
  // reusing a dead handle.
  return ImageList_Destroy(std::exchange(m_hImageList, nullptr));
}

int CImageList::Add(CBitmap* image, COLORREF mask) {
  // A null CBitmap becomes a null HBITMAP, which ImageList_AddMasked answers with -1.
  return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(image->m_hObject) : nullptr, mask);
}
