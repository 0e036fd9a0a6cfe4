// The product picture class: defaults, copies, settings, view angles and
// directions, dimension sizes, the model and its centred picture.
#include <gtest/gtest.h>

#include <math.h>

#include "CGmPoint.h"
#include "CQ3dGeometry.h"
#include "CQ3dGeometry_testutil.h"
#include "gm_builders.h"
#include "gm_edge_convert.h"
#include "gm_model.h"

namespace {

// A fresh object looks from 225 degrees horizontally and 45 vertically, in rendered mode 0, with
// no pens, no parameter values and no fitted view.
TEST(Q3dGeometry, AFreshObjectHasTheDefaults) {
  CQ3dGeometry g;
  float h = 0, v = 0;
  g.getViewAngle(h, v);
  EXPECT_EQ(h, 225.0f);
  EXPECT_EQ(v, 45.0f);
  int r = 0, gr = 0, b = 0;
  g.getRenderBkgColor(r, gr, b);
  EXPECT_EQ(r, 50);
  EXPECT_EQ(gr, 180);
  EXPECT_EQ(b, 230);
  EXPECT_EQ(g.viewMode(), 0);
  EXPECT_TRUE(g.isInRenderedMode());
  EXPECT_EQ(g.nPenDef(), 0);
  EXPECT_STREQ(g.pemloxParameterSetValues(), L"");
  EXPECT_FALSE(g.isViewInitialized());
  EXPECT_EQ(g.initialZoomCoeff(), 1.0);
  EXPECT_EQ(g.vintaCalcReso(), 1);
  EXPECT_TRUE(g.renderPerspectiveEnabled());
  EXPECT_TRUE(g.pixelFmtOptimizationEnabled());
  EXPECT_TRUE(g.renderAntiAliasEnabled());
  EXPECT_TRUE(g.qm().isEmpty());
  EXPECT_TRUE(g.pic().isEmpty());
  g.getDimtextColor(r, gr, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(gr, 0);
  EXPECT_EQ(b, 255);
  // The wireframe background reports false until a colour is set explicitly.
  EXPECT_FALSE(g.getWireframeBkgColor(r, gr, b));
  double info[6];
  // Without a fitted view, getViewState returns false but still writes defaults, 1 at indexes 0
  // and 3.
  EXPECT_FALSE(g.getViewState(info));
  EXPECT_EQ(info[0], 1.0);
  EXPECT_EQ(info[3], 1.0);
}

// Copying and assigning take no state: a copy has no model, mode 0 and no pens, while its source
// stays untouched.
TEST(Q3dGeometry, CopiesTakeNothing) {
  Q3dTestType type(q3dCornerBox);
  CQ3dGeometry a;
  ASSERT_TRUE(q3dLoadOneObjectModel(a));
  a.setViewMode(3, true);
  a.initPen(1, 0, 2, true, 1, 2, 3);
  a.setPemloxParameterSetValues(L"L=1000;");
  const CQ3dGeometry copy(a);
  EXPECT_TRUE(copy.qm().isEmpty());
  EXPECT_EQ(copy.viewMode(), 0);
  EXPECT_EQ(copy.nPenDef(), 0);
  EXPECT_FALSE(a.qm().isEmpty());  // the source keeps its model
  CQ3dGeometry b;
  b = copy;
  a = b;  // resets a
  EXPECT_TRUE(a.qm().isEmpty());
  EXPECT_EQ(a.viewMode(), 0);
  EXPECT_EQ(a.nPenDef(), 0);
  EXPECT_STREQ(a.pemloxParameterSetValues(), L"");
  EXPECT_EQ(a.pxdStream().m_length, 0);
}

// Modes 2 to 5 give the model dimension text modes 1 to 4. Modes 0, 4 and 5 are rendered, and 1,
// 2, 3 and 6 are not.
TEST(Q3dGeometry, ViewModes) {
  CQ3dGeometry g;
  const struct {
    int mode, dimtext;
    bool rendered;
  } cases[] = {{0, 0, true}, {1, 0, false}, {2, 1, false}, {3, 2, false},
               {4, 3, true}, {5, 4, true},  {6, 0, false}};
  for (const auto &c : cases) {
    g.setViewMode(c.mode, false);
    EXPECT_EQ(g.viewMode(), c.mode);
    EXPECT_EQ(g.qmDimtextModeValue(), c.dimtext) << c.mode;
    EXPECT_EQ(g.isInRenderedMode(), c.rendered) << c.mode;
  }
  const double state[6] = {1, 2, 3, 4, 10, 20};
  g.setViewState(state);
  g.setViewMode(6, true);  // the same mode: nothing happens
  EXPECT_TRUE(g.isViewInitialized());
  // Switching to a different mode with true drops the fitted view.
  g.setViewMode(1, true);
  EXPECT_FALSE(g.isViewInitialized());
}

TEST(Q3dGeometry, PenDefinitions) {
  CQ3dGeometry g;
  // Pen id 0 is refused.
  EXPECT_FALSE(g.initPen(0, 0, 1, false, 0, 0, 0));
  // With true the width is in pixels and is stored negative, so 5 reads back as -5; with false, 4
  // stays 4.
  EXPECT_TRUE(g.initPen(3, 2, 5, true, 10, 20, 30));
  EXPECT_TRUE(g.initPen(7, 0, 4, false, 1, 2, 3));
  EXPECT_EQ(g.nPenDef(), 2);
  int id, style, width, r, gr, b;
  EXPECT_TRUE(g.getPenDefAt(0, id, style, width, r, gr, b));
  EXPECT_EQ(id, 3);
  EXPECT_EQ(style, 2);
  EXPECT_EQ(width, -5);  // pixels are negative
  EXPECT_EQ(b, 30);
  EXPECT_TRUE(g.getPenDefAt(1, id, style, width, r, gr, b));
  EXPECT_EQ(width, 4);
  // An index out of range returns false and zeroes the outputs, as id and red show.
  EXPECT_FALSE(g.getPenDefAt(2, id, style, width, r, gr, b));
  EXPECT_EQ(id, 0);
  EXPECT_EQ(r, 0);
  EXPECT_FALSE(g.getPenDefAt(-1, id, style, width, r, gr, b));
}

// Horizontal angles wrap into 0 to 360, with anything within 0.5 of 360 read as 0. So 10 - 370
// gives 0 and 0 + 725 gives 5. Vertical rotation is clamped to -90 and 90, so 45 + 60 gives 90.
TEST(Q3dGeometry, ViewAnglesStayInRange) {
  CQ3dGeometry g;
  float h, v;
  g.setViewAngle(359.95f, 45);
  g.getViewAngle(h, v);
  EXPECT_EQ(h, 0.0f);
  g.setViewAngle(400, 95);  // both outside: nothing changes
  g.getViewAngle(h, v);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(v, 45.0f);
  g.rotateViewAngleHorizontal(-0.3f);  // 359.7 lies within 0.5 of 360
  g.getViewAngle(h, v);
  EXPECT_EQ(h, 0.0f);
  g.setViewAngle(10, 45);
  g.rotateViewAngleHorizontal(-370);
  g.getViewAngle(h, v);
  EXPECT_EQ(h, 0.0f);
  g.rotateViewAngleHorizontal(725);
  g.getViewAngle(h, v);
  EXPECT_NEAR(h, 5.0f, 1e-4);
  g.rotateViewAngleVertical(60);
  g.getViewAngle(h, v);
  EXPECT_EQ(v, 90.0f);
  g.rotateViewAngleVertical(-200);
  g.getViewAngle(h, v);
  EXPECT_EQ(v, -90.0f);
}

// The default angles 225 and 45 look along (0.5, 0.5, -0.7071), with an upward vector
// perpendicular to it. Straight down or up, the up vector falls on the x or y axis.
TEST(Q3dGeometry, ViewDirectionFromTheAngles) {
  CQ3dGeometry g;
  CGmVector d, up;
  g.getViewDirection(d, up);
  EXPECT_NEAR(d.x, 0.5, 1e-6);
  EXPECT_NEAR(d.y, 0.5, 1e-6);
  EXPECT_NEAR(d.z, -0.70710678, 1e-6);
  EXPECT_NEAR(up.x * d.x + up.y * d.y + up.z * d.z, 0, 1e-9);  // perpendicular
  EXPECT_GT(up.z, 0);
  g.setViewAngle(0, 90);  // from above
  g.getViewDirection(d, up);
  EXPECT_EQ(d.z, -1);
  EXPECT_NEAR(up.x, -1, 1e-9);
  g.setViewAngle(90, -90);  // from below
  g.getViewDirection(d, up);
  EXPECT_EQ(d.z, 1);
  EXPECT_NEAR(up.y, 1, 1e-9);
}

// The vector's length does not count, so (0, 0, -5) gives 90 vertically. Straight up or down views
// read 270 horizontally.
TEST(Q3dGeometry, AnglesFromAViewDirection) {
  const struct {
    double x, y, z;
    float h, v;
  } cases[] = {{1, 0, 0, 180, 0},   {0, -1, 0, 90, 0},  {0, 1, 0, 270, 0},
               {0, 0, -5, 270, 90}, {0, 0, 2, 270, -90}, {0.5, 0.5, -0.70710678, 225, 45}};
  for (const auto &c : cases) {
    CQ3dGeometry g;
    g.setViewDirection(CGmVector(c.x, c.y, c.z));
    float h, v;
    g.getViewAngle(h, v);
    EXPECT_NEAR(h, c.h, 1e-3) << c.x << "," << c.y << "," << c.z;
    EXPECT_NEAR(v, c.v, 1e-3) << c.x << "," << c.y << "," << c.z;
  }
}

// Automatic sizes are negative: -13 and about -11.43 at 600 x 400, and -8 and -4 at 100 x 100.
TEST(Q3dGeometry, ActiveDimensionSizes) {
  CQ3dGeometry g;
  EXPECT_EQ(g.activeDimTextHeight(600, 400), -13);
  EXPECT_EQ(g.activeDimTextHeight(100, 100), -8);
  EXPECT_NEAR(g.activeDimLineArrowLength(600, 400), -11.4286f, 1e-3);
  EXPECT_EQ(g.activeDimLineArrowLength(100, 100), -4.0f);
  // An explicit arrow length with true is taken in pixels, here -6, and sets arrow mode 2.
  g.setDimlineArrowLength(6, true);
  EXPECT_EQ(g.dimTextArrowMode(), 2);
  EXPECT_EQ(g.activeDimLineArrowLength(600, 400), -6.0f);
  // A length of 0.005 is too small and falls back to automatic, as does a text height of 0 with
  // true.
  g.setDimlineArrowLength(0.005f, false);  // too small: automatic
  EXPECT_NEAR(g.activeDimLineArrowLength(600, 400), -11.4286f, 1e-3);
  g.setDimtextHeight(12, false);
  EXPECT_EQ(g.activeDimTextHeight(600, 400), 12);
  g.setDimtextHeight(0, true);
  EXPECT_EQ(g.activeDimTextHeight(600, 400), -13);
  // By the model without a model: automatic.
  g.useDimtextHeightByPemlox();
  g.useDimlineArrowLengthByPemlox();
  EXPECT_EQ(g.activeDimTextHeight(600, 400), -13);
  EXPECT_EQ(g.activeDimLineArrowLength(100, 100), -4.0f);
}

// Before any fit, zoom changes only the initial zoom coefficient.
TEST(Q3dGeometry, ViewStateAndZoom) {
  CQ3dGeometry g;
  g.zoom(2.5);  // no view yet: the initial zoom
  EXPECT_EQ(g.initialZoomCoeff(), 2.5);
  const double zoomInfo[4] = {10, 20, 3, 4};
  g.saveVintaZoomInfo(zoomInfo);
  EXPECT_TRUE(g.isViewInitialized());
  // After a fit, zoom(2) doubles info 2 and 3, so 3 becomes 6 and 4 becomes 8, while the centre at
  // index 0 stays.
  g.zoom(2);
  double info[10];
  EXPECT_TRUE(g.getVintaViewInfo(info));
  EXPECT_EQ(info[0], 10);
  EXPECT_EQ(info[2], 6);
  EXPECT_EQ(info[3], 8);
  EXPECT_NEAR(info[4], -0.5, 1e-6);  // the view point is the negated direction
  EXPECT_NEAR(info[6], 0.70710678, 1e-6);
  double state[6];
  g.getViewState(state);
  EXPECT_EQ(state[4], 225);
  int x, y;
  float f;
  EXPECT_FALSE(g.hasZoomPlusPoint(x, y, f));
  g.setZoomPlusPoint(5, 6, 1.5f);
  EXPECT_TRUE(g.hasZoomPlusPoint(x, y, f));
  EXPECT_EQ(y, 6);
  EXPECT_EQ(f, 1.5f);
  g.resetZoomPlusPoint();
  EXPECT_FALSE(g.hasZoomPlusPoint(x, y, f));
  // After setting 3 the value reads 1; after setting 2 it reads 2.
  g.setVintaCalculationReso(3);
  EXPECT_EQ(g.vintaCalcReso(), 1);
  g.setVintaCalculationReso(2);
  EXPECT_EQ(g.vintaCalcReso(), 2);
}

// Each explicit colour setter switches its mode to 2.
TEST(Q3dGeometry, ColoursByModeAndExplicitly) {
  CQ3dGeometry g;
  int r, gr, b;
  g.setDimtextColor(1, 2, 3);
  EXPECT_EQ(g.dimTextColorMode(), 2);
  g.getDimtextColor(r, gr, b);
  EXPECT_EQ(gr, 2);
  g.setWireframeBkgColor(7, 8, 9);
  EXPECT_EQ(g.wireFrameBkgMode(), 2);
  EXPECT_TRUE(g.getWireframeBkgColor(r, gr, b));
  EXPECT_EQ(b, 9);
  g.setRenderBkgColor(4, 5, 6);
  g.getRenderBkgColor(r, gr, b);
  EXPECT_EQ(r, 4);
}

// An empty stream, junk bytes and a missing file all fail, leaving no model and no stream. Without
// a model, getPemlox and both calculations fail too.
TEST(Q3dGeometry, AModelFromAStream) {
  Q3dTestType type(q3dCornerBox);
  CQ3dGeometry g;
  CQbStreamBuffer empty;
  EXPECT_FALSE(g.setPemlox(empty));
  const unsigned char junk[] = "not a model stream at all";
  CQbStreamBuffer bad;
  bad.copyDataFrom(junk, sizeof junk);
  EXPECT_FALSE(g.setPemlox(bad));
  EXPECT_TRUE(g.qm().isEmpty());
  EXPECT_EQ(g.pxdStream().m_length, 0);
  CQbStreamBuffer out;
  EXPECT_FALSE(g.getPemlox(out));
  EXPECT_FALSE(g.updatePemloxCalculations());
  EXPECT_FALSE(g.calculatePictureModel());
  EXPECT_FALSE(g.readPemlox(L"no such folder\\no such model.pxd"));

  ASSERT_TRUE(q3dLoadOneObjectModel(g));
  EXPECT_GT(g.pxdStream().m_length, 0);
  EXPECT_TRUE(g.getPemlox(out));
  EXPECT_EQ(out.m_length, g.pxdStream().m_length);
  EXPECT_TRUE(g.updatePemloxCalculations());
}

// The box's face model spans 100 x 50 x 20 and, once centred, runs from -50 to 50, -25 to 25 and
// -10 to 10.
TEST(Q3dGeometry, ThePictureIsCentredOnItsFaceBox) {
  Q3dTestType type(q3dCornerBox);
  CQ3dGeometry g;
  ASSERT_TRUE(q3dLoadOneObjectModel(g));
  ASSERT_TRUE(g.calculatePictureModel());
  ASSERT_FALSE(g.pic().isEmpty());
  gm_model faces{};
  gm_model_create_facemodel(&g.pic(), &faces, 0);
  gm_point min{}, max{};
  gm_model_get_bounding_box(&faces, &min, &max);
  gm_model_release(&faces);
  EXPECT_NEAR(min.x, -50, 1e-9);
  EXPECT_NEAR(min.y, -25, 1e-9);
  EXPECT_NEAR(min.z, -10, 1e-9);
  EXPECT_NEAR(max.x, 50, 1e-9);
  EXPECT_NEAR(max.y, 25, 1e-9);
  EXPECT_NEAR(max.z, 10, 1e-9);
  // New parameter values drop the picture; it is built again on demand.
  g.setPemloxParameterSetValues(L"A=1;");
  EXPECT_TRUE(g.pic().isEmpty());
  CWsz text;
  g.getPemloxParameterSetValues(text);
  EXPECT_STREQ(text.wsz(), L"A=1;");
}

}  // namespace
