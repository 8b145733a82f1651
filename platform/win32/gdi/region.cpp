// Regions as rectangle lists; combinations over the grid of all edges.

#include <algorithm>

#include "platform/win32/gdi/gdi_internal.h"

namespace qv::gdi {
namespace {

// Cells of the compressed grid that the region covers.
std::vector<char> Cover(const Region& r, const std::vector<LONG>& xs, const std::vector<LONG>& ys) {
  // xs and ys are Combine's sorted, unique edge lists, with at least two entries each. Every
  // rectangle edge is in them, so lower_bound finds its exact index. Cell (x,y) spans
  // xs[x]..xs[x+1] by ys[y]..ys[y+1].
  const std::size_t nx = xs.size() - 1;
  std::vector<char> grid(nx * (ys.size() - 1), 0);
  for (const RECT& rc : r.rects) {
    const auto x0 = static_cast<std::size_t>(std::lower_bound(xs.begin(), xs.end(), rc.left) - xs.begin());
    const auto x1 = static_cast<std::size_t>(std::lower_bound(xs.begin(), xs.end(), rc.right) - xs.begin());
    const auto y0 = static_cast<std::size_t>(std::lower_bound(ys.begin(), ys.end(), rc.top) - ys.begin());
    const auto y1 = static_cast<std::size_t>(std::lower_bound(ys.begin(), ys.end(), rc.bottom) - ys.begin());
    for (std::size_t y = y0; y < y1; ++y)
      for (std::size_t x = x0; x < x1; ++x) grid[y * nx + x] = 1;
  }
  return grid;
}

}  // namespace

Region Region::FromRect(const RECT& r) {
  Region g;
  // An empty or inverted rectangle gives a region with no rectangles.
  if (!IsRectEmpty(&r)) g.rects.push_back(r);
  return g;
}

RECT Region::Box() const {
  // An empty region has a zero box.
  if (rects.empty()) return RECT{0, 0, 0, 0};
  RECT b = rects.front();
  for (const RECT& r : rects) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects) OffsetRect(&r, dx, dy);
}

// Every edge of both regions cuts the plane into a grid. Each cell is tested against the mode, and
// in-cells are merged into horizontal spans, then into rows. Example: {0,0,10,10} OR {5,0,15,10}
// gives xs {0,5,10,15} and ys {0,10}. All three cells are in and merge into the single rectangle
// {0,0,15,10}.
Region Region::Combine(const Region& a, const Region& b, int mode) {
  if (mode == RGN_COPY) return a;
  std::vector<LONG> xs, ys;
  for (const Region* g : {&a, &b})
    for (const RECT& r : g->rects) {
      xs.push_back(r.left), xs.push_back(r.right);
      ys.push_back(r.top), ys.push_back(r.bottom);
    }
  Region out;
  // Two empty regions give an empty result.
  if (xs.empty()) return out;
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  // If every rectangle has zero width or height, there are no cells to test.
  if (xs.size() < 2 || ys.size() < 2) return out;
  const std::vector<char> ca = Cover(a, xs, ys), cb = Cover(b, xs, ys);
  const std::size_t nx = xs.size() - 1;
  // Spans of each grid row; a row equal to the one above extends its rectangles.
  std::vector<std::pair<LONG, LONG>> prev;
  std::vector<std::size_t> prevIndex;
  for (std::size_t y = 0; y + 1 < ys.size(); ++y) {
    std::vector<std::pair<LONG, LONG>> spans;
    for (std::size_t x = 0; x < nx; ++x) {
      const bool ia = ca[y * nx + x] != 0, ib = cb[y * nx + x] != 0;
      bool in = false;
      switch (mode) {
        case RGN_AND: in = ia && ib; break;
        case RGN_OR: in = ia || ib; break;
        case RGN_XOR: in = ia != ib; break;
        case RGN_DIFF: in = ia && !ib; break;
        // An unknown mode leaves every cell out, giving an empty region.
        default: break;
      }
      if (!in) continue;
      if (!spans.empty() && spans.back().second == xs[x]) {
        spans.back().second = xs[x + 1];
      } else {
        spans.emplace_back(xs[x], xs[x + 1]);
      }
    }
    // A row with the same spans as the previous row, and whose rectangles end where this row
    // starts, grows those rectangles downward instead of adding new ones. The output is bands
    // sorted top to bottom that never overlap.
    if (!spans.empty() && spans == prev && out.rects[prevIndex.front()].bottom == ys[y]) {
      for (std::size_t i : prevIndex) out.rects[i].bottom = ys[y + 1];
      continue;
    }
    // An empty row clears prev, so the next non-empty row starts new rectangles.
    prevIndex.clear();
    for (const auto& s : spans) {
      prevIndex.push_back(out.rects.size());
      out.rects.push_back(RECT{s.first, ys[y], s.second, ys[y + 1]});
    }
    prev = std::move(spans);
  }
  return out;
}

}  // namespace qv::gdi

using namespace qv::gdi;

HRGN CreateRectRgn(int l, int t, int r, int b) {
  QvGdiObject* o = NewObject(OBJ_REGION);
  if (!o) return nullptr;
  // Corners are normalised, so reversed coordinates work. A zero width or height gives an empty
  // region.
  RECT rc{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
  o->region = Region::FromRect(rc);
  return o->handle;
}

HRGN CreateRectRgnIndirect(const RECT* r) {
  if (!r) return nullptr;
  return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  QvGdiObject* d = Object(dest, OBJ_REGION);
  QvGdiObject* ra = Object(a, OBJ_REGION);
  // RGN_COPY ignores b, so b may be null for that mode.
  QvGdiObject* rb = mode == RGN_COPY ? ra : Object(b, OBJ_REGION);
  // Modes outside RGN_AND..RGN_COPY return ERROR, and dest is left unchanged.
  if (!d || !ra || !rb || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  d->region = Region::Combine(ra->region, rb->region, mode);
  return d->region.Type();
}

int GetRgnBox(HRGN rgn, RECT* box) {
  QvGdiObject* o = Object(rgn, OBJ_REGION);
  if (!o || !box) return ERROR;
  *box = o->region.Box();
  return o->region.Type();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  QvGdiObject* o = Object(rgn, OBJ_REGION);
  return o && o->region.Contains(x, y) ? TRUE : FALSE;
}

int GetRegionRects(HRGN rgn, RECT* out, int capacity) {
  QvGdiObject* o = Object(rgn, OBJ_REGION);
  if (!o) return 0;
  const int n = static_cast<int>(o->region.rects.size());
  // The full count is returned even when capacity is smaller. A null `out` therefore lets a caller
  // size its buffer first.
  if (out)
    for (int i = 0; i < std::min(n, capacity); ++i) out[i] = o->region.rects[static_cast<std::size_t>(i)];
  return n;
}
