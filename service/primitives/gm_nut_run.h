// The nut's run as its operations read it (internal to the nut).
#pragma once

#include "gm_types.h"

struct GmNutRun {
  enum { kMaxSides = 20 };
  gm_point C;
  gm_vector D, X;
  int sides;
  double radius, height;
  int linetype, flags;
};
// The run at *index (moved on by 4): false for an incomplete run.
bool gmTakeNutRun(const gm_model *src, int *index, GmNutRun *nut);
// The n corners of the end at `centre` whose normal is `axis`.
void gmNutCorners(const GmNutRun &nut, const gm_point &centre, const gm_vector &axis,
                  gm_point *out);
