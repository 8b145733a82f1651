#pragma once
// Pattern blits of logical rectangles with brushes of the drawing call's own
// choosing: the DC's state is saved first and comes back when the fill ends,
// so the caller's selected objects stay selected, even one already deleted.

#include "platform/win32/gdi/gdi_api.h"

namespace qv::win32 {

class BrushFill {
 public:
  explicit BrushFill(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ~BrushFill() {
    if (saved_) RestoreDC(dc_, saved_);
  }
  BrushFill(const BrushFill&) = delete;
  BrushFill& operator=(const BrushFill&) = delete;

  // False for a DC that is not (or no longer) live.
  bool Live() const { return saved_ != 0; }
  // False for a brush that is not live; (COLOR_xxx + 1) is that system colour's brush.
  bool Use(HBRUSH brush);
  // Nothing for an empty rectangle.
  void Fill(const RECT& r, DWORD rop = PATCOPY) const;

 private:
  HDC dc_;
  int saved_;
};

}  // namespace qv::win32
