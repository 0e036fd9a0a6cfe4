// Polyline distances, offsets and clean-up: the offset polyline, lengths,
// points and directions at a distance, nearest points, point removal, dummy
// points of plan polygons, the plane of a point list and the plane side.
#include "gm_poly_lines.h"

#include <math.h>
#include <string.h>

#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_lines.h"
#include "gm_settings_state.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

// Cosine of 179 degrees and of 1 degree, as fixed by the clean-up.
const double kCosTurnBack = 0.9998476951563913;
// The first pass of the plane search takes directions more than about 16.3
// degrees apart.
const double kPlaneCos = 0.96;

gm_vector unitFromTo(const gm_point &a, const gm_point &b) {
  gm_vector u;
  gm_unitvector_build(&a, &b, &u);
  return u;
}

gm_vector unitFromToXy(const gm_point &a, const gm_point &b) {
  gm_vector u;
  gm_unitvector_build_xy(&a, &b, &u);
  return u;
}

gm_vector unitCross(const gm_vector &a, const gm_vector &b) {
  gm_vector c;
  gm_vector_crossproduct_normalized(&a, &b, &c);
  return c;
}

// The walk along the polyline to distance s: *seg is the segment i (from
// point i - 1 to point i) that the point starts or lies on, or the last one
// at the end, as *where says. Answers 0, or -1 beyond the end.
enum Where { kVertex, kOnSegment, kEnd };
int walkTo(const gm_point *pts, int n, double s, gm_point *out, int *seg, Where *where) {
  const double eps = tol();
  double a = 0.0;
  for (int i = 1; i < n; ++i) {
    if (s < a + eps) {
      *out = pts[i - 1];
      *seg = i;
      *where = kVertex;
      return 0;
    }
    const double l = gm_distance(&pts[i - 1], &pts[i]);
    if (s < a + l - eps) {
      gm_point_move_p(out, &pts[i - 1], &pts[i], s - a);
      *seg = i;
      *where = kOnSegment;
      return 0;
    }
    a += l;
  }
  *out = pts[n - 1];
  *seg = n - 1;
  *where = kEnd;
  return s < a + eps ? 0 : -1;
}

void removeAt(gm_point *pts, int *count, int i) {
  memmove(pts + i, pts + i + 1, (*count - i - 1) * sizeof(gm_point));
  --*count;
}

// Step 1 of the clean-up: repeated points, then a last point on the first.
void removeRepeats(gm_point *pts, int *count) {
  const double eps2 = tol2();
  for (int i = 1; i < *count;) {
    if (dist2Xy(pts[i], pts[i - 1]) <= eps2)
      removeAt(pts, count, i);
    else
      ++i;
  }
  if (*count > 1 && dist2Xy(pts[*count - 1], pts[0]) <= eps2) --*count;
}

enum Pass { kNothingRemoved, kSpikeRemoved, kStraightRemoved };

// Step 3: removes the first spike or straight-on point met.
Pass removeOneDummy(gm_point *pts, int *count) {
  const double eps2 = tol2();
  const int n = *count;
  for (int i = 0; i < n; ++i) {
    const gm_point &prev = pts[(i + n - 1) % n], &next = pts[(i + 1) % n];
    const gm_vector a = unitFromToXy(prev, pts[i]), b = unitFromToXy(pts[i], next);
    const double c = a.x * b.x + a.y * b.y;
    if (c < -kCosTurnBack) {
      removeAt(pts, count, i);
      return kSpikeRemoved;
    }
    if (c > kCosTurnBack) {
      const double reach = sqrt(dist2Xy(prev, next));
      const gm_point ahead = make(prev.x + reach * a.x, prev.y + reach * a.y, 0.0);
      if (dist2Xy(ahead, next) <= eps2 / 2.0) {
        removeAt(pts, count, i);
        return kStraightRemoved;
      }
    }
  }
  return kNothingRemoved;
}

}  // namespace

int gm_poly_build_offset(gm_point *out, int *count, const gm_point *pts, int n,
                         const gm_vector *normal, const gm_vector *side, double distance) {
  if (count) *count = 0;
  if (!out || !count || !pts || !normal || !side || n < 2) return -1;
  const double eps2 = tol2();
  int last = 0;  // the last kept point
  bool first = true, turned = false;
  gm_point offEnd = pts[0];  // offset end of the previous kept segment
  gm_vector prevDir = make(1, 0, 0);
  for (int i = 1; i < n; ++i) {
    if (dist2(pts[last], pts[i]) <= eps2) continue;
    const gm_vector d = unitFromTo(pts[last], pts[i]);
    if (first) {
      gm_vector nd;
      gm_vector_crossproduct(normal, &d, &nd);
      turned = dot(nd, *side) < 0.0;  // more than 90 degrees from the side
    }
    const gm_vector o = turned ? unitCross(d, *normal) : unitCross(*normal, d);
    const gm_point offStart = addScaled(pts[last], o, distance);
    if (first) {
      out[(*count)++] = offStart;
    } else {
      // Where the previous offset line comes nearest to this one.
      gm_point x;
      gm_line_p_at_dist_from_line(&offEnd, &prevDir, &offStart, &d, 0.0, &x);
      out[(*count)++] = x;
    }
    offEnd = addScaled(pts[i], o, distance);
    prevDir = d;
    last = i;
    first = false;
  }
  // Without a kept segment the first point stands for the polyline.
  out[(*count)++] = first ? pts[0] : offEnd;
  return 0;
}

double gm_poly_distance(const gm_point *pts, int n) {
  if (!pts) return 0.0;
  double length = 0.0;
  for (int i = 1; i < n; ++i) length += gm_distance(&pts[i - 1], &pts[i]);
  return length;
}

int gm_poly_point_at_dist(const gm_point *pts, int n, double s, gm_point *out) {
  if (!out) return -1;
  if (!pts || n < 2) {
    *out = make(0, 0, 0);
    return -1;
  }
  int seg;
  Where where;
  return walkTo(pts, n, s, out, &seg, &where);
}

int gm_poly_point_and_dir_at_dist(const gm_point *pts, int n, double s, gm_point *out,
                                  gm_vector *dir) {
  if (!out || !dir) return -1;
  if (!pts || n < 2) {
    *out = make(0, 0, 0);
    *dir = make(1, 0, 0);
    return -1;
  }
  int seg;
  Where where;
  const int r = walkTo(pts, n, s, out, &seg, &where);
  *dir = unitFromTo(pts[seg - 1], pts[seg]);
  if (where == kVertex && seg > 1) {
    const gm_vector in = unitFromTo(pts[seg - 2], pts[seg - 1]);
    *dir = add(in, *dir);
    gm_vector_normalize(dir);
  }
  return r;
}

int gm_poly_p_nearest_to_p(const gm_point *pts, int n, const gm_point *p, gm_point *out,
                           gm_vector *dir) {
  if (!out || !dir) return -1;
  *out = make(0, 0, 0);
  *dir = make(1, 0, 0);
  if (!pts || !p || n < 1) return -1;
  if (n == 1) {
    *out = pts[0];
    return 0;
  }
  double best = 0.0;
  for (int i = 1; i < n; ++i) {
    gm_point x;
    gm_lineseg_p_nearest_to_p(&pts[i - 1], &pts[i], p, &x);
    const double d = dist2(x, *p);
    if (i > 1 && d >= best) continue;
    best = d;
    *out = x;
    *dir = unitFromTo(pts[i - 1], pts[i]);
  }
  return 0;
}

int gm_poly_remove_point_at(int index, gm_point *pts, int *count) {
  if (!pts || !count || index < 0 || index >= *count) return -1;
  removeAt(pts, count, index);
  return 0;
}

int gm_poly_area_remove_dummy_points_xy(gm_point *pts, int *count) {
  if (!pts || !count) return -1;
  for (;;) {
    removeRepeats(pts, count);
    Pass pass;
    do {
      if (*count < 3) return -1;
      pass = removeOneDummy(pts, count);
    } while (pass == kStraightRemoved);
    if (pass == kNothingRemoved) return 0;
  }
}

int gm_poly_get_plane(const gm_point *pts, int n, gm_point *point, gm_vector *normal) {
  *point = make(0, 0, 0);
  *normal = make(0, 0, 1);
  if (!pts || n <= 2) return -1;
  const gm_vector d0 = unitFromTo(pts[1], pts[0]);
  const double limits[2] = {kPlaneCos, gmSettings().equAngleCos};
  for (double limit : limits) {
    for (int j = 2; j < n; ++j) {
      const gm_vector dj = unitFromTo(pts[1], pts[j]);
      if (fabs(dot(d0, dj)) >= limit) continue;
      *point = pts[1];
      *normal = unitCross(d0, dj);
      return 0;
    }
  }
  return -1;
}

int gm_plane_side_of_p(const gm_point *o, const gm_point *p, const gm_vector *n) {
  const double h = dot(sub(*p, *o), *n);
  const double limit = gmSettings().planeSide;
  if (h > limit) return -1;
  if (h < -limit) return 1;
  return 0;
}
