/*
 * Test helpers that drive native window controls through the Qt widgets hosting them, plus a
 * fixture that owns the main window and its back ends. Every message box is answered OK and
 * recorded. UseSerial or UseUsb installs a back end before OpenWindow creates the window. The
 * destructor closes the window, removes both hooks and resets the USB state.
 */
#include "tests/pages_gui/gui_fixture.h"

#include <QLineEdit>
#include <QTest>

#include "isp/app_config.h"
#include "isp/back_end_factory.h"
#include "isp/bridge_device.h"
#include "isp/com_base_k55.h"
#include "isp/qv_ic_base.h"
#include "platform/ostrelusb/OstrelUsbSim.h"
#include "platform/win32/application.h"
#include "platform/win32/common_dialog/file_dialog.h"
#include "platform/win32/dialog/message_box.h"
#include "platform/win32/host_widget.h"
#include "platform/win32/window_object.h"
#include "tests/support/chip_on_fake_port.h"

namespace pages_test {

std::string TextOf(HWND hwnd) {
  // GetWindowTextA stops at the buffer size and terminates the string, so at most 511 characters
  // come back.
  char buffer[512] = {};
  ::GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

CRect RectIn(HWND child, HWND parent) {
  CRect r;
  ::GetWindowRect(child, &r);
  ::ScreenToClient(parent, reinterpret_cast<POINT*>(&r.left));
  ::ScreenToClient(parent, reinterpret_cast<POINT*>(&r.right));
  return r;
}

// Waits up to 20000 rounds of pump plus 1 ms, then checks done() once more so the caller gets the
// final state.
bool PumpUntil(const std::function<bool()>& done) {
  // The bound only keeps a broken build from hanging; it is no assertion.
  for (int i = 0; i < 20000 && !done(); ++i) {
    qv::PumpMessages();
    QTest::qWait(1);
  }
  return done();
}

namespace {

QWidget* HostOf(HWND hwnd) {
  auto w = qv::win32::Lookup(hwnd);
  return w ? w->host.data() : nullptr;
}

}  // namespace

void ClickOn(HWND control) {
  QWidget* host = HostOf(control);
  ASSERT_NE(host, nullptr);
  // Sending the click through the host widget follows the operator's path, unlike posting
  // WM_COMMAND.
  QTest::mouseClick(host, Qt::LeftButton, {}, host->rect().center());
  qv::PumpMessages();
}

void TypeInto(HWND edit, const std::string& text) {
  QWidget* host = HostOf(edit);
  ASSERT_NE(host, nullptr);
  auto* line = qobject_cast<QLineEdit*>(host);
  // The host may be a container whose child is the line edit.
  if (line == nullptr) line = host->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
  // Select all, then Backspace, empties the edit so the new text replaces the old one rather than
  // adding to it.
  QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(line, Qt::Key_Backspace);
  QTest::keyClicks(line, QString::fromStdString(text));
  qv::PumpMessages();
}

MainWindowPeer::MainWindowPeer() {
  qv::Application();
  qv::SetMessageBoxHook([this](const qv::MessageBoxCall& call) {
    // Always answering IDOK keeps modal boxes from blocking the test.
    boxes_.push_back(call.text + " | " + call.caption);
    return IDOK;
  });
}

MainWindowPeer::~MainWindowPeer() {
  CloseWindow();
  // The hooks are removed only after the window is closed, so boxes raised while it closes are
  // still answered.
  qv::SetMessageBoxHook(nullptr);
  qv::SetFileDialogHook(nullptr);
  DropUsb();
}

void MainWindowPeer::DropUsb() {
  DeleteEngineBackEnds();
  engine_.m_nInterface = 0;
  g_BridgeDevice.Close();
  g_BridgeDevice.SetHandle(nullptr);
  g_bBridgeConnected = 0;
  ostrelusb::Configure({});
}

qv::FakeSerialPort* MainWindowPeer::UseSerial(Family family, qv::sim::UartChip& chip, u32 port, u32 baud,
                                              u32 entryMethod) {
  auto fake = std::make_unique<qv::FakeSerialPort>();
  // Keep the raw pointer before the move; the back end owns the port afterwards.
  qv::FakeSerialPort* record = fake.get();
  qv::Attach(*fake, chip);
  CCOMBase* com = family == Family::kK55 ? new CCOMBaseK55(std::move(fake)) : new CCOMBase(std::move(fake));
  InstallEngineBackEnd({com, nullptr});
  engine_.m_nComPort = port;
  engine_.m_nBaudRate = baud;
  engine_.m_nEntryMethod = entryMethod;
  return record;
}

void MainWindowPeer::UseUsb() {
  g_AppConfig = kAppConfigInitial;
  ostrelusb::Configure({true, {qv::sim::ChipFamily::kPage128, 64, 0x70}});
  InstallEngineBackEnd({nullptr, new CQvIcBase(0x70)});
}

void MainWindowPeer::OpenWindow() {
  main_ = std::make_unique<CDlgOnlineUpdateAndRead>();
  ASSERT_TRUE(main_->Create(IDD_ONLINE_UPDATE_AND_READ));
  main_->ShowWindow(SW_SHOW);
  for (int i = 0; i < 5; ++i) qv::PumpMessages();
}

void MainWindowPeer::CloseWindow() {
  // The window may already have destroyed itself, so DestroyWindow runs only on a live handle.
  if (main_ && main_->m_hWnd != nullptr) main_->DestroyWindow();
  main_.reset();
  DeleteEngineBackEnds();
}

}  // namespace pages_test
