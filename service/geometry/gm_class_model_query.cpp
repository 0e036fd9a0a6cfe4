// CGmModel: queries (nearest points, boxes, face points, a curve as
// points), collision and hatching.
#include <cmath>

#include "CGmModel.h"
#include "gm_class_internal.h"
#include "gm_builders.h"
#include "gm_collision.h"
#include "gm_curve_constants_internal.h"
#include "gm_curves.h"
#include "gm_edge_convert.h"
#include "gm_hatch.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_polypoints.h"
#include "gm_snap.h"

namespace {

// The view vector as the snapping functions take it: negated.
CGmVector viewOf(const CGmVector &v) { return v.negaCopy(); }

// The points of the ellipse run at `first` at the angle step.
bool ellipsePoints(const gm_model &m, int first, double step, CGmPointArray &out) {
  // An ellipse takes four nodes from first: centre, normal, axis, and a node of three values. The
  // check fails when fewer than four remain.
  if (first > m.count - 4) return false;
  // s only sizes the buffer; the kernel still receives the original step.
  const double s = step > gm_curve::kDeg01 ? step : gm_curve::kDefaultStep;
  // For s = 0.1: floor(62.83) + 5 gives room for 67 points.
  const int nmax = static_cast<int>(std::floor(gm_curve::kTwoPi / s)) + 5;
  gm_point *points = gm_poly_alloc(nmax);
  if (!points || !out.preAlloc(nmax + 100)) {
    gm_poly_release(points);
    out.reset();
    return false;
  }
  const gm_node *n = m.nodes + first;
  // n[3]'s three values are passed on as they are.
  const gm_point c = {n[0].x, n[0].y, n[0].z}, normal = {n[1].x, n[1].y, n[1].z},
                 axis = {n[2].x, n[2].y, n[2].z};
  const int made =
      gm_poly_ellipse_nmax(&c, &normal, &axis, n[3].x, n[3].y, n[3].z, step, points, nmax);
  out.append(reinterpret_cast<const double(*)[3]>(points), made);
  gm_poly_release(points);
  // Success needs at least two points.
  return made > 1;
}

}  // namespace

// Appends the x, y, z of each node in order, without emptying out.
void gmAppendNodePoints(const gm_model &nodes, CGmPointArray &out) {
  for (int i = 0; i < nodes.count; ++i)
    out.append(CGmPoint(nodes.nodes[i].x, nodes.nodes[i].y, nodes.nodes[i].z));
}

bool CGmModel::getNearestEdgePoint(const CGmPoint &p, CGmPoint &out) const {
  gm_vector dir;
  // Passing nullptr for the view; the direction found is discarded.
  return gm_edgepic_nearest_point(this, &p, nullptr, &out, &dir) == 0;
}

bool CGmModel::getNearestEdgePoint(const CGmPoint &p, const CGmVector &v, CGmPoint &out) const {
  gm_vector dir;
  // Each view vector is negated before it reaches the snapping functions.
  const CGmVector view = viewOf(v);
  return gm_edgepic_nearest_point(this, &p, &view, &out, &dir) == 0;
}

bool CGmModel::getNearestEdgePointAndDir(const CGmPoint &p, CGmPoint &out, CGmVector &dir) const {
  return gm_edgepic_nearest_point(this, &p, nullptr, &out, &dir) == 0;
}

bool CGmModel::getNearestEdgePointAndDir(const CGmPoint &p, const CGmVector &v, CGmPoint &out,
                                         CGmVector &dir) const {
  const CGmVector view = viewOf(v);
  return gm_edgepic_nearest_point(this, &p, &view, &out, &dir) == 0;
}

bool CGmModel::getNearestEndPoint(const CGmPoint &p, const CGmVector &v, CGmPoint &out) const {
  gm_vector dir;
  const CGmVector view = viewOf(v);
  return gm_edgepic_nearest_endpoint(this, &p, &view, &out, &dir) == 0;
}

bool CGmModel::getNearestCenterPoint(const CGmPoint &p, const CGmVector &v, CGmPoint &out) const {
  const CGmVector view = viewOf(v);
  return gm_edgepic_nearest_centerpoint(this, &p, &view, &out) == 0;
}

bool CGmModel::getNearestQuadrantPoint(const CGmPoint &p, const CGmVector &v, const CGmVector &x,
                                       const CGmVector &y, CGmPoint &out) const {
  const CGmVector view = viewOf(v);
  return gm_edgepic_nearest_quadrantpoint(this, &p, &view, &x, &y, &out) == 0;
}

bool CGmModel::getNearestEdgeIntersection(const CGmPoint &p, const CGmPoint &p2,
                                          const CGmVector &v, CGmPoint &out) const {
  // Unlike the other snapping calls, this one passes v unnegated.
  return gm_edgepic_nearest_intersection_xy(this, &p, &p2, &v, &out) == 0;
}

bool CGmModel::getBoundingBox(CGmPoint &min, CGmPoint &max, bool faces) const {
  min.reset();
  max.reset();
  // min and max are reset first, so an empty model returns false with both reset.
  if (isEmpty()) return false;
  if (!faces) {
    gm_model_get_bounding_box(this, &min, &max);
    return true;
  }
  // With faces set, the box is taken from a derived face model instead of the own nodes.
  CGmModel faceModel;
  gm_model_create_facemodel(this, &faceModel, 0);
  gm_model_get_bounding_box(&faceModel, &min, &max);
  return true;
}

bool CGmModel::getFacePoints(CGmPointArray &out, bool mesh) const {
  out.reset();
  if (isEmpty()) return false;
  CGmModel points;
  // With mesh set, face points come from a derived mesh model.
  if (mesh) {
    CGmModel meshModel;
    gm_model_create_meshmodel(this, &meshModel, 0);
    gm_model_get_face_points(&meshModel, &points);
  } else {
    gm_model_get_face_points(this, &points);
  }
  gmAppendNodePoints(points, out);
  return true;
}

bool CGmModel::getCurveAsPoly(CGmPointArray &out, short &attr, double step) const {
  out.reset();
  attr = 0;
  // Only the first ellipse or curve node found is used; attr stays 0 for an ellipse.
  for (int i = 0; i < count; ++i) {
    const short kind = nodes[i].kind;
    if (kind == GM_ELLIPSE) return ellipsePoints(*this, i, step, out);
    if (kind != GM_CURVE && kind != GM_CURVE_START) continue;
    int index = i;
    gm_point *points = nullptr;
    int n = 0;
    // index starts at the found node; a return of 1 means success, and the polyline also needs at
    // least two points.
    const int read = gm_curve_points(this, &index, step, &points, &n, &attr);
    if (read == 1) out.append(reinterpret_cast<const double(*)[3]>(points), n);
    gm_poly_release(points);
    return read == 1 && out.length() >= 2;
  }
  return false;
}

int CGmModel::collisionCmp(const CGmModel &other, CGmModel &hits, CGmPoint &p) const {
  // Returns the kernel's code unchanged; hits and p receive its output.
  return gm_model_collision_cmp(this, &other, &hits, &p);
}

int CGmModel::faceModelCollisionCmp(const CGmModel &other, CGmModel &hits, CGmPoint &p) const {
  return gm_facemodel_collision_cmp(this, &other, &hits, &p);
}

bool CGmModel::hatchFaces(const CGmVector &dir, double spacing, short key, short hatchType,
                          short outlineType) {
  // True only when the kernel returns 0.
  return gm_model_hatch_faces(this, &dir, spacing, key, hatchType, outlineType) == 0;
}
