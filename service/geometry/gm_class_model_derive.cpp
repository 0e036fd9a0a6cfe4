// CGmModel: models derived from the own nodes, and edge-picture operations.
#include "CGmModel.h"
#include "gm_builders.h"
#include "gm_edge_convert.h"
#include "gm_model.h"

namespace {

// Degrees per radian, as edgePicToPolyPic converts its step.
const double kDegreesPerRadian = 57.29577951308232;

}  // namespace

// Runs the kernel deriver from this model into an empty gm_model, then replaces the own nodes
// through takeDerived; the result is true whatever the deriver produced.
bool CGmModel::derive(Deriver deriver, int flags) {
  gm_model derived = {nullptr, 0, 0};
  deriver(this, &derived, flags);
  takeDerived(derived);
  return true;
}

bool CGmModel::generateMeshModel(int flags) { return derive(gm_model_create_meshmodel, flags); }

bool CGmModel::generateDxfModel(int flags) { return derive(gm_model_create_dxfmodel, flags); }

bool CGmModel::generateFaceModel(int flags) { return derive(gm_model_create_facemodel, flags); }

bool CGmModel::generateSurfaceModel(int flags) {
  return derive(gm_model_create_surfacemodel, flags);
}

bool CGmModel::generateEdgePic(const CGmEye &eye, int flags, bool selfHide, short mode) {
  gm_model edges = {nullptr, 0, 0};
  // Only the self-hiding kernel call takes mode; the shadow output is nullptr, so only edges are
  // made.
  if (selfHide)
    gm_model_create_selfhided_edgepic_and_shadow(this, eye, &edges, nullptr, flags, mode);
  else
    gm_model_create_edgepic_and_shadow(this, eye, &edges, nullptr, flags);
  takeDerived(edges);
  return true;
}

bool CGmModel::generateShadow(const CGmEye &eye, int flags) {
  gm_model shadow = {nullptr, 0, 0};
  // The edges output is nullptr, so only the shadow is built, and it then replaces the own nodes.
  gm_model_create_edgepic_and_shadow(this, eye, nullptr, &shadow, flags);
  takeDerived(shadow);
  return true;
}

bool CGmModel::generateEdgePicAndShadow(const CGmEye &eye, CGmModel &shadow, int flags,
                                        bool selfHide, short mode) {
  // shadow is emptied first so the kernel writes into an empty model, while the edges replace this
  // model's nodes.
  shadow.reset();
  gm_model edges = {nullptr, 0, 0};
  if (selfHide)
    gm_model_create_selfhided_edgepic_and_shadow(this, eye, &edges, &shadow, flags, mode);
  else
    gm_model_create_edgepic_and_shadow(this, eye, &edges, &shadow, flags);
  takeDerived(edges);
  return true;
}

// True only when the kernel returns 0.
bool CGmModel::edgePicToPlanPic() { return gm_edgepic_to_planpic(this) == 0; }

bool CGmModel::edgePicToPolyPic(double step) {
  // The step comes in radians and the kernel takes degrees: 0.1 becomes about 5.73.
  return gm_edgepic_to_polypic(this, step * kDegreesPerRadian) == 0;
}

void CGmModel::changeLinetypes(short from, short to) { gm_model_change_linetype(this, from, to); }

void CGmModel::removeLinesOfType(short linetype) { gm_edgepic_remove_lines(this, linetype); }

void CGmModel::optimizeOrder() { gm_model_optimize_order(this); }

void CGmModel::orderByHiddens() { gm_edgepic_order_by_hidden(this); }
