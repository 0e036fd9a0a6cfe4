// Internal helpers of the node model shared by the container, the float
// model and the order optimisation.
#pragma once

#include <limits.h>

#include "gm_types.h"

// count and capacity consistent and an array present whenever there is room.
bool gmModelValid(const gm_model *m);
// Grows the array to at least `capacity` nodes. On failure warns "Out of
// memory" and answers false with the model unchanged.
bool gmModelGrowTo(gm_model *m, long long capacity);
