// Tilsa database engine: data dictionaries (.ddq) and the engine's data types.
//
// Contract
// - A dictionary lives from ddq_opendatabase(w) or ddq_createdatabase until
//   ddq_releasedatabase (or the release of the database that owns it).
// - Functions on a ddqhandle that names no dictionary answer -1 (symbol
//   look-ups "?", ddq_attsymboltoID 0, ddq_classsymboltoID null,
//   ddq_registerdatatype -21); the report shows -27.
// - Narrow paths are in the ANSI code page (at most 300 characters).
// - Out texts: symbols need 23 characters, ddq_makemask 30, class ids the
//   dictionary's class-id length.
// - Attribute ids of 1000 and above carry their data type in id % 1000:
//   0-49 byte (210), 100-199 short (211), 200-249 long (212), 250-299 date
//   (214), 300-399 float (215), 400-449 double (216), 450-499 point (217),
//   500-599 text (200), 600-899 a user type (the id itself); 50-99 and
//   900-999 have no data type. Fixed texts report 201, structures 220.
// - Text attributes are stored in their charset: 0 = code page 1252,
//   1 = UTF-8, 2 = 1253, 3 = 1254, 4 = 1255, 5 = 1256, 6 = 1257, 7 = 1250,
//   8 = 1251; any other id means the system's ANSI code page.
#pragma once

#include "KelvZanExport.h"
#include "qb_engine.h"
#include "win32_fwd.h"

// Opens a dictionary file; mode 1 keeps the attribute and class tables
// (checking the password when one is stored), mode 0 drops them. Answers a
// new handle, or -7 (missing), -1 (unreadable, damaged or of another
// version), -27 (no handle free), -2 (out of memory or wrong password).
KZS_CAPI ddqhandle ddq_opendatabase(const char* path, short mode, const char* password);
KZS_CAPI ddqhandle ddq_opendatabasew(const wchar_t* path, short mode, const char* password);

// A new dictionary with empty tables, in binary mode (it cannot be saved);
// -1 when no handle can be taken.
KZS_CAPI ddqhandle ddq_createdatabase(const char* mask, short pageSize, short keyLength,
                                      short keyKind, short classIdLength, short objectIdLength,
                                      long userVersion);

// Frees the dictionary; 0.
KZS_CAPI short ddq_releasedatabase(ddqhandle h);

// Writes the dictionary as a version 12 file; 0, or -1 (binary mode, or the
// file cannot be written; an existing file is then left as it was).
KZS_CAPI short ddq_savedatabase(ddqhandle h, const char* path);
KZS_CAPI short ddq_savedatabasew(ddqhandle h, const wchar_t* path);

// Sets (or, with an empty text, clears) the password; 0.
KZS_CAPI short ddq_setpassword(ddqhandle h, const char* password);

// The update version number; -1.
KZS_CAPI long ddq_getupdatevernmb(ddqhandle h);

// Registers a user data type: 0 added, 1 already present with that size,
// -28 present with another size, -2.
KZS_CAPI short ddq_registerdatatype(ddqhandle h, short typeId, short itemSize);

// Data type of an attribute id (no dictionary needed); the id itself when it
// has none.
KZS_CAPI short ddq_getdatatype(short attId);

// Item size of a data type; 0 when it has none.
KZS_CAPI short ddq_datatypesize(ddqhandle h, short dataType);
// Item size of an attribute's data type.
KZS_CAPI short ddq_attitemsize(ddqhandle h, short attId);
// Charset id of an attribute; 0 when none is assigned.
KZS_CAPI long ddq_getcharset(ddqhandle h, short attId);

// Id of the first attribute (1000 and above) whose symbol matches, ignoring
// case; 0 when none.
KZS_CAPI short ddq_attsymboltoID(ddqhandle h, const char* symbol);
// The attribute's symbol, or "?"; answers out.
KZS_CAPI char* ddq_attIDtosymbol(ddqhandle h, short attId, char* out);
// The symbol of the first class whose id matches over the class-id length
// (the given id is blank-padded like a key part), or "?"; answers out.
KZS_CAPI char* ddq_classIDtosymbol(ddqhandle h, const char* classId, char* out);
// Fills out with the class-id-length bytes of the first class whose symbol
// matches, ignoring case (no terminator); answers out, or null.
KZS_CAPI char* ddq_classsymboltoID(ddqhandle h, const char* symbol, char* out);

// Symbol, data type, item size, length byte and format byte of an attribute
// (any out may be null); 0, or -1 when the dictionary or attribute is missing.
KZS_CAPI short ddq_getattinfo(ddqhandle h, short attId, char* symbol, short* dataType,
                              short* itemSize, short* lengthByte, short* formatByte);
// The same for member n (from 0) of a structure type; 0, 1 when n is past
// the last member, -1 when the type is no structure.
KZS_CAPI short ddq_getrecmemberinfo(ddqhandle h, short typeId, short n, char* symbol,
                                    short* dataType, short* itemSize, short* lengthByte,
                                    short* formatByte);
// Key layout; 0 or -1.
KZS_CAPI short ddq_getIDinfo(ddqhandle h, short* keyLength, short* keyKind, short* classIdLength,
                             short* objectIdLength);
// A file-dialog filter "mask|mask|" into out (30 characters); 0 or -1.
KZS_CAPI short ddq_makemask(ddqhandle h, char* out);

// Empties a list box (or a combo box when combo is set) and adds the symbol
// of every attribute (id above 999) or every class; the number added, or -1.
KZS_CAPI short ddq_fillattlist(ddqhandle h, HWND window, short combo);
KZS_CAPI short ddq_fillclasslist(ddqhandle h, HWND window, short combo);

// The engine's own state of the dictionary (opaque to callers), or null.
KZS_CAPI void* ddq_getdbptr(ddqhandle h);
