// Block references (323): one of the model's drawing blocks inserted scaled,
// turned into the shape's frame and moved to its position.
#include <cstring>

#include "gm_cs.h"
#include "gm_model.h"
#include "gm_builders.h"
#include "gm_transform.h"
#include "qm_object_types.h"
#include "qm_read_attrs.h"
#include "qm_record_array.h"
#include "qm_shape_frame.h"

namespace {

const float kMinScale = 1e-4f;
const short kBlockNumberAttr = 1201;
const short kFirstModelPen = 1;
const short kLastModelPen = QM_PEN_COUNT;

// x, y and z scale, roll angle
const qm_shape_value kBlockRefValues[] = {
    {1301, 100.0f, 1.0f, 1511, kMinScale},
    {1302, 100.0f, 1.0f, 1512, kMinScale},
    {1303, 100.0f, 1.0f, 1513, kMinScale},
    {1305, 0.0f, 0.0f, 1530, 0},
};
// Read and evaluated as a line-drawn type: the pen only, and a pen formula.
const qm_shape_kind kBlockRef = {323, sizeof(int), 4, 3, kBlockRefValues, true};

int blockNumber(const qm_object* o) {
  int number;
  std::memcpy(&number, qm_shape_extra(const_cast<qm_object*>(o)), sizeof number);
  return number;
}

void blockRefRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_shape_read(o, db, rec, kBlockRef);
  const int number = qm_read_long_attr(db, rec, kBlockNumberAttr, 0);
  std::memcpy(qm_shape_extra(o), &number, sizeof number);
}

int blockRefRefpointCount(const qm_object*) { return 1; }

int blockRefRefpoints(const qm_object* o, gm_point* buffer) {
  buffer[0] = qm_shape_position(o);
  return 1;
}

const qm_block* findBlock(const pemlox_datatype* model, int number) {
  if (!model) return nullptr;
  for (int i = 0; i < model->blocks.count; ++i) {
    const qm_block* b = static_cast<const qm_block*>(qm_record_array_at(&model->blocks, i));
    if (b->number == number) return b;
  }
  return nullptr;
}

int blockRefBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  if (!picture) return -1;
  const qm_block* block = findBlock(model, blockNumber(o));
  if (!block || block->drawing.count == 0) return 0;  // nothing to insert
  gm_model work = {};
  gm_model_append_model(&work, &block->drawing);
  gm_model_scale(&work, qm_shape_value_at(o, kBlockRef, 0), qm_shape_value_at(o, kBlockRef, 1),
                 qm_shape_value_at(o, kBlockRef, 2));
  const short pen = o->effective_pen;
  if (pen >= kFirstModelPen && pen <= kLastModelPen) gm_model_change_linetype(&work, 0, pen);
  // The block's x, y and z axes go to d, w and the object's axis.
  gm_vector n, d, w;
  qm_shape_axes(o, kBlockRef, &n, &d, &w);
  const gm_point origin = {0, 0, 0};
  gm_cs turn;
  if (gm_cs_init(&turn, &origin, &d, &w, &n) == 0) gm_model_trans_from_cs(&work, &turn);
  const gm_point p = qm_shape_position(o);
  const gm_vector x = {1, 0, 0}, z = {0, 0, 1};
  gm_cs move;
  if (gm_cs_init(&move, &p, &x, nullptr, &z) == 0) gm_model_trans_from_cs(&work, &move);
  gm_model_append_model(picture, &work);
  gm_model_release(&work);
  return 0;
}

}  // namespace

void qm_fill_block_reference(qm_handler_set* ops) {
  qm_shape_ops<kBlockRef>::fill(ops);
  ops->read = blockRefRead;
  ops->refpoint_count = blockRefRefpointCount;
  ops->refpoints = blockRefRefpoints;
  ops->build = blockRefBuild;
}
