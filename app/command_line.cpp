/*
 * Turns the command line into one download job and runs it. ParseParam copies each parameter into
 * one of ten fixed slots and marks a slot cut when the text did not fit. ParseDownloadCommand
 * walks the slots as switch and value pairs to build a DownloadCommand. RunCommandLineMode hands
 * that command to a modal download dialog, refusing the job first when an IC type or image path
 * was cut.
 */
#include "app/command_line.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/dlg_download.h"
#include "isp/engine.h"
#include "platform/core/bounded_text.h"

namespace {

// The rates a command line may name; 57600 is not among them.
constexpr const char* kBaudTexts[] = {"9600",  "14400",  "19200",  "38400",
                                      "56000", "115200", "128000", "256000"};

// Matches only the two exact spellings given, so "Pwd" matches neither "pwd" nor "PWD".
bool Is(const char* text, const char* lower, const char* upper) {
  return std::strcmp(text, lower) == 0 || std::strcmp(text, upper) == 0;
}

// A "c" or "i" value, logged as it is read.
void TakeName(const char* value, BOOL cut, CString* name, BOOL* nameCut) {
  *name = value;
  *nameCut = cut;
  Engine().WriteLog(value);
}

// The refusal of a job whose value did not fit its slot, in the run log.
void LogTooLong(const char* what) {
  CString text;
  // kSlotRoom - 1 is 254, the most characters a slot holds before its terminating zero.
  text.Format("%s Too Long! More than %d characters, no job", what, CMyCommandLineInfo::kSlotRoom - 1);
  Engine().WriteLog(text);
}

}  // namespace

void CMyCommandLineInfo::ParseParam(const char* param, BOOL, BOOL) {
  // Once all ten slots are filled, any later parameter is dropped and no slot is marked.
  if (m_nCount >= kSlots) return;
  const std::string_view text(param);
  // The slot counts as cut when the returned count falls short of the parameter's length; a
  // 300-character path keeps only its first 254.
  m_bCut[m_nCount] = qv::CopyBoundedText(text, m_szParam[m_nCount], sizeof m_szParam[m_nCount]) < text.size();
  ++m_nCount;
}

BOOL CMyCommandLineInfo::IsSwitch(const char* text) const { return IsDownloadSwitch(text); }

BOOL IsDownloadSwitch(const char* text) {
  return Is(text, "c", "C") || Is(text, "i", "I") || Is(text, "a", "A") || Is(text, "p", "P") ||
         Is(text, "b", "B") || Is(text, "pwd", "PWD");
}

DownloadCommand ParseDownloadCommand(const CMyCommandLineInfo& info) {
  DownloadCommand command;
  command.password = kDefaultPassword;
  const int count = info.GetCount();
  int i = 0;
  while (i < count) {
    const char* sw = info.GetSlot(i);
    if (!IsDownloadSwitch(sw)) {
      ++i;
      continue;
    }
    // A switch in the last slot gets an empty value that is never marked cut.
    const char* value = i + 1 < count ? info.GetSlot(i + 1) : "";
    const BOOL cut = i + 1 < count ? info.IsCut(i + 1) : FALSE;
    if (Is(sw, "c", "C")) {
      TakeName(value, cut, &command.icType, &command.icTypeCut);
    } else if (Is(sw, "i", "I")) {
      TakeName(value, cut, &command.imagePath, &command.imagePathCut);
    } else if (Is(sw, "a", "A")) {
      // Read as decimal by atoi: "4096" gives 4096, while "0x1000" stops after its "0" and gives
      // 0.
      command.startAddress = static_cast<u32>(std::atoi(value));
    } else if (Is(sw, "p", "P")) {
      // A rate that is not in the list leaves the 9600 default, so "57600" keeps 9600.
      for (const char* rate : kBaudTexts) {
        if (std::strcmp(value, rate) == 0) command.baudRate = static_cast<u32>(std::atoi(rate));
      }
    } else if (Is(sw, "b", "B")) {
      command.skip = static_cast<u32>(std::atoi(value));
    } else {
      command.password = HexTextToInt(value);
    }
    // The value is consumed even when it is itself a switch: "c i x" takes "i" as the IC type,
    // then skips "x" alone.
    i += 2;
  }
  return command;
}

void RunCommandLineMode(const CMyCommandLineInfo& info) {
  const DownloadCommand command = ParseDownloadCommand(info);
  CDlgDownload dlg(command.icType, command.imagePath, command.startAddress, command.baudRate,
                   command.skip, command.password, nullptr);
  // Both cuts are logged, but an IC type refusal takes precedence over an image path refusal.
  if (command.icTypeCut) LogTooLong("IC Type");
  if (command.imagePathCut) LogTooLong("Image Path");
  if (command.icTypeCut) {
    dlg.RefuseJob(CDlgDownload::Refusal::kIcType);
  } else if (command.imagePathCut) {
    dlg.RefuseJob(CDlgDownload::Refusal::kImagePath);
  }
  dlg.DoModal();
}
