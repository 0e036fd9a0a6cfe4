// Test helpers of the solid primitives (box, duct, ball, ball segment): a
// fixture with a shadow model beside the kernel's source and output models,
// eyes from plain directions, and short summaries of what a model holds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gm_testutil.h"
#include "gm_types.h"

// An eye looking along the direction (made unit), up from the kernel's
// default.
gm_eyeinfo gmSolidEye(double x, double y, double z);
// How many nodes of the kind (and, with attr >= 0, of that attr) it holds.
int gmCountNodes(const gm_model &m, int kind, int attr = -1);
// gmModelTextRounded of the first n nodes.
std::string gmFirstNodes(const gm_model &m, int n);
// The kinds in order of first appearance with their counts: "1001:9 1003:9".
std::string gmKindCounts(const gm_model &m);

class GmSolidTest : public GmModelTest {
 protected:
  void TearDown() override;
  // Empties the output and the shadow model.
  void clearOutputs();
  // One operation on the source model from the node index it is given.
  using Operation = std::function<int(int *)>;
  // Runs each operation while every allocation fails, on outputs that hold
  // one owner node each and no room to spare: -2, the outputs unchanged.
  void expectOutOfMemory(const std::vector<Operation> &ops);
  gm_model shadow = {};
};
