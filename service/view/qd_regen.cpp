// Picture regeneration: the pictures of every object for the picture mode
// (surface models for the face picture, edge pictures with shadow models and
// the mutual hidden-line pass for the line picture), then the extents.
#include <cstring>

#include "gm_builders.h"
#include "gm_edge_convert.h"
#include "gm_hide.h"
#include "gm_model.h"
#include "gm_transform.h"
#include "qd_regen.h"
#include "qd_regen_seams.h"

namespace {

// Added to a resolution word when detail_mode is set: a word of 0x12 becomes 0x112, and without
// detail mode it stays 0x12.
const int kDetailFlag = 0x100;
const short kRotationDragging = 2;

// Visits every record of every table, table by table and in record order, passing a reference so
// the visitor may change the record.
template <typename Visit>
void forEachObject(qd_handle_type *h, Visit visit) {
  for (qd_object_table &t : h->tables) {
    for (int i = 0; i < t.count; ++i) visit(t.records[i]);
  }
}

int detailFlags(const qd_handle_type *h, int word) {
  return word | (h->detail_mode ? kDetailFlag : 0);
}

// Zeroing after the release leaves count at 0, which later code (the shadow test, the extents
// loops) reads as an empty model.
void releaseModel(gm_model *m) {
  gm_model_release(m);
  std::memset(m, 0, sizeof *m);
}

// The edge picture of a line-picture copy (steps 4 and 5 of a picture).
void buildEdgePicture(qd_handle_type *h, qd_object_record *o, const gm_model *copy, int convert) {
  const int flags = detailFlags(h, h->resolution[1]);
  const bool rotating = qd_rotation_in_progress(h);
  const bool selfHidden = (o->flags & QD_OBJ_SELF_HIDDEN) != 0;
  // Shadow models are built only in picture mode 0, without rotation and with hide_mode 0. The
  // picture stays an edge picture unless convert is set, because the hidden-line pass hides it
  // first and converts every picture afterwards.
  if (h->picture_mode == 0 && !rotating && h->hide_mode == 0) {
    if (selfHidden) {
      // selfhide_mode 1 draws self-hidden edges with the hidden line type; any other value makes
      // them invisible.
      const short pen = h->selfhide_mode == 1 ? QD_LINE_HIDDEN : QD_LINE_INVISIBLE;
      gm_model_create_selfhided_edgepic_and_shadow(copy, &h->eye, &o->picture, &o->picture2,
                                                   flags, pen);
    } else {
      // A null shadow leaves picture2 empty, so no other object is ever compared against this one.
      gm_model *shadow = (o->flags & QD_OBJ_NO_SHADOW) ? nullptr : &o->picture2;
      gm_model_create_edgepic_and_shadow(copy, &h->eye, &o->picture, shadow, flags);
    }
    if (convert) gm_edgepic_to_polypic(&o->picture, h->arc_step);
    if (o->picture2.count > 0) gm_edgepic_hide_init_shadow(&o->picture2, &h->eye);
    return;
  }
  // Picture mode 2 or a running rotation gives the plain edge picture even to self-hidden objects,
  // and the picture always becomes a poly picture here.
  if (h->picture_mode != 2 && selfHidden && !rotating) {
    const short pen = h->selfhide_mode == 1 ? QD_LINE_HIDDEN : QD_LINE_INVISIBLE;
    gm_model_create_selfhided_edgepic(copy, &h->eye, &o->picture, flags, pen);
  } else {
    gm_model_create_edgepic(copy, &h->eye, &o->picture, flags);
  }
  gm_edgepic_to_polypic(&o->picture, h->arc_step);
}

}  // namespace

bool qd_rotation_in_progress(const qd_handle_type *h) {
  return h->zoom.rotate_mode == kRotationDragging;
}

void qd_regenerate(qd_handle_type *h) {
  if (h->pictures_valid == 1) return;
  qd_model_pens_free(h);
  // With convert 0, shadow-case pictures stay edge pictures until the hidden-line pass.
  forEachObject(h, [&](qd_object_record &o) { qd_build_object_picture(h, &o, 0); });
  // While rotating, or for a face picture, the snap candidates are emptied and neither the snap
  // rebuild nor the hidden-line pass runs.
  if (qd_rotation_in_progress(h) || h->picture_mode == 1) {
    h->osnap.candidates.count = 0;
  } else {
    qd_osnap_rebuild(h);
    if (h->hide_mode == 0) {
      // Runs only once every picture and shadow exists, since each picture is compared against the
      // others' shadows; the shadows are released right after.
      qd_hidden_line_pass(h);
      qd_release_shadow_models(h);
    }
  }
  qd_compute_view_extents(h);
  qd_compute_world_extents(h);
  qd_update_scroll_bars(h);
  if (!qd_rotation_in_progress(h)) qd_prune_selection(h);
  h->pictures_valid = 1;
}

void qd_build_object_picture(qd_handle_type *h, qd_object_record *o, int convert) {
  releaseModel(&o->picture);
  releaseModel(&o->picture2);
  // Both models are released first, so a hidden object, or one with an empty world model, ends
  // with empty pictures, which the extents code skips.
  if (o->hidden || o->world.count == 0) return;
  if (h->picture_mode == 1) {
    // Face pictures stay in world coordinates; with the GL text function on, every text gets
    // strokes, otherwise only stroke-font texts.
    gm_model_create_surfacemodel(&o->world, &o->picture, detailFlags(h, h->resolution[2]));
    qd_text_to_strokes(h, &o->world, &o->picture, qd_fnc_on(h, QD_FNC_GL_TEXT) ? 1 : 0);
    return;
  }
  // The copy keeps the world model free of text strokes and of the view transform.
  gm_model copy = {};
  gm_model_append_model(&copy, &o->world);
  qd_text_to_strokes(h, &o->world, &copy, 0);
  if (!h->plan_view) gm_model_trans_to_cs(&copy, &h->view_cs);
  buildEdgePicture(h, o, &copy, convert);
  gm_model_release(&copy);
}

void qd_hidden_line_pass(qd_handle_type *h) {
  forEachObject(h, [&](qd_object_record &o) {
    // Hidden and QD_OBJ_NOT_HIDDEN objects skip hiding, yet the second loop converts every
    // picture.
    if (!o.hidden && !(o.flags & QD_OBJ_NOT_HIDDEN)) qd_hide_object_picture(h, &o);
  });
  forEachObject(h, [&](qd_object_record &o) { gm_edgepic_to_polypic(&o.picture, h->arc_step); });
}

void qd_hide_object_picture(qd_handle_type *h, qd_object_record *o) {
  gm_hide_options options;
  gm_edgepic_hide_get_default_options(&options);
  if (o->flags & QD_OBJ_HIDDEN_INVISIBLE) options.hidden_linetype = QD_LINE_INVISIBLE;
  options.segments = h->resolution[0];
  gm_hide_context *context = gm_edgepic_hide_init(&o->picture, &h->eye, &options);
  if (!context) return;
  // Stops at the first shadow for which the kernel answers 2, skipping the object itself, hidden
  // objects and objects without a shadow.
  bool covered = false;
  forEachObject(h, [&](qd_object_record &other) {
    if (covered || &other == o || other.hidden || other.picture2.count == 0) return;
    covered = gm_edgepic_hide_cmp(context, &other.picture2) == 2;
  });
  gm_edgepic_hide_get_result(context, &o->picture);
}

void qd_release_shadow_models(qd_handle_type *h) {
  forEachObject(h, [&](qd_object_record &o) { releaseModel(&o.picture2); });
}

void qd_move_all_pictures(qd_handle_type *h, double dx, double dy, double dz) {
  forEachObject(h, [&](qd_object_record &o) {
    releaseModel(&o.picture);
    releaseModel(&o.picture2);
    gm_model_move(&o.world, dx, dy, dz);
  });
  // Cleared so that qd_regenerate rebuilds instead of returning at once.
  h->pictures_valid = 0;
  qd_regenerate(h);
}
