// Menus from standard menu templates (MENUITEMTEMPLATEHEADER and entries).

#include "platform/win32/menu/menu_template.h"
#include "platform/win32/system/system.h"

namespace qv::win32 {

// Reads one little-endian 16-bit word. pos_ > size_ is tested first so size_ - pos_ cannot wrap;
// on failure pos_ does not move.
bool MenuTemplateReader::Word(WORD& out) {
  if (pos_ > size_ || size_ - pos_ < 2) return false;
  out = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return true;
}

bool MenuTemplateReader::Header() {
  WORD version = 0, offset = 0;
  // The offset counts bytes after the four header bytes and must fit in what remains. Example: a
  // 4-byte template with offset 0 leaves pos_ == size_, which the walk treats as an empty menu.
  if (!Word(version) || !Word(offset) || version != 0 || offset > size_ - pos_) return false;
  pos_ += offset;
  return true;
}

bool MenuTemplateReader::Caption(std::wstring& out) {
  out.clear();
  for (;;) {
    WORD unit = 0;
    if (!Word(unit)) return false;
    if (unit == 0) return true;
    // A high surrogate is joined with a following low surrogate into one code point; a lone
    // surrogate is kept as it is.
    if (unit >= 0xD800 && unit <= 0xDBFF && size_ - pos_ >= 2) {
      const WORD low = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        pos_ += 2;
        out += static_cast<WCHAR>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        continue;
      }
    }
    out += static_cast<WCHAR>(unit);
  }
}

}  // namespace qv::win32

namespace {

// First call measures the UTF-8 length, second fills a string of exactly that size.
std::string Utf8(const std::wstring& wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

HMENU LoadMenuIndirectA(const void* menuTemplate, DWORD size) {
  if (!menuTemplate) return nullptr;
  using qv::win32::MenuTemplateEntry;
  // Each popup is appended to its parent as soon as it is opened, so everything built stays
  // reachable from top and one DestroyMenu(top) removes it all on failure.
  HMENU top = CreateMenu();
  const bool whole = qv::win32::WalkMenuTemplate<HMENU>(
      menuTemplate, size, top,
      {.append =
           [](HMENU menu, const MenuTemplateEntry& entry) {
             const std::string caption = Utf8(entry.caption);
             // Id 0 without a caption is a separator, as the resource compiler writes it.
             const UINT type = (entry.id == 0 && caption.empty()) ? (entry.flags | MF_SEPARATOR) : entry.flags;
             AppendMenuA(menu, type, entry.id, caption.c_str());
           },
       .open =
           [](HMENU menu, const MenuTemplateEntry& entry) {
             HMENU popup = CreatePopupMenu();
             AppendMenuA(menu, entry.flags, reinterpret_cast<UINT_PTR>(popup), Utf8(entry.caption).c_str());
             return popup;
           }});
  if (!whole) {
    // No half-built menu.
    DestroyMenu(top);
    return nullptr;
  }
  return top;
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
  // Null when the resource is missing or cannot be loaded.
  HRSRC info = FindResourceA(instance, name, RT_MENU);
  HGLOBAL data = info ? LoadResource(instance, info) : nullptr;
  if (!data) return nullptr;
  return LoadMenuIndirectA(LockResource(data), SizeofResource(instance, info));
}
