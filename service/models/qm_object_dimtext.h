// The dimension text (type 401): a dimension line with witness lines and a
// text between two reference points of two other objects, in the flat form
// that the view engine or DXF writer completes, or placed in 3D.
#pragma once

#include <wchar.h>

#include "qm_objects.h"

enum { QM_DIMTEXT_CHARS = 11, QM_DIMTEXT_PARAM = 6 };

#pragma pack(push, 1)
struct qm_dimension_text {
  qm_object header;
  int first_id;           // 1201; 0: the start point is the origin
  short first_index;      // 1101
  int second_id;          // 1202
  short second_index;     // 1102
  short placement_flags;  // 1134, handed to the text placement
  short witness_flags;    // 1133: 0x01 no first, 0x02 no second witness line
  qm_object* first;       // set by the reference test
  qm_object* second;
  float gap;                         // 1312: measured point to witness line start
  float line_offset;                 // 1315, or 1313 + gap
  float overshoot;                   // 1314: witness line beyond the dimension line
  float angle;                       // degrees: the offset direction about the line
  float stored_angle;                // 1305
  wchar_t name[QM_DIMTEXT_CHARS];    // 1505, else 1501: "L1"
  wchar_t prefix[QM_DIMTEXT_CHARS];  // 1538
  wchar_t suffix[QM_DIMTEXT_CHARS];  // 1539
  char param[QM_DIMTEXT_PARAM];      // 1537: a parameter shown in place of the length
  float param_value;
  qm_formula_slot condition;  // 1510, slot 0
};
#pragma pack(pop)

// A dimension value as shown: one decimal at most, no trailing zeros or
// point, never "-0" (12.50 gives "12.5", 40 gives "40", -0.04 gives "0").
// Writes at most size - 1 characters.
void qm_dimtext_format_value(double value, wchar_t* out, int size);
