// Started where no window can be shown, taravik says so in one line on
// standard error and ends at once with status 1, interactive or with
// switches: before, it waited for ever behind windows on Qt's offscreen
// platform, hung on a display that never answered, or aborted in Qt (a
// missing screen, a platform Qt has no plugin for, a display that refused
// Qt's own connection). Where a platform can show windows, it starts.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/xvfb.h"
#include "tests/taravik/fake_x_display.h"
#include "tests/taravik/taravik_fixture.h"

namespace {

using taravik_test::FakeXDisplay;
using taravik_test::MainThreadWaitsForEvents;
using taravik_test::Taravik;

// Sets or clears an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::optional<std::string> Value(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

enum class Server { kNone, kRefuses, kSilent, kAnswersOnce, kXvfb };

// The display and platform a case starts the program under.
struct Setting {
  Server server;
  const char* screen;    // after the display number, e.g. ".99"
  const char* platform;  // QT_QPA_PLATFORM; unset when null
  const char* wayland;   // WAYLAND_DISPLAY; unset when null
};

// Brings up the case's server and sets the variables for the scope. Skipped()
// says why the case cannot run here.
class Environment {
 public:
  explicit Environment(const Setting& s) {
    if (s.server == Server::kXvfb) {
      xvfb_ = std::make_unique<qv::Xvfb>();
      display_ = xvfb_->Display();
      if (display_.empty()) skipped_ = xvfb_->Why();
    } else if (s.server != Server::kNone) {
      const auto behaviour = s.server == Server::kRefuses  ? FakeXDisplay::kRefuses
                             : s.server == Server::kSilent ? FakeXDisplay::kSilent
                                                           : FakeXDisplay::kAnswersOnce;
      fake_ = std::make_unique<FakeXDisplay>(behaviour);
      display_ = fake_->Display();
      if (display_.empty()) skipped_ = "no free X display number";
    }
    if (s.server != Server::kNone) display_ += s.screen;
    vars_.emplace_back(std::make_unique<ScopedEnv>("DISPLAY", display_.empty() ? std::nullopt : Value(display_.c_str())));
    vars_.emplace_back(std::make_unique<ScopedEnv>("QT_QPA_PLATFORM", Value(s.platform)));
    vars_.emplace_back(std::make_unique<ScopedEnv>("WAYLAND_DISPLAY", Value(s.wayland)));
    vars_.emplace_back(std::make_unique<ScopedEnv>("XDG_SESSION_TYPE", std::nullopt));
  }
  const std::string& Display() const { return display_; }
  const std::string& Skipped() const { return skipped_; }

 private:
  std::unique_ptr<qv::Xvfb> xvfb_;
  std::unique_ptr<FakeXDisplay> fake_;
  std::string display_;
  std::string skipped_;
  std::vector<std::unique_ptr<ScopedEnv>> vars_;
};

struct FaultCase {
  const char* name;
  Setting setting;
  const char* said;  // on stderr before the display's name ...
  const char* after;  // ... and after it, when the line names it
};

const FaultCase kFaults[] = {
    {"DisplayNotSet", {Server::kNone, "", nullptr, nullptr}, "taravik: no display (DISPLAY is not set)\n", nullptr},
    {"DisplayRefuses", {Server::kRefuses, "", nullptr, nullptr}, "taravik: cannot open display \"", "\"\n"},
    {"DisplayNeverAnswers", {Server::kSilent, "", nullptr, nullptr}, "taravik: cannot open display \"", "\" (no answer)\n"},
    {"ScreenMissing", {Server::kXvfb, ".99", nullptr, nullptr}, "taravik: cannot open display \"", "\" (no such screen)\n"},
    {"XcbChosenWithoutDisplay", {Server::kNone, "", "xcb", nullptr}, "taravik: no display (DISPLAY is not set)\n", nullptr},
    {"XcbChosenScreenMissing", {Server::kXvfb, ".1", "xcb", nullptr}, "taravik: cannot open display \"", "\" (no such screen)\n"},
    {"WaylandWithoutCompositor", {Server::kNone, "", nullptr, "wayland-0"}, "taravik: no display (DISPLAY is not set)\n", nullptr},
    {"PlatformUnknown", {Server::kNone, "", "nosuch", nullptr}, "taravik: no Qt platform plugin \"nosuch\"\n", nullptr},
    {"DisplayRefusesQtAfterTheCheck", {Server::kAnswersOnce, "", nullptr, nullptr}, "taravik: cannot open display \"", "\"\n"},
};

class DisplayFault : public Taravik, public ::testing::WithParamInterface<std::tuple<FaultCase, bool>> {};

TEST_P(DisplayFault, SaysSoInOneLineAndEnds) {
  const auto& [c, withSwitches] = GetParam();
  const Environment environment(c.setting);
  if (!environment.Skipped().empty()) GTEST_SKIP() << environment.Skipped();
  stderrPath_ = folder_.File("stderr.txt");
  // Run's bound of 20 s keeps a start that hangs from hanging the suite.
  const int status = Run(withSwitches ? std::vector<std::string>{"-c", "T", "-i", "fw.bin"} : std::vector<std::string>{});
  EXPECT_EQ(status, 1) << "-1: still running after 20 s; -3: ended by a signal";
  EXPECT_EQ(folder_.Get("stderr.txt"), c.after ? c.said + environment.Display() + c.after : c.said);
  // Nothing was started: not even the run log.
  EXPECT_FALSE(folder_.Has("Log"));
}

INSTANTIATE_TEST_SUITE_P(Taravik, DisplayFault, ::testing::Combine(::testing::ValuesIn(kFaults), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<DisplayFault::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_WithSwitches" : "_Interactive");
                         });

struct WorkingCase {
  const char* name;
  Setting setting;
  const char* warned;  // a warning of Qt's while it started, still said
};

const WorkingCase kWorking[] = {
    {"Offscreen", {Server::kNone, "", "offscreen", nullptr}, nullptr},
    {"Minimal", {Server::kNone, "", "minimal", nullptr}, nullptr},
    {"XcbChosen", {Server::kXvfb, "", "xcb", nullptr}, nullptr},
    {"XcbByDefault", {Server::kXvfb, ".0", nullptr, nullptr}, nullptr},
    // No Wayland plugin: Qt goes on to xcb.
    {"WaylandWithoutCompositorOnX", {Server::kXvfb, "", nullptr, "wayland-0"}, nullptr},
    {"UnknownPlatformBeforeOffscreen", {Server::kNone, "", "nosuch;offscreen", nullptr}, "\"nosuch\""},
};

class WorkingPlatform : public Taravik, public ::testing::WithParamInterface<WorkingCase> {};

TEST_P(WorkingPlatform, StartsAndShowsItsDialog) {
  const Environment environment(GetParam().setting);
  if (!environment.Skipped().empty()) GTEST_SKIP() << environment.Skipped();
  stderrPath_ = folder_.File("stderr.txt");
  ASSERT_TRUE(Start({"-c", "T", "-i", folder_.File("none.bin")}));
  // The command-line mode logs the type and the path, then shows its dialog.
  EXPECT_TRUE(WaitWhileRunning([this] {
    return folder_.Get("Log/Runlog.txt").find("none.bin") != std::string::npos && MainThreadWaitsForEvents(pid_);
  })) << "exit status " << exitStatus_;
  Kill();
  const std::string said = folder_.Get("stderr.txt");
  EXPECT_EQ(said.find("taravik:"), std::string::npos) << said;
  if (GetParam().warned) {
    EXPECT_NE(said.find(GetParam().warned), std::string::npos) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(Taravik, WorkingPlatform, ::testing::ValuesIn(kWorking),
                         [](const ::testing::TestParamInfo<WorkingCase>& info) { return std::string(info.param.name); });

}  // namespace
