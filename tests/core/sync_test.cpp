/*
 * Tests the platform's Win32-style synchronisation layer: events, a virtual clock, and the
 * single-instance lock. The event tests cover manual and auto reset, named events shared within
 * the process, waking from another thread, and handles that are not events. Under
 * ScopedVirtualClock, Sleep and timed-out waits move GetTickCount forward at once instead of
 * blocking. RuntimeDir swaps XDG_RUNTIME_DIR for one scope and restores it, so it must exist
 * before PathFor is called or a lock is built. The last test runs a table of cases in order;
 * before each case it clears the lock path, and after each it drops any holder, so every case
 * starts from an empty spot.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/sync.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(Events, ManualResetStaysSignalledUntilReset) {
  HANDLE e = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
  SetEvent(e);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  ResetEvent(e);
  // The 10 ms timed wait shows that the reset also holds for a real wait, not only for a
  // zero-timeout poll.
  EXPECT_EQ(WaitForSingleObject(e, 10), WAIT_TIMEOUT);
  CloseHandle(e);
}

TEST(Events, AutoResetReleasesOneWait) {
  // The event is auto-reset and created signalled, so the first wait uses up the signal and the
  // second zero-timeout wait finds none.
  HANDLE e = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
  CloseHandle(e);
}

TEST(Events, NamedEventIsSharedWithinTheProcess) {
  // The first create of a name reports ERROR_SUCCESS; a second create of the same name reports
  // ERROR_ALREADY_EXISTS and returns the same handle value, which then needs one close per create.
  HANDLE a = CreateEventA(nullptr, TRUE, FALSE, "TouchEvent");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE b = CreateEventA(nullptr, TRUE, FALSE, "TouchEvent");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(a, b);
  SetEvent(a);
  CloseHandle(a);
  // The second holder keeps the object alive and signalled.
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);
  CloseHandle(b);
  // The handle needed a close per open: now it is stale.
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(CloseHandle(b), FALSE);
  // With both opens closed, the name is free again: this makes a new, unsignalled object whose
  // handle differs from the first.
  HANDLE c = CreateEventA(nullptr, TRUE, FALSE, "TouchEvent");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_NE(c, a);
  EXPECT_EQ(WaitForSingleObject(c, 0), WAIT_TIMEOUT);
  CloseHandle(c);
}

TEST(Events, WaitWakesWhenAnotherThreadSets) {
  HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  // The event is auto-reset and starts unsignalled. Whether the thread sets it before or after the
  // wait begins, the signal stays until a waiter takes it, so the 5000 ms wait returns
  // WAIT_OBJECT_0 either way.
  std::thread t([e] { SetEvent(e); });
  EXPECT_EQ(WaitForSingleObject(e, 5000), WAIT_OBJECT_0);
  t.join();
  CloseHandle(e);
}

TEST(Events, NotAnEventFailsTheWait) {
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_FALSE(SetEvent(nullptr));
}

TEST(VirtualTime, SleepsAndTimedOutWaitsAdvanceTheClockAtOnce) {
  // While vc lives, time is virtual: Sleep(2500) adds exactly 2500, a wait that times out adds its
  // full 500 (3000 in total), and a wait met at once adds nothing.
  qv::ScopedVirtualClock vc;
  DWORD start = GetTickCount();
  Sleep(2500);
  EXPECT_EQ(GetTickCount() - start, 2500u);
  HANDLE e = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(e, 500), WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount() - start, 3000u);
  SetEvent(e);
  EXPECT_EQ(WaitForSingleObject(e, 500), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount() - start, 3000u);
  CloseHandle(e);
}

// Locks with the same name exclude each other until Release, so the third lock can be acquired
// only after first.Release().
TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstReleases) {
  qv::InstanceLock first("QvTPToolTest");
  ASSERT_TRUE(first.Acquired());
  qv::InstanceLock second("QvTPToolTest");
  EXPECT_FALSE(second.Acquired());
  first.Release();
  qv::InstanceLock third("QvTPToolTest");
  EXPECT_TRUE(third.Acquired());
}

// $XDG_RUNTIME_DIR set to value (unset for nullptr) while the object lives.
class RuntimeDir {
 public:
  // Saves the current value before changing it, so the destructor can put it back, or unset the
  // variable if it had none.
  explicit RuntimeDir(const char* value) {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
    if (value != nullptr) {
      ::setenv("XDG_RUNTIME_DIR", value, 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }
  ~RuntimeDir() {
    if (old_) {
      ::setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }
  RuntimeDir(const RuntimeDir&) = delete;
  RuntimeDir& operator=(const RuntimeDir&) = delete;

 private:
  // Empty when the variable was unset at construction, which is not the same as being set to "".
  std::optional<std::string> old_;
};

TEST(InstanceLock, LivesInTheRuntimeFolderElsePerUserInTmp) {
  // The fallback path includes the effective uid; for uid 1000 it is /tmp/QvTPTool-1000.lock.
  const std::string perUser = "/tmp/QvTPTool-" + std::to_string(::geteuid()) + ".lock";
  {
    RuntimeDir dir("/run/user/5");
    EXPECT_EQ(qv::InstanceLock::PathFor("QvTPTool"), "/run/user/5/QvTPTool.lock");
  }
  {
    RuntimeDir dir(nullptr);
    EXPECT_EQ(qv::InstanceLock::PathFor("QvTPTool"), perUser);
  }
  {
    // An empty value falls back to the per-user path, just as an unset one does.
    RuntimeDir dir("");
    EXPECT_EQ(qv::InstanceLock::PathFor("QvTPTool"), perUser);
  }
}

// Only a lock that another holder has counts as taken; whatever else stands
// in the way of the lock file leaves the lock unavailable, not taken.
TEST(InstanceLock, OnlyALockHeldElsewhereCountsAsTaken) {
  using State = qv::InstanceLock::State;
  qv::TempFolder runtime;
  ASSERT_TRUE(runtime.Ok());
  // Points the runtime folder at a fresh temporary folder, so PathFor gives a path inside it that
  // the cases can fill.
  RuntimeDir dir(runtime.path().c_str());
  const std::string path = qv::InstanceLock::PathFor("QvTPTool");
  // Set only by the "held by another instance" case, and reset after every case, so its lock is
  // held only while that case is checked.
  std::unique_ptr<qv::InstanceLock> holder;
  struct Case {
    const char* what;
    std::function<void()> make;
    State expected;
  };
  const Case cases[] = {
      {"nothing there", [] {}, State::kAcquired},
      {"a lock file left by an instance that ended", [&] { runtime.Put("QvTPTool.lock", ""); }, State::kAcquired},
      {"held by another instance",
       [&] {
         holder = std::make_unique<qv::InstanceLock>("QvTPTool");
         ASSERT_TRUE(holder->Acquired());
       },
       State::kHeldElsewhere},
      {"a folder in its place", [&] { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }, State::kUnavailable},
      {"a FIFO in its place", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, State::kUnavailable},
      {"a link in its place",
       [&] {
         runtime.Put("elsewhere", "");
         ASSERT_EQ(::symlink(runtime.File("elsewhere").c_str(), path.c_str()), 0);
       },
       State::kUnavailable},
      {"another user's file",
       [&] {
         runtime.Put("QvTPTool.lock", "");
         // Root opens any file: the owner must decide. An ordinary user
         // cannot give a file away, but meets the same refusal in the open.
         if (::geteuid() == 0) {
           ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
         } else {
           ASSERT_EQ(::chmod(path.c_str(), 0), 0);
         }
       },
       State::kUnavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes whatever the previous case left at the path (a file, folder, FIFO or link) before
    // the next case builds its own.
    std::filesystem::remove_all(path);
    // An ASSERT inside a case's lambda returns only from that lambda: the failure is reported and
    // the loop goes on.
    c.make();
    {
      // This lock is scoped to end before holder.reset(), so it is released first.
      qv::InstanceLock lock("QvTPTool");
      EXPECT_EQ(lock.GetState(), c.expected);
      EXPECT_EQ(lock.Acquired(), c.expected == State::kAcquired);
    }
    holder.reset();
  }
}

}  // namespace
