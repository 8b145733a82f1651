// Painting the entries of a COwnerDrawMenu: the classic and the XP look,
// check marks, lightened colours and disabled images.

#include <memory>
#include <string>

#include "controls/owner_draw_menu.h"
#include "controls/owner_draw_menu_font.h"
#include "controls/owner_draw_menu_mem_dc.h"
#include "platform/win32/system/system.h"

namespace {

// What an entry shows, from its record and its state.
struct EntryLook {
  CImageList* images = nullptr;  // the list its image comes from
  int imageIndex = -1;
  bool hasImage = false;
  bool selected = false;
  bool grayed = false;
  bool checked = false;
  bool checkImage = false;  // a checked entry drawn with the menu's check images
  std::string label;        // before the last tab
  std::string shortcut;     // after the first tab
  bool hasTab = false;
};

// Picks the image and splits the caption. The entry's own image wins when m_ownImageId is 0 or
// more. Otherwise the shared s_imageList is used when the entry has a shared index, and the
// imageId of 0 only marks that an image exists. The caption is split at tabs: "Open\tCtrl+O" gives
// label "Open" and shortcut "Ctrl+O". With two tabs, "a\tb\tc" gives label "a\tb" and shortcut
// "b\tc".
EntryLook LookOf(const COwnerDrawMenu& menu, const DRAWITEMSTRUCT& dis, bool xp) {
  EntryLook look;
  const auto* item = reinterpret_cast<const COwnerDrawMenuData*>(dis.itemData);
  int imageId = -1;
  if (item) {
    imageId = item->m_ownImageId;
    look.images = item->m_ownImages.get();
    look.imageIndex = item->m_ownImageIndex;
    // In the XP look an entry with an own image index keeps its own list even without an own image
    // id; the classic look falls back to the shared list regardless.
    if (imageId < 0 && item->m_sharedImageIndex >= 0 && (!xp || item->m_ownImageIndex < 0)) {
      look.images = &COwnerDrawMenu::s_imageList;
      look.imageIndex = item->m_sharedImageIndex;
      imageId = 0;
    }
    // A record without text yields an empty caption, so both label and shortcut stay empty and
    // nothing is written.
    const std::string caption = item->GetTextA().str();
    const size_t last = caption.rfind('\t');
    look.hasTab = last != std::string::npos;
    look.label = look.hasTab ? caption.substr(0, last) : caption;
    if (look.hasTab) look.shortcut = caption.substr(caption.find('\t') + 1);
  }
  // A null itemData leaves imageId at -1, so such an entry is drawn without image and without
  // text.
  look.hasImage = imageId >= 0;
  look.selected = (dis.itemState & ODS_SELECTED) != 0;
  look.grayed = (dis.itemState & ODS_GRAYED) != 0;
  look.checked = (dis.itemState & ODS_CHECKED) != 0;
  // Check images replace the check mark only on checked entries without an image. A normal index
  // of 1 or more is enough even while selected, because of the second operand of the OR.
  look.checkImage = look.checked && !look.hasImage && menu.m_checkImages &&
                    ((look.selected && menu.m_checkImageSelected >= 1) || menu.m_checkImageNormal >= 1);
  return look;
}

// A null record counts as a normal entry, not a separator.
bool IsSeparator(const DRAWITEMSTRUCT& dis) {
  const auto* item = reinterpret_cast<const COwnerDrawMenuData*>(dis.itemData);
  return item && (item->m_flags & MF_SEPARATOR);
}

void FillWith(CDC* dc, const RECT& r, COLORREF colour) {
  CBrush brush(colour);
  dc->FillRect(&r, &brush);
}

// Whether the entry's radio-style check bitmap is set (the radio dot is drawn then).
BOOL HasRadioCheck(const DRAWITEMSTRUCT& dis) {
  // FALSE asks by command id, not by position. For an owner-drawn menu entry, hwndItem carries the
  // menu's handle. If the call fails, info stays zeroed and the result is FALSE.
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_CHECKMARKS;
  ::GetMenuItemInfoA(reinterpret_cast<HMENU>(dis.hwndItem), dis.itemID, FALSE, &info);
  return info.hbmpChecked ? TRUE : FALSE;
}

// A null list draws nothing, so entries whose image list is missing keep only their background.
void DrawImage(CImageList* list, int index, CDC* dc, int x, int y) {
  if (list) ImageList_Draw(*list, index, *dc, x, y, ILD_TRANSPARENT);
}

// Both texts share one rectangle: the label is left-aligned and the shortcut right-aligned, each
// on one vertically centred line.
void DrawCaption(CDC* dc, const EntryLook& look, RECT r) {
  if (!look.label.empty()) dc->DrawText(look.label.c_str(), static_cast<int>(look.label.size()), &r, DT_SINGLELINE | DT_VCENTER);
  if (!look.shortcut.empty())
    dc->DrawText(look.shortcut.c_str(), static_cast<int>(look.shortcut.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

// The XP look needs shell type 7 and a theme that is not the classic one. IsWindowsClassicTheme
// reads the registry only on its first call.
bool XpLook() { return COwnerDrawMenu::s_shellType == 7 && !COwnerDrawMenu::IsWindowsClassicTheme(); }

}  // namespace

void COwnerDrawMenu::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (!dc) return;
  // Palette displays always get the classic look, even where XpLook would choose XP.
  if ((::GetDeviceCaps(dc->m_hAttribDC, RASTERCAPS) & RC_PALETTE) || !XpLook())
    DrawItemClassic(dis);
  else
    DrawItemXP(dis);
}

BOOL COwnerDrawMenu::IsWindowsClassicTheme() {
  // The answer is cached for the whole process after the first probe, so a theme changed later is
  // not noticed.
  if (!s_themeProbed) {
    s_themeProbed = TRUE;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Plus!\\Themes\\Current", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
      char value[260] = {};
      DWORD size = sizeof(value);
      // Reads the key's default value, a theme file path.
      if (RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS) {
        // A registry string need not end with a terminator, so the last byte is forced to one
        // before lstrlenA.
        value[sizeof(value) - 1] = '\0';
        static const char kClassic[] = "Windows Classic.theme";
        const int length = lstrlenA(value);
        const int tail = lstrlenA(kClassic);
        // Compares only the tail, case-insensitively, so any folder before the file name matches;
        // a value shorter than the name cannot match.
        if (length >= tail && lstrcmpiA(value + length - tail, kClassic) == 0) s_classicTheme = TRUE;
      }
      RegCloseKey(key);
    }
  }
  return s_classicTheme;
}

COLORREF COwnerDrawMenu::BlendTowardWhite(COLORREF colour, double factor) {
  // Factors outside (0, 1], and NaN, return the colour unchanged.
  if (!(factor > 0 && factor <= 1)) return colour;
  // Each channel moves that fraction of the way to 255 and is truncated. For example, 100 with
  // factor 0.6 gives 100 + 155 × 0.6 = 193.
  auto blend = [factor](int c) { return static_cast<int>(c + (255 - c) * factor); };
  return RGB(blend(GetRValue(colour)), blend(GetGValue(colour)), blend(GetBValue(colour)));
}

// Seven one-pixel columns from x to x+6. LineTo leaves out its end point, so each column is 3
// pixels tall. The tops go down to y+4 at column 2 and then rise to y at column 6, forming the
// tick.
void COwnerDrawMenu::DrawCheckTick(CDC* dc, int x, int y, COLORREF colour) {
  CPen pen(PS_SOLID, 0, colour);
  CPen* old = dc->SelectObject(&pen);
  const int tops[7] = {y + 2, y + 3, y + 4, y + 3, y + 2, y + 1, y};
  for (int i = 0; i < 7; ++i) {
    dc->MoveTo(x + i, tops[i]);
    dc->LineTo(x + i, tops[i] + 3);
  }
  dc->SelectObject(old);
}

void COwnerDrawMenu::DrawRadioMark(CDC* dc, int x, int y, COLORREF colour) {
  CBrush brush(colour);
  CPen pen(PS_SOLID, 0, colour);
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  // A 6×6 bounding box, filled by the brush and outlined by the pen in the same colour, gives a
  // solid dot.
  dc->Ellipse(x, y, x + 6, y + 6);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

// The box is lightened toward white unless the entry is selected. The sunken edge appears only for
// shell type 2 or more. The mark sits 4 pixels down, and 4 (tick) or 5 (dot) pixels in.
void COwnerDrawMenu::DrawCheckClassic(CDC* dc, const RECT& box, BOOL selected, BOOL radio) {
  COLORREF fill = GetSysColor(XpLook() ? COLOR_BTNFACE : COLOR_MENU);
  if (!selected) fill = BlendTowardWhite(fill, 0.6);
  FillWith(dc, box, fill);
  RECT edge = box;
  if (s_shellType >= 2) dc->DrawEdge(&edge, BDR_SUNKENOUTER, BF_RECT);
  if (radio)
    DrawRadioMark(dc, box.left + 5, box.top + 4, GetSysColor(COLOR_MENUTEXT));
  else
    DrawCheckTick(dc, box.left + 4, box.top + 4, GetSysColor(COLOR_MENUTEXT));
}

void COwnerDrawMenu::DrawCheckXP(CDC* dc, const RECT& box, BOOL radio, const COLORREF& frame) {
  // The inside is the frame colour 85% of the way to white, bordered by the full frame colour.
  FillWith(dc, box, BlendTowardWhite(frame, 0.85));
  dc->Draw3dRect(&box, frame, frame);
  if (radio)
    DrawRadioMark(dc, box.left + 5, box.top + 4, GetSysColor(COLOR_MENUTEXT));
  else
    DrawCheckTick(dc, box.left + 5, box.top + 4, GetSysColor(COLOR_MENUTEXT));
}

namespace {

// The classic look's entry background: the menu colour, or COLOR_BTNFACE where
// the XP look would have been (a palette display).
COLORREF ClassicMenuBackground() { return GetSysColor(XpLook() ? COLOR_BTNFACE : COLOR_MENU); }

void DrawClassicSeparator(CDC* dc, RECT r, CBrush& background) {
  dc->FillRect(&r, &background);
  r.top += (r.bottom - r.top) >> 1;
  dc->DrawEdge(&r, EDGE_ETCHED, BF_TOP);
}

// The entry's background or its selection; the caption's colour.
COLORREF PaintClassicBackground(const COwnerDrawMenu& menu, CDC* dc, const RECT& r, const EntryLook& look,
                                COLORREF menuBackground, CBrush& background) {
  CPen pen(PS_SOLID, 0, menuBackground);
  CPen* oldPen = dc->SelectObject(&pen);
  COLORREF caption = GetSysColor(COLOR_MENUTEXT);
  if (!look.selected) {
    dc->FillRect(&r, &background);
    dc->Draw3dRect(&r, menuBackground, menuBackground);
  } else {
    CBrush highlight(GetSysColor(COLOR_HIGHLIGHT));
    RECT fill = r;
    // The image column keeps its own look.
    if (look.hasImage || look.checkImage || look.checked) fill.left = r.left + 5 + menu.m_iconWidth;
    dc->FillRect(&fill, &highlight);
    // Becomes DrawClassicCaption's text colour for enabled entries.
    caption = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  dc->SelectObject(oldPen);
  return caption;
}

void DrawClassicCaption(const COwnerDrawMenu& menu, CDC* dc, const RECT& r, const EntryLook& look,
                        COLORREF caption, COLORREF menuBackground) {
  if (look.label.empty() && look.shortcut.empty()) return;
  // Text starts 9 pixels past the icon column and is raised one pixel. With a tab, the right edge
  // is pulled in by one icon width so the shortcut keeps clear of the border.
  RECT textRect{r.left + menu.m_iconWidth + 9, r.top - 1, r.right, r.bottom - 1};
  if (look.hasTab) textRect.right -= menu.m_iconWidth;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  // A grayed entry that is selected is drawn in the background colour instead of being engraved.
  if (!look.grayed) {
    dc->SetTextColor(caption);
  } else if (!look.selected) {
    // Engraved: a highlight copy one pixel down and right, gray on top.
    dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT engraved = textRect;
    OffsetRect(&engraved, 1, 1);
    DrawCaption(dc, look, engraved);
    dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  } else {
    dc->SetTextColor(menuBackground);
  }
  DrawCaption(dc, look, textRect);
  dc->SetBkMode(oldMode);
}

// The XP look's colours, read at each paint.
struct XpColours {
  // The members take system colours at construction, so a change of system colours shows on the
  // next paint.
  COLORREF body = GetSysColor(COLOR_WINDOW);
  COLORREF imageBar = GetSysColor(COLOR_BTNFACE);
  COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  // The selection fill is the highlight colour 70% of the way to white; the frame uses the
  // highlight colour itself.
  COLORREF selection = COwnerDrawMenu::BlendTowardWhite(highlight, 0.7);
};

void DrawXpSeparator(CDC* dc, const RECT& r, const RECT& imageBar, const XpColours& colours) {
  FillWith(dc, r, colours.body);
  RECT line = r;
  // The etched line starts 7 pixels right of the image bar, and the bar is repainted over the
  // entry fill.
  line.top += (r.bottom - r.top) / 2;
  line.left = imageBar.right + 7;
  dc->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
  FillWith(dc, imageBar, colours.imageBar);
  dc->Draw3dRect(&imageBar, colours.imageBar, colours.imageBar);
}

void PaintXpBackground(CDC* dc, const RECT& r, const RECT& imageBar, const EntryLook& look, const XpColours& colours) {
  // A selected entry's fill covers the image bar too. Only unselected entries show the bar's own
  // colour.
  if (!look.selected) {
    FillWith(dc, r, colours.body);
    FillWith(dc, imageBar, colours.imageBar);
    dc->Draw3dRect(&r, colours.body, colours.body);
    dc->Draw3dRect(&imageBar, colours.imageBar, colours.imageBar);
  } else {
    FillWith(dc, r, colours.selection);
    dc->Draw3dRect(&r, colours.highlight, colours.highlight);
  }
}

// Which images of the entry's list the XP look draws: the image, the one shown
// while not selected, and the shadow under the selected image. Without a
// three-image set all three are the entry's image.
struct XpImageSet {
  int image, normal, shadow;
  bool triple;
};

XpImageSet XpImagesOf(const DRAWITEMSTRUCT& dis, const EntryLook& look) {
  const auto* item = reinterpret_cast<const COwnerDrawMenuData*>(dis.itemData);
  // An own list with more than two images, used from index 0, is read as the triple 0, 1, 2.
  if (item && look.images == item->m_ownImages.get() && item->m_ownImageIndex == 0 && item->m_ownImages &&
      item->m_ownImages->GetImageCount() > 2)
    return {0, 1, 2, true};
  if (look.images == &COwnerDrawMenu::s_imageList && COwnerDrawMenu::HasImageTriple(look.imageIndex))
    return {look.imageIndex, look.imageIndex + 1, look.imageIndex + 2, true};
  return {look.imageIndex, look.imageIndex, look.imageIndex, false};
}

// Rounded half of the room left around a figure; 0 when there is none.
int CentringOffset(int room, int size) {
  // Rounds half the free room. For example, room 23 and size 16 give 7 × 0.5 + 0.5 = 4. Room 10
  // and size 16 give a negative value, which is clamped to 0.
  const int offset = static_cast<int>((room - size) * 0.5 + 0.5);
  return offset < 0 ? 0 : offset;
}

void DrawXpCheckMark(CDC* dc, const DRAWITEMSTRUCT& dis, int imageBarWidth, const XpColours& colours) {
  const RECT& r = dis.rcItem;
  // A 16×16 box, centred across the image bar and down the entry's height.
  const int left = CentringOffset(imageBarWidth, 16);
  const int top = CentringOffset(r.bottom - r.top, 16);
  const RECT box{r.left + left, r.top + top, r.left + left + 16, r.top + top + 16};
  COwnerDrawMenu::DrawCheckXP(dc, box, HasRadioCheck(dis), colours.highlight);
}

void DrawXpCaption(const COwnerDrawMenu& menu, CDC* dc, const RECT& r, int imageBarWidth, const EntryLook& look) {
  if (look.label.empty() && look.shortcut.empty()) return;
  // Text starts 8 pixels past the image bar. Unlike the classic look, grayed text here is plain
  // gray, not engraved.
  RECT textRect{r.left + imageBarWidth + 8, r.top - 1, r.right, r.bottom - 1};
  if (look.hasTab) textRect.right -= menu.m_iconWidth;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetSysColor(look.grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
  DrawCaption(dc, look, textRect);
  dc->SetBkMode(oldMode);
}

// A grayed entry's image, drawn through dc; the emboss goes to the item's own DC.
void DrawImageDisabled(const COwnerDrawMenu& menu, CDC* dc, HDC itemDC, CImageList* images, int index, int x, int y,
                       COLORREF background) {
  CBitmap bitmap;
  // The icon is rendered on COLOR_BTNFACE at the menu's icon size. That background is what
  // DrawDisabledBitmap's mask treats as empty.
  menu.ImageListIconToBitmap(dc, images, index, &bitmap);
  if (menu.m_embossDisabled)
    COwnerDrawMenu::DrawEmbossedBitmap(itemDC, x, y, menu.m_iconWidth, menu.m_iconHeight, bitmap, background);
  else
    COwnerDrawMenu::DrawDisabledBitmap(dc, x, y, menu.m_iconWidth, menu.m_iconHeight, &bitmap, background);
}

// The image column: the entry's image or check image in its frame.
void DrawClassicImage(const COwnerDrawMenu& menu, const DRAWITEMSTRUCT& dis, const EntryLook& look, int dy,
                      COLORREF menuBackground) {
  CDC* dc = CDC::FromHandle(dis.hDC);
  const RECT& r = dis.rcItem;
  // The outer frame is 4 pixels larger than the icon in each direction, and inner lies 1 pixel
  // inside it. For example, a 16×15 icon gives a 20×19 frame. The image is drawn 2 pixels in, at
  // (x, y).
  const RECT inner{r.left + 1, r.top + dy + 1, r.left + menu.m_iconWidth + 3, r.top + dy + menu.m_iconHeight + 3};
  const RECT outer{r.left, r.top + dy, r.left + menu.m_iconWidth + 4, r.top + dy + menu.m_iconHeight + 4};
  const int x = r.left + 2, y = r.top + dy + 2;
  dc->Draw3dRect(&inner, menuBackground, menuBackground);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  // Order of cases: check image, then grayed, selected, unchecked, and finally checked but not
  // selected.
  if (look.checkImage) {
    FillWith(dc, inner, menuBackground);
    dc->Draw3dRect(&outer, menuBackground, menuBackground);
    DrawImage(menu.m_checkImages, look.selected ? 1 : 0, dc, x, y);
  } else if (look.grayed) {
    dc->Draw3dRect(&outer, menuBackground, menuBackground);
    DrawImageDisabled(menu, dc, dis.hDC, look.images, look.imageIndex, x, y, menuBackground);
  } else if (look.selected) {
    FillWith(dc, inner, menuBackground);
    // Raised, or sunken while checked.
    if (COwnerDrawMenu::s_shellType >= 2) {
      if (look.checked)
        dc->Draw3dRect(&outer, shadow, light);
      else
        dc->Draw3dRect(&outer, light, shadow);
    }
    DrawImage(look.images, look.imageIndex, dc, x, y);
  } else if (!look.checked) {
    FillWith(dc, inner, menuBackground);
    dc->Draw3dRect(&outer, menuBackground, menuBackground);
    DrawImage(look.images, look.imageIndex, dc, x, y);
  } else {
    // Checked but not selected: a paler fill and a sunken frame (shadow on top-left) mark the
    // state.
    FillWith(dc, inner, COwnerDrawMenu::BlendTowardWhite(menuBackground, 0.6));
    if (COwnerDrawMenu::s_shellType >= 2) dc->Draw3dRect(&outer, shadow, light);
    DrawImage(look.images, look.imageIndex, dc, x, y);
  }
}

// The image column of the XP look: the entry's image or check image at (x, y).
void DrawXpImage(const COwnerDrawMenu& menu, CDC* dc, const DRAWITEMSTRUCT& dis, const EntryLook& look,
                 int imageBarWidth, int x, int y, const XpColours& colours) {
  const RECT& r = dis.rcItem;
  // The image bar inset by one pixel on every side.
  const RECT box{r.left + 1, r.top + 1, r.left + imageBarWidth - 1, r.bottom - 1};
  const XpImageSet images = XpImagesOf(dis, look);
  if (look.checkImage) {
    FillWith(dc, box, colours.imageBar);
    DrawImage(menu.m_checkImages, look.selected ? 1 : 0, dc, x, y);
  } else if (look.grayed) {
    DrawImageDisabled(menu, dc, dis.hDC, look.images, images.image, x, y, colours.imageBar);
  } else if (look.selected) {
    FillWith(dc, box, colours.selection);
    if (look.checked) {
      dc->Draw3dRect(&box, colours.highlight, colours.highlight);
      // While checked, the framed image moves one pixel up and left.
      --x, --y;
    }
    if (images.triple && !look.checked) {
      // The shadow image 1 pixel down-right and the image 1 pixel up-left make the image look
      // lifted by 2 pixels.
      DrawImage(look.images, images.shadow, dc, x + 1, y + 1);
      DrawImage(look.images, images.image, dc, x - 1, y - 1);
    } else {
      DrawImage(look.images, images.image, dc, x, y);
    }
  } else if (!look.checked) {
    FillWith(dc, box, colours.imageBar);
    dc->Draw3dRect(&box, colours.imageBar, colours.imageBar);
    // Unselected entries show the triple's "normal" image, which equals the image when there is no
    // triple.
    DrawImage(look.images, images.normal, dc, x, y);
  } else {
    FillWith(dc, box, colours.selection);
    dc->Draw3dRect(&box, colours.highlight, colours.highlight);
    DrawImage(look.images, images.image, dc, x - 1, y - 1);
  }
}

}  // namespace

// Separators return early. For other entries, the background is painted first and its returned
// colour is kept for the caption, which is drawn last over the image column.
void COwnerDrawMenu::DrawItemClassic(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  const RECT r = dis->rcItem;
  const COLORREF menuBackground = ClassicMenuBackground();
  CBrush background(menuBackground);
  if (IsSeparator(*dis)) {
    DrawClassicSeparator(dc, r, background);
    return;
  }
  const EntryLook look = LookOf(*this, *dis, false);
  const COLORREF caption = PaintClassicBackground(*this, dc, r, look, menuBackground, background);
  // Centres the icon frame vertically. For example, height 23 and icon height 15 give (23 − 15 −
  // 4) / 2 = 2. Entries shorter than the frame get 0.
  int dy = (r.bottom - m_iconHeight - r.top - 4) / 2;
  if (dy < 0) dy = 0;
  if (look.hasImage || look.checkImage) {
    DrawClassicImage(*this, *dis, look, dy, menuBackground);
  } else if (look.checked) {
    // Without any image, a plain check or radio box takes the icon's place, 2 pixels lower than
    // the frame.
    const RECT box{r.left + 1, r.top + dy + 2, r.left + 1 + m_iconWidth, r.top + dy + 2 + m_iconHeight};
    DrawCheckClassic(dc, box, look.selected ? TRUE : FALSE, HasRadioCheck(*dis));
  }
  DrawClassicCaption(*this, dc, r, look, caption, menuBackground);
}


// With the default icon width of 16, the image bar is 23 pixels wide.
void COwnerDrawMenu::DrawItemXP(LPDRAWITEMSTRUCT dis) {
  CDC* itemDC = CDC::FromHandle(dis->hDC);
  const RECT r = dis->rcItem;
  const XpColours colours;
  const int imageBarWidth = m_iconWidth + 7;
  const RECT imageBar{r.left, r.top, r.left + imageBarWidth, r.bottom};

  // A disabled entry never shows the selection; it is composed off-screen.
  std::unique_ptr<COwnerDrawMenuMemDC> mem;
  CFont font;
  CFont* oldFont = nullptr;
  if (dis->itemState & ODS_GRAYED) {
    // Changes the caller's DRAWITEMSTRUCT, so LookOf and every later step see the entry as
    // unselected.
    dis->itemState &= ~ODS_SELECTED;
    // A fresh memory DC holds the default font, so the menu font is selected for the caption to
    // match. The picture reaches the item's DC when mem is destroyed at the end of this function.
    mem = std::make_unique<COwnerDrawMenuMemDC>(itemDC, &r);
    if (qv::controls::CreateMenuFont(font)) oldFont = mem->SelectObject(&font);
  }
  CDC* dc = mem ? static_cast<CDC*>(mem.get()) : itemDC;

  if (IsSeparator(*dis)) {
    DrawXpSeparator(dc, r, imageBar, colours);
  } else {
    const EntryLook look = LookOf(*this, *dis, true);
    PaintXpBackground(dc, r, imageBar, look, colours);
    const int x = r.left + CentringOffset(imageBarWidth, m_iconWidth);
    const int y = r.top + CentringOffset(r.bottom - r.top, m_iconHeight);
    if (look.hasImage || look.checkImage)
      DrawXpImage(*this, dc, *dis, look, imageBarWidth, x, y, colours);
    else if (look.checked)
      DrawXpCheckMark(dc, *dis, imageBarWidth, colours);
    DrawXpCaption(*this, dc, r, imageBarWidth, look);
  }
  // Restored before font is destroyed; font was declared after mem, so it is destroyed first.
  // Without a grayed entry, oldFont stays null.
  if (oldFont) dc->SelectObject(oldFont);
}

BOOL COwnerDrawMenu::ImageListIconToBitmap(CDC* dc, CImageList* list, int index, CBitmap* out) const {
  // The icon is a new handle owned here, which is why it is destroyed at the end.
  HICON icon = ImageList_GetIcon(list ? list->m_hImageList : nullptr, index, ILD_NORMAL);
  CDC mem;
  mem.CreateCompatibleDC(dc);
  out->CreateCompatibleBitmap(dc, m_iconWidth, m_iconHeight);
  CBitmap* old = mem.SelectObject(out);
  // The brush fills the bitmap before the icon is drawn, so transparent parts come out as
  // COLOR_BTNFACE.
  DrawIconEx(mem, 0, 0, icon, m_iconWidth, m_iconHeight, 0, GetSysColorBrush(COLOR_BTNFACE), DI_NORMAL);
  mem.SelectObject(old);
  if (icon) DestroyIcon(icon);
  return TRUE;
}

// Builds a mask of the image's drawn pixels, then paints that shape in the highlight colour one
// pixel down-right and in the shadow colour on top. The caller's bitmap is used as scratch and
// loses its picture.
void COwnerDrawMenu::DrawDisabledBitmap(CDC* dc, int x, int y, int w, int h, CBitmap* bitmap, COLORREF background) {
  CDC mask, image;
  mask.CreateCompatibleDC(nullptr);
  image.CreateCompatibleDC(nullptr);
  CBitmap maskBitmap;
  maskBitmap.CreateCompatibleBitmap(&mask, w, h);  // a fresh memory DC's bitmap: monochrome
  CBitmap* oldMask = mask.SelectObject(&maskBitmap);
  CBitmap* oldImage = image.SelectObject(bitmap);
  // The mask starts all white; the two copies below then mark pixels from the image.
  mask.PatBlt(0, 0, w, h, WHITENESS);
  // The image's background and highlight pixels become white, all others black.
  image.SetBkColor(GetSysColor(COLOR_BTNFACE));
  // In a colour-to-mono copy, pixels equal to the source's background colour turn white. The
  // second pass ORs in the highlight-coloured pixels.
  mask.BitBlt(0, 0, w, h, &image, 0, 0, SRCCOPY);
  image.SetBkColor(GetSysColor(COLOR_BTNHIGHLIGHT));
  mask.BitBlt(0, 0, w, h, &image, 0, 0, SRCPAINT);
  // The image is rebuilt from the background colour only; its shape now lives in the mask.
  image.FillSolidRect(0, 0, w, h, background);
  // In mono-to-colour copies, white mask bits become black and black bits become white, so the
  // drawn pixels end up all ones.
  image.SetBkColor(RGB(0, 0, 0));
  image.SetTextColor(RGB(255, 255, 255));
  constexpr DWORD kDSPDxax = 0x00E20746;
  CBrush highlight(GetSysColor(COLOR_BTNHIGHLIGHT));
  CBrush* oldBrush = image.SelectObject(&highlight);
  // With the mask as source, the selected brush paints the shape and the rest keeps the
  // background.
  image.BitBlt(0, 0, w, h, &mask, 0, 0, kDSPDxax);
  // This copy covers the extra row and column that the final copy at (x, y) does not reach.
  dc->BitBlt(x + 1, y + 1, w, h, &image, 0, 0, SRCCOPY);
  // Puts the highlight shape at (1, 1) in the image, so the final copy still shows it beside the
  // shadow.
  image.BitBlt(1, 1, w, h, &mask, 0, 0, kDSPDxax);
  CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
  image.SelectObject(&shadow);
  image.BitBlt(0, 0, w, h, &mask, 0, 0, kDSPDxax);
  dc->BitBlt(x, y, w, h, &image, 0, 0, SRCCOPY);
  image.SelectObject(oldBrush);
  image.SelectObject(oldImage);
  mask.SelectObject(oldMask);
}

// Makes a one-bit copy of the bitmap, fills the place with the background, and paints the copy
// twice through brushes: highlight one pixel down-right, then shadow at (x, y).
void COwnerDrawMenu::DrawEmbossedBitmap(HDC dc, int x, int y, int w, int h, HBITMAP bitmap, COLORREF background) {
  HDC source = CreateCompatibleDC(dc);
  HDC mono = CreateCompatibleDC(dc);
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
  } info{};
  // 40 is the size of BITMAPINFOHEADER. The zero-initialised colours[0] is black and colours[1] is
  // white.
  info.header.biSize = 40;
  info.header.biWidth = w;
  info.header.biHeight = h;
  info.header.biPlanes = 1;
  info.header.biBitCount = 1;
  info.colours[1] = RGBQUAD{255, 255, 255, 0};
  void* bits = nullptr;
  // If either DC is missing, no DIB is made; whatever was created is freed and nothing is drawn.
  HBITMAP dib = (source && mono) ? CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                                                    nullptr, 0)
                                 : nullptr;
  if (!dib) {
    if (source) DeleteDC(source);
    if (mono) DeleteDC(mono);
    return;
  }
  HGDIOBJ oldSource = SelectObject(source, bitmap);
  HGDIOBJ oldMono = SelectObject(mono, dib);
  // The copy into the one-bit DIB reduces the picture to a two-colour mask.
  BitBlt(mono, 0, 0, w, h, source, 0, 0, SRCCOPY);
  // The background colour fills the place; reading it as a system colour
  // index would pick an unrelated colour.
  const RECT place{x, y, x + w, y + h};
  HBRUSH fill = CreateSolidBrush(background);
  FillRect(dc, &place, fill);
  DeleteObject(fill);
  // The monochrome source turns into these colours before the operation.
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
  constexpr DWORD kPSDPxax = 0x00B8074A;
  HBRUSH light = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
  HGDIOBJ oldBrush = SelectObject(dc, light);
  // The highlight pass goes first and one pixel down-right, so the shadow pass at (x, y) lies over
  // it.
  BitBlt(dc, x + 1, y + 1, w, h, mono, 0, 0, kPSDPxax);
  HBRUSH dark = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
  SelectObject(dc, dark);
  BitBlt(dc, x, y, w, h, mono, 0, 0, kPSDPxax);
  // Brushes are deselected before deletion, and the DIB leaves its DC before DeleteObject, because
  // GDI objects still selected into a DC are not freed.
  SelectObject(dc, oldBrush);
  DeleteObject(light);
  DeleteObject(dark);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
  SelectObject(source, oldSource);
  SelectObject(mono, oldMono);
  DeleteObject(dib);
  DeleteDC(source);
  DeleteDC(mono);
}
