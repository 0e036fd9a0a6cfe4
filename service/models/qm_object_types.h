// The table of object type codes: class, name and formula slots of each,
// and where a type's own operations come from.
#pragma once

#include "qm_objects.h"

enum {
  QM_TYPE_SECTOR_FACE = 306,
  QM_TYPE_SEGMENT_FACE = 307,
  QM_TYPE_RINGSECTOR_FACE = 309,
  QM_TYPE_POLYGON_FACE = 315,
  QM_TYPE_RECT_FACE = 316,
  QM_TYPE_CIRCLE = 317,
  QM_TYPE_ARC = 318,
  QM_TYPE_POLYLINE = 319,
  QM_TYPE_ELLIPTIC_ARC = 320,
  QM_TYPE_PROFILE_CURVE = 322,
  QM_TYPE_SKIN = 325,
  QM_TYPE_ARC_3P = 326,
  QM_TYPE_TORUS = 327,
  QM_TYPE_SOLID = 328,
  QM_TYPE_POINT = 330,
  QM_TYPE_POINT_NODE = 331,
  QM_TYPE_CONNECTION_POINT = 332,
  QM_TYPE_TEXT_LINE = 340,
  QM_TYPE_BITMAP_REFERENCE = 341,
  QM_TYPE_COORDINATE_SYSTEM = 342,
  QM_TYPE_POSITION_VECTOR = 400,
  QM_TYPE_DIMENSION_TEXT = 401,
  QM_TYPE_COORDINATE_PLANE = 402
};

struct qm_object_type {
  short code;
  char cls[3];       // the stream record class
  const char* name;  // as messages name it
  int slots;         // formula slot count
  // Fills the type's own fields and operations into a handler set that
  // already holds the generic size and slot count; null: none yet.
  void (*fill)(qm_handler_set* ops);
};

// The entry of a type code, or null for an unknown code.
const qm_object_type* qm_object_type_find(int code);
// All entries, in code order.
const qm_object_type* qm_object_types(int* count);

// The handler set of the object's type.
qm_handler_set qm_handler_set_of(const qm_object* object);

// Replaces the fill function of a type code (a type's own file, or a test
// giving a type operations); answers the previous one.
typedef void (*qm_object_fill)(qm_handler_set* ops);
qm_object_fill qm_object_type_set_fill(int code, qm_object_fill fill);

// Appends one point, growing the list 101 points at a time; false when it
// cannot grow.
bool qm_point_list_append(qm_point_list* list, const gm_point& p);

// The first object of the model's list with that id, or null.
qm_object* qm_find_object(const pemlox_datatype* model, int id);

// The own fields of a type come from its file, which names its fill
// function in the type table.
void qm_fill_circle(qm_handler_set* ops);
void qm_fill_arc(qm_handler_set* ops);
void qm_fill_arc_3p(qm_handler_set* ops);
void qm_fill_point(qm_handler_set* ops);
void qm_fill_connection_point(qm_handler_set* ops);
void qm_fill_coordinate_system(qm_handler_set* ops);
void qm_fill_text_line(qm_handler_set* ops);
void qm_fill_position_vector(qm_handler_set* ops);
void qm_fill_dimension_text(qm_handler_set* ops);
void qm_fill_coordinate_plane(qm_handler_set* ops);
void qm_fill_box(qm_handler_set* ops);
void qm_fill_circular_duct(qm_handler_set* ops);
void qm_fill_circular_reduction(qm_handler_set* ops);
void qm_fill_ball(qm_handler_set* ops);
void qm_fill_circular_face(qm_handler_set* ops);
void qm_fill_arc_face(qm_handler_set* ops);
void qm_fill_ball_segment(qm_handler_set* ops);
void qm_fill_rc_reduction(qm_handler_set* ops);
void qm_fill_elbow(qm_handler_set* ops);
void qm_fill_plane_collar(qm_handler_set* ops);
void qm_fill_duct_collar(qm_handler_set* ops);
void qm_fill_elliptic_arc(qm_handler_set* ops);
void qm_fill_arc_corner_face(qm_handler_set* ops);
void qm_fill_block_reference(qm_handler_set* ops);
void qm_fill_nut(qm_handler_set* ops);
void qm_fill_bitmap_reference(qm_handler_set* ops);
void qm_fill_sector_face(qm_handler_set* ops);
void qm_fill_segment_face(qm_handler_set* ops);
void qm_fill_ringsector_face(qm_handler_set* ops);
void qm_fill_polygon_face(qm_handler_set* ops);
void qm_fill_rect_face(qm_handler_set* ops);
void qm_fill_polyline(qm_handler_set* ops);
void qm_fill_profile_curve(qm_handler_set* ops);
void qm_fill_skin(qm_handler_set* ops);
void qm_fill_torus(qm_handler_set* ops);
void qm_fill_point_node(qm_handler_set* ops);
void qm_fill_solid(qm_handler_set* ops);

#pragma pack(push, 1)

// The leading own fields of the types whose fields the stream reader's
// fix-ups touch (the skin's flag word, the bitmap reference's number); the
// types' records begin with these. Only a type with a fill function has them.
struct qm_skin_fields {
  qm_object header;
  unsigned short flags;
};

struct qm_bitmap_fields {
  qm_object header;
  unsigned short flags;
  int number;
};

#pragma pack(pop)
