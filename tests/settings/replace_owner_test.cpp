// A save replaces the settings file or the saved image with a new file, and
// the new file keeps the old one's owner, group and mode where the saving
// user may set them: root saving in another user's program folder leaves
// the files theirs (so that their next run can still save), and an ordinary
// user keeps at least the mode, and the group where they are in it.

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "app/settings.h"
#include "controls/hex_file_view.h"
#include "isp/app_config.h"
#include "platform/core/profile.h"
#include "platform/core/program_folder.h"
#include "tests/support/temp_folder.h"

namespace {

// Nobody's uid and group: a user other than the one running the suite (root).
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;
// A group of the system's own base set, which the ordinary user below is
// given as a supplementary group.
constexpr gid_t kSharedGroup = 100;

const std::string kOld = "[UserRecord]\r\nERASE=FALSE\r\n";

// The three ways the program replaces a file of the program folder.
struct Saver {
  const char* file;
  bool (*save)(const std::string& folder);
};

bool SaveProfile(const std::string& folder) {
  return WritePrivateProfileStringA("UserRecord", "ERASE", "TRUE", (folder + "/config.ini").c_str()) != FALSE;
}
bool SaveRecord(const std::string& folder) {
  qv::SetProgramFolderForTesting(folder);
  g_AppConfig = kAppConfigInitial;
  const bool saved = SaveAppConfig() != FALSE;
  qv::SetProgramFolderForTesting("");
  return saved;
}
bool SaveImage(const std::string& folder) {
  CHexFileView view;
  const BYTE bytes[] = {0x55, 0xAA, 0x00, 0xFF};
  view.SetData(bytes, sizeof bytes);
  return view.SaveToFile((folder + "/image.bin").c_str()) != FALSE;
}

const Saver kSavers[] = {{"config.ini", SaveProfile}, {"Appconfig.dat", SaveRecord}, {"image.bin", SaveImage}};

struct Owned {
  const char* name;
  bool theirs;  // kOtherUser's (giving it away takes root), else the user's own
  mode_t mode;
};

class ReplacementKeeps : public ::testing::TestWithParam<Owned> {};

TEST_P(ReplacementKeeps, TheOwnerGroupAndModeOfTheFileItReplaces) {
  const Owned& c = GetParam();
  if (c.theirs && (::geteuid() != 0 || ::geteuid() == kOtherUser)) {
    GTEST_SKIP() << "giving a file to another user takes root";
  }
  qv::TempFolder dir;
  ASSERT_TRUE(dir.Ok());
  const uid_t uid = c.theirs ? kOtherUser : ::geteuid();
  const gid_t gid = c.theirs ? kOtherGroup : ::getegid();
  for (const Saver& s : kSavers) {
    SCOPED_TRACE(s.file);
    const std::string path = dir.File(s.file);
    dir.Put(s.file, kOld);
    ASSERT_EQ(::chown(path.c_str(), uid, gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    ASSERT_TRUE(s.save(dir.path()));
    EXPECT_NE(dir.Get(s.file), kOld) << "not replaced";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
  }
  EXPECT_EQ(dir.Count(), std::size(kSavers)) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Files, ReplacementKeeps,
                         ::testing::Values(Owned{"Own0640", false, 0640}, Owned{"Own0600", false, 0600},
                                           Owned{"Own0664", false, 0664}, Owned{"Theirs0640", true, 0640},
                                           Owned{"Theirs0600", true, 0600},
                                           Owned{"TheirsSetIds", true, 06750}),
                         [](const auto& info) { return std::string(info.param.name); });

// An ordinary user who may write root's files (through their group) cannot
// give the new file to root: it becomes theirs, in root's group, with the
// old mode.
TEST(ReplacementByAnOrdinaryUser, KeepsTheModeAndTheGroupTheyAreIn) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user takes root";
  qv::TempFolder dir;
  ASSERT_TRUE(dir.Ok());
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  for (const Saver& s : kSavers) {
    dir.Put(s.file, kOld);
    ASSERT_EQ(::chown(dir.File(s.file).c_str(), 0, kSharedGroup), 0);
    ASSERT_EQ(::chmod(dir.File(s.file).c_str(), 0664), 0);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No gtest here: the exit code carries each saver's failure as one bit.
    const gid_t groups[] = {kSharedGroup};
    if (::setgroups(1, groups) != 0 || ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) != 0 ||
        ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
      ::_exit(0x80);
    }
    int failed = 0;
    for (size_t i = 0; i < std::size(kSavers); ++i) {
      if (!kSavers[i].save(dir.path())) failed |= 1 << i;
    }
    ::_exit(failed);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 0x80) << "cannot run as another user here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a save failed (one bit per file)";
  for (const Saver& s : kSavers) {
    SCOPED_TRACE(s.file);
    EXPECT_NE(dir.Get(s.file), kOld) << "not replaced";
    struct stat st {};
    ASSERT_EQ(::stat(dir.File(s.file).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kOtherUser);
    EXPECT_EQ(st.st_gid, kSharedGroup);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
  }
  EXPECT_EQ(dir.Count(), std::size(kSavers)) << "a temporary file was left behind";
}

}  // namespace
