#pragma once
// The window layer's drawing over GDI, as USER draws on Windows: fills that
// take a system colour for a brush, 3-D edges, focus rectangles and pictures
// in a state (disabled, monochrome). Each draws through the GDI calls only.

#include "platform/win32/gdi/gdi_api.h"

// A brush handle of (COLOR_xxx + 1) stands for that system colour.
int FillRect(HDC dc, const RECT* r, HBRUSH brush);
int FrameRect(HDC dc, const RECT* r, HBRUSH brush);

BOOL DrawFocusRect(HDC dc, const RECT* r);  // XOR of every other pixel: a second call undoes it

enum : UINT {
  BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4, BDR_SUNKENINNER = 0x8,
  BDR_OUTER = 0x3, BDR_INNER = 0xC, BDR_RAISED = 0x5, BDR_SUNKEN = 0xA,
  EDGE_RAISED = 0x5, EDGE_SUNKEN = 0xA, EDGE_ETCHED = 0x6, EDGE_BUMP = 0x9,
  BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8, BF_TOPLEFT = 0x3,
  BF_TOPRIGHT = 0x6, BF_BOTTOMLEFT = 0x9, BF_BOTTOMRIGHT = 0xC, BF_RECT = 0xF,
  BF_MIDDLE = 0x800, BF_SOFT = 0x1000, BF_ADJUST = 0x2000, BF_FLAT = 0x4000, BF_MONO = 0x8000,
};
BOOL DrawEdge(HDC dc, RECT* r, UINT edge, UINT flags);

// DrawState: bitmaps (DST_BITMAP, lData = HBITMAP), icons (DST_ICON, lData =
// HICON) and complex painters.
using DRAWSTATEPROC = BOOL (*)(HDC dc, LPARAM lData, WPARAM wData, int cx, int cy);
enum : UINT {
  DST_COMPLEX = 0x0, DST_TEXT = 0x1, DST_PREFIXTEXT = 0x2, DST_ICON = 0x3, DST_BITMAP = 0x4,
  DSS_NORMAL = 0x0, DSS_UNION = 0x10, DSS_DISABLED = 0x20, DSS_MONO = 0x80, DSS_RIGHT = 0x8000,
};
// Disabled: the picture's dark pixels become an embossed COLOR_BTNHIGHLIGHT /
// COLOR_BTNSHADOW relief.
BOOL DrawStateA(HDC dc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM lData, WPARAM wData, int x,
                int y, int cx, int cy, UINT flags);
