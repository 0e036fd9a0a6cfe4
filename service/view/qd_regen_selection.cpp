// The operations on the selected objects of the current table that change,
// copy, move or paint their pictures: select and deselect, prune, delete,
// move and transform, copies for undo, the drag outline and drag model, the
// selection's box.
#include <cstring>

#include "gm_builders.h"
#include "gm_edge_convert.h"
#include "gm_model.h"
#include "gm_settings.h"
#include "gm_transform.h"
#include "qd_regen.h"
#include "qd_regen_seams.h"
#include "win32.h"

namespace {

// Host callback code asked before a delete; a non-zero answer cancels the delete.
const int kDeleteCallback = 110;
const double kEmpty = 1e300;
// Indices into drag_pictures: the outline that is painted, a copy of it, and extra geometry
// appended to both.
enum { kDragOutline = 0, kDragDisplay = 1, kDragExtra = 2 };

qd_object_table *currentTable(qd_handle_type *h) {
  // A null table makes every selection operation do nothing or answer -1.
  if (h->active_table < 0 || h->active_table >= QD_TABLE_COUNT) return nullptr;
  return &h->tables[h->active_table];
}

qd_selection_item *entry(qd_handle_type *h, int i) {
  return static_cast<qd_selection_item *>(qdarray_at(&h->selection, i));
}

// The record of selection entry i, null when its index is out of range.
qd_object_record *selected(qd_handle_type *h, int i) {
  qd_object_table *t = currentTable(h);
  const qd_selection_item *e = entry(h, i);
  // Also null when the entry itself is missing.
  if (!t || !e || e->index < 0 || e->index >= t->count) return nullptr;
  return &t->records[e->index];
}

// Searches from the end, so when ids repeat the last record wins.
int findFromLast(const qd_object_table *t, int id) {
  for (int i = t->count - 1; i >= 0; --i) {
    if (t->records[i].id == id) return i;
  }
  return -1;
}

int selectionPosition(qd_handle_type *h, int id) {
  for (int i = 0; i < h->selection.count; ++i) {
    if (entry(h, i)->id == id) return i;
  }
  return -1;
}

void invalidate(qd_handle_type *h, bool erase) {
  // Does nothing without a window; erase asks for the background to be cleared.
  if (h->window) InvalidateRect(h->window, nullptr, erase ? TRUE : FALSE);
}

// A deep copy of a record: its fields and its three models.
bool copyRecord(const qd_object_record &from, qd_object_record *to) {
  *to = from;
  std::memset(&to->world, 0, sizeof to->world);
  std::memset(&to->picture, 0, sizeof to->picture);
  std::memset(&to->picture2, 0, sizeof to->picture2);
  return gm_model_append_model(&to->world, &from.world) == 0 &&
         gm_model_append_model(&to->picture, &from.picture) == 0 &&
         gm_model_append_model(&to->picture2, &from.picture2) == 0;
}

void freeCopies(qdarray *list) {
  for (int i = 0; i < list->count; ++i) {
    qd_obj_record_free(static_cast<qd_object_record *>(qdarray_at(list, i)));
  }
  // The count is reset after each record's own models are freed.
  list->count = 0;
}

void emptyModel(gm_model *m) {
  gm_model_release(m);
  std::memset(m, 0, sizeof *m);
}

}  // namespace

int qd_select_object(qd_handle_type *h, int n, int repaint) {
  qd_object_table *t = currentTable(h);
  // Answers -1 when there is no table or n is out of range.
  if (!t || n < 0 || n >= t->count) return -1;
  qd_object_record &o = t->records[n];
  // The highlight and repaint happen even when the object is already selected; only the append is
  // skipped then.
  o.highlight = 1;
  if (repaint && h->window) {
    // Face pictures invalidate the whole window; line pictures redraw just the object.
    if (h->picture_mode == 1) {
      invalidate(h, false);
    } else {
      qd_redraw_object(h, &o, 0);
    }
  }
  const int at = selectionPosition(h, o.id);
  if (at >= 0) return at;
  const qd_selection_item item = {o.id, n};
  // A new entry keeps both the id and the table index.
  return qdarray_append(&h->selection, &item);
}

void qd_deselect_object(qd_handle_type *h, int n) {
  qd_object_table *t = currentTable(h);
  if (!t || n < 0 || n >= t->count) return;
  qd_object_record &o = t->records[n];
  o.highlight = 0;
  // Unlike qd_select_object, this always repaints when there is a window.
  if (h->window) {
    if (h->picture_mode == 1) {
      invalidate(h, false);
    } else {
      qd_redraw_object(h, &o, 4);
    }
  }
  const int at = selectionPosition(h, o.id);
  if (at >= 0) qdarray_remove(&h->selection, at);
}

// Re-resolves every entry by id after the table changed. With entries {7, 9} and only id 9 left,
// at index 2, entry 7 is removed, i stays 0, and entry 9 gets index 2.
void qd_prune_selection(qd_handle_type *h) {
  qd_object_table *t = currentTable(h);
  if (!t) return;
  int i = 0;
  while (i < h->selection.count) {
    qd_selection_item *e = entry(h, i);
    const int index = findFromLast(t, e->id);
    if (index < 0) {
      qdarray_remove(&h->selection, i);  // the same position again
      continue;
    }
    e->index = index;
    ++i;
  }
}

// On -1, *flags holds the OR of the entries read before the bad one, as qd_selection_flags
// promises.
int qd_selection_flags(qd_handle_type *h, short *flags) {
  *flags = 0;
  if (!currentTable(h)) return -1;
  for (int i = 0; i < h->selection.count; ++i) {
    const qd_object_record *o = selected(h, i);
    if (!o) return -1;
    *flags = static_cast<short>(*flags | o->flags);
  }
  return 0;
}

void qd_delete_selection(qd_handle_type *h) {
  // The host may veto the delete before anything changes.
  if (h->host_callback && h->host_callback(h, kDeleteCallback, 0, 0) != 0) return;
  qd_object_table *t = currentTable(h);
  if (!t) return;
  for (int i = 0; i < h->selection.count; ++i) {
    // Each record is found by id, not by its stored index, so earlier removals in the loop do not
    // change which record is found.
    const int index = findFromLast(t, entry(h, i)->id);
    if (index >= 0) qd_obj_remove_at(h, index);
  }
  // The selection is emptied and the pictures marked stale for the next regeneration; line
  // pictures also erase the background.
  h->selection.count = 0;
  h->pictures_valid = 0;
  invalidate(h, h->picture_mode != 1);
}

// Moves the world model; with a window, a line picture is rebuilt at once as a poly picture (no
// hidden-line pass), while face pictures invalidate the window once per object.
void qd_move_selection(qd_handle_type *h, const gm_vector *v) {
  for (int i = 0; i < h->selection.count; ++i) {
    qd_object_record *o = selected(h, i);
    if (!o) continue;
    gm_model_move(&o->world, v->x, v->y, v->z);
    if (!h->window) continue;
    if (h->picture_mode == 1) {
      invalidate(h, false);
    } else {
      qd_build_object_picture(h, o, 1);
    }
  }
}

// Same path as qd_move_selection, with a coordinate transform instead of a move.
void qd_transform_selection(qd_handle_type *h, const gm_cs *cs) {
  for (int i = 0; i < h->selection.count; ++i) {
    qd_object_record *o = selected(h, i);
    if (!o) continue;
    gm_model_trans_to_cs(&o->world, cs);
    if (!h->window) continue;
    if (h->picture_mode == 1) {
      invalidate(h, false);
    } else {
      qd_build_object_picture(h, o, 1);
    }
  }
}

// Empties the list first. Answers the selection count, which can exceed the copies made: stale
// entries are skipped and a failed append stops the loop.
int qd_copy_selection(qd_handle_type *h, qdarray *list) {
  freeCopies(list);
  for (int i = 0; i < h->selection.count; ++i) {
    const qd_object_record *o = selected(h, i);
    if (!o) continue;
    qd_object_record copy;
    copyRecord(*o, &copy);
    if (qdarray_append(list, &copy) != 0) {
      qd_obj_record_free(&copy);  // the list is emptied by the failed append
      break;
    }
  }
  return h->selection.count;
}

void qd_restore_selection(qd_handle_type *h, const qdarray *list) {
  // Pairs entry i with saved item i and restores only when the ids match, so after a skipped copy
  // the later pairs mismatch and are left alone.
  for (int i = 0; i < h->selection.count && i < list->count; ++i) {
    qd_object_record *o = selected(h, i);
    const auto *saved = static_cast<const qd_object_record *>(qdarray_at(list, i));
    if (!o || saved->id != entry(h, i)->id) continue;
    // The record's own models are freed before the saved copy replaces them.
    qd_obj_record_free(o);
    copyRecord(*saved, o);
  }
}

// The outline is every selected picture plus the extra geometry; the display model is a copy of
// that outline.
void qd_build_drag_outline(qd_handle_type *h) {
  gm_model *outline = &h->drag_pictures[kDragOutline];
  emptyModel(outline);
  emptyModel(&h->drag_pictures[kDragDisplay]);
  for (int i = 0; i < h->selection.count; ++i) {
    const qd_object_record *o = selected(h, i);
    if (o) gm_model_append_model(outline, &o->picture);
  }
  gm_model_append_model(outline, &h->drag_pictures[kDragExtra]);
  gm_model_append_model(&h->drag_pictures[kDragDisplay], outline);
}

// Rebuilt from world models on each call: each copy goes through cs, then into the view unless in
// plan view, and becomes a poly picture without detail flags. The extra geometry gets only cs, and
// the display model is left as it was.
void qd_build_drag_model(qd_handle_type *h, const gm_cs *cs) {
  gm_model *outline = &h->drag_pictures[kDragOutline];
  emptyModel(outline);
  for (int i = 0; i < h->selection.count; ++i) {
    const qd_object_record *o = selected(h, i);
    if (!o) continue;
    gm_model copy = {};
    if (gm_model_append_model(&copy, &o->world) != 0) {
      gm_model_release(&copy);  // the kernel has warned "Out of memory"
      continue;
    }
    gm_model_trans_to_cs(&copy, cs);
    if (!h->plan_view) gm_model_trans_to_cs(&copy, &h->view_cs);
    gm_model picture = {};
    if (o->flags & QD_OBJ_SELF_HIDDEN) {
      gm_model_create_selfhided_edgepic(&copy, &h->eye, &picture, 0, QD_LINE_INVISIBLE);
    } else {
      gm_model_create_edgepic(&copy, &h->eye, &picture, 0);
    }
    gm_edgepic_to_polypic(&picture, h->arc_step);
    gm_model_append_model(outline, &picture);
    gm_model_release(&picture);
    gm_model_release(&copy);
  }
  gm_model extra = {};
  if (gm_model_append_model(&extra, &h->drag_pictures[kDragExtra]) == 0) {
    gm_model_trans_to_cs(&extra, cs);
    gm_model_append_model(outline, &extra);
  }
  gm_model_release(&extra);
}

void qd_release_drag_models(qd_handle_type *h) {
  // Empties all three, the extra geometry too.
  for (gm_model &m : h->drag_pictures) emptyModel(&m);
}

void qd_paint_drag_model(qd_handle_type *h, int mode) {
  if (!h->window) return;
  if (h->picture_mode == 1) {
    invalidate(h, false);
    return;
  }
  // Only the outline model is painted.
  qd_paint_picture_on_window(h, &h->drag_pictures[kDragOutline], mode, 0);
}

void qd_paint_selection(qd_handle_type *h, int mode) {
  if (!h->window) return;
  if (h->picture_mode == 1) {
    invalidate(h, false);
    return;
  }
  for (int i = 0; i < h->selection.count; ++i) {
    const qd_object_record *o = selected(h, i);
    if (!o) continue;
    // Mode 4 paints each picture in mode 1, then in mode 0.
    if (mode == 4) {
      qd_paint_picture_on_window(h, &o->picture, 1, o->highlight);
      qd_paint_picture_on_window(h, &o->picture, 0, o->highlight);
    } else {
      qd_paint_picture_on_window(h, &o->picture, mode, o->highlight);
    }
  }
}

void qd_selection_box(qd_handle_type *h, gm_point *min, gm_point *max) {
  gm_model all = {};
  for (int i = 0; i < h->selection.count; ++i) {
    const qd_object_record *o = selected(h, i);
    if (!o) continue;
    // Face models are built from world models; line pictures are converted back from view
    // coordinates, so the box is in world coordinates in both modes.
    if (h->picture_mode == 1) {
      gm_model_create_facemodel(&o->world, &all, 0);
    } else {
      gm_model_append_model(&all, &o->picture);
    }
  }
  if (h->picture_mode != 1) gm_model_trans_from_cs(&all, &h->view_cs);
  gm_point bmin = {kEmpty, kEmpty, kEmpty}, bmax = {-kEmpty, -kEmpty, -kEmpty};
  gm_model_get_bounding_box(&all, &bmin, &bmax);
  gm_model_release(&all);
  // With no measured node both corners are the origin, so the centre is the origin too.
  if (bmin.x > bmax.x) bmin = bmax = gm_point{0.0, 0.0, 0.0};
  *min = bmin;
  *max = bmax;
}

void qd_selection_centre(qd_handle_type *h, gm_point *centre) {
  gm_point min, max;
  qd_selection_box(h, &min, &max);
  *centre = gm_point{(min.x + max.x) / 2.0, (min.y + max.y) / 2.0, (min.z + max.z) / 2.0};
}
