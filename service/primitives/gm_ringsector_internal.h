// The ring sector face's run as its operations read it (internal to the
// ring sector face).
#pragma once

#include <vector>

#include "gm_types.h"

struct GmRingSector {
  gm_point c, s, t;
  gm_vector n;
  double r, w;                   // outer radius |S - C|, width
  int mode;                      // 1: end edges along the chord
  int start, end, inner, outer;  // line types
  gm_point si, ti;               // inner corners belonging to S and T
};

// Reads the five nodes from run[0] and computes the inner corners with
// R = |S - C|.
GmRingSector gmReadRingSector(const gm_node *run);

// Outer and inner arc lists at the step, the shorter densified to the
// longer's count.
void gmRingSectorLists(const GmRingSector &f, double step, std::vector<gm_point> *outer,
                       std::vector<gm_point> *inner);
