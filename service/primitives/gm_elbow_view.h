// The elbow seen from one eye (internal to the elbow): the view record that
// the edge-picture routines share, its rims and caps, and the oblique view.
#pragma once

#include "gm_types.h"

struct gm_elbow_view {
  gm_point corner, centre;
  gm_vector leg1, leg2;  // D1, D2 after the turn
  gm_point start, end;   // S, E
  gm_vector normal;      // N = unit(D2 x D1), turned towards the viewer
  double diameter, legLength, bendRadius, tubeRadius;
  short linetype, flags, facing, edgeOn;
  double normalAngle, startAngle, endAngle, legAngle;
  gm_vector eye, frameX, frameY, screenY;  // e, V, M, unit(V x e)
  short startSector, endSector;
  unsigned char startAdjoined, endAdjoined, startHiddenHalf, endHiddenHalf, startRimDrawn,
      endRimDrawn;
  short segments;
  double step;
  // Set once an append ran out of memory.
  mutable bool outOfMemory;
  int note(int result) const {
    if (result == -2) outOfMemory = true;
    return result;
  }
};

// Sector code 0 to 7 of an angle in [-pi, pi] with the tolerance t.
int gm_elbow_angle_sector(double angle, double t);
// The rims through two of their points, drawn by the end's sector.
void gm_elbow_start_rim(const gm_elbow_view &v, gm_model *edges, const gm_point &a,
                        const gm_point &b, double threshold);
void gm_elbow_end_rim(const gm_elbow_view &v, gm_model *edges, const gm_point &a, const gm_point &b,
                      double threshold);
// The half-disc occluder of an end beyond the chord a-b; the cap code.
short gm_elbow_start_cap(const gm_elbow_view &v, gm_model *shadow, const gm_point &a,
                         const gm_point &b);
short gm_elbow_end_cap(const gm_elbow_view &v, gm_model *shadow, const gm_point &a,
                       const gm_point &b);
// The edge picture of a view that is neither facing nor edge-on.
int gm_elbow_edgepic_oblique(const gm_elbow_view &v, gm_model *edges, gm_model *shadow,
                             const gm_eyeinfo &eye);
