// Paths through symbolic links, as a read, an append (the run log) and a
// replacement (settings, saved images) walk them: link chains up to the
// kernel's 40, targets relative to the link's own folder, absolute ones,
// ".." from the folder a link led to, and the protected-symlink rule for
// writes (a link of another user is followed by reads only).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/file.h"
#include "platform/core/regular_file.h"
#include "platform/core/replace_file.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Nobody's uid: a user other than the one running the suite (root).
constexpr uid_t kOtherUser = 65534;

enum class NodeKind { kFile, kFolder, kLink };

struct Node {
  std::string name;
  NodeKind kind;
  std::string text;  // a file's bytes, or a link's target ("{dir}" stands for the test folder)
  bool theirs = false;  // belongs to kOtherUser (giving it away takes root)
};

struct WalkCase {
  const char* name;
  std::vector<Node> nodes;
  std::string path;  // from the test folder, which is the working folder; "{dir}" as above
  // The file that each one reaches, from the test folder; empty when it
  // refuses or finds nothing.
  std::string reads;
  std::string appends;
  std::string replaces;
};

std::string Expand(std::string s, const std::string& dir) {
  for (size_t at = s.find("{dir}"); at != std::string::npos; at = s.find("{dir}", at + dir.size())) {
    s.replace(at, 5, dir);
  }
  return s;
}

// The working folder for one case: a relative path walks from it.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~WorkingFolder() { fs::current_path(old_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path old_;
};

class PathWalk : public ::testing::TestWithParam<WalkCase> {
 protected:
  // False when this machine cannot make the case's nodes.
  bool Make() {
    for (const Node& n : GetParam().nodes) {
      if (n.theirs && (::geteuid() != 0 || ::geteuid() == kOtherUser)) return false;
      const std::string path = dir_.File(n.name);
      switch (n.kind) {
        case NodeKind::kFile: dir_.Put(n.name, n.text); break;
        case NodeKind::kFolder: fs::create_directory(path); break;
        case NodeKind::kLink: fs::create_symlink(Expand(n.text, dir_.path()), path); break;
      }
      if (n.theirs && ::lchown(path.c_str(), kOtherUser, kOtherUser) != 0) return false;
    }
    return true;
  }
  // The nodes afresh, for the next way through them.
  void Remake() {
    for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
    ASSERT_TRUE(Make());
  }
  qv::TempFolder dir_;
};

TEST_P(PathWalk, ReachesTheFileTheRuleAllows) {
  const WalkCase& c = GetParam();
  ASSERT_TRUE(dir_.Ok());
  if (!Make()) GTEST_SKIP() << "a node of another user needs lchown, which needs root";
  const WorkingFolder working(dir_.path());
  const std::string path = Expand(c.path, dir_.path());

  std::string bytes;
  const qv::FileOpen read = qv::ReadRegularFile(path, bytes);
  EXPECT_EQ(read == qv::FileOpen::kOpened, !c.reads.empty());
  if (!c.reads.empty()) {
    EXPECT_EQ(bytes, dir_.Get(c.reads));
  }

  // Each write meets the nodes as they were made.
  Remake();
  std::map<std::string, std::string> expected = qv::FileTree(dir_.path());
  CFile log;
  const BOOL opened =
      log.Open(path.c_str(), CFile::modeWrite | CFile::shareDenyWrite | CFile::modeCreate | CFile::modeNoTruncate |
                                 CFile::modeAppend);
  EXPECT_EQ(opened, c.appends.empty() ? FALSE : TRUE);
  if (opened) {
    EXPECT_TRUE(log.Write("+", 1));
  }
  log.Close();
  if (!c.appends.empty()) expected[c.appends] += "+";
  EXPECT_EQ(qv::FileTree(dir_.path()), expected) << "after the append";

  Remake();
  expected = qv::FileTree(dir_.path());

  EXPECT_EQ(qv::ReplaceFileContents(path, "new"), !c.replaces.empty());
  if (!c.replaces.empty()) expected[c.replaces] = "new";
  EXPECT_EQ(qv::FileTree(dir_.path()), expected) << "after the replacement (links stay links, no temporary file stays)";
}

// n links in a row, each naming the next, the last one a file.
std::vector<Node> Chain(int n) {
  std::vector<Node> nodes;
  for (int i = 0; i < n; ++i) {
    nodes.push_back({"l" + std::to_string(i), NodeKind::kLink, i + 1 < n ? "l" + std::to_string(i + 1) : "end"});
  }
  nodes.push_back({"end", NodeKind::kFile, "end"});
  return nodes;
}

constexpr NodeKind F = NodeKind::kFile;
constexpr NodeKind D = NodeKind::kFolder;
constexpr NodeKind L = NodeKind::kLink;

INSTANTIATE_TEST_SUITE_P(
    Paths, PathWalk,
    ::testing::Values(
        WalkCase{"PlainFile", {{"a.ini", F, "a"}}, "{dir}/a.ini", "a.ini", "a.ini", "a.ini"},
        WalkCase{"RelativePath", {{"sub", D, ""}, {"sub/a.ini", F, "a"}}, "sub/a.ini", "sub/a.ini", "sub/a.ini",
                 "sub/a.ini"},
        WalkCase{"LinkChain",
                 {{"a.ini", L, "b"}, {"b", L, "c"}, {"c", F, "c"}},
                 "{dir}/a.ini",
                 "c",
                 "c",
                 "c"},
        WalkCase{"FortyLinks", Chain(40), "{dir}/l0", "end", "end", "end"},
        WalkCase{"FortyOneLinks", Chain(41), "{dir}/l0", "", "", ""},
        WalkCase{"LinksInACircle", {{"a.ini", L, "b"}, {"b", L, "a.ini"}}, "{dir}/a.ini", "", "", ""},
        WalkCase{"TargetFromTheLinksOwnFolder",
                 {{"x", F, "top"}, {"sub", D, ""}, {"sub/x", F, "sub"}, {"sub/a.ini", L, "x"}},
                 "{dir}/sub/a.ini",
                 "sub/x",
                 "sub/x",
                 "sub/x"},
        WalkCase{"TargetUpAndDown",
                 {{"sub", D, ""}, {"real", D, ""}, {"real/x", F, "x"}, {"sub/a.ini", L, "../real/x"}},
                 "{dir}/sub/a.ini",
                 "real/x",
                 "real/x",
                 "real/x"},
        WalkCase{"AbsoluteTarget",
                 {{"real", D, ""}, {"real/x", F, "x"}, {"a.ini", L, "{dir}/real/x"}},
                 "a.ini",
                 "real/x",
                 "real/x",
                 "real/x"},
        WalkCase{"LinkToTheRoot", {{"root", L, "/"}, {"x", F, "x"}}, "{dir}/root{dir}/x", "x", "x", "x"},
        WalkCase{"LinkedFolder",
                 {{"real", D, ""}, {"real/x", F, "x"}, {"Log", L, "real"}},
                 "{dir}/Log/x",
                 "real/x",
                 "real/x",
                 "real/x"},
        // ".." leaves the folder the link led to, as the kernel has it, not
        // the link's name.
        WalkCase{"DotDotAfterALinkedFolder",
                 {{"x", F, "top"}, {"deep", D, ""}, {"deep/x", F, "deep"}, {"deep/in", D, ""}, {"Log", L, "deep/in"}},
                 "{dir}/Log/../x",
                 "deep/x",
                 "deep/x",
                 "deep/x"},
        // A run log is made where the link points; a replacement would
        // drop the link.
        WalkCase{"DanglingLink", {{"a.ini", L, "made"}}, "{dir}/a.ini", "", "made", ""},
        WalkCase{"MissingFolder", {}, "{dir}/none/a.ini", "", "", ""},
        WalkCase{"FileAsAFolder", {{"f", F, "f"}}, "{dir}/f/a.ini", "", "", ""},
        WalkCase{"AnotherUsersLinkInAChain",
                 {{"a.ini", L, "b"}, {"b", L, "c", true}, {"c", F, "c"}},
                 "{dir}/a.ini",
                 "c",
                 "",
                 ""},
        WalkCase{"AnotherUsersLinkedFolder",
                 {{"real", D, ""}, {"real/x", F, "x"}, {"Log", L, "real", true}},
                 "{dir}/Log/x",
                 "real/x",
                 "",
                 ""},
        WalkCase{"LinkOfTheOwnerOfItsFolder",
                 {{"c", F, "c"}, {"theirs", D, "", true}, {"theirs/a.ini", L, "../c", true}},
                 "{dir}/theirs/a.ini",
                 "c",
                 "c",
                 "c"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
