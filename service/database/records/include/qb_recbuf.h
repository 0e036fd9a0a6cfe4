// Tilsa database engine: record buffers and their attributes.
//
// A record buffer (qbrecbuf) is one heap block in the layout a data file
// stores (numbers little-endian):
//   offset                 width              field
//   0                      short              record length in bytes, this
//                                             short included; at most 32000
//   2                      class-id length    class id, blank-padded text
//   2 + class-id length    object-id length   object id, blank-padded text,
//                                             or a 4-byte unsigned number
//                                             for a numeric key
//   header length          rest               attributes to the record's end
// Attributes, in the order of their first insertion, each id at most once:
//   single   short id, one item                      (not text, count 1)
//   counted  short -id, short count, count items     (not text, count > 1)
//   text     short id, short character count, chars  (data type 200, no zero)
// The item size is that of the attribute's data type (ddq.h).
//
// Contract
// - Functions taking a qbhandle answer -21 (or null) for a handle that names
//   no database; qbobjIDtosz and qbgetIDtype answer 0.
// - Record buffers and attribute copies handed out are freed by the caller
//   with qbreleaserec / qbreleaseatt. A record's length short must describe
//   its block.
// - Insertions may move the block: they take a pointer to the caller's
//   qbrecbuf and update it. A failed insertion leaves the record as it was.
// - Attribute values are copied into the caller's buffer when one is given
//   (texts cut to the buffer length less one and zero-terminated, other
//   data cut to whole items), else into a new heap block with a zero byte
//   after the items.
// - Texts are stored 8-bit in a charset and read as UTF-16; a negative
//   charset id selects the one the dictionary assigns to the attribute.
#pragma once

#include <wchar.h>

#include "KelvZanExport.h"
#include "qb_engine.h"

// The longest record, in bytes.
#define QB_MAX_RECORD_LENGTH 32000

// A new record holding only its key; either part may be null (blank). For a
// numeric key objectId points to the 4-byte number. Null on failure.
KZS_CAPI qbrecbuf qbcreaterec(qbhandle h, const char* classId, const void* objectId);
// Cuts the record to its key (the block keeps its size); 0, -21, -24.
KZS_CAPI qbstatus qbresetrec(qbhandle h, qbrecbuf rec);
// A heap copy of the record, or null (also for a zero length).
KZS_CAPI qbrecbuf qbcopyrec(qbrecbuf rec);
// 1 when both records exist and are byte for byte equal, else 0.
KZS_CAPI short qbequalrecs(qbrecbuf a, qbrecbuf b);

// Copies the raw key parts (class-id length and object-id length bytes, no
// terminator; either out may be null); 0, -21 for a missing database or record.
KZS_CAPI qbstatus qbgetID(qbhandle h, qbrecbuf rec, char* classId, void* objectId);
// Writes the given key parts (null parts stay); 0, -21 for a missing database
// or record.
KZS_CAPI qbstatus qbsetID(qbhandle h, qbrecbuf rec, const char* classId, const void* objectId);
// -4 for a numeric key, else 0.
KZS_CAPI short qbgetIDtype(qbhandle h);
// The object id as text (trailing blanks dropped; numbers as signed "%ld"):
// out needs object-id length + 1 bytes, 21 for numeric keys. 0.
KZS_CAPI qbstatus qbobjIDtosz(qbhandle h, const void* objectId, char* text);
// The object id from text; 0, -18 when a numeric key's text is no number, -21.
KZS_CAPI qbstatus qbobjIDfromsz(qbhandle h, void* objectId, const char* text);
// 1 when the record's class id equals the given bytes over the class-id length.
KZS_CAPI short qbismember(qbhandle h, qbrecbuf rec, const char* classId);

// The first attribute (id as its magnitude, item count, value); null at the
// end. The position is kept as the database's attribute cursor.
KZS_CAPI void* qbcopyfirstatt(qbhandle h, qbrecbuf rec, short* id, short* count, void* buffer,
                              int bufferLength);
// The attribute after the cursor; null at the end.
KZS_CAPI void* qbcopynextatt(qbhandle h, qbrecbuf rec, short* id, short* count, void* buffer,
                             int bufferLength);
// The value of one attribute (count may be null); null when absent.
KZS_CAPI void* qbcopyatt(qbhandle h, qbrecbuf rec, short id, short* count, void* buffer,
                         int bufferLength);
// A text attribute as UTF-16, into the buffer (its size in bytes) or a new
// heap block; null when absent or not a text (-34 reported).
KZS_CAPI wchar_t* qbcopywsz(qbhandle h, qbrecbuf rec, short id, wchar_t* buffer, int bufferBytes,
                            int charset);

// Inserts or replaces an attribute with count items (a count of 0 removes
// it); 0, -21, -24 no record, -19 no items, -4 record would pass 32000 bytes,
// -2, -1 damaged record or a data type without size.
KZS_CAPI qbstatus qbinsertatt(qbhandle h, qbrecbuf* rec, short id, const void* items, short count);
// Inserts a UTF-16 text converted to the charset (an empty text removes the
// attribute); as qbinsertatt, -34 when the attribute is no text.
KZS_CAPI qbstatus qbinsertwsz(qbhandle h, qbrecbuf* rec, short id, const wchar_t* text,
                              int charset);
// Removes an attribute; 0 whether removed or absent, -1 damaged, -24, -21.
KZS_CAPI qbstatus qbremoveatt(qbhandle h, qbrecbuf* rec, short id);
