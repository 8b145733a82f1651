#pragma once
// Off-screen drawing context for flicker-free painting: covers the target's
// clip box with a bitmap over the target's background colour, takes the
// target's coordinates, and copies the picture to the target in one BitBlt
// when it goes out of scope.

#include "controls/owner_draw_menu_mem_dc.h"

class CMemDC_1 : public COwnerDrawMenuMemDC {
 public:
  explicit CMemDC_1(CDC* pDC);

 private:
  CMemDC_1(CDC* pDC, const CRect& area);
};
