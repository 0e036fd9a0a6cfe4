// The Gm namespace over the kernel settings: equality tolerances, default
// hide options and three arc functions.
//
// Contract
// - The settings are process-wide (gm_settings.h): set them before drawing
//   starts; nothing locks.
// - setEquPointTole(t) sets the equal-point tolerance t, the plane-side
//   tolerance 5t and the shadow margin t with their squares, and recomputes
//   the cosine and sine of the equal-angle tolerance; setEquFiiTole(a) sets
//   the equal-angle tolerance a (radians) with its cosine and sine and
//   recomputes the three squares. Both refuse a tolerance that is not
//   positive (0, negative, NaN): false, nothing changes (a tolerance of 0 or
//   less breaks every equality test).
// - setDefaultHideOptions takes the segment count, and with it the circle
//   step 6.28318530717958 / segments, only when it is 16, 24, 32, 48 or 64;
//   the other three values always.
// - Arc angles are radians in 0 to 2 pi, counter-clockwise about the normal;
//   calcArcEndPoint turns start about the normal through the centre (exactly
//   so for a unit normal perpendicular to start - centre).
#pragma once

#include "CGmPoint.h"
#include "KelvZanExport.h"

namespace Gm {
KZS_API double equPointTole();
KZS_API bool setEquPointTole(double t);
KZS_API double equFiiTole();
KZS_API bool setEquFiiTole(double a);
KZS_API void getDefaultHideOptions(short &hiddenLinetype, short &segments, double &gap,
                                   double &minLength);
KZS_API void setDefaultHideOptions(short hiddenLinetype, short segments, double gap,
                                   double minLength);
// Centre (and normal) of the circle from a through b to c; false when the
// points give no circle (gm_arc_circlecenter, gm_arcs.h).
KZS_API bool calcArcCenter(const CGmPoint &a, const CGmPoint &b, const CGmPoint &c,
                           CGmPoint &centre);
KZS_API bool calcArcCenterAndNormal(const CGmPoint &a, const CGmPoint &b, const CGmPoint &c,
                                    CGmPoint &centre, CGmVector &normal);
// The angle swept from start to end counter-clockwise about the normal.
KZS_API double arcFii(const CGmPoint &centre, const CGmVector &normal, const CGmPoint &start,
                      const CGmPoint &end);
// b - a, plus 6.28318530717958 when that is negative.
KZS_API double arcFii(double a, double b);
// out = start turned by angle about the normal through the centre; false with
// out = start when start lies on the centre.
KZS_API bool calcArcEndPoint(const CGmPoint &centre, const CGmPoint &start, const CGmVector &normal,
                             double angle, CGmPoint &out);
}  // namespace Gm
