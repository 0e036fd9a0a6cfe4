// Test helpers of the circular faces: an edge picture as a short text of
// its elements, so that one assertion reads like the drawing.
#pragma once

#include <string>

#include "gm_types.h"

// Elements joined by "; ": a polyline "line/<type> (x,y,z)-(x,y,z)..." and
// an arc "arc/<type> (x,y,z)->(x,y,z)" from its start to its end point, the
// coordinates rounded to 3 decimals. Other nodes are left out.
std::string gmEdgeText(const gm_model &edges);
// The same with each arc (of a plane z = const) as "arc/<type>
// <start>..<end>": the polar angles of its ends about its centre in whole
// degrees counter-clockwise from +x, the end above the start (an arc about
// -z shown as the same points taken about +z).
std::string gmEdgeDegrees(const gm_model &edges);
