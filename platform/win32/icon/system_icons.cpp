// The system's icons: each made once from its picture and shared.

#include <array>
#include <mutex>

#include "platform/win32/gdi/gdi_qt.h"
#include "platform/win32/icon/icon.h"
#include "platform/win32/icon/icon_object.h"
#include "platform/win32/icon/system_icon_pictures.h"
#include "platform/win32/system/system_metrics.h"

namespace qv::win32 {
namespace {

// name is compared by pointer value, as the IDI_ names are integer resource ids cast to pointers.
struct SystemIcon {
  LPCSTR name;
  SystemIconKind kind;
};
const std::array<SystemIcon, 5> kIcons{{
    {IDI_APPLICATION, SystemIconKind::kApplication},
    {IDI_HAND, SystemIconKind::kError},
    {IDI_QUESTION, SystemIconKind::kQuestion},
    {IDI_EXCLAMATION, SystemIconKind::kWarning},
    {IDI_ASTERISK, SystemIconKind::kInformation},
}};

// The colour bitmap black and the mask white where the picture is transparent.
HICON IconFromPicture(const QImage& picture) {
  QImage color(picture.size(), QImage::Format_RGB32);
  QImage mask(picture.size(), QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = picture.pixel(x, y);
      const bool opaque = qAlpha(p) != 0;
      // Any nonzero alpha counts as opaque; transparent pixels get a black colour and a white
      // mask.
      color.setPixel(x, y, opaque ? (p | 0xFF000000u) : 0xFF000000u);
      mask.setPixel(x, y, opaque ? 0xFF000000u : 0xFFFFFFFFu);
    }
  ICONINFO info{TRUE, 0, 0, qv::CreateBitmapFromQImage(mask), qv::CreateBitmapFromQImage(color)};
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect kept its own copies, so the temporaries are deleted here.
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  // Marked shared so DestroyIcon leaves the one cached handle alive.
  if (auto made = FindIcon(icon)) made->shared = true;
  return icon;
}

}  // namespace
}  // namespace qv::win32

using namespace qv::win32;

// A non-null instance or a string name gives null. The mutex guards lazy creation; each icon is
// built once, at the SM_CXICON size at its first load, and that handle is returned afterwards.
HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (instance || !IS_INTRESOURCE(name)) return nullptr;
  static std::mutex mutex;
  static std::array<HICON, kIcons.size()> loaded{};
  std::lock_guard<std::mutex> lock(mutex);
  for (size_t i = 0; i < kIcons.size(); ++i) {
    if (kIcons[i].name != name) continue;
    if (!loaded[i]) loaded[i] = IconFromPicture(SystemIconPicture(kIcons[i].kind, GetSystemMetrics(SM_CXICON)));
    return loaded[i];
  }
  return nullptr;
}
