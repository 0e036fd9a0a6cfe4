// The duct's run as its operations read it (internal to the duct).
#pragma once

#include "gm_types.h"

struct GmDuctRun {
  gm_point C;
  int linetype;
  gm_vector D;
  int flags;  // end flags, 16 bits
  double radius, length;
  gm_point endA, endB;  // C - L/2 D and C + L/2 D
};

// The run of three nodes from `run`.
GmDuctRun gmReadDuctRun(const gm_node *run);
