// Message boxes as a Windows user meets them: the icon that each way of
// calling gives, the classic look laid out as Windows lays it out, the beep,
// and the keyboard (Enter, Esc, Tab, mnemonics, the close box) with the
// answers they give.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/dialog/message_box_layout.h"
#include "platform/win32/host_widget.h"
#include "platform/win32/icon/icon.h"
#include "platform/win32/system/system.h"
#include "platform/win32/window_object.h"
#include "tests/dialog/dialog_support.h"

using namespace dialog_test;

namespace {

std::string ClassOf(HWND hwnd) {
  char name[64] = "";
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

std::string TextOf(HWND hwnd) {
  char text[512] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// The message box on screen: the shown dialog that has the keyboard.
HWND ShownBox() {
  HWND active = GetActiveWindow();
  return active && ClassOf(active) == "#32770" && IsWindowVisible(active) ? active : nullptr;
}

std::vector<HWND> ChildrenOf(HWND hwnd) { return qv::win32::Lookup(hwnd)->children; }

// What a person sees of a box, its controls found by what they are.
struct BoxParts {
  HWND icon = nullptr;
  HWND text = nullptr;
  std::vector<HWND> buttons;  // left to right
};

BoxParts PartsOf(HWND box) {
  BoxParts parts;
  for (HWND child : ChildrenOf(box)) {
    if (ClassOf(child) == "Button") {
      parts.buttons.push_back(child);
    } else if (ClassOf(child) == "Static") {
      ((GetWindowStyle(child) & SS_TYPEMASK) == SS_ICON ? parts.icon : parts.text) = child;
    }
  }
  std::sort(parts.buttons.begin(), parts.buttons.end(), [](HWND a, HWND b) {
    RECT ra{}, rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.left < rb.left;
  });
  return parts;
}

RECT InClient(HWND box, HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  POINT tl{r.left, r.top}, br{r.right, r.bottom};
  ScreenToClient(box, &tl);
  ScreenToClient(box, &br);
  return RECT{tl.x, tl.y, br.x, br.y};
}

// Runs `act` once the box that the next call brings up is shown and active,
// as a person answers it; a box still up afterwards is ended with 0, so that
// a key that went astray fails the answer instead of hanging the test.
void WhenBoxIsUp(std::function<void(HWND box)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    PumpUntil([] {
      QWidget* focus = QApplication::focusWidget();
      return ShownBox() && focus && focus->window() == qv::win32::Lookup(ShownBox())->host.data();
    });
    HWND box = ShownBox();
    if (box) act(box);
    if (box && IsWindow(box) && IsWindowVisible(box)) EndDialog(box, 0);
  });
}

// A key as the keyboard gives it to the widget that has the focus.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, key, modifiers);
  Pump();
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv::Application();
    ASSERT_TRUE(owner_.CreateEx(0, nullptr, "owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 300, 200),
                                nullptr, 0));
  }
  void TearDown() override {
    qv::SetMessageBoxHook(nullptr);
    AfxSetAppName(nullptr);
    owner_.DestroyWindow();
    Pump();
  }
  // The owner becomes the active window, as the window a person works in.
  void ActivateOwner() {
    QWidget* ownerHost = qv::win32::Lookup(owner_.m_hWnd)->host.data();
    ownerHost->activateWindow();
    PumpUntil([&] { return QApplication::activeWindow() == ownerHost; });
    ::SetFocus(owner_.m_hWnd);
  }
  CWnd owner_;
};

TEST_F(MessageBoxTest, EachWayOfCallingGivesItsIcon) {
  std::vector<UINT> seen;
  qv::SetMessageBoxHook([&](const qv::MessageBoxCall& c) {
    seen.push_back(c.type);
    return IDOK;
  });
  struct Case {
    UINT type;
    UINT afxIcon;  // what AfxMessageBox adds; CWnd::MessageBox and ::MessageBox add none
  } cases[] = {
      {MB_OK, MB_ICONEXCLAMATION},
      {MB_OKCANCEL, MB_ICONEXCLAMATION},
      {MB_YESNO, MB_ICONQUESTION},
      {MB_YESNOCANCEL, MB_ICONQUESTION},
      {MB_RETRYCANCEL, 0},
      {MB_ABORTRETRYIGNORE, 0},
      {MB_OK | MB_DEFBUTTON2, MB_ICONEXCLAMATION},
      // A caller's own icon is kept.
      {MB_OK | MB_ICONSTOP, MB_ICONSTOP},
      {MB_YESNO | MB_ICONINFORMATION, MB_ICONINFORMATION},
      {MB_OKCANCEL | MB_ICONQUESTION, MB_ICONQUESTION},
      {MB_RETRYCANCEL | MB_ICONWARNING, MB_ICONWARNING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    seen.clear();
    AfxMessageBox("Input Password is invalid!", c.type);
    owner_.MessageBox("Can not read such a big size!", "taravik", c.type);
    ::MessageBoxA(owner_.m_hWnd, " Fail to Save!", "Warn", c.type);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (c.type & ~MB_ICONMASK) | c.afxIcon);
    EXPECT_EQ(seen[1], c.type);
    EXPECT_EQ(seen[2], c.type);
  }
}

TEST_F(MessageBoxTest, OnScreenTheBoxShowsTheTypesIconTextCaptionAndButtonsAndBeeps) {
  struct Case {
    UINT type;
    LPCSTR icon;  // null: none
    UINT beep;  // the MessageBeep kind
    std::vector<std::string> buttons;
    bool viaAfx;
  } cases[] = {
      {MB_OK, IDI_EXCLAMATION, MB_ICONEXCLAMATION, {"OK"}, true},
      {MB_OK, nullptr, MB_OK, {"OK"}, false},
      {MB_YESNO, IDI_QUESTION, MB_ICONQUESTION, {"&Yes", "&No"}, true},
      {MB_OKCANCEL | MB_ICONSTOP, IDI_HAND, MB_ICONHAND, {"OK", "Cancel"}, false},
      {MB_YESNOCANCEL | MB_ICONINFORMATION, IDI_ASTERISK, MB_ICONASTERISK, {"&Yes", "&No", "Cancel"}, false},
      {MB_RETRYCANCEL, nullptr, MB_OK, {"&Retry", "Cancel"}, true},
      {MB_ABORTRETRYIGNORE | MB_ICONWARNING, IDI_EXCLAMATION, MB_ICONEXCLAMATION, {"&Abort", "&Retry", "&Ignore"},
       false},
  };
  AfxSetAppName("taravik");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ActivateOwner();  // AfxMessageBox's owner
    std::string title, text;
    HICON icon = nullptr;
    bool hasIcon = false;
    std::vector<std::string> buttons;
    bool ownerDisabled = false;
    UINT beep = 0xFFFF;
    const unsigned beepsBefore = qv::MessageBeepCount();
    bool beeped = false;
    WhenBoxIsUp([&](HWND box) {
      const BoxParts parts = PartsOf(box);
      title = TextOf(box);
      text = parts.text ? TextOf(parts.text) : "";
      hasIcon = parts.icon != nullptr;
      if (parts.icon) icon = reinterpret_cast<HICON>(SendMessage(parts.icon, STM_GETICON, 0, 0));
      for (HWND b : parts.buttons) buttons.push_back(TextOf(b));
      ownerDisabled = !IsWindowEnabled(owner_.m_hWnd);
      beeped = qv::MessageBeepCount() > beepsBefore;
      beep = qv::LastMessageBeepType();
      Key(Qt::Key_Return);
    });
    const int answer = c.viaAfx ? AfxMessageBox("Input Password is invalid!", c.type)
                                : ::MessageBoxA(owner_.m_hWnd, "Input Password is invalid!", "Warn", c.type);
    EXPECT_NE(answer, 0) << "Enter answered the box";
    EXPECT_EQ(title, c.viaAfx ? "taravik" : "Warn");
    EXPECT_EQ(text, "Input Password is invalid!");
    EXPECT_EQ(hasIcon, c.icon != nullptr);
    if (c.icon) {
      EXPECT_EQ(icon, LoadIcon(nullptr, c.icon));
    }
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner_.m_hWnd));
    EXPECT_TRUE(beeped);
    EXPECT_EQ(beep, c.beep);
  }
}

// Enter presses the default button (MB_DEFBUTTONn, the first past the
// last), Tab moves it along, a mnemonic presses its button, and Esc answers
// Cancel where there is one, OK on a lone OK button, nothing otherwise.
TEST_F(MessageBoxTest, TheKeyboardAnswersAsOnWindows) {
  struct Case {
    UINT type;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    int answer;
  } cases[] = {
      {MB_OK, {{Qt::Key_Return, Qt::NoModifier}}, IDOK},
      {MB_OK, {{Qt::Key_Escape, Qt::NoModifier}}, IDOK},
      {MB_OKCANCEL, {{Qt::Key_Return, Qt::NoModifier}}, IDOK},
      {MB_OKCANCEL, {{Qt::Key_Escape, Qt::NoModifier}}, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, {{Qt::Key_Return, Qt::NoModifier}}, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON3, {{Qt::Key_Return, Qt::NoModifier}}, IDOK},
      {MB_OKCANCEL, {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}}, IDCANCEL},
      {MB_OKCANCEL, {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}},
       IDOK},
      {MB_YESNO, {{Qt::Key_Return, Qt::NoModifier}}, IDYES},
      {MB_YESNO, {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}}, IDNO},
      {MB_YESNO, {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}}, IDYES},
      {MB_YESNO, {{Qt::Key_N, Qt::NoModifier}}, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, {{Qt::Key_Return, Qt::NoModifier}}, IDNO},
      {MB_YESNOCANCEL, {{Qt::Key_Escape, Qt::NoModifier}}, IDCANCEL},
      {MB_YESNOCANCEL, {{Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Return, Qt::NoModifier}}, IDCANCEL},
      {MB_RETRYCANCEL, {{Qt::Key_Return, Qt::NoModifier}}, IDRETRY},
      {MB_RETRYCANCEL, {{Qt::Key_Escape, Qt::NoModifier}}, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {{Qt::Key_Return, Qt::NoModifier}}, IDRETRY},
      {MB_ABORTRETRYIGNORE, {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_I, Qt::AltModifier}}, IDIGNORE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // A box comes up over the active window and takes the keyboard.
    ActivateOwner();
    bool boxActive = false;
    WhenBoxIsUp([&](HWND box) {
      boxActive = QApplication::activeWindow() == qv::win32::Lookup(box)->host.data();
      for (const auto& [key, modifiers] : c.keys) Key(key, modifiers);
    });
    EXPECT_EQ(::MessageBoxA(owner_.m_hWnd, "Auto Detect Baudrate Fail!", "taravik", c.type), c.answer);
    EXPECT_TRUE(boxActive);
  }
}

// The window manager's close box and Alt+F4 close the window as Esc does.
TEST_F(MessageBoxTest, TheCloseBoxAnswersAsEsc) {
  struct Case {
    UINT type;
    int answer;  // 0: the box stays up
  } cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL},
               {MB_RETRYCANCEL, IDCANCEL}, {MB_YESNO, 0}, {MB_ABORTRETRYIGNORE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    bool stayedUp = false;
    WhenBoxIsUp([&](HWND box) {
      qv::win32::Lookup(box)->host->close();
      Pump();
      stayedUp = IsWindowVisible(box);
    });
    EXPECT_EQ(::MessageBoxA(owner_.m_hWnd, "Can not find [Control Board] !", "taravik", c.type), c.answer);
    EXPECT_EQ(stayedUp, c.answer == 0);
  }
}

// The owner's part in its input: it takes every click and key that
// reaches its PreTranslateMessage.
class GreedyOwner : public CWnd {
 public:
  int taken = 0;
  BOOL PreTranslateMessage(MSG* msg) override {
    const bool input = (msg->message >= WM_MOUSEMOVE && msg->message <= WM_RBUTTONDBLCLK) || msg->message == WM_KEYDOWN;
    if (input) ++taken;
    return input ? TRUE : FALSE;
  }
};

// A box called from a child window belongs to that window's top-level
// window, as on Windows: its owner, and the Qt window it names as transient
// parent. The owner has no part in the box's input; a click on the disabled
// owner, or the owner made active, brings the box forward with the
// keyboard, so that Enter answers it.
TEST_F(MessageBoxTest, TheBoxBelongsToItsOwnerAndComesForwardWhenThePersonTurnsToTheOwner) {
  GreedyOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "greedy owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 400, 300),
                             nullptr, 0));
  CWnd page;
  ASSERT_TRUE(page.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &owner, 1));
  QWidget* ownerHost = qv::win32::Lookup(owner.m_hWnd)->host.data();
  QWidget* elsewhere = qv::win32::Lookup(owner_.m_hWnd)->host.data();
  struct Case {
    const char* name;
    std::function<void()> turnToOwner;
  } cases[] = {
      // As a window manager does on a click on the owner's title bar, or
      // the person's Alt+Tab.
      {"the owner activated",
       [&] {
         ownerHost->activateWindow();
         Pump();
       }},
      // Another window active, the owner's client area clicked.
      {"the owner clicked",
       [&] {
         elsewhere->activateWindow();
         PumpUntil([&] { return QApplication::activeWindow() == elsewhere; });
         QTest::mouseClick(ownerHost, Qt::LeftButton, Qt::NoModifier, QPoint(300, 250));
         Pump();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND ownerSeen = nullptr;
    bool transient = false, forward = false;
    WhenBoxIsUp([&](HWND box) {
      QWidget* boxHost = qv::win32::Lookup(box)->host.data();
      ownerSeen = GetParent(box);
      transient = boxHost->windowHandle() && boxHost->windowHandle()->transientParent() == ownerHost->windowHandle();
      c.turnToOwner();
      PumpUntil([&] { return QApplication::activeWindow() == boxHost; });
      forward = QApplication::activeWindow() == boxHost;
      Key(Qt::Key_Return);
    });
    EXPECT_EQ(::MessageBoxA(page.m_hWnd, "Can not find [Control Board] !", "taravik", MB_OK), IDOK)
        << "Enter did not answer the box";
    EXPECT_EQ(ownerSeen, owner.m_hWnd);
    EXPECT_TRUE(transient) << "no transient parent";
    EXPECT_TRUE(forward) << "the box stayed behind";
  }
  // A click on the box's own button is the box's.
  WhenBoxIsUp([&](HWND box) {
    QTest::mouseClick(qv::win32::Lookup(PartsOf(box).buttons.at(0))->host.data(), Qt::LeftButton);
    Pump();
  });
  EXPECT_EQ(::MessageBoxA(page.m_hWnd, "Can not find [Control Board] !", "taravik", MB_OK), IDOK)
      << "the click did not answer the box";
  EXPECT_EQ(owner.taken, 0) << "the owner took the box's input";
  owner.DestroyWindow();
}

// The places in pixels for the dialog font's base units of 6 x 13: margins
// of 11, a 32-pixel icon with the text 11 pixels to its right (centred on it
// when shorter), 75 x 23 buttons 6 apart, centred, 11 below the text.
TEST(MessageBoxLayout, WindowsMarginsAndButtonRow) {
  struct Case {
    SIZE icon;
    SIZE text;
    int buttons;
    RECT iconAt;
    RECT textAt;
    std::vector<RECT> buttonsAt;
    SIZE client;
  } cases[] = {
      {{32, 32}, {120, 13}, 1, {11, 11, 43, 43}, {54, 20, 174, 33}, {{55, 54, 130, 77}}, {185, 88}},
      {{0, 0}, {70, 13}, 1, {0, 0, 0, 0}, {11, 11, 81, 24}, {{11, 35, 86, 58}}, {97, 69}},
      {{0, 0}, {70, 13}, 3, {0, 0, 0, 0}, {11, 11, 81, 24}, {{11, 35, 86, 58}, {92, 35, 167, 58}, {173, 35, 248, 58}},
       {259, 69}},
      {{32, 32}, {300, 52}, 2, {11, 11, 43, 43}, {54, 11, 354, 63}, {{104, 74, 179, 97}, {185, 74, 260, 97}}, {365, 108}},
  };
  for (const Case& c : cases) {
    const qv::win32::MessageBoxLayout l = qv::win32::LayOutMessageBox(SIZE{6, 13}, c.icon, c.text, c.buttons);
    auto same = [](const RECT& a, const RECT& b) {
      return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    EXPECT_TRUE(same(l.icon, c.iconAt)) << l.icon.left << "," << l.icon.top << "," << l.icon.right;
    EXPECT_TRUE(same(l.text, c.textAt)) << l.text.left << "," << l.text.top << "," << l.text.right << ","
                                        << l.text.bottom;
    ASSERT_EQ(l.buttons.size(), c.buttonsAt.size());
    for (size_t i = 0; i < l.buttons.size(); ++i)
      EXPECT_TRUE(same(l.buttons[i], c.buttonsAt[i])) << i << ": " << l.buttons[i].left << "," << l.buttons[i].top;
    EXPECT_EQ(l.client.cx, c.client.cx);
    EXPECT_EQ(l.client.cy, c.client.cy);
  }
}

// The box as a person sees it: the dialog font, the icon and the classic
// push buttons where the layout puts them, the box just big enough, centred
// on the screen; saved for people to look at.
TEST_F(MessageBoxTest, TheInvalidPasswordBoxLooksAsOnWindows) {
  AfxSetAppName("taravik");
  QImage shot, ok;
  RECT iconAt{}, textAt{}, okAt{}, client{}, window{};
  std::string okClass;
  DWORD okStyle = 0;
  HFONT textFont = nullptr, boxFont = nullptr;
  LOGFONTA lf{};
  WhenBoxIsUp([&](HWND box) {
    const BoxParts parts = PartsOf(box);
    ASSERT_TRUE(parts.icon && parts.text && parts.buttons.size() == 1);
    iconAt = InClient(box, parts.icon);
    textAt = InClient(box, parts.text);
    okAt = InClient(box, parts.buttons[0]);
    okClass = ClassOf(parts.buttons[0]);
    okStyle = GetWindowStyle(parts.buttons[0]);
    textFont = reinterpret_cast<HFONT>(SendMessage(parts.text, WM_GETFONT, 0, 0));
    boxFont = reinterpret_cast<HFONT>(SendMessage(box, WM_GETFONT, 0, 0));
    GetObject(boxFont, sizeof lf, &lf);
    GetClientRect(box, &client);
    GetWindowRect(box, &window);
    for (HWND h : ChildrenOf(box)) UpdateWindow(h);
    shot = qv::testing::SaveSnapshot(box, "input_password_invalid");
    ok = qv::WindowSnapshot(parts.buttons[0]);
    Key(Qt::Key_Return);
  });
  EXPECT_EQ(AfxMessageBox("Input Password is invalid!"), IDOK);
  EXPECT_EQ(okClass, "Button");
  EXPECT_EQ(okStyle & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(textFont, boxFont);
  EXPECT_STREQ(lf.lfFaceName, "MS Shell Dlg");
  EXPECT_EQ(lf.lfHeight, -11);  // 8 points
  EXPECT_EQ(iconAt.left, 11);
  EXPECT_EQ(iconAt.top, 11);
  EXPECT_EQ(iconAt.right - iconAt.left, 32);
  EXPECT_EQ(textAt.left, 54);
  EXPECT_EQ(client.right - textAt.right, 11);
  EXPECT_EQ(okAt.right - okAt.left, 75);
  EXPECT_EQ(okAt.bottom - okAt.top, 23);
  EXPECT_LE(std::abs(okAt.left + okAt.right - client.right), 1) << "centred";
  EXPECT_EQ(client.bottom - okAt.bottom, 11);
  const int w = window.right - window.left, h = window.bottom - window.top;
  EXPECT_LE(std::abs(window.left + w / 2 - GetSystemMetrics(SM_CXSCREEN) / 2), 1);
  EXPECT_LE(std::abs(window.top + h / 2 - GetSystemMetrics(SM_CYSCREEN) / 2), 1);
  ASSERT_FALSE(shot.isNull());

  // Its OK button is the push button of every dialog of the program.
  constexpr int kPlain = 9290;
  qv::win32::RegisterDialogTemplate(
      Template(kPlain, kPopup, 80, 40, {{IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | kShown, 0, 10, 10, 50, 14}}));
  RecordingDialog plain(kPlain);
  ASSERT_TRUE(plain.Create(kPlain));
  plain.ShowWindow(SW_SHOW);
  HWND plainOk = ::GetDlgItem(plain.m_hWnd, IDOK);
  ::SetFocus(plainOk);
  ::UpdateWindow(plainOk);
  EXPECT_EQ(qv::WindowSnapshot(plainOk), ok);
  plain.DestroyWindow();
}

}  // namespace
