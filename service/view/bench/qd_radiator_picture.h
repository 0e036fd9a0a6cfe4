// A hand-built panel radiator as a 3D picture: the picture of the product
// tests and of the drawing benchmark.
#pragma once

#include "gm_types.h"

// Appends the radiator to the model: two panels 1000 long, 600 high and 20
// deep with vertical channels, side covers, a top grille and two connection
// pipes, from (0, -50, -80) to (1000, 50, 604). Answers 0.
int qdBuildRadiatorPicture(gm_model *model);
