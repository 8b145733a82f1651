#pragma once
// Where a write through a path lands. A symbolic link is followed only when
// it belongs to the user running the program or to the owner of the folder
// that holds it, as the kernel's protected-symlink rule has it for sticky
// folders: run by root from a folder that others may write, a link planted
// there by another user must not make the program overwrite any file.

#include <optional>
#include <string>

namespace qv {

// The path that a write to given reaches, free of links, every link on the
// way (in its folders too) followed under the rule above. A missing last part
// (a file still to be made) or a missing folder is no error here; the write
// itself then creates or fails. nullopt when a link on the way belongs to
// someone else, cannot be read, or the links go round for ever.
std::optional<std::string> FollowLinksForWriting(const std::string& given);

}  // namespace qv
