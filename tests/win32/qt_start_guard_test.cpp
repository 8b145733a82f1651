// While Qt starts, its fatal message becomes the program's one line and
// status 1; its other messages wait until the start is over; afterwards a
// fatal message aborts as it always did.

#include "platform/win32/qt_start_guard.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>
#include <string>
#include <utility>
#include <vector>

namespace {

using qv::win32::QtStartGuard;

// Each message that Record receives, with its type, in arrival order.
std::vector<std::pair<QtMsgType, std::string>> g_received;

void Record(QtMsgType type, const QMessageLogContext&, const QString& text) {
  // The context is ignored; only the type and the text are kept.
  g_received.emplace_back(type, text.toStdString());
}

TEST(QtStartGuard, AFatalMessageWhileQtStartsIsOneLineAndStatusOne) {
  // Runs each death statement in a freshly started copy of the test binary rather than a fork of
  // this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The expected output is the guard's line alone: the qWarning held back during the start never
  // appears, and the status is 1.
  EXPECT_EXIT(
      {
        const QtStartGuard guard("taravik: cannot open display \":7\"");
        qWarning("could not connect to display :7");
        qFatal("no Qt platform plugin could be initialized");
      },
      ::testing::ExitedWithCode(1), "^taravik: cannot open display \":7\"\n$");
}

TEST(QtStartGuard, AfterTheStartAFatalMessageAbortsAsBefore) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The guard ends with its inner block, so the qFatal after it aborts with its own text.
  EXPECT_DEATH(
      {
        { const QtStartGuard guard("taravik: cannot open display \":7\""); }
        qFatal("a fault of the program's own");
      },
      "a fault of the program's own");
}

TEST(QtStartGuard, OtherMessagesWhileQtStartsArePassedOnAfterwards) {
  g_received.clear();
  // The previous handler is kept and put back at the end of the test.
  const QtMessageHandler before = qInstallMessageHandler(Record);
  {
    const QtStartGuard guard("taravik: cannot open display \":7\"");
    qWarning("first");
    qInfo("second");
    // Both messages are held while the guard lives.
    EXPECT_TRUE(g_received.empty());
  }
  const std::vector<std::pair<QtMsgType, std::string>> passedOn = {{QtWarningMsg, "first"}, {QtInfoMsg, "second"}};
  // When the guard ends, they reach Record with their types and in their order.
  EXPECT_EQ(g_received, passedOn);
  qWarning("third");
  // After the guard, a message reaches Record at once.
  EXPECT_EQ(g_received.size(), 3u);
  qInstallMessageHandler(before);
}

}  // namespace
