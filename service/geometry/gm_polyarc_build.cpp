// Polyarc paths: building a path through corner points with fillets (as
// lines and arcs, or as ducts and elbows) or with bevels.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gm_curve_math_internal.h"
#include "gm_model.h"
#include "gm_node_io.h"
#include "gm_picture.h"
#include "gm_polyarc.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings_state.h"
#include "gm_vector.h"

using gm_curve::addScaled;
using gm_curve::dist2;
using gm_curve::dot;
using gm_curve::mid;

namespace {

// Legs at a corner whose angle exceeds 179 degrees are nearly in line.
const double kNearlyStraight = 3.124139361069847;

// The legs at inner point p: lengths and unit directions towards the
// previous point a and the next point b.
struct Corner {
  double l1, l2;
  gm_vector u1, u2;
};

Corner cornerAt(const gm_point &a, const gm_point &p, const gm_point &b) {
  Corner c;
  c.l1 = gm_unitvector_build(&p, &a, &c.u1);
  c.l2 = gm_unitvector_build(&p, &b, &c.u2);
  return c;
}

// The fillet of radius r at p: tangent points, centre, normal and tangent
// distance; ok false for a sharp corner.
struct Fillet {
  bool ok = false;
  gm_point t1, t2, c;
  gm_vector n;
  double t = 0;
};

Fillet filletAt(const gm_point &a, const gm_point &p, const gm_point &b, double r) {
  const double tol = gmSettings().equPoint;
  const Corner k = cornerAt(a, p, b);
  Fillet f;
  const double c = dot(k.u1, k.u2);
  if ((r > -0.1 && r < tol) || k.l1 < 2 * tol || k.l2 < 2 * tol || c < -1) return f;
  const double theta = c > 1 ? 0 : std::acos(c);
  if (theta > kNearlyStraight) return f;
  f.t = std::min(k.l1, k.l2) / 2;
  if (r >= tol) f.t = std::min(f.t, r / std::tan(theta / 2));
  f.t1 = addScaled(p, k.u1, f.t);
  f.t2 = addScaled(p, k.u2, f.t);
  gm_vector bisector;
  gm_vector_normalized_midway(&k.u1, &k.u2, &bisector);
  f.c = addScaled(p, bisector, f.t / std::cos(theta / 2));
  gm_vector_crossproduct(&k.u2, &k.u1, &f.n);
  gm_vector_set_len(&f.n, 1.0);
  f.ok = true;
  return f;
}

// The common start of every build: the model emptied, then -1 unless there
// are 2 or more points with no two consecutive ones within tol.
bool startBuild(gm_model *model, const gm_point *points, int count) {
  gm_model_release(model);
  if (count < 2 || !points) return false;
  const double tol = gmSettings().equPoint;
  for (int i = 1; i < count; ++i)
    if (std::sqrt(dist2(points[i - 1], points[i])) <= tol) return false;
  return true;
}

// A straight piece from a to b: a duct of the diameter with the end flags,
// or a two-node line element.
void appendLeg(gm_model *model, const gm_point &a, const gm_point &b, bool duct, double diameter,
               short attr, short endFlags) {
  if (duct) {
    gm_vector axis;
    const double length = gm_unitvector_build(&a, &b, &axis);
    const gm_point centre = mid(a, b);
    gmConstruct(&GmPrimitiveConstructors::cduct, model, &centre, &axis, diameter, length, attr,
                endFlags);
    return;
  }
  const double tol2 = gmSettings().equPoint2;
  if (dist2(a, b) < tol2) return;
  gmAppend(model, GM_POLY_START, attr, a);
  gmAppend(model, GM_POLY_END, 0, b);
}

// The radius list of an _hv build: `across` where the bend at a point lies
// in a plane across dir, `other` elsewhere (and at both ends).
bool radiiByDirection(const gm_point *points, int count, double across, double other,
                      const gm_vector *dir, double angleTol, std::vector<double> *radii) {
  try {
    radii->assign(count, across);
  } catch (...) {
    return false;
  }
  const gm_vector d = dir ? *dir : gm_curve::make(0, 0, 0);
  for (int i = 1; i < count - 1; ++i) {
    gm_vector d1, d2, n;
    gm_unitvector_build(&points[i - 1], &points[i], &d1);
    gm_unitvector_build(&points[i], &points[i + 1], &d2);
    gm_vector_crossproduct(&d1, &d2, &n);
    const double alpha = gm_vector_angle(&d, &n);
    if (!(alpha <= angleTol || alpha >= GM_PI - angleTol)) (*radii)[i] = other;
  }
  return true;
}

}  // namespace

int gm_polyarc_build(gm_model *model, const gm_point *points, const double *radii, int count,
                     double radius, double diameter, short line_attr, short arc_attr) {
  if (!model) return -1;
  if (!startBuild(model, points, count)) return -1;
  const double tol = gmSettings().equPoint;
  const bool duct = diameter > tol;
  if (count == 2) {
    if (duct)
      appendLeg(model, points[0], points[1], true, diameter, line_attr, 0);
    else
      gm_line(model, line_attr, &points[0], &points[1]);
    return 0;
  }
  gm_point s = points[0];
  for (int i = 1; i < count - 1; ++i) {
    const gm_point &p = points[i];
    double r = radii ? radii[i] : radius;
    Fillet f;
    if (duct || std::fabs(r) >= 0.001 * tol) {
      if (duct && r > -0.1 && r < 0.6 * diameter) r = 0.6 * diameter;
      f = filletAt(points[i - 1], p, points[i + 1], r);
    }
    const gm_point t1 = f.ok ? f.t1 : p;
    if (std::sqrt(dist2(s, t1)) > tol)
      appendLeg(model, s, t1, duct, diameter, line_attr, i == 1 ? 10 : 15);
    if (f.ok && std::sqrt(dist2(f.t1, f.t2)) > tol && std::sqrt(dist2(f.c, f.t1)) > tol) {
      if (duct) {
        gm_vector leg1, leg2;
        gm_unitvector_build(&p, &f.t1, &leg1);
        gm_unitvector_build(&p, &f.t2, &leg2);
        gmConstruct(&GmPrimitiveConstructors::elbow, model, &p, &leg1, &leg2, diameter, f.t,
                    arc_attr, 15);
      } else {
        gm_arc_ex(model, arc_attr, &f.c, &f.n, &f.t1, &f.t2, 0);
      }
    }
    s = f.ok ? f.t2 : p;
  }
  const gm_point &last = points[count - 1];
  if (std::sqrt(dist2(s, last)) > tol) {
    if (duct)
      appendLeg(model, s, last, true, diameter, line_attr, 5);
    else
      gm_line(model, line_attr, &s, &last);
  }
  return 0;
}

int gm_polyarc_build_hv(gm_model *model, const gm_point *points, int count, double radius_across,
                        double radius_other, const gm_vector *dir, double angle_tol,
                        double diameter, short line_attr, short arc_attr) {
  std::vector<double> radii;
  if (!model || !points || count < 2 ||
      !radiiByDirection(points, count, radius_across, radius_other, dir, angle_tol, &radii))
    return -1;
  return gm_polyarc_build(model, points, radii.data(), count, radius_across, diameter, line_attr,
                          arc_attr);
}

int gm_polyarc_build_bevelled(gm_model *model, const gm_point *points, const double *bevels,
                              int count, double bevel, short attr) {
  if (!model) return -1;
  if (!startBuild(model, points, count)) return -1;
  if (count == 2) {
    gm_line(model, attr, &points[0], &points[1]);
    return 0;
  }
  const double tol = gmSettings().equPoint;
  gmAppend(model, GM_POLY_START, attr, points[0]);
  for (int i = 1; i < count - 1; ++i) {
    const gm_point &p = points[i];
    const double d = bevels ? bevels[i] : bevel;
    const Corner k = cornerAt(points[i - 1], p, points[i + 1]);
    if (d < tol || k.l1 < 2 * tol || k.l2 < 2 * tol) {
      gmAppend(model, GM_POLY_END, 0, p);
      gmAppend(model, GM_POLY_START, attr, p);
      continue;
    }
    const double e = std::min(d, std::min(k.l1 / 2, k.l2 / 2));
    gmAppend(model, GM_POLY_POINT, attr, addScaled(p, k.u1, e));
    gmAppend(model, GM_POLY_POINT, attr, addScaled(p, k.u2, e));
  }
  gmAppend(model, GM_POLY_END, 0, points[count - 1]);
  return 0;
}

int gm_polyarc_build_bevelled_hv(gm_model *model, const gm_point *points, int count,
                                 double bevel_across, double bevel_other, const gm_vector *dir,
                                 double angle_tol, short attr) {
  std::vector<double> bevels;
  if (!model || !points || count < 2 ||
      !radiiByDirection(points, count, bevel_across, bevel_other, dir, angle_tol, &bevels))
    return -1;
  return gm_polyarc_build_bevelled(model, points, bevels.data(), count, bevel_across, attr);
}
