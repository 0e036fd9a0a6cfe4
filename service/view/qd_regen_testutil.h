// Objects for the regeneration and face-picture tests: records appended to a
// view's object table straight, and box models of the shape primitives.
#pragma once

#include "qd_handle.h"

// Appends a record (a copy of the model as its world model) to the active
// table and answers its index.
int qdTestAddObject(qd_handle_type *h, int id, short flags, const gm_model &world);
// A model of one box: its centre and its three edge lengths along x, y, z.
gm_model qdTestBoxModel(double cx, double cy, double cz, double lx, double ly, double lz);
