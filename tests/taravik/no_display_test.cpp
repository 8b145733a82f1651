// Started where no window can be shown, taravik says so on standard error and
// ends at once with a non-zero status, interactive or with switches: before,
// it waited for ever behind windows on Qt's offscreen platform, or aborted in
// Qt on a display that did not answer.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/taravik/taravik_fixture.h"

namespace {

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

// An X display number that no server holds: neither its socket nor its lock.
std::string UnusedDisplay() {
  for (int n = 600; n < 1000; ++n) {
    const std::string number = std::to_string(n);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) && !std::filesystem::exists("/tmp/.X" + number + "-lock")) {
      return ":" + number;
    }
  }
  return {};
}

TEST_F(Taravik, WithoutADisplayItSaysSoAndEnds) {
  const std::string unused = UnusedDisplay();
  ASSERT_FALSE(unused.empty());
  struct Case {
    const char* what;
    std::optional<std::string> display;
    std::string said;
  };
  const Case displays[] = {
      {"DISPLAY not set", std::nullopt, "taravik: no display (DISPLAY is not set)\n"},
      {"a display that does not answer", unused, "taravik: cannot open display \"" + unused + "\"\n"},
  };
  const std::vector<std::vector<std::string>> commandLines = {{}, {"-c", "T", "-i", "fw.bin"}};
  const ScopedEnv noPlatform("QT_QPA_PLATFORM", std::nullopt);
  const ScopedEnv noWayland("WAYLAND_DISPLAY", std::nullopt);
  stderrPath_ = folder_.File("stderr.txt");
  for (const Case& c : displays) {
    for (const std::vector<std::string>& args : commandLines) {
      SCOPED_TRACE(std::string(c.what) + (args.empty() ? ", interactive" : ", with switches"));
      const ScopedEnv display("DISPLAY", c.display);
      // Run's bound of 20 s only keeps a broken build from hanging.
      const int status = Run(args);
      EXPECT_GT(status, 0) << "-1: still running after 20 s; -3: ended by a signal";
      EXPECT_EQ(folder_.Get("stderr.txt"), c.said);
      // Nothing was started: not even the run log.
      EXPECT_FALSE(folder_.Has("Log"));
    }
  }
}

}  // namespace
