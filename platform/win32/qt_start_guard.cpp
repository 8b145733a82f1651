/*
 * Implements QtStartGuard with one process-wide message handler and one mutex-guarded state it
 * shares with the guard. While the guard is active, the handler writes the guard's line to stderr
 * and exits with status 1 on a fatal message, and it stores every other message with copies of its
 * context. The constructor records the line and sets the active flag before installing the
 * handler. The destructor clears the flag, takes the stored messages, puts back the handler it
 * replaced, and passes the stored messages to that handler in the order they arrived.
 */
#include "platform/win32/qt_start_guard.h"

#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv::win32 {

namespace {

// A message's context, copied: Qt's pointers need not outlive the call.
struct HeldMessage {
  QtMsgType type;
  // An optional keeps a null pointer apart from an empty string, so that Raw can hand back exactly
  // what Qt passed in.
  std::optional<std::string> file, function, category;
  int line;
  QString text;
};

std::optional<std::string> Copy(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

const char* Raw(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

// Shared by the handler and the guard, and read and written only under `mutex`. `previous` is the
// handler to restore and the one that messages reach while the guard is inactive.
struct Guarded {
  std::mutex mutex;
  bool active = false;
  std::string line;
  QtMessageHandler previous = nullptr;
  std::vector<HeldMessage> held;
};

Guarded& State() {
  static Guarded state;
  return state;
}

// Qt may speak from its own threads (the xcb event reader) while it starts.
void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  Guarded& state = State();
  std::unique_lock lock(state.mutex);
  if (!state.active) {
    const QtMessageHandler previous = state.previous;
    // The lock is released before forwarding. A previous handler that logs would otherwise come
    // back into Handle and block on this non-recursive mutex.
    lock.unlock();
    previous(type, context, text);
    return;
  }
  if (type == QtFatalMsg) {
    // _exit runs no atexit handlers and flushes no stdio buffers, so stderr is flushed by hand
    // before it.
    std::fprintf(stderr, "%s\n", state.line.c_str());
    std::fflush(stderr);
    ::_exit(1);
  }
  state.held.push_back({type, Copy(context.file), Copy(context.function), Copy(context.category), context.line, text});
}

}  // namespace

QtStartGuard::QtStartGuard(std::string line) {
  Guarded& state = State();
  {
    const std::lock_guard lock(state.mutex);
    // Active is set before the handler is installed: a message that arrives before `previous` is
    // stored is held back, not forwarded to a null handler.
    state.line = std::move(line);
    state.active = true;
  }
  // Installed outside the lock, because a message Qt emits during the call reaches Handle, which
  // takes the mutex.
  const QtMessageHandler previous = qInstallMessageHandler(Handle);
  const std::lock_guard lock(state.mutex);
  state.previous = previous;
}

QtStartGuard::~QtStartGuard() {
  Guarded& state = State();
  std::vector<HeldMessage> held;
  QtMessageHandler previous = nullptr;
  {
    const std::lock_guard lock(state.mutex);
    state.active = false;
    held.swap(state.held);
    previous = state.previous;
  }
  // The old handler is restored before the replay, so anything that the replayed messages log goes
  // straight to it.
  qInstallMessageHandler(previous);
  for (const HeldMessage& m : held) {
    const QMessageLogContext context(Raw(m.file), m.line, Raw(m.function), Raw(m.category));
    previous(m.type, context, m.text);
  }
}

}  // namespace qv::win32
