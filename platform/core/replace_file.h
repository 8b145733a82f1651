#pragma once
// Replacing a file's contents so that a crash or a full disk never leaves a
// truncated file: the bytes go to a temporary file in the same folder, which
// is flushed to disk and then renamed over the target.

#include <string>
#include <string_view>

namespace qv {

// True when the whole of bytes is now the file's contents. On false the old
// file (if any) is untouched and no temporary file is left behind. An existing
// file keeps its owner, group and mode, as far as the user may set them (an
// ordinary user keeps the mode, and the group where they are in it); a new
// one gets 0644 less the umask. A path through a symbolic link replaces the
// regular file the link names, when a write may follow the link
// (path_walk.h); the temporary file is made, and renamed, in the folder that
// the walk opened. Refused (false, nothing touched): a FIFO, a device, a
// folder, a link that names nothing or that a write may not follow, and a
// file whose mode bits forbid writing, for root too.
// Temporary files of the same name that a process killed before its rename
// left behind are removed on the way.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace qv
