#include "qb_datafile_testutil.h"

#include <cstring>

#include "qb_bytes_internal.h"
#include "qb_datafile_internal.h"
#include "qb_frame_internal.h"
#include "qb_index_internal.h"
#include "qb_pagestore_internal.h"

bool write_dictionary(const std::wstring& path, const DictLayout& layout) {
  ByteWriter w;
  int keyLength = layout.keyKind == 1 ? layout.classIdLength + layout.objectIdLength : layout.objectIdLength;
  w.i32(12).text("*.zan", 14).i16(keyLength).i16(layout.classIdLength).i16(layout.objectIdLength).i16(0);
  w.i16(layout.pageSize).i32(layout.userVersion).i16(layout.keyKind).zeros(10).i32(0).zeros(16);
  w.i16(static_cast<int>(layout.fixedTextTypes.size()));
  for (auto& t : layout.fixedTextTypes) {
    w.i16(t.first).text("TYPE", 22);
    uint8_t lengthAndFormat[2] = {static_cast<uint8_t>(t.second), 1};
    w.raw(lengthAndFormat, 2);
  }
  w.i16(static_cast<int>(layout.classes.size()));
  for (auto& c : layout.classes) w.text(c.first.c_str(), 4).text(c.second.c_str(), 22);
  w.i16(static_cast<int>(layout.charsets.size()));
  for (auto& c : layout.charsets) w.i16(c.first).i32(c.second);
  return write_file_bytes(path, w.bytes);
}

std::vector<uint8_t> make_key(const QbDatabase& db, const std::string& classId, const std::string& objectId) {
  std::vector<uint8_t> header(2 + db.classIdLength + db.objectIdLength, ' ');
  std::memcpy(header.data() + 2, classId.data(), std::min<size_t>(classId.size(), db.classIdLength));
  std::memcpy(header.data() + 2 + db.classIdLength, objectId.data(),
              std::min<size_t>(objectId.size(), db.objectIdLength));
  int offset = db.keyKind == 1 ? 2 : 2 + db.classIdLength;
  return std::vector<uint8_t>(header.begin() + offset, header.begin() + offset + db.keyLength);
}

std::vector<uint8_t> make_record(const QbDatabase& db, const std::string& classId, const std::string& objectId,
                                 const std::vector<uint8_t>& body) {
  std::vector<uint8_t> r(2 + db.classIdLength + db.objectIdLength, ' ');
  std::memcpy(r.data() + 2, classId.data(), std::min<size_t>(classId.size(), db.classIdLength));
  std::memcpy(r.data() + 2 + db.classIdLength, objectId.data(), std::min<size_t>(objectId.size(), db.objectIdLength));
  r.insert(r.end(), body.begin(), body.end());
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
      if (qb_entry_record(db, slot, pos, s.record) != 0 || qb_entry_attachment(db, slot, pos, s.attachment) != 0) {
        *status = db.lastStatus;
        return out;
      }
      out.push_back(std::move(s));
      pos += e.size;
    }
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
  uint32_t x = seed * 2654435761u + 1;
  for (int i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    b[i] = static_cast<uint8_t>(x >> 16);
  }
  return b;
}

TestDatabase::TestDatabase(const std::wstring& path, const DictLayout& layout, short cacheSetting) {
  int keyLength = layout.keyKind == 1 ? layout.classIdLength + layout.objectIdLength : layout.objectIdLength;
  h_ = qb_init_database(-1, path.c_str(), layout.pageSize, static_cast<short>(keyLength), layout.keyKind,
                        layout.classIdLength, layout.objectIdLength, cacheSetting, layout.userVersion, false);
}

TestDatabase::~TestDatabase() {
  if (h_ >= 0) qb_release_database(h_);
}

QbDatabase& TestDatabase::db() const { return *qb_database_of_quiet(h_); }
