// Inner operations on a view's objects and selection (qd_objects.cpp,
// qd_selection.cpp) for the other parts of the engine.
#pragma once

#include "qd_handle.h"

// With a window: every selected object's mark cleared, the selection
// repainted plainly and emptied. Without a window nothing happens.
void qd_selection_clear(qd_handle_type *handle);
// Record index of the newest object of the active table with the id, -1.
int qd_object_find(const qd_handle_type *handle, int id);
