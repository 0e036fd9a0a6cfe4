// Test helpers of the product picture: products whose model holds one
// object of a test type (301) that builds a hand-made picture.
#pragma once

#include "CQ3dGeometry.h"
#include "gm_types.h"
#include "qm_object_types.h"

// The picture that the test type builds.
typedef int (*Q3dPictureBuilder)(gm_model *picture);

// While alive, type 301 builds its picture with the builder (nested ones
// give the outer one back).
class Q3dTestType {
 public:
  explicit Q3dTestType(Q3dPictureBuilder builder);
  ~Q3dTestType();
  Q3dTestType(const Q3dTestType &) = delete;
  Q3dTestType &operator=(const Q3dTestType &) = delete;

 private:
  Q3dPictureBuilder previousBuilder_;
  qm_object_fill previousFill_;
};

// A box from (0, 0, 0) to (100, 50, 20).
int q3dCornerBox(gm_model *picture);
// Reads a model of one header record into the geometry and adds one object
// of type 301; false when the model cannot be read.
bool q3dLoadOneObjectModel(CQ3dGeometry &geometry);
