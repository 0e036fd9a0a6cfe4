/*
 * Test helpers that build records through the public record calls (create, insert attribute 1200,
 * save, release) and read them back as short key texts. key_of reads the key straight from the
 * record bytes after the 2-byte length field, using the database's class and object id lengths, or
 * as a 4-byte number when the ID type is -4. The walk helpers chain first/next or last/prev with a
 * null record, so they follow the engine's current position, and record_contents concatenates raw
 * record bytes with their attachments.
 */
#include "qb_records_testutil.h"

#include <cstring>

#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_recbuf.h"
#include "qb_record_internal.h"
#include "qb_records.h"
#include "win32.h"

int put_record(qbhandle h, const char* cls, const char* obj, const std::vector<int32_t>& longs) {
  char* rec = qbcreaterec(h, cls, obj);
  // With no longs the record is saved with no attribute; rec goes by address, and the pointer left
  // in it is the one saved and released.
  if (!longs.empty()) qbinsertatt(h, &rec, 1200, longs.data(), static_cast<short>(longs.size()));
  int rc = qbsaverec(h, rec);
  // The record is freed whatever the save answered.
  qbreleaserec(rec);
  return rc;
}

int put_number(qbhandle h, uint32_t number, int32_t value) {
  char* rec = qbcreaterec(h, nullptr, &number);
  qbinsertatt(h, &rec, 1200, &value, 1);
  int rc = qbsaverec(h, rec);
  qbreleaserec(rec);
  return rc;
}

char* new_rec(qbhandle h, const char* cls, const char* obj) { return qbcreaterec(h, cls, obj); }

std::string key_of(qbhandle h, char* rec, bool take) {
  if (!rec) return "-";
  QbDatabase* db = qb_database_of_quiet(h);
  std::string out;
  // An ID type of -4 marks numeric keys: the 4 bytes after the class id area are read as an
  // unsigned number.
  if (qbgetIDtype(h) == -4) {
    uint32_t n;
    std::memcpy(&n, rec + 2 + db->classIdLength, 4);
    out = "#" + std::to_string(n);
  } else {
    std::string cls(rec + 2, db->classIdLength);
    std::string obj(rec + 2 + db->classIdLength, db->objectIdLength);
    while (!cls.empty() && cls.back() == ' ') cls.pop_back();
    while (!obj.empty() && obj.back() == ' ') obj.pop_back();
    out = cls + "/" + obj;
  }
  if (take) qbreleaserec(rec);
  return out;
}

std::string walk_forward(qbhandle h) {
  std::string out;
  // A null record makes each step go on from the engine's current position.
  for (char* r = qbfirstrec(h); r; r = qbnextrec(h, nullptr))
    out += (out.empty() ? "" : " ") + key_of(h, r);
  return out;
}

std::string walk_backward(qbhandle h) {
  std::string out;
  for (char* r = qblastrec(h); r; r = qbprevrec(h, nullptr))
    out += (out.empty() ? "" : " ") + key_of(h, r);
  return out;
}

std::string ansi_path(const std::wstring& path) {
  char narrow[400] = {};
  WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
  return narrow;
}

std::string record_contents(qbhandle h, int maxRecords) {
  std::string out;
  int n = 0;
  for (char* r = qbfirstrec(h); r && n < maxRecords; r = qbnextrec(h, nullptr), ++n) {
    // qb_rec_length gives the record's full byte count, key included.
    out.append(r, static_cast<size_t>(qb_rec_length(r)));
    long length = 0;
    char* a = qbgetahm(h, r, &length);
    out += "|" + std::to_string(length) + "|";
    if (a) out.append(a, static_cast<size_t>(length));
    // qbreleaseahm is called even when there was no attachment and a is null.
    qbreleaseahm(a);
    qbreleaserec(r);
  }
  return out;
}
