/*
 * Declares the "msctls_progress32" class name, its PBM_ messages and PBS_ styles, and
 * CProgressCtrl. That class creates the window through CWnd::Create and drives it by sending those
 * messages.
 */
#pragma once
// The standard progress control: its messages, styles and MFC class.

#include "platform/win32/cwnd.h"

inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;
inline constexpr UINT PBM_SETBARCOLOR = WM_USER + 9;
inline constexpr UINT PBM_SETBKCOLOR = 0x2001;
inline constexpr DWORD PBS_SMOOTH = 0x01;
inline constexpr DWORD PBS_VERTICAL = 0x04;

struct PBRANGE {
  int iLow;
  int iHigh;
};

inline constexpr const char* PROGRESS_CLASS = "msctls_progress32";

class CProgressCtrl : public CWnd {
 public:
  // The window is created with no title, since the class name alone selects the control.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(PROGRESS_CLASS, nullptr, style, rect, parent, id);
  }
  // MAKELPARAM puts lower in the low word and upper in the high word. With short arguments the
  // range is limited to 16 bits, and wider ranges have only the PBM_SETRANGE32 message.
  void SetRange(short lower, short upper) {
    SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
  }
  int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
};
