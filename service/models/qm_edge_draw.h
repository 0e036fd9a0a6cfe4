// The fit of an edge picture into a device rectangle, shared by the drawing
// and its tests.
#pragma once

#include "gm_types.h"

struct qm_edgepic_fit {
  double scale;        // the picture was scaled by it about the origin
  int cx, cy;          // window origin: the box centre
  int ex, ey;          // window extents, 30 % beyond the box
  double arrow;        // arrow length in logical units (eight pixels at most)
  double text_height;  // the dimension text height times the scale
};

// Scales the picture in place when its larger side d lies in 0.001 <= d <
// 2000 (by 2000 / d) and fits its box into a w x h device rectangle.
void qm_edgepic_fit_picture(gm_model* picture, int w, int h, float dim_text_height,
                            qm_edgepic_fit* out);
