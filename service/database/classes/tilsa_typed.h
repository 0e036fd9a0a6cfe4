// Typed attribute access on a record buffer: the checks and copies behind
// CTilsa's get and set operations. The data-model code calls these routines
// directly too, on records it holds itself.
//
// Every routine writes its status through the pointer: 0 on success or for
// an absent attribute; -24 no record, -15 no database, -18 a data type that
// does not match, or the engine's code of a failed insertion.
#pragma once

#include <memory>

#include "CWsz.h"
#include "qb_database_internal.h"
#include "qb_engine.h"

// Limit of one array read into a caller's buffer, in bytes.
constexpr int QB_MAX_ARRAY_READ_BYTES = 32000;

// The checks every typed operation starts with: -24 no record, -15 no
// handle, -18 when the attribute's data type is not expectedType; else 0.
bool qb_check_typed_att(qbhandle h, qbrecbuf rec, qbstatus* status, short id, int expectedType);

// An engine heap block, freed with qbreleaserec.
struct QbEngineBlockFree {
  void operator()(void* p) const { qbreleaserec(p); }
};
using QbEngineBlock = std::unique_ptr<char, QbEngineBlockFree>;

// A heap copy of all items of an attribute after the checks of a typed read
// (a text gets a zero byte after it); null, with *count 0, when a check fails
// or the attribute is absent.
QbEngineBlock qb_copy_all_items(qbhandle h, qbrecbuf rec, qbstatus* status, short id,
                                int expectedType, int* count);

// Read one: the first item of attribute id (at most itemSize bytes) into out.
// Any failure or an absent attribute leaves itemSize zero bytes in out.
bool qb_get_att_value(qbhandle h, qbrecbuf rec, qbstatus* status, short id, int expectedType,
                      int itemSize, void* out);

// Read into a buffer: whole items, at most maxCount and at most 32000 bytes;
// *count the number copied (0 on failure). True when the attribute exists.
bool qb_get_att_array(qbhandle h, qbrecbuf rec, qbstatus* status, short id, int expectedType,
                      int itemSize, int maxCount, int* count, void* out);

// Write one: the checks of a write (record, handle, data type, -21 for a
// handle that names no database), then the one item.
bool qb_set_att_value(qbhandle h, qbrecbuf* rec, qbstatus* status, short id, int expectedType,
                      const void* item);

// Write many: inserts or replaces the attribute with n items (0 removes it).
bool qb_insert_typed_att(qbhandle h, qbrecbuf* rec, qbstatus* status, short id, int expectedType,
                         const void* items, int n);

// -15, -24 or -18 in *status and false unless the attribute is a user type
// (its data type is its own id); the handle is tested before the record.
bool qb_check_binary_att(qbhandle h, qbrecbuf rec, short id, qbstatus* status);

// A user-type attribute as fixed-length texts (one per item), converted with
// the charset's code page (-1: the attribute's charset in the dictionary).
bool qb_get_fixed_texts(qbhandle h, qbrecbuf rec, short id, CWszArray& out, int charset);
// Writes one fixed-length text per list item (cut or zero-padded to the
// type's size). A given status gets the engine's code when the insertion
// fails; data-model callers pass none.
bool qb_set_fixed_texts(qbhandle h, qbrecbuf* rec, short id, const CWszArray& texts, int charset,
                        qbstatus* status = nullptr);

// Item size of the user type whose id is the attribute id; 0 when none.
int qb_user_type_size(const QbDatabase& db, short id);
