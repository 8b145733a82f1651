#include "platform/core/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

#include "platform/core/regular_file.h"

namespace qv {

namespace {

std::atomic<unsigned> g_serial{0};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The pid of name when it is one of prefix's temporary files
// ("<prefix><pid>-<serial>", both in decimal digits), else 0.
pid_t TemporaryOwner(const char* name, const std::string& prefix) {
  if (std::string_view(name).substr(0, prefix.size()) != prefix) return 0;
  const char* p = name + prefix.size();
  long long pid = 0;
  const char* digits = p;
  for (; *p >= '0' && *p <= '9'; ++p) {
    pid = pid * 10 + (*p - '0');
    if (pid > INT_MAX) return 0;
  }
  if (p == digits || *p++ != '-') return 0;
  const char* serial = p;
  while (*p >= '0' && *p <= '9') ++p;
  return p != serial && *p == '\0' ? static_cast<pid_t>(pid) : 0;
}

// A process that another user runs still counts: it cannot be signalled,
// but it exists.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// A process killed between writing its temporary file and the rename leaves
// that file for ever. The next save of the same file removes those whose
// process has gone: only names of exactly its own pattern, only regular files
// (a link is removed by nobody, and never followed), never one of this
// process or of one that still runs.
void RemoveStaleTemporaries(int folder, const std::string& name) {
  const std::string prefix = name + ".tmp-";
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name, prefix);
    if (owner <= 0 || owner == ::getpid() || ProcessRuns(owner)) continue;
    struct stat st {};
    if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      ::unlinkat(fd, entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

// A replacement keeps the replaced file's owner, group and mode, as far as
// the user may set them: root saving in another user's program folder
// leaves the settings theirs, so that their next run can still save them.
// A user who may not give a file away keeps the group where they are in it,
// and the mode always. EINVAL: an owner this user namespace cannot map.
bool KeepOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    if (errno != EPERM && errno != EINVAL) return false;
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM && errno != EINVAL) return false;
  }
  // After the owner, whose change clears the set-id bits.
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

bool ReplaceFileContents(const std::string& given, std::string_view bytes) {
  // Opened for writing, only to learn that it may be: the bytes go to a new
  // file beside it.
  RegularFile target = OpenRegular(given, O_WRONLY);
  const bool exists = target.result == FileOpen::kOpened;
  // A dangling link: replacing it would drop the link.
  if (!exists && (target.result != FileOpen::kMissing || !target.at.folder || target.at.throughLink)) return false;
  target.at.file.reset();
  const int folder = target.at.folder.get();
  const std::string& name = target.at.name;
  RemoveStaleTemporaries(folder, name);
  std::string temp;
  int fd = -1;
  // openat() rather than mkstemp(), so that a new file gets the umask's bits
  // without touching the process-wide umask.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_serial++);
    fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  bool ok = !exists || KeepOwnerAndMode(fd, target.st);
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::renameat(folder, temp.c_str(), folder, name.c_str()) == 0;
  if (!ok) ::unlinkat(folder, temp.c_str(), 0);
  return ok;
}

}  // namespace qv
