// The reference geometry of a model: points (330), connection points (332),
// coordinate systems (342) and coordinate planes (402).
#pragma once

#include "qm_objects.h"

#pragma pack(push, 1)

// Points, connection points and coordinate systems begin alike: the one
// reference point and its stored form.
struct qm_point_object {
  qm_object header;
  gm_point position;         // the one reference point
  gm_point stored_position;  // 1451
};

struct qm_connection_point {
  qm_object header;
  gm_point position;
  gm_point stored_position;    // 1451
  short connection_id;         // 1129, when 0 then 1101 (default 1)
  short variant;               // 1130
  gm_vector stored_direction;  // 1461; missing or shorter than 0.01: (1,0,0)
  gm_vector direction;
  float stored_angle;  // 1305, degrees: turns the second direction
  float values[3];     // formulas 1512, 1513, 1511
  float angle;
  qm_formula_slot formulas[5];  // 1512, 1513, 1511, 1530, 1510 (slot 0)
};

enum { QM_ANGLE_TEXT = 6 };

struct qm_coordinate_system {
  qm_object header;
  gm_point origin;
  gm_point stored_origin;              // 1451
  gm_vector x_direction;               // 1461, (1,0,0) when missing
  gm_vector y_direction;               // 1462, (1,0,0) when missing
  float rotations[3];                  // degrees, from the angle texts
  char angle_texts[3][QM_ANGLE_TEXT];  // 1514, 1515, 1516: a number or a parameter name
};

// One reference point pinned to a coordinate plane.
struct qm_pinned_point {
  int object_id;
  short index;
  qm_object* object;
};

enum { QM_PLANE_PARAM = 9 };

struct qm_coordinate_plane {
  qm_object header;
  int base_id;              // 1201: a coordinate system or plane; 0 the model's axes
  qm_object* base;          // set by the reference test
  gm_point grip;            // 1451
  qm_pinned_point* pinned;  // 1202 ids with 1102 indexes, owned
  int pinned_count;
  int pinned_size;
  short axis;             // 1150: 0 x, 1 y, other z
  float stored_distance;  // 1304
  float distance;
  char distance_param[QM_PLANE_PARAM];  // 1537, optionally "-name"
};

#pragma pack(pop)

// The operations of the one reference point that the three share.
int qm_one_refpoint_count(const qm_object* o);
int qm_one_refpoint(const qm_object* o, gm_point* buffer);
void qm_one_refpoint_prepare(qm_object* o);
void qm_one_refpoint_translate(qm_object* o, const gm_vector* v);

// A point on the plane and its unit normal: 0, or -1 with the origin and
// (1,0,0) when its base chain does not resolve.
int qm_coordplane_locate(const qm_object* plane, gm_point* point, gm_vector* normal);
// Appends the base id, then the object id of each pinned point; false when
// the array cannot grow.
bool qm_coordplane_referenced_ids(const qm_object* plane, int** ids, int* count, int* capacity);
// The system's rotated frame from its origin and directions; true when a
// rotation (above 0.1 degree) was applied.
bool qm_coordsys_frame(const qm_object* system, gm_cs* out);
