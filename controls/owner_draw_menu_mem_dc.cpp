#include "controls/owner_draw_menu_mem_dc.h"

COwnerDrawMenuMemDC::COwnerDrawMenuMemDC(CDC* target, const RECT* rect) : m_targetDC(target), m_rect(*rect) {
  if (!m_targetDC || !CreateCompatibleDC(m_targetDC)) return;
  if (m_bitmap.CreateCompatibleBitmap(m_targetDC, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top))
    m_oldBitmap = SelectObject(&m_bitmap);
  SetWindowOrg(m_rect.left, m_rect.top);
}

COwnerDrawMenuMemDC::~COwnerDrawMenuMemDC() {
  if (!m_targetDC || !m_hDC) return;
  m_targetDC->BitBlt(m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, this,
                     m_rect.left, m_rect.top, SRCCOPY);
  // The bitmap must leave the DC before both are freed (members first, then the DC).
  if (m_oldBitmap) SelectObject(m_oldBitmap);
}
