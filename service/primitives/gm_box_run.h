// The box's run as its operations read it (internal to the box).
#pragma once

#include "gm_types.h"

// The values of one box run with its second direction and its corners.
struct GmBoxRun {
  gm_point P;
  int linetype;
  gm_vector X, Y, Z;
  int flags;          // edge flags, 16 bits
  double hx, hy, hz;  // half lengths
  gm_point c[8];      // c0 ... c7 (gm_box.h)
};

// Y = unit(Z x X) and the eight corners c0 to c7, built in the box's own
// system (origin P, axes X, Y, Z) and carried out of it.
void gmBoxCorners(const gm_point &P, const gm_vector &X, const gm_vector &Z, double lx, double ly,
                  double lz, gm_point corners[8], gm_vector *Y);
// The run of four nodes from `run`.
GmBoxRun gmReadBoxRun(const gm_node *run);
