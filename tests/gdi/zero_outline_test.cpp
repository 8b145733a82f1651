// The crisp faces draw "0" as a clean oval at the sizes the dialogs use: no
// row at mid-height that juts out by a pixel on both sides, which makes
// "1000" read as a struck-through "1ooo", and no counter filled in by bold
// strokes.

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QFontMetrics>
#include <QPainter>

#include "platform/win32/gdi/gdi_qt.h"
#include "tests/support/gdi_fixture.h"

namespace {

// The first and last ink column of each row of a glyph, top to bottom.
struct Outline {
  std::vector<int> left, right;
  std::vector<std::string> rows;  // '#' ink, '.' paper
  std::string Picture() const {
    std::string p;
    for (const std::string& r : rows) p += r + "\n";
    return p;
  }
};

// `inked(x, y)` over a w x h area.
template <typename Inked>
Outline OutlineOf(int w, int h, Inked inked) {
  Outline o;
  for (int y = 0; y < h; ++y) {
    int first = -1, last = -1;
    std::string row;
    for (int x = 0; x < w; ++x) {
      const bool ink = inked(x, y);
      if (ink) {
        if (first < 0) first = x;
        last = x;
      }
      row += ink ? '#' : '.';
    }
    if (first < 0) continue;
    o.left.push_back(first);
    o.right.push_back(last);
    o.rows.push_back(row);
  }
  return o;
}

// The rows where one side reaches its outermost column (the smallest of
// `edge`, which counts outwards), when they are a short band inside the
// glyph: one run, rows of ink above and below it, fewer than half the rows.
// A clean oval's straight side is longer than that.
std::optional<std::pair<int, int>> MiddleJut(const std::vector<int>& edge) {
  const int n = static_cast<int>(edge.size());
  int outer = edge.empty() ? 0 : edge[0];
  for (int v : edge) outer = std::min(outer, v);
  int first = -1, last = -1;
  for (int y = 0; y < n; ++y)
    if (edge[y] == outer) {
      if (first >= 0 && y != last + 1) return std::nullopt;  // two runs
      if (first < 0) first = y;
      last = y;
    }
  if (first <= 0 || last >= n - 1 || 2 * (last - first + 1) >= n) return std::nullopt;
  return std::make_pair(first, last);
}

// Rows that jut out on both sides: the left's band and the right's overlap.
bool HasMiddleSpurs(const Outline& o) {
  std::vector<int> rightOut;
  for (int r : o.right) rightOut.push_back(-r);
  const auto l = MiddleJut(o.left), r = MiddleJut(rightOut);
  return l && r && l->first <= r->second && r->first <= l->second;
}

// Paper between the sides at mid-height: the counter is open.
bool CounterOpen(const Outline& o) {
  const size_t m = o.rows.size() / 2;
  const std::string& row = o.rows[m];
  const auto l = static_cast<size_t>(o.left[m]), r = static_cast<size_t>(o.right[m]);
  return row.substr(l, r - l + 1).find('.') != std::string::npos;
}

struct ZeroCase {
  const char* name;
  const char* face;
  int height;  // lfHeight
  int weight;
};
void PrintTo(const ZeroCase& c, std::ostream* os) { *os << c.name; }
class ZeroOutline : public ::testing::TestWithParam<ZeroCase> {
 protected:
  void SetUp() override {
    const ZeroCase& c = GetParam();
    font.CreateFont(c.height, 0, 0, 0, c.weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, c.face);
  }
  CFont font;
};

// As TextOut and DrawText draw it: the labels, the buttons, the hex views.
TEST_P(ZeroOutline, GdiTextDrawsAnOpenOvalWithoutSpurs) {
  MemSurface s(40, 40);
  CFont* old = s.dc.SelectObject(&font);
  s.dc.SetBkMode(TRANSPARENT);
  s.dc.SetTextColor(RGB(0, 0, 0));
  s.dc.TextOut(4, 4, "0");
  const Outline o = OutlineOf(40, 40, [&](int x, int y) { return s.dc.GetPixel(x, y) != RGB(255, 255, 255); });
  s.dc.SelectObject(old);
  ASSERT_GE(o.left.size(), 7u) << o.Picture();
  EXPECT_FALSE(HasMiddleSpurs(o)) << o.Picture();
  EXPECT_TRUE(CounterOpen(o)) << o.Picture();
}

// As the Qt-hosted edit, list and combo box draw it: the From and To boxes.
TEST_P(ZeroOutline, QtWidgetsFontDrawsAnOpenOvalWithoutSpurs) {
  const QFont q = qv::ToQFont(static_cast<HFONT>(font.GetSafeHandle()));
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setFont(q);
    p.setPen(Qt::black);
    p.drawText(4, 4 + QFontMetrics(q).ascent(), QStringLiteral("0"));
  }
  const Outline o = OutlineOf(40, 40, [&](int x, int y) { return qGreen(image.pixel(x, y)) < 128; });
  ASSERT_GE(o.left.size(), 7u) << o.Picture();
  EXPECT_FALSE(HasMiddleSpurs(o)) << o.Picture();
  EXPECT_TRUE(CounterOpen(o)) << o.Picture();
}

INSTANTIATE_TEST_SUITE_P(
    CrispFaces, ZeroOutline,
    ::testing::Values(
        // Dialog templates: 8 points, and the pages' 10 points.
        ZeroCase{"ShellDlg8", "MS Shell Dlg", -11, FW_NORMAL},
        ZeroCase{"ShellDlg10", "MS Shell Dlg", -13, FW_NORMAL},
        // Window captions.
        ZeroCase{"ShellDlg8Bold", "MS Shell Dlg", -11, FW_BOLD},
        // The Write page's bold edits.
        ZeroCase{"SansSerifBold15", "MS Sans Serif", 15, FW_BOLD},
        ZeroCase{"SansSerifBold12", "MS Sans Serif", 12, FW_BOLD},
        // The IC type dialog's headings.
        ZeroCase{"Arial18Thin", "Arial", 18, 100},
        // A DC's default font, in which the hex views draw.
        ZeroCase{"System", "System", 16, FW_BOLD}),
    [](const auto& info) { return std::string(info.param.name); });

// The check itself, on outlines drawn by hand: it sees the spurs and lets an
// oval, a one-sided bump and a glyph too short to judge pass.
TEST(ZeroOutlineCheck, SeesRowsThatJutOutOnBothSidesAtTheMiddle) {
  const auto outline = [](std::vector<int> left, std::vector<int> right) {
    return Outline{std::move(left), std::move(right), {}};
  };
  EXPECT_TRUE(HasMiddleSpurs(outline({1, 1, 1, 0, 0, 1, 1, 1}, {4, 4, 4, 5, 5, 4, 4, 4})));
  EXPECT_TRUE(HasMiddleSpurs(outline({2, 1, 1, 1, 0, 1, 1, 1, 2}, {4, 5, 5, 5, 6, 5, 5, 5, 4})));
  EXPECT_FALSE(HasMiddleSpurs(outline({1, 0, 0, 0, 0, 0, 0, 1}, {3, 4, 4, 4, 4, 4, 4, 3})));
  EXPECT_FALSE(HasMiddleSpurs(outline({2, 1, 1, 1, 0, 1, 1, 1, 2}, {5, 6, 6, 6, 6, 6, 6, 6, 5})));
  EXPECT_FALSE(HasMiddleSpurs(outline({1, 1, 0, 0, 1, 1, 1, 1}, {4, 4, 4, 4, 4, 5, 5, 4})));
}

}  // namespace
