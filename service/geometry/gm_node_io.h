// Reading and writing one node (internal): the writers of picture elements,
// faces and attribute nodes build every node through these, so that a kind
// or an attribute given as int is stored as its low 16 bits in one place;
// the readers of runs take a node's x, y, z as a point through them.
#pragma once

#include "gm_model.h"
#include "gm_types.h"

inline gm_point gmNodePoint(const gm_node &n) {
  gm_point p;
  p.x = n.x;
  p.y = n.y;
  p.z = n.z;
  return p;
}

inline void gmSetNodePoint(gm_node &n, const gm_point &p) {
  n.x = p.x;
  n.y = p.y;
  n.z = p.z;
}

// Appends (kind, attr, x, y, z); answers gm_model_append_node's result.
inline int gmAppend(gm_model *model, int kind, int attr, double x, double y, double z) {
  gm_node n;
  gm_node_init(&n, static_cast<short>(kind), static_cast<short>(attr), x, y, z);
  return gm_model_append_node(model, &n);
}

inline int gmAppend(gm_model *model, int kind, int attr, const gm_point &p) {
  return gmAppend(model, kind, attr, p.x, p.y, p.z);
}

// A polyface of n >= 2 vertices: 2001, 2002 ..., 2003, vertex i with
// types[i], the line type of its edge to the next vertex (the last one's
// closes the face). Answers the last append's result.
inline int gmAppendFace(gm_model *model, const gm_point *const *vertices, const short *types,
                        int n) {
  int r = 0;
  for (int i = 0; i < n; ++i) {
    const int kind = i == 0 ? GM_PFACE_FIRST : i == n - 1 ? GM_PFACE_LAST : GM_PFACE_MIDDLE;
    r = gmAppend(model, kind, types[i], *vertices[i]);
  }
  return r;
}

// An open polyline through n >= 2 points: 1001 and 1002 with the line type,
// 1003 with end_flags. Answers the last append's result.
inline int gmAppendPolyline(gm_model *model, const gm_point *points, int n, short linetype,
                            short end_flags) {
  for (int i = 0; i < n - 1; ++i)
    gmAppend(model, i == 0 ? GM_POLY_START : GM_POLY_POINT, linetype, points[i]);
  return gmAppend(model, GM_POLY_END, end_flags, points[n - 1]);
}
