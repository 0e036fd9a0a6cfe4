// The view window's cursor, the object snap's point list (qd_osnap.cpp) and
// picking objects under a point or in a window rectangle (qd_pick.cpp).
#pragma once

#include "qd_handle.h"

// Shows the cursor for the window's current state (qd_wndproc.cpp).
void qd_update_cursor(qd_handle_type *handle);

// ---- Object snap (qd_osnap.cpp).
// Rebuilds the snap point list from the objects' source models.
void qd_osnap_rebuild(qd_handle_type *handle);
// The snap points' pixels after a change of the view; marks cleared.
void qd_osnap_project(qd_handle_type *handle);
// Marks the points near the pointer; (-999999, -999999) unmarks all.
void qd_osnap_mark(qd_handle_type *handle, int x, int y);
// 1 and the nearest snap point within the search distance of the pixel.
int qd_osnap_nearest(qd_handle_type *handle, int x, int y, gm_point *point, int *object_id,
                     int *index, int only_marked);
// Snap points near a pixel, or inside a pixel rectangle: their number.
int qd_osnap_near(qd_handle_type *handle, int x, int y, gm_point *points, int *object_ids,
                  int capacity);
int qd_osnap_in_rect(qd_handle_type *handle, int x1, int y1, int x2, int y2, gm_point *points,
                     int *object_ids, int capacity);

// ---- Picking (qd_pick.cpp).
// The newest object of the active table whose picture lies within the pick
// aperture of the view-plane point: its record position, a copy of it and
// the hit point; -1 when none.
int qd_pick_object(qd_handle_type *handle, double x, double y, int option, int pick_all,
                   qd_object_record *record, gm_point *hit);
// The newest record of the active table with the id (copied out): its
// index, or -1.
int qd_find_object_by_id(qd_handle_type *handle, int id, qd_object_record *record);
// 1 when the record's picture passes within the pick aperture of the point.
int qd_object_hit(qd_handle_type *handle, const qd_object_record *record, double x, double y,
                  gm_point *hit);
// The view-plane box of the text line (1041, five nodes) or bitmap
// reference (1970, four nodes) at index: lower left, lower right, upper
// right, upper left. The text's width is the given one or its direction's
// length. 0.
int qd_textline_box(const gm_model *model, int index, gm_point corner[4], const double *width);
int qd_bitmap_ref_box(const gm_model *model, int index, gm_point corner[4]);
// Selects the objects in (or across) the window-selection rectangle.
int qd_select_by_window(qd_handle_type *handle);
// A snap point of the host under the pixel: 1 when the host took it (135).
int qd_pick_snap_point(qd_handle_type *handle, int x, int y);
// The drag's grip: qd_pick_snap_point with object snap on.
int qd_grip_hit(qd_handle_type *handle, int x, int y);
