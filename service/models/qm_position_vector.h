// The position vector (type 400): ties a target object to an anchor object
// by their reference points and an offset of three formulas; evaluation and
// picture building apply it.
#pragma once

#include "qm_objects.h"

enum {
  QM_PV_PLACE = 0,      // translate the target onto anchor point + offset
  QM_PV_SET_POINT = 1,  // set the target's reference point there
  QM_PV_COPY = 2,       // one copy of the anchor, translated
  QM_PV_COPIES = 3,     // copies k x offset
  QM_PV_MIRROR = 4,     // a mirrored copy of the anchor
  QM_PV_TURNED = 5      // placed as 0, then turned copies of the target
};

#pragma pack(push, 1)
struct qm_position_vector {
  qm_object header;
  short kind;           // 1118
  int anchor_id;        // 1201; 0: the anchor point is the origin
  short anchor_index;   // 1101
  int target_id;        // 1202 (not kinds 2 to 4)
  short target_index;   // 1102
  short copy_pass;      // 1123 (kinds 2 to 5)
  float step_angle;     // formula 1521 (kind 5), degrees
  gm_vector direction;  // kind 5: 1466 (turning axis); kinds 2 to 4: 1461
  qm_object* anchor;    // set by the reference test
  qm_object* target;
  gm_vector offset;  // formulas 1514, 1515, 1516
  short copies;      // kinds 2 to 5
  qm_formula_slot offset_formulas[3];
  qm_formula_slot count_formula;  // 1523 (kinds 3 and 5)
  qm_formula_slot angle_formula;  // 1521 (kind 5), slot 0
};
#pragma pack(pop)
