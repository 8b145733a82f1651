#include "platform/core/write_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>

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

std::optional<std::string> ReadLink(const std::string& link) {
  char target[PATH_MAX];
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof target) return std::nullopt;
  return std::string(target, static_cast<size_t>(n));
}

// A link that the user running the program may follow for a write: their
// own, or one of the owner of the folder that holds it.
bool MayFollow(const struct stat& link, const std::string& folder) {
  if (link.st_uid == ::geteuid()) return true;
  struct stat holder {};
  return ::stat(folder.empty() ? "/" : folder.c_str(), &holder) == 0 && holder.st_uid == link.st_uid;
}

}  // namespace

std::optional<std::string> FollowLinksForWriting(const std::string& given) {
  if (given.empty()) return std::nullopt;
  // What is resolved so far holds no link; "" is the root.
  std::string done;
  if (given[0] != '/') {
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd == nullptr) return std::nullopt;
    done = cwd;
    std::free(cwd);
    if (done == "/") done.clear();
  }
  std::deque<std::string> todo = Parts(given);
  int links = 0;
  while (!todo.empty()) {
    const std::string part = todo.front();
    todo.pop_front();
    if (part == ".") continue;
    if (part == "..") {
      done.resize(done.rfind('/') == std::string::npos ? 0 : done.rfind('/'));
      continue;
    }
    const std::string next = done + "/" + part;
    struct stat st {};
    if (::lstat(next.c_str(), &st) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) return std::nullopt;
      // Nothing there: the rest is still to be made, or the write fails.
      done = next;
      for (const std::string& rest : todo) done += "/" + rest;
      return done;
    }
    if (!S_ISLNK(st.st_mode)) {
      done = next;
      continue;
    }
    if (++links > kMaxLinks || !MayFollow(st, done)) return std::nullopt;
    const std::optional<std::string> target = ReadLink(next);
    if (!target) return std::nullopt;
    if ((*target)[0] == '/') done.clear();
    std::deque<std::string> inner = Parts(*target);
    todo.insert(todo.begin(), inner.begin(), inner.end());
  }
  return done.empty() ? std::string("/") : done;
}

}  // namespace qv
