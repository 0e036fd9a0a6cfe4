// The operation entries of the primitives (internal): each primitive's file
// defines its entry, gm_primitive_catalogue.cpp registers them all.
#pragma once

#include "gm_primitive_dispatch.h"

extern const GmPrimitiveOps gmPfaceOps;
extern const GmPrimitiveOps gmSectorFaceOps;
extern const GmPrimitiveOps gmSegmentFaceOps;
extern const GmPrimitiveOps gmRingSectorFaceOps;
extern const GmPrimitiveOps gmPolyarcFaceOps;
extern const GmPrimitiveOps gmArcFaceOps;
extern const GmPrimitiveOps gmBoxOps;
extern const GmPrimitiveOps gmBallOps;
extern const GmPrimitiveOps gmCductOps;
extern const GmPrimitiveOps gmBallsegOps;
extern const GmPrimitiveOps gmRcreductionOps;
extern const GmPrimitiveOps gmCpCollarOps;
extern const GmPrimitiveOps gmTorusOps;
extern const GmPrimitiveOps gmCfaceOps;
extern const GmPrimitiveOps gmCreductionOps;
extern const GmPrimitiveOps gmNutOps;
extern const GmPrimitiveOps gmElbowOps;
extern const GmPrimitiveOps gmCcCollarOps;
extern const GmPrimitiveOps gmSkinOps;
extern const GmPrimitiveOps gmSkinPathOps;

// Enters every primitive of the catalogue into the kernel's dispatch table;
// done once when the library loads, again by tests that changed the table.
void gmRegisterPrimitives();
