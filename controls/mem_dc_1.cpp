/*
 * Sizes the off-screen context to the target's clip box and prefills it with the target's
 * background colour.
 */
#include "controls/mem_dc_1.h"

namespace {

CRect ClipBoxOf(CDC* dc) {
  CRect box;
  if (dc) dc->GetClipBox(&box);
  return box;
}

}  // namespace

CMemDC_1::CMemDC_1(CDC* pDC) : CMemDC_1(pDC, ClipBoxOf(pDC)) {}

CMemDC_1::CMemDC_1(CDC* pDC, const CRect& area) : COwnerDrawMenuMemDC(pDC, &area) {
  if (m_hDC) FillSolidRect(&area, ::GetBkColor(pDC->m_hAttribDC));
}
