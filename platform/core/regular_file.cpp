/*
 * Opens files through WalkPath and keeps only regular ones: OpenRegular walks and checks,
 * OpenRegularFile passes its descriptor to a caller that must close it, and ReadRegularFile reads
 * through one to the end.
 */
#include "platform/core/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace qv {

RegularFile OpenRegular(const std::string& path, int access) {
  RegularFile f;
  const bool writes = (access & (O_WRONLY | O_RDWR)) != 0;
  f.at = WalkPath(path, access, 0644, writes ? Links::kOwnOrFolderOwners : Links::kAny);
  if (!f.at.file) {
    // Nothing at the path maps to kMissing; ELOOP, EACCES and any other error map to kRefused.
    f.result = f.at.error == ENOENT || f.at.error == ENOTDIR ? FileOpen::kMissing : FileOpen::kRefused;
    return f;
  }
  const int fd = f.at.file.get();
  const int flags = ::fcntl(fd, F_GETFL);
  // The walk added O_NONBLOCK; it is cleared only once fstat shows a regular file, and any failed
  // check closes the descriptor with result still kRefused.
  if (::fstat(fd, &f.st) != 0 || !S_ISREG(f.st.st_mode) || (writes && (f.st.st_mode & 0222) == 0) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    f.at.file.reset();
    return f;
  }
  f.result = FileOpen::kOpened;
  return f;
}

int OpenRegularFile(const std::string& path, FileOpen* result, struct stat* st, int access) {
  RegularFile f = OpenRegular(path, access);
  *result = f.result;
  if (st != nullptr) *st = f.st;
  return f.at.file.release();
}

FileOpen ReadRegularFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  FileOpen result = FileOpen::kRefused;
  const int fd = OpenRegularFile(path, &result);
  if (fd < 0) return result;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof(chunk));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      bytes.clear();
      return FileOpen::kRefused;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return FileOpen::kOpened;
}

}  // namespace qv
