// The skin (325): a surface over curves of the same model, named by id. It
// begins with the flag word that the stream reader rewrites for old models
// (qm_skin_fields).
#pragma once

#include "qm_objects.h"

#pragma pack(push, 1)

struct qm_skin_curve {
  int id;             // 1203
  qm_object* object;  // set by the reference test
};

struct qm_skin {
  qm_object header;
  unsigned short flags;       // 1105; 0xF000 are picture flags, the rest go to the skin
  short section_points;       // 1122; 0 lets the skin choose
  qm_record_array curves;     // qm_skin_curve, the sections in order
  qm_formula_slot condition;  // 1510
};

#pragma pack(pop)

// Gives the member mark to every member of a skin (its resolved curves) or
// of a solid (qm_solid_mark_members).
void qm_mark_members(qm_object* object, unsigned char mark);
