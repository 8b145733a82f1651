/*
 * Implements the event as a flag under one mutex: Set wakes all waiters of a manual-reset event
 * and one otherwise, and a released wait clears an auto-reset flag.
 */
#include "platform/core/kernel_event.h"

#include <chrono>

#include "platform/core/clock.h"

namespace qv {

void KernelEvent::Set() {
  {
    std::lock_guard<std::mutex> lock(m_);
    signalled_ = true;
  }
  if (manual_) {
    cv_.notify_all();
  } else {
    cv_.notify_one();
  }
}

void KernelEvent::Reset() {
  std::lock_guard<std::mutex> lock(m_);
  signalled_ = false;
}

bool KernelEvent::Wait(DWORD ms) {
  std::unique_lock<std::mutex> lock(m_);
  auto ready = [this] { return signalled_; };
  bool got;
  if (ms == INFINITE) {
    cv_.wait(lock, ready);
    got = true;
  } else if (CurrentClock().IsVirtual()) {
    got = signalled_;
    if (!got) {
      // The lock is dropped while the virtual clock jumps ms ahead, so another thread's Set can
      // still land before the recheck.
      lock.unlock();
      CurrentClock().SleepMs(ms);
      lock.lock();
      got = signalled_;
    }
  } else {
    got = cv_.wait_for(lock, std::chrono::milliseconds(ms), ready);
  }
  if (got && !manual_) signalled_ = false;
  return got;
}

}  // namespace qv
