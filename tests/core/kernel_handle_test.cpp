// Event handles as ids in a table: a handle that is closed, 0 or made up
// fails as on Windows and never reaches freed memory, also while another
// thread waits on it.

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/sync.h"

namespace {

// Makes a manual-reset, signalled event and closes it, returning the handle value that is now
// stale; the EXPECT reports a failed close in the calling test.
HANDLE ClosedEvent() {
  HANDLE e = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  EXPECT_TRUE(CloseHandle(e));
  return e;
}

TEST(KernelHandles, AStaleHandleFailsEveryCallWithInvalidHandle) {
  struct Call {
    const char* what;
    std::function<DWORD(HANDLE)> call;
    DWORD failed;
  };
  // Each call paired with the value it returns on failure, since CloseHandle, SetEvent and
  // ResetEvent fail with FALSE while waits fail with WAIT_FAILED.
  const Call calls[] = {
      {"CloseHandle", [](HANDLE h) { return static_cast<DWORD>(CloseHandle(h)); }, static_cast<DWORD>(FALSE)},
      {"WaitForSingleObject", [](HANDLE h) { return WaitForSingleObject(h, 0); }, WAIT_FAILED},
      {"WaitForSingleObject INFINITE", [](HANDLE h) { return WaitForSingleObject(h, INFINITE); }, WAIT_FAILED},
      {"SetEvent", [](HANDLE h) { return static_cast<DWORD>(SetEvent(h)); }, static_cast<DWORD>(FALSE)},
      {"ResetEvent", [](HANDLE h) { return static_cast<DWORD>(ResetEvent(h)); }, static_cast<DWORD>(FALSE)},
  };
  struct Stale {
    const char* what;
    std::function<HANDLE()> make;
  };
  const Stale stales[] = {
      {"closed", ClosedEvent},
      {"0", [] { return HANDLE{}; }},
      {"INVALID_HANDLE_VALUE", [] { return INVALID_HANDLE_VALUE; }},
      {"never given out", [] {
         HANDLE live = CreateEventA(nullptr, TRUE, TRUE, nullptr);
         CloseHandle(live);
         return reinterpret_cast<HANDLE>(reinterpret_cast<std::uintptr_t>(live) + 1);
       }},
  };
  for (const Stale& stale : stales) {
    for (const Call& c : calls) {
      SCOPED_TRACE(std::string(stale.what) + " handle, " + c.what);
      // Each check makes its own stale handle, so a closed handle is freshly closed for every
      // call.
      const HANDLE h = stale.make();
      // Clearing the error first proves the failing call itself set ERROR_INVALID_HANDLE.
      SetLastError(ERROR_SUCCESS);
      EXPECT_EQ(c.call(h), c.failed);
      EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
  }
}

TEST(KernelHandles, ASecondCloseFailsAndTheFirstCloseSucceeds) {
  HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(CloseHandle(e), TRUE);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(CloseHandle(e), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(KernelHandles, AClosedHandleIsNeverGivenOutAgain) {
  std::set<HANDLE> seen;
  HANDLE closed = ClosedEvent();
  seen.insert(closed);
  for (int i = 0; i < 1000; ++i) {
    // Odd rounds use a named event, so both named and unnamed creation must issue handles distinct
    // from each other and from the closed one.
    HANDLE e = CreateEventA(nullptr, TRUE, TRUE, i % 2 ? "KernelHandlesReused" : nullptr);
    EXPECT_TRUE(seen.insert(e).second) << "handle given out twice at " << i;
    EXPECT_EQ(CloseHandle(e), TRUE);
  }
  EXPECT_EQ(WaitForSingleObject(closed, 0), WAIT_FAILED);
}

TEST(KernelHandles, EveryWaiterOnAManualResetEventWakesWhenAnotherThreadSetsIt) {
  // Manual reset matters: the one SetEvent must release all four waiters, and because the event
  // stays signalled, a thread that starts waiting only after SetEvent still returns WAIT_OBJECT_0
  // instead of hanging the join.
  HANDLE e = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::vector<DWORD> results(4, WAIT_FAILED);
  std::vector<std::thread> waiters;
  for (DWORD& result : results) waiters.emplace_back([e, &result] { result = WaitForSingleObject(e, INFINITE); });
  EXPECT_EQ(SetEvent(e), TRUE);
  for (std::thread& t : waiters) t.join();
  EXPECT_EQ(results, std::vector<DWORD>(4, WAIT_OBJECT_0));
  EXPECT_EQ(CloseHandle(e), TRUE);
}

TEST(KernelHandles, OfTwoThreadsClosingOneHandleOnlyOneSucceeds) {
  HANDLE e = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  BOOL results[2] = {};
  std::thread a([&] { results[0] = CloseHandle(e); });
  std::thread b([&] { results[1] = CloseHandle(e); });
  a.join();
  b.join();
  // CloseHandle gives TRUE or FALSE, so a sum of TRUE means exactly one thread closed the handle.
  EXPECT_EQ(results[0] + results[1], TRUE);
}

// A clock whose timed waits hold until the test lets them go, so that the
// test acts while a wait is surely in progress.
class HeldClock : public qv::Clock {
 public:
  std::uint64_t NowMs() override { return 1000; }
  bool IsVirtual() const override { return true; }
  // Marks a sleeper present, wakes AwaitSleeper, then blocks until Release, all under the one
  // mutex and condition variable.
  void SleepMs(DWORD) override {
    std::unique_lock<std::mutex> lock(m_);
    sleeping_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return released_; });
  }
  // Returns only once some thread is inside SleepMs, that is, once a timed wait is truly under
  // way.
  void AwaitSleeper() {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [this] { return sleeping_; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_);
    released_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool sleeping_ = false;
  bool released_ = false;
};

// The waiter is held inside its 500 ms wait while the handle is closed; once released it must
// report a timeout rather than fail or touch freed memory, and later waits on the handle fail.
TEST(KernelHandles, AWaitInProgressOutlivesACloseOnAnotherThread) {
  HeldClock clock;
  qv::SetClock(&clock);
  HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  DWORD result = WAIT_FAILED;
  std::thread waiter([&] { result = WaitForSingleObject(e, 500); });
  clock.AwaitSleeper();
  EXPECT_EQ(CloseHandle(e), TRUE);
  clock.Release();
  waiter.join();
  // The default clock is restored only after the waiter has finished with the held one.
  qv::SetClock(nullptr);
  EXPECT_EQ(result, WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_FAILED);
}

}  // namespace
