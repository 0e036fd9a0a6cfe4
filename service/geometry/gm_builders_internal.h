// Shared parts of the derived-model builders (internal).
#pragma once

#include "gm_types.h"

struct GmBuildParams {
  short segments;  // circle segments from the builder flags
  double step;     // 6.28318530717958 / segments
  int mask;        // filter bit of the variant: 0x08 with flag 0x100, else 0x04
};
GmBuildParams gmBuildParams(int flags);

// The filter node at i opens a group: answers the index after the first
// filter node from i on whose bits are 0 or hold neither the exclusion bit
// nor the mask (count when there is none, which ends the walk).
int gmBuildSkipFilter(const gm_model *src, int i, int exclusion, int mask);
