/*
 * Checks the text the operator typed for a write or a read and turns it into a CWriteRequest or
 * CReadRequest. Each check returns a code whose message and caption come from the matching text
 * function. Both check functions reset the request first, so after a refusal the caller holds
 * defaults rather than half-parsed input. Page size and the password requirement come from the
 * back end passed in.
 */
#include "app/request_checks.h"

#include <climits>

#include "isp/engine.h"

namespace {

// Rejects empty text and any character outside 0-9, a-f and A-F. "0x100" is therefore refused
// because of the x.
bool IsHexDigits(const CString& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

}  // namespace

// Empty text gives 0 and succeeds. Non-empty text succeeds only when it converts to a nonzero
// value.
BOOL ParsePasswordText(const CString& text, u32* password) {
  *password = text.IsEmpty() ? 0 : HexTextToInt(text);
  return text.IsEmpty() || *password != 0;
}

WriteCheck CheckWriteRequest(BOOL updatePart, const CString& addressText,
                             const CString& passwordText, CCommonInterface& backEnd,
                             CWriteRequest* request) {
  *request = CWriteRequest{};
  if (updatePart) {
    // A typo must not silently become address 0 and overwrite the start.
    if (!IsHexDigits(addressText)) return WriteCheck::kAddressNotHex;
    request->start = HexTextToInt(addressText);
    // With a page size of 512, "400" (1024) passes and "300" (768) gives kAddressNotOnPage. A page
    // size of 0 or less skips the check.
    const int page = backEnd.GetPageSize();
    if (page > 0 && request->start % static_cast<u32>(page) != 0) return WriteCheck::kAddressNotOnPage;
  }
  if (backEnd.IsPasswordRequired() && !ParsePasswordText(passwordText, &request->password)) {
    return WriteCheck::kBadPassword;
  }
  return WriteCheck::kOk;
}

CString WriteCheckText(WriteCheck check, int pageSize) {
  CString s;
  switch (check) {
    case WriteCheck::kOk: break;
    case WriteCheck::kAddressNotHex: s = "Write Begin Address must be hex digits!"; break;
    case WriteCheck::kAddressNotOnPage: s.Format("Adddress must can be multiple of %d !", pageSize); break;
    case WriteCheck::kBadPassword: s = kInvalidPasswordText; break;
    case WriteCheck::kImageDoesNotFit: s = "The image does not fit the chip from this address!"; break;
  }
  return s;
}

const char* WriteCheckCaption(WriteCheck check) {
  // The password refusal has an empty caption, and every other code, kOk included, gets "Warn".
  return check == WriteCheck::kBadPassword ? "" : "Warn";
}

ReadCheck CheckReadRequest(ReadArea area, const CString& fromText, const CString& toText,
                           const CString& passwordText, long long usableBytes,
                           unsigned long long reachBytes, CCommonInterface& backEnd,
                           CReadRequest* request) {
  *request = CReadRequest{};
  long long size = 0;
  switch (area) {
    case ReadArea::kNone: return ReadCheck::kNoArea;
    case ReadArea::kAll: size = usableBytes; break;
    // From "100" to "1FF" gives 0x100 = 256 bytes. The size is computed in long long, so a 0 to
    // FFFFFFFF range gives 4294967296 without wrapping and is then caught below.
    case ReadArea::kCustom: {
      const u32 to = HexTextToInt(toText);
      request->start = HexTextToInt(fromText);
      if (to < request->start) return ReadCheck::kEndBeforeStart;
      size = static_cast<long long>(to) - request->start + 1;
      if (size > usableBytes) return ReadCheck::kTooBig;
      break;
    }
  }
  // A usable flash of 0 reads nothing, and says nothing. A negative one (a
  // boot loader larger than the flash), a size that the request's count
  // cannot hold, or addresses beyond the back end's frames would wrap round
  // into a read of something else.
  if (size < 0 || size > INT_MAX) return ReadCheck::kTooBig;
  // Added in unsigned long long so start plus size cannot wrap.
  if (static_cast<unsigned long long>(request->start) + static_cast<unsigned long long>(size) > reachBytes) {
    return ReadCheck::kTooBig;
  }
  request->size = static_cast<int>(size);
  // Pages round up, and a page size of 1 is used when the back end reports none. For example, 1000
  // bytes over 256-byte pages gives 3 + 1 = 4 pages.
  const int page = backEnd.GetPageSize() > 0 ? backEnd.GetPageSize() : 1;
  request->pages = request->size / page + (request->size % page != 0 ? 1 : 0);
  if (backEnd.IsPasswordRequired()) {
    u32 password = 0;
    if (!ParsePasswordText(passwordText, &password)) return ReadCheck::kBadPassword;
    // The request keeps the password as typed. The parsed value only decides whether it is
    // accepted.
    request->password = passwordText;
  }
  return ReadCheck::kOk;
}

CString ReadCheckText(ReadCheck check) {
  switch (check) {
    case ReadCheck::kOk: return CString();
    case ReadCheck::kNoArea: return "Please select All Area or Custom Area!";
    case ReadCheck::kEndBeforeStart: return "The end address must not lie before the start address!";
    case ReadCheck::kTooBig: return "Can not read such a big size!";
    case ReadCheck::kBadPassword: return kInvalidPasswordText;
  }
  // Reached only for a value outside the listed enumerators.
  return CString();
}
