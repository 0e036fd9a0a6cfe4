// The collar on a circular duct (an outlet branch): a straight circular
// tube of diameter d2 standing on a circular duct of diameter d1 (node
// kinds 2531 to 2535).
//
// Contract
// - Run of 5 nodes:
//     2531  attr = line type T of all edges; a point p0 on the duct axis
//     2532  attr = collar flags (below); the duct axis ud at length 1
//     2533  attr 0; the rim centre p2
//     2534  attr 0; the collar axis uc at length 1, from the duct to the rim
//     2535  attr 0; x = duct diameter d1, y = collar diameter d2,
//           z = fillet length d3
//   The base curve is where the collar's cylinder meets the duct's: the
//   base point of a rim point lies on the line through it along uc, on the
//   duct cylinder, on the rim's side.
// - Collar flags: 0x0001 rim not drawn; 0x0002 base curve not drawn;
//   0x0004 no rim occluder; 0x0008 the view along the collar from the duct
//   side counts as hidden; 0x0200 / 0x0400 hidden rim halves / hidden base
//   parts drawn with line type 98 (builder flag 0x01 sets both for a call).
// - The constructor refuses (-1, nothing appended) a duct or collar
//   diameter below the equal-point tolerance (zero, negative, non-numbers),
//   a rim centre on the duct axis point, a zero axis and a null argument.
//   uc is reversed when it points away from p2 - p0.
// - gm_cc_collar_read fills the record from the run (-1 for an incomplete
//   run); the face, mesh and surface models work from the record.
// - Operations move the node index past the run at once; an incomplete run
//   or a null argument answers -1 with nothing appended; out of memory -2
//   with the outputs as they were; otherwise 0.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

enum {
  GM_CC_COLLAR_NO_RIM = 0x0001,
  GM_CC_COLLAR_NO_BASE = 0x0002,
  GM_CC_COLLAR_NO_RIM_OCCLUDER = 0x0004,
  GM_CC_COLLAR_INSIDE_HIDDEN = 0x0008,
  GM_CC_COLLAR_HIDDEN_RIM = 0x0200,
  GM_CC_COLLAR_HIDDEN_BASE = 0x0400
};

#pragma pack(push, 8)
typedef struct gm_cc_collar_params {
  gm_point p0, p2;
  gm_vector ud, uc;
  short attr, flags;
  gm_vector n;
  gm_point A, B, FA, FB;
  double alpha1, alpha2, eye_angle, d1, d2, r, d3;
  gm_vector m;
} gm_cc_collar_params;
#pragma pack(pop)

KZS_CAPI int gm_cc_collar(gm_model *model, const gm_point *p0, const gm_vector *ud, double d1,
                          const gm_point *p2, const gm_vector *uc, double d2, double d3, short attr,
                          short flags);
KZS_CAPI int gm_cc_collar_read(const gm_model *src, int *index, gm_cc_collar_params *rec);
// Outline by view: along the collar, the rim face-on, along the duct, the
// side view (with fillets) and the general view; occluders.
KZS_CAPI int gm_cc_collar_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                                  gm_model *edges, gm_model *shadow, short segments, double step,
                                  int flags);
// Quadrilaterals base[i], base[j], rim[j], rim[i] (base edges T or 99, rim
// edges T or 99, sides 96).
KZS_CAPI int gm_cc_collar_facemodel(gm_model *out, short segments, const gm_cc_collar_params *rec);
// A two-row mesh from the base to the rim; builder flag 0x1000 closes rows.
KZS_CAPI int gm_cc_collar_meshmodel(gm_model *out, short segments, int flags,
                                    const gm_cc_collar_params *rec);
// A type 2 surface of the rim and base rows with radial normals.
KZS_CAPI int gm_cc_collar_surfacemodel(gm_model *out, short segments,
                                       const gm_cc_collar_params *rec);
// p0, p2 and the axes through the scaling system; d1 times the smaller
// factor across the duct, d2 and d3 across the collar. 0 (-1 for null).
KZS_CAPI int gm_cc_collar_scale(const gm_cs *scale, gm_node *header);
