// ZAN131x32: our stand-in of the maker's product-code library. It lists the
// members (sizes) of a product family from an open product database and
// builds a size's product code from the family's code template.
//
// Contract
// - Member lists: the caller zero-fills a qpfm_state, calls qpfm_init, then
//   qpfm_read, takes members with qpfm_get and calls qpfm_release once at
//   the end (also after a failed read). qpfm_read answers the number of
//   members (0 when the family has none or is not found) or -1 for a bad
//   argument or a database that cannot be read; it replaces what the state
//   held. qpfm_get copies member `index` and answers 0, or -1 when there is
//   no such member (the item is then zero-filled).
// - A family's members, by its sizing mode (attribute 1150, 16-bit):
//     1  the records of the family's class that follow the family in key
//        order and whose object ids match the family id as a pattern:
//        segments between the separators ' ', '+', '-', '.', '/', where a
//        segment beginning with '*' matches any segment and a longer id
//        segment is accepted; the family's own record is no member;
//     2  the records of the class named by the family's size list
//        (attribute 1604, 30-byte object ids), in list order, those that
//        exist;
//     any other mode, or none: the family record itself is its one member.
// - A member item begins with the member's object id: 30 bytes, the id's
//   text without trailing blanks, zero-padded (cut to 30 bytes).
// - zan_build_code_ds(out, template, size, reserved) builds a size's code
//   from a code template into out (128 bytes): answers 0, or -1 with out ""
//   when the template does not fit the size or the code would pass 127
//   characters. `reserved` is 0. The size record is three 16-bit numbers:
//   the kind (1 rectangular: width, height; 0 circular: the diameter twice).
// - Template syntax: characters stand for themselves; a placeholder is
//   '{' letter [port digit 1-9] [':' ...] '}' with the letters
//     B  width, H  height   (a rectangular size only)
//     D  diameter           (a circular size only)
//     A  angle, a multiple of 5 (always 0 here)
//   Port 1 and 4 to 9 read the given size; ports 2 and 3 a circular size of
//   diameter 0. After ':' an optional count digit and a required unit "mm",
//   "cm" (value / 10) or "dm" (value / 100), truncated toward zero: the value
//   is printed with at least `count` digits (leading zeros); a count of 0
//   with "cm" or "dm" prints a value of 0 as nothing. Examples: "VK{B}x{H}"
//   with (1, 500, 300) gives "VK500x300"; "{B:4mm}" with width 300 "0300";
//   "{D:3cm}" with diameter 1250 "125"; "{B:3}" is refused.
// - Nothing throws; no function keeps the database or the state's memory
//   beyond qpfm_release.
#pragma once

#include "qb_engine.h"

#if defined(ZAN_BUILD)
#define ZAN_API __declspec(dllexport)
#else
#define ZAN_API __declspec(dllimport)
#endif
#ifdef __cplusplus
#define ZAN_CAPI extern "C" ZAN_API
#else
#define ZAN_CAPI ZAN_API
#endif

enum { QPFM_OBJECT_ID_SIZE = 30, ZAN_CODE_SIZE = 128 };

// One member of a family.
typedef struct qpfm_member {
  char objectId[QPFM_OBJECT_ID_SIZE];
  char classId[4];
  char reserved[30];
} qpfm_member;

// A member list; its fields belong to the library.
typedef struct qpfm_state {
  qpfm_member* members;
  long count;
  long reserved[6];
} qpfm_state;

ZAN_CAPI void qpfm_init(qpfm_state* state);
ZAN_CAPI int qpfm_read(qpfm_state* state, qbhandle database, const char* classId,
                       const char* familyId);
ZAN_CAPI int qpfm_get(const qpfm_state* state, int index, qpfm_member* item);
ZAN_CAPI void qpfm_release(qpfm_state* state);

ZAN_CAPI int zan_build_code_ds(char* out, const char* codeTemplate, const short size[3],
                               int reserved);
