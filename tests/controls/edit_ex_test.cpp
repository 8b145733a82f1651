// The filtered edit: the character filter and its beep, the bold font that
// replaces the previous one, and the colours it answers its colour message with.

#include "controls/edit_ex.h"

#include <string>
#include <vector>

#include "platform/win32/system/system.h"
#include "platform/win32/window_class.h"
#include "tests/controls/controls_fixture.h"

namespace {

// What reached the window's own procedure (the edit's default processing):
// the characters, and the commands of its menu.
std::vector<UINT> g_defaultChars;
// Both lists are cleared in SetUp, so each test sees only its own messages.
std::vector<UINT> g_commands;
// The window procedure of the registered class: whatever CEditEx passes on to default processing
// arrives here, so the lists show what got through the filter.
LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CHAR) g_defaultChars.push_back(static_cast<UINT>(wParam));
  if (msg == WM_COMMAND) g_commands.push_back(LOWORD(wParam));
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
constexpr const char* kRecordingClass = "EditExRecorder";

// Accepts only the ASCII digits 0 to 9.
class DigitsOnly : public CCharValidator {
 public:
  BOOL Accept(UINT ch) override { return ch >= '0' && ch <= '9'; }
};
// Rejects every character, to check that each one is dropped with its own beep.
class RejectAll : public CCharValidator {
 public:
  BOOL Accept(UINT) override { return FALSE; }
};

class EditExTest : public qv::testing::ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    g_defaultChars.clear();
    g_commands.clear();
    // Registered in every SetUp; once the class exists the call fails and the existing class is
    // used.
    const WNDCLASSA wc{0, RecordingProc, 0, kRecordingClass};
    ::RegisterClassA(&wc);  // FALSE from the second test on
    HWND h = ::CreateWindowExA(0, kRecordingClass, "", WS_CHILD | WS_VISIBLE, 10, 10, 120, 22, top.m_hWnd, 1002,
                               nullptr);
    ASSERT_NE(h, nullptr);
    // Subclassing puts CEditEx in front of RecordingProc for every message.
    ASSERT_TRUE(edit.SubclassWindow(h));
  }
  void Type(const std::string& keys) {
    // lParam 1 is a repeat count of one; characters are sent straight to the window, not through
    // keyboard input.
    for (char c : keys) edit.SendMessage(WM_CHAR, static_cast<WPARAM>(c), 1);
  }
  CEditEx edit;
};

TEST_F(EditExTest, WithoutAFilterEveryCharacterReachesTheEdit) {
  // Read before typing, so only beeps from these keys count.
  const unsigned beeps = qv::MessageBeepCount();
  Type("a1-");
  EXPECT_EQ(g_defaultChars, (std::vector<UINT>{'a', '1', '-'}));
  EXPECT_EQ(qv::MessageBeepCount(), beeps);
}

TEST_F(EditExTest, ARejectedCharacterBeepsOnceAndIsDropped) {
  DigitsOnly digits;
  edit.SetCharValidator(&digits);
  const unsigned beeps = qv::MessageBeepCount();
  Type("1x2y");
  EXPECT_EQ(g_defaultChars, (std::vector<UINT>{'1', '2'}));
  // Two of the four keys, 'x' and 'y', are rejected, one beep each.
  EXPECT_EQ(qv::MessageBeepCount(), beeps + 2);
}

TEST_F(EditExTest, AFilterThatRejectsEverythingKeepsTheEditEmpty) {
  RejectAll none;
  edit.SetCharValidator(&none);
  const unsigned beeps = qv::MessageBeepCount();
  Type("abc123");
  EXPECT_TRUE(g_defaultChars.empty());
  // Six keys, all rejected: six beeps and nothing reaches the edit.
  EXPECT_EQ(qv::MessageBeepCount(), beeps + 6);
}

TEST_F(EditExTest, SetBoldFontTwiceLeavesOneFont) {
  edit.SetBoldFont(15, 0, 0, 0);
  CFont* first = edit.GetBoldFont();
  ASSERT_NE(first, nullptr);
  // The handle is kept so that it can be checked after the font is replaced.
  const HGDIOBJ firstHandle = first->GetSafeHandle();
  LOGFONTA lf{};
  first->GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, 15);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
  EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
  edit.SetBoldFont(12, 1, 2, 3);
  ASSERT_NE(edit.GetBoldFont(), nullptr);
  // GetObjectType returns 0 for a handle that is no longer a GDI object, so making the second font
  // deleted the first.
  EXPECT_EQ(::GetObjectType(firstHandle), 0u);  // the first is gone
  edit.GetBoldFont()->GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, 12);
}

TEST_F(EditExTest, ItsColourMessageSetsTheColoursAndGivesItsBrush) {
  edit.SetTextColor(0xFFFFFF);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  // The fields are the window, the DC and the control type, as the reflected colour message
  // carries them.
  AFX_CTLCOLOR cc{edit.m_hWnd, dc.GetSafeHdc(), CTLCOLOR_EDIT};
  // MFC sends WM_CTLCOLOR back to the control at WM_REFLECT_BASE + WM_CTLCOLOR; the result is the
  // brush the edit is painted with.
  const LRESULT brush = edit.SendMessage(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&cc));
  ASSERT_NE(brush, 0);
  LOGBRUSH lb{};
  ::GetObject(reinterpret_cast<HBRUSH>(brush), sizeof(lb), &lb);
  // The default background is the system window colour, both in the brush and in the DC's
  // background colour.
  EXPECT_EQ(lb.lbColor, ::GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(dc.GetTextColor(), 0xFFFFFFu);
  EXPECT_EQ(dc.GetBkColor(), ::GetSysColor(COLOR_WINDOW));
  edit.RecreateBkBrush();
  EXPECT_NE(edit.SendMessage(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&cc)), 0);
  EXPECT_EQ(std::string(edit.GetRuntimeClass()->m_lpszClassName), "CEditEx");
  // CreateObject comes from the class's dynamic creation, which its runtime class name also shows.
  CEditEx* made = CEditEx::CreateObject();
  ASSERT_NE(made, nullptr);
  delete made;
}

}  // namespace

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "platform/win32/resource/resource.h"
#include "tests/support/menu_template_builder.h"

namespace {

using qv::testing::MenuTemplateBuilder;
constexpr UINT kEditMenu = 5401, kCopyHex = 5411, kPasteHex = 5412;

// The edit's own menu: "Copy as hex" and "Paste hex".
void RegisterEditMenu() {
  // kEnd marks the last item at its level: the popup is the only top item, and Paste hex ends the
  // popup.
  MenuTemplateBuilder t;
  t.Popup(MenuTemplateBuilder::kEnd, u"Edit")
      .Item(0, kCopyHex, u"&Copy as hex")
      .Item(MenuTemplateBuilder::kEnd, kPasteHex, u"&Paste hex");
  // Registered under kEditMenu, so that SetContextMenuId can load it by that ID.
  qv::RegisterResource(RT_MENU, MAKEINTRESOURCEA(kEditMenu), t.Bytes().data(), t.Size());
}

TEST_F(EditExTest, ItsOwnContextMenuSendsTheChoiceToTheEdit) {
  RegisterEditMenu();
  edit.SetContextMenuId(kEditMenu);
  QPoint popupAt;
  // The popup's loop runs inside SendMessage, so this timer fires while the menu is open: it
  // records where the menu opened and picks Copy as hex by its mnemonic.
  QTimer::singleShot(0, [&] {
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    popupAt = popup->geometry().topLeft();
    QTest::keyClick(popup, Qt::Key_C);  // the mnemonic
  });
  // The lParam carries the screen point (70,60) where the menu must open.
  edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.m_hWnd), MAKELPARAM(70, 60));
  EXPECT_EQ(popupAt, QPoint(70, 60));
  // Pumping delivers the chosen command to the window procedure.
  qv::PumpMessages();
  EXPECT_EQ(g_commands, (std::vector<UINT>{kCopyHex}));
}

TEST_F(EditExTest, AMenuIdThatDoesNotLoadFallsBackToTheDefault) {
  edit.SetContextMenuId(5499);  // no such resource
  edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.m_hWnd), MAKELPARAM(70, 60));
  // An ID with no resource means no popup opens at all.
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace

#include "platform/win32/input/keyboard.h"
#include "platform/win32/standard/edit.h"
#include "platform/win32/window_tree.h"

namespace {

// On the standard edit, with keys pressed as a person presses them.
class EditExOnAnEditTest : public qv::testing::ControlFixture {
 protected:
  // A real standard edit with the focus, so the pressed keys go to it.
  void SetUp() override {
    ControlFixture::SetUp();
    HWND h = ::CreateWindowExA(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 160, 22, top.m_hWnd,
                               1221, nullptr);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(edit.SubclassWindow(h));
    ::SetFocus(edit.m_hWnd);
    ASSERT_EQ(::GetFocus(), edit.m_hWnd);
  }
  void Type(const std::string& keys) {
    for (char c : keys) {
      const char text[2] = {c, 0};
      // The virtual-key code is the upper-case character, which leaves digits unchanged, and the
      // text is the character itself.
      qv::PressKey(static_cast<UINT>(std::toupper(static_cast<unsigned char>(c))), 0, text);
    }
  }
  std::string Text() const {
    CString s;
    edit.GetWindowText(s);
    return s.str();
  }
  CEditEx edit;
};

TEST_F(EditExOnAnEditTest, RealKeysThroughTheFilter) {
  Type("a1");
  EXPECT_EQ(Text(), "a1");
  DigitsOnly digits;
  edit.SetCharValidator(&digits);
  const unsigned beeps = qv::MessageBeepCount();
  Type("b2c3");
  // 'b' and 'c' are rejected, so "a1" gains only 2 and 3.
  EXPECT_EQ(Text(), "a123");
  EXPECT_EQ(qv::MessageBeepCount(), beeps + 2);
  RejectAll none;
  edit.SetCharValidator(&none);
  Type("456x");
  EXPECT_EQ(Text(), "a123");
  // All four of "456x" are rejected: four more beeps, six in total since the count was read.
  EXPECT_EQ(qv::MessageBeepCount(), beeps + 6);
  // The validators are local objects, so the edit is cleared of them before the test returns.
  edit.SetCharValidator(nullptr);
}

// A page that colours its controls as the Write page does: the control's own
// colours first, then the page's brush behind them.
class DarkPage : public CWnd {
 public:
  CBrush brush{0x4F5554};

 protected:
  // The text colour is left alone here, so the colour the edit set for itself stays; only the
  // background mode, the background colour and the brush come from the page.
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    CWnd::OnCtlColor(dc, control, kind);
    dc->SetBkMode(TRANSPARENT);
    dc->SetBkColor(0x4F5554);
    return static_cast<HBRUSH>(brush.GetSafeHandle());
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DarkPage, CWnd)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(EditExOnAnEditTest, WhiteBoldTextAsTheWritePageSetsIt) {
  DarkPage page;
  ASSERT_TRUE(page.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 100, 300, 160), &top, 90));
  ::SetParent(edit.m_hWnd, page.m_hWnd);
  edit.SetWindowText("D:\\fw\\app.bin");
  edit.SetTextColor(0xFFFFFF);
  edit.SetBoldFont(15, 0, 0, 0);
  // SetBoldFont also makes the new font the window's font.
  EXPECT_EQ(reinterpret_cast<HFONT>(edit.SendMessage(WM_GETFONT)), edit.GetBoldFont()->GetSafeHandle());
  qv::PumpMessages();
  const QImage img = Composite(page.m_hWnd, "write_page_path");
  // The edit's rectangle in page coordinates; more than 20 white pixels there shows the text was
  // drawn white.
  EXPECT_GT(qv::testing::CountPixels(img, QRect(10, 10, 160, 22), [](COLORREF c) { return c == 0xFFFFFF; }), 20);
  ::SetParent(edit.m_hWnd, top.m_hWnd);
}

}  // namespace

#include <QLineEdit>
#include <functional>

#include "platform/win32/host_widget.h"
#include "platform/win32/window_object.h"

namespace {

// Keeps the commands that reach the edit from its own menu.
class CommandRecordingEditEx : public CEditEx {
 public:
  std::vector<UINT> commands;
  // Records WM_COMMAND first and then passes it on, so menu choices are seen whatever CEditEx does
  // with them.
  BOOL OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (msg == WM_COMMAND) commands.push_back(LOWORD(static_cast<DWORD>(wParam)));
    return CEditEx::OnWndMsg(msg, wParam, lParam, result);
  }
};

// A person's right click, the context-menu key and Shift+F10 on the standard
// edit reach the map's WM_CONTEXTMENU: its own menu shows, not Qt's.
TEST_F(EditExOnAnEditTest, ARealRightClickOrMenuKeyShowsItsOwnMenu) {
  RegisterEditMenu();
  struct Case {
    const char* name;
    std::function<void(QLineEdit*)> ask;
  };
  const Case cases[] = {
      {"right click", [](QLineEdit* l) { QTest::mouseClick(l, Qt::RightButton, {}, QPoint(10, 8)); }},
      {"menu key", [](QLineEdit* l) { QTest::keyClick(l, Qt::Key_Menu); }},
      {"shift+F10", [](QLineEdit* l) { QTest::keyClick(l, Qt::Key_F10, Qt::ShiftModifier); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRecordingEditEx own;
    // Made with Create rather than by subclassing, so the platform makes a host widget with a
    // QLineEdit inside it.
    ASSERT_TRUE(own.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 170, 62), &top, 1222));
    own.SetContextMenuId(kEditMenu);
    own.SetFocus();
    // The QLineEdit inside the host widget is where the real input is sent.
    QLineEdit* line = qv::win32::Lookup(own.m_hWnd)->host->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    bool ownMenu = false;
    QTimer::singleShot(0, [&] {
      QWidget* popup = QApplication::activePopupWidget();
      ASSERT_NE(popup, nullptr);
      // Qt's edit menu has no "Copy as hex": its 'C' would copy instead.
      ownMenu = popup->objectName() != "qt_edit_menu";
      QTest::keyClick(popup, Qt::Key_C);
    });
    c.ask(line);
    qv::PumpMessages();
    EXPECT_TRUE(ownMenu);
    EXPECT_EQ(own.commands, (std::vector<UINT>{kCopyHex}));
    // Destroyed each round, so the next case creates a new edit with the same ID.
    own.DestroyWindow();
  }
}

}  // namespace
