#include "platform/win32/cdc.h"

CDC* CDC::FromHandle(HDC dc) {
  // A DC attached to a wrapper of the GDI's own class (no CDC) gets a
  // temporary CDC beside it. Only this function makes the temporaries that a
  // DC keeps, so the one it keeps is a CDC.
  if (auto* attached = dynamic_cast<CDC*>(Attached(dc))) return attached;
  return static_cast<CDC*>(Temporary(dc, [] { return std::unique_ptr<CGdiDC>(std::make_unique<CDC>()); }));
}

void CDC::FillRect(const RECT* r, CBrush* brush) { ::FillRect(m_hDC, r, brush ? brush->m_hObject : nullptr); }

void CDC::FrameRect(const RECT* r, CBrush* brush) { ::FrameRect(m_hDC, r, brush ? brush->m_hObject : nullptr); }

BOOL CDC::DrawEdge(RECT* r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }

void CDC::DrawFocusRect(const RECT* r) { ::DrawFocusRect(m_hDC, r); }
