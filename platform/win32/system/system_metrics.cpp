// The system metrics and SystemParametersInfoA: the classic defaults, with
// the screen's size as the display reports it (GetDeviceCaps).

#include "platform/win32/system/system_metrics.h"

#include "platform/core/bounded_text.h"

// Reads the screen size from the display on each call, so every screen metric follows the current
// display; any index not listed below gives 0.
int GetSystemMetrics(int index) {
  const int screenW = GetDeviceCaps(nullptr, HORZRES), screenH = GetDeviceCaps(nullptr, VERTRES);
  switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: case SM_CXVIRTUALSCREEN: case SM_CXMAXIMIZED:
      return screenW;
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: case SM_CYMAXIMIZED: return screenH;
    // The full-screen client height leaves room for one caption of 19 (the SM_CYCAPTION value): a
    // 768-high screen gives 749.
    case SM_CYFULLSCREEN: return screenH - 19;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL:
    case SM_CYVTHUMB: case SM_CXHTHUMB: case SM_CXSMICON: case SM_CYSMICON:
      return 16;
    case SM_CYCAPTION: case SM_CYMENU: return 19;
    case SM_CXBORDER: case SM_CYBORDER: case SM_MOUSEPRESENT: case SM_CMONITORS: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: case SM_CYSIZE: case SM_CXMENUSIZE: case SM_CYMENUSIZE: return 18;
    case SM_CXFRAME: case SM_CYFRAME: case SM_CXDOUBLECLK: case SM_CYDOUBLECLK:
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    default: return 0;
  }
}

// Only the work area and the non-client metrics are answered; a null `out` or any other action
// gives FALSE.
BOOL SystemParametersInfoA(UINT action, UINT, void* out, UINT) {
  if (!out) return FALSE;
  // The work area is the whole screen, with nothing taken off for a task bar.
  if (action == SPI_GETWORKAREA) {
    *static_cast<RECT*>(out) =
        RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return TRUE;
  }
  if (action != SPI_GETNONCLIENTMETRICS) return FALSE;
  auto* m = static_cast<NONCLIENTMETRICSA*>(out);
  // The size must match this structure exactly; otherwise FALSE, and nothing in `m` is written.
  if (m->cbSize != sizeof(NONCLIENTMETRICSA)) return FALSE;
  // Each font is first zeroed, then given a character height of 11 (negative lfHeight) and the
  // face name, cut to fit lfFaceName.
  auto font = [](LOGFONTA& lf, LONG weight) {
    lf = LOGFONTA{};
    lf.lfHeight = -11;
    lf.lfWeight = weight;
    qv::CopyBoundedText("MS Shell Dlg", lf.lfFaceName, sizeof lf.lfFaceName);
  };
  // Only the fields set below are written; any other field keeps what the caller put there.
  m->iBorderWidth = 1;
  m->iScrollWidth = m->iScrollHeight = 16;
  m->iCaptionWidth = m->iCaptionHeight = 18;
  font(m->lfCaptionFont, FW_BOLD);
  m->iSmCaptionWidth = 12;
  m->iSmCaptionHeight = 15;
  font(m->lfSmCaptionFont, FW_BOLD);
  m->iMenuWidth = m->iMenuHeight = 18;
  font(m->lfMenuFont, FW_NORMAL);
  font(m->lfStatusFont, FW_NORMAL);
  font(m->lfMessageFont, FW_NORMAL);
  return TRUE;
}
