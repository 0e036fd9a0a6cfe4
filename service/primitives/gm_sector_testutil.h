// Test helpers of the circular faces: an edge picture as a short text of
// its elements, so that one assertion reads like the drawing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gm_testutil.h"
#include "gm_types.h"

// Elements joined by "; ": a polyline "line/<type> (x,y,z)-(x,y,z)..." and
// an arc "arc/<type> (x,y,z)->(x,y,z)" from its start to its end point, the
// coordinates rounded to 3 decimals. Other nodes are left out.
std::string gmEdgeText(const gm_model &edges);
// The same with each arc (of a plane z = const) as "arc/<type>
// <start>..<end>": the polar angles of its ends about its centre in whole
// degrees counter-clockwise from +x, the end above the start (an arc about
// -z shown as the same points taken about +z).
std::string gmEdgeDegrees(const gm_model &edges);

// An operation called with a node index of 0 on a model that ends inside
// the run: answers -1 and moves the index by `advance`.
using GmRunOp = std::function<int(int *)>;
void gmExpectIncompleteRun(const std::vector<GmRunOp> &ops, int advance);

// A model test with a shadow model beside the output, freed after each test,
// and eyes looking along a direction (made unit).
class GmFaceTest : public GmModelTest {
 protected:
  void TearDown() override;
  static gm_eyeinfo eye(double x, double y, double z);
  gm_model shadow = {};
};
