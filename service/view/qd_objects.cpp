// The objects of a view: adding, replacing, deleting, hiding, renaming and
// finding them, reading their nodes, the temporary figure and the bitmap
// store.
#include <cstdlib>
#include <cstring>

#include "gm_cs.h"
#include "gm_model.h"
#include "gm_transform.h"
#include "qd_objects.h"
#include "qd_objects_internal.h"
#include "qd_paint.h"
#include "qd_seams.h"
#include "qd_zoom_internal.h"

namespace {

// These are bits of the flags argument of the _ex calls. kKeepValid leaves pictures_valid set,
// kNoInvalidate skips qd_invapic, and the three paint bits choose a direct redraw of the object.
enum {
  kKeepValid = 0x1,
  kNoInvalidate = 0x2,
  kPaintNow = 0x4,
  kPaintErase = 0x8,
  kPaintXor = 0x10
};
// Zeroed bytes appended after each stored bitmap copy.
const int kBitmapSlack = 10;

qd_object_table &active(qd_handle_type *h) { return h->tables[h->active_table]; }

// The caller's model moved into world coordinates by the insertion system.
int makeSource(qd_object_record *r, const double *insertion, const double *x, const double *z,
               const gm_model *model) {
  // All three models are cleared first, so a null model leaves an empty record and returns 0.
  std::memset(&r->world, 0, sizeof r->world);
  std::memset(&r->picture, 0, sizeof r->picture);
  std::memset(&r->picture2, 0, sizeof r->picture2);
  if (!model) return 0;
  // Default coordinate system: origin (0,0,0), x axis (1,0,0) and z axis (0,0,1).
  const gm_point origin =
      insertion ? gm_point{insertion[0], insertion[1], insertion[2]} : gm_point{0.0, 0.0, 0.0};
  const gm_vector xAxis = x ? gm_vector{x[0], x[1], x[2]} : gm_vector{1.0, 0.0, 0.0};
  const gm_vector zAxis = z ? gm_vector{z[0], z[1], z[2]} : gm_vector{0.0, 0.0, 1.0};
  gm_cs cs;
  gm_cs_init(&cs, &origin, &xAxis, nullptr, &zAxis);
  // On an append failure the record may keep part of the model. Callers therefore free the record
  // after a non-zero return.
  if (gm_model_append_model(&r->world, model) != 0) return -2;
  gm_model_trans_from_cs(&r->world, &cs);
  return 0;
}

// An object can be painted only with a window and a non-empty picture.
bool paintable(const qd_handle_type *h, const qd_object_record &r) {
  return h->window && r.picture.count > 0;
}

// With flags 0, the pictures are marked invalid and qd_invapic is called.
void applyFlags(qd_handle_type *h, int flags) {
  if (!(flags & kKeepValid)) h->pictures_valid = 0;
  if (!(flags & kNoInvalidate)) qd_invapic(h);
}

// The view-plane point of a world point.
void toView(const qd_handle_type *h, const double *p, double *x, double *y) {
  const gm_point w = {p[0], p[1], p[2]};
  qd_world_to_view(h, &w, x, y);
}

}  // namespace

namespace {

// The checked handle with its armed view modes ended, and the record index
// of the newest object with the id; -1 for a refused handle or a missing id.
int findForChange(qd_handle_type *handle, int id, qd_handle_type **out) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_cancel_view_modes(h);
  *out = h;
  return qd_object_find(h, id);
}

}  // namespace

// The search runs from the newest record, so a duplicated id resolves to the last one added. For
// example, ids [5, 7, 5] give index 2 for id 5.
int qd_object_find(const qd_handle_type *h, int id) {
  const qd_object_table &t = h->tables[h->active_table];
  for (int i = t.count - 1; i >= 0; --i) {
    if (t.records[i].id == id) return i;
  }
  return -1;
}

int qd_obj_add_ex(qd_handle_type *handle, int id, const double *insertion,
                  const double *x_direction, const double *z_direction, const gm_model *model,
                  short object_flags, int flags) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_cancel_view_modes(h);
  qd_object_table &t = active(h);
  // id 0 asks for a generated id. An explicit id at or above next_id raises next_id past it; for
  // example, id 40 with next_id 10 makes next_id 41. An explicit id is not checked for duplicates.
  if (id == 0) {
    id = qd_new_object_id(h);
    if (id < 0) return -1;
  } else if (id >= t.next_id) {
    t.next_id = id + 1;
  }
  qd_object_record r = {};
  r.id = id;
  r.flags = object_flags;
  if (makeSource(&r, insertion, x_direction, z_direction, model) != 0) {
    qd_obj_record_free(&r);
    return -1;
  }
  // In picture mode 1 no picture is built, so the object is never paintable.
  if (h->picture_mode != 1) qd_build_object_picture(h, &r, 0);
  // Grows the table by one record. On failure the old array remains and only the new record is
  // freed.
  void *grown = std::realloc(t.records, static_cast<size_t>(t.count + 1) * sizeof r);
  if (!grown) {
    qd_obj_record_free(&r);
    qd_warning("Out of memory");
    return -1;
  }
  t.records = static_cast<qd_object_record *>(grown);
  // The record is copied by value; the table now holds its models.
  t.records[t.count++] = r;
  if (r.picture.count > 0) {
    gm_point min = {h->drawing_extents[0], h->drawing_extents[1], h->drawing_extents[2]};
    gm_point max = {h->drawing_extents[3], h->drawing_extents[4], h->drawing_extents[5]};
    int first = 0;
    // The current drawing extents are passed in as starting bounds, and the bounds returned are
    // stored back.
    qd_picture_view_box(h, &r.picture, &min, &max, &first);
    const double box[6] = {min.x, min.y, min.z, max.x, max.y, max.z};
    std::memcpy(h->drawing_extents, box, sizeof box);
  }
  if ((flags & kPaintNow) && h->picture_mode != 1 && paintable(h, r)) {
    qd_redraw_object(h, &r, QD_PAINT_NORMAL);
  }
  applyFlags(h, flags);
  return id;
}

int qd_obj_add(qd_handle_type *handle, int id, const double *insertion, const double *x_direction,
               const double *z_direction, const gm_model *model, short object_flags) {
  return qd_obj_add_ex(handle, id, insertion, x_direction, z_direction, model, object_flags, 0);
}

int qd_obj_update_ex(qd_handle_type *handle, int id, const double *insertion,
                     const double *x_direction, const double *z_direction, const gm_model *model,
                     int flags) {
  qd_handle_type *h = nullptr;
  const int index = findForChange(handle, id, &h);
  if (index < 0) return -1;
  qd_object_record &r = active(h).records[index];
  // The old picture is erased (kPaintNow or kPaintErase) or XOR-drawn (kPaintXor) before it is
  // freed. The new picture is then drawn normally (kPaintNow) or in drag mode (kPaintXor or
  // kPaintErase).
  if (paintable(h, r)) {
    if (flags & (kPaintNow | kPaintErase)) {
      qd_redraw_object(h, &r, QD_PAINT_ERASE);
    } else if (flags & kPaintXor) {
      qd_redraw_object(h, &r, QD_PAINT_DRAG);
    }
  }
  qd_obj_record_free(&r);
  // The return value of makeSource is not checked here, so a failed append leaves a partial model
  // in place.
  makeSource(&r, insertion, x_direction, z_direction, model);
  if (h->picture_mode != 1) qd_build_object_picture(h, &r, 0);
  if (paintable(h, r)) {
    if (flags & kPaintNow) {
      qd_redraw_object(h, &r, QD_PAINT_NORMAL);
    } else if (flags & (kPaintXor | kPaintErase)) {
      qd_redraw_object(h, &r, QD_PAINT_DRAG);
    }
  }
  applyFlags(h, flags);
  return 0;
}

int qd_obj_update(qd_handle_type *handle, int id, const double *insertion,
                  const double *x_direction, const double *z_direction, const gm_model *model) {
  return qd_obj_update_ex(handle, id, insertion, x_direction, z_direction, model, 0);
}

int qd_obj_delete_ex(qd_handle_type *handle, int id, int flags) {
  qd_handle_type *h = nullptr;
  const int index = findForChange(handle, id, &h);
  if (index < 0) return -1;
  qd_object_record &r = active(h).records[index];
  // Only kPaintNow erases the object from the screen before it is removed.
  if ((flags & kPaintNow) && paintable(h, r)) qd_redraw_object(h, &r, QD_PAINT_ERASE);
  qd_obj_remove_at(h, index);
  // The selection is pruned after the removal.
  qd_prune_selection(h);
  applyFlags(h, flags);
  return 0;
}

int qd_obj_delete(qd_handle_type *handle, int id) { return qd_obj_delete_ex(handle, id, 0); }

// Unlike the other calls, this one does not cancel the armed view modes.
int qd_obj_redraw(qd_handle_type *handle, int id, int mode) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  const int index = qd_object_find(h, id);
  if (index < 0) return -1;
  qd_object_record &r = active(h).records[index];
  if (paintable(h, r)) qd_redraw_object(h, &r, mode);
  return 0;
}

int qd_obj_set_visibility(qd_handle_type *handle, int id, int visible) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  const int index = qd_object_find(h, id);
  if (index < 0) return -1;
  // Only the hidden flag changes and the pictures are marked invalid. No repaint is requested
  // here.
  qd_cancel_view_modes(h);
  active(h).records[index].hidden = visible ? 0 : 1;
  h->pictures_valid = 0;
  return 0;
}

int qd_obj_change_id(qd_handle_type *handle, int id, int new_id) {
  qd_handle_type *h = qd_check_handle(handle);
  // Renaming is accepted only while QD_CMD_COPY runs.
  if (!h || h->running_command != QD_CMD_COPY) return -1;
  qd_object_table &t = active(h);
  // This scan runs from the oldest record, unlike qd_object_find. Only the first record with the
  // id and the first selection item with the id are renamed.
  for (int i = 0; i < t.count; ++i) {
    if (t.records[i].id != id) continue;
    t.records[i].id = new_id;
    for (int k = 0; k < h->selection.count; ++k) {
      auto *item = static_cast<qd_selection_item *>(qdarray_at(&h->selection, k));
      if (item->id == id) {
        item->id = new_id;
        break;
      }
    }
    return 0;
  }
  return -1;
}

int qd_obj_delete_all(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_cancel_view_modes(h);
  qd_object_table &t = active(h);
  for (int i = 0; i < t.count; ++i) qd_obj_record_free(&t.records[i]);
  t.count = 0;  // the next id stays
  h->pictures_valid = 0;
  // The selection is emptied only when there is a window.
  if (h->window) {
    h->selection.count = 0;
    qd_invapic(h);
  }
  return 0;
}

int qd_obj_getnode(qd_handle_type *handle, int id, short kind, int n, double *point) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !point) return -1;
  const int index = qd_object_find(h, id);
  if (index < 0) return -1;
  const gm_model &m = active(h).records[index].world;
  // n counts only nodes of the given kind, from 0. For example, with node kinds [k, j, k], n = 1
  // returns the third node.
  for (int i = 0, seen = 0; i < m.count; ++i) {
    if (m.nodes[i].kind != kind) continue;
    if (seen++ == n) {
      point[0] = m.nodes[i].x;
      point[1] = m.nodes[i].y;
      point[2] = m.nodes[i].z;
      return 0;
    }
  }
  return -1;
}

int qd_obj_find(qd_handle_type *handle, const double *point, int *id, double *hit) {
  // Returns -1 for a bad handle or a null point, 0 for a miss and 1 for a hit. *id is set to 0
  // first, so it reads 0 on every path except a hit.
  if (id) *id = 0;
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !point) return -1;
  double x, y;
  toView(h, point, &x, &y);
  qd_object_record found = {};
  gm_point at = {};
  if (qd_pick_object(h, x, y, 1, 0, &found, &at) < 0) return 0;
  if (hit) {
    // In picture mode 1 the hit point reported is the point that was asked for, not the picked
    // point.
    const gm_point p = h->picture_mode == 1 ? gm_point{point[0], point[1], point[2]} : at;
    hit[0] = p.x;
    hit[1] = p.y;
    hit[2] = p.z;
  }
  if (id) *id = found.id;
  return 1;
}

int qd_obj_find_ex(qd_handle_type *handle, const double *point, short option, short pick_all,
                   int select, int *id) {
  if (id) *id = 0;
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  double x, y;
  // A null point uses the cursor position. Without a window, or if GetCursorPos fails, the pixel
  // (0,0) is used.
  if (point) {
    toView(h, point, &x, &y);
  } else {
    POINT c = {0, 0};
    if (h->window && GetCursorPos(&c)) ScreenToClient(h->window, &c);
    qd_pixel_to_view(h, c.x, c.y, &x, &y);
  }
  // select is truncated to short, so for example 0x10000 counts as not selecting.
  const bool selecting = static_cast<short>(select) != 0;
  qd_object_record found = {};
  gm_point at = {};
  const int index = qd_pick_object(h, x, y, option, pick_all, &found, &at);
  if (index < 0) {
    if (selecting) qd_selection_clear(h);
    return 0;
  }
  if (id) *id = found.id;
  if (!selecting) return 1;
  // When the object found is already the only selected object, the selection is left as it is.
  if (h->selection.count == 1 &&
      static_cast<qd_selection_item *>(qdarray_at(&h->selection, 0))->id == found.id) {
    return 1;
  }
  qd_selection_clear(h);
  qd_select_object(h, index, 1);
  return 1;
}

// ---- The temporary figure.

int qd_tmpfig_add(qd_handle_type *handle, const double *insertion, const double *x_direction,
                  const double *z_direction, const gm_model *model, int flags) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_object_record &figure = h->temporary_figure;
  // There is one temporary figure per handle; each call replaces it.
  qd_obj_record_free(&figure);
  makeSource(&figure, insertion, x_direction, z_direction, model);
  if (h->picture_mode != 1) {
    qd_build_object_picture(h, &figure, 0);
    // Bit 1 of flags paints the new figure at once.
    if ((flags & 1) && paintable(h, figure)) qd_redraw_object(h, &figure, QD_PAINT_NORMAL);
  }
  return 0;
}

int qd_tmpfig_delete(qd_handle_type *handle, int flags) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_object_record &figure = h->temporary_figure;
  // Bit 1 of flags erases the figure from the screen before it is freed.
  if ((flags & 1) && paintable(h, figure)) qd_redraw_object(h, &figure, QD_PAINT_ERASE);
  qd_obj_record_free(&figure);
  return 0;
}

// ---- Bitmaps.

int qd_add_bmp(qd_handle_type *handle, int id, int type, const unsigned char *bytes, int length) {
  // The type must be 0 or 1, and the data must be non-empty.
  if (!bytes || length <= 0 || (type != 0 && type != 1)) return -1;
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  int position = id != 0 ? qd_bitmap_index(h, id, nullptr) : -1;
  // id 0 takes one more than the largest stored id. For example, stored ids 3 and 9 give 10, and
  // no stored bitmaps give 1.
  if (id == 0) {
    for (int i = 0; i < h->bitmaps.count; ++i) {
      const int stored = static_cast<qd_bitmap_record *>(qdarray_at(&h->bitmaps, i))->id;
      if (stored > id) id = stored;
    }
    ++id;
  }
  auto *data =
      static_cast<unsigned char *>(std::malloc(static_cast<size_t>(length) + kBitmapSlack));
  // When replacing an existing bitmap, its old data is freed before the new allocation is checked.
  // If that allocation failed, the entry is removed and -2 is returned.
  if (position >= 0) {
    auto *entry = static_cast<qd_bitmap_record *>(qdarray_at(&h->bitmaps, position));
    std::free(entry->data);
    entry->data = nullptr;
    if (!data) {
      qdarray_remove(&h->bitmaps, position);
      return -2;
    }
  }
  if (!data) return -2;
  std::memcpy(data, bytes, static_cast<size_t>(length));
  // The slack bytes after the copied data are zeroed.
  std::memset(data + length, 0, kBitmapSlack);
  qd_bitmap_record record = {};
  record.id = id;
  record.type = static_cast<unsigned char>(type);
  record.length = length;
  record.data = data;
  // A replacement reuses the entry's position in the store; a new id is appended.
  if (position >= 0) {
    *static_cast<qd_bitmap_record *>(qdarray_at(&h->bitmaps, position)) = record;
  } else if (qdarray_append(&h->bitmaps, &record) != 0) {
    std::free(data);
    return -2;
  }
  return id;
}

// Frees every stored bitmap of the handle.
int qd_release_bitmaps(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_bitmaps_free(h);
  return 0;
}
