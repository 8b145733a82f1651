// Shapes: polygons, rounded rectangles and ellipses, their
// inside with the brush and their outline with the pen.

#include <cmath>
#include <functional>
#include <vector>

#include "platform/win32/gdi/raster.h"

namespace qv::gdi {
namespace {

// Pixels of a shape (surface coordinates) filled with the brush, then the
// pixels of its outline with the pen.
void PaintShape(QvDc& dc, const RECT& box, const std::function<bool(int, int)>& inside) {
  // `inside` is in surface coordinates. A pixel with a 4-neighbour outside the shape is an edge
  // and gets one pen dot, whatever the pen width. Dot applies the clip itself; brush pixels are
  // clipped below.
  Pixels* s = dc.Surface();
  if (!s || IsRectEmpty(&box)) return;
  PenPainter pen(dc);
  const Region clip = EffectiveClip(dc);
  QvGdiObject* brush = Object(dc.st.brush, OBJ_BRUSH);
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      if (!inside(x, y)) continue;
      const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      // With a null pen, edge pixels fall through and take the brush like the interior.
      if (edge && !pen.none) {
        pen.Dot(x, y);
        continue;
      }
      if (!clip.Contains(x, y)) continue;
      // A null brush gives no colour and leaves the interior untouched.
      if (auto c = BrushColour(dc, brush, x, y)) s->Set(x, y, Native(*s, *c));
    }
}

bool PenIsNull(const QvDc& dc) {
  QvGdiObject* pen = Object(dc.st.pen, OBJ_PEN);
  return !pen || pen->pen.lopnStyle == PS_NULL;
}

}  // namespace
}  // namespace qv::gdi

using namespace qv::gdi;

BOOL Polygon(HDC h, const POINT* pts, int count) {
  QvDc* dc = Dc(h);
  Pixels* s = dc ? dc->Surface() : nullptr;
  // Fewer than two points, or no surface, draws nothing and returns FALSE.
  if (!s || !pts || count < 2) return FALSE;
  std::vector<POINT> p(static_cast<std::size_t>(count));
  RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int i = 0; i < count; ++i) {
    p[static_cast<std::size_t>(i)] = ToSurface(*dc, pts[i].x, pts[i].y);
    box.left = std::min(box.left, p[static_cast<std::size_t>(i)].x);
    box.top = std::min(box.top, p[static_cast<std::size_t>(i)].y);
    box.right = std::max(box.right, p[static_cast<std::size_t>(i)].x);
    box.bottom = std::max(box.bottom, p[static_cast<std::size_t>(i)].y);
  }
  const Region clip = EffectiveClip(*dc);
  RECT visible = clip.Box();
  // If the vertex box misses the clip box, `visible` comes back empty and no rows are filled.
  IntersectRect(&visible, &visible, &box);
  // Interior: pixel centres inside the outline, crossings alternating in and out.
  QvGdiObject* brush = Object(dc->st.brush, OBJ_BRUSH);
  for (int y = visible.top; y < visible.bottom; ++y) {
    const double cy = y + 0.5;
    std::vector<double> xs;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const POINT a = p[i], b = p[(i + 1) % p.size()];
      // The half-open test counts a vertex lying on the scanline only once, and skips horizontal
      // edges.
      if ((a.y <= cy) == (b.y <= cy)) continue;
      xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      // Pixels whose centres fall between a pair of crossings are filled. Example: triangle
      // (0,0),(4,0),(0,4) at row 1 (centre 1.5) crosses at x=0 and 2.5, so pixels 0 and 1 are
      // filled.
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x + 0.5 < xs[i + 1]; ++x) {
        if (!clip.Contains(x, y)) continue;
        if (auto c = BrushColour(*dc, brush, x, y)) s->Set(x, y, Native(*s, *c));
      }
    }
  }
  // The outline is drawn after the fill, and the last edge closes back to the first point. Line
  // skips each edge's end, which is the next edge's start, so each vertex is drawn once.
  PenPainter pen(*dc);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const POINT a = p[i], b = p[(i + 1) % p.size()];
    pen.Line(a.x, a.y, b.x, b.y);
  }
  return TRUE;
}

BOOL RoundRect(HDC h, int l, int t, int r, int b, int w, int hgt) {
  QvDc* dc = Dc(h);
  if (!dc) return FALSE;
  RECT n = Normalized(l, t, r, b);
  // With no pen, the right and bottom edges move in by one pixel before conversion.
  if (PenIsNull(*dc)) --n.right, --n.bottom;
  const RECT box = ToSurfaceRect(*dc, n);
  const double rx = std::min<double>(std::abs(w), box.right - box.left) / 2.0;
  // The corner radii are half the requested size, capped at half the box.
  const double ry = std::min<double>(std::abs(hgt), box.bottom - box.top) / 2.0;
  auto inside = [&](int x, int y) {
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return false;
    // A zero corner size gives a plain rectangle.
    if (rx <= 0 || ry <= 0) return true;
    const double px = x + 0.5, py = y + 0.5;
    // The pixel centre is clamped into the inner rectangle; the distance from that point is scaled
    // by the radii. Example: a 10×10 box with w=h=4 gives rx=ry=2. Pixel (0,0) gives 1.125 and is
    // outside; pixel (1,1) gives 0.125 and is inside.
    const double cx = std::clamp(px, box.left + rx, box.right - rx);
    const double cy = std::clamp(py, box.top + ry, box.bottom - ry);
    const double ex = (px - cx) / rx, ey = (py - cy) / ry;
    return ex * ex + ey * ey <= 1.0;
  };
  PaintShape(*dc, box, inside);
  return TRUE;
}

BOOL Ellipse(HDC h, int l, int t, int r, int b) {
  const RECT n = Normalized(l, t, r, b);
  // Corners the size of the whole box make the inner rectangle collapse to its centre, so the
  // shape is an ellipse.
  return RoundRect(h, n.left, n.top, n.right, n.bottom, n.right - n.left, n.bottom - n.top);
}
