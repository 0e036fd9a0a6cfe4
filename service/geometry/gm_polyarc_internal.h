// How the polyarc functions read a path (internal): its elements, their
// lengths and the points of an arc.
#pragma once

#include "gm_lines.h"
#include "gm_types.h"

// One element of a path: a line element from its 1001 node to its 1003 node
// (or the model's last node), or an arc element of four nodes.
struct GmPathElement {
  bool arc;
  int first;  // index of the 1001 or 1011 node
  int last;   // index of its last node
};

// The first element that starts at or after node `from`; false when none.
bool gmPathElementAt(const gm_model *model, int from, GmPathElement *element);
// Whether another element follows the one that ends at `last`.
bool gmPathHasElementAfter(const gm_model *model, int last);

// An arc element's data: centre, unit normal, major axis, its length r,
// start and end angle, ratio, the 1011 attribute.
struct GmPathArc {
  gm_point c;
  gm_vector n, v;
  double r, phi0, phi1, ratio;
  short attr;
};
GmPathArc gmPathArcAt(const gm_model *model, int first);
// The arc's point at angle phi from its major axis.
gm_point gmPathArcPoint(const GmPathArc &arc, double phi);
double gmPathArcLength(const GmPathArc &arc);

// Distance of two points, 0 when its square is at most 1e-10 (the kernel's
// gm_distance, taking the points by reference).
inline double gmPathSegmentLength(const gm_point &a, const gm_point &b) {
  return gm_distance(&a, &b);
}
// The point at distance d from a towards b (a itself when they coincide).
gm_point gmPathPointAlong(const gm_point &a, const gm_point &b, double d);
