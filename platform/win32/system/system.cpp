/*
 * Provides plain versions of several system calls. The registry functions always fail, and the
 * version queries report fixed numbers. The code-page conversions treat narrow text as UTF-8 and
 * ignore the code page and flags. lstrlen and lstrcmp variants treat null as an empty string and
 * give -1, 0 or 1. MessageBeep sounds Qt's beep and keeps a count and the last type for the qv
 * accessors. ShellExecuteA only opens files through QDesktopServices, and ShellExecuteExA reuses
 * it.
 */
#include "platform/win32/system/system.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <atomic>
#include <cstring>
#include <string>

#include "platform/core/bounded_text.h"
#include "platform/win32/application.h"

// No key ever opens. The out handle is nulled so callers never hold stale data.
LONG RegOpenKeyExA(HKEY, LPCSTR, DWORD, REGSAM, PHKEY result) {
  if (result) *result = nullptr;
  return ERROR_FILE_NOT_FOUND;
}

LONG RegQueryValueExA(HKEY, LPCSTR, DWORD*, DWORD*, BYTE*, DWORD*) { return ERROR_INVALID_HANDLE; }

LONG RegCloseKey(HKEY) { return ERROR_INVALID_HANDLE; }

namespace {
constexpr DWORD kMajor = 6;
constexpr DWORD kMinor = 1;
constexpr DWORD kBuild = 7601;
}  // namespace

// Major version in the low byte, minor in the next byte, build in the high word: 6 | (1 << 8) |
// (7601 << 16) = 498139398.
DWORD GetVersion() { return kMajor | (kMinor << 8) | (kBuild << 16); }

BOOL GetVersionExA(OSVERSIONINFOA* info) {
  // The caller must set dwOSVersionInfoSize to exactly sizeof(OSVERSIONINFOA), or nothing is
  // written.
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) return FALSE;
  info->dwMajorVersion = kMajor;
  info->dwMinorVersion = kMinor;
  info->dwBuildNumber = kBuild;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  // The field is zeroed first so that no bytes past the copied string keep old contents.
  std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
  qv::CopyBoundedText("Service Pack 1", info->szCSDVersion, sizeof info->szCSDVersion);
  return TRUE;
}

namespace {

// One code point from UTF-8 at s[i] (i < n), moving i on; U+FFFD for a bad sequence.
char32_t DecodeUtf8(const unsigned char* s, int n, int& i) {
  const unsigned char b = s[i++];
  if (b < 0x80) return b;
  int extra = 0;
  char32_t cp = 0;
  // The lead byte gives the count of continuation bytes and its payload bits. For C3 A9, extra is
  // 1 and cp is 0x03, then (0x03 << 6) | 0x29 gives U+00E9.
  if ((b & 0xE0) == 0xC0) extra = 1, cp = b & 0x1F;
  else if ((b & 0xF0) == 0xE0) extra = 2, cp = b & 0x0F;
  else if ((b & 0xF8) == 0xF0) extra = 3, cp = b & 0x07;
  else return 0xFFFD;
  for (int k = 0; k < extra; ++k) {
    // On a bad or missing continuation byte, i stays at that byte, so the next call starts
    // decoding there.
    if (i >= n || (s[i] & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (s[i++] & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // kMin rejects overlong forms. C0 80 decodes to 0, which is below 0x80, so it becomes U+FFFD.
  // Surrogates and values above U+10FFFF are rejected too.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

void EncodeUtf8(char32_t cp, std::string& out) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

int MultiByteToWideChar(UINT, DWORD, LPCSTR text, int length, WCHAR* out, int outSize) {
  if (!text || outSize < 0 || (outSize > 0 && !out)) return 0;
  // A negative length means the text is NUL-terminated, and the terminator is then counted and
  // written like any other character.
  const bool withTerminator = length < 0;
  const int n = withTerminator ? static_cast<int>(std::strlen(text)) : length;
  std::wstring wide;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  for (int i = 0; i < n;) wide += static_cast<WCHAR>(DecodeUtf8(s, n, i));
  if (withTerminator) wide += L'\0';
  const int needed = static_cast<int>(wide.size());
  // With outSize 0 the call only reports the size needed. When that size exceeds outSize, it
  // returns 0 and writes nothing.
  if (outSize == 0) return needed;
  if (needed > outSize) return 0;
  std::copy(wide.begin(), wide.end(), out);
  return needed;
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR text, int length, LPSTR out, int outSize, LPCSTR, BOOL* usedDefault) {
  if (usedDefault) *usedDefault = FALSE;
  if (!text || outSize < 0 || (outSize > 0 && !out)) return 0;
  const bool withTerminator = length < 0;
  const int n = withTerminator ? lstrlenW(text) : length;
  std::string narrow;
  // Each WCHAR is encoded on its own with EncodeUtf8.
  for (int i = 0; i < n; ++i) EncodeUtf8(static_cast<char32_t>(text[i]), narrow);
  if (withTerminator) narrow += '\0';
  const int needed = static_cast<int>(narrow.size());
  if (outSize == 0) return needed;
  if (needed > outSize) return 0;
  std::memcpy(out, narrow.data(), narrow.size());
  return needed;
}

int lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

int lstrlenW(LPCWSTR s) {
  if (!s) return 0;
  int n = 0;
  while (s[n]) ++n;
  return n;
}

int lstrcmpiA(LPCSTR a, LPCSTR b) {
  a = a ? a : "";
  b = b ? b : "";
  for (;; ++a, ++b) {
    auto lower = [](char c) {
      const auto u = static_cast<unsigned char>(c);
      // Only ASCII A to Z are folded, so other bytes compare by their unsigned value.
      return u >= 'A' && u <= 'Z' ? u + 32 : u;
    };
    const int d = static_cast<int>(lower(*a)) - static_cast<int>(lower(*b));
    if (d != 0) return d < 0 ? -1 : 1;
    // The strings were equal up to here, so reaching a shared terminator means they match.
    if (!*a) return 0;
  }
}

int lstrcmpA(LPCSTR a, LPCSTR b) {
  const int d = std::strcmp(a ? a : "", b ? b : "");
  return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

namespace {
std::atomic<unsigned> g_beeps{0};
std::atomic<UINT> g_lastBeep{0};
}  // namespace

BOOL MessageBeep(UINT type) {
  // Relaxed atomics suffice because the count and the last type are read independently by
  // MessageBeepCount and LastMessageBeepType.
  g_lastBeep.store(type, std::memory_order_relaxed);
  g_beeps.fetch_add(1, std::memory_order_relaxed);
  qv::Application();
  QApplication::beep();
  return TRUE;
}

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, int) {
  auto code = [](int c) { return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(c)); };
  // A null verb or a case-insensitive "open" is accepted, and any other verb gets SE_ERR_NOASSOC.
  if (verb && lstrcmpiA(verb, "open") != 0) return code(SE_ERR_NOASSOC);
  if (!file || !*file) return code(SE_ERR_FNF);
  qv::Application();
  // fromUserInput accepts both local paths and URLs.
  const QUrl url = QUrl::fromUserInput(QString::fromUtf8(file));
  // Above 32 is success, as the shell's own results are.
  return url.isValid() && QDesktopServices::openUrl(url) ? code(42) : code(SE_ERR_FNF);
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
  // Only a zero cbSize is refused. Success follows the same above-32 rule as ShellExecuteA's
  // result.
  if (!info || info->cbSize == 0) return FALSE;
  info->hInstApp = ShellExecuteA(info->hwnd, info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory, info->nShow);
  return reinterpret_cast<std::uintptr_t>(info->hInstApp) > 32 ? TRUE : FALSE;
}

namespace qv {

unsigned MessageBeepCount() { return g_beeps.load(std::memory_order_relaxed); }
UINT LastMessageBeepType() { return g_lastBeep.load(std::memory_order_relaxed); }

}  // namespace qv
