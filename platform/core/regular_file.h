#pragma once
// The files the program reads or writes (settings, images, the run log) must
// be regular files, as they are on Windows: a FIFO would hold a read up for
// ever, a device would be read without end or replaced by a plain file, and
// a folder opens on Linux. The path is walked with folder descriptors
// (path_walk.h): a read follows every symbolic link, a write only the links
// that the protected-symlink rule follows.

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "platform/core/path_walk.h"

namespace qv {

enum class FileOpen {
  kOpened,
  kMissing,  // nothing at the path (or a path through a missing folder)
  kRefused,  // not a regular file, behind a link a write may not follow, or it does not open
};

struct RegularFile {
  FileOpen result = FileOpen::kRefused;
  // Where the walk ended; at.file is open when result is kOpened.
  PathEnd at;
  // The file's status, when result is kOpened.
  struct stat st {};
};

// Opens path when it is a regular file: with O_NONBLOCK, so that the open
// itself never waits on a FIFO or a device, then fstat decides. access holds
// the open flags (O_RDONLY, or O_WRONLY or O_RDWR, which make it a write;
// with O_CREAT a missing file is created with mode 0644). A file whose mode
// bits forbid writing (no write bit at all: a read-only file) is refused for
// a write, for root too, as Windows refuses to write one. The descriptor is
// blocking again on return.
RegularFile OpenRegular(const std::string& path, int access);

// The same for callers that want only the descriptor: -1 unless *result is
// kOpened; st (when given) receives the file's status.
int OpenRegularFile(const std::string& path, FileOpen* result, struct stat* st = nullptr,
                    int access = O_RDONLY);

// The whole of a regular file into bytes (cleared otherwise).
FileOpen ReadRegularFile(const std::string& path, std::string& bytes);

}  // namespace qv
