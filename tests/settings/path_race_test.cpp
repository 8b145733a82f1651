// Run by root from a program folder inside a folder that others may write,
// the program must not write through a link that another user swaps in for
// its folder while it works: every append to the run log, every settings
// save and every load of the record meets either the program folder itself
// or a link it refuses, never the folder the link names.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <string>

#include "app/settings.h"
#include "isp/app_config.h"
#include "platform/core/file.h"
#include "platform/core/profile.h"
#include "platform/core/program_folder.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Nobody's uid: a user other than the one running the suite (root).
constexpr uid_t kOtherUser = 65534;
constexpr int kRounds = 500;

// A process of kOtherUser that swaps two names of a folder (RENAME_EXCHANGE)
// again and again, until stopped.
class Swapper {
 public:
  Swapper(const std::string& folder, const char* a, const char* b) {
    void* shared = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return;
    shared_ = new (shared) Shared;
    const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    child_ = ::fork();
    if (child_ == 0) Swap(dir, a, b);
    ::close(dir);
  }
  ~Swapper() {
    if (child_ > 0) {
      shared_->stop = true;
      ::waitpid(child_, nullptr, 0);
    }
    if (shared_ != nullptr) ::munmap(shared_, sizeof(Shared));
  }
  Swapper(const Swapper&) = delete;
  Swapper& operator=(const Swapper&) = delete;

  // True once the first swap is done; false when the swapper cannot swap
  // (error() says why).
  bool WaitStarted() const {
    if (child_ <= 0) return false;
    for (int i = 0; i < 10000 && shared_->swaps == 0 && shared_->error == 0; ++i) ::usleep(1000);
    return shared_->swaps > 0;
  }
  long swaps() const { return shared_->swaps; }
  int error() const { return shared_ != nullptr ? shared_->error.load() : ENOMEM; }

 private:
  struct Shared {
    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::atomic<int> error{0};
  };

  [[noreturn]] void Swap(int dir, const char* a, const char* b) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
        ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
      shared_->error = errno;
      ::_exit(0);
    }
    while (!shared_->stop) {
      if (::renameat2(dir, a, dir, b, RENAME_EXCHANGE) != 0) {
        shared_->error = errno;
        break;
      }
      ++shared_->swaps;
    }
    ::_exit(0);
  }

  Shared* shared_ = nullptr;
  pid_t child_ = -1;
};

void MakeProgramFolder(const std::string& folder, const std::string& fill) {
  fs::create_directories(folder + "/Log");
  std::ofstream(folder + "/config.ini", std::ios::binary) << "[UserRecord]\r\nERASE=" << fill << "\r\n";
  std::ofstream(folder + "/Appconfig.dat", std::ios::binary) << std::string(kAppConfigSize, fill[0]);
  std::ofstream(folder + "/Log/Runlog.txt", std::ios::binary) << fill << "\r\n";
}

class PathRace : public ::testing::Test {
 protected:
  void TearDown() override {
    qv::SetProgramFolderForTesting("");
    g_AppConfig = kAppConfigInitial;
  }
};

TEST_F(PathRace, NoWriteGoesThroughAFolderSwappedForAnotherUsersLink) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user and running as them takes root";
  qv::TempFolder shared;  // a folder that others may write
  qv::TempFolder elsewhere;  // root's, where the other user's link points
  ASSERT_TRUE(shared.Ok() && elsewhere.Ok());
  ASSERT_EQ(::chmod(shared.path().c_str(), 0777), 0);
  const std::string program = shared.File("taravik");
  MakeProgramFolder(program, "real");
  MakeProgramFolder(elsewhere.path(), "decoy");
  ASSERT_EQ(::symlink(elsewhere.path().c_str(), shared.File("swap").c_str()), 0);
  ASSERT_EQ(::lchown(shared.File("swap").c_str(), kOtherUser, kOtherUser), 0);
  const std::map<std::string, std::string> decoy = qv::FileTree(elsewhere.path());
  qv::SetProgramFolderForTesting(program);
  APPCONFIG decoyRecord;
  std::memset(&decoyRecord, 'd', sizeof decoyRecord);

  Swapper swapper(shared.path(), "taravik", "swap");
  if (!swapper.WaitStarted()) {
    if (swapper.error() == EINVAL) GTEST_SKIP() << "this file system cannot exchange two names";
    FAIL() << "the swapper did not start: " << std::strerror(swapper.error());
  }
  const long swapsBefore = swapper.swaps();
  int appended = 0;
  int saved = 0;
  int decoyLoads = 0;
  for (int round = 0; round < kRounds; ++round) {
    CFile log;
    if (log.Open((program + "/Log/Runlog.txt").c_str(), CFile::modeWrite | CFile::shareDenyWrite |
                                                          CFile::modeCreate | CFile::modeNoTruncate |
                                                          CFile::modeAppend)) {
      appended += log.Write("entry\r\n", 7) ? 1 : 0;
    }
    log.Close();
    saved += WritePrivateProfileStringA("UserRecord", "ERASE", round % 2 ? "TRUE" : "FALSE",
                                        (program + "/config.ini").c_str())
                 ? 1
                 : 0;
    g_AppConfig = kAppConfigInitial;
    saved += SaveAppConfig() ? 1 : 0;
    if (LoadAppConfig() && std::memcmp(&g_AppConfig, &decoyRecord, sizeof decoyRecord) == 0) ++decoyLoads;
  }
  const long swapsDuring = swapper.swaps() - swapsBefore;
  ASSERT_EQ(swapper.error(), 0) << std::strerror(swapper.error());

  EXPECT_EQ(qv::FileTree(elsewhere.path()), decoy) << "a write went through the link (" << appended << " appends and "
                                           << saved << " saves done, " << swapsDuring << " swaps meanwhile)";
  EXPECT_EQ(decoyLoads, 0) << "the record was loaded through the link";
  EXPECT_GT(swapsDuring, 0) << "the folder was never swapped while the program wrote";
}

}  // namespace
