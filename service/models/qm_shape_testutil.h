// Test helpers of the placed shapes: a model read from a stream whose
// objects are evaluated and built one by one, and their reference points as
// text.
#pragma once

#include <string>

#include "qm_formula.h"
#include "qm_objects.h"
#include "qm_stream_testutil.h"

// "(1,2,3) (4,5,6)": the object's reference points.
std::string qmRefpointsText(qm_object* o);

struct QmShapeModel : QmReadModel {
  using QmReadModel::QmReadModel;
  // Binds the object's formulas and runs its evaluate operation: its result,
  // or -2 when binding failed.
  int evaluate(int id, const qm_value_table* table = nullptr);
  // Prepares (stored values into current ones), then evaluates.
  int update(int id);
  // "rc: nodes" of the object's build into an empty picture.
  std::string build(int id);
};
