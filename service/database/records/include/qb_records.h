// Tilsa database engine: reading and writing the records of an open
// database.
//
// Contract
// - Records and attachments handed out are new engine heap blocks that the
//   caller frees with qbreleaserec (or qbreleaseahm); null means none, and
//   qbgetlasterror then tells "nothing there" (0) from a failure (-2 out of
//   memory, -20 damaged data file, or the status of a failed open).
// - Keys: a class id and an object id given as texts (blank-padded into the
//   key, a byte below 32 ends a text), or for a numeric key a pointer to the
//   4-byte number as the object id.
// - Fetch modes of qbfindrec: 0 exact, 1 the key or the next greater (never
//   the end of the file), 2 at or after the key, 3 the next greater key,
//   4 the last smaller key.
// - The database keeps the key and position of the record last delivered:
//   qbnextrec, qbprevrec, qbnextmember and qbprevmember given no record go on
//   from there without a new search. A save, delete, attachment operation,
//   fresh fetch or the next opening of the file drops the position (the key
//   stays, so the walk goes on after a search).
// - While the database carries filter items (qb_filters.h), first, next,
//   previous, last, find in modes 1 to 4 and the member functions skip the
//   records that fail them; exact finds, qbexistrec, qbdeleterec and the
//   attribute functions on stored records do not.
// - Status functions answer 0 or a negative status; -21 for a handle that
//   names no database, -17 for an update during a quick read.
// - Every operation uses the file of a quick read or quick update, or opens
//   and closes the data file itself.
// - No function throws.
#pragma once

#include "KelvZanExport.h"
#include "qb_engine.h"

// ---- browsing ----

// The first record in key order that passes the filter, or null.
KZS_CAPI qbrecbuf qbfirstrec(qbhandle h);
// The next record after rec's key (after the current record when rec is
// null), or null.
KZS_CAPI qbrecbuf qbnextrec(qbhandle h, qbrecbuf rec);
// The previous record before rec's key (before the current record when null).
KZS_CAPI qbrecbuf qbprevrec(qbhandle h, qbrecbuf rec);
// The last record whose key lies below a key of all 0xFE bytes, or null.
KZS_CAPI qbrecbuf qblastrec(qbhandle h);
// The record found in a fetch mode (0 to 4), or null.
KZS_CAPI qbrecbuf qbfindrec(qbhandle h, const char* classId, const void* objectId, short mode);
// Makes the key current without reading: a following qbnextrec(h, null)
// starts after it. 0; -21.
KZS_CAPI qbstatus qbseek(qbhandle h, const char* classId, const void* objectId);

// ---- members of a record class (classId: a class id text) ----

KZS_CAPI qbrecbuf qbfirstmember(qbhandle h, const char* classId);
// The next (previous) record of rec's class, or of the current class when
// rec is null.
KZS_CAPI qbrecbuf qbnextmember(qbhandle h, qbrecbuf rec);
KZS_CAPI qbrecbuf qbprevmember(qbhandle h, qbrecbuf rec);
KZS_CAPI qbrecbuf qblastmember(qbhandle h, const char* classId);

// ---- saving, attachments ----

// Inserts or replaces the record (an attachment stored with it stays); 0,
// -4 (longer than 32000 bytes), -17, or a storage failure.
KZS_CAPI qbstatus qbsaverec(qbhandle h, qbrecbuf rec);
// As qbsaverec, storing length bytes as the record's attachment; a length
// below 1 keeps a stored attachment.
KZS_CAPI qbstatus qbsaverecwithahm(qbhandle h, qbrecbuf rec, const void* attachment, long length);
// A new block with the attachment of the stored record with rec's key, and
// its length; null and 0 when there is none (*length -21 for a bad handle).
KZS_CAPI char* qbgetahm(qbhandle h, qbrecbuf rec, long* length);
// The attachment length, 0 when none; -21.
KZS_CAPI long qbgetahmlen(qbhandle h, qbrecbuf rec);
// Stores the record with rec's key again without its attachment; 0 also
// when no record has the key; -17 during a quick read.
KZS_CAPI qbstatus qbdeleteahm(qbhandle h, qbrecbuf rec);

// ---- deleting, testing ----

// 0 deleted, 1 no such record, or a negative status.
KZS_CAPI qbstatus qbdeleterec(qbhandle h, const char* classId, const void* objectId);
// 1 when a record has the key, else 0.
KZS_CAPI short qbexistrec(qbhandle h, const char* classId, const void* objectId);

// ---- single attributes of stored records ----

// A copy of the attribute of the stored record (as qbcopyatt: into the
// buffer, or a new block when it is null), or null.
KZS_CAPI void* qbfindatt(qbhandle h, const char* classId, const void* objectId, short attId,
                         short* count, void* buffer, int bufferLength);
// Stores the record with the attribute set to count items; 0 also when no
// record has the key; -4 when the record would pass 32000 bytes (the stored
// record stays as it was).
KZS_CAPI qbstatus qbsaveatt(qbhandle h, const char* classId, const void* objectId, short attId,
                            const void* items, short count);
// Stores the record without the attribute; 0 also when it has no such
// attribute or no record has the key.
KZS_CAPI qbstatus qbdeleteatt(qbhandle h, const char* classId, const void* objectId, short attId);
