// The one place where the primitives enter the kernel's dispatch table: one
// line per primitive.
#include "gm_primitive_catalogue.h"

namespace {

const GmPrimitiveOps *const kCatalogue[] = {
    &gmPfaceOps,       &gmSectorFaceOps, &gmSegmentFaceOps, &gmRingSectorFaceOps, &gmPolyarcFaceOps,
    &gmArcFaceOps,     &gmBoxOps,        &gmBallOps,        &gmCductOps,          &gmBallsegOps,
    &gmRcreductionOps, &gmCpCollarOps,   &gmTorusOps,       &gmCfaceOps,          &gmCreductionOps,
    &gmNutOps,         &gmElbowOps,      &gmCcCollarOps,
    &gmSkinOps,
    &gmSkinPathOps,
};

struct LoadTimeRegistration {
  LoadTimeRegistration() { gmRegisterPrimitives(); }
} g_loadTimeRegistration;

}  // namespace

void gmRegisterPrimitives() {
  for (const GmPrimitiveOps *ops : kCatalogue) gmRegisterPrimitive(ops);
}
