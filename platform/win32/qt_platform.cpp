/*
 * Predicts, before Qt starts, which platform plugins QGuiApplication will try and whether a plugin
 * for each can be found on disk. QtPlatformOrder reads QT_QPA_PLATFORM, or guesses from the
 * session's environment when it is unset or empty. HasQtPlatformPlugin searches
 * QT_QPA_PLATFORM_PLUGIN_PATH and then the "platforms" folder under each Qt library path, reading
 * every file's embedded plugin metadata through OffersPlatform. Nothing is cached, so each call
 * reads the environment and the folders again.
 */
#include "platform/win32/qt_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <cstring>

namespace qv::win32 {

namespace {

// The IID a plugin's metadata must carry to count as a platform integration plugin; every other
// plugin in the folder is passed over.
constexpr char kPlatformInterface[] = "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3";

// Qt names its platforms by the plugins' keys, not by their file names.
bool OffersPlatform(const QString& file, const QString& name) {
  // A file that is not a Qt plugin gives empty metadata, whose missing IID fails the next test.
  const QJsonObject meta = QPluginLoader(file).metaData();
  if (meta.value(QStringLiteral("IID")).toString() != QLatin1String(kPlatformInterface)) return false;
  // A plugin can offer several platforms; its keys are compared without case, so a key "XCB"
  // matches the name "xcb".
  const QJsonArray keys = meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
  for (const QJsonValue& key : keys) {
    if (key.toString().compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool FolderOffersPlatform(const QString& folder, const QString& name) {
  const QDir dir(folder);
  // Only plain files are read, and the search stops at the first that offers the platform; a
  // folder that does not exist lists nothing and gives false.
  for (const QString& file : dir.entryList(QDir::Files)) {
    if (OffersPlatform(dir.filePath(file), name)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> QtPlatformOrder() {
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  // With no choice made: wayland then xcb when WAYLAND_DISPLAY is set at all or XDG_SESSION_TYPE
  // is exactly "wayland", else xcb alone.
  if (chosen == nullptr || *chosen == '\0') {
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr || (session && std::strcmp(session, "wayland") == 0);
    if (wayland) return {"wayland", "xcb"};
    return {"xcb"};
  }
  // "name:argument:...;name..."
  std::vector<std::string> order;
  // Each entry keeps only its name before the first ':', lower-cased: "wayland:foo;XCB" gives
  // {"wayland", "xcb"}. Empty entries are dropped, so a value of ";;" gives an empty order.
  for (const QString& entry : QString::fromLocal8Bit(chosen).split(u';', Qt::SkipEmptyParts)) {
    const QStringList parts = entry.split(u':', Qt::SkipEmptyParts);
    if (!parts.isEmpty()) order.push_back(parts.first().toLower().toStdString());
  }
  return order;
}

bool HasQtPlatformPlugin(const std::string& name) {
  const QString platform = QString::fromStdString(name);
  const QString pluginPath = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  // The explicit folder is searched first, and its folder itself rather than a "platforms" folder
  // below it; an unset variable skips it.
  if (!pluginPath.isEmpty() && FolderOffersPlatform(pluginPath, platform)) return true;
  for (const QString& path : QCoreApplication::libraryPaths()) {
    if (FolderOffersPlatform(path + QStringLiteral("/platforms"), platform)) return true;
  }
  return false;
}

}  // namespace qv::win32
