// Test helpers of the round primitives (torus, circular face, cone
// reduction, nut), beside the solid primitives' (node counts): eyes with an
// up vector, the polylines of an edge picture, and a fixture with an
// edge-picture and a shadow model.
#pragma once

#include <vector>

#include "gm_solid_testutil.h"
#include "gm_testutil.h"
#include "gm_types.h"

namespace gm_round_test {

// An eye looking along dir (made unit) with the up vector (null: default).
gm_eyeinfo eyeAlong(double x, double y, double z, const gm_vector *up = nullptr);
// The node counts of the polylines (1001 ... 1003) in model order.
std::vector<int> polylineLengths(const gm_model &m);
// The points of the polyline that starts at node `first`.
std::vector<gm_point> polylinePoints(const gm_model &m, int first);
// The vertex counts of the occluder faces (501 runs) in model order.
std::vector<int> occluderSizes(const gm_model &m);
// The face flags (501 attr) in model order.
std::vector<int> occluderFlags(const gm_model &m);
double distance(const gm_point &a, const gm_point &b);

// A model test with the two outputs of an edge picture.
class RoundTest : public GmModelTest {
 protected:
  void TearDown() override;
  gm_model edges = {}, shadow = {};
};

}  // namespace gm_round_test
