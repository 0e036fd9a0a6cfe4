// Picture regeneration of a view (qd_regen.cpp, qd_regen_extents.cpp) and
// the operations on the selected objects that rebuild, move or paint their
// pictures (qd_regen_selection.cpp).
//
// Every object keeps three models: its world model (the host's, in world
// coordinates), its picture for the current picture mode (view coordinates
// for line pictures, world coordinates for face pictures) and, only during a
// regeneration with mutual hidden lines, its shadow model. None of these
// functions checks the handle: the exported callers have.
#pragma once

#include "qd_handle.h"

// Object flags read here.
enum {
  QD_OBJ_SELF_HIDDEN = 0x0001,
  QD_OBJ_UNPICKABLE = 0x0040,
  QD_OBJ_HIDDEN_INVISIBLE = 0x0080,
  QD_OBJ_NOT_HIDDEN = 0x0100,
  QD_OBJ_NO_SHADOW = 0x0200
};

// ---- Regeneration (qd_regen.cpp).
// Rebuilds every picture unless the pictures are valid; then they are.
void qd_regenerate(qd_handle_type *handle);
// The picture (and shadow model) of one object for the picture mode; convert
// turns a line picture into a poly picture at once.
void qd_build_object_picture(qd_handle_type *handle, qd_object_record *object, int convert);
void qd_hidden_line_pass(qd_handle_type *handle);
void qd_hide_object_picture(qd_handle_type *handle, qd_object_record *object);
void qd_release_shadow_models(qd_handle_type *handle);
// Moves every world model and regenerates.
void qd_move_all_pictures(qd_handle_type *handle, double dx, double dy, double dz);
// The rotation-in-progress state of an interactive view rotation.
bool qd_rotation_in_progress(const qd_handle_type *handle);

// ---- Extents (qd_regen_extents.cpp).
void qd_compute_view_extents(qd_handle_type *handle);
void qd_limits_view_box(qd_handle_type *handle, gm_point *min, gm_point *max);
void qd_picture_view_box(qd_handle_type *handle, const gm_model *picture, gm_point *min,
                         gm_point *max, int *first);
void qd_extend_box(qd_handle_type *handle, const gm_point *point, gm_point *min, gm_point *max,
                   int *first);
void qd_compute_world_extents(qd_handle_type *handle);
// The largest distance from the centre to a node of any picture, -1 when no
// node was measured.
double qd_face_picture_radius(qd_handle_type *handle, const gm_point *centre);

// ---- The selection (qd_regen_selection.cpp); all on the current table.
// The entry's position in the selection set (or the append's answer).
int qd_select_object(qd_handle_type *handle, int index, int repaint);
void qd_deselect_object(qd_handle_type *handle, int index);
void qd_prune_selection(qd_handle_type *handle);
// 0, or -1 with the flags gathered so far.
int qd_selection_flags(qd_handle_type *handle, short *flags);
void qd_delete_selection(qd_handle_type *handle);
void qd_move_selection(qd_handle_type *handle, const gm_vector *vector);
void qd_transform_selection(qd_handle_type *handle, const gm_cs *cs);
// Deep copies of the selected objects into list (qd_object_record items);
// answers the selection count.
int qd_copy_selection(qd_handle_type *handle, qdarray *list);
void qd_restore_selection(qd_handle_type *handle, const qdarray *list);
void qd_build_drag_outline(qd_handle_type *handle);
void qd_build_drag_model(qd_handle_type *handle, const gm_cs *cs);
void qd_release_drag_models(qd_handle_type *handle);
void qd_paint_drag_model(qd_handle_type *handle, int mode);
void qd_paint_selection(qd_handle_type *handle, int mode);
void qd_selection_box(qd_handle_type *handle, gm_point *min, gm_point *max);
void qd_selection_centre(qd_handle_type *handle, gm_point *centre);
