#pragma once
// The framework's device context: the GDI's members (CGdiDC) and the drawing
// that MFC's CDC offers beside them by calling USER, which here is the
// window layer's (platform/win32/draw). It stands above both, so that the
// GDI library needs nothing of the window layer.

#include "platform/win32/draw/draw.h"
#include "platform/win32/gdi/gdi.h"

class CDC : public CGdiDC {
 public:
  // The wrapper attached to the DC, else one that lives as long as the DC
  // (never delete it), like MFC's temporary objects.
  static CDC* FromHandle(HDC dc);

  void FillRect(const RECT* r, CBrush* brush);
  void FrameRect(const RECT* r, CBrush* brush);
  BOOL DrawEdge(RECT* r, UINT edge, UINT flags);
  void DrawFocusRect(const RECT* r);
};
