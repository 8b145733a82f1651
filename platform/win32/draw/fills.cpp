// FillRect and FrameRect: a brush, or a system colour given as its index + 1,
// as class backgrounds name them.

#include "platform/win32/draw/brush_fill.h"
#include "platform/win32/draw/draw.h"

using qv::win32::BrushFill;

int FillRect(HDC dc, const RECT* r, HBRUSH brush) {
  BrushFill fill(dc);
  if (!r || !fill.Use(brush)) return FALSE;
  fill.Fill(*r);
  return TRUE;
}

int FrameRect(HDC dc, const RECT* r, HBRUSH brush) {
  BrushFill fill(dc);
  if (!r || !fill.Use(brush)) return FALSE;
  if (IsRectEmpty(r)) return TRUE;
  fill.Fill(RECT{r->left, r->top, r->right, r->top + 1});
  fill.Fill(RECT{r->left, r->bottom - 1, r->right, r->bottom});
  fill.Fill(RECT{r->left, r->top, r->left + 1, r->bottom});
  fill.Fill(RECT{r->right - 1, r->top, r->right, r->bottom});
  return TRUE;
}
