// The interactive commands on the selection: moving, moving in z, copying
// and rotating it with the mouse, with the host's say at start and release;
// the dispatch of the window's mouse moves and releases to the running
// command, cancelling, and suspending a command's feedback.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gm_model.h"
#include "qd_commands.h"
#include "qd_paint.h"
#include "qd_seams.h"
#include "qd_wndproc.h"
#include "qd_zoom_internal.h"

namespace {

// kSource and kMoved index the two drag pictures: the picture of the selection as it was at the
// start, and the one rebuilt from it on each mouse move. kCopyMinPixels is the screen distance
// below which a copy release counts as a cancel. kRotateTries bounds the halving search for the
// rotation handle.
enum { kSource = 0, kMoved = 1, kCopyMinPixels = 5, kRotateTries = 100 };
const double kPi = 3.14159265358979323846;
// Half of pi. rotateTrack uses it to tell whether the cursor lies below the centre, so that the
// unsigned acos angle gets a sign.
const double kRightAngle = 1.570796326794895;

qd_object_table &active(qd_handle_type *h) { return h->tables[h->active_table]; }

qd_selection_item *selected(qd_handle_type *h, int i) {
  return static_cast<qd_selection_item *>(qdarray_at(&h->selection, i));
}

// The output is overwritten with an empty model before the append. Any nodes it owned are not
// released here, so callers that reuse a model release it first, as moveSourceBy and moveTrack do.
void copyModel(gm_model *out, const gm_model &src) {
  *out = gm_model{};
  gm_model_append_model(out, &src);
}

// The record is copied member by member first, then each of its three models is replaced by an
// independent copy. Freeing the copy therefore leaves the table's record intact.
qd_object_record deepCopy(const qd_object_record &r) {
  qd_object_record c = r;
  copyModel(&c.world, r.world);
  copyModel(&c.picture, r.picture);
  copyModel(&c.picture2, r.picture2);
  return c;
}

// Frees the models of each saved record and sets the count to zero without giving back the array's
// storage, so the next saveSelection can refill it.
void freeSaved(qd_handle_type *h) {
  for (int i = 0; i < h->saved_objects.count; ++i) {
    qd_obj_record_free(static_cast<qd_object_record *>(qdarray_at(&h->saved_objects, i)));
  }
  h->saved_objects.count = 0;
}

// Deep copies of the selected records, to undo a release.
void saveSelection(qd_handle_type *h) {
  // Any earlier set is dropped first. Selection items whose index falls outside the active table
  // are skipped. If an append fails, that copy is freed and saving stops, leaving only the records
  // saved so far.
  freeSaved(h);
  qd_object_table &t = active(h);
  for (int i = 0; i < h->selection.count; ++i) {
    const int index = selected(h, i)->index;
    if (index < 0 || index >= t.count) continue;
    qd_object_record c = deepCopy(t.records[index]);
    if (qdarray_append(&h->saved_objects, &c) != 0) {
      qd_obj_record_free(&c);
      return;
    }
  }
}

// Saved records are matched to table records by id, not by index. The table record's models are
// freed and the saved record is moved in. The saved slot is then zeroed so that the final
// freeSaved does not free models the table now owns. A saved record whose id is no longer in the
// table is freed at the end.
void restoreSaved(qd_handle_type *h) {
  qd_object_table &t = active(h);
  for (int i = 0; i < h->saved_objects.count; ++i) {
    qd_object_record *saved = static_cast<qd_object_record *>(qdarray_at(&h->saved_objects, i));
    for (int j = 0; j < t.count; ++j) {
      if (t.records[j].id != saved->id) continue;
      qd_obj_record_free(&t.records[j]);
      t.records[j] = *saved;
      *saved = qd_object_record{};
      break;
    }
  }
  freeSaved(h);
}

void freeDragPictures(qd_handle_type *h) {
  for (gm_model &m : h->drag_pictures) gm_model_release(&m);
}

// Dropping the old pictures first keeps repeated starts from piling up. kMoved collects the
// pictures of every selected object in selection order, and kSource is then copied from it, so
// both start out equal.
void buildDragPictures(qd_handle_type *h) {
  freeDragPictures(h);
  qd_object_table &t = active(h);
  for (int i = 0; i < h->selection.count; ++i) {
    const int index = selected(h, i)->index;
    if (index >= 0 && index < t.count) {
      gm_model_append_model(&h->drag_pictures[kMoved], &t.records[index].picture);
    }
  }
  copyModel(&h->drag_pictures[kSource], h->drag_pictures[kMoved]);
}

// Each tracker paints the moved picture once before changing it and once after. The first call
// removes the figure left by the previous step, and the second shows the new one.
void paintMoved(qd_handle_type *h, int mode) {
  qd_paint_picture_on_window(h, &h->drag_pictures[kMoved], mode, 0);
}

// The moved picture := the source moved in the view plane by (dx, dy).
void moveSourceBy(qd_handle_type *h, double dx, double dy) {
  // The moved picture is rebuilt from the source on every call rather than shifted again. For
  // example, a move by 3 followed by a move by 5 leaves it 5 from the source, not 8.
  gm_model &moved = h->drag_pictures[kMoved];
  gm_model_release(&moved);
  copyModel(&moved, h->drag_pictures[kSource]);
  for (int i = 0; i < moved.count; ++i) {
    moved.nodes[i].x += dx;
    moved.nodes[i].y += dy;
  }
}

// The view-plane image of a world displacement.
void viewDelta(const qd_handle_type *h, const gm_point &from, const gm_vector &d, double *dx,
               double *dy) {
  // Both ends of the displacement are projected and then subtracted, so the result is correct in
  // any view. This also covers a pure z displacement, as zTrack passes.
  double x1, y1, x2, y2;
  const gm_point to = {from.x + d.x, from.y + d.y, from.z + d.z};
  qd_world_to_view(h, &from, &x1, &y1);
  qd_world_to_view(h, &to, &x2, &y2);
  *dx = x2 - x1;
  *dy = y2 - y1;
}

// The pixel is taken to view coordinates and then onto the working plane, which gives a world
// point.
gm_point pixelToPlane(const qd_handle_type *h, int x, int y) {
  double vx, vy;
  qd_pixel_to_view(h, x, y, &vx, &vy);
  gm_point p = {};
  qd_view_to_plane(h, vx, vy, &p);
  return p;
}

// Does nothing without a window. Otherwise it moves the screen cursor onto the point's pixel and
// captures the mouse, so moves and the release still arrive when the pointer leaves the client
// area.
void placeCursor(qd_handle_type *h, const gm_point &p) {
  if (!h->window) return;
  int x, y;
  qd_world_to_pixel(h, &p, &x, &y);
  POINT s = {x, y};
  ClientToScreen(h->window, &s);
  SetCursorPos(s.x, s.y);
  SetCapture(h->window);
  qd_update_cursor(h);
}

void releaseMouse(qd_handle_type *h) {
  if (h->window && GetCapture() == h->window) ReleaseCapture();
}

// Applies a rotation (cos, sin) about the vertical axis through centre and
// then a displacement to the points of a model.
void transformModel(gm_model &m, const gm_point &centre, double c, double s, const gm_vector &d) {
  // A plane rotation of the offset from centre, followed by the shift; z is only shifted. Example:
  // centre (0,0), c=0, s=1 (90 degrees), point (1,0) ends at (0,1).
  for (int i = 0; i < m.count; ++i) {
    gm_node &n = m.nodes[i];
    const double x = n.x - centre.x, y = n.y - centre.y;
    n.x = centre.x + c * x - s * y + d.x;
    n.y = centre.y + s * x + c * y + d.y;
    n.z += d.z;
  }
}

// Moves or turns the selected objects and rebuilds their pictures.
void transformSelection(qd_handle_type *h, const gm_point &centre, double c, double s,
                        const gm_vector &d) {
  qd_object_table &t = active(h);
  for (int i = 0; i < h->selection.count; ++i) {
    const int index = selected(h, i)->index;
    if (index < 0 || index >= t.count) continue;
    transformModel(t.records[index].world, centre, c, s, d);
    // Pictures are rebuilt per object unless picture_mode is 1.
    if (h->picture_mode != 1) qd_build_object_picture(h, &t.records[index], 0);
  }
}

// The last edit coordinate system: a turn about z through centre, then d.
void setEditCs(qd_handle_type *h, const gm_point &centre, double c, double s, const gm_vector &d) {
  // Column 3 holds the translation centre − R·centre + d, so that R·p + t equals transformModel's
  // centre + R(p − centre) + d. Example: centre (10,0), 90 degrees, d=0 gives t=(10,−10), and the
  // point (11,0) maps to (0,11)+(10,−10) = (10,1), the same as transformModel.
  gm_cs &cs = h->last_edit_cs;
  std::memset(&cs, 0, sizeof cs);
  cs.m[0][0] = c;
  cs.m[0][1] = -s;
  cs.m[1][0] = s;
  cs.m[1][1] = c;
  cs.m[2][2] = 1.0;
  cs.m[0][3] = centre.x - c * centre.x + s * centre.y + d.x;
  cs.m[1][3] = centre.y - s * centre.x - c * centre.y + d.y;
  cs.m[2][3] = d.z;
}

// After this, the mouse, release and cancel dispatchers fall through to their default cases.
void endCommand(qd_handle_type *h) {
  h->running_command = QD_CMD_NONE;
  h->command_substate = 0;
  h->mouse.command_drag = 0;
}

void invalidatePictures(qd_handle_type *h) {
  h->pictures_valid = 0;
  qd_invalidate(h);
}

// Removes from the end of the table every record at or after copy_first, which is where
// startCopies put the copies.
void dropCopies(qd_handle_type *h) {
  qd_object_table &t = active(h);
  while (t.count > h->mouse.copy_first && t.count > 0) qd_obj_remove_at(h, t.count - 1);
}

// The figure is painted off only when it is showing, because a suspended command has already
// removed it. With a window, the selection holds just the copies, so it is emptied before they go.
// Answers the host's reply to the cancel code.
int copyCancel(qd_handle_type *h) {
  releaseMouse(h);
  if (!h->feedback_suspended) paintMoved(h, QD_PAINT_DRAG);
  freeDragPictures(h);
  if (h->window) h->selection.count = 0;
  dropCopies(h);
  endCommand(h);
  qd_invalidate(h);
  return qd_host_notify(h, QD_HOST_COPY_CANCEL, 0);
}

// Asks the host about a release: a non-zero answer puts the saved objects
// back, zero keeps the change and says it is done.
void askToKeep(qd_handle_type *h, int endCode, int doneCode) {
  const bool undo = qd_host_notify(h, endCode, 0) != 0;
  // restoreSaved empties the saved array itself; the freeSaved call covers the path that keeps the
  // change.
  if (undo) restoreSaved(h);
  freeSaved(h);
  freeDragPictures(h);
  // On undo, the restored records bring back their own pictures, so only the selection is
  // repainted. On keep, pictures_valid is cleared so that every picture is rebuilt.
  if (undo) {
    qd_paint_selection(h, QD_PAINT_NORMAL);
    endCommand(h);
    qd_invalidate(h);
    return;
  }
  invalidatePictures(h);
  endCommand(h);
  qd_host_notify(h, doneCode, 0);
}

void moveTrack(qd_handle_type *h, int x, int y) {
  gm_point p = pixelToPlane(h, x, y);
  const gm_point &base = h->drag.base_point;
  if (h->snap_on) qd_snap_point(h, &p);
  // Ortho keeps the larger of the two offsets from base. Example: base (0,0) and cursor (30,−10)
  // give (30,0).
  if (h->ortho_mode) {
    if (std::fabs(p.x - base.x) >= std::fabs(p.y - base.y)) {
      p.y = base.y;
    } else {
      p.x = base.x;
    }
  }
  // While suspended, the old figure is already off screen, so only the capture is taken back and
  // no erasing paint is done.
  if (h->feedback_suspended) {
    if (h->window) SetCapture(h->window);
  } else {
    paintMoved(h, QD_PAINT_DRAG);
  }
  h->drag.displacement = gm_vector{p.x - base.x, p.y - base.y, 0.0};
  // With a rotation set, the source is turned about the view image of base and then shifted, all
  // in view coordinates.
  if (h->drag.rotation_changed) {
    gm_model &moved = h->drag_pictures[kMoved];
    gm_model_release(&moved);
    copyModel(&moved, h->drag_pictures[kSource]);
    double dx, dy;
    viewDelta(h, base, h->drag.displacement, &dx, &dy);
    double bx, by;
    qd_world_to_view(h, &base, &bx, &by);
    const gm_point centre = {bx, by, 0.0};
    transformModel(moved, centre, h->drag.angle_cos, h->drag.angle_sin, gm_vector{dx, dy, 0.0});
  } else {
    double dx, dy;
    viewDelta(h, base, h->drag.displacement, &dx, &dy);
    moveSourceBy(h, dx, dy);
  }
  paintMoved(h, QD_PAINT_DRAG);
}

void zTrack(qd_handle_type *h, int x, int y) {
  // l is the world length that 20 pixels cover on the plane at the cursor. fy is the pixel row of
  // a point l below the cursor, and ey is the row of base.
  const gm_point w1 = pixelToPlane(h, x, y), w2 = pixelToPlane(h, x + 20, y);
  const double l = std::hypot(w2.x - w1.x, w2.y - w1.y);
  const gm_point below = {w1.x, w1.y, w1.z - l};
  int fx, fy, ex, ey;
  qd_world_to_pixel(h, &below, &fx, &fy);
  qd_world_to_pixel(h, &h->drag.base_point, &ex, &ey);
  // A snap step that is not positive falls back to 1, so the division and rounding still work.
  const double s = h->snap_step > 0 ? h->snap_step : 1.0;
  // The cursor on the reference row gives no measure: dz stays as it was.
  if (y != fy) {
    // dz = (ey − fy)·l / |y − fy|, rounded to the snap step. Example: l=100, ey−fy=60, |y−fy|=30
    // gives 200, and 200/50 = 4 rounds to 4, so dz = 200.
    h->drag.z_offset = s * std::floor((ey - fy) * l / std::abs(y - fy) / s + 0.5);
  }
  if (h->feedback_suspended) {
    if (h->window) SetCapture(h->window);
  } else {
    paintMoved(h, QD_PAINT_DRAG);
  }
  h->drag.displacement = gm_vector{0.0, 0.0, h->drag.z_offset};
  double dx, dy;
  viewDelta(h, h->drag.base_point, h->drag.displacement, &dx, &dy);
  moveSourceBy(h, dx, dy);
  paintMoved(h, QD_PAINT_DRAG);
}

void moveEnd(qd_handle_type *h) {
  releaseMouse(h);
  paintMoved(h, QD_PAINT_DRAG);
  // The records are saved before the transform so that an undo answer puts back their state before
  // the move. A z move also ends here, with displacement (0,0,dz) and no rotation.
  saveSelection(h);
  const gm_point &base = h->drag.base_point;
  const bool turned = h->drag.rotation_changed != 0;
  // Without a rotation, the identity (c=1, s=0) makes the edit a pure translation.
  const double c = turned ? h->drag.angle_cos : 1.0, s = turned ? h->drag.angle_sin : 0.0;
  setEditCs(h, base, c, s, h->drag.displacement);
  transformSelection(h, base, c, s, h->drag.displacement);
  askToKeep(h, QD_HOST_MOVE_END, QD_HOST_MOVE_DONE);
}

void copyEnd(qd_handle_type *h) {
  double dx, dy;
  viewDelta(h, h->drag.base_point, h->drag.displacement, &dx, &dy);
  // View units are scaled to pixels. A release counts as a cancel when it moved under 5 pixels on
  // both axes, or when the in-plane length is under the snap step. Example: a displacement of
  // (30,0) with snap 50 is cancelled.
  const double px = std::fabs(dx * h->scale_x), py = std::fabs(dy * h->scale_y);
  const double length = std::hypot(h->drag.displacement.x, h->drag.displacement.y);
  if ((px < kCopyMinPixels && py < kCopyMinPixels) || length < h->snap_step) {
    copyCancel(h);
    return;
  }
  releaseMouse(h);
  paintMoved(h, QD_PAINT_DRAG);
  const gm_point &base = h->drag.base_point;
  const bool turned = h->drag.rotation_changed != 0;
  const double c = turned ? h->drag.angle_cos : 1.0, s = turned ? h->drag.angle_sin : 0.0;
  setEditCs(h, base, c, s, h->drag.displacement);
  transformSelection(h, base, c, s, h->drag.displacement);
  freeDragPictures(h);
  // A non-zero answer from the host discards the copies; a zero answer keeps them.
  if (qd_host_notify(h, QD_HOST_COPY_END, 0) != 0) {
    if (h->window) h->selection.count = 0;
    dropCopies(h);
    qd_invalidate(h);
    endCommand(h);
    return;
  }
  qd_object_table &t = active(h);
  for (int i = 0; i < t.count; ++i) {
    // The copies carry negated ids from startCopies. Each negative id gets a fresh id, and
    // selection items holding the old id are renamed to match.
    if (t.records[i].id >= 0) continue;
    const int old = t.records[i].id;
    t.records[i].id = qd_new_object_id(h);
    for (int k = 0; k < h->selection.count; ++k) {
      if (selected(h, k)->id == old) selected(h, k)->id = t.records[i].id;
    }
  }
  qd_prune_selection(h);
  invalidatePictures(h);
  endCommand(h);
  qd_host_notify(h, QD_HOST_COPY_DONE, 0);
}

void rotateTrack(qd_handle_type *h, int x, int y) {
  // The rotation line and the figure are removed before the rotation point changes, and drawn
  // again after.
  if (h->feedback_suspended) {
    if (h->window) SetCapture(h->window);
  } else {
    qd_xor_rotate_line(h);
    paintMoved(h, QD_PAINT_DRAG);
  }
  const gm_point &centre = h->drag.rotation_centre;
  h->mouse.rotation_point = pixelToPlane(h, x, y);
  const double vx = h->mouse.rotation_point.x - centre.x, vy = h->mouse.rotation_point.y - centre.y;
  // Within 0.001 of the centre the cursor gives no direction, so the angle stays as it was and the
  // same figure is redrawn.
  if (std::hypot(vx, vy) > 0.001) {
    double a = std::acos(std::fmax(-1.0, std::fmin(1.0, vx / std::hypot(vx, vy))));
    // acos gives 0 to pi from +x. The sign flips when the vector leans away from +y by more than a
    // right angle. Example: vx=0, vy=−1 gives pi/2, which becomes −pi/2.
    if (std::acos(std::fmax(-1.0, std::fmin(1.0, vy / std::hypot(vx, vy)))) > kRightAngle) a = -a;
    double step = h->rotation_step > 0 ? h->rotation_step : 5.0;
    if (h->ortho_mode && step < 15.0) step = 15.0;
    // The angle is rounded to whole steps, and ortho mode forces a step of at least 15 degrees.
    // Example: 37 degrees with step 5 gives floor(7.4+0.5)·5 = 35.
    const double degrees = std::floor(a * 180.0 / kPi / step + 0.5) * step;
    a = degrees * kPi / 180.0;
    h->drag.angle = a;
    h->drag.angle_cos = std::cos(a);
    h->drag.angle_sin = std::sin(a);
    gm_model &moved = h->drag_pictures[kMoved];
    gm_model_release(&moved);
    copyModel(&moved, h->drag_pictures[kSource]);
    double cx, cy;
    qd_world_to_view(h, &centre, &cx, &cy);
    transformModel(moved, gm_point{cx, cy, 0.0}, h->drag.angle_cos, h->drag.angle_sin,
                   gm_vector{0.0, 0.0, 0.0});
  }
  paintMoved(h, QD_PAINT_DRAG);
  qd_xor_rotate_line(h);
}

void rotateEnd(qd_handle_type *h) {
  releaseMouse(h);
  qd_xor_rotate_line(h);
  // The rotation line is removed along with the figure before saving. The rotation has no
  // displacement.
  paintMoved(h, QD_PAINT_DRAG);
  saveSelection(h);
  const gm_vector none = {0.0, 0.0, 0.0};
  setEditCs(h, h->drag.rotation_centre, h->drag.angle_cos, h->drag.angle_sin, none);
  transformSelection(h, h->drag.rotation_centre, h->drag.angle_cos, h->drag.angle_sin, none);
  askToKeep(h, QD_HOST_ROTATE_END, QD_HOST_ROTATE_DONE);
}

gm_point selectionCentre(qd_handle_type *h) {
  gm_point c = {};
  qd_selection_centre(h, &c);
  return c;
}

// Keeps copies of the selected records and puts them, with negated ids,
// at the end of the active table as the new selection.
void startCopies(qd_handle_type *h) {
  // The copies are taken before the selection is cleared, because the selection's indexes locate
  // the originals. copy_first marks where the copies will start in the table.
  qdarray copies;
  qdarray_init(&copies, sizeof(qd_object_record));
  qd_object_table &t = active(h);
  for (int i = 0; i < h->selection.count; ++i) {
    const int index = selected(h, i)->index;
    if (index < 0 || index >= t.count) continue;
    qd_object_record c = deepCopy(t.records[index]);
    if (qdarray_append(&copies, &c) != 0) qd_obj_record_free(&c);
  }
  h->mouse.copy_first = t.count;
  if (h->window) {
    for (int i = 0; i < h->selection.count; ++i) {
      const int index = selected(h, i)->index;
      if (index >= 0 && index < t.count) t.records[index].highlight = 0;
    }
    qd_paint_selection(h, QD_PAINT_DESELECT);
    h->selection.count = 0;
  }
  for (int i = 0; i < copies.count; ++i) {
    qd_object_record c = *static_cast<qd_object_record *>(qdarray_at(&copies, i));
    // The table grows by one record per copy. If that fails, the copy is freed and skipped, so
    // fewer copies than selected objects can result.
    void *grown = std::realloc(t.records, static_cast<size_t>(t.count + 1) * sizeof c);
    if (!grown) {
      qd_obj_record_free(&c);
      continue;
    }
    t.records = static_cast<qd_object_record *>(grown);
    // A negative id marks a record as not yet confirmed; copyEnd replaces it with a real id.
    c.id = -c.id;
    t.records[t.count++] = c;
  }
  qdarray_free(&copies);
  for (int i = h->mouse.copy_first; i < t.count; ++i) qd_select_object(h, i, 0);
}

}  // namespace

int qd_start_edit_command(qd_handle_type *h, int code, const gm_point *base, int z_move) {
  freeDragPictures(h);
  h->drag.host_cursor_set = 0;
  // host_cursor_set is cleared before the call, so only a point the host sets during this
  // notification is used. A non-zero answer refuses the command with −1.
  if (qd_host_notify(h, code, 0) != 0) return -1;
  // The base point is chosen in this order: the host's point, then the argument, then the
  // selection centre. The elevation takes the z before snapping.
  gm_point b = h->drag.host_cursor_set ? h->drag.host_cursor : base ? *base : selectionCentre(h);
  h->drag.host_cursor_set = 0;
  h->elevation = b.z;
  if (h->snap_on) qd_snap_point(h, &b);
  h->drag.base_point = b;
  h->drag.angle_cos = 1.0;
  h->drag.angle_sin = 0.0;
  h->drag.rotation_changed = 0;
  h->drag.displacement = gm_vector{0.0, 0.0, 0.0};
  h->drag.z_offset = 0.0;
  const bool copy = code == QD_HOST_COPY_START;
  h->running_command = copy ? QD_CMD_COPY : z_move ? QD_CMD_ZMOVE : QD_CMD_MOVE;
  h->feedback_suspended = 0;
  // For a copy, the copies become the selection before the pictures are built, so the dragged
  // figure is the copies. For a move, the originals are erased from the window.
  if (copy) startCopies(h);
  buildDragPictures(h);
  if (!copy) paintMoved(h, QD_PAINT_ERASE);
  paintMoved(h, QD_PAINT_DRAG);
  placeCursor(h, b);
  return 0;
}

int qd_start_rotate_command(qd_handle_type *h, const gm_point *centre) {
  h->drag.host_cursor_set = 0;
  if (qd_host_notify(h, QD_HOST_ROTATE_START, 0) != 0) return -1;
  const gm_point c =
      h->drag.host_cursor_set ? h->drag.host_cursor : centre ? *centre : selectionCentre(h);
  h->drag.host_cursor_set = 0;
  h->elevation = c.z;
  h->drag.rotation_centre = c;
  const RECT r = qd_viewport_rect(h);
  double m = 1000.0;
  gm_point p = {c.x + m, c.y, c.z};
  // Starts 1000 world units right of the centre and halves the distance until the handle's pixel
  // is strictly inside the viewport. After 100 misses, the last point tried is kept.
  for (int i = 0; i < kRotateTries; ++i) {
    p = gm_point{c.x + m, c.y, c.z};
    int x, y;
    qd_world_to_pixel(h, &p, &x, &y);
    if (x > r.left && x < r.right && y > r.top && y < r.bottom) break;
    m /= 2;
  }
  h->mouse.rotation_point = p;
  h->drag.angle = 0.0;
  h->drag.angle_cos = 1.0;
  h->drag.angle_sin = 0.0;
  h->feedback_suspended = 0;
  h->running_command = QD_CMD_ROTATE;
  buildDragPictures(h);
  paintMoved(h, QD_PAINT_ERASE);
  paintMoved(h, QD_PAINT_DRAG);
  qd_xor_rotate_line(h);
  placeCursor(h, p);
  return 0;
}

void qd_command_mouse_move(qd_handle_type *h, int x, int y) {
  switch (h->running_command) {
    case QD_CMD_MOVE:
    case QD_CMD_COPY: moveTrack(h, x, y); break;
    case QD_CMD_ROTATE: rotateTrack(h, x, y); break;
    case QD_CMD_POLYLINE: qd_poly_input_track(h, x, y); break;
    case QD_CMD_POINT: qd_point_input_track(h, x, y); break;
    case QD_CMD_ZMOVE: zTrack(h, x, y); break;
    default: break;
  }
  // Any tracker has drawn its figure by now, so the feedback counts as showing again.
  h->feedback_suspended = 0;
}

void qd_command_button_up(qd_handle_type *h) {
  // While the feedback is hidden, a release is ignored; the next move redraws the figure first.
  if (h->feedback_suspended) return;
  switch (h->running_command) {
    case QD_CMD_MOVE:
    case QD_CMD_ZMOVE: moveEnd(h); break;
    case QD_CMD_ROTATE: rotateEnd(h); break;
    case QD_CMD_COPY: copyEnd(h); break;
    case QD_CMD_POLYLINE: qd_poly_input_add(h); break;
    case QD_CMD_POINT: qd_point_input_accept(h); break;
    default: break;
  }
}

void qd_command_cancel(qd_handle_type *h) {
  switch (h->running_command) {
    case QD_CMD_MOVE:
    case QD_CMD_ZMOVE:
    case QD_CMD_ROTATE: {
      const bool rotate = h->running_command == QD_CMD_ROTATE;
      releaseMouse(h);
      // The rotation line must be removed together with the figure, and only when they are
      // showing.
      if (!h->feedback_suspended) {
        if (rotate) qd_xor_rotate_line(h);
        paintMoved(h, QD_PAINT_DRAG);
      }
      freeDragPictures(h);
      qd_paint_selection(h, QD_PAINT_NORMAL);
      endCommand(h);
      qd_host_notify(h, rotate ? QD_HOST_ROTATE_CANCEL : QD_HOST_MOVE_CANCEL, 0);
      break;
    }
    case QD_CMD_COPY: copyCancel(h); break;
    case QD_CMD_POLYLINE: qd_poly_input_cancel(h); break;
    case QD_CMD_POINT: qd_point_input_cancel(h); break;
    default: break;
  }
}

int qd_hide_command_feedback(qd_handle_type *h) {
  // Returns 0 when no command runs, the command code when it is already suspended, and 1 after
  // hiding the feedback.
  if (!h->running_command) return 0;
  if (h->feedback_suspended) return h->running_command;
  switch (h->running_command) {
    case QD_CMD_ROTATE: qd_xor_rotate_line(h); paintMoved(h, QD_PAINT_DRAG_ERASE); break;
    case QD_CMD_POLYLINE:
    case QD_CMD_POINT: qd_input_suspend(h); break;
    default: paintMoved(h, QD_PAINT_DRAG_ERASE); break;
  }
  releaseMouse(h);
  if (h->running_command == QD_CMD_POLYLINE || h->running_command == QD_CMD_POINT) {
    qd_update_cursor(h);
  }
  h->feedback_suspended = 1;
  return 1;
}
