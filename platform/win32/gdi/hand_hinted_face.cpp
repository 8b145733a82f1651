// The files behind the crisp faces. Liberation Sans comes in two Debian
// packages under one family and foundry: 2.x (fonts-liberation2), which
// fontconfig prefers, is hinted by an automatic hinter whose monochrome
// digits are misshapen at the dialogs' sizes ("0" at 11-13 pixels has a
// one-pixel spur on both sides at mid-height, so "1000" reads as a
// struck-through "1ooo"); 1.07 (fonts-liberation) carries instructions made
// by hand for black-and-white screens, and draws them as clean shapes, on
// the same advances. Without 1.07's files the family stays 2.x.

#include <mutex>

#include <QFontDatabase>
#include <QStandardPaths>

#include "platform/win32/gdi/gdi_internal.h"

namespace qv::gdi {

void UseHandHintedLiberationSans() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A font of an application takes the place of the system's one of the
    // same family and style only once the system's fonts are in: before,
    // populating the database would put 2.x back.
    QFontDatabase::families();
    for (const char* style : {"Regular", "Bold", "Italic", "BoldItalic"}) {
      const QString file = QStandardPaths::locate(
          QStandardPaths::GenericDataLocation,
          QStringLiteral("fonts/truetype/liberation/LiberationSans-%1.ttf").arg(QLatin1String(style)));
      if (!file.isEmpty()) QFontDatabase::addApplicationFont(file);
    }
  });
}

}  // namespace qv::gdi
