// The framework's CDC over the GDI's CGdiDC: the wrapper FromHandle gives.

#include <gtest/gtest.h>

#include "platform/win32/cdc.h"

namespace {

TEST(FrameworkDc, FromHandleGivesTheAttachedCdcElseOneThatLivesWithTheDc) {
  CDC attached;
  ASSERT_TRUE(attached.CreateCompatibleDC(nullptr));
  EXPECT_EQ(CDC::FromHandle(attached), &attached);

  HDC bare = CreateCompatibleDC(nullptr);
  CDC* temporary = CDC::FromHandle(bare);
  ASSERT_TRUE(temporary);
  EXPECT_EQ(temporary->m_hDC, bare);
  EXPECT_EQ(CDC::FromHandle(bare), temporary) << "one wrapper a DC";
  EXPECT_TRUE(DeleteDC(bare));
  EXPECT_EQ(CDC::FromHandle(bare), nullptr) << "none for a deleted DC";

  // A DC that only the GDI's own class wraps gets a CDC beside that wrapper.
  CGdiDC gdiOnly;
  ASSERT_TRUE(gdiOnly.CreateCompatibleDC(nullptr));
  CDC* beside = CDC::FromHandle(gdiOnly);
  ASSERT_TRUE(beside);
  EXPECT_NE(static_cast<CGdiDC*>(beside), &gdiOnly);
  EXPECT_EQ(beside->m_hDC, gdiOnly.m_hDC);
  const RECT r{0, 0, 1, 1};
  beside->DrawFocusRect(&r);
  EXPECT_EQ(CDC::FromHandle(gdiOnly), beside);
}

}  // namespace
