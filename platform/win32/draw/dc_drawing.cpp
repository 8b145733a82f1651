// The members of the MFC device context class that draw with the window
// layer's calls, as MFC's CDC calls USER for them.

#include "platform/win32/draw/draw.h"
#include "platform/win32/gdi/gdi_classes.h"

void CDC::FillRect(const RECT* r, CBrush* brush) { ::FillRect(m_hDC, r, brush ? brush->m_hObject : nullptr); }

void CDC::FrameRect(const RECT* r, CBrush* brush) { ::FrameRect(m_hDC, r, brush ? brush->m_hObject : nullptr); }

BOOL CDC::DrawEdge(RECT* r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }

void CDC::DrawFocusRect(const RECT* r) { ::DrawFocusRect(m_hDC, r); }
