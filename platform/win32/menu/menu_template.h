#pragma once
// Reading a standard menu template within its size: every read checks the
// bytes left first, so a template cut short is noticed, never read past. One
// walk over its nesting serves every menu built from a template, the layer's
// own (LoadMenuIndirectA) and the classes that build menus of their own.

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/menu/menu.h"

namespace qv::win32 {

class MenuTemplateReader {
 public:
  MenuTemplateReader(const void* data, DWORD size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}

  bool AtEnd() const { return pos_ >= size_; }
  // The header (version 0, then the offset of the first entry) and the skip to
  // that entry.
  bool Header();
  bool Word(WORD& out);
  // A zero-terminated UTF-16 caption (surrogate pairs joined); false when the
  // terminator is missing.
  bool Caption(std::wstring& out);

 private:
  const unsigned char* data_;
  DWORD size_;
  DWORD pos_ = 0;
};

// One entry of a template, as the walk hands it on.
struct MenuTemplateEntry {
  UINT flags = 0;  // the option word without MF_END
  WORD id = 0;     // 0 for a popup
  std::wstring caption;
};

// What a walk makes of the entries; `Menu` names a menu being built.
template <class Menu>
struct MenuTemplateBuild {
  // A command entry (a separator, too) of `menu`.
  std::function<void(Menu menu, const MenuTemplateEntry& entry)> append;
  // A popup entry of `menu`: appends it and gives the popup's own menu, which
  // the entries that follow fill.
  std::function<Menu(Menu menu, const MenuTemplateEntry& entry)> open;
  // Once the last entry of `menu` has been read, its popups' entries
  // included (optional).
  std::function<void(Menu menu)> ended;
};

// Walks the entries of a standard menu template in their order, starting in
// `top`, never past `size` bytes. A header alone is an empty menu. False for
// a header that is not a template's and for entries that are cut short or
// never end: the caller then drops what was built.
template <class Menu>
bool WalkMenuTemplate(const void* data, DWORD size, Menu top, const MenuTemplateBuild<Menu>& build) {
  MenuTemplateReader in(data, size);
  if (!in.Header()) return false;
  struct Level {
    Menu menu;
    bool ended;
  };
  std::vector<Level> levels;
  if (!in.AtEnd()) levels.push_back(Level{top, false});
  while (!levels.empty()) {
    WORD option = 0;
    MenuTemplateEntry entry;
    if (!in.Word(option) || (!(option & MF_POPUP) && !in.Word(entry.id)) || !in.Caption(entry.caption)) return false;
    entry.flags = option & ~MF_END;
    if (option & MF_POPUP) {
      // A popup that is its menu's last entry ends that menu when its own
      // entries end.
      if (option & MF_END) levels.back().ended = true;
      Menu popup = build.open(levels.back().menu, entry);
      levels.push_back(Level{popup, false});
      continue;
    }
    build.append(levels.back().menu, entry);
    if (option & MF_END) levels.back().ended = true;
    while (!levels.empty() && levels.back().ended) {
      if (build.ended) build.ended(levels.back().menu);
      levels.pop_back();
    }
  }
  return true;
}

}  // namespace qv::win32
