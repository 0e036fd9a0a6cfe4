// The kernel's one process-wide settings record (internal to the kernel).
//
// Filled with its defaults by Gm::initRuvekModule when the library loads;
// read by every kernel operation at each call, never locked.
#pragma once

#include "gm_settings.h"
#include "gm_types.h"

#pragma pack(push, 4)
struct gm_settings {
  short warningMode;  // nonzero: warnings without a callback show a message box
  gm_point origin;
  gm_vector xAxis, yAxis, zAxis;
  gm_vector negXAxis, negYAxis, negZAxis;
  short circleSegments;  // hide default: points per full circle
  double circleStep;     // 6.28318530717958 / circleSegments
  double equPoint;       // equal-point tolerance
  double equPoint2;      // its square
  double equAngle;       // equal-angle tolerance, radians
  double equAngleCos;
  double equAngleSin;  // computed as cos(pi/2 - angle)
  double planeSide;
  double planeSide2;
  double shadowMargin;
  double shadowMargin2;
  short hiddenLineType;
  double gap;
  double minLength;
  gm_eyeinfo planEye;
  gm_warning_fn warningCallback;
};
#pragma pack(pop)

// The record itself.
gm_settings &gmSettings();
