/*
 * Use selects brushes into the DC that BrushFill saved, and Fill pattern-blits rectangles with the
 * selected brush. Use refuses when SaveDC failed.
 */
#include "platform/win32/draw/brush_fill.h"

#include "platform/win32/system/system_colours.h"

namespace qv::win32 {

bool BrushFill::Use(HBRUSH brush) {
  return saved_ && SelectObject(dc_, ResolveSysColourBrush(brush)) != nullptr;
}

void BrushFill::Fill(const RECT& r, DWORD rop) const {
  if (!IsRectEmpty(&r)) PatBlt(dc_, r.left, r.top, r.right - r.left, r.bottom - r.top, rop);
}

}  // namespace qv::win32
