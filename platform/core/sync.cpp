#include "platform/core/sync.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/handle_table.h"
#include "platform/core/kernel_event.h"

namespace {

thread_local DWORD t_lastError = 0;

// What an event handle names. A named event opened again by name gives back
// its handle, so a handle counts its opens and stays valid until it has been
// closed as often; the name is free again from then on.
struct EventEntry {
  EventEntry(bool manualReset, bool initialState, std::string eventName)
      : event(manualReset, initialState), name(std::move(eventName)) {}

  qv::KernelEvent event;
  const std::string name;  // empty for an unnamed event
  int opens = 1;           // guarded by Names::m
};

// The table holds each entry shared, so that a thread waiting on an event
// keeps it alive while another thread closes its handle.
using EventTable = qv::HandleTable<HANDLE, EventEntry>;
EventTable& Events() {
  static auto* table = new EventTable(qv::HandleKind::kEvent);
  return *table;
}

// The named events, and the lock that orders every open and close.
struct Names {
  std::mutex m;
  std::unordered_map<std::string, HANDLE> handles;
};
Names& NameTable() {
  static auto* n = new Names;
  return *n;
}

// The entry of a live handle; nullptr with ERROR_INVALID_HANDLE otherwise.
std::shared_ptr<EventEntry> Find(HANDLE h) {
  std::shared_ptr<EventEntry> entry = Events().Find(h);
  if (!entry) t_lastError = ERROR_INVALID_HANDLE;
  return entry;
}

}  // namespace

HANDLE CreateEventA(void*, BOOL bManualReset, BOOL bInitialState, const char* lpName) {
  const std::string name = lpName != nullptr ? lpName : "";
  Names& n = NameTable();
  std::lock_guard<std::mutex> lock(n.m);
  if (!name.empty()) {
    auto it = n.handles.find(name);
    if (it != n.handles.end()) {
      ++Events().Find(it->second)->opens;
      t_lastError = ERROR_ALREADY_EXISTS;
      return it->second;
    }
  }
  const HANDLE h = Events().Add(std::make_shared<EventEntry>(bManualReset != 0, bInitialState != 0, name));
  if (h == nullptr) {
    t_lastError = ERROR_NOT_ENOUGH_MEMORY;
    return nullptr;
  }
  if (!name.empty()) n.handles[name] = h;
  t_lastError = ERROR_SUCCESS;
  return h;
}

BOOL SetEvent(HANDLE h) {
  const std::shared_ptr<EventEntry> entry = Find(h);
  if (!entry) return FALSE;
  entry->event.Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE h) {
  const std::shared_ptr<EventEntry> entry = Find(h);
  if (!entry) return FALSE;
  entry->event.Reset();
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE h, DWORD ms) {
  const std::shared_ptr<EventEntry> entry = Find(h);
  if (!entry) return WAIT_FAILED;
  return entry->event.Wait(ms) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE h) {
  Names& n = NameTable();
  std::lock_guard<std::mutex> lock(n.m);
  const std::shared_ptr<EventEntry> entry = Find(h);
  if (!entry) return FALSE;
  if (--entry->opens > 0) return TRUE;
  Events().Remove(h);
  if (!entry->name.empty()) n.handles.erase(entry->name);
  return TRUE;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

namespace qv {

std::string InstanceLock::PathFor(const std::string& name) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir != nullptr && *dir != '\0') return std::string(dir) + "/" + name + ".lock";
  return "/tmp/" + name + "-" + std::to_string(::geteuid()) + ".lock";
}

InstanceLock::InstanceLock(const std::string& name) {
  // Not through a link, never waiting on a FIFO, and only a regular file of
  // our own: anyone may have put something at a name in /tmp.
  const std::string path = PathFor(name);
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    Release();
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    Release();
    if (held) state_ = State::kHeldElsewhere;
    return;
  }
  state_ = State::kAcquired;
}

InstanceLock::~InstanceLock() { Release(); }

void InstanceLock::Release() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  state_ = State::kUnavailable;
}

}  // namespace qv
