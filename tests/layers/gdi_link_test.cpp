// The GDI library links without the window layer. The include rule cannot
// see a link edge: a GDI source may declare a function of the window layer
// itself and call it, and a GDI class may declare a member whose body the
// window layer writes, so that every user of that class needs the window
// library. Both show in the two libraries' symbols, read here with nm.

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Symbol {
  std::string name;  // demangled
  char type;         // nm's letter
};

std::string Demangled(const std::string& mangled) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                     &std::free);
  return status == 0 && plain ? std::string(plain.get()) : mangled;
}

// The symbols of an archive that nm lists with `filter` (--defined-only,
// --undefined-only), each member's in turn. Empty, with a failure added,
// when nm cannot read it.
std::vector<Symbol> Symbols(const std::string& archive, const std::string& filter) {
  const std::string command = "'" + std::string(QV_NM) + "' -P " + filter + " '" + archive + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return {};
  }
  std::string output;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
  if (::pclose(pipe) != 0) {
    ADD_FAILURE() << command << " failed:\n" << output;
    return {};
  }
  std::vector<Symbol> symbols;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // "name type value size"; a member's header ("lib.a[file.o]:") has one word.
    std::istringstream words(line);
    std::string name, type;
    if (words >> name >> type && type.size() == 1) symbols.push_back(Symbol{Demangled(name), type[0]});
  }
  return symbols;
}

bool Global(char type) { return (type >= 'A' && type <= 'Z' && type != 'U') || type == 'u'; }
bool Strong(char type) { return type == 'T' || type == 'D' || type == 'B' || type == 'R'; }

// What the GDI library needs from outside itself.
std::set<std::string> Needed() {
  std::set<std::string> own;
  for (const Symbol& s : Symbols(QV_GDI_LIBRARY, "--defined-only"))
    if (Global(s.type)) own.insert(s.name);
  std::set<std::string> needed;
  for (const Symbol& s : Symbols(QV_GDI_LIBRARY, "--undefined-only"))
    if (s.type == 'U' && !own.contains(s.name)) needed.insert(s.name);
  return needed;
}

// The classes with a virtual table in the GDI library: the MFC drawing
// classes and whatever else it makes polymorphic.
std::set<std::string> GdiClasses() {
  std::set<std::string> classes;
  for (const Symbol& s : Symbols(QV_GDI_LIBRARY, "--defined-only")) {
    for (const std::string prefix : {"vtable for ", "typeinfo for "}) {
      if (Global(s.type) && s.name.starts_with(prefix)) classes.insert(s.name.substr(prefix.size()));
    }
  }
  return classes;
}

TEST(Layers, GdiNeedsNothingThatTheWindowLayerDefines) {
  const std::set<std::string> needed = Needed();
  ASSERT_FALSE(needed.empty()) << "the GDI library needs Qt and the C++ library at least";
  for (const Symbol& s : Symbols(QV_WINDOW_LIBRARY, "--defined-only")) {
    if (Global(s.type) && needed.contains(s.name)) {
      ADD_FAILURE() << "the GDI library calls " << s.name << ", which the window layer defines";
    }
  }
}

TEST(Layers, NoGdiClassHasAMemberWrittenInTheWindowLayer) {
  const std::set<std::string> classes = GdiClasses();
  ASSERT_TRUE(classes.contains("CGdiDC") && classes.contains("CGdiObject")) << "the GDI library has its classes";
  for (const Symbol& s : Symbols(QV_WINDOW_LIBRARY, "--defined-only")) {
    if (!Strong(s.type)) continue;  // inline members and templates are every user's own copies
    for (const std::string& c : classes) {
      if (s.name.starts_with(c + "::")) {
        ADD_FAILURE() << s.name << " is defined in the window layer, though " << c << " is the GDI library's class";
      }
    }
  }
}

}  // namespace
