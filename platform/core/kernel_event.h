#pragma once
// The object behind an event handle: a signalled state that threads wait on.

#include <condition_variable>
#include <mutex>

#include "platform/core/wintypes.h"

namespace qv {

class KernelEvent {
 public:
  KernelEvent(bool manualReset, bool initialState) : manual_(manualReset), signalled_(initialState) {}

  void Set();
  void Reset();
  // True when signalled within ms (INFINITE: no limit); an auto-reset event
  // is reset by the wait it releases. Under a virtual clock a wait that
  // would time out advances the clock instead.
  bool Wait(DWORD ms);

 private:
  const bool manual_;
  std::mutex m_;
  std::condition_variable cv_;
  bool signalled_;
};

}  // namespace qv
