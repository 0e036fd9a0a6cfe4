// Member lists: the sizes of a product family found by its sizing mode.
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "ZAN131x32.h"
#include "ddq.h"
#include "family_pattern.h"
#include "qb_files.h"
#include "qb_recbuf.h"
#include "qb_records.h"

namespace {

// Attribute numbers on the family record: the 16-bit sizing mode and the size id list; modes 1 and
// 2 choose the walk in qpfm_read.
constexpr short kSizingMode = 1150;
constexpr short kSizeList = 1604;
constexpr short kPatternMode = 1;
constexpr short kListMode = 2;
// The longest object id text of the engine, with its terminator.
constexpr int kIdText = 256;

// Frees a record buffer at the end of its scope.
struct Rec {
  explicit Rec(qbrecbuf r) : rec(r) {}
  ~Rec() { qbreleaserec(rec); }
  Rec(const Rec&) = delete;
  Rec& operator=(const Rec&) = delete;
  qbrecbuf rec;
};

// Either call failing gives an empty string. family_member answers an empty id with 1 whenever the
// family id has text before its '*', and that ends the pattern walk.
std::string object_id_text(qbhandle db, qbrecbuf rec) {
  char raw[kIdText] = {};
  char text[kIdText] = {};
  if (qbgetID(db, rec, nullptr, raw) != 0 || qbobjIDtosz(db, raw, text) != 0) return std::string();
  return text;
}

qpfm_member member_of(const std::string& id, const char* classId) {
  qpfm_member m;
  memset(&m, 0, sizeof m);
  // The id is cut to 30 bytes and the rest stays zero. At most 3 class characters are copied, so
  // classId always ends in a zero.
  memcpy(m.objectId, id.data(), id.size() < sizeof m.objectId ? id.size() : sizeof m.objectId);
  strncpy(m.classId, classId, sizeof m.classId - 1);
  return m;
}

short sizing_mode(qbhandle db, qbrecbuf family) {
  short mode = -1;
  short count = 0;
  // A failed copy or a count below 1 gives -1, which qpfm_read handles like any unknown mode.
  if (!qbcopyatt(db, family, kSizingMode, &count, &mode, sizeof mode) || count < 1) return -1;
  return mode;
}

// The class id blank-padded like a key part, for qbismember.
struct PaddedClass {
  explicit PaddedClass(const char* classId) {
    memset(text, ' ', sizeof text - 1);
    text[sizeof text - 1] = 0;
    size_t n = strlen(classId);
    memcpy(text, classId, n < sizeof text - 1 ? n : sizeof text - 1);
  }
  char text[8];
};

// Mode 1: the records after the family in key order whose ids match it.
void pattern_members(qbhandle db, const char* classId, const char* familyId,
                     std::vector<qpfm_member>& out) {
  // The text before the first '*': "DIF-*-*" gives "DIF-", and a family id without '*' is taken
  // whole.
  std::string prefix(familyId, strcspn(familyId, "*"));
  PaddedClass padded(classId);
  qbrecbuf rec = qbfindrec(db, classId, prefix.c_str(), 1);
  while (rec && qbismember(db, rec, padded.text) == 1) {
    std::string id = object_id_text(db, rec);
    // Traced for "DIF-*-*": "DIF-300-100-5" gives 0 because the extra "-5" is accepted. "DIF-250"
    // gives -1 because it is a segment short. "DIF/1-1" gives 1 because it no longer begins with
    // "DIF-".
    int match = zan::family_member(familyId, id.c_str());
    if (match > 0) break;  // past the ids that begin like the family
    if (match == 0) out.push_back(member_of(id, classId));
    // The next record is taken before the current buffer is released, because qbnextmember starts
    // from it.
    qbrecbuf next = qbnextmember(db, rec);
    qbreleaserec(rec);
    rec = next;
  }
  qbreleaserec(rec);
}

// Mode 2: the size list's ids that name records of the class.
void listed_members(qbhandle db, qbrecbuf family, const char* classId,
                    std::vector<qpfm_member>& out) {
  short itemSize = ddq_attitemsize(qbgetddq(db), kSizeList);
  if (itemSize <= 0) itemSize = QPFM_OBJECT_ID_SIZE;
  short count = 0;
  char* ids = static_cast<char*>(qbcopyatt(db, family, kSizeList, &count, nullptr, 0));
  for (short i = 0; ids && i < count; ++i) {
    const char* item = ids + static_cast<size_t>(i) * static_cast<size_t>(itemSize);
    // Items are fixed-width and may lack a terminator, so trailing blanks are cut. An all-blank
    // item becomes empty (npos + 1 wraps to 0) and is skipped.
    std::string id(item, strnlen(item, static_cast<size_t>(itemSize)));
    id.erase(id.find_last_not_of(' ') + 1);
    if (!id.empty() && qbexistrec(db, classId, id.c_str()) == 1)
      out.push_back(member_of(id, classId));
  }
  qbreleaserec(ids);
}

}  // namespace

void qpfm_init(qpfm_state* state) {
  if (state) memset(state, 0, sizeof *state);
}

int qpfm_read(qpfm_state* state, qbhandle database, const char* classId, const char* familyId) {
  if (!state) return -1;
  // The old list is freed before any check, so each later return leaves either the new list or an
  // empty state.
  qpfm_release(state);
  if (!classId || !*classId || !familyId || !*familyId) return -1;
  Rec family(qbfindrec(database, classId, familyId, 0));
  // A family that is not found is no error and gives 0 members. A lookup that failed with an
  // engine error, such as a bad handle, gives -1.
  if (!family.rec) return qbgetlasterror(database) == 0 ? 0 : -1;
  std::vector<qpfm_member> members;
  switch (sizing_mode(database, family.rec)) {
    case kPatternMode:
      pattern_members(database, classId, familyId, members);
      break;
    case kListMode:
      listed_members(database, family.rec, classId, members);
      break;
    default:  // the family record is the product itself
      members.push_back(member_of(object_id_text(database, family.rec), classId));
      break;
  }
  if (members.empty()) return 0;
  // The vector ends with this call, so the list is copied into a malloc block for qpfm_release to
  // free. A failed allocation leaves the state empty.
  state->members = static_cast<qpfm_member*>(malloc(members.size() * sizeof(qpfm_member)));
  if (!state->members) return -1;
  memcpy(state->members, members.data(), members.size() * sizeof(qpfm_member));
  state->count = static_cast<long>(members.size());
  return static_cast<int>(state->count);
}

int qpfm_get(const qpfm_state* state, int index, qpfm_member* item) {
  if (!item) return -1;
  memset(item, 0, sizeof *item);
  // The item is zeroed before the checks, so every failure hands back a zero-filled item.
  if (!state || !state->members || index < 0 || index >= state->count) return -1;
  *item = state->members[index];
  return 0;
}

void qpfm_release(qpfm_state* state) {
  if (!state) return;
  free(state->members);
  // free ignores NULL and qpfm_init zeroes the state, so a second release does nothing.
  qpfm_init(state);
}
