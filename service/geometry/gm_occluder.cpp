// Appending occluder faces to a shadow model, and the copy of a shadow model
// out of a coordinate system.
#include "gm_shadow.h"

#include <cmath>
#include <new>
#include <vector>

#include "gm_cs.h"
#include "gm_polypoints.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings.h"
#include "gm_vector.h"

namespace {

// One face header has four nodes: the face point, the normal, the box minimum and the box maximum.
const int kFaceHeader = 4;  // 501 to 504
const int kBadArgument = -1;
// gm_poly_arc takes a step of at most 0.1 degree as pi/8.
const double kSmallestArcStep = 0.0017453292519943279;

// The header of one face; the caller has reserved room for it.
void writeFaceHeader(GmRunWriter &w, const gm_point &point, const gm_vector &normal, int flags) {
  const gm_point zero = {0, 0, 0};
  w.node(GM_SHADOW_POINT, flags, point);
  w.node(GM_SHADOW_NORMAL, 0, normal);
  w.node(GM_SHADOW_BOXMIN, 0, zero);
  w.node(GM_SHADOW_BOXMAX, 0, zero);
}

// One whole face: header and vertices in one reservation.
void writeFace(GmRunWriter &w, const gm_point &point, const gm_vector &normal, int flags,
               const gm_point *vertices, int n) {
  // The header and the vertices share one reservation, so a failed reservation writes nothing at
  // all. The writer's finish then reports the failure.
  if (!w.reserve(kFaceHeader + n)) return;
  writeFaceHeader(w, point, normal, flags);
  for (int i = 0; i < n; ++i) w.node(GM_SHADOW_VERTEX, 0, vertices[i]);
}

// After vertices could not be added: a face header left without vertices at
// the end of the model goes too.
void dropOpenFace(gm_model *shadow) {
  // Only the four nodes of a complete header at the very end are removed, as left by
  // gm_shadow_face_begin before any vertices. The count shrinks and the array is kept.
  const int c = shadow->count;
  if (c < kFaceHeader) return;
  const gm_node *t = shadow->nodes + c - kFaceHeader;
  if (t[0].kind == GM_SHADOW_POINT && t[1].kind == GM_SHADOW_NORMAL &&
      t[2].kind == GM_SHADOW_BOXMIN && t[3].kind == GM_SHADOW_BOXMAX)
    shadow->count -= kFaceHeader;
}

// Used by the writers that add vertices to a face begun earlier, so that a failure leaves no
// header without vertices.
int finishVertices(GmRunWriter &w, gm_model *shadow) {
  const int r = w.finish();
  if (r != 0) dropOpenFace(shadow);
  return r;
}

// The normal is reversed only for a positive dot product. A normal at right angles to the
// reference keeps its direction, as the edge-on triangle test shows.
gm_vector turnedAgainst(const gm_vector &n, const gm_vector &reference) {
  gm_vector t = n;
  if (gm_vector_dotproduct(&t, &reference) > 0) gm_vector_negacopy(&t, &n);
  return t;
}

// The disc and the arc keep the normal only when it faces the viewer
// strictly; a normal at right angles to the reference is reversed.
gm_vector turnedStrictly(const gm_vector &n, const gm_vector &reference) {
  gm_vector t = n;
  if (!(gm_vector_dotproduct(&t, &reference) < 0)) gm_vector_negacopy(&t, &n);
  return t;
}

// If p1 and p2 are closer than the point tolerance, u runs p1 to p3 instead. When p1 equals p2, u
// and v then both run toward p3, and their cross product, the normal, is zero.
gm_vector faceNormal3p(const gm_point &p1, const gm_point &p2, const gm_point &p3) {
  gm_vector u, v, n;
  if (gm_unitvector_build(&p1, &p2, &u) < gm_equpoint_tolerance())
    gm_unitvector_build(&p1, &p3, &u);
  gm_unitvector_build(&p2, &p3, &v);
  gm_vector_crossproduct_normalized(&u, &v, &n);
  return n;
}

// For the quad a[i], b[i], b[i+1], a[i+1], u crosses the band and v runs along it. If a side is
// degenerate, u falls back to the diagonal a[i] to b[i+1], and v falls back to the b side.
gm_vector bandNormal(const gm_point *a, const gm_point *b, int i) {
  const double tol = gm_equpoint_tolerance();
  gm_vector u, v, n;
  if (gm_unitvector_build(&a[i], &b[i], &u) < tol) gm_unitvector_build(&a[i], &b[i + 1], &u);
  if (gm_unitvector_build(&a[i], &a[i + 1], &v) < tol) gm_unitvector_build(&b[i], &b[i + 1], &v);
  gm_vector_crossproduct_normalized(&u, &v, &n);
  return n;
}

}  // namespace

// A failed reservation writes nothing and is reported by finish.
int gm_shadow_face_begin(gm_model *shadow, const gm_point *point, const gm_vector *normal,
                         short flags) {
  if (!point || !normal) return kBadArgument;
  GmRunWriter w(shadow);
  if (w.reserve(kFaceHeader)) writeFaceHeader(w, *point, *normal, flags);
  return w.finish();
}

// p4 is optional, so a null p4 gives a triangle. p1 to p3 are required.
int gm_shadow_face_corners(gm_model *shadow, const gm_point *p1, const gm_point *p2,
                           const gm_point *p3, const gm_point *p4) {
  if (!p1 || !p2 || !p3) return kBadArgument;
  GmRunWriter w(shadow);
  if (w.reserve(4)) {
    const gm_point *corners[4] = {p1, p2, p3, p4};
    for (const gm_point *c : corners)
      if (c) w.node(GM_SHADOW_VERTEX, 0, *c);
  }
  return finishVertices(w, shadow);
}

// A null list is accepted only when n is 0 or less, and then nothing is written.
int gm_shadow_face_points(gm_model *shadow, const gm_point *points, int n) {
  if (!points && n > 0) return kBadArgument;
  GmRunWriter w(shadow);
  if (w.reserve(n))
    for (int i = 0; i < n; ++i) w.node(GM_SHADOW_VERTEX, 0, points[i]);
  return finishVertices(w, shadow);
}

int gm_shadow_face_3p(gm_model *shadow, const gm_point *p1, const gm_point *p2, const gm_point *p3,
                      const gm_point *p4, const gm_vector *reference) {
  if (!p1 || !p2 || !p3 || !reference) return kBadArgument;
  const gm_vector n = turnedAgainst(faceNormal3p(*p1, *p2, *p3), *reference);
  // When p4 is null, p1 fills the fourth slot, but only three corners are written.
  const gm_point corners[4] = {*p1, *p2, *p3, p4 ? *p4 : *p1};
  GmRunWriter w(shadow);
  writeFace(w, *p1, n, 0, corners, p4 ? 4 : 3);
  return w.finish();
}

int gm_shadow_face_poly(gm_model *shadow, const gm_point *a, const gm_point *b, int n,
                        const gm_vector *normal, const gm_vector *reference) {
  // With fewer than two point pairs nothing is checked or written. A given normal serves every
  // band unturned. Without one, each band's normal is turned against the reference.
  if (n >= 2 && (!a || !b || (!normal && !reference))) return kBadArgument;
  GmRunWriter w(shadow);
  // The loop stops at the first failed face, and finish reports the failure.
  for (int i = 0; i + 1 < n && !w.failed(); ++i) {
    const gm_vector fn = normal ? *normal : turnedAgainst(bandNormal(a, b, i), *reference);
    const gm_point corners[4] = {a[i], b[i], b[i + 1], a[i + 1]};
    writeFace(w, a[i], fn, 0, corners, 4);
  }
  return w.finish();
}

int gm_shadow_circle(gm_model *shadow, const gm_point *centre, const gm_vector *normal,
                     double radius, const gm_vector *reference, int segments, short flags) {
  if (!centre || !normal || !reference) return kBadArgument;
  // Fewer than three segments write nothing and answer 0.
  if (segments < 3) return 0;
  std::vector<gm_point> rim;
  try {
    rim.resize(segments);
  } catch (const std::bad_alloc &) {
    return -2;
  }
  gm_poly_circle(centre, radius, normal, nullptr, rim.data(), segments);
  GmRunWriter w(shadow);
  writeFace(w, *centre, turnedStrictly(*normal, *reference),
            flags | GM_SHADOW_ARC | GM_SHADOW_FULL_CIRCLE, rim.data(), segments);
  return w.finish();
}

// A step at or below the smallest step is sized as pi/8, matching how gm_poly_arc treats it. The
// buffer holds floor(2 pi / step) points plus 5. Fewer than three arc points write nothing and
// answer 0.
int gm_shadow_arc(gm_model *shadow, const gm_point *centre, const gm_vector *normal,
                  const gm_point *start, const gm_point *end, const gm_vector *reference,
                  double step, short flags) {
  if (!centre || !normal || !start || !end || !reference) return kBadArgument;
  const double s = step <= kSmallestArcStep ? GM_PI / 8 : step;
  std::vector<gm_point> arc;
  try {
    arc.resize(static_cast<size_t>(std::floor(GM_2PI / s)) + 5);
  } catch (const std::bad_alloc &) {
    return -2;
  }
  const int n = gm_poly_arc(centre, normal, start, end, step, arc.data());
  if (n < 3) return 0;
  GmRunWriter w(shadow);
  writeFace(w, *centre, turnedStrictly(*normal, *reference), flags | GM_SHADOW_ARC, arc.data(), n);
  return w.finish();
}

// A null source copies nothing and answers 0. Only the five shadow node kinds are copied, and
// every other kind is skipped. With a system, points are translated and rotated and the normal is
// only rotated. A null system copies the nodes unchanged.
int gm_shadow_trans_from_cs(gm_model *dest, const gm_model *src, const gm_cs *cs) {
  if (!src) return 0;
  GmRunWriter w(dest);
  w.reserve(src->count);
  for (int i = 0; i < src->count && !w.failed(); ++i) {
    const gm_node &n = src->nodes[i];
    gm_point p = {n.x, n.y, n.z};
    switch (n.kind) {
      case GM_SHADOW_POINT:
      case GM_SHADOW_BOXMIN:
      case GM_SHADOW_BOXMAX:
      case GM_SHADOW_VERTEX:
        if (cs) gm_point_trans_from_cs(&p, cs, &p);
        break;
      case GM_SHADOW_NORMAL:
        if (cs) gm_vector_trans_from_cs(&p, cs, &p);
        break;
      default:
        continue;
    }
    w.node(n.kind, n.attr, p);
  }
  return w.finish();
}
