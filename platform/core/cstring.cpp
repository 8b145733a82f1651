/*
 * Implements CString's operations on its std::string: Format measures before writing, searches
 * turn npos into -1 and refuse a bad start, Left and Mid clamp their arguments into range, case
 * changes and trims work in place and return *this for chaining, and LoadString copies
 * string-table text.
 */
#include "platform/core/cstring.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <strings.h>
#include <vector>

#include "platform/core/string_table.h"

void CString::FormatV(const char* fmt, va_list args) {
  va_list copy;
  // vsnprintf consumes its va_list, so the measuring pass runs on a copy and args stays fresh for
  // the write.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  // A format error empties the text rather than keeping the old one.
  if (n < 0) {
    s_.clear();
    return;
  }
  // One byte more for the NUL that vsnprintf writes; assign keeps just the n characters.
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), fmt, args);
  s_.assign(buf.data(), static_cast<size_t>(n));
}

void CString::Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  FormatV(fmt, args);
  va_end(args);
}

int CString::CompareNoCase(const char* o) const { return ::strcasecmp(s_.c_str(), o ? o : ""); }

int CString::Find(char c, int start) const {
  if (start < 0 || start > GetLength()) return -1;
  size_t p = s_.find(c, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int start) const {
  if (start < 0 || start > GetLength() || sub == nullptr) return -1;
  size_t p = s_.find(sub, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const {
  size_t p = s_.rfind(c);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString CString::Left(int n) const {
  n = std::clamp(n, 0, GetLength());
  return CString(s_.substr(0, static_cast<size_t>(n)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  first = std::clamp(first, 0, GetLength());
  // count is clamped to what remains after first: Mid(3, 10) on "abcdef" gives "def".
  count = std::clamp(count, 0, GetLength() - first);
  return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString& CString::MakeUpper() {
  // The cast to unsigned char keeps bytes above 127, as in UTF-8 text, inside toupper's defined
  // range.
  for (char& c : s_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : s_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return *this;
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < s_.size() && IsBlank(s_[i])) ++i;
  s_.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = s_.size();
  while (n > 0 && IsBlank(s_[n - 1])) --n;
  s_.resize(n);
  return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

BOOL CString::LoadString(UINT id) {
  std::string text;
  if (!qv::FindString(id, text)) return FALSE;
  s_ = std::move(text);
  return TRUE;
}
