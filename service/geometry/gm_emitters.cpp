// Face emitters: faces between two circles, fans, face normals and a closed
// outline turned into faces.
#include "gm_emitters.h"

#include <cmath>

#include "CGmCoordSystem.h"
#include "CGmModel.h"
#include "CGmPointArray.h"

#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_model.h"
#include "gm_model_internal.h"
#include "gm_node_io.h"
#include "gm_polypoints.h"
#include "gm_transform.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {}  // namespace

int gm_faces_between_circles(gm_model *out, const gm_point *c1, const gm_vector *n1, double r1,
                             short type1, const gm_point *c2, const gm_vector *n2, double r2,
                             short type2, short side_type, short n) {
  if (!c1 || !n1 || !c2 || !n2 || n < 1) return -1;
  // Both rings start on the same side: u2 is the part of u1 across normal 2.
  gm_vector u1, cross, u2;
  gm_vector_default_normal(n1, &u1);
  gm_vector_crossproduct(&u1, n2, &cross);
  gm_vector_crossproduct(n2, &cross, &u2);
  gm_vector_normalize(&u2);
  gm_point *ring1 = gm_poly_alloc(n), *ring2 = gm_poly_alloc(n);
  int r = -2;
  if (ring1 && ring2) {
    gm_poly_circle(c1, r1, n1, &u1, ring1, n);
    gm_poly_circle(c2, r2, n2, &u2, ring2, n);
    const short types[4] = {type1, side_type, type2, side_type};
    for (int i = 0; i < n; ++i) {
      const int j = i + 1 < n ? i + 1 : 0;
      const gm_point *face[4] = {&ring1[i], &ring1[j], &ring2[j], &ring2[i]};
      r = gmAppendFace(out, face, types, 4);
    }
  }
  gm_poly_release(ring1);
  gm_poly_release(ring2);
  return r;
}

int gm_faces_fan(gm_model *out, const gm_point *centre, const gm_point *points, int count,
                 short linetype) {
  if (!centre || !points || count < 2) return -1;
  const short types[3] = {linetype, GM_LT_INVISIBLE, GM_LT_INVISIBLE};
  int r = 0;
  for (int i = 0; i < count; ++i) {
    const gm_point *tri[3] = {&points[i], &points[i + 1 < count ? i + 1 : 0], centre};
    r = gmAppendFace(out, tri, types, 3);
  }
  return r;
}

namespace {

bool isFaceVertex(int kind) { return kind >= GM_PFACE_FIRST && kind <= GM_PFACE_LAST; }

// The normal of the face whose 2001 is at f (see gm_facemodel_add_normals).
gm_vector faceNormal(const gm_model &m, int f) {
  const gm_point p0 = gmNodePoint(m.nodes[f]);
  int a = f + 1;
  while (a < m.count && m.nodes[a].kind == GM_PFACE_MIDDLE &&
         dist2(p0, gmNodePoint(m.nodes[a])) <= tol2())
    ++a;
  if (a >= m.count || m.nodes[a].kind != GM_PFACE_MIDDLE) return make(0, 0, 1);
  const gm_point pa = gmNodePoint(m.nodes[a]);
  gm_vector v;
  gm_unitvector_build(&pa, &p0, &v);
  const double lo = angleTol(), hi = kPi - angleTol();
  for (int b = a + 1;
       b < m.count && isFaceVertex(m.nodes[b].kind) && m.nodes[b].kind != GM_PFACE_FIRST; ++b) {
    const gm_point pb = gmNodePoint(m.nodes[b]);
    if (dist2(pa, pb) > tol2()) {
      gm_vector w;
      gm_unitvector_build(&pa, &pb, &w);
      const double angle = gm_unitvector_angle(&w, &v);
      if (angle > lo && angle < hi) {
        gm_vector n;
        gm_vector_crossproduct_normalized(&w, &v, &n);
        return n;
      }
    }
    if (m.nodes[b].kind == GM_PFACE_LAST) break;
  }
  return make(0, 0, 1);
}

}  // namespace

int gm_facemodel_add_normals(gm_model *model) {
  if (!gmModelValid(model)) return -1;
  for (int i = 0; i < model->count - 2;) {
    if (model->nodes[i].kind != GM_PFACE_FIRST) {
      ++i;
      continue;
    }
    gm_node normal;
    const gm_vector n = faceNormal(*model, i);
    gm_node_init(&normal, GM_PFACE_NORMAL, 0, n.x, n.y, n.z);
    if (i > 0 && model->nodes[i - 1].kind == GM_PFACE_NORMAL) {
      model->nodes[i - 1] = normal;
    } else {
      const int r = gm_model_insert_node(model, i, &normal);
      if (r != 0) return r;
      ++i;
    }
    i += 3;  // on, three vertex nodes into the face
  }
  return 0;
}

namespace {

// Splits an outline of more than three points into convex faces. The split
// works in plan, so an outline off the plan z = 0 is first moved into a
// system of its own plane (origin at its first point) and its faces moved
// back afterwards.
int splitIntoConvexFaces(const gm_point *points, int count, gm_model *out, short linetype) {
  CGmPointArray outline(reinterpret_cast<const double(*)[3]>(points), count);
  if (outline.length() != count) return -1;
  CGmVector normal;
  outline.getPlaneNormal(normal);  // (0, 0, 1) when the points lie on one line
  const bool moved = fabs(normal.z) < 0.999 || fabs(points[0].z) > tol();
  CGmCoordSystem plane;
  if (moved) {
    plane.init(outline[0], normal.defaultNormal(), normal);
    outline.transTo(plane);
  }
  CGmModel faces;
  int r = -1;
  if (outline.buildConvexPolygonModelXy(faces, linetype, GM_LT_INVISIBLE, false, outline[0].z)) {
    if (moved) gm_model_trans_from_cs(&faces, &plane);
    r = gm_model_append_model(out, &faces);
  }
  return r;
}

}  // namespace

int gm_poly_facemodel(const gm_point *points, int count, gm_model *out, short linetype) {
  if (!points || count < 3) return -1;
  if (dist2(points[count - 1], points[0]) < tol2()) --count;
  if (count < 3) return -1;
  if (count == 3) {
    const short types[3] = {linetype, linetype, linetype};
    const gm_point *tri[3] = {&points[0], &points[1], &points[2]};
    return gmAppendFace(out, tri, types, 3);
  }
  return splitIntoConvexFaces(points, count, out, linetype);
}
