/*
 * Helpers for the runtime tests. It makes scratch directories that are removed with their
 * contents, reads and writes whole files and redirects the debug log into a scratch file whose
 * text loses its carriage returns. It also writes a catalogue: the dictionary file is built byte
 * by byte, then text records are added through the qb database calls. A static initialiser puts
 * the debug log into quiet mode before any test runs.
 */
#include "runtime_testutil.h"

#include <stdint.h>
#include <stdio.h>

#include <fstream>
#include <sstream>

#include "PDebug.h"
#include "ddq_format.h"
#include "qb_files.h"
#include "qb_recbuf.h"
#include "qb_records.h"
#include "selkar_win32.h"

namespace {

// The whole test program runs quiet: no message box, no debugger break.
const bool kQuiet = (PDebug::SetQuietMode(true), true);

// Removes files and subdirectories depth first, skipping "." and "..", and the directory itself
// last. Failures are ignored.
void remove_tree(const std::string& dir) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      std::string path = dir + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        remove_tree(path);
      else
        DeleteFileA(path.c_str());
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  RemoveDirectoryA(dir.c_str());
}

// Writes the low byte first, for example 1024 as 0x00 then 0x04. A negative value is written as
// its two's complement, so -4 gives 0xFC then 0xFF.
void put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// Writes the low 16 bits first, then the high 16 bits, each through put16.
void put32(std::string& out, long v) {
  put16(out, static_cast<int>(v & 0xFFFF));
  put16(out, static_cast<int>((v >> 16) & 0xFFFF));
}

// A version 12 dictionary with a 4-byte numeric key and empty tables: the
// language attributes 1501 to 1599 are texts by their id alone.
std::string catalogue_dictionary() {
  // Fields are appended in a fixed order with no padding. The mask alone is filled with zero bytes
  // out to DDQ_MASK_SIZE.
  std::string out;
  put32(out, DDQ_VERSION_12);
  std::string mask("*.*");
  mask.resize(DDQ_MASK_SIZE, '\0');
  out += mask;
  put16(out, -4);    // key length: numeric key
  put16(out, 2);     // class-id length
  put16(out, 4);     // object-id length
  put16(out, 0);     // reserved
  put16(out, 1024);  // page size
  put32(out, 0);     // user version
  put16(out, 2);     // key kind: object id alone
  out += std::string(DDQ_PASSWORD_SIZE, '\0');
  put32(out, 0);  // update version
  out += std::string(DDQ_RESERVED_TAIL_SIZE, '\0');
  put16(out, 0);  // attributes
  put16(out, 0);  // classes
  put16(out, 0);  // charsets
  return out;
}

// Maps each byte to the code unit of the same value. Only ASCII paths come out as they would
// through the ANSI code page.
std::wstring widen(const std::string& s) {
  std::wstring out;
  for (char c : s) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return out;
}

}  // namespace

// The name joins the architecture, the process id and a per-process counter. Parallel test
// processes and several directories in one process therefore get different names.
ScratchDir::ScratchDir() {
  char temp[MAX_PATH + 1];
  GetTempPathA(sizeof temp, temp);
  static int counter = 0;
  char name[64];
  snprintf(name, sizeof name, "selkar_%s_%lu_%d", arch_name(), GetCurrentProcessId(), ++counter);
  // GetTempPathA returns its path with a trailing backslash, so the name is appended directly.
  dir_ = std::string(temp) + name;
  CreateDirectoryA(dir_.c_str(), nullptr);
}

ScratchDir::~ScratchDir() { remove_tree(dir_); }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Truncates any existing file. The result is the stream's state after the write.
bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

bool file_exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

const char* arch_name() { return sizeof(void*) == 8 ? "x64" : "x86"; }

// Every report goes to this scratch file until destruction. Then a null path switches the log back
// to its default file and closes this one with its stop line.
TestLog::TestLog() : path_(dir_.path("pdbg_log.txt")) { PDebug::SetLogFile(path_.c_str()); }

TestLog::~TestLog() { PDebug::SetLogFile(nullptr); }

std::string TestLog::text() const {
  std::string out = read_file(path_);
  // Removes the carriage return of each CRLF, so the tests can expect plain "\n" line ends.
  for (size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at))
    out.erase(at, 1);
  return out;
}

bool write_catalogue(const std::string& dictionaryPath, const std::string& dataPath,
                     const std::vector<CatalogueText>& texts) {
  // The dictionary file must exist before the database is opened with it.
  if (!write_file(dictionaryPath, catalogue_dictionary())) return false;
  qbhandle db = qbopendatabasew(widen(dictionaryPath).c_str(), widen(dataPath).c_str(), 1);
  if (db < 0) return false;
  bool ok = true;
  for (const CatalogueText& t : texts) {
    uint32_t key = static_cast<uint32_t>(t.id);
    // An id's existing record is reused, so repeated ids add texts to one record instead of
    // failing on creation.
    qbrecbuf rec = qbfindrec(db, "A0", &key, 0);
    if (!rec) rec = qbcreaterec(db, "A0", &key);
    // After the first failure, ok stays false and later texts are not inserted. Each record is
    // still released.
    ok = ok && rec && qbinsertwsz(db, &rec, t.language, t.text, -1) == 0 && qbsaverec(db, rec) == 0;
    qbreleaserec(rec);
  }
  // The database is closed even after a failure, and a failed close also makes the result false.
  return qbclosedatabase(db) == 0 && ok;
}
