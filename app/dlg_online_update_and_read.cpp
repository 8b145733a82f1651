/*
 * Hosts the main window, which owns the write page, the read page and the status strip as child
 * dialogs, shows one page at a time in a shared rectangle, and colours and lays out its own
 * controls. OnInitDialog creates the children and fills the strip from the engine's interface
 * setting. For a non-zero interface it also creates two named events, registers them with the
 * window and opens the bridge device. The bridge reports back through the two callbacks given at
 * construction: text goes straight to strip slot 1, and a connect change is sent as
 * WM_DEVICE_STATE to OnDeviceState. Exit, OK, Cancel, the close box and switching to the read page
 * are all refused while IsWritePending returns true.
 */
#include "app/dlg_online_update_and_read.h"

#include "app/device_events.h"
#include "app/main_layout.h"
#include "app/taravik_app.h"
#include "isp/app_config.h"
#include "isp/com_base.h"
#include "isp/engine.h"
#include "platform/ostrelusb/OstrelUsb.h"

// Set only when the interface is not 0, and then also copied into g_touchEvents.
HANDLE g_hTouchEvent = nullptr;
HANDLE g_hTouchEvent1 = nullptr;

namespace {

constexpr COLORREF kMainBack = 0xA1A1A1;
constexpr COLORREF kFieldBack = 0x979797;
constexpr COLORREF kLabelText = 0xFFFFFF;

// The pair of event handles the bridge library is given.
HANDLE g_touchEvents[2] = {};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgOnlineUpdateAndRead, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgOnlineUpdateAndRead, CDialogEx)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_DEVICECHANGE, OnDeviceChange)
  ON_BN_CLICKED(IDC_MAIN_EXIT, OnExit)
  ON_BN_CLICKED(IDC_MAIN_READ, OnShowReadPage)
  ON_BN_CLICKED(IDC_MAIN_WRITE, OnShowWritePage)
  ON_MESSAGE(WM_DEVICE_STATE, OnDeviceState)
  ON_WM_SYSCOMMAND()
  ON_CBN_SELCHANGE(IDC_MAIN_CHIP_COMBO, OnSelChangeChipCombo)
END_MESSAGE_MAP()

CDlgOnlineUpdateAndRead::CDlgOnlineUpdateAndRead(CWnd* parent)
    : CDialogEx(IDD, parent),
      m_brBack(kMainBack),
      m_bridge([this](const CString& text) { m_dlgStatus.SetStatusText(1, text); },
               [this](WPARAM connected) { SendMessage(WM_DEVICE_STATE, connected, 0); }) {}

CDlgOnlineUpdateAndRead::~CDlgOnlineUpdateAndRead() = default;

// Binds the buttons, the chip combo and the three info edits. LayoutControls and ShowChipInfo work
// on these members, so they only act after this has run.
void CDlgOnlineUpdateAndRead::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MAIN_READ, m_btnRead);
  DDX_Control(pDX, IDC_MAIN_WRITE, m_btnWrite);
  DDX_Control(pDX, IDC_MAIN_EXIT, m_btnExit);
  DDX_Control(pDX, IDC_MAIN_MERGE, m_btnMerge);
  DDX_Control(pDX, IDC_MAIN_CHIP_COMBO, m_cbChip);
  DDX_Control(pDX, IDC_MAIN_CHIP_TYPE, m_stChipType);
  DDX_Control(pDX, IDC_MAIN_PART_NO, m_editPartNo);
  DDX_Control(pDX, IDC_MAIN_RAM, m_editRam);
  DDX_Control(pDX, IDC_MAIN_APROM, m_editApRom);
}

BOOL CDlgOnlineUpdateAndRead::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // Both pages are later given the same rectangle by LayoutControls, so their visibility alone
  // decides which one is showing. The write page starts shown.
  m_dlgWrite.Create(IDD_ONLINE_UPDATE, this);
  m_dlgWrite.ShowWindow(SW_SHOW);
  m_dlgRead.Create(IDD_ONLINE_READ, this);
  m_dlgRead.ShowWindow(SW_HIDE);
  // The write page asks through this callback whether the read page is busy reading.
  m_dlgWrite.SetReaderBusy([this] { return m_dlgRead.IsReading(); });
  m_dlgStatus.Create(IDD_STATUS, this);
  m_dlgStatus.ShowWindow(SW_SHOW);

  CEngineContext& engine = Engine();
  // With interface 0 the text depends on whether the engine's port object exists and is open.
  // Otherwise m_strConnState keeps its value until the bridge reports a state.
  if (engine.m_nInterface == 0) {
    const bool open = engine.m_pCOMBase != nullptr && engine.m_pCOMBase->IsOpen();
    m_strConnState = open ? kDeviceConnectedText : kDeviceDisConnectedText;
  }
  m_dlgStatus.SetStatusText(1, m_strConnState);
  // Only interface 1 is labelled USB. Any other value shows COM.
  m_dlgStatus.SetStatusText(3, engine.m_nInterface == 1 ? "USB Interface" : "COM Interface");

  m_btnRead.SetColorScheme();
  m_btnWrite.SetColorScheme();
  m_btnExit.SetColorScheme();
  m_btnMerge.SetColorScheme();
  ShowWindow(SW_MAXIMIZE);
  // Also run from OnSize. Calling it here places the controls even if maximizing sent no WM_SIZE.
  LayoutControls();

  if (engine.m_nInterface != 0) {
    // Both events are manual-reset and created signalled. The first is reset at once, so it starts
    // unsignalled while the second stays signalled. The array is filled only after both handles
    // exist.
    g_hTouchEvent = CreateEventA(nullptr, TRUE, TRUE, "TouchEvent");
    ResetEvent(g_hTouchEvent);
    g_hTouchEvent1 = CreateEventA(nullptr, TRUE, TRUE, "TouchEvent1");
    g_touchEvents[0] = g_hTouchEvent;
    g_touchEvents[1] = g_hTouchEvent1;
    DeliverDeviceChanges();
    RegisterNotification(m_hWnd, g_touchEvents);
    m_bridge.OpenBridgeDevice();
  }
  ShowChipInfo();
  SetWindowText(FormatMainTitle(theApp.m_strIdeTitle, theApp.m_wVersion));
  return TRUE;
}

bool CDlgOnlineUpdateAndRead::IsReadSupported() const {
  CCommonInterface* backEnd = Engine().m_pInterface;
  return backEnd != nullptr && backEnd->IsReadSupported();
}

// Fills the info edits from the globals, so a RAM size of 16 shows "16K". The read button follows
// IsReadSupported.
void CDlgOnlineUpdateAndRead::ShowChipInfo() {
  CString text;
  text.Format("%s", g_szIcType);
  m_editPartNo.SetWindowText(text);
  text.Format("%dK", g_nRamSizeK);
  m_editRam.SetWindowText(text);
  text.Format("%dK", g_nFlashSizeK);
  m_editApRom.SetWindowText(text);
  m_btnWrite.ShowWindow(SW_SHOW);
  m_btnRead.ShowWindow(IsReadSupported() ? SW_SHOW : SW_HIDE);
}

// Returns early when WM_SIZE arrives before the controls are bound. The strip is raised to the top
// and shown, and both pages get one shared page rectangle.
void CDlgOnlineUpdateAndRead::LayoutControls() {
  if (!m_btnWrite.IsWindow()) return;
  CRect client;
  GetClientRect(&client);
  const CMainLayout l = LayoutMainWindow(client.Width(), client.Height());
  ::SetWindowPos(m_dlgStatus.m_hWnd, HWND_TOP, l.strip.left, l.strip.top, l.strip.Width(), l.strip.Height(),
                 SWP_SHOWWINDOW);
  m_dlgStatus.Invalidate();
  m_btnExit.MoveWindow(l.exit.left, l.exit.top, l.exit.Width(), l.exit.Height());
  m_btnRead.MoveWindow(l.read.left, l.read.top, l.read.Width(), l.read.Height());
  m_btnWrite.MoveWindow(l.write.left, l.write.top, l.write.Width(), l.write.Height());
  m_dlgWrite.MoveWindow(l.page.left, l.page.top, l.page.Width(), l.page.Height());
  m_dlgRead.MoveWindow(l.page.left, l.page.top, l.page.Width(), l.page.Height());
  m_btnWrite.ShowWindow(SW_SHOW);
  m_btnRead.ShowWindow(IsReadSupported() ? SW_SHOW : SW_HIDE);
}

LRESULT CDlgOnlineUpdateAndRead::OnDeviceChange(WPARAM event, LPARAM data) {
  return m_bridge.OnDeviceChange(static_cast<UINT>(event), static_cast<UINT_PTR>(data));
}

// Reached through the SendMessage in the bridge's connect callback, so it runs on the window's
// thread.
LRESULT CDlgOnlineUpdateAndRead::OnDeviceState(WPARAM wParam, LPARAM) {
  m_strConnState = DeviceStateText(wParam);
  m_dlgStatus.SetStatusText(1, m_strConnState);
  return 0;
}

// Refused while a write is pending, so the write page stays in view. Going back to the write page
// has no such check.
void CDlgOnlineUpdateAndRead::OnShowReadPage() {
  if (IsWritePending()) return;
  m_dlgRead.ShowWindow(SW_SHOW);
  m_dlgWrite.ShowWindow(SW_HIDE);
}

void CDlgOnlineUpdateAndRead::OnShowWritePage() {
  m_dlgRead.ShowWindow(SW_HIDE);
  m_dlgWrite.ShowWindow(SW_SHOW);
}

// Exit, Enter (OnOK) and Escape (OnCancel) each close the dialog only when no write is pending.
void CDlgOnlineUpdateAndRead::OnExit() {
  if (!IsWritePending()) CDialogEx::OnOK();
}

void CDlgOnlineUpdateAndRead::OnOK() {
  if (!IsWritePending()) CDialogEx::OnOK();
}

void CDlgOnlineUpdateAndRead::OnCancel() {
  if (!IsWritePending()) CDialogEx::OnCancel();
}

void CDlgOnlineUpdateAndRead::OnSysCommand(UINT id, LPARAM lParam) {
  // The close box and Alt+F4 would cut a write off half-programmed.
  if ((id & 0xFFF0) == SC_CLOSE && IsWritePending()) return;
  CDialogEx::OnSysCommand(id, lParam);
}

// Only the low 8 bits of the index are stored, so an index of 257 stores 1. When nothing is
// selected the config byte is left unchanged.
void CDlgOnlineUpdateAndRead::OnSelChangeChipCombo() {
  const int selection = m_cbChip.GetCurSel();
  if (selection != CB_ERR) g_AppConfig.byChipSel = static_cast<u8>(selection & 0xFF);
}

// The base class brush is ignored, and m_brBack is always returned. A null control is treated as
// id 0. Edits, the chip type label and generic statics get kLabelText on a transparent background.
// Every other control gets kFieldBack as its text background.
HBRUSH CDlgOnlineUpdateAndRead::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  CDialogEx::OnCtlColor(dc, control, kind);
  const int id = control != nullptr ? control->GetDlgCtrlID() : 0;
  if (kind == CTLCOLOR_DLG) {
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, &m_brBack);
  } else if (kind == CTLCOLOR_EDIT) {
    dc->SetTextColor(kLabelText);
    dc->SetBkMode(TRANSPARENT);
  } else if (kind == CTLCOLOR_STATIC && (id == IDC_MAIN_CHIP_TYPE || id == IDC_STATIC)) {
    dc->SelectObject(&m_brBack);
    dc->SetTextColor(kLabelText);
    dc->SetBkMode(TRANSPARENT);
  } else {
    dc->SelectObject(&m_brBack);
    dc->SetBkColor(kFieldBack);
  }
  return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

void CDlgOnlineUpdateAndRead::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  LayoutControls();
}

// The pages are destroyed before the base handler runs, and only if their windows still exist.
void CDlgOnlineUpdateAndRead::OnDestroy() {
  if (m_dlgWrite.IsWindow()) m_dlgWrite.DestroyWindow();
  if (m_dlgRead.IsWindow()) m_dlgRead.DestroyWindow();
  CDialogEx::OnDestroy();
}
