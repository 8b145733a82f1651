/*
 * Runs the Read page. Read validates the area, addresses and password into a request and hands it
 * to the page's own reader thread, which is started in OnInitDialog and waits for requests. The
 * reader reports each stage through SendMessage, so its thread waits while the page handles the
 * message. A data-ready code makes the hex view copy the reader's whole buffer. The chosen area is
 * remembered in the user record, and the reader is joined in OnDestroy before the view it feeds is
 * deleted.
 */
#include "app/dlg_online_read.h"

#include "app/flash_limit.h"
#include "app/main_layout.h"
#include "app/page_colours.h"
#include "app/progress_text.h"
#include "app/request_checks.h"
#include "app/user_record.h"
#include "isp/engine.h"
#include "isp/progress.h"
#include "platform/win32/common_dialog/file_dialog.h"
#include "platform/win32/dialog/message_box.h"

namespace {

constexpr COLORREF kPageBack = 0xC3C3C3;
// These are the hex view's left and right edges at creation, in client coordinates; LayoutHexView
// moves the view later.
constexpr int kHexViewLeft = 640;
constexpr int kHexViewRight = 1190;

}  // namespace

IMPLEMENT_DYNAMIC(CDlgOnlineRead, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgOnlineRead, CDialogEx)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(IDC_READ_READ, OnRead)
  ON_BN_CLICKED(IDC_READ_SAVE, OnSave)
  ON_MESSAGE(WM_ISP_PROGRESS, OnReadProgress)
  ON_BN_CLICKED(IDC_READ_CUSTOM_AREA, OnReadAreaChanged)
  ON_BN_CLICKED(IDC_READ_ALL_AREA, OnReadAreaChanged)
END_MESSAGE_MAP()

CDlgOnlineRead::CDlgOnlineRead() : CDialogEx(IDD) {}

CDlgOnlineRead::~CDlgOnlineRead() {
  // Normally gone with the window; joined before the members it uses go.
  m_reader.Stop(true, 5000);
  delete m_pHexView;
}

void CDlgOnlineRead::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_READ_PROGRESS, m_progress);
  DDX_Control(pDX, IDC_READ_CUSTOM_AREA, m_rbCustomArea);
  DDX_Control(pDX, IDC_READ_ALL_AREA, m_rbAllArea);
  DDX_Control(pDX, IDC_READ_READ, m_btnRead);
  DDX_Control(pDX, IDC_READ_SAVE, m_btnSave);
  DDX_Control(pDX, IDC_READ_FROM, m_editFrom);
  DDX_Control(pDX, IDC_READ_TO, m_editTo);
  DDX_Control(pDX, IDC_PASSWORD, m_editPassword);
}

BOOL CDlgOnlineRead::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_brBack.CreateSolidBrush(kPageBack);
  m_btnRead.SetColorScheme();
  m_btnSave.SetColorScheme();
  m_progress.SetBarColor(0x3A3A3A);
  m_progress.SetBkColor(0xFF8080);
  m_progress.SetRange(0, 100);
  m_progress.SetTextColor(0xFFFFFF);
  // The view is created only once, so a second OnInitDialog keeps the existing view.
  if (m_pHexView == nullptr) {
    CRect client;
    GetClientRect(&client);
    m_pHexView = new CHexFileView();
    m_pHexView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                       CRect(kHexViewLeft, 0, kHexViewRight, client.bottom - 5), this, IDC_READ_HEX_VIEW);
    m_pHexView->m_bDrawFrame = TRUE;
  }
  LoadReadOperateArea();
  CCommonInterface* backEnd = Engine().m_pInterface;
  // The password box and its group are shown only when a back end exists and requires a password;
  // a shown box is preset with the default text.
  const int show = backEnd != nullptr && backEnd->IsPasswordRequired() ? SW_SHOW : SW_HIDE;
  m_editPassword.ShowWindow(show);
  if (CWnd* group = GetDlgItem(IDC_PASSWORD_GROUP)) group->ShowWindow(show);
  if (show == SW_SHOW) m_editPassword.SetWindowText(kDefaultPasswordText);
  m_reader.Start(0, 0);
  return TRUE;
}

void CDlgOnlineRead::LoadReadOperateArea() {
  // kNone leaves both radio buttons as the dialog resource set them.
  switch (CUserRecord().ReadOperateArea()) {
    case ReadArea::kCustom:
      m_rbAllArea.SetCheck(BST_UNCHECKED);
      m_rbCustomArea.SetCheck(BST_CHECKED);
      break;
    case ReadArea::kAll:
      m_rbAllArea.SetCheck(BST_CHECKED);
      m_rbCustomArea.SetCheck(BST_UNCHECKED);
      break;
    case ReadArea::kNone:
      break;
  }
}

void CDlgOnlineRead::OnReadAreaChanged() {
  // When neither button is checked, the recorded area stays unchanged.
  if (m_rbAllArea.GetCheck() == BST_CHECKED) {
    CUserRecord().SetReadOperateArea(ReadArea::kAll);
  } else if (m_rbCustomArea.GetCheck() == BST_CHECKED) {
    CUserRecord().SetReadOperateArea(ReadArea::kCustom);
  }
}

void CDlgOnlineRead::OnRead() {
  // The reader's buffer and request stay its own until it has finished.
  if (m_reader.IsReading()) return;
  m_progress.SetWindowText("");
  m_progress.SetPos(0);
  CCommonInterface* backEnd = Engine().m_pInterface;
  if (backEnd == nullptr) return;
  // All wins when both buttons are checked; kNone is left to the request check to reject.
  const ReadArea area = m_rbAllArea.GetCheck() == BST_CHECKED      ? ReadArea::kAll
                        : m_rbCustomArea.GetCheck() == BST_CHECKED ? ReadArea::kCustom
                                                                   : ReadArea::kNone;
  CString from;
  CString to;
  CString password;
  m_editFrom.GetWindowText(from);
  m_editTo.GetWindowText(to);
  // When the back end needs no password, an empty password goes to the check.
  if (backEnd->IsPasswordRequired()) m_editPassword.GetWindowText(password);
  CReadRequest request;
  // The usable flash is given in bytes as KB times 1024 in 64-bit arithmetic, so 512 KB becomes
  // 524288.
  const ReadCheck check = CheckReadRequest(area, from, to, password, 1024LL * UsableFlashKB(*backEnd),
                                           ReadAddressLimit(), *backEnd, &request);
  if (check != ReadCheck::kOk) {
    AfxMessageBox(ReadCheckText(check), MB_OK);
    return;
  }
  // Only a request that passed every check reaches the reader, and the call returns without
  // waiting for the read.
  m_reader.SetRequest(request);
}

// SendMessage makes the reader's thread wait until the page's thread has handled the progress
// code.
void CDlgOnlineRead::SendProgress(WPARAM stage, LPARAM value) {
  ::SendMessage(m_hWnd, WM_ISP_PROGRESS, stage, value);
}

LRESULT CDlgOnlineRead::OnReadProgress(WPARAM code, LPARAM value) {
  // For data-ready codes the view reads the reader's buffer and size directly; the message value
  // is not used.
  if ((code & kProgressReadDataMask) == kProgressReadData) {
    // The code has room for 16 bits of length only: the whole read is the reader's.
    if (m_pHexView != nullptr) {
      m_pHexView->SetData(m_reader.Data(), m_reader.Size());
      // Follows the last read: a read of zero bytes clears the flag, so a later empty save shows
      // no warning.
      m_bHasReadData = m_reader.Size() > 0 ? TRUE : FALSE;
    }
    return 0;
  }
  CString text;
  int position = kPositionUnchanged;
  if (ReadProgressText(code, value, &text, &position)) ShowProgressText(m_progress, text, position);
  return 0;
}

void CDlgOnlineRead::OnSave() {
  CFileDialog dialog(FALSE, "bin", nullptr, OFN_OVERWRITEPROMPT, "BIN files (*.bin)|*.bin|", this);
  // A cancelled file dialog, or no view, saves nothing.
  if (dialog.DoModal() != IDOK || m_pHexView == nullptr) return;
  // An empty view saves nothing and says nothing; a save that fails says so.
  if (!m_pHexView->SaveIfData(dialog.GetPathName()) && m_bHasReadData) MessageBox(" Fail to Save!", "Warn", MB_OK);
}

void CDlgOnlineRead::OnDestroy() {
  // A read stops at its next page; the reader is joined, never cut off.
  m_reader.Stop(true, 5000);
  // The brush exists only if OnInitDialog ran, so it is deleted only when it has a handle.
  if (m_brBack.GetSafeHandle() != nullptr) m_brBack.DeleteObject();
  delete m_pHexView;
  // Nulled so the destructor's delete of the same pointer does nothing.
  m_pHexView = nullptr;
  CDialogEx::OnDestroy();
}

HBRUSH CDlgOnlineRead::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  // The base handler still runs, but its brush is replaced by the one PageCtlColor returns.
  CDialogEx::OnCtlColor(dc, control, kind);
  return PageCtlColor(*this, dc, kind, m_brBack);
}

void CDlgOnlineRead::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  LayoutHexView();
}

void CDlgOnlineRead::LayoutHexView() {
  // WM_SIZE can arrive before the view or the bar's window exists, so layout waits until both do.
  if (m_pHexView == nullptr || !m_progress.IsWindow()) return;
  CRect bar;
  m_progress.GetWindowRect(&bar);
  ScreenToClient(&bar);
  CRect client;
  GetClientRect(&client);
  // The view's rectangle is taken from the bar's right edge and the client area's right and
  // bottom.
  const CRect r = ReadPageHexViewRect(bar.right, client.right, client.bottom);
  m_pHexView->MoveWindow(r.left, r.top, r.Width(), r.Height());
}
