#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "gm_model.h"
#include "qm_canvas_testutil.h"
#include "qm_edge_draw.h"
#include "qm_preview.h"
#include "win32.h"

namespace qm_edge_draw_test {

const uint32_t kWhite = 0xffffff;
const uint32_t kBlack = 0x000000;
const COLORREF kBlueDim = RGB(0, 0, 255);

struct EdgeNode {
  short kind, attr;
  double x, y;
};

// An edge picture from nodes; a 1033 node carries the text given.
struct Picture {
  gm_model m = {};
  Picture(std::initializer_list<EdgeNode> nodes, const char* text = nullptr) {
    for (const EdgeNode& e : nodes) {
      gm_node n;
      gm_node_init(&n, e.kind, e.attr, e.x, e.y, 0);
      gm_model_append_node(&m, &n);
    }
    if (text) {
      gm_node n;
      gm_node_init(&n, 1033, 0, 0, 0, 0);
      std::memcpy(&n.x, text, std::strlen(text));
      gm_model_append_node(&m, &n);
    }
  }
  ~Picture() { gm_model_release(&m); }
};

// Solid pens of width 1, released at the end.
struct Pens {
  HPEN pens[5] = {};
  explicit Pens(std::initializer_list<COLORREF> colours) {
    int i = 0;
    for (COLORREF c : colours) pens[i++] = CreatePen(PS_SOLID, 1, c);
  }
  ~Pens() {
    for (HPEN p : pens) {
      if (p) DeleteObject(p);
    }
  }
};

void draw(QmCanvas& canvas, const gm_model& picture, float textHeight, const HPEN* pens = nullptr,
          int count = 0) {
  const RECT rect = {0, 0, canvas.width(), canvas.height()};
  qm_draw_edgepic_dc(canvas.dc(), &rect, &picture, kBlueDim, textHeight, pens, count);
}

TEST(QmEdgeDraw, FitScalesSmallPictures) {
  const struct {
    const char* name;
    double side;
    double scale;
    int centre, extent;
    double arrow;
  } cases[] = {
      {"10 units blown up by 200", 10, 200, 1000, 2600, 80},
      {"5000 units as they are", 5000, 1, 2500, 6500, 30},
      {"below 0.001 as it is", 0.0005, 1, 0, 1, 0},
  };
  for (const auto& c : cases) {
    Picture p({{1001, 1, 0, 0}, {1003, 0, c.side, c.side}});
    qm_edgepic_fit fit;
    qm_edgepic_fit_picture(&p.m, 260, 260, 50, &fit);
    EXPECT_EQ(c.scale, fit.scale) << c.name;
    EXPECT_EQ(c.centre, fit.cx) << c.name;
    EXPECT_EQ(c.centre, fit.cy) << c.name;
    EXPECT_EQ(c.extent, fit.ex) << c.name;
    EXPECT_EQ(c.extent, fit.ey) << c.name;
    EXPECT_EQ(c.arrow, fit.arrow) << c.name;
    EXPECT_EQ(50 * c.scale, fit.text_height) << c.name;
    EXPECT_EQ(c.side * c.scale, p.m.nodes[1].x) << c.name;
  }
  // A wide rectangle takes its extents from the width; arrows stay below
  // 0.6 times the text height.
  Picture wide({{1001, 1, 0, 0}, {1003, 0, 4000, 1000}});
  qm_edgepic_fit fit;
  qm_edgepic_fit_picture(&wide.m, 400, 200, 10, &fit);
  EXPECT_EQ(5200, fit.ex);
  EXPECT_EQ(2600, fit.ey);
  EXPECT_EQ(6, fit.arrow);
}

TEST(QmEdgeDraw, TenUnitPictureKeepsItsDetail) {
  // A 10 x 10 square (pen 1) and a line at y = 5.5 (pen 2): scaled by 200
  // into a 260 x 260 bitmap the square runs from pixel 30 to 230 and the line
  // lies 10 pixels above the centre, not rounded onto it.
  Picture p({{1001, 1, 0, 0},
             {1002, 1, 10, 0},
             {1002, 1, 10, 10},
             {1002, 1, 0, 10},
             {1003, 0, 0, 0},
             {1001, 2, 2, 5.5},
             {1003, 0, 8, 5.5}});
  Pens pens({RGB(255, 0, 0), RGB(0, 0, 255)});
  QmCanvas canvas(260, 260);
  draw(canvas, p.m, 50, pens.pens, 2);
  const auto red = qmPixelIs(0xff0000), blue = qmPixelIs(0x0000ff);
  EXPECT_TRUE(canvas.nearby(130, 230, 1, red));
  EXPECT_TRUE(canvas.nearby(130, 30, 1, red));
  EXPECT_TRUE(canvas.nearby(30, 130, 1, red));
  EXPECT_TRUE(canvas.nearby(230, 130, 1, red));
  EXPECT_NEAR(800, canvas.count(red), 20);
  const QmBox line = canvas.box(blue);
  EXPECT_NEAR(120, line.top, 1);
  EXPECT_EQ(line.top, line.bottom);
  EXPECT_NEAR(70, line.left, 1);
  EXPECT_NEAR(190, line.right, 1);
}

TEST(QmEdgeDraw, TenUnitDimensionReadsTheRealLength) {
  // Scaled by 200, the dimension is 2000 units long in the drawing; its
  // label is the length divided back: "10".
  const auto drawing = [](const char* text) {
    Picture p({{1001, 1, 0, 0}, {1003, 0, 10, 10}, {1001, 95, 0, 5}, {1003, 0, 10, 5}}, text);
    auto canvas = std::make_unique<QmCanvas>(260, 260);
    draw(*canvas, p.m, 1, nullptr, 0);
    return canvas;
  };
  const auto measured = drawing(nullptr);
  EXPECT_TRUE(measured->sameAs(*drawing("10")));
  EXPECT_FALSE(measured->sameAs(*drawing("2000")));
  EXPECT_GT(measured->count(qmPixelBluish()), 100);
}

TEST(QmEdgeDraw, PensByAttribute) {
  // Pen 7 of five: the black stock pen; 99 is not drawn; 98 neither.
  Picture p({{1001, 7, 0, 0},
             {1003, 0, 10, 0},
             {1001, 99, 0, 10},
             {1003, 0, 10, 10},
             {1001, 98, 0, 5},
             {1002, 1, 5, 5},
             {1003, 0, 10, 5}});
  Pens pens({RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(1, 1, 1), RGB(2, 2, 2)});
  QmCanvas canvas(260, 260);
  draw(canvas, p.m, 50, pens.pens, 5);
  EXPECT_TRUE(canvas.nearby(130, 230, 1, qmPixelIs(kBlack)));
  EXPECT_FALSE(canvas.nearby(130, 30, 2, [](uint32_t px) { return px != kWhite; }));
  // Only the second half of the middle line is drawn, in pen 1.
  const QmBox middle = canvas.box(qmPixelIs(0xff0000));
  EXPECT_NEAR(130, middle.left, 1);
  EXPECT_NEAR(230, middle.right, 1);
  EXPECT_NEAR(130, middle.top, 1);
}

// A frame 100 wide and 200 tall (pen 1) with a dimension: scaled by 10 into
// a 400 x 400 bitmap, x 0 .. 100 maps to pixels 123 .. 277 and y 0 to 200.
QmBox dimensionLabel(const QmCanvas& canvas, bool vertical) {
  // The label: blue pixels away from the dimension line (at pixel 200).
  return canvas.boxWhere(
      [vertical](int x, int y) { return vertical ? std::abs(x - 200) > 3 : y < 196; },
      qmPixelBluish());
}

struct DimDrawing {
  QmCanvas canvas{400, 400};
  DimDrawing(double x1, double y1, double x2, double y2, float height, const char* text = nullptr) {
    Picture p({{1001, 1, 0, -100},
               {1002, 1, 100, -100},
               {1002, 1, 100, 100},
               {1002, 1, 0, 100},
               {1003, 0, 0, -100},
               {1001, 95, x1, y1},
               {1003, 0, x2, y2}},
              text);
    Pens pens({RGB(255, 0, 0)});
    draw(canvas, p.m, height, pens.pens, 1);
  }
};

TEST(QmEdgeDraw, DimensionLabelIsTheLength) {
  DimDrawing measured(0, 0, 100, 0, 50);
  DimDrawing given(0, 0, 100, 0, 50, "100");
  DimDrawing other(0, 0, 100, 0, 50, "101");
  // The label drawn from the length reads "100": pixel for pixel the same
  // as a given "100", and not as "101".
  EXPECT_TRUE(measured.canvas.sameAs(given.canvas));
  EXPECT_FALSE(measured.canvas.sameAs(other.canvas));
  // Centred above the line, wider than tall.
  const QmBox label = dimensionLabel(measured.canvas, false);
  ASSERT_FALSE(label.empty());
  EXPECT_NEAR(200, label.centreX(), 4);
  EXPECT_LE(label.bottom, 195);
  EXPECT_GT(label.height(), 30);
  EXPECT_GT(label.width(), label.height());
  // The line runs between the measured points, arrows filled at both ends.
  const auto blue = qmPixelIs(0x0000ff);
  EXPECT_TRUE(measured.canvas.nearby(124, 200, 1, blue));
  EXPECT_TRUE(measured.canvas.nearby(276, 200, 1, blue));
  EXPECT_FALSE(measured.canvas.nearby(110, 200, 2, blue));
  int arrow = 0;
  for (int y = 195; y <= 205; ++y) arrow += blue(measured.canvas.at(128, y)) ? 1 : 0;
  EXPECT_GE(arrow, 3);
}

TEST(QmEdgeDraw, ShortDimensionPutsTheLabelBeyondTheEnd) {
  DimDrawing shortOne(0, 0, 5, 0, 50);
  DimDrawing given(0, 0, 5, 0, 50, "5");
  EXPECT_TRUE(shortOne.canvas.sameAs(given.canvas));
  const QmBox label = dimensionLabel(shortOne.canvas, false);
  ASSERT_FALSE(label.empty());
  EXPECT_GT(label.left, 132);  // right of the end point at pixel 131
  // The line reaches out beyond both points.
  EXPECT_TRUE(shortOne.canvas.nearby(110, 200, 1, qmPixelIs(0x0000ff)));
}

TEST(QmEdgeDraw, VerticalDimensionTurnsTheText) {
  DimDrawing vertical(50, -80, 50, 80, 50);
  DimDrawing given(50, -80, 50, 80, 50, "160");
  EXPECT_TRUE(vertical.canvas.sameAs(given.canvas));
  const QmBox label = dimensionLabel(vertical.canvas, true);
  ASSERT_FALSE(label.empty());
  EXPECT_GT(label.height(), label.width());
  EXPECT_NEAR(200, (label.top + label.bottom) / 2.0, 4);
}

TEST(QmEdgeDraw, NothingToDraw) {
  const auto drawn = [](uint32_t px) { return px != kWhite; };
  {
    DimDrawing noText(0, 0, 100, 0, 0);  // text height 0: no dimension
    EXPECT_EQ(0, noText.canvas.count(qmPixelBluish()));
    EXPECT_GT(noText.canvas.count(qmPixelIs(0xff0000)), 100);
  }
  Picture p({{1001, 1, 0, 0}, {1003, 0, 10, 10}});
  QmCanvas canvas(100, 100);
  const RECT empty = {50, 0, 50, 100};
  qm_draw_edgepic_dc(canvas.dc(), &empty, &p.m, kBlueDim, 50, nullptr, 0);
  const gm_model none = {};
  const RECT rect = {0, 0, 100, 100};
  qm_draw_edgepic_dc(canvas.dc(), &rect, &none, kBlueDim, 50, nullptr, 0);
  qm_draw_edgepic_dc(canvas.dc(), &rect, nullptr, kBlueDim, 50, nullptr, 0);
  EXPECT_EQ(0, canvas.count(drawn));
  // Circles are drawn as polylines: a circle of radius 10 about the origin.
  Picture circle({{1021, 1, 0, 0}, {1022, 0, 0, 0}, {1023, 0, 10, 0}});
  circle.m.nodes[1].z = 1;
  draw(canvas, circle.m, 50);
  EXPECT_TRUE(canvas.nearby(50, 12, 2, qmPixelIs(kBlack)));
  EXPECT_TRUE(canvas.nearby(12, 50, 2, qmPixelIs(kBlack)));
  EXPECT_FALSE(canvas.nearby(50, 50, 5, drawn));
}

}  // namespace qm_edge_draw_test
