#pragma once
// Opening a path so that what is checked is what is opened. The path is
// walked a part at a time from folder descriptors (openat with O_NOFOLLOW),
// and a symbolic link is judged and read through a descriptor of the link
// itself: a folder of the path that another user swaps for a link between
// a check and an open is never gone through unjudged, as it would be by
// checking the path first and opening it by name afterwards.

#include <sys/types.h>

#include <string>

#include "platform/core/unique_fd.h"

namespace qv {

// The symbolic links a walk follows.
enum class Links {
  // Every link, as the kernel follows them for an open.
  kAny,
  // Only a link that belongs to the user running the program or to the owner
  // of the folder that holds it: the kernel's protected-symlink rule, kept in
  // every folder and not only in sticky ones. Run by root from a program
  // folder that others may write, a link planted there by another user must
  // never make the program write a file elsewhere.
  kOwnOrFolderOwners,
};

// Where a walk ended.
struct PathEnd {
  // 0 when the last part opened; else the errno of the walk or of that
  // open: ENOENT or ENOTDIR for nothing there (a missing last part, or a
  // missing folder on the way), EACCES for a link the rule does not follow,
  // ELOOP for more than 40 links.
  int error = 0;
  // The folder that holds the last part (an O_PATH descriptor), when the
  // walk reached it, whether or not it opened.
  UniqueFd folder;
  // The last part's name in folder: never a link.
  std::string name;
  // The last part, opened.
  UniqueFd file;
  // The path's own last part was a link and name comes from its target: a
  // missing name is then what a dangling link names.
  bool throughLink = false;
};

// Walks path (relative to the working folder unless it begins with '/')
// with folder descriptors, following links under the rule, ".." to the
// parent of the folder reached, at most 40 links in all as the kernel does,
// and opens the last part with flags (O_NOFOLLOW, O_NONBLOCK, O_NOCTTY and
// O_CLOEXEC added: the open itself never waits on a FIFO or a device; mode
// for a file O_CREAT makes).
PathEnd WalkPath(const std::string& path, int flags, mode_t mode, Links links);

}  // namespace qv
