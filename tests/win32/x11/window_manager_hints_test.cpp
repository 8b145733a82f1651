// The window styles as the window manager gets them, read back from a real X
// server (an Xvfb of the test's own; skipped with a message where none is
// installed): the Motif functions and decorations and the size hints in the
// normal and the maximised state, kept when Qt (or anyone) rewrites them;
// under each window manager that is installed (openbox, icewm, metacity,
// Window Maker), what it offers and how the window answers its requests,
// and how an owned window (message box, dialog, popup, file dialog) stays
// above its owner and out of the task bar; the icon and the icon name that
// a task bar shows; and under a window manager that grants only half of the
// maximised state, how often the layer asks again and that it leaves the
// person's own doing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

#include "platform/win32/application.h"
#include "platform/win32/common_dialog/file_dialog.h"
#include "platform/win32/cwnd.h"
#include "platform/win32/dialog/dialog.h"
#include "platform/win32/dialog/message_box.h"
#include "platform/win32/host_widget.h"
#include "platform/win32/standard/button.h"
#include "platform/win32/x11/window_manager.h"
#include "platform/win32/x11/x11_server.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb.h"

namespace {

using qv::win32::MotifHints;

std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// The program runs in a process group of its own, so that Stop ends what it
// starts as well (Window Maker runs its window manager as a child).
pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::pair<std::string, std::string>>& env = {}) {
  const pid_t pid = fork();
  if (pid != 0) {
    if (pid > 0) setpgid(pid, pid);  // before Stop may need it, whichever runs first
    return pid;
  }
  setpgid(0, 0);
  for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int quiet = open("/dev/null", O_WRONLY);
  if (quiet >= 0) dup2(quiet, 1), dup2(quiet, 2);
  for (int fd = 3; fd < 256; ++fd) close(fd);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// Asked to end, then ended: what stays of the group after its first process
// ended is killed (Window Maker's own process may hang in its exit, holding
// the X server grabbed).
void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(-pid, SIGTERM);
  for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) usleep(20000);
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = 0;
}

// One Xvfb for the whole process, before the Qt application connects.
class XServer {
 public:
  static XServer& Get() {
    static XServer server;
    return server;
  }
  bool Running() const { return !xvfb_.Display().empty(); }
  const std::string& Why() const { return xvfb_.Why(); }

 private:
  XServer() {
    if (!Running()) return;
    setenv("DISPLAY", xvfb_.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
  qv::Xvfb xvfb_{"1280x1024x24"};
};

bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    qv::PumpMessages();
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    usleep(5000);
  }
  return true;
}
void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

QWidget* TopLevelWidget(const char* title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == QString::fromUtf8(title) && w->isVisible()) return w;
  return nullptr;
}

using qv::win32::x11::Connection;
xcb_atom_t Atom(const char* name) { return qv::win32::x11::Atom(Connection(), name); }

// The 32-bit items of a window's property as the X server holds it.
std::vector<std::uint32_t> Property(const QWidget* w, xcb_atom_t property) {
  std::vector<std::uint32_t> items;
  qv::win32::x11::ReadProperty(Connection(), static_cast<xcb_window_t>(w->internalWinId()), property, &items);
  return items;
}

// The atoms' names of the window's _NET_WM_ALLOWED_ACTIONS.
std::vector<std::string> AllowedActions(const QWidget* w) {
  xcb_connection_t* c = Connection();
  std::vector<std::string> names;
  for (std::uint32_t atom : Property(w, Atom("_NET_WM_ALLOWED_ACTIONS"))) {
    auto* r = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr);
    if (r) names.emplace_back(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r));
    std::free(r);
  }
  return names;
}

// What the window manager gets to know of a window.
struct SizeHints {
  int minW = 0, minH = 0, maxW = 0, maxH = 0;
  bool Fixed() const { return minW > 0 && minW == maxW && minH == maxH; }
};
// WM_NORMAL_HINTS: flags, x, y, w, h, min w/h, max w/h; PMinSize 16, PMaxSize 32.
SizeHints ReadSizes(const QWidget* w) {
  SizeHints s;
  const std::vector<std::uint32_t> items = Property(w, XCB_ATOM_WM_NORMAL_HINTS);
  if (items.size() < 9) return s;
  if (items[0] & 16u) s.minW = static_cast<int>(items[5]), s.minH = static_cast<int>(items[6]);
  if (items[0] & 32u) s.maxW = static_cast<int>(items[7]), s.maxH = static_cast<int>(items[8]);
  return s;
}
MotifHints ReadMotif(const QWidget* w) {
  MotifHints h;
  qv::win32::ReadMotifHints(w, &h);
  return h;
}

// A client message to the root, as a pager or a window manager's key sends it.
void SendToRoot(const QWidget* w, const char* type, std::uint32_t d0, std::uint32_t d1 = 0, std::uint32_t d2 = 0) {
  xcb_connection_t* c = Connection();
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = static_cast<xcb_window_t>(w->winId());
  e.type = Atom(type);
  e.data.data32[0] = d0;
  e.data.data32[1] = d1;
  e.data.data32[2] = d2;
  e.data.data32[3] = 1;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
  xcb_flush(c);
}
void RequestState(const QWidget* w, std::uint32_t action, const char* a, const char* b = nullptr) {
  SendToRoot(w, "_NET_WM_STATE", action, Atom(a), b ? Atom(b) : 0);
}
void RequestMaximise(const QWidget* w, bool on) {
  RequestState(w, on ? 1 : 0, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
}
// As xdotool windowsize: a configure request of the client window.
void RequestSize(const QWidget* w, int width, int height) {
  xcb_connection_t* c = Connection();
  const std::uint32_t v[2] = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
  xcb_configure_window(c, static_cast<xcb_window_t>(w->winId()), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       v);
  xcb_flush(c);
}

// The X server holds both halves of the maximised state.
bool MaximisedOnServer(const QWidget* w) {
  const std::vector<std::uint32_t> state = Property(w, Atom("_NET_WM_STATE"));
  const auto has = [&](const char* name) { return std::find(state.begin(), state.end(), Atom(name)) != state.end(); };
  return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
}
// Maximised, the window with the window manager's frame over the work area.
bool FillsWorkArea(const QWidget* w) {
  return w->isMaximized() && MaximisedOnServer(w) &&
         w->frameGeometry().contains(QGuiApplication::primaryScreen()->availableGeometry());
}

bool Has(const std::vector<std::string>& actions, const char* name) {
  return std::find(actions.begin(), actions.end(), std::string("_NET_WM_ACTION_") + name) != actions.end();
}

// The program run to its end, the test's windows served meanwhile; its
// exit status.
int RunToEnd(const std::string& program, const std::vector<std::string>& args) {
  pid_t pid = Spawn(program, args);
  int status = 0;
  PumpUntil([&] { return waitpid(pid, &status, WNOHANG) != 0; }, 10000);
  if (waitpid(pid, &status, WNOHANG) == 0) Stop(pid);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

xcb_window_t Native(const QWidget* w) { return static_cast<xcb_window_t>(w->winId()); }
xcb_window_t RootWindow() { return qv::win32::x11::Root(Connection()); }

std::vector<std::uint32_t> PropertyOf(xcb_window_t w, const char* name) {
  std::vector<std::uint32_t> items;
  qv::win32::x11::ReadProperty(Connection(), w, Atom(name), &items);
  return items;
}
bool Holds(const std::vector<std::uint32_t>& items, std::uint32_t item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// A text property (WM_ICON_NAME, _NET_WM_ICON_NAME) as the X server holds
// it; "(none)" without the property.
std::string TextProperty(const QWidget* w, const char* name) {
  xcb_connection_t* c = Connection();
  auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, Native(w), Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                   nullptr);
  std::string text = "(none)";
  if (r && r->type != XCB_ATOM_NONE && r->format == 8)
    text.assign(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
  std::free(r);
  return text;
}

// The window that names `w` in the root's stacking: the window manager's
// frame round it, or `w` itself.
xcb_window_t FrameOf(xcb_window_t w) {
  xcb_connection_t* c = Connection();
  for (;;) {
    auto* r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    const xcb_window_t parent = r ? r->parent : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    std::free(r);
    if (parent == XCB_WINDOW_NONE || parent == RootWindow()) return w;
    w = parent;
  }
}
// Whether `upper` lies above `lower` in the X server's stacking order (the
// root's children, bottom to top).
bool StackedAbove(const QWidget* upper, const QWidget* lower) {
  xcb_connection_t* c = Connection();
  auto* r = xcb_query_tree_reply(c, xcb_query_tree(c, RootWindow()), nullptr);
  if (!r) return false;
  const xcb_window_t* children = xcb_query_tree_children(r);
  const std::vector<xcb_window_t> order(children, children + xcb_query_tree_children_length(r));
  std::free(r);
  const auto at = [&](const QWidget* w) { return std::find(order.begin(), order.end(), FrameOf(Native(w))); };
  return at(upper) != order.end() && at(lower) != order.end() && at(upper) > at(lower);
}
bool Viewable(const QWidget* w) {
  xcb_connection_t* c = Connection();
  auto* r = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, Native(w)), nullptr);
  const bool viewable = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(r);
  return viewable;
}

// A task bar that follows the client list shows a window that is neither
// transient for another nor flagged to skip it.
bool TaskBarEntry(const QWidget* w) {
  return PropertyOf(Native(w), "WM_TRANSIENT_FOR").empty() &&
         !Holds(PropertyOf(Native(w), "_NET_WM_STATE"), Atom("_NET_WM_STATE_SKIP_TASKBAR"));
}

// The pictures of _NET_WM_ICON: each its width, its height, then its ARGB
// pixels row by row.
std::vector<QImage> Icons(const QWidget* w) {
  xcb_connection_t* c = Connection();
  auto* r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, Native(w), Atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 0, 1 << 16), nullptr);
  std::vector<std::uint32_t> items;
  if (r && r->format == 32) {
    const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
    items.assign(first, first + xcb_get_property_value_length(r) / 4);
  }
  std::free(r);
  std::vector<QImage> icons;
  for (std::size_t at = 0; at + 2 <= items.size();) {
    const int width = static_cast<int>(items[at]), height = static_cast<int>(items[at + 1]);
    if (width <= 0 || height <= 0 || at + 2 + std::size_t(width) * std::size_t(height) > items.size()) break;
    QImage icon(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) icon.setPixel(x, y, items[at + 2 + std::size_t(y) * width + x]);
    icons.push_back(icon);
    at += 2 + std::size_t(width) * std::size_t(height);
  }
  return icons;
}
bool HasIcon(const QWidget* w) { return !Icons(w).empty(); }

constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kMainWindow = kDialog | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

class X11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XServer::Get().Running()) GTEST_SKIP() << "no X server for this test: " << XServer::Get().Why();
    qv::Application();
    if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) GTEST_SKIP() << "Qt is not on the xcb platform";
    qv::win32::SetMaximiseNeedsResize(false);
  }
};

// The rule as a table: style bits -> Motif functions and decorations, and
// min = max size hints, in the normal and in the maximised state.
TEST_F(X11Test, TheStylesBecomeTheWindowManagersHintsOnTheServer) {
  struct Case {
    const char* name;
    DWORD style, exStyle;
    std::uint32_t functions, decorations, maximisedFunctions;
    bool fixed;
  } cases[] = {
      // The IC type dialog: move and close.
      {"modal frame", kDialog, WS_EX_DLGMODALFRAME, 0x24, 0x1a, 0x24, true},
      // The main window: move, minimise, maximise, close; resize while maximised.
      {"boxes", kMainWindow, 0, 0x3c, 0x7a, 0x3e, false},
      {"sizing frame", kDialog | WS_THICKFRAME, 0, 0x26, 0x1e, 0x26, false},
      {"boxes and sizing frame", kMainWindow | WS_THICKFRAME, 0, 0x3e, 0x7e, 0x3e, false},
      {"minimise box", kDialog | WS_MINIMIZEBOX, 0, 0x2c, 0x3a, 0x2c, true},
      {"maximise box", kDialog | WS_MAXIMIZEBOX, 0, 0x34, 0x5a, 0x36, false},
      // The download dialog: no caption, nothing for the window manager to do.
      {"popup", WS_POPUP | WS_BORDER, 0, 0x0, 0x0, 0x0, true},
  };
  for (const Case& c : cases) {
    CWnd w;
    ASSERT_TRUE(w.CreateEx(c.exStyle, nullptr, c.name, c.style, CRect(40, 40, 340, 240), nullptr, 0)) << c.name;
    w.ShowWindow(SW_SHOW);
    QWidget* host = TopLevelWidget(c.name);
    ASSERT_NE(host, nullptr) << c.name;
    const MotifHints normal{qv::win32::kMwmHintsFunctions | qv::win32::kMwmHintsDecorations, c.functions,
                            c.decorations};
    EXPECT_TRUE(PumpUntil([&] { return ReadMotif(host) == normal; })) << c.name;
    const MotifHints got = ReadMotif(host);
    EXPECT_EQ(got.flags, normal.flags) << c.name;
    EXPECT_EQ(got.functions, c.functions) << c.name;
    EXPECT_EQ(got.decorations, c.decorations) << c.name;
    EXPECT_TRUE(PumpUntil([&] { return ReadSizes(host).Fixed() == c.fixed; })) << c.name;
    EXPECT_EQ(ReadSizes(host).Fixed(), c.fixed) << c.name;

    // Qt rewrites the hints with every change of flags, always with the
    // resize function: the layer writes its own again.
    xcb_connection_t* x = Connection();
    const std::uint32_t qts[5] = {3, 0x26, 0x7e, 0, 0};
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(host->winId()), Atom("_MOTIF_WM_HINTS"),
                        Atom("_MOTIF_WM_HINTS"), 32, 5, qts);
    xcb_flush(x);
    EXPECT_TRUE(PumpUntil([&] { return ReadMotif(host) == normal; })) << c.name << ": not written again";

    w.ShowWindow(SW_MAXIMIZE);
    const MotifHints maximised{normal.flags, c.maximisedFunctions, c.decorations};
    EXPECT_TRUE(PumpUntil([&] { return ReadMotif(host) == maximised; })) << c.name << " maximised";
    EXPECT_EQ(ReadMotif(host).functions, c.maximisedFunctions) << c.name << " maximised";
    EXPECT_FALSE(ReadSizes(host).Fixed()) << c.name << " maximised";
    w.ShowWindow(SW_RESTORE);
    EXPECT_TRUE(PumpUntil([&] { return ReadMotif(host) == normal; })) << c.name << " restored";
    EXPECT_TRUE(PumpUntil([&] { return ReadSizes(host).Fixed() == c.fixed; })) << c.name << " restored";
    CRect r;
    w.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(300, 200)) << c.name << " restored";
    w.DestroyWindow();
  }
}

// The task bar's view of a window: the stock application icon (a white
// window under a navy caption) and the title as icon name under both its
// names, from the X window's start and through renames.
TEST_F(X11Test, AWindowShowsTheStockIconAndItsTitleAsIconName) {
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "first title", kMainWindow, CRect(40, 40, 340, 240), nullptr, 0));
  w.ShowWindow(SW_SHOW);
  QWidget* host = TopLevelWidget("first title");
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Viewable(host); }));
  struct Step {
    const char* name;
    std::function<void()> act;
    const char* title;
    std::string iconName;  // WM_ICON_NAME's bytes: Latin-1 where it can be
  } steps[] = {
      {"created", [] {}, "first title", "first title"},
      {"renamed", [&] { w.SetWindowText("Gr\xc3\xb6\xc3\x9f" "e"); }, "Gr\xc3\xb6\xc3\x9f" "e", "Gr\xf6\xdf" "e"},
      {"renamed beyond Latin-1", [&] { w.SetWindowText("\xe5\xae\x8b\xe4\xbd\x93"); }, "\xe5\xae\x8b\xe4\xbd\x93",
       "\xe5\xae\x8b\xe4\xbd\x93"},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_TRUE(PumpUntil([&] { return Viewable(host) && TextProperty(host, "_NET_WM_ICON_NAME") == step.title; }))
        << step.name << ": " << TextProperty(host, "_NET_WM_ICON_NAME");
    EXPECT_EQ(TextProperty(host, "WM_ICON_NAME"), step.iconName) << step.name;
    const std::vector<QImage> icons = Icons(host);
    const auto standard = std::find_if(icons.begin(), icons.end(), [](const QImage& i) { return i.width() == 32; });
    ASSERT_NE(standard, icons.end()) << step.name << ": no 32 x 32 icon among " << icons.size();
    const QColor client = standard->pixelColor(16, 20), caption = standard->pixelColor(4, 6);
    EXPECT_EQ(client, QColor(Qt::white)) << step.name;
    EXPECT_TRUE(caption.blue() > 110 && caption.red() < 40 && caption.green() < 60) << step.name;
    EXPECT_EQ(qAlpha(standard->pixel(0, 0)), 0) << step.name << ": not transparent round the window";
  }
  w.DestroyWindow();
}

// Under a window manager: what it offers each window, and its requests
// against the styles undone.
class UnderWindowManager : public X11Test, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped()) return;
    const std::string program = FindProgram(GetParam());
    if (program.empty()) GTEST_SKIP() << GetParam() << " is not installed (make deps installs it)";
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    if (std::string(GetParam()) == "metacity") args = {"--replace"};
    if (std::string(GetParam()) == "wmaker") {
      // It makes its defaults in a home of its own, and shows only windows.
      ASSERT_TRUE(home_.Ok());
      env = {{"HOME", home_.path()}};
      args = {"--no-dock", "--no-clip", "--no-autolaunch"};
    }
    wm_ = Spawn(program, args, env);
    ASSERT_TRUE(PumpUntil([] { return qv::win32::PlatformMaximises(); }, 10000)) << GetParam() << " did not start";
    PumpFor(300);
  }
  void TearDown() override {
    Stop(wm_);
    // Its check window goes with it: no window manager until the next one.
    PumpUntil([] { return !qv::win32::PlatformMaximises(); }, 3000);
  }
  pid_t wm_ = 0;
  qv::TempFolder home_;
};

TEST_P(UnderWindowManager, AFixedDialogStaysFixed) {
  CWnd w;
  ASSERT_TRUE(w.CreateEx(WS_EX_DLGMODALFRAME, nullptr, "fixed dialog", kDialog, CRect(100, 100, 535, 409), nullptr, 0));
  w.ShowWindow(SW_SHOW);
  QWidget* host = TopLevelWidget("fixed dialog");
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !AllowedActions(host).empty(); })) << "no allowed actions";
  PumpFor(300);
  const auto actions = AllowedActions(host);
  EXPECT_FALSE(Has(actions, "RESIZE")) << GetParam();
  EXPECT_FALSE(Has(actions, "MAXIMIZE_HORZ")) << GetParam();
  EXPECT_FALSE(Has(actions, "MAXIMIZE_VERT")) << GetParam();
  const QSize size = host->size();
  CRect before;
  w.GetWindowRect(&before);

  // Requests from outside: maximise, full screen, a new size, minimise.
  RequestMaximise(host, true);
  PumpFor(600);
  EXPECT_TRUE(PumpUntil([&] { return !host->isMaximized() && host->size() == size; })) << GetParam() << ": maximised";
  RequestState(host, 1, "_NET_WM_STATE_FULLSCREEN");
  PumpFor(600);
  EXPECT_TRUE(PumpUntil([&] { return !host->isFullScreen() && host->size() == size; })) << GetParam() << ": full screen";
  RequestSize(host, 800, 600);
  PumpFor(600);
  EXPECT_TRUE(PumpUntil([&] { return host->size() == size; })) << GetParam() << ": resized";
  SendToRoot(host, "WM_CHANGE_STATE", 3);  // IconicState
  PumpFor(600);
  EXPECT_TRUE(PumpUntil([&] { return !host->isMinimized(); })) << GetParam() << ": minimised";
  CRect after;
  w.GetWindowRect(&after);
  EXPECT_EQ(after.Size(), before.Size()) << GetParam();
  w.DestroyWindow();
}

TEST_P(UnderWindowManager, TheMainWindowCanBeMaximisedAgainAndAgain) {
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "main window", kMainWindow, CRect(3, 22, 624, 454), nullptr, 0));
  w.ShowWindow(SW_MAXIMIZE);
  QWidget* host = TopLevelWidget("main window");
  ASSERT_NE(host, nullptr);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The host holds what lies inside the window manager's frame: 621 x 432
  // less the dialog frame (3) and the caption (19).
  const QSize normal(615, 407);
  ASSERT_TRUE(PumpUntil([&] { return FillsWorkArea(host); })) << GetParam() << ": not maximised at first";
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(PumpUntil([&] { return Has(AllowedActions(host), "MAXIMIZE_VERT"); }))
        << GetParam() << ": no maximise offered while maximised";
    RequestMaximise(host, false);
    EXPECT_TRUE(PumpUntil([&] { return !host->isMaximized() && host->size() == normal; }))
        << GetParam() << ": not restored, " << host->width() << "x" << host->height();
    PumpFor(300);
    EXPECT_FALSE(MaximisedOnServer(host)) << GetParam() << ": the restore was undone";
    EXPECT_TRUE(PumpUntil([&] {
      const auto a = AllowedActions(host);
      return Has(a, "MAXIMIZE_VERT") && Has(a, "MAXIMIZE_HORZ");
    })) << GetParam() << ": no maximise offered once restored";
    CRect r;
    w.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(621, 432)) << GetParam();
    // A resize against the styles is put back.
    RequestSize(host, 900, 700);
    PumpFor(600);
    EXPECT_TRUE(PumpUntil([&] { return host->size() == normal; })) << GetParam() << ": resized";
    RequestMaximise(host, true);
    EXPECT_TRUE(PumpUntil([&] { return FillsWorkArea(host); })) << GetParam() << ": not maximised again";
    w.GetWindowRect(&r);
    EXPECT_GE(r.Width(), area.width()) << GetParam();
  }
  w.DestroyWindow();
}

// A window that the program shows modally over its owner, and how it
// answers.
struct OwnedCase {
  const char* name;
  INT_PTR (*run)(CWnd& owner, const std::string& folder);
};

INT_PTR OkDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && LOWORD(static_cast<DWORD>(wParam)) == IDOK) EndDialog(dialog, IDOK);
  return msg == WM_COMMAND ? TRUE : FALSE;
}

// A dialog of one OK button, owned through a child window of the owner, as
// a page owns what it shows.
INT_PTR RunOkDialog(CWnd& owner, const char* caption, DWORD style) {
  qv::win32::DialogTemplate t;
  t.caption = caption;
  t.style = style | WS_POPUP | DS_MODALFRAME | DS_SETFONT;
  t.fontFace = "MS Shell Dlg";
  t.pointSize = 8;
  t.x = 20;
  t.y = 20;
  t.cx = 160;
  t.cy = 60;
  t.items.push_back({IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_GROUP, 0, 55, 35, 50, 14});
  return DialogBoxIndirectParamA(t, owner.GetDlgItem(1)->m_hWnd, OkDialogProc, 0);
}

const OwnedCase kOwnedCases[] = {
    {"message box", [](CWnd& owner, const std::string&) -> INT_PTR {
       return MessageBoxA(owner.m_hWnd, "Still above its owner?", "owned box", MB_OK);
     }},
    {"owned dialog", [](CWnd& owner, const std::string&) -> INT_PTR {
       return RunOkDialog(owner, "owned dialog", WS_CAPTION | WS_SYSMENU);
     }},
    // Framed by the layer, as the download dialog is.
    {"owned popup without a caption", [](CWnd& owner, const std::string&) -> INT_PTR {
       return RunOkDialog(owner, "owned popup", WS_BORDER);
     }},
    // Save with a name given: Enter takes it.
    {"file dialog", [](CWnd& owner, const std::string& folder) -> INT_PTR {
       CFileDialog dialog(FALSE, "bin", (folder + "/walk.bin").c_str(), 0, "Bin Files (*.bin)|*.bin||", &owner);
       return dialog.DoModal();
     }},
};

// The window that the program shows over `owner` now.
QWidget* ShownOver(const QWidget* owner) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != owner && w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) return w;
  return nullptr;
}

// A point of the owner's client area that the window over it leaves free.
bool FreePointOfOwner(const QWidget* owner, const QWidget* over, QPoint* at) {
  const QRect client(owner->mapToGlobal(QPoint(0, 0)), owner->size());
  const QRect covered = over->frameGeometry().adjusted(-10, -10, 10, 10);
  for (const QPoint& p : {client.bottomLeft() + QPoint(20, -20), client.bottomRight() + QPoint(-20, -20),
                          client.topLeft() + QPoint(20, 20), client.topRight() + QPoint(-20, 20)})
    if (!covered.contains(p)) return *at = p, true;
  return false;
}

// Each owned top-level window names its owner's top-level window as its
// transient parent, is no task-bar entry of its own, and carries an icon
// and its title as icon name. A click on its disabled owner leaves it above
// the owner and able to take Enter, as on Windows.
TEST_P(UnderWindowManager, AnOwnedWindowStaysAboveItsOwnerAndTakesEnterAfterAClickOnTheOwner) {
  const std::string xdotool = FindProgram("xdotool");
  if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed (make deps installs it)";
  qv::TempFolder folder;
  ASSERT_TRUE(folder.Ok());
  for (const OwnedCase& c : kOwnedCases) {
    SCOPED_TRACE(std::string(GetParam()) + ", " + c.name);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "the owner", kMainWindow, CRect(20, 20, 1020, 820), nullptr, 0));
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &owner, 1));
    owner.ShowWindow(SW_SHOW);
    QWidget* ownerHost = TopLevelWidget("the owner");
    ASSERT_NE(ownerHost, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(ownerHost); }));

    QWidget* over = nullptr;
    bool driven = false;
    QObject thisCase;  // the timers end with the case
    // Inside the modal loop: looked at, the owner clicked, Enter.
    QTimer::singleShot(0, &thisCase, [&] {
      ASSERT_TRUE(PumpUntil([&] { return (over = ShownOver(ownerHost)) && Viewable(over); }))
          << "the owned window did not come up";
      PumpFor(500);  // the window manager has framed and placed it
      EXPECT_EQ(PropertyOf(Native(over), "WM_TRANSIENT_FOR"), std::vector<std::uint32_t>{Native(ownerHost)});
      if (!PropertyOf(RootWindow(), "_NET_CLIENT_LIST").empty()) {
        const std::vector<std::uint32_t> clients = PropertyOf(RootWindow(), "_NET_CLIENT_LIST");
        EXPECT_TRUE(Holds(clients, Native(ownerHost)) && Holds(clients, Native(over)));
        EXPECT_TRUE(TaskBarEntry(ownerHost));
        // Transient alone is not enough: IceWM lists transient windows.
        EXPECT_TRUE(Holds(PropertyOf(Native(over), "_NET_WM_STATE"), Atom("_NET_WM_STATE_SKIP_TASKBAR")))
            << "a task-bar entry of its own";
      }
      for (const QWidget* w : {ownerHost, over}) {
        EXPECT_TRUE(HasIcon(w)) << w->windowTitle().toStdString();
        EXPECT_EQ(TextProperty(w, "WM_ICON_NAME"), w->windowTitle().toStdString());
        EXPECT_EQ(TextProperty(w, "_NET_WM_ICON_NAME"), w->windowTitle().toStdString());
      }
      EXPECT_TRUE(StackedAbove(over, ownerHost)) << "below its owner at first";

      QPoint at;
      ASSERT_TRUE(FreePointOfOwner(ownerHost, over, &at)) << "the owned window covers its owner";
      EXPECT_EQ(RunToEnd(xdotool, {"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"}), 0);
      PumpFor(700);
      EXPECT_TRUE(Viewable(over)) << "gone after the click on its owner";
      EXPECT_TRUE(StackedAbove(over, ownerHost)) << "below its owner after the click on it";
      driven = true;
      EXPECT_EQ(RunToEnd(xdotool, {"key", "Return"}), 0);
    });
    // Enter that never arrives: the window is ended with IDABORT.
    QTimer::singleShot(15000, &thisCase, [&] {
      QWidget* still = ShownOver(ownerHost);
      if (auto* dialog = qobject_cast<QDialog*>(still)) dialog->done(IDABORT);
      else if (auto* host = dynamic_cast<qv::win32::HostWidget*>(still)) EndDialog(host->Handle(), IDABORT);
    });
    const INT_PTR result = c.run(owner, folder.path());
    EXPECT_TRUE(driven);
    EXPECT_EQ(result, IDOK) << "Enter did not answer it";
    owner.DestroyWindow();
    PumpFor(100);
  }
}

INSTANTIATE_TEST_SUITE_P(Installed, UnderWindowManager, ::testing::Values("openbox", "icewm", "metacity", "wmaker"),
                         [](const auto& info) { return std::string(info.param); });

// A window manager of the kind that grants one half of the maximised state
// (as Window Maker does with the state a window is mapped in): a window
// mapped maximised, and each request to maximise it, are left with only
// _NET_WM_STATE_MAXIMIZED_HORZ. It neither frames nor places windows. Its
// own connection and thread answer at once, whatever the test's thread does.
class HalfMaximisingManager {
 public:
  // What the person does through the window manager at the first request,
  // before the window manager answers it.
  enum class Person { Nothing, Restores, Moves, Resizes };

  explicit HalfMaximisingManager(Person person) : person_(person), c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    check_ = xcb_generate_id(c_);
    xcb_create_window(c_, 0, check_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0,
                      nullptr);
    for (xcb_window_t w : {check_, root_})
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, Intern("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 32, 1,
                          &check_);
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
    thread_ = std::thread([this] { Run(); });
  }
  ~HalfMaximisingManager() {
    if (thread_.joinable()) {
      // A message to its own window (sent to its creator) ends the thread.
      xcb_client_message_event_t e{};
      e.response_type = XCB_CLIENT_MESSAGE;
      e.format = 32;
      e.window = check_;
      e.type = quit_;
      xcb_send_event(c_, 0, check_, 0, reinterpret_cast<const char*>(&e));
      xcb_flush(c_);
      thread_.join();
      xcb_delete_property(c_, root_, Intern("_NET_SUPPORTING_WM_CHECK"));
      xcb_destroy_window(c_, check_);
      xcb_flush(c_);
    }
    xcb_disconnect(c_);
  }
  HalfMaximisingManager(const HalfMaximisingManager&) = delete;
  HalfMaximisingManager& operator=(const HalfMaximisingManager&) = delete;

  bool Running() const { return thread_.joinable(); }
  int Requests() const { return requests_.load(); }
  // Every request so far: add both halves, from a pager.
  bool RequestsAsAPager() const { return !odd_.load(); }

 private:
  xcb_atom_t Intern(const char* name) { return qv::win32::x11::Atom(c_, name); }

  void Run() {
    bool quit = false;
    while (!quit) {
      xcb_generic_event_t* e = xcb_wait_for_event(c_);
      if (!e) return;
      const auto type = e->response_type & 0x7F;
      if (type == XCB_MAP_NOTIFY) {
        const xcb_window_t w = reinterpret_cast<const xcb_map_notify_event_t*>(e)->window;
        if (!StateOf(w).empty()) GrantHalf(w);
      } else if (type == XCB_CLIENT_MESSAGE) {
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        quit = m->type == quit_;
        if (m->type == state_ && AboutMaximising(m->data.data32)) Answer(*m);
      }
      std::free(e);
    }
  }

  std::vector<std::uint32_t> StateOf(xcb_window_t w) {
    std::vector<std::uint32_t> items;
    qv::win32::x11::ReadProperty(c_, w, state_, &items);
    return items;
  }
  bool AboutMaximising(const std::uint32_t* d) const {
    return d[1] == vert_ || d[1] == horz_ || d[2] == vert_ || d[2] == horz_;
  }

  void Answer(const xcb_client_message_event_t& m) {
    const std::uint32_t* d = m.data.data32;
    const bool both = (d[1] == vert_ && d[2] == horz_) || (d[1] == horz_ && d[2] == vert_);
    if (d[0] != 1 || !both || d[3] != 2) odd_ = true;  // _NET_WM_STATE_ADD, a pager
    if (++requests_ == 1 && person_ != Person::Nothing) return PersonActs(m.window);
    GrantHalf(m.window);
  }
  void GrantHalf(xcb_window_t w) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, state_, XCB_ATOM_ATOM, 32, 1, &horz_);
    xcb_flush(c_);
  }
  void PersonActs(xcb_window_t w) {
    if (person_ == Person::Restores) {
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, state_, XCB_ATOM_ATOM, 32, 0, nullptr);
    } else if (auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr)) {
      if (person_ == Person::Moves) {
        const std::uint32_t at[2] = {static_cast<std::uint32_t>(g->x), static_cast<std::uint32_t>(g->y + 40)};
        xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
      } else {
        const std::uint32_t size[2] = {g->width - 60u, g->height - 40u};
        xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
      }
      std::free(g);
    }
    xcb_flush(c_);
  }

  const Person person_;
  xcb_connection_t* const c_;
  xcb_window_t root_ = 0, check_ = 0;
  const xcb_atom_t quit_ = Intern("QV_TEST_QUIT"), state_ = Intern("_NET_WM_STATE");
  const xcb_atom_t horz_ = Intern("_NET_WM_STATE_MAXIMIZED_HORZ"), vert_ = Intern("_NET_WM_STATE_MAXIMIZED_VERT");
  std::atomic<int> requests_{0};
  std::atomic<bool> odd_{false};
  std::thread thread_;
};

// The halves of the maximised state that the X server holds, by name.
std::string MaximisedHalves(const QWidget* w) {
  const std::vector<std::uint32_t> state = Property(w, Atom("_NET_WM_STATE"));
  std::string halves;
  for (const char* half : {"HORZ", "VERT"})
    if (std::find(state.begin(), state.end(), Atom(("_NET_WM_STATE_MAXIMIZED_" + std::string(half)).c_str())) !=
        state.end())
      halves += halves.empty() ? half : std::string(" ") + half;
  return halves;
}

// A main window shown maximised under a window manager that grants it only
// in part is asked for again, a few times, as a pager asks; what the person
// does through the window manager meanwhile is never undone.
TEST_F(X11Test, AMaximiseGrantedInPartIsAskedForAgainAFewTimesAndNeverAgainstThePerson) {
  using Person = HalfMaximisingManager::Person;
  struct Case {
    const char* name;
    Person person;
    DWORD style;
    int requests;
    const char* halvesAfter;
  } cases[] = {
      {"nobody acts", Person::Nothing, kMainWindow, 3, "HORZ"},
      {"the person restores", Person::Restores, kMainWindow, 1, ""},
      {"the person moves", Person::Moves, kMainWindow, 1, "HORZ"},
      {"the person resizes", Person::Resizes, kMainWindow | WS_THICKFRAME, 1, "HORZ"},
  };
  for (const Case& c : cases) {
    HalfMaximisingManager wm(c.person);
    ASSERT_TRUE(wm.Running()) << c.name;
    ASSERT_TRUE(PumpUntil([] { return qv::win32::PlatformMaximises(); })) << c.name;
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, c.name, c.style, CRect(3, 22, 624, 454), nullptr, 0)) << c.name;
    w.ShowWindow(SW_MAXIMIZE);
    QWidget* host = TopLevelWidget(c.name);
    ASSERT_NE(host, nullptr) << c.name;
    EXPECT_TRUE(PumpUntil([&] { return wm.Requests() >= c.requests; }, 10000)) << c.name;
    // Time for the requests that must not come.
    PumpFor(1500);
    EXPECT_EQ(wm.Requests(), c.requests) << c.name;
    EXPECT_TRUE(wm.RequestsAsAPager()) << c.name << ": not _NET_WM_STATE_ADD of both halves from a pager";
    EXPECT_EQ(MaximisedHalves(host), c.halvesAfter) << c.name;
    EXPECT_TRUE(host->isVisible()) << c.name;
    w.DestroyWindow();
  }
}

}  // namespace
