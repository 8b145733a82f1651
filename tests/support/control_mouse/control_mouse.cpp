#include "tests/support/control_mouse/control_mouse.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <string>
#include <utility>

#include "platform/win32/application.h"
#include "platform/win32/host_widget.h"
#include "platform/win32/standard/combo_box.h"
#include "platform/win32/system/system_metrics.h"
#include "platform/win32/window.h"
#include "platform/win32/window_object.h"

namespace qv::testing {
namespace {

bool IsComboBox(HWND control) {
  char cls[16] = {};
  ::GetClassNameA(control, cls, sizeof cls);
  return std::string(cls) == "ComboBox";
}

// The combo box's drop-down list, or null for another control.
QComboBox* ComboOf(HWND control) {
  auto w = win32::Lookup(control);
  return IsComboBox(control) && w && w->host ? w->host->findChild<QComboBox*>() : nullptr;
}

// The wheel, turned one notch towards the person, at a point of the top-level
// widget: to the widget under it, as Qt's window gives it on.
void Wheel(QWidget* top, QPoint local) {
  QWidget* under = top->childAt(local);
  QWidget* target = under ? under : top;
  const QPoint at = target->mapFrom(top, local);
  QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  QApplication::instance()->notify(target, &wheel);
}

std::map<HWND, MessageCounter*>& Counters() {
  static std::map<HWND, MessageCounter*> counters;
  return counters;
}

// Where a point of the control's window lies for Windows.
enum class Part { kOutside, kNonClient, kClient };

Part PartAt(HWND control, QPoint at) {
  auto w = win32::Lookup(control);
  if (!w || !QRect(QPoint(0, 0), w->rect.size()).contains(at)) return Part::kOutside;
  if (!w->ClientArea().contains(at)) return Part::kNonClient;
  // The layer's list box scrolls itself with a bar inside its client area;
  // on Windows the bar is non-client.
  for (QWidget* under = w->host->childAt(at - w->HostArea().topLeft()); under && under != w->host;
       under = under->parentWidget())
    if (qobject_cast<QScrollBar*>(under)) return Part::kNonClient;
  return Part::kClient;
}

}  // namespace

DismissMenus::DismissMenus() : timer_(std::make_unique<QTimer>()) {
  timer_->setInterval(0);
  QObject::connect(timer_.get(), &QTimer::timeout, [] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
  });
  timer_->start();
}

DismissMenus::~DismissMenus() = default;

// The counter takes the window's procedure in force and hands every message
// on to it.
MessageCounter::MessageCounter(HWND hwnd) : hwnd_(hwnd), previous_(nullptr) {
  if (auto w = win32::Lookup(hwnd)) previous_ = std::exchange(w->proc, Proc);
  Counters()[hwnd] = this;
}

MessageCounter::~MessageCounter() {
  Counters().erase(hwnd_);
  if (auto w = win32::Lookup(hwnd_); w && previous_) w->proc = previous_;
}

LRESULT MessageCounter::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MessageCounter* c = Counters().at(hwnd);
  ++c->seen_[msg];
  return ::CallWindowProc(c->previous_, hwnd, msg, wParam, lParam);
}

int MessageCounter::Of(UINT msg) const {
  const auto it = seen_.find(msg);
  return it == seen_.end() ? 0 : it->second;
}

MouseOutcome MessageCounter::Mouse() const {
  MouseOutcome o;
  o.leftDown = Of(WM_LBUTTONDOWN);
  o.leftUp = Of(WM_LBUTTONUP);
  o.leftDouble = Of(WM_LBUTTONDBLCLK);
  o.rightDown = Of(WM_RBUTTONDOWN);
  o.rightUp = Of(WM_RBUTTONUP);
  o.moves = Of(WM_MOUSEMOVE);
  o.contextMenus = Of(WM_CONTEXTMENU);
  return o;
}

void PrintTo(const MouseOutcome& o, std::ostream* out) {
  *out << "{down " << o.leftDown << ", up " << o.leftUp << ", double " << o.leftDouble << ", right down "
       << o.rightDown << ", right up " << o.rightUp << ", moves " << o.moves << ", context menus " << o.contextMenus
       << (o.listOpened ? ", list opened}" : "}");
}

void PrintTo(Gesture g, std::ostream* out) {
  constexpr const char* kNames[] = {"left click", "double click", "right click", "left drag", "wheel"};
  *out << kNames[static_cast<int>(g)];
}

std::vector<QPoint> EdgeRows(HWND control) {
  RECT r{};
  ::GetWindowRect(control, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  std::vector<QPoint> points;
  for (int x : {6, width - 5})
    for (int y = -3; y < height + 3; ++y) points.emplace_back(x, y);
  return points;
}

MouseOutcome Perform(HWND control, QPoint at, Gesture gesture) {
  auto w = win32::Lookup(control);
  if (!w || !w->host) {
    ADD_FAILURE() << "no such control";
    return {};
  }
  QWidget* host = w->host.data();
  QWidget* top = host->window();
  QWindow* window = top->windowHandle();
  if (!window) {
    ADD_FAILURE() << "the control's top-level window is not shown";
    return {};
  }
  const QPoint local = host->mapTo(top, at - w->HostArea().topLeft());
  QTest::mouseMove(window, local);
  PumpMessages();
  MessageCounter counter(control);
  {
    DismissMenus dismiss;
    switch (gesture) {
      case Gesture::kLeftClick:
        QTest::mouseClick(window, Qt::LeftButton, {}, local);
        break;
      case Gesture::kDoubleClick:
        QTest::mouseDClick(window, Qt::LeftButton, {}, local);
        break;
      case Gesture::kRightClick:
        QTest::mouseClick(window, Qt::RightButton, {}, local);
        break;
      case Gesture::kLeftDrag:
        QTest::mousePress(window, Qt::LeftButton, {}, local);
        QTest::mouseMove(window, local + QPoint(1, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, local + QPoint(1, 0));
        break;
      case Gesture::kWheel:
        Wheel(top, local);
        break;
    }
    PumpMessages();
  }
  MouseOutcome seen = counter.Mouse();
  QComboBox* combo = ComboOf(control);
  seen.listOpened = combo && combo->view()->isVisible();
  if (seen.listOpened) {
    combo->hidePopup();
    PumpMessages();
  }
  return seen;
}

std::optional<Expected> WindowsOutcome(HWND control, QPoint at, Gesture gesture) {
  const Part part = PartAt(control, at);
  if (part == Part::kOutside) return Expected{};
  RECT r{};
  ::GetWindowRect(control, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  const int edge = ::GetSystemMetrics(SM_CXEDGE);
  const bool onArrow = at.x() >= width - edge - ::GetSystemMetrics(SM_CXVSCROLL) && at.x() < width - edge &&
                       at.y() >= edge && at.y() < height - edge;
  const bool opens =
      part == Part::kClient && IsComboBox(control) && ((::GetWindowStyle(control) & 3) == CBS_DROPDOWNLIST || onArrow);
  Expected e;
  e.exact = part == Part::kClient;
  MouseOutcome& o = e.outcome;
  switch (gesture) {
    case Gesture::kLeftClick:
      o.leftDown = 1;
      // The open list has the mouse: the release is its own.
      o.leftUp = opens ? 0 : 1;
      o.listOpened = opens;
      break;
    case Gesture::kDoubleClick:
    case Gesture::kLeftDrag:
      if (opens) return std::nullopt;
      o.leftDown = 1;
      o.leftUp = gesture == Gesture::kDoubleClick ? 2 : 1;
      o.leftDouble = gesture == Gesture::kDoubleClick ? 1 : 0;
      o.moves = gesture == Gesture::kLeftDrag ? 1 : 0;
      break;
    case Gesture::kRightClick:
      o.rightDown = 1;
      o.rightUp = 1;
      o.contextMenus = 1;
      break;
    case Gesture::kWheel:
      break;
  }
  return e;
}

void ExpectWindowsOutcomes(HWND control, const std::vector<Gesture>& gestures) {
  for (Gesture g : gestures) {
    for (QPoint at : EdgeRows(control)) {
      const std::optional<Expected> expected = WindowsOutcome(control, at, g);
      const MouseOutcome seen = Perform(control, at, g);
      if (!expected) continue;
      const std::string where = ::testing::PrintToString(g) + " at " + std::to_string(at.x()) + "," + std::to_string(at.y());
      if (expected->exact) {
        EXPECT_EQ(seen, expected->outcome) << where;
        continue;
      }
      const MouseOutcome& most = expected->outcome;
      EXPECT_TRUE(seen.leftDown <= most.leftDown && seen.leftUp <= most.leftUp && seen.leftDouble <= most.leftDouble &&
                  seen.rightDown <= most.rightDown && seen.rightUp <= most.rightUp && seen.moves <= most.moves &&
                  seen.contextMenus <= most.contextMenus && !seen.listOpened)
          << where << ": " << ::testing::PrintToString(seen) << ", at most " << ::testing::PrintToString(most);
    }
  }
}

}  // namespace qv::testing
