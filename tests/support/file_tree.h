#pragma once
// What a folder holds, to compare before and after: every file's bytes and
// every link's target, no link followed, named from the folder.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace qv {

inline std::map<std::string, std::string> FileTree(const std::string& dir) {
  std::map<std::string, std::string> tree;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string name = e.path().lexically_relative(dir).string();
    if (e.is_symlink()) {
      tree[name] = "-> " + std::filesystem::read_symlink(e.path()).string();
    } else if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      tree[name] = std::string(std::istreambuf_iterator<char>(in), {});
    } else {
      tree[name] = "(folder)";
    }
  }
  return tree;
}

}  // namespace qv
