// Polylines (319) and polygon faces (315): object types given by a list of
// points. A polyline can be a curve of a skin, which reads its ends.
#pragma once

#include "qm_objects.h"

#pragma pack(push, 1)

struct qm_polyline {
  qm_object header;
  unsigned short flags;           // 1105; 0xF000 are picture flags
  qm_record_array points;         // gm_point items, from the stored ones
  qm_record_array stored_points;  // 1452, taken with two points or more
  qm_formula_slot condition;      // 1510
  qm_formula_slot pen;            // 1535, slot 0
};

enum { QM_FACE_CORNERS = 4 };

struct qm_polygon_face {
  qm_object header;
  gm_point corners[QM_FACE_CORNERS];
  gm_point stored_corners[QM_FACE_CORNERS];  // 1452, at most the first four
  short corner_count;                        // points read; 3: a triangle
  unsigned short flags;       // 0x01..0x08 hide the edge from that corner; 0xF000 picture
  qm_formula_slot condition;  // 1510
};

#pragma pack(pop)

// The first and last current point of a polyline; the origin twice when it
// has fewer than two points.
void qm_polyline_ends(const qm_object* polyline, gm_point* start, gm_point* end);
