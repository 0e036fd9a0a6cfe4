// The arc face's run as its operations read it (internal to the arc face).
#pragma once

#include "gm_types.h"

struct GmArcFace {
  gm_point c, s, e;
  gm_vector n;
  double h;
  int top, bottom;  // the arcs displaced along +N and -N
  int atS, atE;     // the straight edges through S and through E
  int silhouette;
};

// Takes the five nodes at *index (moving it by 5); false when they do not
// fit in the model.
bool gmTakeArcFace(const gm_model *src, int *index, GmArcFace *f);
