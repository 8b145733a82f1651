// Dialogs as a program uses them: the modal loop and its endings, the
// notifications of the standard controls in order, the colours that
// WM_CTLCOLOR* answers, reflection, owner draw, child pages, message boxes.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "platform/core/string_table.h"
#include "platform/win32/gdi/bitmap_resources.h"
#include "platform/win32/host_widget.h"
#include "platform/win32/window_object.h"
#include "tests/dialog/dialog_support.h"

using namespace dialog_test;
using qv::win32::RegisterDialogTemplate;

namespace {

// Private message ids above WM_APP. The tests post them from onInit, so they are handled only once
// the modal loop or message pump runs.
constexpr UINT kEndWith = WM_APP + 1;  // wParam: the result
constexpr UINT kPressKeys = WM_APP + 2;
constexpr UINT kLook = WM_APP + 3;

// Ids of the templates registered in RegisterTemplates; later tests register more ids in the same
// range.
constexpr int kSmall = 9201;
constexpr int kControls = 9202;
constexpr int kPage = 9203;
constexpr int kHost = 9204;

void RegisterTemplates() {
  // Each item gives its id, window class, caption and style, then its position and size in the
  // last four numbers.
  RegisterDialogTemplate(Template(kSmall, kPopup, 120, 50,
                                  {{IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | kShown, 0, 10, 30, 45, 14},
                                   {IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP | kShown, 0, 65, 30, 45, 14}}));
  // Holds one of each standard control the tests need: 306 is a read-only edit, so WM_CTLCOLOR
  // asks for it as a static, and 307 is owner-drawn.
  RegisterDialogTemplate(Template(
      kControls, kPopup, 180, 110,
      {
          {IDC_STATIC, "Static", "Label", SS_LEFT | kShown, 0, 5, 5, 40, 10},
          {301, "Edit", "", WS_BORDER | WS_TABSTOP | kShown, 0, 50, 5, 60, 12},
          {302, "ListBox", "", LBS_NOTIFY | WS_BORDER | WS_TABSTOP | kShown, 0, 5, 20, 60, 40},
          {303, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | kShown, 0, 75, 20, 60, 60},
          {304, "Button", "Check", BS_AUTOCHECKBOX | WS_TABSTOP | kShown, 0, 75, 40, 60, 10},
          {305, "Static", "Named", SS_LEFT | kShown, 0, 5, 65, 40, 10},
          {306, "Edit", "ro", ES_READONLY | WS_BORDER | kShown, 0, 50, 65, 60, 12},
          {307, "Button", "", BS_OWNERDRAW | WS_TABSTOP | kShown, 0, 120, 65, 40, 14},
          {IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | kShown, 0, 75, 90, 45, 14},
      }));
  // A child template without DS_CONTROL, so a page made from it keeps its own Tab and Esc
  // handling.
  RegisterDialogTemplate(Template(kPage, WS_CHILD | kShown, 100, 40,
                                  {{401, "Edit", "", WS_BORDER | WS_TABSTOP | kShown, 0, 5, 5, 60, 12},
                                   {402, "Button", "Go", BS_PUSHBUTTON | WS_TABSTOP | kShown, 0, 5, 20, 40, 14}}));
  RegisterDialogTemplate(Template(kHost, kPopup, 200, 100,
                                  {{IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | kShown, 0, 140, 80, 45, 14}}));
}

// Ends itself when a posted message asks it to.
class EndingDialog : public RecordingDialog {
 public:
  using RecordingDialog::RecordingDialog;
  bool ownerWasDisabled = false;
  HWND owner = nullptr;
  // Reads the owner's enabled state while the modal loop is still running. DoModal disables the
  // owner for its run, and the test also checks that it is enabled again afterwards.
  LRESULT OnEndWith(WPARAM result, LPARAM) {
    ownerWasDisabled = owner && !::IsWindowEnabled(owner);
    EndDialog(static_cast<int>(result));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(EndingDialog, RecordingDialog)
  ON_MESSAGE(kEndWith, OnEndWith)
END_MESSAGE_MAP()

// Presses a key on itself when a posted message asks it to, as a person at
// the keyboard would while the modal loop runs.
class KeyDialog : public RecordingDialog {
 public:
  using RecordingDialog::RecordingDialog;
  UINT key = 0;
  const char* text = nullptr;
  // Runs inside the modal loop, so the key is handled just as a typed one would be while the
  // dialog is modal.
  LRESULT OnPress(WPARAM, LPARAM) {
    qv::PressKey(key, 0, text);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(KeyDialog, RecordingDialog)
  ON_MESSAGE(kPressKeys, OnPress)
END_MESSAGE_MAP()

class DialogBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers the templates again for each test, before any dialog is made from them.
    qv::Application();
    RegisterTemplates();
  }
  void TearDown() override {
    // Clears the message box hook, so a hook that captures a finished test's locals is never
    // called. Pump then handles any messages still queued.
    qv::SetMessageBoxHook(nullptr);
    Pump();
  }
};

TEST_F(DialogBehaviourTest, AModalLoopEndsWithAPostedEndDialogAndFreesItsOwner) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  EndingDialog d(kSmall, &owner);
  d.owner = owner.m_hWnd;
  // Posted rather than handled at once, so EndDialog runs inside DoModal's loop, and 42 comes back
  // as DoModal's result.
  d.onInit = [](RecordingDialog& self) { self.PostMessage(kEndWith, 42); };
  EXPECT_EQ(d.DoModal(), 42);
  EXPECT_TRUE(d.ownerWasDisabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(d.m_hWnd, nullptr);  // destroyed by DoModal
}

TEST_F(DialogBehaviourTest, AWorkerThreadsSendEndsTheModalLoop) {
  EndingDialog d(kSmall);
  std::thread worker;
  std::atomic<HWND> target{nullptr};
  // The worker starts from onInit, when m_hWnd exists. Its SendMessage blocks until the UI thread
  // handles the message inside the modal loop, and that ends the loop with 7.
  d.onInit = [&](RecordingDialog& self) {
    target = self.m_hWnd;
    // The worker's send waits for the UI thread, which sits in the modal loop.
    worker = std::thread([&] { ::SendMessage(target.load(), kEndWith, 7, 0); });
  };
  EXPECT_EQ(d.DoModal(), 7);
  worker.join();
}

TEST_F(DialogBehaviourTest, EndDialogFromAWorkerThreadIsCarriedToTheDialogsThread) {
  RecordingDialog d(kSmall);
  std::thread worker;
  d.onInit = [&](RecordingDialog& self) {
    HWND h = self.m_hWnd;
    // EndDialog is called on the HWND from another thread. DoModal must still return 5, and the
    // worker is joined only after DoModal returns.
    worker = std::thread([h] { ::EndDialog(h, 5); });
  };
  EXPECT_EQ(d.DoModal(), 5);
  worker.join();
}

TEST_F(DialogBehaviourTest, EnterAndEscapeEndAModalDialogWithOkAndCancel) {
  struct Case {
    UINT key;
    const char* text;
    INT_PTR result;
  } cases[] = {{VK_RETURN, "\r", IDOK}, {VK_ESCAPE, "\x1b", IDCANCEL}};
  for (const Case& c : cases) {
    KeyDialog d(kSmall);
    d.key = c.key;
    d.text = c.text;
    d.onInit = [](RecordingDialog& self) { self.PostMessage(kPressKeys); };
    EXPECT_EQ(d.DoModal(), c.result) << c.key;
  }
}

// What a person sees of a dialog once its modal loop has shown it: the host's
// state and place on the screen, and the last WM_SIZE it got.
class ShownStateDialog : public RecordingDialog {
 public:
  using RecordingDialog::RecordingDialog;
  // ~0u means no WM_SIZE has arrived yet.
  UINT lastSizeType = ~0u;
  CSize lastSize;
  bool maximised = false;
  QRect onScreen;  // the host with the window manager's frame
  CRect client;

  // Records every WM_SIZE before the normal handling, so lastSize ends up as the size most
  // recently reported.
  BOOL OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (msg == WM_SIZE) {
      lastSizeType = static_cast<UINT>(wParam);
      lastSize = CSize(LOWORD(lParam), HIWORD(lParam));
    }
    return RecordingDialog::OnWndMsg(msg, wParam, lParam, result);
  }
  LRESULT OnLook(WPARAM, LPARAM) {
    QWidget* host = qv::win32::Lookup(m_hWnd)->host.data();
    // Processes events until the host is maximised and a WM_SIZE has reported SIZE_MAXIMIZED, and
    // only then takes the readings.
    PumpUntil([&] { return host->isMaximized() && lastSizeType == SIZE_MAXIMIZED; });
    maximised = host->isMaximized();
    onScreen = host->frameGeometry();
    GetClientRect(&client);
    EndDialog(IDOK);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ShownStateDialog, RecordingDialog)
  ON_MESSAGE(kLook, OnLook)
END_MESSAGE_MAP()

// The main window's start: its initialisation maximises it (without a window
// manager here), and the modal loop's first show must not make it small again.
TEST_F(DialogBehaviourTest, ADialogMaximisedByItsInitialisationStaysMaximisedThroughTheModalLoop) {
  constexpr int kMainLike = 9207;
  RegisterDialogTemplate(Template(kMainLike, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                  200, 100, {{IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | kShown, 0, 140, 80, 45, 14}}));
  ShownStateDialog d(kMainLike);
  d.onInit = [](RecordingDialog& self) {
    // Maximises during initialisation, before the modal loop first shows the dialog. kLook is
    // posted, so the readings are taken after that first show.
    self.ShowWindow(SW_MAXIMIZE);
    self.PostMessage(kLook);
  };
  EXPECT_EQ(d.DoModal(), IDOK);
  const QRect available = QApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(d.maximised);
  EXPECT_EQ(d.onScreen, available) << "the window covers the screen's available area";
  EXPECT_EQ(d.lastSizeType, static_cast<UINT>(SIZE_MAXIMIZED));
  // The last WM_SIZE carries the client size, so it must equal the client rect read afterwards.
  EXPECT_EQ(d.lastSize, d.client.Size());
  // Leaves 20 pixels of width and 60 of height for the frame and caption: for an available area of
  // 1920 by 1040, the client must be wider than 1900 and taller than 980.
  EXPECT_GT(d.client.Width(), available.width() - 20);
  EXPECT_GT(d.client.Height(), available.height() - 60);
}

TEST_F(DialogBehaviourTest, EndDialogDuringInitialisationNeverShowsTheDialog) {
  RecordingDialog d(kSmall);
  // EndDialog runs during initialisation, before the loop shows anything, so DoModal returns
  // IDCANCEL and the dialog is never shown.
  d.onInit = [&](RecordingDialog& self) { self.EndDialog(IDCANCEL); };
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_FALSE(d.everShown);
}

TEST_F(DialogBehaviourTest, AMissingTemplateFailsAsWindowsDoes) {
  // No template is registered under 1, so DoModal returns -1 and a modeless Create fails too.
  RecordingDialog d(1);
  EXPECT_EQ(d.DoModal(), -1);
  EXPECT_FALSE(d.Create(1));
}


// The controls dialog, modeless and shown.
class ControlsTest : public DialogBehaviourTest {
 protected:
  void SetUp() override {
    DialogBehaviourTest::SetUp();
    // Made modeless, shown, then pumped, so the notifications from creation are recorded before
    // commands is cleared; each test then sees only its own.
    ASSERT_TRUE(dlg.Create(kControls));
    dlg.ShowWindow(SW_SHOW);
    Pump();
    dlg.commands.clear();
  }
  // The test's handlers and brushes go with its body.
  void TearDown() override {
    // The dialog is destroyed before the base TearDown pumps, so no queued message reaches a
    // test's local handlers or brushes after its body has ended.
    dlg.DestroyWindow();
    DialogBehaviourTest::TearDown();
  }
  HWND Item(int id) const { return ::GetDlgItem(dlg.m_hWnd, id); }
  RecordingDialog dlg{kControls};
};

TEST_F(ControlsTest, NotificationsComeForTheUsersChangesInOrder) {
  CListBox list;
  ASSERT_TRUE(list.Attach(Item(302)));
  // The strings go in with messages, which notify nothing.
  for (const char* s : {"T01", "T02", "T03"}) ::SendMessage(Item(302), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  for (const char* s : {"COM1", "COM3"}) ::SendMessage(Item(303), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // The program's own changes notify nothing but an edit's text.
  ::SendMessage(Item(302), LB_SETCURSEL, 0, 0);
  ::SendMessage(Item(303), CB_SETCURSEL, 0, 0);
  ::SetWindowTextA(Item(301), "x");
  // commands holds "id:code" strings; 768 is EN_CHANGE, the only notification that the program's
  // own changes cause here.
  EXPECT_EQ(dlg.commands, (std::vector<std::string>{"301:768"}));
  dlg.commands.clear();
  ::SetFocus(Item(302));
  qv::PressKey(VK_DOWN);
  ::SetFocus(Item(303));
  qv::PressKey(VK_DOWN);
  ::SetFocus(Item(301));
  qv::PressKey('Q', 0, "q");
  ::SetFocus(Item(304));
  qv::PressKey(VK_SPACE, 0, " ");
  // The codes follow the keys in order: LBN_SELCHANGE and CBN_SELCHANGE (1) when Down moves the
  // list and the combo box from index 0 to 1, EN_CHANGE from the typed q, and BN_CLICKED (0) from
  // Space on the check box.
  EXPECT_EQ(dlg.commands, (std::vector<std::string>{"302:1", "303:1", "301:768", "304:0"}));
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(::SendMessage(Item(303), CB_GETCURSEL, 0, 0), 1);
  CString text;
  CWnd::FromHandle(Item(301))->GetWindowText(text);
  EXPECT_EQ(text, "qx");  // WM_SETTEXT leaves the caret at the start, as on Windows
  EXPECT_EQ(::SendMessage(Item(304), BM_GETCHECK, 0, 0), BST_CHECKED);
  // Detach hands the control back to the dialog before the wrapper goes out of scope.
  list.Detach();
  dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  qv::testing::SaveSnapshot(dlg.m_hWnd, "after_input");
}

TEST_F(ControlsTest, CtlColorAnswersColourEveryKindOfControl) {
  CBrush dialogBrush, staticBrush, editBrush;
  dialogBrush.CreateSolidBrush(RGB(0xA1, 0xA1, 0xA1));
  staticBrush.CreateSolidBrush(RGB(0, 128, 0));
  editBrush.CreateSolidBrush(RGB(0, 0, 200));
  std::vector<UINT> kinds;
  // Records the kind of every WM_CTLCOLOR* asked. The dialog gets grey; edit 301 gets blue with
  // yellow text; every other control gets green with red, transparent text.
  dlg.onCtlColor = [&](CDC* dc, CWnd* control, UINT kind) -> HBRUSH {
    kinds.push_back(kind);
    if (kind == CTLCOLOR_DLG) return static_cast<HBRUSH>(dialogBrush.m_hObject);
    if (control->GetDlgCtrlID() == 301) {
      dc->SetTextColor(RGB(255, 255, 0));
      return static_cast<HBRUSH>(editBrush.m_hObject);
    }
    dc->SetTextColor(RGB(255, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(staticBrush.m_hObject);
  };
  ::SetWindowTextA(Item(301), "MMMM");
  dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  const QImage shot = qv::testing::SaveSnapshot(dlg.m_hWnd, "coloured");
  // The snapshot covers the dialog's whole window, so a control's screen rect is shifted by the
  // dialog's window origin, plus dx and dy. An id of 0 means the dialog itself.
  auto at = [&](int id, int dx, int dy) {
    RECT r{};
    ::GetWindowRect(id ? Item(id) : dlg.m_hWnd, &r);
    RECT top{};
    dlg.GetWindowRect(&top);
    return PixelOf(shot, r.left - top.left + dx, r.top - top.top + dy);
  };
  RECT client{};
  dlg.GetClientRect(&client);
  POINT origin{0, 0};
  dlg.ClientToScreen(&origin);
  RECT top{};
  dlg.GetWindowRect(&top);
  // A point 3 pixels inside the client area's bottom-right corner, away from all controls, so it
  // shows the dialog brush.
  EXPECT_EQ(PixelOf(shot, origin.x - top.left + client.right - 3, origin.y - top.top + client.bottom - 3),
            RGB(0xA1, 0xA1, 0xA1));                      // the dialog
  EXPECT_EQ(at(305, 38, 1), RGB(0, 128, 0));             // a static's background
  EXPECT_EQ(at(304, 80, 1), RGB(0, 128, 0));             // a check box's background
  EXPECT_EQ(at(301, 80, 6), RGB(0, 0, 200));             // the edit's field
  // The list box is not 301, so its CTLCOLOR_LISTBOX falls through to the green brush.
  EXPECT_EQ(at(302, 50, 30), RGB(0, 128, 0));            // the list's field
  // The statics' text is red: some pixel of the label is.
  bool red = false;
  // Scans a 30 by 12 block of the label for any pixel in the red text colour.
  for (int x = 0; x < 30 && !red; ++x)
    for (int y = 0; y < 12 && !red; ++y) red = at(305, x, y) == RGB(255, 0, 0);
  EXPECT_TRUE(red);
  // Read-only edits colour as statics.
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), CTLCOLOR_STATIC), kinds.end());
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), CTLCOLOR_EDIT), kinds.end());
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), CTLCOLOR_LISTBOX), kinds.end());
}

TEST_F(ControlsTest, OwnerDrawnButtonsGetDrawItemWithTheirState) {
  struct Draw {
    UINT type, id, state;
    HWND item;
  };
  std::vector<Draw> draws;
  // Records each DrawItem call into the vector the test gives it.
  class Owner : public CButton {
   public:
    std::vector<Draw>* out = nullptr;
    void DrawItem(LPDRAWITEMSTRUCT dis) override { out->push_back({dis->CtlType, dis->CtlID, dis->itemState, dis->hwndItem}); }
  };
  Owner button;
  button.out = &draws;
  // Subclassing routes the button's WM_DRAWITEM to this object's DrawItem.
  ASSERT_TRUE(button.SubclassWindow(Item(307)));
  ::SetFocus(Item(307));
  ::SendMessage(Item(307), BM_SETSTATE, TRUE, 0);
  ::UpdateWindow(Item(307));
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().type, ODT_BUTTON);
  EXPECT_EQ(draws.back().id, 307u);
  EXPECT_EQ(draws.back().item, Item(307));
  // Pressed through BM_SETSTATE and focused, so both ODS_SELECTED and ODS_FOCUS are set.
  EXPECT_EQ(draws.back().state & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
  ::SendMessage(Item(307), BM_SETSTATE, FALSE, 0);
  ::SetFocus(Item(301));
  ::EnableWindow(Item(307), FALSE);
  ::UpdateWindow(Item(307));
  // Released, no longer focused and disabled, so ODS_DISABLED is the only state left.
  EXPECT_EQ(draws.back().state, ODS_DISABLED);
  EXPECT_EQ(::SendMessage(Item(307), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  button.Detach();
}

// An edit that takes its own EN_CHANGE, and colours itself.
class SelfEdit : public CEdit {
 public:
  int changes = 0;
  BOOL passOn = FALSE;
  HBRUSH brush = nullptr;
  // With ON_CONTROL_REFLECT_EX, TRUE keeps the notification from the parent, and FALSE also passes
  // it on to the parent's handlers.
  BOOL OnChange() {
    ++changes;
    return passOn ? FALSE : TRUE;
  }
  // Through ON_WM_CTLCOLOR_REFLECT, this answers the parent's WM_CTLCOLOR for this control: white
  // text and the given brush.
  HBRUSH CtlColor(CDC* dc, UINT) {
    dc->SetTextColor(RGB(255, 255, 255));
    return brush;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SelfEdit, CEdit)
  ON_CONTROL_REFLECT_EX(EN_CHANGE, OnChange)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEST_F(ControlsTest, AControlTakesItsReflectedNotificationsFirst) {
  SelfEdit edit;
  CBrush black;
  black.CreateSolidBrush(RGB(0, 0, 0));
  edit.brush = static_cast<HBRUSH>(black.m_hObject);
  struct Bind : RecordingDialog {
    using RecordingDialog::RecordingDialog;
  };
  // An exchange with FALSE (loading the controls) binds control 301 to edit, which
  // FromHandlePermanent then confirms.
  CDataExchange dx(&dlg, FALSE);
  DDX_Control(&dx, 301, edit);
  ASSERT_FALSE(dx.m_bFailed);
  ASSERT_EQ(CWnd::FromHandlePermanent(Item(301)), &edit);
  // The text change sends EN_CHANGE, which is reflected to the edit first; with passOn FALSE the
  // edit keeps it.
  edit.SetWindowText("a");
  EXPECT_EQ(edit.changes, 1);
  EXPECT_TRUE(dlg.commands.empty());  // taken by the edit
  edit.passOn = TRUE;
  edit.SetWindowText("b");
  EXPECT_EQ(edit.changes, 2);
  EXPECT_EQ(dlg.commands, (std::vector<std::string>{"301:768"}));
  // The parent's WM_CTLCOLOREDIT is answered by the edit's own CtlColor.
  HDC dc = CreateCompatibleDC(nullptr);
  // Sent to the dialog, not the edit, to show that the reflection routes it to SelfEdit::CtlColor.
  const LRESULT brush = dlg.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Item(301)));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), edit.brush);
  EXPECT_EQ(GetTextColor(dc), RGB(255, 255, 255));
  DeleteDC(dc);
  // A second exchange finds the binding made.
  CDataExchange again(&dlg, TRUE);
  DDX_Control(&again, 301, edit);
  EXPECT_FALSE(again.m_bFailed);
  CDataExchange missing(&dlg, FALSE);
  CEdit nowhere;
  // No control has id 999, so the exchange is marked as failed.
  DDX_Control(&missing, 999, nowhere);
  EXPECT_TRUE(missing.m_bFailed);
  edit.Detach();
}

TEST_F(DialogBehaviourTest, APageIsAChildDialogWithAKeyboardOfItsOwn) {
  RecordingDialog host(kHost);
  ASSERT_TRUE(host.Create(kHost));
  host.ShowWindow(SW_SHOW);
  RecordingDialog page(kPage);
  // The page is a child of host and has no DS_CONTROL, so it handles its own keyboard.
  ASSERT_TRUE(page.Create(kPage, &host));
  EXPECT_EQ(::GetParent(page.m_hWnd), host.m_hWnd);
  EXPECT_TRUE(page.IsWindowVisible());
  // Creating the page gives its first tab stop the focus.
  EXPECT_EQ(GetFocus(), ::GetDlgItem(page.m_hWnd, 401));
  // Tab stays within the page; Esc goes to the page's Cancel.
  qv::PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), ::GetDlgItem(page.m_hWnd, 402));
  qv::PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), ::GetDlgItem(page.m_hWnd, 401));
  qv::PressKey(VK_ESCAPE, 0, "\x1b");
  // Esc becomes IDCANCEL (2) with BN_CLICKED (0), sent to the page alone.
  EXPECT_EQ(page.commands, (std::vector<std::string>{"2:0"}));
  EXPECT_TRUE(host.commands.empty());
  EXPECT_FALSE(page.IsWindowVisible());  // the framework's OnCancel ended it
}

TEST_F(DialogBehaviourTest, ADsControlPageJoinsItsParentsTabOrder) {
  constexpr int kJoining = 9207;
  // DS_CONTROL puts the page's edit into the host's tab cycle: OK, then 411, then back to OK.
  qv::win32::DialogTemplate t = Template(kJoining, WS_CHILD | kShown | DS_CONTROL, 100, 40,
                                         {{411, "Edit", "", WS_BORDER | WS_TABSTOP | kShown, 0, 5, 5, 60, 12}});
  RegisterDialogTemplate(t);
  RecordingDialog host(kHost);
  ASSERT_TRUE(host.Create(kHost));
  host.ShowWindow(SW_SHOW);
  RecordingDialog page(kJoining);
  ASSERT_TRUE(page.Create(kJoining, &host));
  ::SetFocus(::GetDlgItem(host.m_hWnd, IDOK));
  qv::PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), ::GetDlgItem(page.m_hWnd, 411));
  qv::PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), ::GetDlgItem(host.m_hWnd, IDOK));
}

TEST_F(DialogBehaviourTest, EnterAndEscInADsControlPageGoToTheDialogItSitsIn) {
  constexpr int kPage = 9208;
  RegisterDialogTemplate(Template(kPage, WS_CHILD | kShown | DS_CONTROL, 100, 40,
                                  {{412, "Edit", "", WS_BORDER | WS_TABSTOP | kShown, 0, 5, 5, 60, 12}}));
  // Each key gets a fresh host and page, because the first key ends its host.
  for (const int key : {VK_RETURN, VK_ESCAPE}) {
    SCOPED_TRACE(key);
    RecordingDialog host(kHost);
    ASSERT_TRUE(host.Create(kHost));
    host.ShowWindow(SW_SHOW);
    RecordingDialog page(kPage);
    ASSERT_TRUE(page.Create(kPage, &host));
    ::SetFocus(::GetDlgItem(page.m_hWnd, 412));
    qv::PressKey(key);
    // The host's own OK or Cancel ended it; the page was never ended itself.
    EXPECT_TRUE(GetWindowStyle(page.m_hWnd) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowStyle(host.m_hWnd) & WS_VISIBLE);
    // Destroyed at the end of each pass, so the next pass starts with no windows left over.
    page.DestroyWindow();
    host.DestroyWindow();
  }
}

TEST_F(DialogBehaviourTest, MessageBoxesGoToTheHookWithTheirCaptions) {
  std::vector<qv::MessageBoxCall> calls;
  // The hook takes the place of any shown box: every call is recorded and answered with IDNO.
  qv::SetMessageBoxHook([&](const qv::MessageBoxCall& c) {
    calls.push_back(c);
    return IDNO;
  });
  // The app name is the caption for CWnd::MessageBox and AfxMessageBox, which pass none of their
  // own.
  AfxSetAppName("Taravik Tool");
  RecordingDialog d(kSmall);
  ASSERT_TRUE(d.Create(kSmall));
  EXPECT_EQ(::MessageBoxA(d.m_hWnd, "Please select COM Number", "Error", MB_OK | MB_ICONERROR), IDNO);
  EXPECT_EQ(d.MessageBox("Can not read such a big size!"), IDNO);
  EXPECT_EQ(AfxMessageBox("Input Password is invalid!"), IDNO);
  EXPECT_EQ(::MessageBoxA(nullptr, "x", nullptr, MB_YESNO), IDNO);
  qv::RegisterStrings({{9901, "ID Error!"}});
  // The id is resolved through the string table registered just above, so the recorded text is
  // that entry's string.
  AfxMessageBox(9901, MB_ICONWARNING);
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].owner, d.m_hWnd);
  EXPECT_EQ(calls[0].caption, "Error");
  EXPECT_EQ(calls[0].type, MB_OK | MB_ICONERROR);
  EXPECT_EQ(calls[1].caption, "Taravik Tool");
  EXPECT_EQ(calls[1].owner, d.m_hWnd);
  EXPECT_EQ(calls[2].caption, "Taravik Tool");
  EXPECT_EQ(calls[3].caption, "Error");  // Windows' caption without one
  EXPECT_EQ(calls[4].text, "ID Error!");
  EXPECT_EQ(calls[4].type, MB_ICONWARNING);
  // Clears the app name so that later tests see none.
  AfxSetAppName(nullptr);
}

TEST(StringTable, LoadStringFindsRegisteredEntriesOnly) {
  qv::RegisterStrings({{9902, "Verify Error!"}});
  CString s("kept");
  // A failed load leaves the string as it was.
  EXPECT_FALSE(s.LoadString(9903));
  EXPECT_EQ(s, "kept");
  EXPECT_TRUE(s.LoadString(9902));
  EXPECT_EQ(s, "Verify Error!");
}

TEST_F(DialogBehaviourTest, PictureStaticsShowRegisteredBitmaps) {
  std::vector<std::uint32_t> pixels(8 * 6, 0x00FF8000);  // orange, RGB order
  qv::RegisterBitmapPixels(9904, 8, 6, pixels.data());
  CBitmap bitmap;
  // Id 9905 is not registered, so LoadBitmap fails.
  EXPECT_FALSE(bitmap.LoadBitmap(9905));
  ASSERT_TRUE(bitmap.LoadBitmap(9904));
  BITMAP bm{};
  bitmap.GetBitmap(&bm);
  EXPECT_EQ(bm.bmWidth, 8);
  EXPECT_EQ(bm.bmHeight, 6);
  constexpr int kPicture = 9206;
  // The "#9904" caption names the bitmap by its id, so the picture static shows the bitmap
  // registered above.
  RegisterDialogTemplate(Template(kPicture, kPopup, 60, 40, {{501, "Static", "#9904", SS_BITMAP | kShown, 0, 5, 5, 30, 20}}));
  RecordingDialog d(kPicture);
  ASSERT_TRUE(d.Create(kPicture));
  d.ShowWindow(SW_SHOW);
  HWND picture = ::GetDlgItem(d.m_hWnd, 501);
  RECT r{};
  ::GetClientRect(picture, &r);
  EXPECT_EQ(r.right, 8);  // a picture static takes its bitmap's size
  EXPECT_EQ(r.bottom, 6);
  ::UpdateWindow(picture);
  // (3,3) lies inside the 8 by 6 bitmap, so it must show the registered orange.
  EXPECT_EQ(PixelOf(qv::WindowSnapshot(picture), 3, 3), RGB(0xFF, 0x80, 0x00));
}

// Alt+Down opens the list and Esc closes it, as a person does.
TEST_F(ControlsTest, TheDropDownListOpensAndClosesWithItsNotifications) {
  for (const char* s : {"COM1", "COM3"}) ::SendMessage(Item(303), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // The Qt combo box that hosts control 303, whose popup list view shows whether the list is open.
  QComboBox* widget = qv::win32::Lookup(Item(303))->host->findChild<QComboBox*>();
  ASSERT_NE(widget, nullptr);
  ::SetFocus(Item(303));
  qv::PressKey(VK_DOWN, Qt::AltModifier);
  EXPECT_TRUE(widget->view()->isVisible());
  // With no target widget given, Qt sends the key to the widget that has the keyboard, which is
  // the open list.
  QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
  EXPECT_FALSE(widget->view()->isVisible());
  // CBN_DROPDOWN (7) when the list opens, then CBN_CLOSEUP (8) when Esc closes it.
  EXPECT_EQ(dlg.commands, (std::vector<std::string>{"303:7", "303:8"}));
}

}  // namespace
