// Vinta view engine: the objects of a view, the selection set, the
// temporary figure and the bitmap store.
//
// Contract
// - Every function checks the handle first (qd_view.h): a refused handle
//   answers -1 unless said otherwise; an id that no object has answers -1.
// - An object is a copy of the caller's gm_model placed by an insertion
//   point with an x and a z direction (null: the world axes), under an id:
//   0 asks for a new one (the table's next id, which a larger given id moves
//   on). Ids continue after qd_obj_delete_all. Look-ups by id find the
//   newest object with it.
// - Object flags: 0x1 self-hidden edges, 0x2 / 0x4 / 0x8 / 0x10 / 0x20 move,
//   rotate, copy, delete, properties refused, 0x40 not picked or selected
//   by clicks and rubber bands, 0x80 hidden lines not drawn, 0x100 left out
//   of the mutual hidden-line pass, 0x200 no shadow.
// - Flags word of the add, update and delete calls: 1 keep the pictures
//   valid, 2 do not invalidate the window, 4 / 8 / 0x10 paint at once.
// - Points are three doubles; a coordinate system 16 (4 x 4, row-major).
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"
#include "qd_view.h"

KZS_CAPI int qd_obj_add_ex(qd_handle_type *handle, int id, const double *insertion,
                           const double *x_direction, const double *z_direction,
                           const gm_model *model, short object_flags, int flags);
KZS_CAPI int qd_obj_add(qd_handle_type *handle, int id, const double *insertion,
                        const double *x_direction, const double *z_direction, const gm_model *model,
                        short object_flags);
KZS_CAPI int qd_obj_update_ex(qd_handle_type *handle, int id, const double *insertion,
                              const double *x_direction, const double *z_direction,
                              const gm_model *model, int flags);
KZS_CAPI int qd_obj_update(qd_handle_type *handle, int id, const double *insertion,
                           const double *x_direction, const double *z_direction,
                           const gm_model *model);
KZS_CAPI int qd_obj_delete_ex(qd_handle_type *handle, int id, int flags);
KZS_CAPI int qd_obj_delete(qd_handle_type *handle, int id);
KZS_CAPI int qd_obj_redraw(qd_handle_type *handle, int id, int mode);
KZS_CAPI int qd_obj_set_visibility(qd_handle_type *handle, int id, int visible);
// Only while a copy runs: the oldest object with the id is renamed.
KZS_CAPI int qd_obj_change_id(qd_handle_type *handle, int id, int new_id);
KZS_CAPI int qd_obj_delete_all(qd_handle_type *handle);
// The n-th (from 0) node of that kind in the object's source model.
KZS_CAPI int qd_obj_getnode(qd_handle_type *handle, int id, short kind, int n, double *point);
// 1 and the id of the object picked at the world point, else 0 (id 0).
KZS_CAPI int qd_obj_find(qd_handle_type *handle, const double *point, int *id, double *hit);
// point null: under the cursor. select: the picked object becomes the
// selection (an empty spot empties it).
KZS_CAPI int qd_obj_find_ex(qd_handle_type *handle, const double *point, short option,
                            short pick_all, int select, int *id);

KZS_CAPI int qd_selset_get_n(qd_handle_type *handle);
KZS_CAPI int qd_selset_get_ids(qd_handle_type *handle, int *ids, int capacity);
KZS_CAPI int qd_selset_reset(qd_handle_type *handle);
KZS_CAPI int qd_selset_append(qd_handle_type *handle, int id);
KZS_CAPI int qd_selset_add_snap(qd_handle_type *handle, short kind, const double *point);
KZS_CAPI int qd_selset_get_snap(qd_handle_type *handle, short kind, double *point);
KZS_CAPI int qd_selset_bounding_box(qd_handle_type *handle, double *min, double *max);
KZS_CAPI int qd_selset_move(qd_handle_type *handle);
KZS_CAPI int qd_selset_move_p(qd_handle_type *handle, const double *point);
KZS_CAPI int qd_selset_zmove(qd_handle_type *handle);
KZS_CAPI int qd_selset_zmove_p(qd_handle_type *handle, const double *point);
KZS_CAPI int qd_selset_copy(qd_handle_type *handle);
KZS_CAPI int qd_selset_copy_p(qd_handle_type *handle, const double *point);
KZS_CAPI int qd_selset_rotate(qd_handle_type *handle);
KZS_CAPI int qd_selset_rotate_p(qd_handle_type *handle, const double *point);
KZS_CAPI int qd_selset_rotate_set_fiistep(qd_handle_type *handle, double degrees);
// -1.0 for a refused handle.
KZS_CAPI double qd_selset_rotate_get_fiistep(qd_handle_type *handle);
KZS_CAPI int qd_selset_set_cursor_pos(qd_handle_type *handle, const double *point);
KZS_CAPI int qd_drag_rotate(qd_handle_type *handle, const double *a, const double *b);
KZS_CAPI int qd_get_last_edit_cs(qd_handle_type *handle, double *cs);

KZS_CAPI int qd_tmpfig_add(qd_handle_type *handle, const double *insertion,
                           const double *x_direction, const double *z_direction,
                           const gm_model *model, int flags);
KZS_CAPI int qd_tmpfig_delete(qd_handle_type *handle, int flags);
// Type 0 or 1; id 0: one more than the largest stored. -1 for null bytes,
// a length of 0 or less or another type; -2 when memory runs out.
KZS_CAPI int qd_add_bmp(qd_handle_type *handle, int id, int type, const unsigned char *bytes,
                        int length);
KZS_CAPI int qd_release_bitmaps(qd_handle_type *handle);
