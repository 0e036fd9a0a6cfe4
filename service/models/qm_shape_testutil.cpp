/*
 * Builds the text and run helpers of the shape tests. Reference points are fetched into a point
 * list, printed as space-separated point texts, and the list is released. update resets the
 * effective pen, runs the handler's optional prepare step and then evaluate. evaluate binds the
 * object's formulas to the given value table, or to the model's own, before calling the handler's
 * evaluate.
 */
#include "qm_shape_testutil.h"

#include "gm_model.h"
#include "qm_object_types.h"

std::string qmRefpointsText(qm_object* o) {
  qm_point_list list = {};
  qm_get_refpoints(o, &list);
  std::string out;
  for (int i = 0; i < list.count; ++i) out += (i ? " " : "") + qmPointText(list.points[i]);
  qm_point_list_release(&list);
  return out;
}

int QmShapeModel::evaluate(int id, const qm_value_table* table) {
  qm_object* o = object(id);
  // -3 marks an id with no object, kept apart from -2 (binding failed) and from whatever the
  // handler's evaluate returns.
  if (!o) return -3;
  const qm_value_table* t = table ? table : &m->values;
  if (qm_bind_object_formulas(nullptr, o, t) != 0) return -2;
  return qm_handler_set_of(o).evaluate(nullptr, o, t);
}

int QmShapeModel::update(int id) {
  qm_object* o = object(id);
  if (!o) return -3;
  // The effective pen is reset from the stored pen before prepare and evaluate run.
  o->effective_pen = o->pen;
  const qm_handler_set ops = qm_handler_set_of(o);
  if (ops.prepare) ops.prepare(o);
  return evaluate(id);
}

std::string QmShapeModel::build(int id) {
  gm_model picture = {};
  // The return code goes ahead of the nodes, so a failed build still shows its code next to
  // whatever nodes were written.
  const int rc = qm_build_object_geometry(object(id), &picture, m);
  std::string out = std::to_string(rc) + ": " + qmNodesText(picture);
  gm_model_release(&picture);
  return out;
}
