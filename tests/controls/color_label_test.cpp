// The label: the font fields its setters change, 3-D text, transparency over
// a coloured parent, text flashing, rotation, formats from the style, links,
// and a label whose text is kept or emptied by painting.

#include "controls/color_label.h"

#include <cstring>
#include <vector>

#include "platform/win32/window_tree.h"
#include "tests/controls/controls_fixture.h"

namespace {

using qv::testing::CountPixels;
using qv::testing::ToColorRef;

// Both paint handlers fill with this colour, and the transparency test counts pixels of exactly
// this value to tell the parent showing through from the label's text.
constexpr COLORREF kParentColour = 0x3366CC;

// A parent that paints itself one colour, and records the notes it gets.
class ColouredParent : public CWnd {
 public:
  // Each WM_NOTIFY header is copied by value, so a test can read its code, sender and ID after the
  // message has returned.
  std::vector<NMHDR> notes;
  std::vector<CPoint> clicks;  // WM_LBUTTONDOWN, client coordinates

 protected:
  // Fills the client area and returns TRUE, which marks the background as erased so nothing else
  // is painted under the children.
  BOOL OnEraseBkgnd(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, kParentColour);
    return TRUE;
  }
  // Paint fills with the same colour again, so the parent looks the same whether it was redrawn
  // through erase or through paint.
  void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, kParentColour);
  }
  // The mouse tests read this list to see whether a click went through the label to the parent.
  void OnLButtonDown(UINT, CPoint at) { clicks.push_back(at); }
  // The NMHDR behind lParam lives only for the call, so it is copied into notes; the return value
  // 0 is what the label gets back.
  LRESULT OnNotify(WPARAM, LPARAM l) {
    notes.push_back(*reinterpret_cast<const NMHDR*>(l));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

// WM_NOTIFY goes through ON_MESSAGE, so OnNotify gets the raw lParam and does the cast itself.
BEGIN_MESSAGE_MAP(ColouredParent, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_NOTIFY, OnNotify)
END_MESSAGE_MAP()

// The pixels of one colour, as points.
std::vector<QPoint> PixelsOf(const QImage& img, COLORREF c) {
  // Scans row by row, so the points come out ordered by y and then by x; only exact COLORREF
  // matches count, so edge pixels of another shade are left out.
  std::vector<QPoint> out;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (ToColorRef(img.pixel(x, y)) == c) out.emplace_back(x, y);
  return out;
}

// A 400 by 200 coloured parent, plus one label that each test makes through Make.
class ColorLabelTest : public qv::testing::ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    // ID 100 under the fixture's top window; UpdateWindow runs the first erase and paint now, so
    // every later snapshot starts from the parent's colour.
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &top, 100));
    parent.UpdateWindow();
  }
  // Creates a plain static window and subclasses it, so the label's handlers take over an existing
  // control; the default rectangle is 160 by 30 at (10,10) in the parent.
  void Make(const char* text, DWORD style = 0, CRect r = CRect(10, 10, 170, 40)) {
    HWND h = ::CreateWindowExA(0, WC_STATIC, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.Width(), r.Height(),
                               parent.m_hWnd, 200, nullptr);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(label.SubclassWindow(h));
    // Set after subclassing so that painting keeps the text; WithoutKeepTextTheTextShowsOnce
    // clears it again to see the other case.
    label.m_bKeepText = 1;
  }
  QImage Paint(const char* name) {
    // RedrawWindow paints at once, so the snapshot shows the effect of the latest setter calls.
    label.RedrawWindow();
    return Snapshot(label.m_hWnd, name);
  }
  ColouredParent parent;
  CColorLabel label;
};

TEST_F(ColorLabelTest, FontSettersChangeOneFieldEach) {
  Make("Ready");
  // Each setter returns the label, which lets calls chain; the weight is read back from the
  // label's stored LOGFONT.
  EXPECT_EQ(label.SetFontBold(TRUE).GetLogFont().lfWeight, 956);
  EXPECT_EQ(label.SetFontBold(FALSE).GetLogFont().lfWeight, 400);
  const char face[] = "\xCB\xCE\xCC\xE5";
  label.SetFontName(face).SetFontSize(16).SetFontItalic(TRUE).SetFontUnderline(TRUE);
  CFont expected;
  // CreatePointFont takes tenths of a point, so 160 matches the 16 given to SetFontSize; the
  // height in its LOGFONT is what the label must hold.
  ASSERT_TRUE(expected.CreatePointFont(160, face, nullptr));
  LOGFONTA lf{};
  expected.GetLogFont(&lf);
  EXPECT_EQ(label.GetLogFont().lfHeight, lf.lfHeight);
  EXPECT_STREQ(label.GetLogFont().lfFaceName, face);
  EXPECT_EQ(label.GetLogFont().lfItalic, 1);
  EXPECT_EQ(label.GetLogFont().lfUnderline, 1);
  label.SetRotation(45, FALSE);
  // Degrees become tenths of a degree: 45 gives 450, in both escapement and orientation.
  EXPECT_EQ(label.GetLogFont().lfEscapement, 450);
  EXPECT_EQ(label.GetLogFont().lfOrientation, 450);
  // A face longer than the field is cut to 31 bytes and ends there.
  label.SetFontName(CString(std::string(40, 'x').c_str()));
  // The face field holds LF_FACESIZE, which is 32 chars, so 31 bytes plus the closing zero are
  // kept.
  EXPECT_EQ(std::strlen(label.GetLogFont().lfFaceName), 31u);
}

// Plain text gives the reference pixels. With 3-D on, every one of them shifted by (1,1) or
// (-1,-1) must be the 3-D colour, and where a shift lands on text the 3-D colour wins, so the copy
// is drawn after the text.
TEST_F(ColorLabelTest, ThreeDCopyLiesOnePixelOffAndIsDrawnOverTheText) {
  Make("Connected");
  label.SetBkColor(0x202020).SetTextColor(0x0000FF).SetText3DColor(0x00FF00);
  // Taken before 3-D is turned on, so these red points mark where the text itself lies.
  const std::vector<QPoint> plain = PixelsOf(Paint("plain"), 0x0000FF);
  ASSERT_FALSE(plain.empty());
  for (BOOL direction : {TRUE, FALSE}) {
    label.SetText3D(TRUE, direction);
    const QImage img = Paint(direction ? "3d_down_right" : "3d_up_left");
    const QPoint offset = direction ? QPoint(1, 1) : QPoint(-1, -1);
    std::vector<QPoint> shifted;
    for (const QPoint& p : plain) shifted.push_back(p + offset);
    for (const QPoint& p : shifted) {
      // A shift can leave the image, for example a pixel at x=0 moved by -1; such points are
      // skipped.
      if (!img.rect().contains(p)) continue;
      EXPECT_EQ(ToColorRef(img.pixel(p)), 0x00FF00u) << p.x() << "," << p.y();
    }
    for (const QPoint& p : plain) {
      // A text pixel that no shifted point covers must still be red, which shows the main text is
      // still drawn under the copy.
      const bool covered = std::find(shifted.begin(), shifted.end(), p) != shifted.end();
      EXPECT_EQ(ToColorRef(img.pixel(p)), covered ? 0x00FF00u : 0x0000FFu);
    }
  }
}

TEST_F(ColorLabelTest, TransparentLabelShowsTheParentUnderItsText) {
  Make("Status");
  // Setting transparency puts WS_EX_TRANSPARENT on the window.
  label.SetTextColor(0xFFFFFF).SetTransparent(TRUE);
  EXPECT_TRUE(label.GetExStyle() & WS_EX_TRANSPARENT);
  // The parent paints, then the label over what it painted.
  parent.Invalidate(TRUE);
  parent.UpdateWindow();
  // Pumping lets the label's queued paint run after the parent's paint, so the snapshot shows
  // both.
  qv::PumpMessages();
  const QImage img = Snapshot(label.m_hWnd, "transparent");
  const int parentPixels = CountPixels(img, img.rect(), [](COLORREF c) { return c == kParentColour; });
  const int textPixels = CountPixels(img, img.rect(), [](COLORREF c) { return c == 0xFFFFFF; });
  EXPECT_GT(textPixels, 0);
  // Every pixel is one of the two colours, so no background of the label's own and no blended
  // pixel is present; a 160 by 30 label gives 4800 pixels to split.
  EXPECT_EQ(parentPixels + textPixels, img.width() * img.height());
  // Turned off again the flag clears, the window style stays.
  label.SetTransparent(FALSE);
  EXPECT_FALSE(label.IsTransparent());
  EXPECT_TRUE(label.GetExStyle() & WS_EX_TRANSPARENT);
  const QImage opaque = Paint("opaque");
  // Once the flag is off, the label fills its own background, by default the button face colour,
  // as its corner pixel shows.
  EXPECT_EQ(ToColorRef(opaque.pixel(0, 0)), ::GetSysColor(COLOR_BTNFACE));
}

// The same check as the second half of the test above, but on a fresh label and without repainting
// the parent first.
TEST_F(ColorLabelTest, SetTransparentAddsTheStyleWhateverTheFlag) {
  Make("Status");
  label.SetTransparent(TRUE);
  EXPECT_TRUE(label.IsTransparent());
  EXPECT_TRUE(label.GetExStyle() & WS_EX_TRANSPARENT);
  label.SetTransparent(FALSE);
  EXPECT_FALSE(label.IsTransparent());
  EXPECT_TRUE(label.GetExStyle() & WS_EX_TRANSPARENT);
  const QImage opaque = Paint("opaque");
  EXPECT_EQ(ToColorRef(opaque.pixel(0, 0)), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(ColorLabelTest, EmptyTextPaintsOnlyTheBackground) {
  Make("");
  // 3-D is on, so the check also covers the 3-D copy: with no text, none is drawn.
  label.SetBkColor(0x123456).SetText3D(TRUE, TRUE);
  const QImage img = Paint("empty");
  // Any pixel that is not the background counts, so zero means no text, no 3-D copy and no frame
  // were painted.
  EXPECT_EQ(CountPixels(img, img.rect(), [](COLORREF c) { return c != 0x123456; }), 0);
}

TEST_F(ColorLabelTest, WithoutKeepTextTheTextShowsOnce) {
  Make("Once");
  // Cleared after Make set it, so painting this label empties its window text.
  label.m_bKeepText = 0;
  label.SetTextColor(0x0000FF);  // redraws now: the text shows and is emptied
  const QImage first = Snapshot(label.m_hWnd, "first");
  EXPECT_GT(CountPixels(first, first.rect(), [](COLORREF c) { return c == 0x0000FF; }), 0);
  // The paint emptied the window text, so the next paint has nothing to draw.
  EXPECT_EQ(label.GetWindowTextLength(), 0);
  const QImage second = Paint("second");
  EXPECT_EQ(CountPixels(second, second.rect(), [](COLORREF c) { return c == 0x0000FF; }), 0);
}

TEST_F(ColorLabelTest, FlashingTextTakesTheBackgroundColourEveryOtherPhase) {
  Make("Flash");
  label.SetTextColor(0x0000FF).FlashText(TRUE);
  // Text flashing is mode 1 and starts in the phase where the text is hidden.
  EXPECT_EQ(label.GetFlashMode(), 1);
  auto red = [](const QImage& i) { return CountPixels(i, i.rect(), [](COLORREF c) { return c == 0x0000FF; }); };
  const QImage hidden = Paint("hidden");
  EXPECT_EQ(red(hidden), 0);
  // In the hidden phase the text is drawn in the background colour, so no pixel differs from the
  // button face.
  EXPECT_EQ(CountPixels(hidden, hidden.rect(), [](COLORREF c) { return c != ::GetSysColor(COLOR_BTNFACE); }), 0);
  // Timer ID 1 flips the phase and repaints inside the handler, so the snapshot is taken without
  // another redraw.
  label.SendMessage(WM_TIMER, 1, 0);
  EXPECT_TRUE(label.GetFlashPhase());
  EXPECT_GT(red(Snapshot(label.m_hWnd, "shown")), 0);
  label.SendMessage(WM_TIMER, 1, 0);
  EXPECT_EQ(red(Snapshot(label.m_hWnd, "hidden_again")), 0);
  label.FlashText(FALSE);
  EXPECT_EQ(label.GetFlashMode(), 0);
  // Stopping the flashing brings the red text back for good.
  EXPECT_GT(red(Paint("stopped")), 0);
  label.FlashBackground(TRUE);
  EXPECT_EQ(label.GetFlashMode(), 2);
  // Background flashing is mode 2, and switching to it starts again at phase FALSE.
  EXPECT_FALSE(label.GetFlashPhase());
}

// Each case makes its own 120 by 60 label. The middle of the ink's bounding box is compared with
// the label's middle (60,30), allowing 3 pixels, and ink more than 16 pixels tall counts as
// wrapped.
TEST_F(ColorLabelTest, FormatComesFromTheStyle) {
  struct Case {
    DWORD style;
    const char* text;
    bool centredX;
    bool centredY;
    bool wraps;
  } cases[] = {
      // No line fills the label's width, so that its middle is not the label's.
      {0, "left aligned words, wrapping round", false, false, true},
      {SS_CENTER, "centred", true, false, false},
      {SS_CENTERIMAGE, "both ways", true, true, false},
      {SS_CENTERIMAGE, "two\r\nlines", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CColorLabel l;
    HWND h = ::CreateWindowExA(0, WC_STATIC, c.text, WS_CHILD | WS_VISIBLE | c.style, 10, 50, 120, 60, parent.m_hWnd,
                               201, nullptr);
    ASSERT_TRUE(l.SubclassWindow(h));
    l.m_bKeepText = 1;
    l.SetBkColor(0xFFFFFF).SetTextColor(0x000000);
    const QImage img = Snapshot(l.m_hWnd, "format");
    // 999 and -1 lie outside any coordinate of a 120 by 60 image, so the first ink pixel sets all
    // four bounds; maxX still at -1 means there was no ink.
    int minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (const QPoint& p : PixelsOf(img, 0x000000)) {
      minX = std::min(minX, p.x()), maxX = std::max(maxX, p.x());
      minY = std::min(minY, p.y()), maxY = std::max(maxY, p.y());
    }
    ASSERT_GE(maxX, 0);
    // The division is integer division: ink from x=20 to x=99 gives 59, which is within 3 of 60.
    EXPECT_EQ(std::abs((minX + maxX) / 2 - 60) <= 3, c.centredX) << minX << ".." << maxX;
    // With two lines under SS_CENTERIMAGE, only horizontal centring is expected, as the last case
    // states.
    EXPECT_EQ(std::abs((minY + maxY) / 2 - 30) <= 3, c.centredY) << minY << ".." << maxY;
    EXPECT_EQ(maxY - minY > 16, c.wraps) << minY << ".." << maxY;
  }
}

// A 100 by 100 label has its centre at (50,50). At 90 degrees the text runs upward from there, so
// all ink lies at y 52 or less, in a column from x 34 to x 56.
TEST_F(ColorLabelTest, RotatedTextRunsUpFromTheCentre) {
  Make("Rotated", 0, CRect(10, 10, 110, 110));
  label.SetBkColor(0xFFFFFF).SetTextColor(0x000000).SetRotation(90, TRUE);
  const std::vector<QPoint> ink = PixelsOf(Paint("rotated"), 0x000000);
  ASSERT_FALSE(ink.empty());
  for (const QPoint& p : ink) {
    EXPECT_LE(p.y(), 52);
    EXPECT_GE(p.x(), 50 - 16);
    EXPECT_LE(p.x(), 50 + 6);
  }
}

}  // namespace

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "platform/win32/host_widget.h"
#include "platform/win32/input/mouse.h"
#include "platform/win32/window_object.h"

namespace {

// Here the label is made once in SetUp: a 100 by 20 static at (10,10) with the text "Link".
class ColorLabelMouseTest : public qv::testing::ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &top, 100));
    HWND h = ::CreateWindowExA(0, WC_STATIC, "Link", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, parent.m_hWnd, 200,
                               nullptr);
    ASSERT_TRUE(label.SubclassWindow(h));
    label.m_bKeepText = 1;
  }
  // A real Qt click at (5,5) in the label's host widget, then a message pump so the resulting
  // messages arrive before the checks.
  void RealClick() {
    QTest::mouseClick(qv::win32::Lookup(label.m_hWnd)->host, Qt::LeftButton, {}, QPoint(5, 5));
    qv::PumpMessages();
  }
  ColouredParent parent;
  CColorLabel label;
};

// Without SS_NOTIFY a click goes through the label to the parent window;
// as a link the label takes it and notifies.
TEST_F(ColorLabelMouseTest, AClickNotifiesTheParentOnlyAsALink) {
  RealClick();
  EXPECT_TRUE(parent.notes.empty());
  // The label sits at (10,10), so its point (5,5) is (15,15) in the parent's client area.
  EXPECT_EQ(parent.clicks, (std::vector<CPoint>{CPoint(15, 15)})) << "the parent has the click, at its own point";
  EXPECT_FALSE(label.GetStyle() & SS_NOTIFY);
  // SetLink adds SS_NOTIFY, so the label keeps the click and sends NM_LABELCLICK with its own
  // window and ID.
  label.SetLink(TRUE, FALSE);
  EXPECT_TRUE(label.GetStyle() & SS_NOTIFY);
  RealClick();
  ASSERT_EQ(parent.notes.size(), 1u);
  EXPECT_EQ(parent.notes[0].code, NM_LABELCLICK);
  EXPECT_EQ(parent.notes[0].hwndFrom, label.m_hWnd);
  EXPECT_EQ(parent.notes[0].idFrom, 200u);
  // Still one click: the link click stopped at the label.
  EXPECT_EQ(parent.clicks.size(), 1u);
  label.SetLink(FALSE, FALSE);
  EXPECT_FALSE(label.GetStyle() & SS_NOTIFY);
  RealClick();
  EXPECT_EQ(parent.notes.size(), 1u);
  // With the link off, the third click again passes through: one more click and no new note.
  EXPECT_EQ(parent.clicks.size(), 2u);
}

TEST_F(ColorLabelMouseTest, AClickOnALinkNotifiesItsParent) {
  label.SetLink(TRUE, FALSE);
  RealClick();
  ASSERT_EQ(parent.notes.size(), 1u);
  EXPECT_EQ(parent.notes[0].code, NM_LABELCLICK);
}

TEST_F(ColorLabelMouseTest, TheLinkCursorShowsOverTheLabel) {
  label.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(label.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  // Before a link cursor is set, WM_SETCURSOR over the client area does not show the hand.
  EXPECT_NE(::GetCursor(), ::LoadCursor(nullptr, IDC_HAND));
  label.SetLinkCursor(::LoadCursor(nullptr, IDC_HAND));
  // TRUE tells the system the cursor has been set, so default processing does not replace it.
  EXPECT_EQ(label.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(label.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            TRUE);
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_HAND));
}

TEST_F(ColorLabelMouseTest, SunkenAndBorderChangeTheFrame) {
  label.SetSunken(TRUE);
  // Sunken toggles WS_EX_STATICEDGE in the extended style, while the border toggles WS_BORDER in
  // the plain style.
  EXPECT_TRUE(label.GetExStyle() & WS_EX_STATICEDGE);
  label.SetSunken(FALSE);
  EXPECT_FALSE(label.GetExStyle() & WS_EX_STATICEDGE);
  label.SetBorder(TRUE);
  EXPECT_TRUE(label.GetStyle() & WS_BORDER);
  label.SetBorder(FALSE);
  EXPECT_FALSE(label.GetStyle() & WS_BORDER);
}

TEST_F(ColorLabelMouseTest, ASystemColourChangeRemakesTheDefaultBackground) {
  const int index = COLOR_BTNFACE;
  const COLORREF old = ::GetSysColor(index), changed = 0x123456;
  ::SetSysColors(1, &index, &changed);
  // The label remakes its default background on WM_SYSCOLORCHANGE; the old system colour is put
  // back before the check, so a failed expectation does not leave it changed.
  label.SendMessage(WM_SYSCOLORCHANGE);
  const QImage img = Snapshot(label.m_hWnd, "new_face");
  ::SetSysColors(1, &index, &old);
  // The point (90,15) lies in the 100 by 20 label and away from its short text at the left.
  EXPECT_EQ(ToColorRef(img.pixel(90, 15)), changed);
}

}  // namespace

namespace {

// The status strip's brush behind its labels.
class StatusStrip : public CWnd {
 protected:
  // The labels are transparent, so this colour must show round their text.
  BOOL OnEraseBkgnd(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, 0x4F5555);
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(StatusStrip, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST_F(ColorLabelTest, ThreeLabelsAsTheStatusStripSetsThemUp) {
  StatusStrip strip;
  // 640 by 64 at y=200, which is what the field formula below uses: w = 231, so field 1 runs from
  // 178 to 409, and y runs from 16 to 48.
  ASSERT_TRUE(strip.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 200, 640, 264), &top, 145));
  struct Field {
    int id;
    const char* text;
    COLORREF colour;
    CRect place;
  } fields[] = {// W 640, H 64: w = (W - 178) / 2, y = H / 4, h = H / 2
                {1127, "Device DisConnected", 0x0000FF, CRect(178, 16, 409, 48)},
                {1128, "", 0xFFFFFF, CRect(409, 16, 640, 48)},
                {1130, "USB Interface", 0xFFFFFF, CRect(440, 16, 671, 48)}};
  CColorLabel labels[3];
  for (int i = 0; i < 3; ++i) {
    const Field& f = fields[i];
    HWND h = ::CreateWindowExA(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE, f.place.left, f.place.top, f.place.Width(),
                               f.place.Height(), strip.m_hWnd, f.id, nullptr);
    ASSERT_TRUE(labels[i].SubclassWindow(h));
    // Colour, font, keep-text and transparency come first and the text last, so it is drawn with
    // the finished font.
    labels[i].SetTextColor(f.colour);
    labels[i].SetFontSize(16).SetFontBold(TRUE);
    labels[i].m_bKeepText = 1;
    labels[i].SetTransparent(TRUE).SetFontName("\xCB\xCE\xCC\xE5");
    labels[i].SetWindowText(f.text);
  }
  // Field 3 sits at the right; field 2 stays empty.
  labels[1].ShowWindow(SW_HIDE);
  strip.Invalidate(TRUE);
  strip.UpdateWindow();
  qv::PumpMessages();
  // Composite captures the strip together with its children, so the transparent labels appear over
  // the strip's fill.
  const QImage img = Composite(strip.m_hWnd, "status_strip");
  auto count = [&](const CRect& r, COLORREF c) {
    return CountPixels(img, QRect(r.left, r.top, r.Width(), r.Height()), [c](COLORREF p) { return p == c; });
  };
  // More than 30 pixels of the text colour in a field shows its text was drawn.
  EXPECT_GT(count(fields[0].place, 0x0000FF), 30);
  EXPECT_GT(count(fields[2].place, 0xFFFFFF), 30);
  // The strip's colour shows round the text: the labels paint no background.
  EXPECT_EQ(ToColorRef(img.pixel(fields[0].place.right - 2, fields[0].place.bottom - 2)), 0x4F5555u);
  // x=630 lies inside field 3 near its bottom, so a label background there would hide the strip's
  // colour.
  EXPECT_EQ(ToColorRef(img.pixel(630, fields[2].place.bottom - 2)), 0x4F5555u);
}

}  // namespace
