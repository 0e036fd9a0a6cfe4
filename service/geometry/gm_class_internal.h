// Shared steps of the exported value classes (internal to the kernel).
#pragma once

#include "CGmPoint.h"
#include "CGmPointArray.h"

// Distance of p from the line through a along the unit direction d, by the
// classes' own rule: 0 when p lies within 1e-10 of a or when the direction to
// p is parallel to d (1 - cos² below 1e-10); else |p - a| sin(angle).
double gmClassPointLineDistance(const CGmPoint &p, const CGmPoint &a, const CGmVector &d);
// Plan direction of the segment a -> b in 0 to 2 pi (straight down is
// -pi/2): the angle the orientation and winding tests difference.
double gmPlanDirection(const gm_point &a, const gm_point &b);
// Appends the point of every node of the model to the array (the kernel's
// point lists in node form: face points, base points).
void gmAppendNodePoints(const gm_model &nodes, CGmPointArray &out);
