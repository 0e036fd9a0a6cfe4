// Helpers shared by the circular faces: arc lists, polar angles in edge-on
// views and the circle-keeping scale.
#include <algorithm>
#include <cmath>

#include "gm_arcs.h"
#include "gm_polypoints.h"
#include "gm_sector_internal.h"
#include "gm_vector.h"

namespace {

// Below this squared length a carried vector counts as zero.
const double kZeroLength2 = 1e-8;

// Applies only the 3x3 part, as for a direction; the centre's translation is added separately.
gm_vector times(const gm_cs &a, const gm_vector &v) {
  return gm_vector{a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
                   a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
                   a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

double length(const gm_vector &v) {
  const double s = v.x * v.x + v.y * v.y + v.z * v.z;
  // A squared length below 1e-8, which is a length below 1e-4, counts as zero.
  return s < kZeroLength2 ? 0.0 : std::sqrt(s);
}

}  // namespace

std::vector<gm_point> gmArcList(const gm_point &c, const gm_vector &n, const gm_point &s,
                                const gm_point &t, double step) {
  // gm_poly_arc writes at most floor(2 pi / step) + 3 points.
  std::vector<gm_point> points(static_cast<size_t>(GM_2PI / gmArcStep(step)) + 5);
  // The list is sized to the bound with two spare slots and then shrunk to the count gm_poly_arc
  // returns; a step of pi/8 allocates 21.
  points.resize(static_cast<size_t>(gm_poly_arc(&c, &n, &s, &t, step, points.data())));
  return points;
}

// A step at or below the threshold falls back to pi/8, which keeps the list size in gmArcList
// bounded.
double gmArcStep(double step) { return step > 0.0017453292519943279 ? step : GM_PI / 8; }

// A count below 1 is treated as 1: 16 gives pi/8 and 0 gives 2 pi.
double gmFaceStep(short segments) { return GM_2PI / (segments < 1 ? 1 : segments); }

double gmPolarAngle(const gm_point &c, const gm_vector &v, const gm_vector &e, const gm_point &p) {
  const gm_vector d = {p.x - c.x, p.y - c.y, p.z - c.z};
  const double theta = gm_vector_angle(&d, &v);
  // theta is the angle to v, in [0, pi]. A point more than a quarter turn from e lies on the far
  // side, so its angle is reflected into the upper half-turn; theta = pi/3 there becomes 5 pi/3.
  return gm_vector_angle(&d, &e) > GM_HALF_PI ? GM_2PI - theta : theta;
}

double gmScaleCircleRun(const gm_cs &scale, gm_node *run, double *normal_stretch) {
  gm_point c = {run[0].x, run[0].y, run[0].z}, s = {run[2].x, run[2].y, run[2].z},
           t = {run[3].x, run[3].y, run[3].z};
  gm_vector n = {run[1].x, run[1].y, run[1].z};
  gm_vector u1, u2, u3;
  // r is the distance from C to S, u1 and u2 point to S and T, and u3 is the in-plane direction
  // perpendicular to u1.
  const double r = gm_unitvector_build(&c, &s, &u1);
  gm_unitvector_build(&c, &t, &u2);
  gm_vector_crossproduct_normalized(&n, &u1, &u3);
  const gm_vector a1 = times(scale, u1), a2 = times(scale, u2), a3 = times(scale, u3);
  const gm_vector an = times(scale, n);
  // f is the smallest stretch of the three in-plane directions, and both S and T are moved by r *
  // f. Under diag(2,1,1) with the circle in the xy plane the stretches are 2, 1 and 1, so f = 1.
  const double f = std::min(length(a1), std::min(length(a2), length(a3)));
  // The normal's stretch is reported before the normal is made unit.
  if (normal_stretch) *normal_stretch = length(an);
  c = times(scale, c);
  c.x += scale.m[0][3];
  c.y += scale.m[1][3];
  c.z += scale.m[2][3];
  n = an;
  gm_vector_set_len(&n, 1.0);
  gm_point_move_v(&s, &c, &a1, r * f);
  gm_point_move_v(&t, &c, &a2, r * f);
  const gm_point moved[4] = {c, n, s, t};
  for (int k = 0; k < 4; ++k) {
    run[k].x = moved[k].x;
    run[k].y = moved[k].y;
    run[k].z = moved[k].z;
  }
  return f;
}

int gmBeginArcRun(GmRunWriter &w, int length, const gm_point *centre, const gm_point *start,
                  const gm_point *middle, const gm_point *end, gm_point *c, gm_vector *n) {
  // Start and end are required; centre and middle go on to the arc solver.
  if (!start || !end) return -1;
  if (!w.reserve(length)) return w.finish();
  return gm_arc_solve_3p(centre, start, middle, end, c, n) == 0 ? 0 : -1;
}

const gm_node *gmTakeFixedRun(const gm_model *src, int *index, int length) {
  int first = 0;
  // Null when index is null or the run cannot be taken; otherwise a pointer to the run's first
  // node.
  if (!index || !gmTakeRun(src, index, length, &first)) return nullptr;
  return src->nodes + first;
}

int gmFinishPictures(GmPictureSink &edges, GmPictureSink &shadow) {
  // If either sink failed, both are rolled back and -2 is returned, so neither output keeps a
  // partial picture.
  if (!edges.failed() && !shadow.failed()) return 0;
  edges.rollback();
  shadow.rollback();
  return -2;
}
