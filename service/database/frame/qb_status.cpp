// The engine's status codes and their fixed English messages: the one table
// every report goes through.
#include <cwchar>

#include "qb_frame_internal.h"
#include "win32.h"

namespace {
// Only codes -1 to -34 have entries. Entries 21 and 22 (codes -22 and -23) are empty, so those
// codes report no message text.
constexpr int kMessageCount = 34;
// Entry |code| - 1 is the message of code; each fits 40 bytes with its zero.
const char kMessages[kMessageCount][40] = {
    "I/O error",
    "Out of memory",
    "File is not Tilsa compatible",
    "Erroneous recsize",
    "Too long filename",
    "Too long record-ID",
    "File not found",
    "Too many files",
    "File is logically full",
    "File is not open",
    "Data dictionary not initialized",
    "User version number conflict",
    "Another process has locked file",
    "Erroneous record structure",
    "File not initialized",
    "Another process has locked file?",
    "File is opened for read only",
    "Datatype conflict in ID or Att",
    "NULL-attribute",
    "Erroneous datafile",
    "Erroneous filehandle",
    "",
    "",
    "Record not initialized",
    "Filter syntax - error",
    "Too many filter items",
    "Erroneous databasehandle",
    "Different user-record sizes",
    "Incompatible file format",
    "Different file structures",
    "Fileversion requires dictionary",
    "Streambuffer overflow",
    "Erroneous fileheader",
    "Operation allowed only for stringV",
};
// Size in wide characters of the buffer for one converted message. The terminator is forced at
// this index whatever the conversion wrote.
constexpr int kMessageChars = 78;
}  // namespace

const char* qb_status_message(int code) {
  // Zero, positive codes and codes below -34 give the empty string. For example, -7 reads entry 6,
  // "File not found".
  if (code >= 0 || code < -kMessageCount) return "";
  return kMessages[-code - 1];
}

// Writes the message of code and then, when extra is non-empty, a CRLF and extra. The whole result
// is cut to capacity - 1 characters and zero-terminated. A null out or a capacity of 0 or less
// writes nothing.
void qb_report_text(int code, const wchar_t* extra, wchar_t* out, int capacity) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  wchar_t message[kMessageChars + 1] = {};
  const char* text = qb_status_message(code);
  if (*text) {
    // Converts with the system ANSI code page. A failed conversion leaves the message empty rather
    // than half written.
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, message, kMessageChars + 1);
    if (n <= 0) message[0] = 0;
    message[kMessageChars] = 0;
  }
  // _snwprintf leaves no terminator when the text fills capacity, which is why the last character
  // is zeroed next.
  _snwprintf(out, capacity, L"%s", message);
  out[capacity - 1] = 0;
  if (extra && *extra) {
    size_t used = wcslen(out);
    // The text goes after what is already there. When out is already full, used is capacity - 1
    // and the final zero overwrites anything written, so extra is dropped.
    _snwprintf(out + used, capacity - used, L"\r\n%s", extra);
    out[capacity - 1] = 0;
  }
}
