// The ball segment's run and profile as its operations read them (internal
// to the ball segment).
#pragma once

#include <vector>

#include "gm_types.h"

struct GmBallsegRun {
  gm_point P;
  int A1;  // base line attribute
  gm_vector V;
  int A2;  // outline attribute
  gm_vector W;
  int options;     // 16 bits
  int A4;          // cut line attribute
  double a, h, c;  // base radius, height, cut radius (0 when it counts as none)
  bool cut;
  double R;     // sphere radius
  gm_point Q;   // sphere centre
  double hCut;  // height of the cut plane (h without a cut)
  gm_point Pc;  // cut centre
};

// The run of four nodes from `run` with its derived values.
GmBallsegRun gmReadBallsegRun(const gm_node *run);

struct GmBallsegRing {
  gm_point centre;
  double radius;
};

// The profile's rings for the meridian segment count m, from the base
// (ring 0) to the apex or the cut ring; false when memory is short.
bool gmBallsegProfile(const GmBallsegRun &s, int m, std::vector<GmBallsegRing> *rings);
// The n points of each ring, ring after ring; false when memory is short.
bool gmBallsegRingPoints(const GmBallsegRun &s, const std::vector<GmBallsegRing> &rings, int n,
                         std::vector<gm_point> *points);
