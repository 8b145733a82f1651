/*
 * Sets up and runs command-line programming jobs. SetJob installs the back end chosen from the IC
 * type's section, reads the image in one of two modes and raises the job flag. The worker then
 * calls UpdateOverCom or UpdateOverUsb, and each runs its steps through a CProgramJob and ends in
 * Finish. The serial job finds the target by trying every port the probe reports, while the USB
 * job opens and sets up the bridge itself before the reset, the erase and the pages.
 */
#include "isp/online_com_update_thread.h"

#include "isp/app_config.h"
#include "isp/back_end_factory.h"
#include "isp/bridge_device.h"
#include "isp/com_base.h"
#include "isp/engine.h"
#include "isp/program_job.h"
#include "isp/progress.h"
#include "isp/qv_ic_base.h"
#include "isp/serial_entry.h"
#include "platform/serial/serial_port.h"

namespace {

constexpr int kPortTable = 128;

}  // namespace

COnlineComUpdateThread::COnlineComUpdateThread(CJobOwner* owner)
    : m_pOwner(owner), m_portProbe([](u32 flags[128]) { return ProbeComPorts(flags, 0); }) {}

COnlineComUpdateThread::~COnlineComUpdateThread() { Stop(true, 2000); }

void COnlineComUpdateThread::InstallBackEnd(const CString& section) {
  m_choice = ReadBackEndChoice(section);
  // The plain chip is made without an address, so nothing reaches the
  // bridge; the job sets one after opening it.
  m_choice.plainChipTakesAddress = FALSE;
  InstallEngineBackEnd(CreateBackEnd(m_choice));
}

BOOL COnlineComUpdateThread::LoadImage(int mode, u32 start, u32 end, u32 skip) {
  CCommonInterface& backEnd = *Engine().m_pInterface;
  const CImageSpan span = ImageSpanOf(m_strPath, backEnd);
  if (span.fileLength < 0) return FALSE;
  const int pageSize = backEnd.GetPageSize();
  if (mode == kModeWholeFile) {
    // Whole-file mode: with a 16-byte header, no trailer, a 1040-byte file and skip 8, span.size
    // is 1024, so 1016 bytes are read from file offset 24.
    const long long size = span.size - skip;
    if (IsNothingToProgram(size)) return FALSE;
    return m_image.Load(m_strPath, span.offset + skip, size, pageSize, start);
  }
  if (mode == kModeRange) {
    // Range mode: end is inclusive, so start 0x100 and end 0x1FF give 256 bytes. The size is
    // worked out in long long, so an end below start gives a size of 0 or less and is refused
    // instead of wrapping round. The file offset is the header plus start, so the address also
    // picks the position in the file.
    const long long size = static_cast<long long>(end) - start + 1;
    if (size <= 0) return FALSE;
    return m_image.Load(m_strPath, span.offset + start, size, pageSize, start);
  }
  return FALSE;
}

void COnlineComUpdateThread::SetJob(const CString& section, const CString& path, int mode, u32 start,
                                    u32 end, u32 baudRate, u32 skip, u32 password) {
  InstallBackEnd(section);
  m_strPath = path;
  // Released before loading, so a refused job leaves no image from an earlier job behind.
  m_image.Release();
  if (!LoadImage(mode, start, end, skip)) return;
  m_nBaudRate = baudRate;
  m_nPassword = password;
  RaiseJobFlag();
}

BOOL COnlineComUpdateThread::Finish(BOOL completed) {
  EndJob();
  m_pOwner->EnableOwner();
  m_pOwner->ShowCloseButton();
  return completed;
}

BOOL COnlineComUpdateThread::UpdateOverCom() {
  CCOMBase* com = Engine().m_pCOMBase;
  CProgramJob job(*m_pOwner, *this, m_image, m_nPassword);
  return Finish(job.Execute([&] {
    if (com == nullptr) job.Fail(kFailComm);
    job.Begin(*com);
    job.Post(kProgressEraseBegin, 10);

    // The first present port whose target answers the before-write step and
    // acknowledges the erase is the target's. Nothing is logged meanwhile.
    u32 flags[kPortTable] = {};
    m_portProbe(flags);
    const u32 entryMethod = Engine().m_nEntryMethod;
    bool found = false;
    // flags[i] marks COM(i+1), hence i + 1 as the port number; a stop request ends the search
    // between ports.
    for (u32 i = 0; i < kPortTable && !found; ++i) {
      if (flags[i] == 0) continue;
      job.HonourStopRequest();
      // A target that misses the handshake may still answer what follows.
      if (EnterSerialBootloader(*com, i + 1, m_nBaudRate, entryMethod) == SerialEntry::kPortFailed) continue;
      if (!com->ProceseBeforeEraseAndWrite()) continue;
      found = com->SendEraseCmd(m_image.m_nStartAddress, static_cast<u32>(m_image.m_nImageSize)) ==
              kStatusAck;
    }
    if (!found) job.Fail(kFailComm);
    job.ProgramOverCom(*com);
  }));
}

void COnlineComUpdateThread::SetUpBridge() {
  if (!SetUpBridgeBoard()) return;
  // A 7T0 type names its own address; otherwise the one the settings keep.
  BYTE address = m_choice.qv7t0 ? m_choice.slaveAddress : BYTE{0};
  if (address == 0) address = g_AppConfig.bySlaveAddr;
  g_BridgeDevice.SetSlaveAddr(address);
}

BOOL COnlineComUpdateThread::UpdateOverUsb() {
  CQvIcBase* ic = g_pIcBase;
  CProgramJob job(*m_pOwner, *this, m_image, m_nPassword);
  return Finish(job.Execute([&] {
    if (ic == nullptr) job.Fail(kFailComm);
    job.Begin(*ic);
    if (g_BridgeDevice.Open() != 0) job.Fail(kFailComm);
    g_bBridgeConnected.store(1, std::memory_order_release);
    SetUpBridge();
    job.ResetTargetOverUsb();
    BYTE id[4] = {};
    ic->ReadChipId(id);
    // The chip is erased only when the image starts at address 0; an image placed elsewhere is
    // written over what the chip already holds.
    if (m_image.m_nStartAddress == 0) job.EraseOverUsb(*ic);
    job.ProgramOverUsb(*ic);
  }));
}
