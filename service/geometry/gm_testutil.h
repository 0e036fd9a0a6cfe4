// Test helpers of the geometry kernel: short texts of nodes, points and
// models so that one assertion reads like the expected geometry, and a
// fixture that starts every test from the library's defaults with warnings
// captured (never a message box).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gm_curve_constants_internal.h"
#include "gm_memory.h"
#include "gm_types.h"

// Axes, origin and angles that the kernel's tests share (the test programs
// compile several test files as one unit, so each name is defined once).
const gm_vector kX = {1, 0, 0}, kY = {0, 1, 0}, kZ = {0, 0, 1};
const gm_point kOrigin = {0, 0, 0};
const double kDeg = gm_curve::kPi / 180;  // with the kernel's own pi
const double kFullPi = 3.14159265358979323846;

// "2501/0 (1,2,3)": kind/attr (x,y,z), numbers in %.15g, -0 shown as 0.
std::string gmNodeText(const gm_node &n);
// The node's bytes as they travel on the wire, from offset `from` on for
// `count` bytes, in upper-case hex: "40 E2 01 00".
std::string gmNodeBytes(const gm_node &n, int from, int count);
// "(1,2,3)"
std::string gmPointText(const gm_point &p);
// The n points joined by " ": "(0,0,0) (1,0,0)".
std::string gmPointsText(const gm_point *pts, int n);
// The nodes of a model joined by "; ".
std::string gmModelText(const gm_model &m);
// The same with every coordinate rounded to 9 decimals, for results of
// trigonometry ("1021/0 (0,1,0)" rather than "(6.12323399573677e-17,1,0)").
std::string gmModelTextRounded(const gm_model &m);
// The columns of a system: "x(1,0,0) y(0,1,0) z(0,0,1) o(0,0,0) w(0,0,0,1)".
std::string gmCsText(const gm_cs &cs);

gm_node gmNode(short kind, short attr, double x = 0, double y = 0, double z = 0);

// Sets the kernel's equal-point tolerance, keeping its other tolerances.
void setPointTolerance(double t);

// Resets the kernel settings before and after each test and collects the
// warnings that reach the callback.
class GmKernelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  static std::vector<std::string> &warnings();
};

// Every reallocation of the kernel's allocator fails while one of these lives.
struct FailingAllocator {
  static void *fail(void *, size_t) { return nullptr; }
  FailingAllocator() : old(qb_set_realloc_for_test(fail)) {}
  ~FailingAllocator() { qb_set_realloc_for_test(old); }
  FailingAllocator(const FailingAllocator &) = delete;
  FailingAllocator &operator=(const FailingAllocator &) = delete;
  QbReallocFn old;
};

// A kernel test with a source and an output model, both freed after each
// test: load() fills the source from nodes and empties the output.
class GmModelTest : public GmKernelTest {
 protected:
  void TearDown() override;
  void load(const std::vector<gm_node> &nodes);
  gm_model src = {}, out = {};
};

// One row of a table of node writers: what it shows, the call on an empty
// model, its result and the dump (gmModelTextRounded) of what it appended.
struct GmWriteCase {
  const char *what;
  std::function<int(gm_model *)> write;
  int code;
  std::string dump;
};
// Runs every row on a fresh model and checks result and dump.
void gmExpectWrites(const std::vector<GmWriteCase> &cases);
