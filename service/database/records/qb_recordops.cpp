// Record operations: fetching in five modes with the current position,
// first/next/previous/last, find, seek, the members of a class, saving with
// and without attachment, attachments, deleting and testing keys, and single
// attributes of stored records.
#include "qb_recordops_internal.h"

#include <cstring>
#include <vector>

#include "qb_bytes_internal.h"
#include "qb_filter_internal.h"
#include "qb_frame_internal.h"
#include "qb_index_internal.h"
#include "qb_index_tree_internal.h"
#include "qb_pagestore_internal.h"
#include "qb_record_internal.h"
#include "qb_records.h"

namespace {

// Reloads the pages of the current position by number (slots are hints).
int reload_position(QbDatabase& db, QbPosition& p) {
  // Each saved offset must be a multiple of the entry size E and lie inside its page's used bytes.
  // With E = 8, rootPos 16 needs more than 16 bytes in use on the root in slot 0. The root entry
  // names the index page, and the index entry names the data page; each is loaded again.
  const int E = db.indexEntrySize;
  if (!qbtree::root_sound(db) || p.rootPos < 0 || p.rootPos % E != 0 ||
      p.rootPos >= qbtree::used(db, 0))
    return qbtree::damaged(db);
  int page = qbtree::index_child(db, 0, p.rootPos);
  int is = page < 0 ? -1 : qb_load_index_page(db, page, -1);
  if (is < 0) return -1;
  if (p.indexPos < 0 || p.indexPos % E != 0 || p.indexPos >= qbtree::used(db, is))
    return qbtree::damaged(db);
  page = qbtree::index_child(db, is, p.indexPos);
  int ds = page < 0 ? -1 : qb_load_data_page(db, page, -1);
  if (ds < 0) return -1;
  // dataPos may equal the used bytes, a point past the last entry that settle_forward then moves
  // on from.
  if (p.dataPos < 0 || p.dataPos > qbtree::used(db, ds)) return qbtree::damaged(db);
  // The pages may now sit in other slots than before, so the position takes the new ones.
  p.indexSlot = static_cast<short>(is);
  p.dataSlot = static_cast<short>(ds);
  return 0;
}

// Moves past the end of a data page onto the first entry of the next
// non-empty one. 1 on an entry, 0 at the end of the file, <0 damage.
int settle_forward(QbDatabase& db, QbPosition& p) {
  // This is a loop because the next leaf can be empty; an answer of 0 or less from qb_next_leaf
  // passes straight back.
  while (p.dataPos >= qbtree::used(db, p.dataSlot)) {
    int r = qb_next_leaf(db, p);
    if (r <= 0) return r;
  }
  return 1;
}

int step_next(QbDatabase& db, QbPosition& p) {
  QbEntry e;
  if (qb_entry_at(db, p.dataSlot, p.dataPos, &e) != 0) return qbtree::damaged(db);
  // Entries vary in size, so the next one starts e.size bytes on, which may be past the page's
  // end.
  p.dataPos = static_cast<short>(p.dataPos + e.size);
  return settle_forward(db, p);
}

int step_previous(QbDatabase& db, QbPosition& p) {
  // At the start of a page the previous leaf is taken, skipping empty ones, and the position is
  // left as qb_prev_leaf sets it.
  if (p.dataPos == 0) {
    for (;;) {
      int r = qb_prev_leaf(db, p);
      if (r <= 0) return r;
      if (qbtree::used(db, p.dataSlot) > 0) return 1;
    }
  }
  // Entries can only be walked forward, so the page is walked from 0 to find the entry that ends
  // at dataPos. With sizes 10 and 14 and dataPos 24, before becomes 10. A walk that jumps past
  // dataPos means dataPos was not on an entry boundary.
  int at = 0, before = 0;
  while (at < p.dataPos) {
    QbEntry e;
    if (qb_entry_at(db, p.dataSlot, at, &e) != 0) return qbtree::damaged(db);
    before = at;
    at += e.size;
  }
  if (at != p.dataPos) return qbtree::damaged(db);
  p.dataPos = static_cast<short>(before);
  return 1;
}

// A step must reach a key beyond the one it started from (direction 1 up,
// -1 down): in a damaged index the neighbouring leaf can hand back the same
// or an earlier record, and a caller walking by key would never get to the
// end. 1 when it did, else the damage status.
int moved_past(QbDatabase& db, const QbPosition& p, const uint8_t* key, int direction) {
  // c * direction > 0 holds for a greater key going up (direction 1) or a smaller key going down
  // (direction -1); equal keys count as damage.
  const int c = qb_compare_keys(db, qb_entry_key(db, p.dataSlot, p.dataPos), key);
  return c * direction > 0 ? 1 : qbtree::damaged(db);
}

// Positions on the entry the mode answers. 1 on it, 0 none, <0 failure.
// fromLast: key is that of the record last delivered, whose position may
// stand in for the search (see qb_search_at_cursor).
int position_for(QbDatabase& db, int mode, const uint8_t* key, bool fromLast, QbPosition& p) {
  int found;
  // A continued walk reuses the saved position, and found = 0 treats it as sitting on the record
  // last delivered, so NEXT steps past it and PREVIOUS steps back from it.
  if ((mode == QB_FETCH_NEXT || mode == QB_FETCH_PREVIOUS) && db.positionValid) {
    p = qb_get_position(db);
    if (reload_position(db, p) < 0) return -1;
    found = 0;
  } else {
    // The search moves the position away from the record last delivered.
    db.positionValid = 0;
    const QbPosition last = qb_get_position(db);
    // qb_walk_step is tried only for a NEXT from the last delivered record. QB_WALK_STEPPED
    // already sits on the answer. QB_WALK_AT_LAST leaves p as the walk set it and counts as an
    // exact hit. Otherwise the search at the old cursor, and then the page search, set the
    // position.
    const int walked = fromLast && mode == QB_FETCH_NEXT ? qb_walk_step(db, last, p)
                                                         : QB_SEARCH_CANNOT_TELL;
    if (walked == QB_WALK_STEPPED) return 1;
    found = walked == QB_WALK_AT_LAST ? 0 : QB_SEARCH_CANNOT_TELL;
    if (found != 0 && fromLast) found = qb_search_at_cursor(db, key, last);
    if (found == QB_SEARCH_CANNOT_TELL) found = qb_search_data_page(db, key);
    // found 0 means an exact hit on key, and a negative value means a failure.
    if (found < 0) return -1;
    if (walked != QB_WALK_AT_LAST) p = qb_get_position(db);
  }
  int r;
  switch (mode) {
    case QB_FETCH_EXACT:
      return found == 0 ? 1 : 0;
    case QB_FETCH_EQUAL_OR_NEXT:
    case QB_FETCH_AT_OR_AFTER:
      r = settle_forward(db, p);
      if (r <= 0) return r;
      // EQUAL_OR_NEXT without an exact hit treats landing on the end key as nothing found, while
      // AT_OR_AFTER delivers whatever entry it settled on.
      if (found != 0 && mode == QB_FETCH_EQUAL_OR_NEXT &&
          qb_is_end_key(db, qb_entry_key(db, p.dataSlot, p.dataPos)))
        return 0;
      return 1;
    case QB_FETCH_NEXT:
      // After an exact hit, the entry under p is the key's own and is stepped over; otherwise p is
      // only moved off a page end.
      r = found == 0 ? step_next(db, p) : settle_forward(db, p);
      if (r <= 0) return r;
      if (qb_is_end_key(db, qb_entry_key(db, p.dataSlot, p.dataPos))) return 0;
      // The end key stops a forward walk, and the step must land on a larger key than the one it
      // left.
      return moved_past(db, p, key, 1);
    case QB_FETCH_PREVIOUS:
      r = step_previous(db, p);
      if (r <= 0) return r;
      return moved_past(db, p, key, -1);
    default:
      return 0;
  }
}

char* out_of_memory(QbDatabase& db) {
  // Reports the failure with the file's path and records it on the database; returning null lets
  // callers end with return out_of_memory(db).
  qb_report_error_w(QB_OUT_OF_MEMORY, db.path);
  qb_fail(db, QB_OUT_OF_MEMORY);
  return nullptr;
}

char* heap_copy(QbDatabase& db, const std::vector<uint8_t>& bytes) {
  // An empty attachment still gets a 1-byte block, so a null result comes only from a failed
  // allocation.
  char* block =
      static_cast<char*>(qb_alloc_mem(static_cast<unsigned>(bytes.empty() ? 1 : bytes.size())));
  if (!block) return out_of_memory(db);
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

char* deliver(QbDatabase& db, const QbPosition& p, int what, int32_t* outLength) {
  QbEntry e;
  if (qb_entry_at(db, p.dataSlot, p.dataPos, &e) != 0) {
    qbtree::damaged(db);
    return nullptr;
  }
  // Attachment modes leave the current key and position untouched. outLength is set before the
  // length-only mode returns, and a missing attachment gives null with outLength still 0.
  if (what != QB_FETCH_RECORD) {
    if (!e.hasAttachment) return nullptr;
    if (outLength) *outLength = e.attachmentLength;
    if (what == QB_FETCH_ATTACHMENT_LENGTH || e.attachmentLength <= 0) return nullptr;
    std::vector<uint8_t> bytes;
    try {
      // Filling the vector can throw std::bad_alloc, which becomes an out-of-memory status.
      if (qb_entry_attachment(db, p.dataSlot, p.dataPos, bytes) != 0) return nullptr;
    } catch (const std::bad_alloc&) {
      return out_of_memory(db);
    }
    return heap_copy(db, bytes);
  }
  // The record goes straight from the page into the caller's block.
  char* rec = static_cast<char*>(qb_alloc_mem(static_cast<unsigned>(e.recordLength)));
  if (!rec) return out_of_memory(db);
  if (qb_entry_record_into(db, p.dataSlot, p.dataPos, e, reinterpret_cast<uint8_t*>(rec)) != 0) {
    qbreleaserec(rec);
    return nullptr;
  }
  // The current key, class id and position follow the record just delivered, so a later NEXT or
  // PREVIOUS without a record continues from it.
  qbbytes::copy_small(db.currentKey, reinterpret_cast<const uint8_t*>(rec) + qb_key_offset(db),
                      db.keyLength);
  for (int i = 0; i < QB_MAX_CLASS_ID_LENGTH && i < db.classIdLength; ++i)
    db.currentClassId[i] = static_cast<unsigned char>(rec[2 + i]);
  qb_set_position(db, p);
  db.positionValid = 1;
  return rec;
}

// The key of a caller's record; false for a record shorter than its key.
bool record_key(const QbDatabase& db, const char* rec, uint8_t* key) {
  if (!rec || qb_rec_length(rec) < qb_record_header_length(db)) return false;
  qbbytes::copy_small(key, reinterpret_cast<const uint8_t*>(rec) + qb_key_offset(db), db.keyLength);
  return true;
}

// The class id part of a text, blank-padded like a key part; zeros for none.
void class_part(const QbDatabase& db, const char* classId, uint8_t* out) {
  std::memset(out, 0, QB_MAX_CLASS_ID_LENGTH);
  if (!classId) return;
  // A scratch record large enough for any key lets qb_set_key_parts pad the class id as it does in
  // a real record; its object part is not used.
  char rec[2 + QB_MAX_CLASS_ID_LENGTH + QBFILE_MAX_KEY_LENGTH + 4] = {};
  qb_set_key_parts(db, rec, classId, nullptr);
  std::memcpy(out, rec + 2, static_cast<size_t>(db.classIdLength));
}

bool passes(const QbDatabase& db, const char* rec) {
  return !qb_has_filter(db) || qb_filter_accepts(db, rec);
}

// Continues past a record the filter rejects.
qbrecbuf filtered(QbDatabase& db, qbrecbuf rec, int mode) {
  // The rejected record's key becomes the start of a filtered walk in mode, and the record is
  // released first.
  if (!rec || passes(db, rec)) return rec;
  uint8_t key[QBFILE_MAX_KEY_LENGTH];
  std::memcpy(key, rec + qb_key_offset(db), static_cast<size_t>(db.keyLength));
  qbreleaserec(rec);
  return qb_fetch_filtered(db, key, mode);
}

// Keeps the current key and class id across an attachment operation, which
// then leaves the position invalid.
class KeepCurrent {
 public:
  // The constructor copies the current key and class id, and the destructor writes them back on
  // every return path. The position is always left invalid, since the fetch inside may have moved
  // it.
  explicit KeepCurrent(QbDatabase& db) : db_(db) {
    std::memcpy(key_, db.currentKey, sizeof key_);
    std::memcpy(cls_, db.currentClassId, sizeof cls_);
  }
  ~KeepCurrent() {
    std::memcpy(db_.currentKey, key_, sizeof key_);
    std::memcpy(db_.currentClassId, cls_, sizeof cls_);
    db_.positionValid = 0;
  }
  KeepCurrent(const KeepCurrent&) = delete;
  KeepCurrent& operator=(const KeepCurrent&) = delete;

 private:
  QbDatabase& db_;
  unsigned char key_[QBFILE_MAX_KEY_LENGTH];
  unsigned char cls_[QB_MAX_CLASS_ID_LENGTH];
};

}  // namespace

char* qb_fetch(QbDatabase& db, int mode, const uint8_t* key, bool fresh, int what,
               int32_t* outLength) {
  // outLength stays 0 unless deliver sets it.
  if (outLength) *outLength = 0;
  // A walk by key from the record just delivered (qbnextrec(h, rec)).
  const bool fromLast = fresh && mode == QB_FETCH_NEXT && db.positionValid &&
                        qb_compare_bytes(key, db.currentKey, db.keyLength) == 0;
  // A fresh call drops the saved position, so position_for searches, using fromLast where that
  // applies.
  if (fresh) db.positionValid = 0;
  QbOperation op(db, 0);
  if (op.begin() < 0) return nullptr;
  // An empty file answers null without searching.
  if (qb_record_count(db) == 0) return nullptr;
  QbPosition p{};
  int r = position_for(db, mode, key, fromLast, p);
  char* block = r == 1 ? deliver(db, p, what, outLength) : nullptr;
  // Failures are read from db.lastStatus rather than from r; a failure fails the operation and
  // frees any block already delivered.
  if (db.lastStatus != 0) {
    op.setFailed();
    if (block) qbreleaserec(block);
    return nullptr;
  }
  return block;
}

qbrecbuf qb_fetch_filtered(QbDatabase& db, const uint8_t* key, int mode) {
  QbOperation op(db, 0);  // one open file for the whole walk
  if (op.begin() < 0) return nullptr;
  qbrecbuf rec = qb_fetch(db, mode, key, false, QB_FETCH_RECORD, nullptr);
  // Each rejected record's key starts the next fetch. fresh is false, so NEXT and PREVIOUS
  // continue from the position of the record just rejected.
  while (rec && !passes(db, rec)) {
    uint8_t next[QBFILE_MAX_KEY_LENGTH];
    std::memcpy(next, rec + qb_key_offset(db), static_cast<size_t>(db.keyLength));
    qbreleaserec(rec);
    rec = qb_fetch(db, mode, next, false, QB_FETCH_RECORD, nullptr);
  }
  return rec;
}

qbrecbuf qb_find_member(QbDatabase& db, const uint8_t* classId, const uint8_t* key, int direction) {
  db.lastStatus = 0;
  QbOperation op(db, 0);
  if (op.begin() < 0) return nullptr;
  uint8_t cls[QB_MAX_CLASS_ID_LENGTH];
  uint8_t at[QBFILE_MAX_KEY_LENGTH];
  // A null classId or key continues from the current ones; classId must supply
  // QB_MAX_CLASS_ID_LENGTH bytes, since that many are copied.
  std::memcpy(cls, classId ? classId : db.currentClassId, sizeof cls);
  std::memcpy(at, key ? key : db.currentKey, sizeof at);
  int mode = direction == QB_MEMBER_FIRST
                 ? QB_FETCH_EQUAL_OR_NEXT
                 : (direction == QB_MEMBER_NEXT ? QB_FETCH_NEXT : QB_FETCH_PREVIOUS);
  while (qbrecbuf rec = qb_fetch(db, mode, at, false, QB_FETCH_RECORD, nullptr)) {
    bool member = std::memcmp(rec + 2, cls, static_cast<size_t>(db.classIdLength)) == 0;
    // With other key kinds a non-member does not end the walk; it is passed over like a record the
    // filter rejects.
    if (!member && db.keyKind == 1) {
      // The class id leads the key: the class has no further records.
      qbreleaserec(rec);
      break;
    }
    if (member && passes(db, rec)) return rec;
    std::memcpy(at, rec + qb_key_offset(db), static_cast<size_t>(db.keyLength));
    qbreleaserec(rec);
    // After the first record, a FIRST walk continues as a plain NEXT from the key just seen.
    if (direction == QB_MEMBER_FIRST) mode = QB_FETCH_NEXT;
  }
  // When no member is found, the current key and class become the point where the walk stopped, so
  // a later call with no record resumes there.
  std::memcpy(db.currentKey, at, sizeof at);
  std::memcpy(db.currentClassId, cls, sizeof cls);
  return nullptr;
}

void qb_seek(QbDatabase& db, const char* classId, const void* objectId) {
  // No search happens here: the position is dropped and the key set, so the next qbnextrec(h,
  // nullptr) searches from this key.
  db.positionValid = 0;
  qb_make_key(db, db.currentKey, classId, objectId);
  class_part(db, classId, db.currentClassId);
}

// ---- first, next, previous, last, find --------------------------------------

KZS_CAPI qbrecbuf qbfirstrec(qbhandle h) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return nullptr;
  // Runs a fresh AT_OR_AFTER search from a zeroed key, then passes over rejected records going
  // forward.
  uint8_t key[QBFILE_MAX_KEY_LENGTH] = {};
  QbOperation op(*db, 0);
  if (op.begin() < 0) return nullptr;
  return filtered(*db, qb_fetch(*db, QB_FETCH_AT_OR_AFTER, key, true, QB_FETCH_RECORD, nullptr),
                  QB_FETCH_NEXT);
}

namespace {
qbrecbuf step_from(qbhandle h, qbrecbuf rec, int mode) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return nullptr;
  uint8_t key[QBFILE_MAX_KEY_LENGTH];
  // A given record's key is the start and makes the call fresh. With no record, the current key is
  // used and a still-valid position is walked on.
  bool fresh = rec != nullptr;
  if (rec) {
    if (!record_key(*db, rec, key)) return nullptr;
  } else {
    std::memcpy(key, db->currentKey, sizeof key);
  }
  QbOperation op(*db, 0);
  if (op.begin() < 0) return nullptr;
  return filtered(*db, qb_fetch(*db, mode, key, fresh, QB_FETCH_RECORD, nullptr), mode);
}
}  // namespace

KZS_CAPI qbrecbuf qbnextrec(qbhandle h, qbrecbuf rec) { return step_from(h, rec, QB_FETCH_NEXT); }
KZS_CAPI qbrecbuf qbprevrec(qbhandle h, qbrecbuf rec) {
  return step_from(h, rec, QB_FETCH_PREVIOUS);
}

KZS_CAPI qbrecbuf qblastrec(qbhandle h) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return nullptr;
  uint8_t key[QBFILE_MAX_KEY_LENGTH];
  // A key of 0xFE bytes is searched backwards, and rejected records are then passed over backwards
  // too.
  std::memset(key, 0xFE, sizeof key);
  QbOperation op(*db, 0);
  if (op.begin() < 0) return nullptr;
  return filtered(*db, qb_fetch(*db, QB_FETCH_PREVIOUS, key, true, QB_FETCH_RECORD, nullptr),
                  QB_FETCH_PREVIOUS);
}

KZS_CAPI qbrecbuf qbfindrec(qbhandle h, const char* classId, const void* objectId, short mode) {
  QbDatabase* db = qb_database_of(h);
  // Modes outside QB_FETCH_EXACT to QB_FETCH_PREVIOUS give null.
  if (!db || mode < QB_FETCH_EXACT || mode > QB_FETCH_PREVIOUS) return nullptr;
  uint8_t key[QBFILE_MAX_KEY_LENGTH];
  qb_make_key(*db, key, classId, objectId);
  QbOperation op(*db, 0);
  if (op.begin() < 0) return nullptr;
  qbrecbuf rec = qb_fetch(*db, mode, key, true, QB_FETCH_RECORD, nullptr);
  // An exact search is not filtered.
  if (mode == QB_FETCH_EXACT) return rec;
  // A rejected record is passed over in the direction of the search.
  return filtered(*db, rec, mode == QB_FETCH_PREVIOUS ? QB_FETCH_PREVIOUS : QB_FETCH_NEXT);
}

KZS_CAPI qbstatus qbseek(qbhandle h, const char* classId, const void* objectId) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  qb_seek(*db, classId, objectId);
  return 0;
}

// ---- members of a class ----------------------------------------------------------

namespace {
// The start key of a class walk: the class id at its start (key kind 1)
// over a fill of zeros (first) or 0xFE bytes (last).
qbrecbuf member_from_end(qbhandle h, const char* classId, bool last) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return nullptr;
  uint8_t cls[QB_MAX_CLASS_ID_LENGTH];
  class_part(*db, classId, cls);
  uint8_t key[QBFILE_MAX_KEY_LENGTH];
  // For key kinds other than 1, the fill alone is the start and membership is tested record by
  // record.
  std::memset(key, last ? 0xFE : 0, sizeof key);
  if (db->keyKind == 1) std::memcpy(key, cls, static_cast<size_t>(db->classIdLength));
  db->positionValid = 0;
  return qb_find_member(*db, cls, key, last ? QB_MEMBER_PREVIOUS : QB_MEMBER_FIRST);
}

qbrecbuf member_step(qbhandle h, qbrecbuf rec, int direction) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return nullptr;
  // Without a record, the walk continues from the current class and key.
  if (!rec) return qb_find_member(*db, nullptr, nullptr, direction);
  uint8_t key[QBFILE_MAX_KEY_LENGTH];
  // Zeroed so that all QB_MAX_CLASS_ID_LENGTH bytes copied by qb_find_member are set.
  uint8_t cls[QB_MAX_CLASS_ID_LENGTH] = {};
  if (!record_key(*db, rec, key)) return nullptr;
  std::memcpy(cls, rec + 2, static_cast<size_t>(db->classIdLength));
  db->positionValid = 0;
  return qb_find_member(*db, cls, key, direction);
}
}  // namespace

KZS_CAPI qbrecbuf qbfirstmember(qbhandle h, const char* classId) {
  return member_from_end(h, classId, false);
}
KZS_CAPI qbrecbuf qblastmember(qbhandle h, const char* classId) {
  return member_from_end(h, classId, true);
}
KZS_CAPI qbrecbuf qbnextmember(qbhandle h, qbrecbuf rec) {
  return member_step(h, rec, QB_MEMBER_NEXT);
}
KZS_CAPI qbrecbuf qbprevmember(qbhandle h, qbrecbuf rec) {
  return member_step(h, rec, QB_MEMBER_PREVIOUS);
}

// ---- saving, attachments ------------------------------------------------------------

KZS_CAPI qbstatus qbsaverec(qbhandle h, qbrecbuf rec) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  // Saving drops the position; nullptr and 0 are also what qbsaverecwithahm passes when there is
  // no attachment.
  db->positionValid = 0;
  return static_cast<qbstatus>(qb_store(*db, reinterpret_cast<const uint8_t*>(rec), nullptr, 0));
}

KZS_CAPI qbstatus qbsaverecwithahm(qbhandle h, qbrecbuf rec, const void* attachment, long length) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  KeepCurrent keep(*db);
  // A null attachment or a length below 1 stores as if no attachment were given.
  if (length < 1 || !attachment) length = 0;
  return static_cast<qbstatus>(qb_store(*db, reinterpret_cast<const uint8_t*>(rec),
                                        static_cast<const uint8_t*>(attachment), length));
}

KZS_CAPI char* qbgetahm(qbhandle h, qbrecbuf rec, long* length) {
  if (length) *length = 0;
  QbDatabase* db = qb_database_of(h);
  if (!db) {
    // A bad handle is reported through the length, as the status value.
    if (length) *length = QB_BAD_FILE_HANDLE;
    return nullptr;
  }
  uint8_t key[QBFILE_MAX_KEY_LENGTH];
  if (!record_key(*db, rec, key)) return nullptr;
  KeepCurrent keep(*db);
  int32_t n = 0;
  char* block = qb_fetch(*db, QB_FETCH_EXACT, key, true, QB_FETCH_ATTACHMENT, &n);
  // The length is kept only when a block came back.
  if (length) *length = block ? n : 0;
  return block;
}

KZS_CAPI long qbgetahmlen(qbhandle h, qbrecbuf rec) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  uint8_t key[QBFILE_MAX_KEY_LENGTH];
  // 0 covers a null or short record as well as a record without an attachment, while a bad handle
  // answers the status value.
  if (!record_key(*db, rec, key)) return 0;
  KeepCurrent keep(*db);
  int32_t n = 0;
  qb_fetch(*db, QB_FETCH_EXACT, key, true, QB_FETCH_ATTACHMENT_LENGTH, &n);
  return n;
}

KZS_CAPI qbstatus qbdeleteahm(qbhandle h, qbrecbuf rec) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  uint8_t key[QBFILE_MAX_KEY_LENGTH];
  if (!record_key(*db, rec, key)) return QB_NULL_RECORD;
  KeepCurrent keep(*db);
  QbOperation op(*db, 1);  // -17 during a quick read
  if (op.begin() < 0) return op.begin();
  // The stored record is fetched and saved again with an attachment length of -1, under the one
  // write operation begun above.
  qbrecbuf stored = qb_fetch(*db, QB_FETCH_EXACT, key, true, QB_FETCH_RECORD, nullptr);
  if (!stored) return db->lastStatus;
  int rc = qb_store(*db, reinterpret_cast<const uint8_t*>(stored), nullptr, -1);
  qbreleaserec(stored);
  if (rc != 0) op.setFailed();
  int fin = op.finish();
  // A store failure takes precedence over finish's status.
  return static_cast<qbstatus>(rc != 0 ? rc : fin);
}

// ---- deleting, testing --------------------------------------------------------------

KZS_CAPI qbstatus qbdeleterec(qbhandle h, const char* classId, const void* objectId) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  return static_cast<qbstatus>(qb_delete_key(*db, classId, objectId));
}

KZS_CAPI short qbexistrec(qbhandle h, const char* classId, const void* objectId) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return 0;
  // The test searches the tree; browsing continues where it was.
  short position[5];
  // db->position is saved as five shorts and put back after the test.
  std::memcpy(position, db->position, sizeof position);
  short exists = static_cast<short>(qb_key_exists(*db, classId, objectId));
  std::memcpy(db->position, position, sizeof position);
  return exists;
}

// ---- single attributes of stored records ----------------------------------------------

namespace {
qbrecbuf fetch_stored(QbDatabase& db, const char* classId, const void* objectId) {
  uint8_t key[QBFILE_MAX_KEY_LENGTH];
  qb_make_key(db, key, classId, objectId);
  return qb_fetch(db, QB_FETCH_EXACT, key, true, QB_FETCH_RECORD, nullptr);
}
}  // namespace

KZS_CAPI void* qbfindatt(qbhandle h, const char* classId, const void* objectId, short attId,
                         short* count, void* buffer, int bufferLength) {
  if (count) *count = 0;
  QbDatabase* db = qb_database_of(h);
  if (!db) return nullptr;
  qbrecbuf rec = fetch_stored(*db, classId, objectId);
  if (!rec) return nullptr;
  int n = 0;
  // count takes the item count that qb_find_att reports, and the fetched record is released
  // afterwards.
  void* value = qb_find_att(*db, rec, attId, &n, buffer, bufferLength);
  if (count) *count = static_cast<short>(n);
  qbreleaserec(rec);
  return value;
}

KZS_CAPI qbstatus qbsaveatt(qbhandle h, const char* classId, const void* objectId, short attId,
                            const void* items, short count) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  // Fetch, change and store all run inside one write operation; an insertion may move rec, which
  // is why its address is passed.
  QbOperation op(*db, 1);
  if (op.begin() < 0) return op.begin();
  qbrecbuf rec = fetch_stored(*db, classId, objectId);
  if (!rec) return db->lastStatus;
  int rc = qb_insert_att(*db, &rec, attId, items, count);
  if (rc == 0) rc = qb_store(*db, reinterpret_cast<const uint8_t*>(rec), nullptr, 0);
  qbreleaserec(rec);
  if (rc != 0) {
    op.setFailed();
    return static_cast<qbstatus>(rc);
  }
  return static_cast<qbstatus>(op.finish());
}

KZS_CAPI qbstatus qbdeleteatt(qbhandle h, const char* classId, const void* objectId, short attId) {
  QbDatabase* db = qb_database_of(h);
  if (!db) return QB_BAD_FILE_HANDLE;
  QbOperation op(*db, 1);
  if (op.begin() < 0) return op.begin();
  qbrecbuf rec = fetch_stored(*db, classId, objectId);
  if (!rec) return db->lastStatus;
  int rc = qb_remove_att(*db, rec, attId);
  // Only an answer of 1 from qb_remove_att leads to a store; 0 skips it, and a negative answer
  // fails the operation.
  if (rc == 1) rc = qb_store(*db, reinterpret_cast<const uint8_t*>(rec), nullptr, 0);
  qbreleaserec(rec);
  if (rc < 0) {
    op.setFailed();
    return static_cast<qbstatus>(rc);
  }
  return static_cast<qbstatus>(op.finish());
}
