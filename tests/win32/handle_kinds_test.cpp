// Handles of different kinds never meet: a handle passed to another kind's
// call fails as on Windows and leaves its own object alone, and a kind whose
// values are used up fails its allocations rather than taking another
// kind's values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/handle_table.h"
#include "platform/core/sync.h"
#include "platform/win32/application.h"
#include "platform/win32/cwnd.h"
#include "platform/win32/icon/icon.h"
#include "platform/win32/menu/menu.h"

namespace {

using qv::HandleIds;
using qv::HandleKind;

constexpr COLORREF kBrushColour = RGB(12, 34, 56);
constexpr COLORREF kTextColour = RGB(65, 43, 21);

// A call of one kind, and whether it failed as Windows fails it for a
// handle that is not of its kind.
struct Call {
  const char* name;
  std::function<bool(void*)> fails;
};

struct Kind {
  HandleKind kind;
  const char* name;
  std::function<void*()> make;
  std::function<bool(void*)> alive;  // the object still answers as made
  std::vector<Call> calls;
  std::function<void(void*)> destroy;
};

// A 4 x 4 colour bitmap and its mask, the icon's and the image list's images.
struct Images {
  HBITMAP color = CreateBitmap(4, 4, 1, 32, nullptr);
  HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
  ~Images() {
    DeleteObject(color);
    DeleteObject(mask);
  }
};

// Event calls also leave ERROR_INVALID_HANDLE, as Windows does.
bool FailsWithInvalidHandle(const std::function<bool()>& failed) {
  SetLastError(ERROR_SUCCESS);
  return failed() && GetLastError() == ERROR_INVALID_HANDLE;
}

std::vector<Kind> Kinds(const Images& images) {
  auto hwnd = [](void* h) { return static_cast<HWND>(h); };
  auto gdi = [](void* h) { return static_cast<HGDIOBJ>(h); };
  auto hdc = [](void* h) { return static_cast<HDC>(h); };
  auto menu = [](void* h) { return static_cast<HMENU>(h); };
  auto icon = [](void* h) { return static_cast<HICON>(h); };
  auto list = [](void* h) { return static_cast<HIMAGELIST>(h); };
  auto event = [](void* h) { return static_cast<HANDLE>(h); };
  // Makers first, then what they make their objects with: an icon and an
  // image list copy bitmaps, a DC selects stock objects.
  return {
      {HandleKind::kWindow, "window",
       [] {
         return static_cast<void*>(
             CreateWindowExA(0, nullptr, "kinds", WS_POPUP, 0, 0, 20, 10, nullptr, 0, nullptr));
       },
       [hwnd](void* h) { return IsWindow(hwnd(h)) && GetWindowTextLengthA(hwnd(h)) == 5; },
       {{"IsWindow", [hwnd](void* h) { return IsWindow(hwnd(h)) == FALSE; }},
        {"SetWindowTextA", [hwnd](void* h) { return SetWindowTextA(hwnd(h), "x") == FALSE; }},
        {"DestroyWindow", [hwnd](void* h) { return DestroyWindow(hwnd(h)) == FALSE; }}},
       [hwnd](void* h) { DestroyWindow(hwnd(h)); }},
      {HandleKind::kMenu, "menu",
       [] {
         HMENU m = CreatePopupMenu();
         AppendMenuA(m, MF_STRING, 7, "Seven");
         return static_cast<void*>(m);
       },
       [menu](void* h) { return IsMenu(menu(h)) && GetMenuItemCount(menu(h)) == 1; },
       {{"IsMenu", [menu](void* h) { return IsMenu(menu(h)) == FALSE; }},
        {"GetMenuItemCount", [menu](void* h) { return GetMenuItemCount(menu(h)) == -1; }},
        {"DestroyMenu", [menu](void* h) { return DestroyMenu(menu(h)) == FALSE; }}},
       [menu](void* h) { DestroyMenu(menu(h)); }},
      {HandleKind::kIcon, "icon",
       [&images] {
         ICONINFO info{TRUE, 0, 0, images.mask, images.color};
         return static_cast<void*>(CreateIconIndirect(&info));
       },
       [icon](void* h) {
         ICONINFO info{};
         if (!GetIconInfo(icon(h), &info)) return false;
         DeleteObject(info.hbmColor);
         DeleteObject(info.hbmMask);
         return true;
       },
       {{"GetIconInfo",
         [icon](void* h) {
           ICONINFO info{};
           return GetIconInfo(icon(h), &info) == FALSE;
         }},
        {"DestroyIcon", [icon](void* h) { return DestroyIcon(icon(h)) == FALSE; }}},
       [icon](void* h) { DestroyIcon(icon(h)); }},
      {HandleKind::kImageList, "image list",
       [&images] {
         HIMAGELIST l = ImageList_Create(4, 4, 0, 1, 1);
         ImageList_AddMasked(l, images.color, RGB(255, 0, 255));
         return static_cast<void*>(l);
       },
       [list](void* h) { return ImageList_GetImageCount(list(h)) == 1; },
       {{"ImageList_GetImageCount", [list](void* h) { return ImageList_GetImageCount(list(h)) == 0; }},
        {"ImageList_Destroy", [list](void* h) { return ImageList_Destroy(list(h)) == FALSE; }}},
       [list](void* h) { ImageList_Destroy(list(h)); }},
      {HandleKind::kEvent, "event",
       // Manual reset and signalled: a reset through a wrong handle would show.
       [] { return static_cast<void*>(CreateEventA(nullptr, TRUE, TRUE, nullptr)); },
       [event](void* h) { return WaitForSingleObject(event(h), 0) == WAIT_OBJECT_0; },
       {{"WaitForSingleObject",
         [event](void* h) {
           return FailsWithInvalidHandle([&] { return WaitForSingleObject(event(h), 0) == WAIT_FAILED; });
         }},
        {"ResetEvent",
         [event](void* h) { return FailsWithInvalidHandle([&] { return ResetEvent(event(h)) == FALSE; }); }},
        {"SetEvent",
         [event](void* h) { return FailsWithInvalidHandle([&] { return SetEvent(event(h)) == FALSE; }); }},
        {"CloseHandle",
         [event](void* h) { return FailsWithInvalidHandle([&] { return CloseHandle(event(h)) == FALSE; }); }}},
       [event](void* h) { CloseHandle(event(h)); }},
      {HandleKind::kDc, "DC",
       [] {
         HDC dc = CreateCompatibleDC(nullptr);
         SetTextColor(dc, kTextColour);
         return static_cast<void*>(dc);
       },
       [hdc](void* h) { return GetTextColor(hdc(h)) == kTextColour; },
       {{"GetTextColor", [hdc](void* h) { return GetTextColor(hdc(h)) == CLR_INVALID; }},
        {"SaveDC", [hdc](void* h) { return SaveDC(hdc(h)) == 0; }},
        {"ReleaseDC", [hdc](void* h) { return ReleaseDC(nullptr, hdc(h)) == 0; }},
        {"DeleteDC", [hdc](void* h) { return DeleteDC(hdc(h)) == FALSE; }}},
       [hdc](void* h) { DeleteDC(hdc(h)); }},
      {HandleKind::kGdiObject, "brush", [] { return static_cast<void*>(CreateSolidBrush(kBrushColour)); },
       [gdi](void* h) {
         LOGBRUSH lb{};
         return GetObjectType(gdi(h)) == OBJ_BRUSH && GetObject(gdi(h), sizeof lb, &lb) != 0 &&
                lb.lbColor == kBrushColour;
       },
       {{"GetObjectType", [gdi](void* h) { return GetObjectType(gdi(h)) == 0; }},
        {"GetObject",
         [gdi](void* h) {
           LOGBRUSH lb{};
           return GetObject(gdi(h), sizeof lb, &lb) == 0;
         }},
        {"DeleteObject", [gdi](void* h) { return DeleteObject(gdi(h)) == FALSE; }}},
       [gdi](void* h) { DeleteObject(gdi(h)); }},
  };
}

// Every kind's object is made at the same place within its kind's values,
// past every handle made so far, so that kinds whose values overlapped would
// give equal handles here.
TEST(HandleKinds, AHandleOfOneKindFailsEveryOtherKindsCallsAndItsObjectLivesOn) {
  qv::Application();
  const Images images;
  std::vector<Kind> kinds = Kinds(images);
  std::uintptr_t place = 0;
  for (const Kind& k : kinds) {
    void* probe = k.make();
    ASSERT_NE(probe, nullptr) << k.name;
    place = std::max<std::uintptr_t>(place, reinterpret_cast<std::uintptr_t>(probe) - HandleIds::First(k.kind));
    k.destroy(probe);
  }
  place += 1000;
  std::vector<void*> handles;
  for (const Kind& k : kinds) {
    HandleIds::Of(k.kind).SkipForTesting(HandleIds::kPerKind - place);
    handles.push_back(k.make());
    ASSERT_NE(handles.back(), nullptr) << k.name;
  }
  for (std::size_t from = 0; from < kinds.size(); ++from) {
    for (std::size_t to = 0; to < kinds.size(); ++to) {
      if (from == to) continue;
      for (const Call& call : kinds[to].calls) {
        EXPECT_TRUE(call.fails(handles[from])) << "the " << kinds[from].name << "'s handle to " << call.name;
      }
    }
  }
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_TRUE(kinds[i].alive(handles[i])) << kinds[i].name;
    kinds[i].destroy(handles[i]);
  }
}

// Makes each kind's last two values and then one more, which must fail;
// 0 when every kind did so.
int MakeEveryKindPastItsEnd() {
  qv::Application();
  const Images images;
  int faults = 0;
  for (const Kind& k : Kinds(images)) {
    HandleIds::Of(k.kind).SkipForTesting(2);
    const std::uintptr_t first = HandleIds::First(k.kind);
    for (int i = 0; i < 3; ++i) {
      const auto h = reinterpret_cast<std::uintptr_t>(k.make());
      const bool inItsValues = h >= first && h < first + HandleIds::kPerKind;
      if (i < 2 ? !inItsValues : h != 0) {
        std::fprintf(stderr, "%s, allocation %d: %#jx\n", k.name, i + 1, static_cast<std::uintmax_t>(h));
        ++faults;
      }
    }
  }
  if (faults == 0) std::fprintf(stderr, "every kind stayed in its values\n");
  return faults;
}

// In a process of its own: the used-up kinds stay so for the process.
TEST(HandleKinds, AKindWhoseValuesAreUsedUpFailsItsAllocations) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(MakeEveryKindPastItsEnd() == 0 ? 0 : 1), ::testing::ExitedWithCode(0),
              "every kind stayed in its values");
}

}  // namespace
