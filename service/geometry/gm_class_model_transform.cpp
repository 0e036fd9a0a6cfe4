// CGmModel: whole-model transforms (the kernel's transforms always succeed).
#include "CGmModel.h"
#include "gm_transform.h"

// Each whole-model transform hands the model to the kernel and returns true; the result carries no
// kernel status.
bool CGmModel::transFrom(const CGmCoordSystem &cs) {
  gm_model_trans_from_cs(this, &cs);
  return true;
}

bool CGmModel::transTo(const CGmCoordSystem &cs) {
  gm_model_trans_to_cs(this, &cs);
  return true;
}

bool CGmModel::move(const CGmVector &v) {
  gm_model_move(this, v.x, v.y, v.z);
  return true;
}

bool CGmModel::scale(double sx, double sy, double sz) {
  gm_model_scale(this, sx, sy, sz);
  return true;
}

// Reflects every node in the plane through p with the given normal; a normal of (1,0,0) through
// the origin negates x.
bool CGmModel::mirror(const CGmPoint &p, const CGmVector &normal) {
  gm_model_mirror(this, &p, &normal);
  return true;
}
