#include "platform/win32/x11/maximise_request.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "platform/win32/x11/x11_server.h"

namespace qv::win32 {
namespace {

constexpr const char* kRequestName = "qvMaximiseRequest";
// A window manager answers a map or a request with a burst of events (state,
// frame, places and sizes, our own put-back of a size): the state is read
// once they have been quiet this long.
constexpr int kQuietMs = 250;

constexpr unsigned kHorz = 1u, kVert = 2u, kBothHalves = kHorz | kVert;
constexpr std::uint32_t kNetWmStateAdd = 1;
// A pager's request: a window manager takes it as the person's own wish.
constexpr std::uint32_t kFromPager = 2;

struct Atoms {
  xcb_atom_t state, horz, vert, extents;
};
const Atoms& TheAtoms(xcb_connection_t* c) {
  static const Atoms atoms{x11::Atom(c, "_NET_WM_STATE"), x11::Atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ"),
                           x11::Atom(c, "_NET_WM_STATE_MAXIMIZED_VERT"), x11::Atom(c, "_NET_FRAME_EXTENTS")};
  return atoms;
}

// What the window manager granted: the halves of the maximised state, and
// the window's place with the window manager's frame, in the root's pixels.
struct Granted {
  unsigned halves = 0;
  QRect frame;
};

bool Viewable(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
  const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(reply);
  return viewable;
}

bool ReadGranted(xcb_connection_t* c, xcb_window_t window, Granted* out) {
  const Atoms& atoms = TheAtoms(c);
  std::vector<std::uint32_t> items;
  out->halves = 0;
  if (x11::ReadProperty(c, window, atoms.state, &items))
    for (std::uint32_t a : items) out->halves |= a == atoms.horz ? kHorz : a == atoms.vert ? kVert : 0u;
  xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  xcb_translate_coordinates_reply_t* at =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, x11::Root(c), 0, 0), nullptr);
  const bool known = size && at;
  if (known) {
    // Left, right, top, bottom.
    std::vector<std::uint32_t> extents;
    if (!x11::ReadProperty(c, window, atoms.extents, &extents) || extents.size() < 4) extents.assign(4, 0);
    const int l = static_cast<int>(extents[0]), r = static_cast<int>(extents[1]);
    const int t = static_cast<int>(extents[2]), b = static_cast<int>(extents[3]);
    out->frame = QRect(at->dst_x - l, at->dst_y - t, size->width + l + r, size->height + t + b);
  }
  std::free(size);
  std::free(at);
  return known;
}

// The part of the window's screen that the window manager gives to windows.
QRect WorkArea(const QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return QRect();
  const QRect area = screen->availableGeometry();
  const qreal ratio = screen->devicePixelRatio();
  return QRect((QPointF(area.topLeft()) * ratio).toPoint(), (QSizeF(area.size()) * ratio).toSize());
}

void Ask(xcb_connection_t* c, xcb_window_t window) {
  const Atoms& atoms = TheAtoms(c);
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = window;
  e.type = atoms.state;
  e.data.data32[0] = kNetWmStateAdd;
  e.data.data32[1] = atoms.vert;
  e.data.data32[2] = atoms.horz;
  e.data.data32[3] = kFromPager;
  xcb_send_event(c, 0, x11::Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
  xcb_flush(c);
}

// One window's asking, a child of the window so that it ends with it.
class MaximiseRequest : public QObject {
 public:
  explicit MaximiseRequest(QWidget* window) : QObject(window), window_(window) {
    setObjectName(kRequestName);
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMs);
    QObject::connect(&quiet_, &QTimer::timeout, this, [this] { Check(); });
    quiet_.start();
  }

  // Mapped, moved, resized, a new state. Granted in full, the asking ends
  // at once, so that a restore that follows is the person's; otherwise the
  // state is read once things are quiet.
  void Stir() {
    Granted now;
    if (ReadMapped(&now) && InFull(now)) return End();
    quiet_.start();
  }

  void End() {
    quiet_.stop();
    setObjectName(QString());
    deleteLater();
  }

 private:
  // What the X server holds for the window; false while it is not mapped.
  bool ReadMapped(Granted* now) const {
    xcb_connection_t* c = x11::Connection();
    const xcb_window_t native = x11::NativeWindow(window_);
    return c && native != XCB_WINDOW_NONE && Viewable(c, native) && ReadGranted(c, native, now);
  }
  bool InFull(const Granted& g) const { return g.halves == kBothHalves && g.frame.contains(WorkArea(window_)); }

  void Check() {
    if (!window_->isVisible()) return End();
    Granted now;
    // Not mapped yet: its map stirs this again.
    if (!ReadMapped(&now)) return;
    if (InFull(now)) return End();
    // Since the last request a half was taken away, or the window was moved
    // or resized in the state it had: the person's own doing.
    if (asked_ > 0 && ((last_.halves & ~now.halves) || (now.halves == last_.halves && now.frame != last_.frame)))
      return End();
    if (asked_ >= kMostMaximiseRequests) return End();
    Ask(x11::Connection(), x11::NativeWindow(window_));
    ++asked_;
    last_ = now;
    // A window manager that answers with nothing is asked again.
    quiet_.start();
  }

  QWidget* window_;
  QTimer quiet_{this};
  int asked_ = 0;
  Granted last_;
};

MaximiseRequest* RequestOf(const QWidget* window) {
  return window ? static_cast<MaximiseRequest*>(window->findChild<QObject*>(kRequestName, Qt::FindDirectChildrenOnly))
                : nullptr;
}

// What the window manager does to a window that is being asked for.
class StirFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    xcb_window_t window = XCB_WINDOW_NONE;
    switch (e->response_type & 0x7F) {
      case XCB_MAP_NOTIFY: window = reinterpret_cast<const xcb_map_notify_event_t*>(e)->window; break;
      case XCB_CONFIGURE_NOTIFY: window = reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window; break;
      case XCB_PROPERTY_NOTIFY: {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        xcb_connection_t* c = x11::Connection();
        if (c && (p->atom == TheAtoms(c).state || p->atom == TheAtoms(c).extents)) window = p->window;
        break;
      }
      default: break;
    }
    if (window == XCB_WINDOW_NONE) return false;
    if (MaximiseRequest* request = RequestOf(QWidget::find(static_cast<WId>(window)))) request->Stir();
    return false;
  }
};

}  // namespace

void EnsureMaximised(QWidget* window) {
  if (!window || !x11::Connection()) return;
  static const bool filtering = [] {
    QCoreApplication::instance()->installNativeEventFilter(new StirFilter);
    return true;
  }();
  (void)filtering;
  StopEnsuringMaximised(window);
  new MaximiseRequest(window);
}

void StopEnsuringMaximised(QWidget* window) {
  if (MaximiseRequest* request = RequestOf(window)) request->End();
}

}  // namespace qv::win32
