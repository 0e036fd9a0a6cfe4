/*
 * Lets tests make object type 301 build a chosen picture, and supplies a box builder and a loader
 * that puts one such object into a geometry.
 */
#include "CQ3dGeometry_testutil.h"

#include "gm_box.h"
#include "qm_export_testutil.h"
#include "qm_object_types.h"

namespace {

// Shared by every live Q3dTestType; while it is null the hook builds nothing and answers 0.
Q3dPictureBuilder q3dBuilder = nullptr;

int q3dBuild(qm_object *, gm_model *picture, pemlox_datatype *) {
  return q3dBuilder ? q3dBuilder(picture) : 0;
}

void q3dFill(qm_handler_set *ops) { ops->build = q3dBuild; }

}  // namespace

Q3dTestType::Q3dTestType(Q3dPictureBuilder builder) : previousBuilder_(q3dBuilder) {
  q3dBuilder = builder;
  previousFill_ = qm_object_type_set_fill(301, q3dFill);
}

// Restores in the reverse order of the constructor, so nested instances unwind back to the outer
// builder.
Q3dTestType::~Q3dTestType() {
  qm_object_type_set_fill(301, previousFill_);
  q3dBuilder = previousBuilder_;
}

int q3dCornerBox(gm_model *picture) {
  const gm_point centre = {50, 25, 10};
  const gm_vector x = {1, 0, 0}, z = {0, 0, 1};
  // The centre (50, 25, 10) with lengths 100, 50 and 20 spans 0 to 100, 0 to 50 and 0 to 20.
  return gm_box(picture, &centre, &x, &z, 100, 50, 20, 1, 0);
}

bool q3dLoadOneObjectModel(CQ3dGeometry &geometry) {
  QmStream stream;
  stream.header();
  const std::vector<unsigned char> bytes = stream.bytes();
  CQbStreamBuffer buffer;
  buffer.copyDataFrom(bytes.data(), (long)bytes.size());
  if (!geometry.setPemlox(buffer)) return false;
  return qmAddBox(geometry.qm().qmHandle(), 900001) != nullptr;
}
