// The polyface run as its operations take it (internal to the polyface).
#pragma once

#include "gm_types.h"

// The corners from the 2001 node at *index up to the next 2003 node, or to
// the model's last node; *index moves past them.
struct GmPfaceRun {
  const gm_node *corners;
  int count;
  gm_point at(int k) const {
    const gm_node &n = corners[k];
    return gm_point{n.x, n.y, n.z};
  }
  int type(int k) const { return corners[k].attr; }
};
GmPfaceRun gmTakePfaceRun(const gm_model *src, int *index);
