// The rectangular-to-circular reduction: the transition piece between a
// circular end and a rectangular end, four flat triangles (one on each side
// of the rectangle, apex on the circle) and four conical fans (one from each
// corner to a quarter of the circle); no end caps (node kinds 2551 to 2556).
//
// Contract
// - Run of 6 nodes:
//     2551  attr = line type of all edges; centre P1 of the circle
//     2552  attr = flags (below); circle normal N1, unit, towards the rectangle
//     2553  attr 0; centre P2 of the rectangle
//     2554  attr 0; rectangle normal N2, unit, the same way as N1
//     2555  attr 0; W, unit, in the rectangle's plane along its height
//     2556  attr 0; x = diameter, y = width, z = height
// - Derived geometry (gm_rcreduction_geometry): V = unit(W x N2) the width
//   direction; corners c0 = P2 + hh W - hw V, c1 = P2 + hh W + hw V,
//   c2 = P2 - hh W + hw V, c3 = P2 - hh W - hw V (edge k runs from corner k
//   to corner k + 1); a ring of n points about -N1 starting towards W, so
//   ring points 0, m, 2m, 3m (m = n / 4) are the apexes of the triangles on
//   edges 0 to 3.
// - Flags: 0x01 / 0x02 circle / rectangle not outlined; 0x04 / 0x08 circle
//   / rectangle covered (only the front half or the front edges when it
//   faces the eye); 0x100 hollow (the shadow is made of the side facets).
// - The constructor refuses (-1, nothing appended) a diameter, width or
//   height below the equal-point tolerance (non-numbers included), a zero
//   normal or orientation, an orientation along the rectangle normal (no
//   width direction) and a null model or argument.
// - Operations take the node index by address and move it past the run at
//   once; a run that is incomplete or does not start with 2551, a null
//   argument, or a segment count below 4 or above 68 answers -1 with
//   nothing appended. Out of memory: -2 with the outputs as before.
#pragma once

#include "KelvZanExport.h"
#include "gm_arcs.h"
#include "gm_types.h"

enum {
  GM_RCRED_CIRCLE_NOT_OUTLINED = 0x01,
  GM_RCRED_RECT_NOT_OUTLINED = 0x02,
  GM_RCRED_CIRCLE_COVERED = 0x04,
  GM_RCRED_RECT_COVERED = 0x08,
  GM_RCRED_HOLLOW = 0x100
};

// The most ring points the operations build.
#define GM_RCRED_MAX_POINTS 68

// The reduction's parameter record, zeroed and filled by gm_rcreduction_read.
typedef struct gm_rcreduction_params {
  gm_point P1, P2;
  gm_vector N1, N2, W;
  short linetype;
  short flags;
  double radius, width, height;
} gm_rcreduction_params;

KZS_CAPI int gm_rcreduction(gm_model *model, const gm_point *circle_centre,
                            const gm_vector *circle_normal, double diameter,
                            const gm_point *rect_centre, const gm_vector *rect_normal,
                            const gm_vector *orientation, double width, double height,
                            short linetype, short flags);
// Advances *index by 6 in every case; 0, or -1 for a wrong kind or an
// incomplete run (the record then stays zeroed).
KZS_CAPI int gm_rcreduction_read(const gm_model *src, int *index, gm_rcreduction_params *rec);
// Corners c0..c3 and `segments` ring points (above).
KZS_CAPI void gm_rcreduction_geometry(const gm_rcreduction_params *rec, gm_point *corners,
                                      gm_point *ring, int segments);
// 4 + 4m triangles: the flat triangle of each edge, then its corner's fan.
KZS_CAPI int gm_rcreduction_facemodel(gm_model *out, short segments,
                                      const gm_rcreduction_params *rec);
// One mesh of 2 rows and n + 5 columns (also the DXF model).
KZS_CAPI int gm_rcreduction_meshmodel(gm_model *out, short segments,
                                      const gm_rcreduction_params *rec);
// A type 2 surface of two rows of n + 4 points: the ring, the corners.
KZS_CAPI int gm_rcreduction_surfacemodel(gm_model *out, short segments,
                                         const gm_rcreduction_params *rec);
// Rewrites the run from its header after the scaling system S: width and
// height by the carried lengths of V and W, the diameter by the smaller.
KZS_CAPI int gm_rcreduction_scale(const gm_cs *scale, gm_node *header);

// The view-dependent outline and occluders (read the eye direction and the
// eye's coordinate system; the angle step is not used).
KZS_CAPI int gm_rcreduction_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                                    gm_model *edges, gm_model *shadow, short segments, double step,
                                    int flags);
// The tangent construction between the projected rectangle (centre X, four
// corners) and the projected circle, all in view coordinates: -1 every corner
// on or inside the ellipse, 0 the ellipse inside the rectangle, else the
// number of tangents (corner index and tangent point each, at most 8).
KZS_CAPI int gm_rcreduction_tangents(const gm_point *X, const gm_point *corners,
                                     const gm_ellipse_rec *ellipse, int *edge_flags,
                                     int *corner_index, gm_point *tangent_points);
// Where a tangent from corner Y touches the ellipse on the side that M
// indicates.
KZS_CAPI void gm_rcreduction_tangent_point(const gm_point *X, const gm_point *Y,
                                           const gm_ellipse_rec *ellipse, const gm_point *M,
                                           gm_point *out);
