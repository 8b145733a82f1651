// Message boxes on screen, or on the test hook while one is set.

#include "platform/win32/dialog/message_box.h"

#include <mutex>

#include "platform/core/string_table.h"
#include "platform/win32/dialog/message_box_dialog.h"
#include "platform/win32/input/keyboard.h"

namespace {

std::mutex g_mutex;
qv::MessageBoxHook g_hook;
std::string g_appName;

// The framework's own box gives an icon to a caller that names none: the
// exclamation mark to a notice, the question mark to a question, nothing to
// the retry kinds.
UINT WithFrameworkIcon(UINT type) {
  if (type & MB_ICONMASK) return type;
  switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL: return type | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL: return type | MB_ICONQUESTION;
    default: return type;
  }
}

}  // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  qv::MessageBoxCall call{owner, text ? text : "", caption ? caption : "Error", type};
  qv::MessageBoxHook hook;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    hook = g_hook;
  }
  if (hook) return hook(call);
  return qv::win32::ShowMessageBoxDialog(owner, call.text, call.caption, type);
}

int AfxMessageBox(const char* text, UINT type, UINT) {
  return MessageBoxA(GetActiveWindow(), text, AfxGetAppName(), WithFrameworkIcon(type));
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
  std::string text;
  qv::FindString(stringId, text);
  return AfxMessageBox(text.c_str(), type, helpId);
}

const char* AfxGetAppName() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_appName.c_str();
}

void AfxSetAppName(const char* name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_appName = name ? name : "";
}

void qv::SetMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_hook = std::move(hook);
}
