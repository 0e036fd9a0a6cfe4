// Vinta view engine: its own texts (popup entries, the polyline hint) and
// lengths written as inches.
//
// Contract
// - One process-wide table of 15 keyed English texts (at most 60 characters
//   each), shared by every view: 11 "Ok", 12 "Cancel", 21 "Move", 22
//   "Rotate", 23 "Copy", 24 "Delete", 25 "Properties", 51 "Show first
//   point|of the polyline" (two hint lines split at '|'), 61 "End poly", 62
//   "Close poly", 63 "Undo point", 64 "Cancel poly", 71 "End move", 72 "End
//   rotate", 73 "End copy". A host may replace them (translations).
// - Used from the view windows' thread only; nothing is locked.
#pragma once

#include "KelvZanExport.h"

// Replaces the text of the key by the first 60 characters of text; a key not
// in the table, or a null text, changes nothing.
KZS_CAPI void qd_txt_init(int key, const char *text);
// A length in millimetres as whole inches and the nearest fraction n/d with d
// from 2 to 8 (none when 0 is nearer), e.g. "3 1/2", "-1/4", "0". The text never
// exceeds capacity (terminator included). 0, or -1 for a null out text.
KZS_CAPI int qd_format_inches(double millimetres, char *out, int capacity);
