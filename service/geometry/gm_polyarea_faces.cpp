// Face output of the polygon-area engine: triangles of an area with holes
// as polyface nodes, and the polyface writer for convex pieces of one
// source polygon.
#include <new>
#include <utility>

#include "gm_model.h"
#include "gm_polyarea.h"
#include "gm_polyarea_internal.h"

namespace {

const short kFirstCorner = 2001, kCorner = 2002, kLastCorner = 2003;
const short kInvisible = 99;

void appendNode(gm_model *model, short kind, short attr, const gm_polyarea_vertex &v, double z) {
  gm_node node;
  gm_node_init(&node, kind, attr, v.x, v.y, z);
  gm_model_append_node(model, &node);  // warns and empties nothing on failure
}

// Writes a piece left after cutting the holes: one triangle, or the
// triangles of its border.
bool writePiece(const gm_polyarea_contour &piece, gm_model *model, short attr, double z) {
  if (piece.count() == 3) return gm_polyarea_write_triangle(piece, model, attr, z);
  gm_polyarea_contour_list triangles;
  if (!gm_polyarea_triangulate(&triangles, piece)) return false;
  return gm_polyarea_write_triangles(triangles, model, attr, z);
}

// Cuts every hole out of triangle t. false with *split set when a hole lies
// strictly inside a piece: t is then replaced by three triangles around a
// hole vertex, appended to the list.
int cutHoles(const gm_polyarea_contour &t, const gm_polyarea_contour_list &holes, int *counter,
             gm_polyarea_area_list *pieces, gm_polyarea_contour_list *triangles, bool *split) {
  *split = false;
  pieces->assign(1, gm_polyarea_area{t, {}});
  for (const gm_polyarea_contour &h : holes) {
    gm_polyarea_area_list next;
    for (const gm_polyarea_area &w : *pieces) {
      gm_polyarea_area_list diff;
      const int rc =
          gm_polyarea_boolean(&diff, w.border, h, GM_POLYAREA_DIFFERENCE, 0, counter, -1);
      if (rc != 0) return rc;
      gm_polyarea_vertex x;
      if (gm_polyarea_inner_hole_vertex(diff, &x)) {
        const gm_polyarea_vertex t0 = t.v[0], t1 = t.v[1], t2 = t.v[2];
        triangles->push_back(gmPolyareaTriangle(t0, t1, x));
        triangles->push_back(gmPolyareaTriangle(t1, t2, x));
        triangles->push_back(gmPolyareaTriangle(t2, t0, x));
        *split = true;
        return 0;
      }
      next.insert(next.end(), diff.begin(), diff.end());
    }
    *pieces = std::move(next);
  }
  return 0;
}

}  // namespace

bool gm_polyarea_write_triangle(const gm_polyarea_contour &t, gm_model *model, short attr,
                                double z) {
  if (t.count() != 3) return false;
  appendNode(model, kFirstCorner, attr, t.v[0], z);
  appendNode(model, kCorner, attr, t.v[1], z);
  appendNode(model, kLastCorner, attr, t.v[2], z);
  return true;
}

bool gm_polyarea_write_triangles(const gm_polyarea_contour_list &list, gm_model *model, short attr,
                                 double z) {
  for (const gm_polyarea_contour &t : list) gm_polyarea_write_triangle(t, model, attr, z);
  return true;
}

bool gm_polyarea_inner_hole_vertex(const gm_polyarea_area_list &list, gm_polyarea_vertex *out) {
  for (const gm_polyarea_area &area : list) {
    if (area.holes.empty()) continue;
    for (const gm_polyarea_contour &hole : area.holes)
      for (const gm_polyarea_vertex &v : hole.v) {
        bool onBorder = false;
        for (const gm_polyarea_vertex &b : area.border.v) onBorder |= b.id == v.id;
        if (!onBorder) {
          *out = v;
          return true;
        }
      }
    *out = area.holes[0].v[0];
    return true;
  }
  return false;
}

bool gm_polyarea_write_polyfaces(const gm_polyarea_contour_list &list, gm_model *model, int n,
                                 short edgeAttr, short innerAttr, bool quads, double z) {
  for (const gm_polyarea_contour &c : list) {
    const int m = c.count();
    if (m < 3) continue;
    int corners = 0;
    for (int j = 0; j < m; ++j) {
      const int id = c.v[j].id, nextId = c.v[(j + 1) % m].id;
      short attr;
      if (nextId == id + 1 || (id == n - 1 && nextId == 0))
        attr = edgeAttr;
      else
        attr = nextId > id ? innerAttr : kInvisible;
      if (j == m - 1) {
        appendNode(model, kLastCorner, attr, c.v[j], z);
      } else if (quads && corners == 3) {
        // Close this face at vertex j and open the next one from vertex 0.
        appendNode(model, kLastCorner, kInvisible, c.v[j], z);
        appendNode(model, kFirstCorner, kInvisible, c.v[0], z);
        appendNode(model, kCorner, attr, c.v[j], z);
        corners = 2;
      } else {
        appendNode(model, j == 0 ? kFirstCorner : kCorner, attr, c.v[j], z);
        ++corners;
      }
    }
  }
  return true;
}

bool gm_polyarea_triangle_model(const gm_polyarea_contour &border,
                                const gm_polyarea_contour_list &holes, int *counter,
                                gm_model *model, short attr, double z) {
  gm_polyarea_contour_list triangles;
  if (!gm_polyarea_triangulate(&triangles, border)) return false;
  if (holes.empty()) return gm_polyarea_write_triangles(triangles, model, attr, z);
  for (size_t i = 0; i < triangles.size(); ++i) {
    const gm_polyarea_contour t = triangles[i];
    gm_polyarea_area_list pieces;
    bool split;
    if (cutHoles(t, holes, counter, &pieces, &triangles, &split) != 0) return false;
    if (split) continue;
    for (const gm_polyarea_area &piece : pieces)
      if (!writePiece(piece.border, model, attr, z)) return false;
  }
  return true;
}
