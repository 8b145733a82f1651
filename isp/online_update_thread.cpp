/*
 * Runs the Write page's programming job. When the owner has an image loaded, SetJob reads the
 * bytes between the back end's header and trailer. The worker then programs them over the serial
 * back end or over the bridge through CProgramJob, re-enables the owner afterwards, and repaints
 * its views only on success.
 */
#include "isp/online_update_thread.h"

#include <climits>

#include "isp/com_base.h"
#include "isp/engine.h"
#include "isp/program_job.h"
#include "isp/progress.h"
#include "isp/qv_ic_base.h"
#include "isp/serial_entry.h"

unsigned long long WriteJobAddressLimit() {
  CEngineContext& engine = Engine();
  // The limit comes from whichever back end the interface selects; with no back end present,
  // ULLONG_MAX refuses nothing here.
  if (engine.m_nInterface == 0 && engine.m_pCOMBase != nullptr) return engine.m_pCOMBase->GetAddressSpaceSize();
  if (engine.m_nInterface == 1 && g_pIcBase != nullptr) return g_pIcBase->GetAddressSpaceSize();
  return ULLONG_MAX;
}

COnlineUpdateThread::COnlineUpdateThread(CJobOwner* owner) : m_pOwner(owner) {}

COnlineUpdateThread::~COnlineUpdateThread() { Stop(true, 2000); }

BOOL COnlineUpdateThread::SetJob(const CString& path, u32 start, BOOL erase, u32 password) {
  m_strPath = path;
  m_image.Release();
  // Without a loaded image the job is still queued, and both update methods then finish at once
  // with success.
  if (m_pOwner->IsImageLoaded()) {
    CCommonInterface* backEnd = Engine().m_pInterface;
    if (backEnd == nullptr) return FALSE;
    const CImageSpan span = ImageSpanOf(path, *backEnd);
    if (span.fileLength < 0) return FALSE;
    if (IsNothingToProgram(span.size)) return FALSE;
    if (!m_image.Load(path, span.offset, span.size, backEnd->GetPageSize(), start)) return FALSE;
  }
  m_bErase = erase;
  m_nPassword = password;
  RaiseJobFlag();
  return TRUE;
}

BOOL COnlineUpdateThread::Finish(BOOL completed) {
  EndJob();
  m_pOwner->EnableOwner();
  if (completed) m_pOwner->RepaintViews();
  return completed;
}

BOOL COnlineUpdateThread::UpdateOverCom() {
  if (!m_pOwner->IsImageLoaded()) return Finish(TRUE);
  CCOMBase* com = Engine().m_pCOMBase;
  CProgramJob job(*m_pOwner, *this, m_image, m_nPassword);
  return Finish(job.Execute([&] {
    // Unlike the command-line job, this one uses the configured port, and its failures here use
    // kFailSetup, a code that Execute does not post to the owner.
    if (com == nullptr) job.Fail(kFailSetup, kComInitFailLog);
    job.Begin(*com);
    const CEngineContext& engine = Engine();
    if (!EnterSerialBootloaderLogged(*com, engine.m_nComPort, engine.m_nBaudRate, engine.m_nEntryMethod)) {
      job.Fail(kFailSetup);
    }
    job.Post(kProgressEraseBegin, 10);
    if (!com->ProceseBeforeEraseAndWrite()) job.Fail(kFailSetup, "ProceseBeforeEraseAndWrite Fail");
    if (com->SendEraseCmd(m_image.m_nStartAddress, static_cast<u32>(m_image.m_nImageSize)) !=
        kStatusAck) {
      job.Fail(kFailSetup, "SendEraseCmd Fail!");
    }
    job.ProgramOverCom(*com);
  }));
}

BOOL COnlineUpdateThread::UpdateOverUsb() {
  if (!m_pOwner->IsImageLoaded()) return Finish(TRUE);
  CQvIcBase* ic = g_pIcBase;
  CProgramJob job(*m_pOwner, *this, m_image, m_nPassword);
  return Finish(job.Execute([&] {
    if (ic == nullptr) job.Fail(kFailComm);
    job.Begin(*ic);
    job.ResetTargetOverUsb();
    BYTE id[4] = {};
    ic->ReadChipId(id);
    // The erase needs both a start address of 0 and the erase option.
    if (m_image.m_nStartAddress == 0 && m_bErase) job.EraseOverUsb(*ic);
    job.ProgramOverUsb(*ic);
  }));
}
