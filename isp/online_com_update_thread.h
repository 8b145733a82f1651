#pragma once
// The command-line mode's worker: its job setter chooses and creates the back
// end from the IC type's section of config.ini; the serial job looks for the
// target on every present port, the USB job opens the bridge itself. The
// programming steps are the Write page's.

#include <functional>

#include "isp/back_end_choice.h"
#include "isp/job_image.h"
#include "isp/job_owner.h"
#include "isp/program_worker.h"
#include "platform/core/cstring.h"

class COnlineComUpdateThread : public CProgramWorker {
 public:
  // Fills flags[i] = 1 for each present port COM(i+1); returns the count.
  using PortProbe = std::function<int(u32 flags[128])>;

  // Whole file after header and skip, or the address range start..end.
  static constexpr int kModeWholeFile = 5;
  static constexpr int kModeRange = 4;

  explicit COnlineComUpdateThread(CJobOwner* owner);
  ~COnlineComUpdateThread() override;

  // Creates the IC type's back end into the engine's pointers (an earlier one
  // is deleted), then loads the image and queues the job. Queues nothing when
  // the file does not open, leaves no byte after header, trailer and skip, the
  // range lies outside it, or the mode is neither 5 nor 4.
  void SetJob(const CString& section, const CString& path, int mode, u32 start, u32 end,
              u32 baudRate, u32 skip, u32 password);
  // SetJob's first step alone, for a job refused before its image is read:
  // deletes the engine's back ends and makes the IC type's in their place,
  // keeping the type's choice for the bridge set-up; queues nothing.
  void InstallBackEnd(const CString& section);

  BOOL UpdateOverCom() override;
  BOOL UpdateOverUsb() override;

  // The port presence probe of the serial job; ProbeComPorts unless replaced.
  void SetPortProbe(PortProbe probe) { m_portProbe = std::move(probe); }

  // The job's image, as the setter stored it.
  const CJobImage& Image() const { return m_image; }

 private:
  BOOL LoadImage(int mode, u32 start, u32 end, u32 skip);
  // The job flag lowered, the owner re-enabled and its Close button shown,
  // on every path.
  BOOL Finish(BOOL completed);
  // The bridge set-up of an opened bridge, with the slave address we choose.
  void SetUpBridge();

  CJobOwner* m_pOwner;
  PortProbe m_portProbe;
  CBackEndChoice m_choice;
  CString m_strPath;
  CJobImage m_image;
  u32 m_nPassword = 0;
  u32 m_nBaudRate = 0;
};
