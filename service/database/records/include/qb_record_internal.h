// Internal operations on record buffers, used by the record, filter,
// stream and class layers of the engine. Layout in qb_recbuf.h.
#pragma once

#include "qb_database_internal.h"
#include "qb_dictionary_internal.h"
#include "qb_keys_internal.h"
#include "qb_recbuf.h"

// One attribute as it lies in a record.
struct QbAttView {
  int position;  // of its id
  short id;      // as stored (negative: counted)
  int dataType;
  int itemSize;
  int count;
  int items;  // position of the first item
  int end;    // position after the last item
};

enum QbAttParse { QB_ATT_OK = 0, QB_ATT_END = 1, QB_ATT_DAMAGED = -1, QB_ATT_OVERFLOW = -2 };

// Record length (the first short), read without alignment assumptions.
int qb_rec_length(const char* rec);
void qb_set_rec_length(char* rec, int length);
// The dictionary of a database, or null.
const QbDictionary* qb_database_dictionary(const QbDatabase& db);

// Reads the attribute at a position; QB_ATT_END at a zero id or the end.
QbAttParse qb_att_at(const QbDatabase& db, const char* rec, int position, QbAttView& att);
// Next attribute position after p: 0 at the end, -1 for damage.
int qb_next_att(const QbDatabase& db, const char* rec, int position);

// Copies count items (texts get a zero byte) into the buffer or a new block
// (count x size + 1 bytes); *count is cut to what fits. Null on failure.
void* qb_copy_value(const char* source, int* count, int itemSize, int dataType, void* buffer,
                    int bufferLength);
// The value of the attribute with the id's magnitude, or null (a given
// buffer then starts with a zero byte). count may be null.
void* qb_find_att(const QbDatabase& db, const char* rec, int id, int* count, void* buffer,
                  int bufferLength);
// Inserts, replaces (count > 0) or removes (count 0) an attribute.
short qb_insert_att(QbDatabase& db, char** rec, int id, const void* items, int count);
// 1 removed, 0 absent, -1 damaged.
short qb_remove_att(const QbDatabase& db, char* rec, int id);

qbrecbuf qb_dup_rec(const char* rec);
qbrecbuf qb_new_rec(const QbDatabase& db, const char* classId, const void* objectId);
void qb_objid_to_text(const QbDatabase& db, const void* objectId, char* text);
short qb_objid_from_text(const QbDatabase& db, void* objectId, const char* text);
