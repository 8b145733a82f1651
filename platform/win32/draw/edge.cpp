// DrawEdge: the 3-D borders of controls and frames in the system colours.

#include "platform/win32/draw/brush_fill.h"
#include "platform/win32/draw/draw.h"
#include "platform/win32/system/system_colours.h"

using qv::win32::BrushFill;

// Draws up to two one-pixel rings of a 3-D border inside *r, outer ring first and then inner,
// taking each ring's colour pair from the BDR_ bits in `edge`, and can then fill the middle. The
// BF_ side bits in `flags` choose which sides are painted, and the working rectangle shrinks on
// those sides after each ring, so the inner ring sits just inside the outer one. BF_ADJUST writes
// the shrunk rectangle back to *r.
BOOL DrawEdge(HDC dc, RECT* r, UINT edge, UINT flags) {
  BrushFill fill(dc);
  if (!fill.Live() || !r) return FALSE;
  RECT rc = *r;
  struct Line {
    UINT bit;
    int tl, br;
  };
  // Outer ring first, then the inner one.
  const Line rings[2][2] = {
      {{BDR_RAISEDOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW}, {BDR_SUNKENOUTER, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}},
      {{BDR_RAISEDINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}, {BDR_SUNKENINNER, COLOR_3DDKSHADOW, COLOR_3DLIGHT}},
  };
  for (int ring = 0; ring < 2; ++ring) {
    const Line* line = nullptr;
    // When both the raised and the sunken bit of a ring are set, the later entry (sunken) is the
    // one used.
    for (const Line& l : rings[ring])
      if (edge & l.bit) line = &l;
    if (!line || IsRectEmpty(&rc)) continue;
    int tl = line->tl, br = line->br;
    if (flags & BF_MONO) tl = br = COLOR_WINDOWFRAME;
    // BF_FLAT is tested after BF_MONO, so when both are set the flat colours win.
    if (flags & BF_FLAT) tl = br = ring == 0 ? COLOR_BTNSHADOW : COLOR_BTNFACE;
    fill.Use(GetSysColorBrush(tl));
    if (flags & BF_TOP) fill.Fill(RECT{rc.left, rc.top, rc.right, rc.top + 1});
    if (flags & BF_LEFT) fill.Fill(RECT{rc.left, rc.top, rc.left + 1, rc.bottom});
    fill.Use(GetSysColorBrush(br));
    if (flags & BF_BOTTOM) fill.Fill(RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom});
    if (flags & BF_RIGHT) fill.Fill(RECT{rc.right - 1, rc.top, rc.right, rc.bottom});
    if (flags & BF_TOP) ++rc.top;
    if (flags & BF_LEFT) ++rc.left;
    if (flags & BF_BOTTOM) --rc.bottom;
    if (flags & BF_RIGHT) --rc.right;
  }
  if (flags & BF_MIDDLE) {
    fill.Use(GetSysColorBrush((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
    fill.Fill(rc);
  }
  if (flags & BF_ADJUST) *r = rc;
  return TRUE;
}
