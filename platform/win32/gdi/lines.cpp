// Lines with the pen: the current position and LineTo.

#include <cmath>

#include "platform/win32/gdi/raster.h"

namespace qv::gdi {

// The clip and its bounding box are taken once here, so the painter draws through the DC's clip as
// it stands now. With no surface, no registered pen or a PS_NULL pen, `none` is set and Line draws
// nothing.
PenPainter::PenPainter(QvDc& d) : dc(d), s(d.Surface()), clip(EffectiveClip(d)), box(clip.Box()) {
  QvGdiObject* pen = Object(dc.st.pen, OBJ_PEN);
  none = !s || !pen || pen->pen.lopnStyle == PS_NULL;
  if (none) return;
  colour = Native(*s, pen->pen.lopnColor);
  // A pen width of 0 or less still draws one pixel wide.
  width = std::max<int>(1, pen->pen.lopnWidth.x);
}

void PenPainter::Dot(int x, int y) {
  if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return;
  if (!clip.Contains(x, y)) return;
  s->Set(x, y, colour);
}

void PenPainter::Plot(int x, int y) {
  if (width == 1) return Dot(x, y);
  // The square starts h pixels up and left: width 3 gives columns x-1..x+1, width 4 gives
  // x-2..x+1, so even widths lean up and left.
  const int h = width / 2;
  for (int yy = y - h; yy < y - h + width; ++yy)
    for (int xx = x - h; xx < x - h + width; ++xx) Dot(xx, yy);
}

void PenPainter::Line(int x0, int y0, int x1, int y1) {
  if (none) return;
  // Integer Bresenham with dy negative. The loop stops on reaching the end point before plotting
  // it, so a zero-length line draws nothing. Example (0,0)→(3,1): err=2; plots (0,0), (1,0), (2,1)
  // and stops at (3,1).
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (x0 != x1 || y0 != y1) {
    Plot(x0, y0);
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

}  // namespace qv::gdi

using namespace qv::gdi;

// The position is kept in logical coordinates. LineTo converts it to surface coordinates only when
// it draws.
BOOL MoveToEx(HDC h, int x, int y, POINT* old) {
  QvDc* dc = Dc(h);
  if (!dc) return FALSE;
  if (old) *old = dc->st.position;
  dc->st.position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC h, int x, int y) {
  QvDc* dc = Dc(h);
  if (!dc) return FALSE;
  const POINT a = ToSurface(*dc, dc->st.position.x, dc->st.position.y);
  const POINT b = ToSurface(*dc, x, y);
  PenPainter(*dc).Line(a.x, a.y, b.x, b.y);
  // The position moves to the logical end point even when the pen draws nothing, so the next
  // LineTo starts there.
  dc->st.position = POINT{x, y};
  return TRUE;
}
