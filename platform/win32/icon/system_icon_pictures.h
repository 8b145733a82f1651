#pragma once
// The pictures of the system's icons (the message icons error, question,
// warning and information, and the application icon that a window shows
// where its program gives none) in the classic look: drawn here, shape by
// shape.

#include <QImage>

namespace qv::win32 {

enum class SystemIconKind { kError, kQuestion, kWarning, kInformation, kApplication };

// The icon at `size` x `size` pixels (32 is the standard size): opaque
// pixels and fully transparent ones only, as an icon's mask holds them.
QImage SystemIconPicture(SystemIconKind kind, int size);

}  // namespace qv::win32
