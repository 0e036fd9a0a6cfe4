// The torus: a closed ring of round cross-section, a tube of radius r whose
// centre line is a circle of ring radius R about a centre point, in the
// plane at right angles to an axis (node kinds 2591 to 2593).
//
// Contract
// - Run of 3 nodes:
//     2591  attr = line attribute of every edge; the centre C
//     2592  attr = flags (stored and copied into the record, read by no
//           operation); the axis N at length 1
//     2593  attr 0; x = ring radius R, y = tube radius r, z = 0
// - The constructor refuses (-1, nothing appended) a radius below the
//   equal-point tolerance (non-numbers included), a zero axis and a null
//   model or argument. A tube radius at or above the ring radius is
//   accepted.
// - Edge picture, three views: facing (the eye along the axis within the
//   equal-angle tolerance): two circles R - r and R + r and one band of
//   occluders; edge-on (the eye in the ring's plane): the near halves of the
//   tube's top and bottom circles and its two end outlines, with a band and
//   two half discs as occluders; oblique: the outer outline (72 points
//   closed into a polyline of 73 nodes) and the inner outlines of the near
//   and far halves, sampled every 5 degrees on the screen, with occluder
//   quarters between them.
// - Face, mesh and surface operations take the torus record (the builders
//   read the run into it): n x n facets (edge type 96), a mesh of n + 1
//   rows (the first repeated) of n + 1 points (flags 63) or of n points
//   (flags 127 with builder flag 0x1000), a type 2 surface.
// - Scale (also the circular face's): C = R C + t, N turned and set back to
//   length 1, both radii times the smaller of |R U| and |R W| for two unit
//   vectors across N.
// - Operations answer -1 with nothing appended for an incomplete run, a null
//   argument or a segment count outside 3 to 68; -2 when an output could
//   not grow (every output model as before the call); otherwise 0.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// The torus record: filled from the run (the builders' read), and set up for
// one view by the edge picture.
typedef struct gm_torus_rec {
  gm_point centre;
  gm_vector axis;       // unit length; turned towards the viewer for a view
  double ring_radius;   // R
  double tube_radius;   // r
  short linetype;       // attr of the header
  short flags;          // attr of the axis node
  short facing;         // 1: the eye looks along the axis
  short edge_on;        // 1: the eye lies in the ring's plane
  double normal_angle;  // angle between the axis and the eye direction
  gm_vector eye;        // the eye direction e
  gm_vector frame_x;    // V
  gm_vector frame_y;    // M, the ring direction away from the viewer
  gm_vector screen_y;   // Vs = unit(V x e)
} gm_torus_rec;

KZS_CAPI int gm_torus(gm_model *model, const gm_point *centre, const gm_vector *axis,
                      double ring_radius, double tube_radius, short linetype, int flags);

KZS_CAPI int gm_torus_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                              gm_model *edges, gm_model *shadow, short segments, double step);
KZS_CAPI int gm_torus_facemodel(gm_model *out, short segments, const gm_torus_rec *rec);
KZS_CAPI int gm_torus_meshmodel(gm_model *out, short segments, int flags, const gm_torus_rec *rec);
KZS_CAPI int gm_torus_surfacemodel(gm_model *out, short segments, const gm_torus_rec *rec);
// For a torus and for a circular face (their runs share the layout).
KZS_CAPI int gm_torus_scale(const gm_cs *scale, gm_node *header);
