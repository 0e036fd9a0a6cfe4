// Creating and freeing objects, their formula slots, common attributes and
// the shared steps of evaluation and picture building.
#include <cstdlib>
#include <cstring>

#include "gm_model.h"
#include "qb_recbuf.h"
#include "qm_model_internal.h"
#include "qm_object_types.h"
#include "qm_objects.h"
#include "qm_warning.h"

namespace {

// Stream attribute ids of the common fields. kPictureFlagsKind is the node kind of the opening and
// closing picture-flag nodes.
const short kPenAttr = 1104;
const short kColourAttr = 1103;
const short kMaterialAttr = 1116;
const short kPictureFlagsKind = 1995;

// Slots are laid out backwards from the record's end: slot 0 is the last one, and slot i begins (i
// + 1) slot sizes before the end. Out-of-range indexes and a missing record size answer null.
qm_formula_slot* slotAt(qm_object* object, const qm_handler_set& ops, int index) {
  if (index < 0 || index >= ops.slot_count || ops.record_size <= 0) return nullptr;
  char* end = reinterpret_cast<char*>(object) + ops.record_size;
  return reinterpret_cast<qm_formula_slot*>(end - (index + 1) * sizeof(qm_formula_slot));
}

}  // namespace

qm_object* qm_alloc_object(int type, int size) {
  // calloc zeroes every field. The header checks below rely on this for colour[1], colour[2],
  // material, suppressed and next.
  qm_object* object = size >= static_cast<int>(sizeof(qm_object))
                          ? static_cast<qm_object*>(std::calloc(1, static_cast<size_t>(size)))
                          : nullptr;
  // A size too small for the header is reported with the same message as a failed allocation.
  if (!object) {
    qm_model_message("Out of memory");
    return nullptr;
  }
  object->type = static_cast<short>(type);
  object->pen = 1;
  object->effective_pen = 1;
  // The default colour is 255,0,0. Pen and effective pen are 1.
  object->colour[0] = 255;
  return object;
}

qm_object* qm_new_object(int type) {
  qm_handler_set ops;
  qm_object_ops(type, &ops);
  // A type's own create takes precedence over the generic record allocation.
  if (ops.create) return ops.create();
  if (ops.record_size > 0) return qm_alloc_object(type, ops.record_size);
  qm_model_message("Objtype size missing");
  return nullptr;
}

void qm_free_object(qm_object* object) {
  if (!object) return;
  const qm_handler_set ops = qm_handler_set_of(object);
  // A type's own free does the whole job. The generic steps below are skipped.
  if (ops.free) {
    ops.free(object);
    return;
  }
  // Without a size the slot positions are unknown. The object is reported and left allocated.
  if (ops.slot_count > 0 && ops.record_size <= 0) {
    qm_model_message("Objtype size missing");
    return;
  }
  // Slot formulas and the picture are released before the record itself, since slotAt reads inside
  // it.
  for (int i = 0; i < ops.slot_count; ++i) qm_fnc_free(slotAt(object, ops, i));
  gm_model_release(&object->picture);
  std::free(object);
}

qm_formula_slot* qm_object_slot(qm_object* object, int index) {
  if (!object) return nullptr;
  return slotAt(object, qm_handler_set_of(object), index);
}

void qm_read_common_attrs(qm_object* object, qbhandle db, qbrecbuf record, int colour_flag) {
  if (!object) return;
  short pen = 1;
  // A missing pen attribute gives pen 1. effective_pen is not touched here.
  if (!qbcopyatt(db, record, kPenAttr, nullptr, &pen, sizeof pen)) pen = 1;
  object->pen = pen;
  // With colour_flag 0, only the pen is read. Colour and material keep their values.
  if (!colour_flag) return;
  // The colour is three 16-bit values whose low bytes are R, G, B.
  short rgb[3] = {0, 0, 0};
  short count = 0;
  // A missing colour gives black. Only the low byte of each value is kept, so 0x1ff becomes 255.
  if (!qbcopyatt(db, record, kColourAttr, &count, rgb, sizeof rgb)) std::memset(rgb, 0, sizeof rgb);
  for (int i = 0; i < 3; ++i) object->colour[i] = static_cast<unsigned char>(rgb[i] & 0xff);
  short material = 0;
  // A missing material gives 0.
  if (!qbcopyatt(db, record, kMaterialAttr, nullptr, &material, sizeof material)) material = 0;
  object->material = material;
}

int qm_bind_object_formulas(HWND owner, qm_object* object, const qm_value_table* table) {
  if (!object) return -1;
  const qm_handler_set ops = qm_handler_set_of(object);
  // A type's own bind replaces the generic precompiling of every slot.
  if (ops.bind) return ops.bind(owner, object, table);
  int result = 0;
  for (int i = 0; i < ops.slot_count; ++i) {
    // Does not stop at a failure, so every slot is precompiled and all errors are reported. The
    // result is -1 if any failed.
    if (qm_fnc_precompile(owner, slotAt(object, ops, i), table) != 0) result = -1;
  }
  return result;
}

// first points to n consecutive slots, and values[i] belongs to first[i]. Because slots run
// backwards, first is the highest-index slot of the group.
int qm_eval_formula_slots(HWND owner, int n, qm_formula_slot* first, float* values,
                          const qm_value_table* table) {
  // n of zero or less does nothing and answers 0, even with null pointers.
  if (n > 0 && (!first || !values)) return -1;
  int result = 0;
  for (int i = 0; i < n; ++i) {
    if (first[i].count <= 0) continue;  // an empty formula keeps the value
    double x = 0;
    // A failing formula leaves its value unchanged and marks the result -1. The remaining slots
    // are still evaluated.
    if (qm_fnc_calc(owner, &first[i], table, &x) < 0) {
      result = -1;
    } else {
      values[i] = static_cast<float>(x);  // "no value" is 0
    }
  }
  return result;
}

int qm_build_object_geometry(qm_object* object, gm_model* picture, pemlox_datatype* model) {
  if (!object) return -1;
  const qm_handler_set ops = qm_handler_set_of(object);
  // Types without a build operation answer -1.
  return ops.build ? ops.build(object, picture, model) : -1;
}

int qm_open_picture_flags(qm_object* object, gm_model* picture) {
  if (!object || !picture) return 0;
  const qm_handler_set ops = qm_handler_set_of(object);
  const unsigned short flags = ops.picture_flags ? ops.picture_flags(object) : 0;
  // Only the top four bits count. Without them no node is added and the answer is 0.
  if ((flags & 0xf000) == 0) return 0;
  // Within each pair the first flag wins. As the tests show, 0x3000 gives 1, 0xc000 gives 4, and
  // 0xa000 gives 2 + 8 = 10.
  int value = flags & QM_PICFLAG_A ? 1 : flags & QM_PICFLAG_B ? 2 : 0;
  value += flags & QM_PICFLAG_C ? 4 : flags & QM_PICFLAG_D ? 8 : 0;
  gm_node node = {kPictureFlagsKind, static_cast<short>(value), 0, 0, 0};
  gm_model_append_node(picture, &node);
  // Answers 1 when a flag node was appended.
  return 1;
}

void qm_close_picture_flags(gm_model* picture) {
  gm_node node = {kPictureFlagsKind, 0, 0, 0, 0};
  // Appends the closing node with value 0. A null picture is ignored.
  if (picture) gm_model_append_node(picture, &node);
}

void qm_prepare_update(pemlox_datatype* model) {
  // Each update first restores every object's effective pen to its own pen, then lets the type's
  // prepare step run on the object.
  if (!qm_model_valid(model)) return;
  for (qm_object* o = model->objects; o; o = o->next) {
    o->effective_pen = o->pen;
    const qm_handler_set ops = qm_handler_set_of(o);
    if (ops.prepare) ops.prepare(o);
  }
}
