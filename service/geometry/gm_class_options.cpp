// The Gm namespace: tolerances, default hide options and arc functions.
#include "GmOptions.h"

#include <math.h>

#include "gm_arcs.h"
#include "gm_settings.h"
#include "gm_settings_state.h"
#include "gm_vector.h"

namespace {

// The tolerance setters go through the kernel's one tolerance record, which
// recomputes the squares, the cosine and the sine of them all.
void setPointTolerances(double equPoint) {
  // Reads the whole record and writes it back, so fields not set here keep their values. planeside
  // is 5 × equpoint, so 0.001 gives 0.005.
  gm_tolerances t;
  gm_tolerances_get(&t);
  t.equpoint = equPoint;
  t.planeside = 5.0 * equPoint;
  t.shadow = equPoint;
  gm_tolerances_set(&t);
}

bool isValidStepCount(short segments) {
  // Any other count is ignored by setDefaultHideOptions.
  return segments == 16 || segments == 24 || segments == 32 || segments == 48 || segments == 64;
}

}  // namespace

double Gm::equPointTole() { return gm_equpoint_tolerance(); }

bool Gm::setEquPointTole(double t) {
  if (!(t > 0.0)) return false;  // 0, negative or NaN: no equality test would work
  setPointTolerances(t);
  return true;
}

double Gm::equFiiTole() { return gm_equangle_tolerance_rad(); }

bool Gm::setEquFiiTole(double a) {
  // Written as !(a > 0) so that NaN is rejected as well as zero and negatives.
  if (!(a > 0.0)) return false;
  gm_tolerances t;
  gm_tolerances_get(&t);
  t.equangle = a;
  gm_tolerances_set(&t);
  return true;
}

void Gm::getDefaultHideOptions(short &hiddenLinetype, short &segments, double &gap,
                               double &minLength) {
  // Reads the kernel's shared settings record, the same one setDefaultHideOptions writes.
  const gm_settings &k = gmSettings();
  hiddenLinetype = k.hiddenLineType;
  segments = k.circleSegments;
  gap = k.gap;
  minLength = k.minLength;
}

void Gm::setDefaultHideOptions(short hiddenLinetype, short segments, double gap, double minLength) {
  gm_settings &k = gmSettings();
  k.hiddenLineType = hiddenLinetype;
  // An invalid segment count leaves the segments and step unchanged, but the other three options
  // are still written. The step is 2π/segments, so 32 gives π/16.
  if (isValidStepCount(segments)) {
    k.circleSegments = segments;
    k.circleStep = GM_2PI / segments;
  }
  k.gap = gap;
  k.minLength = minLength;
}

bool Gm::calcArcCenter(const CGmPoint &a, const CGmPoint &b, const CGmPoint &c, CGmPoint &centre) {
  // The kernel returns 0 on success; the null normal means no normal is wanted.
  return gm_arc_circlecenter(&a, &b, &c, &centre, nullptr) == 0;
}

bool Gm::calcArcCenterAndNormal(const CGmPoint &a, const CGmPoint &b, const CGmPoint &c,
                                CGmPoint &centre, CGmVector &normal) {
  return gm_arc_circlecenter(&a, &b, &c, &centre, &normal) == 0;
}

// Gives the angle from start to end around the normal, in [0, 2π). The acos covers 0..π, and the
// sign of w·v picks the other half. Example: centre at the origin, normal +z, start (1,0,0), end
// (0,-1,0). Then u is (1,0,0), w is (0,1,0) and c is 0, so f is π/2; w·v is −1, which gives 3π/2.
double Gm::arcFii(const CGmPoint &centre, const CGmVector &normal, const CGmPoint &start,
                  const CGmPoint &end) {
  CGmVector u;
  u.buildUnitVector(centre, start);
  const CGmVector w = normal.normCrossProduct(u);  // a quarter turn ahead of start
  const CGmVector v = (end - centre).normCopy();
  double c = u.dotProduct(v);
  // Clamping keeps rounding just past ±1 from making acos return NaN.
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  const double f = acos(c);
  return w.dotProduct(v) < 0.0 ? GM_2PI - f : f;
}

double Gm::arcFii(double a, double b) {
  // A negative difference wraps around once: a = 3, b = 1 gives 2π − 2.
  const double d = b - a;
  return d < 0.0 ? d + GM_2PI : d;
}

bool Gm::calcArcEndPoint(const CGmPoint &centre, const CGmPoint &start, const CGmVector &normal,
                         double angle, CGmPoint &out) {
  // Rotates the radius vector r about the normal as centre + r cos + (n × r) sin. This traces a
  // circle of radius |r| only when the normal is unit length and perpendicular to r.
  const CGmVector r = start - centre;
  const double tol = gm_equpoint_tolerance();
  // A radius below the point tolerance has no direction to turn, so the start is returned and the
  // call fails.
  if (r.dotProduct(r) < tol * tol) {
    out = start;
    return false;
  }
  const CGmVector m = normal.crossProduct(r);
  out = centre + r * cos(angle) + m * sin(angle);
  return true;
}
