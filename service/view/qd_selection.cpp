// The selection set of a view and the starts of the interactive edit
// commands on it: reading and emptying it, selecting by id, snap nodes of
// the drag, the rotation step, the host's base point and the drag turn.
#include <cmath>
#include <cstring>

#include "gm_model.h"
#include "gm_vector.h"
#include "qd_objects.h"
#include "qd_objects_internal.h"
#include "qd_paint.h"
#include "qd_seams.h"
#include "qd_zoom_internal.h"

namespace {

// The command codes that startEdit hands to qd_start_edit_command: one for a move, used with and
// without z, and one for a copy.
enum { kHostMove = 111, kHostCopy = 117 };

// The i-th entry of the selection array seen as a qd_selection_item; i must be below
// selection.count.
qd_selection_item *item(qd_handle_type *h, int i) {
  return static_cast<qd_selection_item *>(qdarray_at(&h->selection, i));
}

// Cancels any running view mode before the edit command starts. The base point is copied into a
// gm_point only when one is given, otherwise null is passed on. zMove is passed through unchanged.
// The result is -1 for a bad handle and 0 otherwise, whatever the command does.
int startEdit(qd_handle_type *handle, int code, const double *point, int zMove) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_cancel_view_modes(h);
  const gm_point base = point ? gm_point{point[0], point[1], point[2]} : gm_point{};
  qd_start_edit_command(h, code, point ? &base : nullptr, zMove);
  return 0;
}

// Works like startEdit for the rotate command: with a centre point when one is given, with null
// otherwise.
int startRotate(qd_handle_type *handle, const double *point) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_cancel_view_modes(h);
  const gm_point centre = point ? gm_point{point[0], point[1], point[2]} : gm_point{};
  qd_start_rotate_command(h, point ? &centre : nullptr);
  return 0;
}

}  // namespace

// Without a window nothing happens, and the selection keeps its count. Records whose index lies
// outside the active table are skipped rather than cleared. The deselect paint runs before the
// count is zeroed, while the items are still counted.
void qd_selection_clear(qd_handle_type *h) {
  if (!h->window) return;
  qd_object_table &t = h->tables[h->active_table];
  for (int i = 0; i < h->selection.count; ++i) {
    const int index = item(h, i)->index;
    if (index >= 0 && index < t.count) t.records[index].highlight = 0;
  }
  qd_paint_selection(h, QD_PAINT_DESELECT);
  h->selection.count = 0;
}

// A bad handle answers 0, the same as an empty selection.
int qd_selset_get_n(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  return h ? h->selection.count : 0;
}

// Copies ids in selection order and stops at the capacity, so a capacity of zero or less writes
// nothing; the answer is the number of ids written.
int qd_selset_get_ids(qd_handle_type *handle, int *ids, int capacity) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !ids) return 0;
  int n = 0;
  for (; n < h->selection.count && n < capacity; ++n) ids[n] = item(h, n)->id;
  return n;
}

int qd_selset_reset(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_cancel_view_modes(h);
  qd_selection_clear(h);
  return 0;
}

// An id that qd_object_find does not know is ignored, and the call still answers 0.
int qd_selset_append(qd_handle_type *handle, int id) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  const int index = qd_object_find(h, id);
  if (index >= 0) qd_select_object(h, index, 1);
  return 0;
}

// The node gets the given kind and attribute 0 and is appended to the third drag picture.
int qd_selset_add_snap(qd_handle_type *handle, short kind, const double *point) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !point) return -1;
  gm_node node;
  gm_node_init(&node, kind, 0, point[0], point[1], point[2]);
  gm_model_append_node(&h->drag_pictures[2], &node);
  return 0;
}

// Only the first node of the kind counts: 1 when one is found, 0 when none is, and then the point
// is left untouched.
int qd_selset_get_snap(qd_handle_type *handle, short kind, double *point) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !point) return -1;
  const gm_model &m = h->drag_pictures[0];
  for (int i = 0; i < m.count; ++i) {
    if (m.nodes[i].kind == kind) {
      point[0] = m.nodes[i].x;
      point[1] = m.nodes[i].y;
      point[2] = m.nodes[i].z;
      return 1;
    }
  }
  return 0;
}

int qd_selset_bounding_box(qd_handle_type *handle, double *min, double *max) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !min || !max) return -1;
  gm_point a, b;
  // The two corners are packed into one six-value array so that min takes the first three values
  // and max the last three.
  qd_selection_box(h, &a, &b);
  const double values[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
  std::memcpy(min, values, 3 * sizeof(double));
  std::memcpy(max, values + 3, 3 * sizeof(double));
  return 0;
}

int qd_selset_move(qd_handle_type *handle) { return startEdit(handle, kHostMove, nullptr, 0); }
int qd_selset_move_p(qd_handle_type *handle, const double *point) {
  return startEdit(handle, kHostMove, point, 0);
}
int qd_selset_zmove(qd_handle_type *handle) { return startEdit(handle, kHostMove, nullptr, 1); }
int qd_selset_zmove_p(qd_handle_type *handle, const double *point) {
  return startEdit(handle, kHostMove, point, 1);
}
int qd_selset_copy(qd_handle_type *handle) { return startEdit(handle, kHostCopy, nullptr, 0); }
int qd_selset_copy_p(qd_handle_type *handle, const double *point) {
  return startEdit(handle, kHostCopy, point, 0);
}
int qd_selset_rotate(qd_handle_type *handle) { return startRotate(handle, nullptr); }
int qd_selset_rotate_p(qd_handle_type *handle, const double *point) {
  return startRotate(handle, point);
}

// The step is stored as given, with no range check.
int qd_selset_rotate_set_fiistep(qd_handle_type *handle, double degrees) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  h->rotation_step = degrees;
  return 0;
}

double qd_selset_rotate_get_fiistep(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  // A bad handle gives -1.0, which looks the same as a stored step of -1.
  return h ? h->rotation_step : -1.0;
}

int qd_selset_set_cursor_pos(qd_handle_type *handle, const double *point) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !point) return -1;
  h->drag.host_cursor = gm_point{point[0], point[1], point[2]};
  h->drag.host_cursor_set = 1;
  return 0;
}

// Turns the stored drag rotation by the signed angle from a to b. The angle is measured in 3D, and
// its sign comes only from the z-turned copy of a.
int qd_drag_rotate(qd_handle_type *handle, const double *a, const double *b) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !a || !b) return -1;
  const gm_vector va = {a[0], a[1], a[2]}, vb = {b[0], b[1], b[2]};
  double angle = gm_vector_angle(&va, &vb);
  // b on the side that a turned by +90 degrees about z points to: positive.
  const gm_vector turned = {-va.y, va.x, va.z};
  if (gm_vector_angle(&turned, &vb) > GM_PI / 2.0) angle = -angle;
  // The stored cos/sin pair is turned by the angle-sum formulas, so turns add up without an angle
  // being kept. Example: with cos 1, sin 0, a = (1,0,0) and b = (0,1,0), the angle is 90 degrees
  // and the turned copy of a equals b, so the result is cos 0, sin 1; with b = (0,-1,0) it is sin
  // -1.
  const double c = h->drag.angle_cos, s = h->drag.angle_sin;
  h->drag.angle_cos = c * std::cos(angle) - s * std::sin(angle);
  h->drag.angle_sin = s * std::cos(angle) + c * std::sin(angle);
  h->drag.rotation_changed = 1;
  return 0;
}

int qd_get_last_edit_cs(qd_handle_type *handle, double *cs) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !cs) return -1;
  // Copies the whole matrix array, so cs must have room for every element of last_edit_cs.m.
  std::memcpy(cs, h->last_edit_cs.m, sizeof h->last_edit_cs.m);
  return 0;
}
