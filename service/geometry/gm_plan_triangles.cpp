// Plan triangulation by ear clipping, and the common parts of two face
// models.
#include "gm_plan_triangles.h"

#include <math.h>
#include <string.h>

#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_lines.h"
#include "gm_lines_internal.h"
#include "gm_model.h"
#include "gm_node_io.h"
#include "gm_picture.h"
#include "gm_plan_internal.h"
#include "gm_plan_polygon.h"
#include "gm_settings.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

enum {
  kTooFewPoints = -1,  // also short memory
  kCrossing = -2,
  kOutlineDoublesBack = -3,
  kNoEar = -9,
};
const char kListMemory[] = "gmArray out of memory (1)";

// The lowest angle at an ear's first corner, falling pass by pass while no
// ear is found: 30, 15, 5, 1, 0.1, 0.01, 0.001 degree.
const double kEarAngles[] = {0.5235987755982984,    0.2617993877991492,    0.08726646259971639,
                             0.017453292519943278,  0.0017453292519943278, 0.00017453292519943278,
                             1.7453292519943278e-05};
const int kEarAngleCount = sizeof kEarAngles / sizeof kEarAngles[0];
const double kDeg30 = 0.5235987755982984;
const double kDeg150 = 2.6179938779914944;

double angleOf(const gm_vector &u, const gm_vector &v) { return gm_unitvector_angle(&u, &v); }

gm_vector unitFromTo(const gm_point &a, const gm_point &b) {
  gm_vector u;
  gm_unitvector_build(&a, &b, &u);
  return u;
}

// The cleaned polygon with its orientation and the ear tips clipped so far.
struct Ring {
  gm_point *pts;
  int count;
  gm_point *tips;
  int ntips;
  gm_vector z;
};

enum Verdict { kReject, kAccept, kAcceptNow, kCornersMeet };

// One ear (a, b, c) with its sides' lines.
struct Ear {
  gm_point a, b, c;
  gm_vector uab, ubc, uac;
  gm_point tri[3];

  bool onSeg(const gm_point &p, const gm_point &s, const gm_point &e) const {
    return gm_distance_p_lineseg_xy(&p, &s, &e) <= tol();
  }
  bool onAB(const gm_point &p) const { return onSeg(p, a, b); }
  bool onBC(const gm_point &p) const { return onSeg(p, b, c); }
  bool onAC(const gm_point &p) const { return onSeg(p, a, c); }
  bool onLineAB(const gm_point &p) const { return gm_distance_p_line_xy(&p, &a, &uab) <= tol(); }
  bool onLineBC(const gm_point &p) const { return gm_distance_p_line_xy(&p, &b, &ubc) <= tol(); }
  int inside(const gm_point &p) const { return gm_poly_point_inside_xy(&p, tri, 3); }

  // The edge from k0 to k1 of the rest of the polygon against the ear.
  Verdict judgeEdge(const gm_point &k0, const gm_point &k1) const {
    if ((onLineAB(k0) && onLineAB(k1)) || (onLineBC(k0) && onLineBC(k1)) ||
        (onAB(k0) && onAB(k1)) || (onBC(k0) && onBC(k1)))
      return kAccept;
    const bool ac0 = onAC(k0), ac1 = onAC(k1);
    const bool ab0 = onAB(k0), ab1 = onAB(k1), bc0 = onBC(k0), bc1 = onBC(k1);
    if (ac0 && ac1) return kReject;
    if (ac0 && !ab0 && !bc0) return kReject;
    if (!ac0 && ac1 && !ab1 && !bc1) return kReject;
    if ((ab0 && bc1) || (ab1 && bc0)) return kReject;
    if ((ab0 && ac1) || (ab1 && ac0) || (bc0 && ac1) || (bc1 && ac0)) return kReject;
    if (ac0 || ac1) return kAccept;
    gm_point x;
    if (gm_lineseg_intersection_xy_ex(&k0, &k1, &a, &c, &x, 0, nullptr, nullptr) != 0)
      return kAccept;
    const bool atCorner = dist2Xy(x, a) <= tol2() || dist2Xy(x, c) <= tol2();
    return atCorner && !ab0 && !bc0 ? kAcceptNow : kReject;
  }
};

// Whether the ear whose last corner is vertex v may be clipped at the ear
// angle t.
Verdict judgeEar(const Ring &r, int v, double t) {
  const int n = r.count;
  const int ic = v, ib = (v + n - 1) % n, ia = (v + n - 2) % n;
  Ear ear;
  ear.a = r.pts[ia];
  ear.b = r.pts[ib];
  ear.c = r.pts[ic];
  const double eps2 = tol2();
  if (dist2Xy(ear.a, ear.b) <= eps2 || dist2Xy(ear.b, ear.c) <= eps2 ||
      dist2Xy(ear.a, ear.c) <= eps2)
    return kCornersMeet;
  ear.uab = unitFromTo(ear.a, ear.b);
  ear.ubc = unitFromTo(ear.b, ear.c);
  ear.uac = unitFromTo(ear.a, ear.c);
  ear.tri[0] = ear.a;
  ear.tri[1] = ear.b;
  ear.tri[2] = ear.c;
  // c on the inner side of a -> b, the angle at a between t and 180 - t.
  gm_vector inner;
  gm_vector_crossproduct_normalized(&r.z, &ear.uab, &inner);
  if (angleOf(ear.uac, inner) > kHalfPi - t) return kReject;
  for (int i = 0; i < r.ntips; ++i)
    if (ear.inside(r.tips[i]) == 2) return kReject;
  // The neighbours outside the ear may not run along the diagonal or into it.
  const gm_point &p = r.pts[(ia + n - 1) % n], &q = r.pts[(ic + 1) % n];
  const double eps = tol();
  if (angleOf(unitFromTo(ear.a, p), ear.uac) < kDeg30 &&
      gm_distance_p_line_xy(&p, &ear.a, &ear.uac) <= eps)
    return kReject;
  if (angleOf(unitFromTo(ear.c, q), ear.uac) > kDeg150 &&
      gm_distance_p_line_xy(&q, &ear.a, &ear.uac) <= eps)
    return kReject;
  if (ear.inside(p) != 0 || ear.inside(q) != 0) return kReject;
  for (int k = 0; k < n; ++k) {
    const int k0 = (k + n - 1) % n;
    if (k == ia || k == ib || k == ic || k0 == ia || k0 == ib || k0 == ic) continue;
    if (ear.inside(r.pts[k]) == 2 || ear.inside(r.pts[k0]) == 2) return kReject;
    const Verdict edge = ear.judgeEdge(r.pts[k0], r.pts[k]);
    if (edge != kAccept) return edge;
  }
  return kAccept;
}

int appendTriangle(gm_model *model, const gm_point &a, const gm_point &b, const gm_point &c,
                   short attr) {
  const gm_point *corners[3] = {&a, &b, &c};
  const short types[3] = {attr, attr, attr};
  return gmAppendFace(model, corners, types, 3);
}

// Copies the polygon without repeated points, every point at the height;
// the count kept.
int cleaned(const gm_point *poly, int n, double height, gm_point *out) {
  const double eps2 = tol2();
  int count = 0;
  for (int i = 0; i < n - 1; ++i) {
    if (count > 0 && dist2Xy(poly[i], out[count - 1]) <= eps2) continue;
    out[count++] = make(poly[i].x, poly[i].y, height);
  }
  const gm_point &last = poly[n - 1];
  if (dist2Xy(last, poly[0]) > eps2 && dist2Xy(last, out[count - 1]) > eps2)
    out[count++] = make(last.x, last.y, height);
  return count;
}

// -2 when two edges that are not neighbours cross.
bool edgesCross(const gm_point *pts, int n) {
  const double eps = tol();
  for (int i = 0; i < n; ++i) {
    const gm_point &a = pts[i], &b = pts[(i + 1) % n];
    const gm_vector uab = unitFromTo(a, b);
    for (int j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the closing edge meets edge 0
      const gm_point &c = pts[j], &d = pts[(j + 1) % n];
      const gm_vector ucd = unitFromTo(c, d);
      if (gm_distance_p_line_xy(&c, &a, &uab) <= eps ||
          gm_distance_p_line_xy(&d, &a, &uab) <= eps ||
          gm_distance_p_line_xy(&a, &c, &ucd) <= eps || gm_distance_p_line_xy(&b, &c, &ucd) <= eps)
        continue;
      gm_point x;
      if (gm_lineseg_intersection_xy_ex(&a, &b, &c, &d, &x, 0, nullptr, nullptr) == 0) return true;
    }
  }
  return false;
}

// Step 6: clips ears until three points are left.
int clipEars(Ring &r, gm_model *model, short attr) {
  int level = 0;
  while (level < kEarAngleCount) {
    int v = 0;
    Verdict verdict = kReject;
    for (; v < r.count; ++v) {
      verdict = judgeEar(r, v, kEarAngles[level]);
      if (verdict == kCornersMeet) return kCrossing;
      if (verdict != kReject) break;
    }
    if (v == r.count) {
      ++level;  // no ear at this angle: a smaller one
      continue;
    }
    const int ib = (v + r.count - 1) % r.count, ia = (v + r.count - 2) % r.count;
    appendTriangle(model, r.pts[ia], r.pts[ib], r.pts[v], attr);
    r.tips[r.ntips++] = r.pts[ib];
    memmove(r.pts + ib, r.pts + ib + 1, (r.count - ib - 1) * sizeof(gm_point));
    --r.count;
    level = 0;
    if (r.count == 3) {
      appendTriangle(model, r.pts[0], r.pts[1], r.pts[2], attr);
      return 0;
    }
  }
  return kNoEar;
}

}  // namespace

int gm_pface_triangles_xy(gm_model *model, const gm_point *poly, int n, short attr, double height) {
  if (!model) return kTooFewPoints;
  gm_model_release(model);
  if (!poly || n < 3) return kTooFewPoints;
  if (n == 3) {
    if (gm_model_prealloc(model, 3) != 0) return kTooFewPoints;
    appendTriangle(model, poly[0], poly[1], poly[2], attr);
    return 0;
  }
  // One block: the cleaned polygon, then room for the tips.
  gm_point *block = gm_poly_alloc(2 * n);
  if (!block) {
    gm_warning(kListMemory);
    return kTooFewPoints;
  }
  Ring r = {block, cleaned(poly, n, height, block), block + n, 0, make(0, 0, 1)};
  int code = 0;
  double sum = 0.0;
  if (r.count < 3) {
    code = kTooFewPoints;
  } else if (gm_model_prealloc(model, 3 * (r.count - 2)) != 0) {
    code = kTooFewPoints;  // the container has warned
  } else if (r.count == 3) {
    appendTriangle(model, r.pts[0], r.pts[1], r.pts[2], attr);
  } else if (gm_poly_turn_sum_xy(r.pts, r.count, gm_equangle_tolerance_rad(), &sum) != 0) {
    code = kOutlineDoublesBack;
  } else if (r.z = make(0, 0, sum > 0.0 ? 1.0 : -1.0), edgesCross(r.pts, r.count)) {
    code = kCrossing;
  } else {
    code = clipEars(r, model, attr);
  }
  gm_poly_release(block);
  return code;
}

// ---- common parts of two face models

namespace {

// A face: the nodes from a 2001 node up to the next 2003 node (or the end).
struct FaceRun {
  int first;
  int count;
};

// The face that starts at or after node *at; false when none is left.
bool nextFace(const gm_model *m, int *at, FaceRun *face) {
  int i = *at;
  while (i < m->count && m->nodes[i].kind != GM_PFACE_FIRST) ++i;
  if (i >= m->count) return false;
  int j = i + 1;
  while (j < m->count && m->nodes[j].kind != GM_PFACE_LAST) ++j;
  const int last = j < m->count ? j : m->count - 1;
  face->first = i;
  face->count = last - i + 1;
  *at = last + 1;
  return true;
}

int longestFace(const gm_model *m) {
  int at = 0, longest = 0;
  FaceRun f;
  while (nextFace(m, &at, &f))
    if (f.count > longest) longest = f.count;
  return longest;
}

void facePoints(const gm_model *m, const FaceRun &f, gm_point *out) {
  for (int i = 0; i < f.count; ++i) out[i] = gmNodePoint(m->nodes[f.first + i]);
}

// Appends one common part whole; -2 and nothing on short memory.
int appendPart(gm_model *out, const gm_point *pts, int n, int polyface, short attr) {
  if (gm_model_prealloc(out, n) != 0) return -2;
  if (!polyface) return gm_poly(out, attr, pts, n);
  for (int i = 0; i < n; ++i)
    gmAppend(out,
             i == 0       ? GM_PFACE_FIRST
             : i == n - 1 ? GM_PFACE_LAST
                          : GM_PFACE_MIDDLE,
             attr, pts[i]);
  return 0;
}

}  // namespace

int gm_triangles_union_xy(const gm_model *a, const gm_model *b, gm_model *out, int polyface,
                          short attr, double *area) {
  *area = 0.0;
  gm_model_release(out);
  if (!a || !b || a->count < 3 || b->count < 3) return -1;
  // Faces of up to 40 points are the normal input; larger ones are read
  // whole, and a common part of two convex faces has at most as many points
  // as both together.
  const int la = longestFace(a), lb = longestFace(b);
  const int room = la + lb > 10 ? la + lb : 10;
  gm_point *block = gm_poly_alloc(la + lb + room);
  if (!block) {
    gm_warning(kListMemory);
    return kTooFewPoints;
  }
  gm_point *fa = block, *fb = block + la, *part = block + la + lb;
  int code = 0;
  int atA = 0;
  FaceRun faceA, faceB;
  while (code == 0 && nextFace(a, &atA, &faceA)) {
    if (faceA.count < 3) {
      code = kNoEar;
      break;
    }
    facePoints(a, faceA, fa);
    int atB = 0;
    while (code == 0 && nextFace(b, &atB, &faceB)) {
      if (faceB.count < 3) {
        code = kNoEar;
        break;
      }
      facePoints(b, faceB, fb);
      const int n = gm_poly_union_xy(fa, faceA.count, fb, faceB.count, part, room);
      if (n < 3) continue;
      if (appendPart(out, part, n, polyface, attr) != 0) {
        gm_model_release(out);
        *area = 0.0;
        code = kTooFewPoints;  // short memory: the container has warned
        break;
      }
      *area += gm_poly_area_xy(part, n);
    }
  }
  gm_poly_release(block);
  return code;
}

int gm_triangles_unionpic_xy(const gm_model *a, const gm_model *b, gm_model *out) {
  if (!a || !b || !out || a->count < 3 || b->count < 3) {
    if (out) gm_model_release(out);
    return -1;
  }
  double area;
  return gm_triangles_union_xy(a, b, out, 1, a->nodes[0].attr, &area);
}

double gm_triangles_unionarea_xy(const gm_model *a, const gm_model *b) {
  gm_model parts = {};
  double area;
  const int code = gm_triangles_union_xy(a, b, &parts, 0, 1, &area);
  gm_model_release(&parts);
  return code != 0 ? static_cast<double>(code) : area;
}
