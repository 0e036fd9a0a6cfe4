/*
 * Implements the two curve-test assertions declared in the header, each building its gtest failure
 * message with gmPointText.
 */
#include "gm_curve_testutil.h"

#include <cmath>

#include "gm_testutil.h"

::testing::AssertionResult PointNear(const gm_point& p, const gm_point& q, double eps) {
  // The bound is inclusive and checked on each axis, so an offset of exactly eps in every
  // coordinate still passes.
  if (std::fabs(p.x - q.x) <= eps && std::fabs(p.y - q.y) <= eps && std::fabs(p.z - q.z) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << gmPointText(p) << " is not within " << eps << " of " << gmPointText(q);
}

::testing::AssertionResult AllFinite(const gm_point* pts, int n) {
  // Stops at the first point with a NaN or infinite coordinate; an n of zero or less succeeds
  // without reading pts.
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y) || !std::isfinite(pts[i].z))
      return ::testing::AssertionFailure() << "point " << i << " is " << gmPointText(pts[i]);
  return ::testing::AssertionSuccess();
}
