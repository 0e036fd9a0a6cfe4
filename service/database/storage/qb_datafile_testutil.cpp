/*
 * Builds engine databases for tests and reads them back. A DbLayout becomes a dictionary (saved to
 * a file when asked, with attribute and class tables added), and EngineDb makes a database on that
 * dictionary, optionally creates its pages, and releases the database before its dictionary. Keys
 * and records are laid out as two length bytes, then the blank-padded class id and object id, with
 * the key a slice of those ids chosen by the key kind. walk_records reads every entry under one
 * read operation, from the first data page onward.
 */
#include "qb_datafile_testutil.h"

#include <algorithm>
#include <cstring>

#include "ddq.h"
#include "ddq_internal.h"
#include "qb_bytes_internal.h"
#include "qb_datafile_internal.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_index_internal.h"
#include "qb_pagestore_internal.h"

ddqhandle make_dictionary(const DbLayout& l) {
  // With the default layout (kind 1, class 2, object 20) the key length is 22; a kind other than 1
  // keys on the object id alone.
  short keyLength = l.numeric
                        ? QBFILE_NUMERIC_KEY_LENGTH
                        : (l.keyKind == 1 ? l.classIdLength + l.objectIdLength : l.objectIdLength);
  ddqhandle d =
      ddq_createdatabase("*.*", l.pageSize, keyLength, l.numeric ? 2 : l.keyKind, l.classIdLength,
                         l.numeric ? 4 : l.objectIdLength, l.userVersion);
  QbDictionary* dict = qb_dictionary_of_quiet(d);
  // Without a dictionary object the handle is answered as it is, with no types or charsets added.
  if (!dict) return d;
  for (const auto& t : l.userTypes) qb_register_user_type(*dict, t.first, t.second);
  for (const auto& c : l.charsets) qb_add_charset(*dict, c.first, c.second);
  return d;
}

bool write_dictionary(const std::wstring& path, const DbLayout& layout) {
  ddqhandle d = make_dictionary(layout);
  QbDictionary* dict = qb_dictionary_of_quiet(d);
  if (!dict) return false;
  dict->mode = 1;  // a made dictionary is in binary mode; with its tables it may be saved
  for (const auto& t : layout.userTypes) {
    QbAttEntry a{};
    a.id = t.first;
    // The entry is zero-initialized and at most size minus one bytes are copied, so the symbol
    // keeps its terminating zero.
    std::strncpy(a.symbol, "TYPE", sizeof a.symbol - 1);
    a.length = static_cast<unsigned char>(t.second);
    a.format = DDQ_FORMAT_FIXED_TEXT;
    dict->attributes.push_back(a);
  }
  for (const auto& c : layout.classes) {
    QbClassEntry e{};
    std::memcpy(e.id, c.first.data(), std::min(c.first.size(), sizeof e.id));
    std::strncpy(e.symbol, c.second.c_str(), sizeof e.symbol - 1);
    dict->classes.push_back(e);
  }
  short rc = ddq_savedatabasew(d, path.c_str());
  // The dictionary is released whether or not the save succeeded.
  ddq_releasedatabase(d);
  return rc == 0;
}

EngineDb::EngineDb(const std::wstring& path, const DbLayout& l, Start start)
    : h(-1), d(make_dictionary(l)) {
  // With no dictionary h stays -1 and the destructor releases nothing.
  if (d < 0) return;
  h = ddq_initfilew(d, path.empty() ? nullptr : path.c_str(), l.cacheSetting);
  if (h >= 0 && start == kCreateFile) qbcreatefile(h);
}

EngineDb::~EngineDb() {
  // The lookup keeps a handle a test already closed from being closed again.
  if (h >= 0 && qb_database_of_quiet(h)) qbclosedatabase(h);
  if (d >= 0) ddq_releasedatabase(d);
}

// Only valid while h names a live database.
QbDatabase& EngineDb::db() const { return *qb_database_of_quiet(h); }

void EngineDb::userType(short id, short size) {
  qb_register_user_type(*qb_dictionary_of_quiet(d), id, size);
}
void EngineDb::charset(short attId, int cs) {
  qb_add_charset(*qb_dictionary_of_quiet(d), attId, cs);
}

std::vector<uint8_t> make_key(const QbDatabase& db, const std::string& classId,
                              const std::string& objectId) {
  std::vector<uint8_t> header(2 + db.classIdLength + db.objectIdLength, ' ');
  std::memcpy(header.data() + 2, classId.data(),
              std::min<size_t>(classId.size(), db.classIdLength));
  std::memcpy(header.data() + 2 + db.classIdLength, objectId.data(),
              std::min<size_t>(objectId.size(), db.objectIdLength));
  // Kind 1 keys start at the class id, others at the object id; with class "AB" and kind 1 the key
  // is "AB" then the object id padded to 20 blanks.
  int offset = db.keyKind == 1 ? 2 : 2 + db.classIdLength;
  return std::vector<uint8_t>(header.begin() + offset, header.begin() + offset + db.keyLength);
}

std::vector<uint8_t> make_record(const QbDatabase& db, const std::string& classId,
                                 const std::string& objectId, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> r(2 + db.classIdLength + db.objectIdLength, ' ');
  std::memcpy(r.data() + 2, classId.data(), std::min<size_t>(classId.size(), db.classIdLength));
  std::memcpy(r.data() + 2 + db.classIdLength, objectId.data(),
              std::min<size_t>(objectId.size(), db.objectIdLength));
  r.insert(r.end(), body.begin(), body.end());
  // The length counts its own two bytes: class 2, object 20 and a 10-byte body give 34.
  qbbytes::put16(r.data(), static_cast<int>(r.size()));
  return r;
}

std::vector<Stored> walk_records(QbDatabase& db, int* status) {
  std::vector<Stored> out;
  *status = 0;
  QbOperation op(db, 0);
  if (op.begin() < 0) {
    *status = op.begin();
    return out;
  }
  std::vector<uint8_t> zero(db.keyLength, 0);
  int rc = qb_search_data_page(db, zero.data());
  if (rc < 0) {
    *status = rc;
    return out;
  }
  QbPosition p = qb_get_position(db);
  int pos = 0;
  for (;;) {
    int slot = p.dataSlot;
    // Each entry's size leads to the next; the end marker ends the walk with status 0.
    while (pos < qb_page_used(qb_slot_page(db, slot))) {
      QbEntry e;
      if (qb_entry_at(db, slot, pos, &e) != 0) {
        *status = -20;
        return out;
      }
      const uint8_t* k = qb_entry_key(db, slot, pos);
      if (qb_is_end_key(db, k)) return out;
      Stored s;
      s.key.assign(k, k + db.keyLength);
      if (qb_entry_record(db, slot, pos, s.record) != 0 ||
          qb_entry_attachment(db, slot, pos, s.attachment) != 0) {
        *status = db.lastStatus;
        return out;
      }
      out.push_back(std::move(s));
      pos += e.size;
    }
    // A leaf step that answers 0 means the pages ran out before the end marker, reported as -20.
    int moved = qb_next_leaf(db, p);
    if (moved <= 0) {
      *status = moved < 0 ? moved : -20;  // the end marker was never met
      return out;
    }
    pos = 0;
  }
}

std::vector<uint8_t> pattern_bytes(uint32_t seed, int n) {
  std::vector<uint8_t> b(n);
  // The same seed and n always give the same bytes; each byte is bits 16 to 23 of the state after
  // one step.
  uint32_t x = seed * 2654435761u + 1;
  for (int i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    b[i] = static_cast<uint8_t>(x >> 16);
  }
  return b;
}
