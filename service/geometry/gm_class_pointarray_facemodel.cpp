// CGmPointArray: the plan face model of a polygon, as polyfaces of convex
// pieces.
#include <new>
#include <vector>

#include "CGmModel.h"
#include "CGmPointArray.h"
#include "gm_class_pointarray_convex.h"
#include "gm_model.h"
#include "gm_polyarea.h"
#include "gm_settings.h"

namespace {

const short kFirstCorner = 2001, kCorner = 2002, kLastCorner = 2003;

bool appendCorner(gm_model *model, short kind, short attr, const CGmPoint &p) {
  gm_node node;
  gm_node_init(&node, kind, attr, p.x, p.y, p.z);
  return gm_model_append_node(model, &node) == 0;
}

// Three points, or four whose last closes on the first.
bool isTriangle(const CGmPoint *p, int n) {
  if (n == 3) return true;
  if (n != 4) return false;
  const double dx = p[3].x - p[0].x, dy = p[3].y - p[0].y, dz = p[3].z - p[0].z;
  const double tol = gm_equpoint_tolerance();
  return dx * dx + dy * dy + dz * dz < tol * tol;
}

// The nodes the polyface writer gives a piece of m corners: with quads every
// fourth corner closes a face and opens the next (three nodes more).
int nodesOfPiece(int m, bool quads) { return quads && m > 4 ? m + 3 * ((m - 3) / 2) : m; }

// The cleaned, counter-clockwise outline split into convex pieces whose
// vertex ids number the outline's corners 0 to n - 1 in order; false when
// fewer than three corners remain or the split fails.
bool convexPieces(const CGmPointArray &points, gm_polyarea_contour_list *pieces, int *n) {
  int counter = 0;
  gm_polyarea_contour ring;
  if (gm_polyarea_contour_load(&ring, points, &counter) != 0) return false;
  if (gm_polyarea_contour_orientation(&ring) == 1) gm_polyarea_contour_reverse(&ring);
  *n = ring.count();
  std::vector<GmPlanVertex> plan(*n);
  for (int i = 0; i < *n; ++i) {
    ring.v[i].id = i;
    plan[i] = GmPlanVertex{ring.v[i].x, ring.v[i].y};
  }
  std::vector<std::vector<int>> ids;
  if (!gmConvexPieces(plan, 5.0 * gm_equpoint_tolerance(), &ids)) return false;
  for (const std::vector<int> &piece : ids) {
    gm_polyarea_contour c;
    for (int id : piece) c.v.push_back(ring.v[id]);
    pieces->push_back(c);
  }
  return true;
}

}  // namespace

bool CGmPointArray::buildConvexPolygonModelXy(CGmModel &model, short borderType, short innerType,
                                              bool quads, double z) const {
  gm_model_reset(&model);
  if (m_length < 3) return false;
  if (isTriangle(m_points, m_length)) {
    const bool written = appendCorner(&model, kFirstCorner, borderType, m_points[0]) &&
                         appendCorner(&model, kCorner, borderType, m_points[1]) &&
                         appendCorner(&model, kLastCorner, borderType, m_points[2]);
    if (!written) gm_model_reset(&model);
    return written;
  }
  try {
    gm_polyarea_contour_list pieces;
    int n = 0;
    if (!convexPieces(*this, &pieces, &n)) return false;
    // The room for every node first, so that the writer cannot run out of it
    // half-way.
    int nodes = 0;
    for (const gm_polyarea_contour &piece : pieces) nodes += nodesOfPiece(piece.count(), quads);
    if (gm_model_prealloc(&model, nodes) != 0) return false;
    return gm_polyarea_write_polyfaces(pieces, &model, n, borderType, innerType, quads, z);
  } catch (const std::bad_alloc &) {
    gm_model_reset(&model);
    return false;
  }
}
