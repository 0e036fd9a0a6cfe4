/*
 * Checks the storage and behaviour of CGmPointArray, CGmDoubleArray and CGmPointArrayArray. This
 * covers growth rules, giving storage up when growth fails or a count overflows, list editing, the
 * circle, arc and ellipse builders, measures, orientation and plane normals. Allocation is watched
 * or made to fail through qb_set_realloc_for_test, which installs a realloc function and returns
 * the one it replaces. Capacity is read straight from each object's bytes.
 */
#include "CGmPointArray.h"

#include <limits.h>
#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "CGmCoordSystem.h"
#include "gm_curve_testutil.h"
#include "gm_memory.h"
#include "gm_testutil.h"

namespace {

class GmClassPointArray : public GmKernelTest {
 protected:
  // The default realloc is restored so that a failing check cannot leave a failing allocator in
  // place for the next test.
  void TearDown() override {
    qb_set_realloc_for_test(nullptr);
    GmKernelTest::TearDown();
  }
};

// The capacity as the layout holds it (length, capacity, storage).
int capacityOf(const void *array) {
  // Reads the int at byte offset 4, after the length; the three list classes checked here all keep
  // that layout.
  int capacity;
  memcpy(&capacity, static_cast<const char *>(array) + 4, sizeof capacity);
  return capacity;
}

std::string pointsText(const CGmPointArray &a) {
  std::string s;
  for (int i = 0; i < a.length(); ++i) s += (i ? " " : "") + gmPointText(a[i]);
  return s;
}

CGmPointArray polygon(std::initializer_list<CGmPoint> points) {
  CGmPointArray a;
  for (const CGmPoint &p : points) a.append(p);
  return a;
}

int g_reallocCalls = 0;
QbReallocFn g_kernelRealloc = nullptr;
// Counts each call and then forwards it to the realloc that was installed before.
void *countingRealloc(void *block, size_t bytes) {
  ++g_reallocCalls;
  return g_kernelRealloc(block, bytes);
}
// Every allocation fails.
void *failingRealloc(void *, size_t) { return nullptr; }

TEST_F(GmClassPointArray, GrowthKeepsRoomForOneHundredMore) {
  CGmPointArray a;
  // A new list has no storage at all.
  EXPECT_EQ(capacityOf(&a), 0);
  EXPECT_EQ(a.arrayPtr(), nullptr);
  a.append(CGmPoint(1, 1, 1));
  // The first append makes room for 1 + 100.
  EXPECT_EQ(capacityOf(&a), 101);
  CGmPointArray ten;
  for (int i = 0; i < 10; ++i) ten.append(CGmPoint(i, 0, 0));
  a.append(ten);
  EXPECT_EQ(a.length(), 11);
  EXPECT_EQ(capacityOf(&a), 101);  // it fits
  std::vector<double> raw(3 * 200, 2.0);
  // 200 raw points exceed the 90 free slots, so capacity becomes 11 + 200 + 100 = 311.
  a.append(reinterpret_cast<const double(*)[3]>(raw.data()), 200);
  EXPECT_EQ(a.length(), 211);
  EXPECT_EQ(capacityOf(&a), 11 + 200 + 100);
  EXPECT_TRUE(a.preAlloc(100));  // fits
  EXPECT_EQ(capacityOf(&a), 311);
  // 101 is more than the 100 free slots, so capacity becomes 211 + 101 + 100 = 412.
  EXPECT_TRUE(a.preAlloc(101));
  EXPECT_EQ(capacityOf(&a), 211 + 101 + 100);
  // Appending itself doubles 211 points to 422, and the last point comes from the raw block of 2s.
  a.append(a);  // itself
  EXPECT_EQ(a.length(), 422);
  EXPECT_EQ(gmPointText(a[421]), "(2,2,2)");
  a.reset();
  EXPECT_EQ(a.length() + capacityOf(&a), 0);
  EXPECT_EQ(a.arrayPtr(), nullptr);
}

TEST_F(GmClassPointArray, AFailedGrowthGivesTheStorageUp) {
  CGmPointArray a = polygon({{1, 0, 0}, {2, 0, 0}});
  const CGmPointArray square = polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  CGmDoubleArray d;
  d.append(1.0);
  CGmPointArrayArray lists;
  for (int i = 0; i < 100; ++i) lists.append(square);
  qb_set_realloc_for_test(failingRealloc);
  // A failed growth frees everything: both the length and the capacity drop to 0.
  EXPECT_FALSE(a.preAlloc(200));
  EXPECT_EQ(a.length() + capacityOf(&a), 0);
  EXPECT_EQ(a.arrayPtr(), nullptr);
  EXPECT_FALSE(a.append(CGmPoint(1, 2, 3)));
  // Builders fail the same way and leave no points.
  EXPECT_FALSE(a.buildCircleXy(CGmPoint(), 1, 8));
  EXPECT_EQ(a.length(), 0);
  qb_set_realloc_for_test(nullptr);

  // Counts whose room does not fit 32 bits fail the same way.
  EXPECT_TRUE(a.append(CGmPoint(1, 2, 3)));
  // Room of 1 + INT_MAX + 100 does not fit an int, so the list is given up just as on a failed
  // allocation.
  EXPECT_FALSE(a.preAlloc(INT_MAX));
  EXPECT_EQ(a.length() + capacityOf(&a), 0);
  // INT_MAX - 50 points plus 100 of room overflow as well.
  EXPECT_FALSE(a.buildCircleXy(CGmPoint(), 1, INT_MAX - 50));
  EXPECT_EQ(a.length(), 0);
  EXPECT_TRUE(d.append(1.0));
  EXPECT_FALSE(d.preAlloc(INT_MAX));
  EXPECT_EQ(d.length() + capacityOf(&d), 0);
  qb_set_realloc_for_test(failingRealloc);
  // d was emptied by the failed preAlloc, so even one value needs new storage, which fails.
  EXPECT_FALSE(d.append(2.0));
  EXPECT_EQ(d.length() + capacityOf(&d), 0);
  // A list whose points cannot be copied is not added.
  lists.removeAt(99);
  EXPECT_FALSE(lists.append(square));
  EXPECT_EQ(lists.length(), 99);
  // A table that cannot grow is given up with its lists.
  EXPECT_TRUE(lists.append(CGmPointArray()));
  EXPECT_FALSE(lists.append(CGmPointArray()));
  EXPECT_EQ(lists.length() + capacityOf(&lists), 0);
  qb_set_realloc_for_test(nullptr);
  EXPECT_TRUE(a.append(CGmPoint(1, 2, 3)));
  EXPECT_EQ(pointsText(a), "(1,2,3)");
}

TEST_F(GmClassPointArray, ListOperations) {
  CGmPointArray a = polygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_FALSE(a.insertAt(-1, CGmPoint(9, 9, 9)));
  EXPECT_TRUE(a.insertAt(3, CGmPoint(3, 0, 0)));  // at the length: appends
  EXPECT_TRUE(a.insertAt(1, CGmPoint(0.5, 0, 0)));
  EXPECT_EQ(pointsText(a), "(0,0,0) (0.5,0,0) (1,0,0) (2,0,0) (3,0,0)");
  EXPECT_TRUE(a.removeAt(0));
  // With four points left, index 4 is out of range.
  EXPECT_FALSE(a.removeAt(4));
  EXPECT_FALSE(a.removeAt(-1));
  EXPECT_EQ(pointsText(a), "(0.5,0,0) (1,0,0) (2,0,0) (3,0,0)");

  CGmPoint out(7, 7, 7);
  EXPECT_FALSE(a.getAt(4, out));
  EXPECT_EQ(gmPointText(out), "(7,7,7)");  // untouched
  EXPECT_TRUE(a.getAt(3, out));
  EXPECT_EQ(gmPointText(out), "(3,0,0)");
  EXPECT_FALSE(a.setAt(-1, out));
  EXPECT_TRUE(a.setAt(0, CGmPoint(0, 1, 0)));
  EXPECT_EQ(gmPointText(a[0]), "(0,1,0)");
  // Out-of-range reads, both high and negative, give the origin.
  EXPECT_EQ(gmPointText(a[5]), "(0,0,0)");
  EXPECT_EQ(gmPointText(a.pointAt(-2)), "(0,0,0)");

  a.swapOrder();
  EXPECT_EQ(pointsText(a), "(3,0,0) (2,0,0) (1,0,0) (0,1,0)");
  a.move(CGmVector(0, 0, 5), 2);  // by 2 along the unit direction
  EXPECT_EQ(pointsText(a), "(3,0,2) (2,0,2) (1,0,2) (0,1,2)");
  CGmCoordSystem cs;
  // A coordinate system moved by (1,1,1): transTo adds the offset and transFrom takes it off
  // again.
  cs.initForMove(1, 1, 1);
  a.transTo(cs);
  EXPECT_EQ(pointsText(a), "(4,1,3) (3,1,3) (2,1,3) (1,2,3)");
  a.transFrom(cs);
  EXPECT_EQ(pointsText(a), "(3,0,2) (2,0,2) (1,0,2) (0,1,2)");

  // The copy and the assigned list hold their own points, so resetting a leaves both with four
  // points.
  const CGmPointArray copy(a);
  CGmPointArray assigned;
  assigned = a;
  a.reset();
  EXPECT_EQ(copy.length(), 4);
  EXPECT_EQ(pointsText(assigned), pointsText(copy));
  const double raw[2][3] = {{1, 2, 3}, {4, 5, 6}};
  EXPECT_EQ(pointsText(CGmPointArray(raw, 2)), "(1,2,3) (4,5,6)");
}

TEST_F(GmClassPointArray, Builders) {
  CGmPointArray a;
  EXPECT_TRUE(a.buildCircleXy(CGmPoint(1, 2, 7), 1, 4));
  ASSERT_EQ(a.length(), 4);
  const gm_point circle[] = {{2, 2, 0}, {1, 3, 0}, {0, 2, 0}, {1, 1, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(PointNear(a[i], circle[i], 1e-12)) << i;
  // 4 points plus 100 of room.
  EXPECT_EQ(capacityOf(&a), 104);

  // The first point lies along the side vector at the radius, (0,2,0); the next turns
  // counter-clockwise about z to (-2,0,0).
  EXPECT_TRUE(a.buildCircle(CGmPoint(0, 0, 0), 2, CGmVector(0, 0, 1), CGmVector(0, 1, 0), 4));
  EXPECT_TRUE(PointNear(a[0], Pt(0, 2, 0), 1e-12));
  EXPECT_TRUE(PointNear(a[1], Pt(-2, 0, 0), 1e-12));
  EXPECT_TRUE(a.buildCircle(CGmPoint(0, 0, 0), 2, CGmVector(1, 0, 0), 16));
  EXPECT_EQ(a.length(), 16);
  EXPECT_TRUE(PointNear(a[0], Pt(0, 0, 2), 1e-12));  // the default normal of x is up
  // Zero points is not an error: the call succeeds with an empty list.
  EXPECT_TRUE(a.buildCircle(CGmPoint(), 1, CGmVector(0, 0, 1), 0));
  EXPECT_EQ(a.length(), 0);

  const CGmPoint o(0, 0, 0), x1(1, 0, 0), y1(0, 1, 0);
  const CGmVector z(0, 0, 1);
  // A quarter circle in steps of pi/8 takes 4 steps, which gives 5 points.
  EXPECT_TRUE(a.buildArc(o, z, x1, y1, 0.39269908169872375));
  EXPECT_EQ(a.length(), 5);
  EXPECT_TRUE(a.buildArc(o, z, x1, x1, 0));  // a full circle at the default step
  // 17 points, which is 16 steps around.
  EXPECT_EQ(a.length(), 17);
  EXPECT_TRUE(a.buildArc(o, z, x1, y1, 1e-300));  // too small: the default step
  EXPECT_EQ(a.length(), 5);
  // Three points over a quarter put the middle one at 45 degrees.
  EXPECT_TRUE(a.buildArcNp(o, z, x1, y1, 3));
  EXPECT_TRUE(PointNear(a[1], Pt(sqrt(0.5), sqrt(0.5), 0), 1e-12));

  EXPECT_TRUE(a.buildArc3p(x1, CGmPoint(0, 1, 0), CGmPoint(-1, 0, 0), 0.39269908169872375));
  // A half circle through (0,1,0) in steps of pi/8 takes 8 steps, which gives 9 points.
  EXPECT_EQ(a.length(), 9);
  EXPECT_TRUE(a.buildArc3p(x1, CGmPoint(2, 0, 0), CGmPoint(3, 0, 0), 0.1));  // no circle: a and c
  EXPECT_EQ(pointsText(a), "(1,0,0) (3,0,0)");

  // A major axis of length 2 with ratio 0.5 gives a minor radius of 1, so the middle point at pi/2
  // is (0,1,0).
  EXPECT_TRUE(a.buildEllipseArc(o, z, CGmVector(2, 0, 0), 0, GM_PI, 0.5, 0.39269908169872375));
  EXPECT_EQ(a.length(), 9);
  EXPECT_TRUE(PointNear(a[4], Pt(0, 1, 0), 1e-12));
  // Equal start and end angles with a step of 0 give a whole ellipse at the default step.
  EXPECT_TRUE(a.buildEllipseArc(o, z, CGmVector(2, 0, 0), 0, 0, 0.5, 0));
  EXPECT_GT(a.length(), 16);
  EXPECT_TRUE(a.buildEllipseArcNp(o, z, CGmVector(2, 0, 0), 0, GM_HALF_PI, 0.5, 2));
  // Two points: only the ends at 0 and pi/2.
  EXPECT_EQ(a.length(), 2);
  EXPECT_TRUE(PointNear(a[1], Pt(0, 1, 0), 1e-9));
}

TEST_F(GmClassPointArray, MeasuresOfEmptyAndFilledLists) {
  CGmPointArray empty;
  CGmPoint lo(5, 5, 5), hi(5, 5, 5);
  // An empty list has no box, and both corners are zeroed.
  EXPECT_FALSE(empty.getBoundingBox(lo, hi));
  EXPECT_EQ(gmPointText(lo) + gmPointText(hi), "(0,0,0)(0,0,0)");
  // An empty list reports a distance of -1.
  EXPECT_EQ(empty.distanceTo(CGmPoint()), -1);

  const CGmPointArray a = polygon({{0, 0, 1}, {4, 0, -2}, {4, 3, 0}});
  EXPECT_TRUE(a.getBoundingBox(lo, hi));
  EXPECT_EQ(gmPointText(lo) + gmPointText(hi), "(0,0,-2)(4,3,1)");
  EXPECT_DOUBLE_EQ(a.distanceTo(CGmPoint(4, 0, -5)), 3);  // the corner (4, 0, -2)
}

// -1 is counter-clockwise and 1 is clockwise; fewer than three points give -1.
TEST_F(GmClassPointArray, PolygonOrientation) {
  struct Case {
    const char *what;
    CGmPointArray points;
    int orientation;
  } cases[] = {
      {"counter-clockwise square", polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), -1},
      {"clockwise square", polygon({{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}), 1},
      {"two points", polygon({{0, 0, 0}, {1, 0, 0}}), -1},
      {"a closed counter-clockwise triangle", polygon({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}}),
       -1},
      {"heights are ignored", polygon({{0, 1, 5}, {1, 1, -3}, {1, 0, 9}, {0, 0, 0}}), 1},
      {"a spike that doubles back does not count",
       polygon({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 2, 0}, {1, 5, 0}, {1, 2, 0}, {0, 2, 0}}), -1},
      {"clockwise L", polygon({{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}}),
       1},
  };
  for (const Case &c : cases) EXPECT_EQ(c.points.polygonOrientation(), c.orientation) << c.what;
}

// The normal follows the outline's direction of travel. Without a plane, as with collinear points
// or two points, the call returns false and gives (0,0,1).
TEST_F(GmClassPointArray, PlaneNormalRunsCounterClockwise) {
  struct Case {
    const char *what;
    CGmPointArray points;
    bool found;
    const char *normal;
  } cases[] = {
      {"counter-clockwise square at z = 3", polygon({{0, 0, 3}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}}),
       true, "(0,0,1)"},
      {"clockwise square", polygon({{0, 1, 3}, {1, 1, 3}, {1, 0, 3}, {0, 0, 3}}), true, "(0,0,-1)"},
      {"three collinear points", polygon({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}), false, "(0,0,1)"},
      {"two points", polygon({{0, 0, 0}, {1, 0, 0}}), false, "(0,0,1)"},
      {"a wall in the x-z plane", polygon({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}), true,
       "(0,-1,0)"},
      {"a notch at the first corner: the cross product points down, the outline runs "
       "counter-clockwise",
       polygon({{1, 1, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}}), true, "(0,0,1)"},
  };
  for (const Case &c : cases) {
    // Preset to 9s so that the checks can see it overwritten even when the call fails.
    CGmVector n(9, 9, 9);
    EXPECT_EQ(c.points.getPlaneNormal(n), c.found) << c.what;
    EXPECT_EQ(gmPointText(n), c.normal) << c.what;
  }
}

TEST_F(GmClassPointArray, DoubleArrayGrowsExactly) {
  CGmDoubleArray d;
  g_reallocCalls = 0;
  // The replaced realloc is kept so that countingRealloc can forward to it.
  g_kernelRealloc = qb_set_realloc_for_test(countingRealloc);
  for (int i = 0; i < 1000; ++i) d.append(i);
  qb_set_realloc_for_test(nullptr);
  // One realloc per append, because each append grows the capacity by exactly one.
  EXPECT_EQ(g_reallocCalls, 1000);
  EXPECT_EQ(capacityOf(&d), 1000);

  EXPECT_FALSE(d.insertAt(-1, 5));
  EXPECT_TRUE(d.insertAt(0, -1));
  EXPECT_TRUE(d.insertAt(5000, 1000));  // beyond the length: appends
  EXPECT_EQ(d.length(), 1002);
  EXPECT_EQ(d[0], -1);
  EXPECT_EQ(d[1001], 1000);
  // An out-of-range index reads 0.
  EXPECT_EQ(d[1002], 0.0);
  double v = 7;
  EXPECT_FALSE(d.getAt(-1, v));
  // A failed getAt still writes 0.
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(d.removeAt(0));
  EXPECT_TRUE(d.getAt(0, v));
  EXPECT_EQ(v, 0);
  // The length is 1001 after the removal, so index 1001 is out of range.
  EXPECT_FALSE(d.removeAt(1001));

  CGmDoubleArray e(d), f;
  f = d;
  f.append(e);
  EXPECT_EQ(f.length(), 2002);
  // Exact growth: 2002 values in 2002 slots, and preAlloc(3) adds exactly 3.
  EXPECT_EQ(capacityOf(&f), 2002);
  EXPECT_TRUE(f.preAlloc(3));
  EXPECT_EQ(capacityOf(&f), 2005);
  f.reset();
  EXPECT_EQ(f.length() + capacityOf(&f), 0);
}

TEST_F(GmClassPointArray, ListOfListsOwnsCopies) {
  CGmPointArrayArray lists;
  const CGmPointArray square = polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  EXPECT_TRUE(lists.append(square));
  const double raw[1][3] = {{5, 5, 5}};
  EXPECT_TRUE(lists.append(raw, 1));
  EXPECT_EQ(lists.length(), 2);
  // The table grows 100 slots at a time.
  EXPECT_EQ(capacityOf(&lists), 100);
  EXPECT_EQ(lists[2].length(), 0);  // the shared empty list
  // Every out-of-range index returns the same object.
  EXPECT_EQ(&lists[2], &lists[-1]);
  EXPECT_EQ(pointsText(lists[1]), "(5,5,5)");

  CGmPointArrayArray copy(lists);
  lists[0].append(CGmPoint(0, 1, 0));  // the copy has its own lists
  EXPECT_EQ(copy[0].length(), 3);
  EXPECT_EQ(lists[0].length(), 4);
  // Appending itself counts 2 lists first, so the result is 4 rather than an endless loop.
  copy.append(copy);
  EXPECT_EQ(copy.length(), 4);
  EXPECT_TRUE(copy.removeAt(0));
  // After the removal the length is 3, so index 3 is out of range.
  EXPECT_FALSE(copy.removeAt(3));
  EXPECT_EQ(pointsText(copy[0]), "(5,5,5)");
  CGmPointArrayArray assigned;
  assigned = copy;
  EXPECT_TRUE(assigned.copyFrom(lists));
  EXPECT_EQ(assigned.length(), 2);
  EXPECT_EQ(assigned[0].length(), 4);
  for (int i = 0; i < 150; ++i) assigned.append(square);
  // 152 lists need two blocks of 100.
  EXPECT_EQ(capacityOf(&assigned), 200);
  assigned.reset();
  EXPECT_EQ(assigned.length() + capacityOf(&assigned), 0);
}

}  // namespace
