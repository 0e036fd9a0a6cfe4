/*
 * Checks the hidden-line interface through its public calls: default options, the result stage
 * that turns split points into gaps, segments and circles hidden behind a square or a disc, shadow
 * box margins, which faces are compared, null and failing input, agreement between plan and
 * oblique eyes, and the self-hide driver. Most cases load src, build a shadow model of occluder
 * faces, run init, init_shadow, cmp and get_result in that order, and compare the rounded text
 * dump of out. In the rows, status 0 comes with out left untouched, 1 with split pieces and 2 with
 * a segment treated whole.
 */
#include "gm_hide.h"

#include <cmath>
#include <string>
#include <vector>

#include "gm_cs.h"
#include "gm_eye.h"
#include "gm_model.h"
#include "gm_picture.h"
#include "gm_shadow.h"
#include "gm_testutil.h"
#include "gm_transform.h"

namespace gm_hide_test {

// src, out and load() come from GmModelTest.
class GmHide : public GmModelTest {
 protected:
  // Plan eye looking along -z, so a face at z 10 lies in front of lines at z 0.
  gm_eyeinfo plan() const {
    gm_eyeinfo e;
    const gm_vector down = {0, 0, -1};
    gm_eyeinfo_init(&e, &down, nullptr);
    return e;
  }
  // Hides src behind the faces of shadow (prepared here) and answers the
  // status; the result goes into out.
  int hide(gm_model *shadow, const gm_eyeinfo &eye, const gm_hide_options *o = nullptr) {
    // -9 marks a failed init, apart from the statuses get_result answers; the shadow is prepared
    // with the same eye as the context.
    gm_hide_context *c = gm_edgepic_hide_init(&src, &eye, o);
    if (!c) return -9;
    gm_edgepic_hide_init_shadow(shadow, &eye);
    gm_edgepic_hide_cmp(c, shadow);
    return gm_edgepic_hide_get_result(c, &out);
  }
};

// The square (0..10, 0..10) at height z as one occluder, flags as given.
void square(gm_model *shadow, double z, short flags = 0) {
  // Counter-clockwise corners with normal (0,0,1), begun at the first corner; flag 1 hides lines
  // lying in the face plane, as the rows of SegmentsBehindASquare show.
  const gm_point p[4] = {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}};
  const gm_vector up = {0, 0, 1};
  gm_shadow_face_begin(shadow, &p[0], &up, flags);
  gm_shadow_face_points(shadow, p, 4);
}

// Options are kept globally: what set writes the next get reads back, except that a segment count
// of 20 is refused while 32 is taken.
TEST_F(GmHide, OptionsRecordAndDefaults) {
  gm_hide_options o;
  gm_edgepic_hide_get_default_options(&o);
  EXPECT_EQ(98, o.hidden_linetype);
  EXPECT_EQ(16, o.segments);
  EXPECT_EQ(1.0, o.gap);
  EXPECT_EQ(1.0, o.min_length);
  // Fields in order: hidden line type, circle segments, gap, minimum length.
  const gm_hide_options twenty = {97, 20, 2.0, 3.0};
  gm_edgepic_hide_set_default_options(&twenty);
  gm_edgepic_hide_get_default_options(&o);
  EXPECT_EQ(97, o.hidden_linetype);
  EXPECT_EQ(16, o.segments);  // 20 is not a circle segment count
  EXPECT_EQ(2.0, o.gap);
  EXPECT_EQ(3.0, o.min_length);
  const gm_hide_options thirtyTwo = {98, 32, 1.0, 1.0};
  gm_edgepic_hide_set_default_options(&thirtyTwo);
  gm_edgepic_hide_get_default_options(&o);
  EXPECT_EQ(32, o.segments);
}

// With status forced to 1, get_result converts src directly: kind 99 nodes are split points whose
// attr is the type from there on, and the gap is cut from each visible piece next to a hidden one
// (98 or 99). In the second row visible 0..3 ends at 2 and hidden 3..6 follows; a piece the cut
// leaves shorter than the minimum length 1 vanishes, as 0..1.5 does in the first row.
TEST_F(GmHide, ResultStageCutsGapsAndDropsShortPieces) {
  struct Row {
    const char *what;
    double gap;
    std::vector<gm_node> nodes;
    std::string dump;
  };
  const std::vector<Row> rows = {
      {"visible 1.5 before a hidden piece vanishes",
       1.0,
       {gmNode(1001, 1, 0, 0, 0), gmNode(99, 98, 1.5, 0, 0), gmNode(1003, 0, 5, 0, 0)},
       "1001/98 (1.5,0,0); 1003/0 (5,0,0)"},
      {"visible 3 ends 1.0 before the split point",
       1.0,
       {gmNode(1001, 1, 0, 0, 0), gmNode(99, 98, 3, 0, 0), gmNode(1003, 0, 6, 0, 0)},
       "1001/1 (0,0,0); 1003/0 (2,0,0); 1001/98 (3,0,0); 1003/0 (6,0,0)"},
      {"visible piece after a hidden one starts 1.0 after the split point",
       1.0,
       {gmNode(1001, 98, 0, 0, 0), gmNode(99, 1, 3, 0, 0), gmNode(1003, 0, 6, 0, 0)},
       "1001/98 (0,0,0); 1003/0 (3,0,0); 1001/1 (4,0,0); 1003/0 (6,0,0)"},
      {"short visible end after a hidden piece goes with the end node",
       1.0,
       {gmNode(1001, 98, 0, 0, 0), gmNode(99, 1, 3, 0, 0), gmNode(1003, 0, 4, 0, 0)},
       "1001/98 (0,0,0); 1003/0 (3,0,0)"},
      {"short visible piece between hidden ones",
       1.0,
       {gmNode(1001, 99, 0, 0, 0), gmNode(99, 1, 3, 0, 0), gmNode(1002, 99, 4, 0, 0),
        gmNode(1003, 0, 9, 0, 0)},
       "1001/99 (0,0,0); 1003/0 (3,0,0); 1001/99 (4,0,0); 1003/0 (9,0,0)"},
      {"a split point of the running type is dropped",
       1.0,
       {gmNode(1001, 1, 0, 0, 0), gmNode(99, 1, 3, 0, 0), gmNode(1003, 0, 6, 0, 0)},
       "1001/1 (0,0,0); 1003/0 (6,0,0)"},
      {"gap 0: split points become vertices, nothing moves",
       0.0,
       {gmNode(1001, 1, 0, 0, 0), gmNode(99, 98, 3, 0, 0), gmNode(99, 2, 6, 0, 0),
        gmNode(1003, 0, 9, 0, 0)},
       "1001/1 (0,0,0); 1002/98 (3,0,0); 1002/2 (6,0,0); 1003/0 (9,0,0)"},
      {"between two visible types a plain vertex",
       1.0,
       {gmNode(1001, 1, 0, 0, 0), gmNode(99, 2, 0.5, 0, 0), gmNode(1003, 0, 1, 0, 0)},
       "1001/1 (0,0,0); 1002/2 (0.5,0,0); 1003/0 (1,0,0)"},
      {"owner markers are removed",
       1.0,
       {gmNode(98, 3), gmNode(1001, 1, 0, 0, 0), gmNode(1003, 0, 1, 0, 0)},
       "1001/1 (0,0,0); 1003/0 (1,0,0)"},
  };
  for (const Row &r : rows) {
    load(r.nodes);
    const gm_hide_options o = {98, 16, r.gap, 1.0};
    const gm_eyeinfo eye = plan();
    gm_hide_context *c = gm_edgepic_hide_init(&src, &eye, &o);
    ASSERT_NE(nullptr, c) << r.what;
    // cmp is skipped: status 1 is enough for get_result to convert src.
    c->status = 1;
    EXPECT_EQ(1, gm_edgepic_hide_get_result(c, &out)) << r.what;
    EXPECT_EQ(r.dump, gmModelTextRounded(out)) << r.what;
  }
}

// Square at z 10 over lines mostly at z 0, seen in plan. The marker 1021/7 goes into out first, so
// a dump of only the marker shows get_result left out untouched.
TEST_F(GmHide, SegmentsBehindASquare) {
  struct Row {
    const char *what;
    short flags;
    std::vector<gm_node> nodes;
    int status;
    std::string dump;
  };
  // In the first row the hidden piece is 0..10, and the visible pieces lose the gap of 1 at their
  // inner ends: -5..-1 and 11..15.
  const std::vector<Row> rows = {
      {"line passing under the square: hidden middle",
       0,
       {gmNode(1001, 1, -5, 5, 0), gmNode(1003, 0, 15, 5, 0)},
       1,
       "1001/1 (-5,5,0); 1003/0 (-1,5,0); 1001/98 (0,5,0); 1003/0 (10,5,0); "
       "1001/1 (11,5,0); 1003/0 (15,5,0)"},
      {"line above the square stays: target untouched",
       0,
       {gmNode(1001, 1, -5, 5, 20), gmNode(1003, 0, 15, 5, 20)},
       0,
       "1021/7 (0,0,0)"},
      {"line wholly under the square: everything hidden",
       0,
       {gmNode(1001, 1, 2, 5, 0), gmNode(1003, 0, 8, 5, 0)},
       2,
       "1001/98 (2,5,0); 1003/0 (8,5,0)"},
      {"line behind along the outline becomes invisible",
       0,
       {gmNode(1001, 1, 2, 0, 0), gmNode(1003, 0, 8, 0, 0)},
       2,
       "1001/99 (2,0,0); 1003/0 (8,0,0)"},
      {"line from inside to outside: hidden to the outline",
       0,
       {gmNode(1001, 1, 5, 5, 0), gmNode(1003, 0, 15, 5, 0)},
       1,
       "1001/98 (5,5,0); 1003/0 (10,5,0); 1001/1 (11,5,0); 1003/0 (15,5,0)"},
      {"line piercing the plane inside: hidden behind only",
       0,
       {gmNode(1001, 1, 2, 5, 20), gmNode(1003, 0, 8, 5, 0)},
       1,
       "1001/1 (2,5,20); 1003/0 (4.712652114,5,10.957826285); 1001/98 (5,5,10); 1003/0 (8,5,0)"},
      {"line in the plane: not hidden without flag 1",
       0,
       {gmNode(1001, 1, 2, 5, 10), gmNode(1003, 0, 8, 5, 10)},
       0,
       "1021/7 (0,0,0)"},
      {"line in the plane: hidden with flag 1",
       1,
       {gmNode(1001, 1, 2, 5, 10), gmNode(1003, 0, 8, 5, 10)},
       2,
       "1001/98 (2,5,10); 1003/0 (8,5,10)"},
      {"type 97: the covered middle becomes invisible",
       0,
       {gmNode(1001, 97, -5, 5, 0), gmNode(1003, 0, 15, 5, 0)},
       1,
       "1001/97 (-5,5,0); 1003/0 (-1,5,0); 1001/99 (0,5,0); 1003/0 (10,5,0); "
       "1001/97 (11,5,0); 1003/0 (15,5,0)"},
      {"shorter than the minimum length across the outline: hidden whole",
       0,
       {gmNode(1001, 1, 9.7, 5, 0), gmNode(1003, 0, 10.3, 5, 0)},
       2,
       "1001/98 (9.7,5,0); 1003/0 (10.3,5,0)"},
      {"shorter than the minimum length, outside and in front: untouched",
       0,
       {gmNode(1001, 1, 10.2, 5, 20), gmNode(1003, 0, 10.8, 5, 20)},
       0,
       "1021/7 (0,0,0)"},
      {"type 95 is never compared",
       0,
       {gmNode(1001, 95, 2, 5, 0), gmNode(1003, 0, 8, 5, 0)},
       2,
       "1001/95 (2,5,0); 1003/0 (8,5,0)"},
  };
  // In the piercing row the segment crosses z 10 at (5,5,10), and the visible piece stops at
  // (4.7127,5,10.9578), 1.0 from it in space: the gap is measured along the segment, not in plan.
  for (const Row &r : rows) {
    load(r.nodes);
    gm_model shadow = {};
    square(&shadow, 10, r.flags);
    const gm_node marker = gmNode(1021, 7);
    gm_model_append_node(&out, &marker);
    EXPECT_EQ(r.status, hide(&shadow, plan())) << r.what;
    EXPECT_EQ(r.dump, gmModelTextRounded(out)) << r.what;
    gm_model_release(&shadow);
  }
}

// A disc of radius 2 about the origin against circles of the given radius at z -1, behind, or z 1,
// in front. out starts empty, so an empty dump means nothing was written; a circle on the outline
// becomes 99 and one within it 98.
TEST_F(GmHide, CircleBehindADisc) {
  struct Row {
    const char *what;
    double radius, z;
    int status;
    std::string dump;
  };
  const std::string tail = "1022/0 (0,0,1); 1023/0 (";
  const std::vector<Row> rows = {
      {"same radius directly behind: invisible", 2, -1, 2, "1021/99 (0,0,-1); " + tail + "2,0,0)"},
      {"smaller behind: hidden", 1, -1, 2, "1021/98 (0,0,-1); " + tail + "1,0,0)"},
      {"larger behind: stays visible", 3, -1, 0, ""},
      {"in front: stays visible", 1, 1, 0, ""},
  };
  for (const Row &r : rows) {
    load({});
    const gm_point c = {0, 0, r.z};
    const gm_vector n = {0, 0, 1};
    gm_circle(&src, 1, &c, &n, r.radius);
    gm_model shadow = {};
    const gm_point o = {0, 0, 0};
    const gm_vector down = {0, 0, -1};
    gm_shadow_circle(&shadow, &o, &n, 2, &down, 16, 0);
    EXPECT_EQ(r.status, hide(&shadow, plan())) << r.what;
    EXPECT_EQ(r.dump, gmModelTextRounded(out)) << r.what;
    gm_model_release(&shadow);
  }
}

TEST_F(GmHide, CircleHiddenOnOneSideComesBackAsTwoArcs) {
  // Circle of radius 4 about (9, 5) below the square: most of it lies under it.
  const gm_point c = {9, 5, 0};
  const gm_vector n = {0, 0, 1};
  load({});
  gm_circle(&src, 0, &c, &n, 4);
  gm_model shadow = {};
  square(&shadow, 10);
  EXPECT_EQ(1, hide(&shadow, plan()));
  gm_model_release(&shadow);
  // Visible arcs of type 1 (the curve's 0), the hidden arc 98, visible ones
  // stop 0.25 rad (gap 1 / radius 4) short of the hidden arc at both ends.
  ASSERT_EQ(8, out.count) << gmModelTextRounded(out);
  // Each arc is four nodes beginning with kind 1011; the loop counts the arcs by type.
  int visible = 0, hidden = 0;
  for (int i = 0; i < out.count; i += 4) {
    ASSERT_EQ(1011, out.nodes[i].kind);
    EXPECT_EQ(1.0, out.nodes[i + 3].z);
    if (out.nodes[i].attr == 98) ++hidden;
    if (out.nodes[i].attr == 1) ++visible;
  }
  EXPECT_EQ(1, visible);
  EXPECT_EQ(1, hidden);
  // h and v are the fourth nodes of the hidden and the visible arc, read with the start angle in x
  // and the end angle in y.
  const gm_node &h = out.nodes[0].attr == 98 ? out.nodes[3] : out.nodes[7];
  const gm_node &v = out.nodes[0].attr == 98 ? out.nodes[7] : out.nodes[3];
  // Adding 2 * GM_2PI before fmod keeps the difference positive, so a gap wrapping past angle 0
  // still reads 0.25.
  EXPECT_NEAR(0.25, std::fmod(v.x - h.y + 2 * GM_2PI, GM_2PI), 1e-9) << gmModelTextRounded(out);
  EXPECT_NEAR(0.25, std::fmod(h.x - v.y + 2 * GM_2PI, GM_2PI), 1e-9) << gmModelTextRounded(out);
}

TEST_F(GmHide, ShadowBoxesAreWiderByTheMarginInPlanOnly) {
  gm_model shadow = {};
  square(&shadow, 10);
  const gm_eyeinfo eye = plan();
  // After init_shadow, shadow nodes 2 and 3 are the face's box corners: x and y grow by 1e-5 each
  // way while z stays 10.
  gm_edgepic_hide_init_shadow(&shadow, &eye);
  EXPECT_EQ("503/0 (-1e-05,-1e-05,10); 504/0 (10.00001,10.00001,10)",
            gmNodeText(shadow.nodes[2]) + "; " + gmNodeText(shadow.nodes[3]));
  gm_model_release(&shadow);
}

// A face at z -10 lies below the line at z 0 and is not compared, so the status is 0.
TEST_F(GmHide, FacesBelowThePictureAndOwnFacesAreNotCompared) {
  load({gmNode(1001, 1, 2, 5, 0), gmNode(1003, 0, 8, 5, 0)});
  gm_model shadow = {};
  square(&shadow, -10);
  EXPECT_EQ(0, hide(&shadow, plan()));
  gm_model_release(&shadow);

  // The marker 98/4 makes the following face belong to owner 4: a context for owner 4 skips it,
  // one for owner 5 hides the whole line.
  const gm_node marker = gmNode(98, 4);
  gm_model_append_node(&shadow, &marker);
  square(&shadow, 10);
  const gm_eyeinfo eye = plan();
  gm_hide_context *own = gm_hide_context_create(&src, &eye, nullptr, 4, 0);
  gm_edgepic_hide_init_shadow(&shadow, &eye);
  EXPECT_EQ(0, gm_edgepic_hide_cmp(own, &shadow));
  EXPECT_EQ(0, gm_edgepic_hide_get_result(own, &out));
  gm_hide_context *other = gm_hide_context_create(&src, &eye, nullptr, 5, 0);
  EXPECT_EQ(2, gm_edgepic_hide_cmp(other, &shadow));
  EXPECT_EQ(2, gm_edgepic_hide_get_result(other, &out));
  gm_model_release(&shadow);
}

// Null contexts answer -1 and setting a type on null is accepted; a model holding only a text
// gives no context, nor does a valid one while failing makes allocation fail.
TEST_F(GmHide, NullAndEmptyInput) {
  const gm_eyeinfo eye = plan();
  EXPECT_EQ(-1, gm_edgepic_hide_cmp(nullptr, &src));
  EXPECT_EQ(-1, gm_edgepic_hide_get_result(nullptr, &out));
  gm_edgepic_hide_set_hidden_linetype(nullptr, 5);
  load({gmNode(1031, 0)});  // a text only: nothing to hide
  EXPECT_EQ(nullptr, gm_edgepic_hide_init(&src, &eye, nullptr));
  load({gmNode(1001, 1), gmNode(1003, 0, 1, 0, 0)});
  FailingAllocator failing;
  EXPECT_EQ(nullptr, gm_edgepic_hide_init(&src, &eye, nullptr));
}

// The scene of a line under the square, seen from the plan eye and from
// oblique eyes with the scene carried along: moved back into each eye's
// system the results agree.
TEST_F(GmHide, PlanAndObliqueEyesAgreeOnceMovedBack) {
  // The scene is the line under the square plus a circle. For each oblique eye it is moved into
  // the eye's system with the faces, hidden with that eye and moved back, and must dump exactly as
  // the plan result.
  const std::vector<gm_node> scene = {gmNode(1001, 1, -5, 5, 0), gmNode(1003, 0, 15, 5, 0),
                                      gmNode(1021, 0, 5, 5, 0), gmNode(1022, 0, 0, 0, 1),
                                      gmNode(1023, 0, 3, 0, 0)};
  load(scene);
  gm_model shadow = {};
  square(&shadow, 10);
  ASSERT_EQ(1, hide(&shadow, plan()));
  const std::string planDump = gmModelTextRounded(out);
  gm_model_release(&shadow);
  const gm_vector dirs[] = {{1, 1, -1}, {0, 1, -2}, {-3, 1, 0.5}};
  for (const gm_vector &d : dirs) {
    gm_eyeinfo eye;
    gm_eyeinfo_init(&eye, &d, nullptr);
    load(scene);
    gm_model_trans_from_cs(&src, &eye.cs);
    gm_model inView = {}, faces = {};
    square(&inView, 10);
    // The faces are carried into the eye's system from a plan square rather than built there.
    gm_shadow_trans_from_cs(&faces, &inView, &eye.cs);
    EXPECT_EQ(1, hide(&faces, eye)) << gmPointText(d);
    gm_model_trans_to_cs(&out, &eye.cs);
    EXPECT_EQ(planDump, gmModelTextRounded(out)) << gmPointText(d);
    gm_model_release(&inView);
    gm_model_release(&faces);
  }
}

// Owner 1 is a square face at height 10 with its outline; owners 2 and 3
// are lines under it. With n = 2 the hidden piece of owner 2 is removed and
// that of owner 3 drawn as 98; the output starts with the hidden lines.
TEST_F(GmHide, SelfHideDriverWithTwoRemovedOwners) {
  // Owner 1 is the square outline at z 10, lying in its own face; owners 2 and 3 are lines at z 0
  // under it. The shadow gives owner 1 the face at z 10 and owner 2 a face at z -20 that hides
  // nothing.
  load({gmNode(98, 1), gmNode(1001, 1, 0, 0, 10), gmNode(1002, 1, 10, 0, 10),
        gmNode(1002, 1, 10, 10, 10), gmNode(1002, 1, 0, 10, 10), gmNode(1003, 0, 0, 0, 10),
        gmNode(98, 2), gmNode(1001, 1, -5, 5, 0), gmNode(1003, 0, 15, 5, 0), gmNode(98, 3),
        gmNode(1001, 2, -5, 3, 0), gmNode(1003, 0, 15, 3, 0)});
  gm_model shadow = {};
  const gm_node owner1 = gmNode(98, 1), owner2 = gmNode(98, 2);
  gm_model_append_node(&shadow, &owner1);
  square(&shadow, 10);
  gm_model_append_node(&shadow, &owner2);  // owner 2 has a face below everything
  square(&shadow, -20);
  const gm_eyeinfo eye = plan();
  // With n = 2, owners 1 and 2 hide with the invisible type, so owner 2's middle disappears; owner
  // 3 keeps its middle as 98, which the ordering puts first, and the driver's gap of 0 ends
  // visible pieces exactly at x 0 and 10.
  EXPECT_EQ(0, gm_model_selfhide_edgepic(&src, &shadow, &eye, &out, 2, 98, 16));
  EXPECT_EQ(
      "1001/98 (0,3,0); 1003/0 (10,3,0); "
      "1001/1 (0,0,10); 1002/1 (10,0,10); 1002/1 (10,10,10); 1002/1 (0,10,10); "
      "1003/0 (0,0,10); 1001/1 (-5,5,0); 1003/0 (0,5,0); 1001/1 (10,5,0); "
      "1003/0 (15,5,0); 1001/2 (-5,3,0); 1003/0 (0,3,0); 1001/2 (10,3,0); 1003/0 (15,3,0)",
      gmModelTextRounded(out));
  gm_model_release(&shadow);
}

// With an empty shadow the driver only moves src back by the eye's system, which expected repeats.
TEST_F(GmHide, SelfHideDriverWithoutFacesMovesThePictureBack) {
  load({gmNode(98, 1), gmNode(1001, 1, 0, 0, 0), gmNode(1003, 0, 0, 0, 1)});
  gm_model shadow = {};
  gm_eyeinfo eye;
  const gm_vector d = {1, 0, 0};
  gm_eyeinfo_init(&eye, &d, nullptr);
  EXPECT_EQ(0, gm_model_selfhide_edgepic(&src, &shadow, &eye, &out, 0, 98, 16));
  gm_model expected = {};
  gm_model_append_model(&expected, &src);
  gm_model_trans_from_cs(&expected, &eye.cs);
  EXPECT_EQ(gmModelTextRounded(expected), gmModelTextRounded(out));
  gm_model_release(&expected);
}

}  // namespace gm_hide_test
