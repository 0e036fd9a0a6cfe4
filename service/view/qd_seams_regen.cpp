// Stand-ins of the picture regeneration and the selection's pictures
// (qd_seams.h) until the regeneration stands; delete this file when it
// lands (its qd_regen*.cpp define each of these).
//
// Until then an object's picture is its source model in view coordinates
// (the edge picture of a line model without hidden lines), the boxes are
// the pictures' node boxes united with the limits, and the selection keeps
// its ids and marks.
#include <algorithm>
#include <cstring>

#include "gm_cs.h"
#include "gm_model.h"
#include "gm_transform.h"
#include "qd_paint.h"
#include "qd_seams.h"

namespace {

// The first point sets both corners, and later points only widen them. Callers start with first =
// 1 and read it afterwards to learn whether any point arrived.
void extend(gm_point *min, gm_point *max, const gm_point &p, int *first) {
  if (*first) {
    *min = *max = p;
    *first = 0;
    return;
  }
  min->x = std::min(min->x, p.x);
  min->y = std::min(min->y, p.y);
  min->z = std::min(min->z, p.z);
  max->x = std::max(max->x, p.x);
  max->y = std::max(max->y, p.y);
  max->z = std::max(max->z, p.z);
}

// Boxes are stored as min x, y, z and then max x, y, z.
void storeBox(double *box, const gm_point &min, const gm_point &max) {
  const double values[6] = {min.x, min.y, min.z, max.x, max.y, max.z};
  std::memcpy(box, values, sizeof values);
}

qd_object_table &active(qd_handle_type *h) { return h->tables[h->active_table]; }

}  // namespace

void qd_build_object_picture(qd_handle_type *h, qd_object_record *object, int) {
  gm_model_release(&object->picture);
  gm_model_release(&object->picture2);
  // Hidden or empty objects keep both pictures released and empty.
  if (object->hidden || object->world.count == 0) return;
  gm_model_append_model(&object->picture, &object->world);
  // Picture mode 1 and plan views keep world coordinates; every other picture is moved into the
  // view system.
  if (h->picture_mode != 1 && !h->plan_view) gm_model_trans_to_cs(&object->picture, &h->view_cs);
}

void qd_picture_view_box(qd_handle_type *, const gm_model *picture, gm_point *min, gm_point *max,
                         int *first) {
  for (int i = 0; i < picture->count; ++i) {
    const gm_node &n = picture->nodes[i];
    extend(min, max, gm_point{n.x, n.y, n.z}, first);
  }
}

// Unites the node boxes of all pictures in all tables into an objects' box, and the eight limit
// corners, taken into the view system, into a limits box. picture_extents gets the objects' box,
// or the limits box when no picture has nodes. drawing_extents gets the union of the two boxes.
void qd_compute_view_extents(qd_handle_type *h) {
  gm_point min = {}, max = {};
  int first = 1;
  for (qd_object_table &t : h->tables) {
    for (int k = 0; k < t.count; ++k) {
      if (t.records[k].picture.count > 0)
        qd_picture_view_box(h, &t.records[k].picture, &min, &max, &first);
    }
  }
  const bool objects = first == 0;
  gm_point lmin = {}, lmax = {};
  int lfirst = 1;
  for (int corner = 0; corner < 8; ++corner) {
    const gm_point p = {h->limits[(corner & 1) ? 3 : 0], h->limits[(corner & 2) ? 4 : 1],
                        h->limits[(corner & 4) ? 5 : 2]};
    gm_point v = p;
    if (!h->plan_view) gm_point_trans_to_cs(&p, &h->view_cs, &v);
    extend(&lmin, &lmax, v, &lfirst);
  }
  if (!objects) {
    min = lmin;
    max = lmax;
  }
  storeBox(h->picture_extents, min, max);
  if (objects) {
    // first is 0 here, so both limit corners only widen the objects' box.
    extend(&min, &max, lmin, &first);
    extend(&min, &max, lmax, &first);
  }
  storeBox(h->drawing_extents, min, max);
}

void qd_compute_world_extents(qd_handle_type *h) {
  // A fixed box of ±1000 with its half-diagonal sqrt(3) * 1000 as the radius, whatever the objects
  // are.
  const double box[6] = {-1000.0, -1000.0, -1000.0, 1000.0, 1000.0, 1000.0};
  std::memcpy(h->picture_box, box, sizeof box);
  h->picture_centre = gm_point{0.0, 0.0, 0.0};
  h->picture_radius = 1732.0508075688772;
}

void qd_regenerate(qd_handle_type *h) {
  // The steps run in this order: pictures, then view extents, then the world box, then pruning.
  // Pruning runs before the flag is set, so indices are remapped on every rebuild.
  if (h->pictures_valid) return;
  for (qd_object_table &t : h->tables) {
    for (int k = 0; k < t.count; ++k) qd_build_object_picture(h, &t.records[k], 0);
  }
  qd_compute_view_extents(h);
  qd_compute_world_extents(h);
  qd_prune_selection(h);
  h->pictures_valid = 1;
}

void qd_move_all_pictures(qd_handle_type *h, double dx, double dy, double dz) {
  for (qd_object_table &t : h->tables) {
    // Only the world models move; the regeneration then rebuilds pictures and extents from them.
    for (int k = 0; k < t.count; ++k) gm_model_move(&t.records[k].world, dx, dy, dz);
  }
  h->pictures_valid = 0;
  qd_regenerate(h);
}

int qd_select_object(qd_handle_type *h, int index, int repaint) {
  qd_object_table &t = active(h);
  if (index < 0 || index >= t.count) return -1;
  qd_object_record &r = t.records[index];
  // The highlight is set, and a repaint is possible, even when the id is already selected; then
  // its existing position is returned instead of a duplicate.
  r.highlight = 1;
  if (repaint && h->window) qd_redraw_object(h, &r, QD_PAINT_NORMAL);
  for (int i = 0; i < h->selection.count; ++i) {
    if (static_cast<qd_selection_item *>(qdarray_at(&h->selection, i))->id == r.id) return i;
  }
  const qd_selection_item item = {r.id, index};
  return qdarray_append(&h->selection, &item);
}

void qd_deselect_object(qd_handle_type *h, int index) {
  qd_object_table &t = active(h);
  if (index < 0 || index >= t.count) return;
  t.records[index].highlight = 0;
  if (h->window) qd_redraw_object(h, &t.records[index], QD_PAINT_DESELECT);
  for (int i = 0; i < h->selection.count; ++i) {
    // Only the first entry with the record's id is removed.
    if (static_cast<qd_selection_item *>(qdarray_at(&h->selection, i))->id == t.records[index].id) {
      qdarray_remove(&h->selection, i);
      return;
    }
  }
}

void qd_prune_selection(qd_handle_type *h) {
  qd_object_table &t = active(h);
  for (int i = 0; i < h->selection.count;) {
    auto *item = static_cast<qd_selection_item *>(qdarray_at(&h->selection, i));
    int found = -1;
    // Searches from the newest record, so an id held by several records maps to the highest index.
    for (int k = t.count - 1; k >= 0 && found < 0; --k) {
      if (t.records[k].id == item->id) found = k;
    }
    if (found < 0) {
      // i advances only when an entry is kept, because a removal shifts the later entries down.
      qdarray_remove(&h->selection, i);
    } else {
      item->index = found;
      ++i;
    }
  }
}

void qd_paint_selection(qd_handle_type *h, int mode) {
  if (!h->window) return;
  qd_object_table &t = active(h);
  for (int i = 0; i < h->selection.count; ++i) {
    const int index = static_cast<qd_selection_item *>(qdarray_at(&h->selection, i))->index;
    // Indices outside the table are skipped rather than painted.
    if (index >= 0 && index < t.count) qd_redraw_object(h, &t.records[index], mode);
  }
}

void qd_selection_box(qd_handle_type *h, gm_point *min, gm_point *max) {
  *min = *max = gm_point{0.0, 0.0, 0.0};
  int first = 1;
  qd_object_table &t = active(h);
  for (int i = 0; i < h->selection.count; ++i) {
    const int index = static_cast<qd_selection_item *>(qdarray_at(&h->selection, i))->index;
    if (index < 0 || index >= t.count) continue;
    const gm_model &m = t.records[index].world;
    for (int k = 0; k < m.count; ++k)
      extend(min, max, gm_point{m.nodes[k].x, m.nodes[k].y, m.nodes[k].z}, &first);
  }
}
