// The table of object type codes: class, name and formula slots of each,
// and where a type's own operations come from.
#pragma once

#include "qm_objects.h"

enum {
  QM_TYPE_SKIN = 325,
  QM_TYPE_SOLID = 328,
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
