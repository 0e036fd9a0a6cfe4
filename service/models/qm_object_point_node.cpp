// The point node (331): one node of a chosen kind at a point.
#include "gm_model.h"
#include "qm_object_steps.h"
#include "qm_object_types.h"
#include "qm_read_attrs.h"
#include "qm_reference_objects.h"

namespace {

#pragma pack(push, 1)
// PointNode begins with a qm_point_object, so the shared one-refpoint helpers, which cast the
// object to qm_point_object, find its position at the start. Packing keeps the fields back to back
// without padding.
struct PointNode {
  qm_point_object point;      // the one reference point and 1451
  short kind;                 // 1101 (default 1)
  qm_formula_slot condition;  // 1510
};
#pragma pack(pop)

PointNode* node(qm_object* o) { return reinterpret_cast<PointNode*>(o); }

void nodeRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_read_common_attrs(o, db, rec, 0);
  gm_point p;
  qm_read_point_attr(db, rec, 1451, &p);
  node(o)->point.stored_position = p;
  node(o)->kind = qm_read_short_attr(db, rec, 1101, 1);
  qm_read_formula_attr(db, rec, 1510, &node(o)->condition);
}

void nodeTransform(qm_object* o, const gm_cs* cs, int inverse) {
  qm_transform_point(&node(o)->point.position, cs, inverse);
}

int nodeEvaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  // Only the condition formula is evaluated, which matches slot_count 1 in qm_fill_point_node.
  // Evaluation itself always returns 0.
  o->suppressed = qm_condition_suppresses(owner, &node(o)->condition, table);
  return 0;
}

// No colour or material: the node alone.
int nodeBuild(qm_object* o, gm_model* picture, pemlox_datatype*) {
  const gm_point p = node(o)->point.position;
  gm_node n;
  // The node uses the working position. Prepare sets it from stored_position, and translate and
  // transform then move it, so the build reflects every placement step.
  gm_node_init(&n, node(o)->kind, 1, p.x, p.y, p.z);
  gm_model_append_node(picture, &n);
  return 0;
}

}  // namespace

// Prepare copies stored_position to position, translate and nodeTransform move that copy, evaluate
// decides suppression from the condition, and build emits the single node.
void qm_fill_point_node(qm_handler_set* ops) {
  ops->record_size = sizeof(PointNode);
  ops->slot_count = 1;
  ops->read = nodeRead;
  ops->refpoint_count = qm_one_refpoint_count;
  ops->refpoints = qm_one_refpoint;
  ops->prepare = qm_one_refpoint_prepare;
  ops->translate = qm_one_refpoint_translate;
  ops->transform = nodeTransform;
  ops->evaluate = nodeEvaluate;
  ops->build = nodeBuild;
}
