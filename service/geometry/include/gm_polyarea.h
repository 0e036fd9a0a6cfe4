// The polygon-area engine of the Ruvek kernel: plan contours with vertex
// identities, their clean-up and mutual cutting, the Boolean operations of
// two contours, the operations on areas with holes and the ear-clipping
// triangulation. Internal to the kernel (C++, not exported); the exported
// classes CGmPolyArea and CGmPolyAreaArray stand on it.
//
// Contract
// - Plan geometry: only x and y take part in any test. A loaded point keeps
//   its z; every computed point (a crossing) has z = 0.
// - A contour is a closed ring; the edge from the last vertex back to the
//   first is implied and the first vertex is never repeated at the end.
//   Orientation -1 is counter-clockwise, +1 clockwise, 0 not yet known.
// - Vertex ids come from one running counter per top-level operation, passed
//   by address into every load and cut: two vertices with one id are one
//   point. A snapped vertex takes the id of the vertex it snaps onto.
// - Tolerances come from the kernel settings: tol the equal-point tolerance;
//   "near" means a squared plan distance of at most tol^2 * 1.01.
// - Vertex and edge classes against the other operand: 0 outside, 1 on its
//   boundary, 2 inside.
// - Results: 0 done (a result list may be empty), 1 an operand or a needed
//   contour has fewer than three usable vertices, 2 memory exhausted or a
//   contour walk that did not finish. The lists are standard containers:
//   exhausted memory inside the list and area operations surfaces as
//   std::bad_alloc, which gm_polyarea_boolean and the exported classes turn
//   into 2 (or false). Nothing warns, except the node appends of the
//   triangle writers (the kernel's "Out of memory" warning).
// - Lists own copies: appending always stores a copy of the given contour or
//   area. The Boolean operations never change their operands.
#pragma once

#include <vector>

#include "gm_types.h"

class CGmPointArray;

struct gm_polyarea_vertex {
  int id;
  double x, y, z;
  unsigned char cls;  // 0 outside, 1 on the boundary, 2 inside the other operand
};

struct gm_polyarea_contour {
  std::vector<gm_polyarea_vertex> v;
  int orientation = 0;                 // 0 unknown, -1 counter-clockwise, +1 clockwise
  double box[6] = {0, 0, 0, 0, 0, 0};  // min x, y, z, max x, y, z (z always 0)
  bool bboxValid = false;
  bool selfTouching = false;  // one vertex id occurs more than once in the ring
  bool simple = false;        // known simple and cleaned (set by the assembly)

  int count() const { return static_cast<int>(v.size()); }
};

typedef std::vector<gm_polyarea_contour> gm_polyarea_contour_list;

struct gm_polyarea_area {
  gm_polyarea_contour border;
  gm_polyarea_contour_list holes;
};

typedef std::vector<gm_polyarea_area> gm_polyarea_area_list;

// Operation types and the flag of gm_polyarea_boolean.
enum { GM_POLYAREA_INTERSECTION = 1, GM_POLYAREA_UNION = 2, GM_POLYAREA_DIFFERENCE = 3 };
// Operands whose boxes lie apart give nothing, and a union of operands that
// lie apart gives no area.
const int GM_POLYAREA_APART_EMPTY = 0x100;

// ---- contours

void gm_polyarea_contour_reset(gm_polyarea_contour *c);
bool gm_polyarea_contour_copy(gm_polyarea_contour *target, const gm_polyarea_contour &source);
bool gm_polyarea_contour_append(gm_polyarea_contour *c, const gm_point &p, int id, int cls);
// Inserts after vertex i (i < 0 counts as 0; i at or past the last appends).
bool gm_polyarea_contour_insert(gm_polyarea_contour *c, int i, const gm_point &p, int id, int cls);
// Loads the points (one id each from the counter) and cleans the ring up:
// 0, 1 when fewer than three vertices remain, 2 out of memory (empty ring).
int gm_polyarea_contour_load(gm_polyarea_contour *c, const CGmPointArray &points, int *counter);
// The same for raw points (the loader of the classes and the tests).
int gm_polyarea_contour_load_points(gm_polyarea_contour *c, const gm_point *pts, int n,
                                    int *counter);
// Drops near-duplicate, collinear and spike vertices and snaps vertices that
// touch a later part of the ring onto it (marking the ring selfTouching).
void gm_polyarea_contour_cleanup(gm_polyarea_contour *c);
void gm_polyarea_contour_remove_collinear(gm_polyarea_contour *c, bool spikes);
// Where a vertex lies on another edge of the same ring, inserts it into that
// edge too (same id), so that the ring touches itself only at shared ids.
bool gm_polyarea_contour_split_touching(gm_polyarea_contour *c);
void gm_polyarea_contour_bbox(gm_polyarea_contour *c);
// With touching, boxes that meet within tol overlap; without it they must
// overlap by more than tol.
bool gm_polyarea_contours_overlap(gm_polyarea_contour *a, gm_polyarea_contour *b, bool touching);
// Stores and answers -1 or +1; 0 (nothing stored) below three vertices.
int gm_polyarea_contour_orientation(gm_polyarea_contour *c);
void gm_polyarea_contour_reverse(gm_polyarea_contour *c);
// 0 outside, 1 on the boundary, 2 inside. Strict mode narrows the vertex
// radius to tol * 0.0001 and counts a walk over a bridge of a self-touching
// ring as inside.
int gm_polyarea_contour_classify(const gm_polyarea_contour &c, const gm_point &p, bool strict);
bool gm_polyarea_contour_has_edge(const gm_polyarea_contour &c, int a, int b);
int gm_polyarea_contour_count_edges(const gm_polyarea_contour &c, int a, int b);
// Inserts every mutual crossing into both rings (class 1, one id in both).
bool gm_polyarea_contours_intersect(gm_polyarea_contour *a, gm_polyarea_contour *b, int *counter);
// The area without holes of a contour.
bool gm_polyarea_area_list_append_contour(gm_polyarea_area_list *list,
                                          const gm_polyarea_contour &c);

// ---- Boolean operations of two contours

// result = a (type) b, borders with the given orientation, holes opposite.
int gm_polyarea_boolean(gm_polyarea_area_list *result, const gm_polyarea_contour &a,
                        const gm_polyarea_contour &b, int type, int flags, int *counter,
                        int orientation);
// One closed contour out of the edge pool (see gm_polyarea_boolean.cpp).
struct gm_polyarea_edge {
  const gm_polyarea_vertex *from;
  const gm_polyarea_vertex *to;
  unsigned char source;  // 1 first operand, 2 second
  unsigned char cls;
};
typedef std::vector<gm_polyarea_edge> gm_polyarea_edge_list;

void gm_polyarea_select_edges(const gm_polyarea_contour &c, gm_polyarea_edge_list *keep,
                              gm_polyarea_edge_list *shared, const gm_polyarea_contour &other,
                              int wantedClass, int sourceTag);
void gm_polyarea_pair_shared_edges(gm_polyarea_edge_list *keep, gm_polyarea_edge_list *shared);
bool gm_polyarea_walk_contour(gm_polyarea_edge_list *pool, gm_polyarea_contour *out);
int gm_polyarea_assemble(gm_polyarea_edge_list *pool, int orientation,
                         gm_polyarea_area_list *result);
// Appends the areas of one (possibly self-touching) contour.
int gm_polyarea_normalize(gm_polyarea_area_list *result, const gm_polyarea_contour &c,
                          int orientation);
int gm_polyarea_normalize_border(gm_polyarea_area *area);
int gm_polyarea_assign_holes(gm_polyarea_area_list *areas, gm_polyarea_contour_list *holes);

// ---- areas with holes and lists of areas

int gm_polyarea_intersect_areas(gm_polyarea_area_list *result, const gm_polyarea_area &a,
                                const gm_polyarea_area &b, int *counter);
int gm_polyarea_subtract_areas(gm_polyarea_area_list *result, const gm_polyarea_area &a,
                               const gm_polyarea_area &b, int *counter);
int gm_polyarea_union_holes(const gm_polyarea_area &a, const gm_polyarea_area &b, int *counter,
                            gm_polyarea_contour_list *holes, gm_polyarea_contour_list *islands);
int gm_polyarea_subtract_from_holes(const gm_polyarea_contour_list &h, const gm_polyarea_area &y,
                                    int *counter, gm_polyarea_contour_list *holesOut,
                                    gm_polyarea_contour_list *islands);
int gm_polyarea_intersect_lists(gm_polyarea_area_list *result, const gm_polyarea_area_list &p,
                                const gm_polyarea_area_list &q, int *counter);
int gm_polyarea_subtract_lists(gm_polyarea_area_list *result, const gm_polyarea_area_list &p,
                               const gm_polyarea_area_list &q, int *counter);
// Merges the areas of l (consumed) into disjoint areas appended to result.
int gm_polyarea_merge(gm_polyarea_area_list *result, gm_polyarea_area_list l, int *counter);

// ---- triangulation and face output

// Ear clipping; true with one three-vertex contour per triangle.
bool gm_polyarea_triangulate(gm_polyarea_contour_list *out, const gm_polyarea_contour &c);
bool gm_polyarea_write_triangle(const gm_polyarea_contour &t, gm_model *model, short attr,
                                double z);
bool gm_polyarea_write_triangles(const gm_polyarea_contour_list &list, gm_model *model, short attr,
                                 double z);
bool gm_polyarea_inner_hole_vertex(const gm_polyarea_area_list &list, gm_polyarea_vertex *out);
// Faces of convex contours whose ids number the corners of one source
// polygon 0 to n-1; source edges get edgeAttr, dividing edges innerAttr once
// and 99 (invisible) on their second face; quads closes a face after four
// corners.
bool gm_polyarea_write_polyfaces(const gm_polyarea_contour_list &list, gm_model *model, int n,
                                 short edgeAttr, short innerAttr, bool quads, double z);
// Appends the triangles of a border with holes (loaded with *counter): the
// border is triangulated and the holes are cut out of each triangle; false
// when a triangulation or a cut fails (the nodes written so far stay).
bool gm_polyarea_triangle_model(const gm_polyarea_contour &border,
                                const gm_polyarea_contour_list &holes, int *counter,
                                gm_model *model, short attr, double z);
