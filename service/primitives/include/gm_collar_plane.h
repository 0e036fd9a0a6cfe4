// The collar on a plane (an outlet on a flat wall): a straight circular tube
// whose free end is the rim circle and whose other end is where its cylinder
// meets a plane, a circle or an ellipse (the base curve) (node kinds 2561 to
// 2564).
//
// Contract
// - Run of 4 nodes:
//     2561  attr = line attribute of all edges; base centre C0, where the
//           collar axis meets the plane
//     2562  attr = collar flags (below); unit plane normal N, pointing away
//           from the rim's side of the plane
//     2563  attr 0; rim centre p2
//     2564  attr 0; x = diameter d, y = fillet length s, z = 0
//   The axis w = unit(C0 - p2) is not stored.
// - Flags: 0x0001 rim not drawn (rim edges 99, rim row hidden in the
//   mesh); 0x0002 base not drawn (base edges 99); 0x0004 only the near half
//   of the rim when the collar points at the viewer; 0x0040 the full base
//   seen from behind the plane in line type 98; 0x0080 the axis as a line
//   of type 97; 0x0100 occluders are the side facets. Other bits are kept.
// - The constructor refuses (-1, nothing appended) a diameter below the
//   equal-point tolerance, a negative fillet length, a plane point on the
//   rim centre, a zero normal or axis, an axis parallel to the plane, a
//   rim centre on the plane (no tube between rim and base) and a null model
//   or argument (non-numbers included).
// - Operations move the node index past the run at once; an incomplete
//   run, a null argument or a segment count below 3 or above 68 answers -1
//   with nothing appended. The edge picture answers -1 and draws nothing
//   when the axis leans more than 80 degrees from the plane normal. Out of
//   memory: -2 with the outputs as before.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

enum {
  GM_CPCOLLAR_NO_RIM = 0x0001,
  GM_CPCOLLAR_NO_BASE = 0x0002,
  GM_CPCOLLAR_RIM_HALF = 0x0004,
  GM_CPCOLLAR_BACK_BASE_HIDDEN = 0x0040,
  GM_CPCOLLAR_AXIS_LINE = 0x0080,
  GM_CPCOLLAR_SIDE_OCCLUDERS = 0x0100
};

#define GM_CPCOLLAR_MAX_POINTS 68

// The collar's parameter record: zeroed and filled by gm_cp_collar_read;
// the base-ellipse fields only by gm_cp_collar_base_ellipse.
typedef struct gm_cp_collar_params {
  gm_point C0;
  gm_point p2;
  gm_vector w;
  gm_vector N;
  double r;
  double s;
  short attr;
  short flags;
  double theta;
  gm_vector e_major;
  gm_vector e_minor;
  gm_vector major;
  gm_point major_end;
  double a;
  double b;
  double ratio;
} gm_cp_collar_params;

KZS_CAPI int gm_cp_collar(gm_model *model, const gm_point *plane_point,
                          const gm_vector *plane_normal, const gm_point *rim_centre,
                          const gm_vector *axis, double diameter, double fillet, short attr,
                          short flags);
// Advances *index by 4; 0, or -1 for an incomplete run.
KZS_CAPI int gm_cp_collar_read(const gm_model *src, int *index, gm_cp_collar_params *rec);
// The base ellipse of rec->theta; answers the ratio b / a.
KZS_CAPI double gm_cp_collar_base_ellipse(gm_cp_collar_params *rec);
KZS_CAPI int gm_cp_collar_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                                  gm_model *edges, gm_model *shadow, short segments, double step,
                                  int flags);
// `segments` quadrilaterals between rim and base.
KZS_CAPI int gm_cp_collar_facemodel(gm_model *out, short segments, const gm_cp_collar_params *rec);
// A two-row mesh rim / base (also the DXF model); builder flag 0x1000
// closes the rows.
KZS_CAPI int gm_cp_collar_meshmodel(gm_model *out, short segments, int flags,
                                    const gm_cp_collar_params *rec);
// A type 2 surface: the base row, then the rim row, with radial normals.
KZS_CAPI int gm_cp_collar_surfacemodel(gm_model *out, short segments,
                                       const gm_cp_collar_params *rec);
// Rewrites the run after the scaling system S: d and s by the smaller
// carried length of two unit vectors across the axis.
KZS_CAPI int gm_cp_collar_scale(const gm_cs *scale, gm_node *header);
// One occluder quadrilateral per side facet.
KZS_CAPI int gm_cp_collar_shadow_sides(const gm_vector *eye, const gm_cp_collar_params *rec,
                                       gm_model *shadow, short segments);
