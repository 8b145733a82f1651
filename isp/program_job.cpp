/*
 * Carries out the programming steps shared by the Write page's job and the command-line job.
 * Execute runs a body through RunSteps, and any step that calls Fail ends it; only communication
 * and verify failures are posted to the owner. Begin must run first, because it fixes the page
 * size and checks the address range. ProgramOverCom or ProgramOverUsb then walks the pages: each
 * page is filled, written with one retry on all but the last, and verified.
 */
#include "isp/program_job.h"

#include <cstring>

#include "isp/bridge_device.h"
#include "isp/com_base.h"
#include "isp/engine.h"
#include "isp/job_steps.h"
#include "isp/progress.h"
#include "isp/qv_ic_base.h"
#include "platform/core/clock.h"

namespace {

constexpr DWORD kRetrySleepMs = 20;
constexpr DWORD kUsbPagePaceMs = 20;
constexpr DWORD kEraseSettleMs = 500;
// The target's resets on the board's I/O line: before the pages, held low
// 100 ms and given 70 ms to come up; after the last page held low 500 ms,
// and the job ends without waiting for it.
constexpr DWORD kStartResetLowMs = 100;
constexpr DWORD kStartResetSettleMs = 70;
constexpr DWORD kFinalResetLowMs = 500;
constexpr DWORD kFinishedPauseMs = 20;

CString Formatted(const char* format, int value) {
  CString s;
  s.Format(format, value);
  return s;
}

}  // namespace

u32 GetByteSum(const BYTE* buffer, u32 length) {
  u32 sum = 0;
  for (u32 i = 0; i < length; ++i) sum += buffer[i];
  return sum;
}

int PagePercent(int index, int pageCount) {
  // Maps page progress onto 10..90 percent: page 5 of 10 gives 5 * 80 / 10 + 10 = 50, and index 0
  // gives 10.
  return static_cast<int>(static_cast<float>(index) * 80.0f / static_cast<float>(pageCount) + 10.0f);
}

bool CPercentRule::Next(int index, int pageCount, int* percent) {
  const int p = PagePercent(index, pageCount);
  // Reports only when the percent has risen by at least two since the last one reported, so with
  // 1000 pages most pages post nothing.
  if (p < m_nLastPercent + 2) return false;
  m_nLastPercent = p;
  *percent = p;
  return true;
}

CProgramJob::CProgramJob(CJobOwner& owner, const CWorkerThread& worker, const CJobImage& image,
                         u32 password)
    : m_owner(owner), m_worker(worker), m_image(image), m_nPassword(password) {}

BOOL CProgramJob::Execute(const std::function<void()>& body) {
  const std::optional<int> failure = RunSteps(body);
  if (!failure) return TRUE;
  if (*failure == kFailComm || *failure == kFailVerify) Post(static_cast<WPARAM>(*failure), 0);
  return FALSE;
}

void CProgramJob::Fail(int code, const CString& text) { FailStep(code, text); }

void CProgramJob::Begin(CCommonInterface& backEnd) {
  m_nPageSize = backEnd.GetPageSize();
  // The page size bounds every copy into m_page, so it is checked before any page is filled.
  if (m_nPageSize <= 0 || m_nPageSize > kMaxPageSize) {
    Fail(kFailSetup, Formatted("Page Size %d Not Supported", m_nPageSize));
  }
  Post(kProgressStart, 0);
  const unsigned long long limit = backEnd.GetAddressSpaceSize();
  // Checked in whole pages because a partial last page is still written in full: start 0x1000 with
  // 1500 bytes and 1024-byte pages needs 0x1000 + 2048.
  if (!ImageFitsAddressSpace(m_image.m_nStartAddress, m_image.m_nImageSize, m_nPageSize, limit)) {
    CString text;
    text.Format("Address Range Fail! 0x%X + 0x%X > 0x%llX", m_image.m_nStartAddress,
                static_cast<unsigned>(m_image.m_nPageCount * m_nPageSize), limit);
    Fail(kFailSetup, text);
  }
}

void CProgramJob::HonourStopRequest() {
  if (m_worker.IsStopRequested()) Fail(kFailSetup);
}

bool CProgramJob::FillPage(int index, int* remaining) {
  const BYTE* src = m_image.m_buffer.data() + static_cast<size_t>(index) * m_nPageSize;
  // A page counts as full only while bytes remain after it, so the last page returns false even
  // when it is whole. A partial last page is padded with 0xFF: 1500 bytes in 1024-byte pages
  // leaves 476 image bytes followed by 548 bytes of 0xFF.
  if (*remaining > m_nPageSize) {
    std::memcpy(m_page, src, static_cast<size_t>(m_nPageSize));
    *remaining -= m_nPageSize;
    return true;
  }
  std::memset(m_page, 0xFF, static_cast<size_t>(m_nPageSize));
  std::memcpy(m_page, src, static_cast<size_t>(*remaining));
  *remaining = 0;
  return false;
}

void CProgramJob::ProgramOverCom(CCOMBase& com) {
  Post(kProgressEraseEnd, 100);
  if (com.IsPasswordRequired()) SendPasswordStep(com, m_nPassword);
  Post(kProgressUpdating, 10);

  CPercentRule percent;
  int remaining = m_image.m_nImageSize;
  for (int i = 0; i < m_image.m_nPageCount && remaining > 0; ++i) {
    HonourStopRequest();
    const u32 address = m_image.m_nStartAddress + static_cast<u32>(i * m_nPageSize);
    const bool fullPage = FillPage(i, &remaining);
    // Converted after filling and before both the write and the page checksum, so the checksums
    // cover the bytes as sent.
    com.ConvertPageByteOrder(m_page, m_nPageSize);
    // fullPage doubles as the retry flag, so only pages before the last are retried.
    if (!TryStep([&] { return com.SendWritePageCmd(address, m_page) == kStatusAck; }, fullPage, kRetrySleepMs)) {
      Fail(kFailComm, Formatted("Page Index %d Write Fail", i + 1));
    }
    int p = 0;
    if (percent.Next(i, m_image.m_nPageCount, &p)) Post(kProgressUpdating, p);
    UartCheckPage(com, i, address);
  }

  // Only an explicit checksum-fail reply ends the job here; any other reply goes on to the
  // after-write step.
  if (com.SendAllDataChecksumCmd(m_image.m_nStartAddress, m_image.m_buffer.data(),
                                 static_cast<u32>(m_image.m_nImageSize)) == kStatusChecksumFail) {
    Fail(kFailVerify, "Alll Data Checksum Fail");
  }
  if (!com.ProcessAfterEraseAndWrite()) Fail(kFailSetup, "ProcessAfterEraseAndWrite Fail");
  Post(kProgressUpdating, 100);
}

void CProgramJob::UartCheckPage(CCOMBase& com, int index, u32 address) {
  // The device answers in one of its two checksum forms: 0xFF XOR the bytes,
  // or the low byte of their sum.
  BYTE x = 0xFF;
  for (int k = 0; k < m_nPageSize; ++k) x ^= m_page[k];
  const u32 address16 = address & 0xFFFF;
  int status = com.SendPageChecksumCmd(address16, 1, x);
  if (status == kStatusChecksumOk) return;
  status = com.SendPageChecksumCmd(address16, 1,
                                   LOBYTE(GetByteSum(m_page, static_cast<u32>(m_nPageSize))));
  if (status == kStatusChecksumOk) return;
  // A checksum-fail reply is a verify failure; any other status that is not ok counts as a
  // communication failure.
  Fail(status == kStatusChecksumFail ? kFailVerify : kFailComm,
       Formatted("Page Index %d Write Checksum Fail", index + 1));
}

void CProgramJob::ResetTargetOverUsb() {
  if (ResetTargetByBoardIo(kStartResetLowMs, kStartResetSettleMs) != 0) Fail(kFailComm);
}

void CProgramJob::EraseOverUsb(CQvIcBase& ic) {
  Post(kProgressEraseBegin, 10);
  if (ic.EraseChip() != 0) Fail(kFailComm);
  Sleep(kEraseSettleMs);
  Post(kProgressEraseEnd, 100);
}

void CProgramJob::ProgramOverUsb(CQvIcBase& ic) {
  Post(kProgressUpdating, 10);
  CPercentRule percent;
  int remaining = m_image.m_nImageSize;
  const u32 length = static_cast<u32>(m_nPageSize);
  for (int i = 0; i < m_image.m_nPageCount && remaining > 0; ++i) {
    HonourStopRequest();
    const u32 address = m_image.m_nStartAddress + static_cast<u32>(i * m_nPageSize);
    const bool fullPage = FillPage(i, &remaining);
    // Any result but 0 fails, a negative one too.
    if (!TryStep([&] { return ic.WriteBlock(address, length, m_page) == 0; }, fullPage, kRetrySleepMs)) {
      Fail(kFailComm);
    }
    int p = 0;
    if (percent.Next(i, m_image.m_nPageCount, &p)) {
      // Keeps pages at least 20 ms apart, counting the time spent posting progress: a post that
      // takes 5 ms leaves a 15 ms sleep.
      const DWORD tick = GetTickCount();
      Post(kProgressUpdating, p);
      const DWORD spent = GetTickCount() - tick;
      if (spent < kUsbPagePaceMs) Sleep(kUsbPagePaceMs - spent);
    } else {
      Sleep(kUsbPagePaceMs);
    }
    if (!ic.VerifyBlock(m_page, address, length)) Fail(kFailVerify);
  }
  Post(kProgressUpdateFinished, 0);
  Sleep(kFinishedPauseMs);
  // Fails with kFailLate, which Execute does not post, even though every page is already written
  // and verified.
  if (ResetTargetByBoardIo(kFinalResetLowMs, 0) != 0) Fail(kFailLate);
  Post(kProgressUpdating, 100);
}
