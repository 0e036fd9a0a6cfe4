// Typed readers of the attributes of model stream records, shared by the
// stream reader and the object types' read operations.
//
// A stream is outside input: every reader copies into a buffer of the
// field's own size (texts are cut to it and always terminated), and counts
// are taken only as far as the items that arrived.
#pragma once

#include <wchar.h>

#include <vector>

#include "gm_types.h"
#include "qb_engine.h"
#include "qm_formula.h"

enum { QM_FORMULA_TEXT_MAX = 399, QM_POINT_LIST_MAX = 100 };
enum { QM_CHARSET_1252 = 0, QM_CHARSET_UTF8 = 1 };

bool qm_has_attr(qbhandle db, qbrecbuf record, short id);
// 16-bit and 32-bit values: the value, or the default when absent.
short qm_read_short_attr(qbhandle db, qbrecbuf record, short id, short fallback);
int qm_read_long_attr(qbhandle db, qbrecbuf record, short id, int fallback);
// A float; magnitudes below 1e-12 read as 0.
float qm_read_float_attr(qbhandle db, qbrecbuf record, short id, float fallback);
// Three floats widened, each below 1e-12 read as 0; (0,0,0) when absent.
// Answers whether the attribute was there.
bool qm_read_point_attr(qbhandle db, qbrecbuf record, short id, gm_point* out);
// As the point reader, (1,0,0) when absent (directions).
bool qm_read_direction_attr(qbhandle db, qbrecbuf record, short id, gm_vector* out);
// Three 16-bit values whose low bytes are R, G, B; (0,0,0) when absent.
bool qm_read_colour_attr(qbhandle db, qbrecbuf record, short id, unsigned char rgb[3]);
// Up to max (at most 100) points of a counted point array; the number read.
int qm_read_point_list_attr(qbhandle db, qbrecbuf record, short id, gm_point* out, int max);
// Every point of a counted point array, however many; none when absent.
std::vector<gm_point> qm_read_point_array_attr(qbhandle db, qbrecbuf record, short id);
// A formula text of up to 399 characters compiled into the slot; an empty
// or absent text leaves the slot empty. Answers the compile result (0 for
// an empty slot).
int qm_read_formula_attr(qbhandle db, qbrecbuf record, short id, qm_formula_slot* slot);
// An 8-bit text into a buffer of size bytes (cut, always terminated; empty
// when absent). Answers whether the attribute was there.
bool qm_read_text_attr(qbhandle db, qbrecbuf record, short id, char* out, int size);
// A text in the given charset into a buffer of chars characters (cut,
// always terminated; empty when absent).
bool qm_read_wtext_attr(qbhandle db, qbrecbuf record, short id, wchar_t* out, int chars,
                        int charset);
// A counted array of 32-bit floats as a new heap block (qbreleaseatt) and
// its count; null and 0 when absent or empty.
float* qm_read_float_array_attr(qbhandle db, qbrecbuf record, short id, int* count);
// Field n (from 0) of a text whose fields are separated by sep, into out
// (at most size - 1 characters): true when the field exists.
bool qm_text_field(const char* text, char sep, int n, char* out, int size);
