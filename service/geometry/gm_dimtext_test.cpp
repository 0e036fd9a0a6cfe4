/*
 * Tests dimension-text layout by printing each gm_dimtext record as a row of text and comparing it
 * with hand-derived geometry, and tests the corners of a text box. A table of rows covers centred,
 * inline, perpendicular, shrunk and outside layouts for one set of sizes. Further tests check the
 * readability turn in a given coordinate system, the inputs that are refused and what those leave
 * in the record, the translation of a layout on a tilted normal, and the box corners for each
 * alignment code.
 */
#include "gm_dimtext.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "gm_cs.h"
#include "gm_testutil.h"
#include "gm_text.h"
#include "gm_vector.h"

namespace {

class GmDimtext : public GmKernelTest {};

// Ten significant digits, so that rows read like the expected geometry.
std::string rowNum(double v) {
  char buf[32];
  // Values below 1e-12 print as 0, which keeps -0 and rounding noise out of the rows.
  snprintf(buf, sizeof buf, "%.10g", fabs(v) < 1e-12 ? 0.0 : v);
  return buf;
}

std::string pt(const gm_point &p) {
  return "(" + rowNum(p.x) + "," + rowNum(p.y) + "," + rowNum(p.z) + ")";
}

// Arrow triangles print tip first, then the base corner on +v and the one on -v.
std::string tri(const gm_point *t) { return pt(t[0]) + " " + pt(t[1]) + " " + pt(t[2]); }

// "align 1 text (50,1,0) dir (1,0,0) | (5,0,0)-(95,0,0) | arrows ... / ..."
std::string layout(const gm_dimtext &d) {
  std::string s = "align " + std::to_string(d.align) + " text " + pt(d.text_pos) + " dir " +
                  pt(d.text_dir) + " |";
  // Only the nseg segments in use are printed, so entries beyond the count do not affect a row.
  for (int i = 0; i < d.nseg; ++i) s += " " + pt(d.seg_start[i]) + "-" + pt(d.seg_end[i]);
  return s + " | arrows " + tri(d.arrow1) + " / " + tri(d.arrow2);
}

std::string sizes(const gm_dimtext &d) {
  // These are the sizes the handler wrote back, scaled when the text was shrunk.
  return "h " + rowNum(d.text_height) + " w " + rowNum(d.text_width) + " a " + rowNum(d.arrow_len) +
         " n " + pt(d.text_normal);
}

struct Row {
  const char *what;
  gm_point p1, p2;
  short flags;
  const char *layout;
  // The default is the unshrunk inputs with a unit +z normal; only the shrinking row overrides it.
  const char *sizes = "h 10 w 30 a 5 n (0,0,1)";
};

// Text height 10, text width 30, arrow length 5, normal +z throughout.
TEST_F(GmDimtext, LayoutTable) {
  // With h 10, w 30 and a 5, centring needs (5/3 + 5 + 10/6)·2 + 30 = 46.67 along the line, and
  // the half gap is 15 + 10/6 = 16.67, which puts the inline segment ends at 33.33 and 66.67.
  // Above the line the text is lifted by a tenth of the height, to y = 1.
  const Row rows[] = {
      {"centred above the line",
       {0, 0, 0},
       {100, 0, 0},
       0,
       "align 1 text (50,1,0) dir (1,0,0) | (5,0,0)-(95,0,0) | arrows "
       "(0,0,0) (5,-1.25,0) (5,1.25,0) / (100,0,0) (95,-1.25,0) (95,1.25,0)"},
      {"reversed: turned over, still above",
       {100, 0, 0},
       {0, 0, 0},
       0,
       "align 1 text (50,1,0) dir (1,0,0) | (95,0,0)-(5,0,0) | arrows "
       "(100,0,0) (95,1.25,0) (95,-1.25,0) / (0,0,0) (5,1.25,0) (5,-1.25,0)"},
      {"in a gap of the line",
       {0, 0, 0},
       {100, 0, 0},
       GM_DIMTEXT_INLINE,
       "align 9 text (50,0,0) dir (1,0,0) | (5,0,0)-(33.33333333,0,0) "
       "(95,0,0)-(66.66666667,0,0) | arrows "
       "(0,0,0) (5,-1.25,0) (5,1.25,0) / (100,0,0) (95,-1.25,0) (95,1.25,0)"},
      {"perpendicular: reads from the right, gap of height + H/3",
       {0, 0, 0},
       {100, 0, 0},
       GM_DIMTEXT_PERPENDICULAR,
       "align 9 text (50,0,0) dir (0,1,0) | (5,0,0)-(43.33333333,0,0) "
       "(95,0,0)-(56.66666667,0,0) | arrows "
       "(0,0,0) (5,-1.25,0) (5,1.25,0) / (100,0,0) (95,-1.25,0) (95,1.25,0)"},
      {"too short: beyond p2, arrow 1 inside",
       {0, 0, 0},
       {20, 0, 0},
       0,
       "align 0 text (26.25,1,0) dir (1,0,0) | (25,0,0)-(56.25,0,0) (20,0,0)-(5,0,0) | arrows "
       "(0,0,0) (5,-1.25,0) (5,1.25,0) / (20,0,0) (25,-1.25,0) (25,1.25,0)"},
      {"too short to shrink: beyond p2, unshrunk",
       {0, 0, 0},
       {20, 0, 0},
       GM_DIMTEXT_SHRINK,
       "align 0 text (26.25,1,0) dir (1,0,0) | (25,0,0)-(56.25,0,0) (20,0,0)-(5,0,0) | arrows "
       "(0,0,0) (5,-1.25,0) (5,1.25,0) / (20,0,0) (25,-1.25,0) (25,1.25,0)"},
      {"no room for arrow 1 inside: three segments",
       {0, 0, 0},
       {7, 0, 0},
       0,
       "align 0 text (13.25,1,0) dir (1,0,0) | (12,0,0)-(43.25,0,0) (-5,0,0)-(-7.5,0,0) "
       "(0,0,0)-(7,0,0) | arrows "
       "(0,0,0) (-5,-1.25,0) (-5,1.25,0) / (7,0,0) (12,-1.25,0) (12,1.25,0)"},
      {"outside in a gap beyond p2",
       {0, 0, 0},
       {100, 0, 0},
       GM_DIMTEXT_INLINE | GM_DIMTEXT_BEYOND_P2,
       "align 8 text (108.75,0,0) dir (1,0,0) | (105,0,0)-(107.5,0,0) (-5,0,0)-(-7.5,0,0) | "
       "arrows (0,0,0) (-5,-1.25,0) (-5,1.25,0) / (100,0,0) (105,-1.25,0) (105,1.25,0)"},
      {"outside beyond p1: p1 and p2 exchanged",
       {0, 0, 0},
       {100, 0, 0},
       GM_DIMTEXT_BEYOND_P1,
       "align 2 text (-6.25,1,0) dir (1,0,0) | (-5,0,0)-(-36.25,0,0) (0,0,0)-(95,0,0) | arrows "
       "(100,0,0) (95,-1.25,0) (95,1.25,0) / (0,0,0) (-5,-1.25,0) (-5,1.25,0)"},
      {"must go outside: beyond p1 by flag 32",
       {0, 0, 0},
       {20, 0, 0},
       GM_DIMTEXT_OUTSIDE_AT_P1,
       "align 2 text (-6.25,1,0) dir (1,0,0) | (-5,0,0)-(-36.25,0,0) (0,0,0)-(15,0,0) | arrows "
       "(20,0,0) (15,-1.25,0) (15,1.25,0) / (0,0,0) (-5,-1.25,0) (-5,1.25,0)"},
      {"turned over outside beyond p2",
       {20, 0, 0},
       {0, 0, 0},
       0,
       "align 2 text (-6.25,1,0) dir (1,0,0) | (-5,0,0)-(-36.25,0,0) (0,0,0)-(15,0,0) | arrows "
       "(20,0,0) (15,1.25,0) (15,-1.25,0) / (0,0,0) (-5,1.25,0) (-5,-1.25,0)"},
      {"perpendicular, turned, in a gap beyond p2",
       {0, 0, 0},
       {100, 0, 0},
       GM_DIMTEXT_PERPENDICULAR | GM_DIMTEXT_BEYOND_P2,
       "align 17 text (108.75,0,0) dir (0,1,0) | (105,0,0)-(107.5,0,0) (-5,0,0)-(-7.5,0,0) | "
       "arrows (0,0,0) (-5,-1.25,0) (-5,1.25,0) / (100,0,0) (105,-1.25,0) (105,1.25,0)"},
      {"shrunk by 9/14 to fit 30",
       {0, 0, 0},
       {30, 0, 0},
       GM_DIMTEXT_SHRINK,
       "align 1 text (15,1,0) dir (1,0,0) | (3.214285714,0,0)-(26.78571429,0,0) | arrows "
       "(0,0,0) (3.214285714,-0.8035714286,0) (3.214285714,0.8035714286,0) / "
       "(30,0,0) (26.78571429,-0.8035714286,0) (26.78571429,0.8035714286,0)",
       "h 6.428571429 w 19.28571429 a 3.214285714 n (0,0,1)"},
  };
  // The 20-long line is shorter than 46.67 and, at under half of it, cannot shrink, so the text
  // goes beyond p2: the far arrow base at 25, the text 1.25 further at 26.25 and its segment 31.25
  // long, ending at 56.25.
  for (const Row &r : rows) {
    // Reversed points flip u to -x, so the text would read upside down and is turned back to +x; v
    // flips too and the lift changes sign, so the text stays at y = 1.
    gm_dimtext d;
    // The 7-long line is exactly 1.4 arrow lengths, not more, so arrow 1 turns outside to -5 and
    // the line itself becomes a third segment.
    ASSERT_EQ(gm_locate_dimtext(&r.p1, &r.p2, &kZ, 10, 30, 5, r.flags, 1e-5, nullptr, &d), 0)
        << r.what;
    // GM_DIMTEXT_OUTSIDE_AT_P1 only picks the side once centring fails, hence its 20-long line;
    // GM_DIMTEXT_BEYOND_P1 skips centring even at length 100, and arrow 1 is then drawn at p2.
    EXPECT_EQ(layout(d), r.layout) << r.what;
    // The shrinking row scales by 30/46.67 = 9/14, giving h 6.43, w 19.29 and a 3.21; the lift
    // still comes from the given height 10, so the text stays at y = 1.
    EXPECT_EQ(sizes(d), r.sizes) << r.what;
  }
}

// The readability test runs in the caller's system: seen from a viewer
// turned half round, the text along +x reads upside down and is turned.
TEST_F(GmDimtext, ReadabilityInTheGivenSystem) {
  const gm_point o = {0, 0, 0}, p2 = {100, 0, 0};
  const gm_vector x = {-1, 0, 0}, y = {0, -1, 0};
  gm_cs turned;
  // The system's x and y axes point along -x and -y, so the text direction +x reads upside down
  // there and is turned to -x; a turned text is lifted along +v, here -y, giving (50,-1,0).
  ASSERT_EQ(gm_cs_init(&turned, &o, &x, &y, nullptr), 0);
  gm_dimtext d;
  ASSERT_EQ(gm_locate_dimtext(&o, &p2, &kZ, 10, 30, 5, 0, 1e-5, &turned, &d), 0);
  EXPECT_EQ(pt(d.text_dir), "(-1,0,0)");
  EXPECT_EQ(pt(d.text_pos), "(50,-1,0)");

  gm_cs plain;
  // The identity system sees the text as it is, so the layout matches the row computed with no
  // system.
  gm_cs_identity(&plain);
  ASSERT_EQ(gm_locate_dimtext(&o, &p2, &kZ, 10, 30, 5, 0, 1e-5, &plain, &d), 0);
  EXPECT_EQ(pt(d.text_pos), "(50,1,0)");
}

TEST_F(GmDimtext, RefusedLayouts) {
  const double deg = 3.14159265358979 / 180;
  const gm_point o = {0, 0, 0}, p2 = {100, 0, 0};
  struct Case {
    const char *what;
    gm_vector n;
    double a, minimum;
    int result;
  } cases[] = {
      {"normal along the line", {1, 0, 0}, 5, 1e-5, -1},
      {"normal against the line", {-1, 0, 0}, 5, 1e-5, -1},  // regression: used to be laid out
      {"normal 4 degrees off the line", {cos(4 * deg), sin(4 * deg), 0}, 5, 1e-5, -1},
      {"normal 176 degrees off the line", {cos(176 * deg), sin(176 * deg), 0}, 5, 1e-5, -1},
      {"normal 6 degrees off the line", {cos(6 * deg), sin(6 * deg), 0}, 5, 1e-5, 0},
      {"normal 174 degrees off the line", {cos(174 * deg), sin(174 * deg), 0}, 5, 1e-5, 0},
      {"zero normal", {0, 0, 0}, 5, 1e-5, -1},
      {"arrow length 0", {0, 0, 1}, 0, 0, -1},
      {"arrow length below 1e-7", {0, 0, 1}, 5e-8, 0, -1},
      {"arrow length below the minimum", {0, 0, 1}, 5, 6, -1},
      {"points closer than the minimum", {0, 0, 1}, 5, 101, -1},
  };
  // The normal must stand at least 5 degrees off the line either way: 4 and 176 degrees are
  // refused, 6 and 174 pass.
  for (const Case &c : cases) {
    gm_dimtext d;
    // Filling the record with 0x5A first shows what a refusal writes: every other byte must come
    // back zero.
    memset(&d, 0x5A, sizeof d);
    EXPECT_EQ(gm_locate_dimtext(&o, &p2, &c.n, 10, 30, c.a, 0, c.minimum, nullptr, &d), c.result)
        << c.what;
    // Accepted cases leave a full layout, which this test does not inspect.
    if (c.result == 0) continue;
    // Only the normal, the sizes and the count 0 are written.
    gm_dimtext expected;
    memset(&expected, 0, sizeof expected);
    expected.text_normal = c.n;
    // The expected normal goes through the same set_len as the handler's, so both hold the same
    // value even for the zero normal.
    gm_vector_set_len(&expected.text_normal, 1.0);
    expected.text_height = 10;
    expected.text_width = 30;
    expected.arrow_len = c.a;
    EXPECT_EQ(memcmp(&d, &expected, sizeof d), 0) << c.what << ": " << layout(d);
  }
}

// A tilted normal is made unit length and the text lies across the line in
// its plane; the layout does not depend on where the line lies.
TEST_F(GmDimtext, MovedLineMovesTheLayout) {
  const gm_point a = {0, 0, 0}, b = {100, 0, 0};
  const gm_point a2 = {10, 20, 30}, b2 = {110, 20, 30};
  // The normal (0,-3,3) becomes (0,-0.7071,0.7071); v = u × n is then (0,-0.7071,-0.7071), so the
  // arrow's half width 1.25 splits into 0.8839 on both y and z.
  const gm_vector n = {0, -3, 3};
  gm_dimtext d, moved;
  ASSERT_EQ(gm_locate_dimtext(&a, &b, &n, 10, 30, 5, GM_DIMTEXT_INLINE, 1e-5, nullptr, &d), 0);
  ASSERT_EQ(gm_locate_dimtext(&a2, &b2, &n, 10, 30, 5, GM_DIMTEXT_INLINE, 1e-5, nullptr, &moved),
            0);
  EXPECT_EQ(pt(d.text_normal), "(0,-0.7071067812,0.7071067812)");
  // Each sampled point of the second layout must equal the first layout's point shifted by the
  // offset between the two lines.
  const gm_point shift = {10, 20, 30};
  gm_point *points[] = {&d.text_pos, &d.seg_start[0], &d.seg_end[1], &d.arrow1[1], &d.arrow2[2]};
  gm_point *movedPoints[] = {&moved.text_pos, &moved.seg_start[0], &moved.seg_end[1],
                             &moved.arrow1[1], &moved.arrow2[2]};
  for (int i = 0; i < 5; ++i) {
    const gm_point p = {points[i]->x + shift.x, points[i]->y + shift.y, points[i]->z + shift.z};
    EXPECT_EQ(pt(p), pt(*movedPoints[i])) << i;
  }
  EXPECT_EQ(tri(d.arrow1), "(0,0,0) (5,-0.8838834765,-0.8838834765) (5,0.8838834765,0.8838834765)");
}

TEST_F(GmDimtext, TextCorners) {
  const gm_point at = {10, 20, 0};
  // A direction of length 2 is made unit, so the box stays 8 wide; with the +z normal the box's up
  // direction is +y.
  const gm_vector dir = {2, 0, 0};
  struct Case {
    short code;
    const char *corners;
  } cases[] = {
      {0, "(10,19,0) (18,19,0) (18,23,0) (10,23,0)"},  // baseline: a quarter below
      {4, "(10,20,0) (18,20,0) (18,24,0) (10,24,0)"},  // bottom: at the position
      {9, "(6,18,0) (14,18,0) (14,22,0) (6,22,0)"},    // centre, middle
      {18, "(2,16,0) (10,16,0) (10,20,0) (2,20,0)"},   // right, top
      {5, "(6,20,0) (14,20,0) (14,24,0) (6,24,0)"},    // centre, bottom
      {34, "(2,19,0) (10,19,0) (10,23,0) (2,23,0)"},   // the turnable bit changes nothing
  };
  // Code 0 puts the baseline a quarter of the height, 1, above the box bottom, so the corners
  // start at y 19; centre and middle move the first corner back by 4 and 2, right and top by 8 and
  // 4.
  for (const Case &c : cases) {
    gm_point c1, c2, c3, c4;
    gm_get_text_corners(&at, &dir, &kZ, 8, 4, c.code, &c1, &c2, &c3, &c4);
    EXPECT_EQ(pt(c1) + " " + pt(c2) + " " + pt(c3) + " " + pt(c4), c.corners) << c.code;
  }
}

}  // namespace
