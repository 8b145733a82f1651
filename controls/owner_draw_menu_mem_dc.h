#pragma once
// Off-screen drawing over one rectangle of a target: callers draw in the
// target's coordinates; the destructor copies the picture to the target in one
// BitBlt. The menu's entries use it as it is; CMemDC_1 covers a paint's clip
// box with it.

#include "platform/win32/cdc.h"

class COwnerDrawMenuMemDC : public CDC {
 public:
  COwnerDrawMenuMemDC(CDC* target, const RECT* rect);
  ~COwnerDrawMenuMemDC() override;

  CBitmap m_bitmap;                 // as large as the covered rectangle
  CBitmap* m_oldBitmap = nullptr;   // what m_bitmap displaced
  CDC* m_targetDC;                  // receives the picture
  RECT m_rect;                      // the covered rectangle, target coordinates
  BOOL m_isMemDC = TRUE;            // our DCs never print: always off-screen
};
