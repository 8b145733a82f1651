#include "platform/core/path_walk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <optional>

namespace qv {

namespace {

// As the kernel's limit on links followed in one path walk.
constexpr int kMaxLinks = 40;

std::deque<std::string> Parts(const std::string& path) {
  std::deque<std::string> parts;
  size_t begin = 0;
  while (begin <= path.size()) {
    const size_t end = path.find('/', begin);
    const size_t stop = end == std::string::npos ? path.size() : end;
    if (stop > begin) parts.push_back(path.substr(begin, stop - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return parts;
}

UniqueFd OpenFolder(const char* path) { return UniqueFd(::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC)); }

// The target of the link that link (an O_PATH descriptor of the link itself)
// is: read from that very link, not from a name that may name another one
// by now.
std::optional<std::string> ReadLink(int link) {
  char target[PATH_MAX];
  const ssize_t n = ::readlinkat(link, "", target, sizeof target);
  if (n < 0) return std::nullopt;
  if (n == 0 || static_cast<size_t>(n) >= sizeof target) {
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  return std::string(target, static_cast<size_t>(n));
}

bool MayFollow(Links links, const struct stat& link, int folder) {
  if (links == Links::kAny || link.st_uid == ::geteuid()) return true;
  struct stat holder {};
  return ::fstat(folder, &holder) == 0 && holder.st_uid == link.st_uid;
}

}  // namespace

PathEnd WalkPath(const std::string& path, int flags, mode_t mode, Links links) {
  PathEnd end;
  if (path.empty()) {
    end.error = ENOENT;
    return end;
  }
  UniqueFd folder = OpenFolder(path[0] == '/' ? "/" : ".");
  std::deque<std::string> todo = Parts(path);
  // "/" itself.
  if (todo.empty()) todo.push_back(".");
  int followed = 0;
  bool throughLink = false;
  while (folder) {
    const std::string part = std::move(todo.front());
    todo.pop_front();
    const bool last = todo.empty();
    if (last) {
      UniqueFd file(::openat(folder.get(), part.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
      // O_NOFOLLOW refuses a link with ELOOP; anything else ends the walk.
      if (file || errno != ELOOP) {
        end.error = file ? 0 : errno;
        end.folder = std::move(folder);
        end.name = part;
        end.file = std::move(file);
        end.throughLink = throughLink;
        return end;
      }
    }
    UniqueFd node(::openat(folder.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!node || ::fstat(node.get(), &st) != 0) break;
    if (S_ISLNK(st.st_mode)) {
      if (++followed > kMaxLinks) {
        errno = ELOOP;
        break;
      }
      if (!MayFollow(links, st, folder.get())) {
        errno = EACCES;
        break;
      }
      const std::optional<std::string> target = ReadLink(node.get());
      if (!target) break;
      if ((*target)[0] == '/') folder = OpenFolder("/");
      std::deque<std::string> inner = Parts(*target);
      if (inner.empty()) inner.push_back(".");
      todo.insert(todo.begin(), inner.begin(), inner.end());
      throughLink = throughLink || last;
      continue;
    }
    if (last) {
      // A link a moment ago, something else now: open it afresh, within the
      // bound on links so that a swap without end cannot hold the walk.
      if (++followed > kMaxLinks) {
        errno = ELOOP;
        break;
      }
      todo.push_front(part);
      continue;
    }
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      break;
    }
    folder = std::move(node);
  }
  end.error = errno;
  return end;
}

}  // namespace qv
