// The stroke font: text widths, the glyph table, and text-line runs turned
// into stroke geometry.
#include <gtest/gtest.h>

#include <vector>

#include "gm_model.h"
#include "gm_text.h"
#include "qd_stroke_font.h"
#include "qd_objects.h"
#include "qd_testutil.h"
#include "qd_text3d.h"
#include "qd_zoom.h"

namespace {

// One width case: the text, the height and the expected width.
struct StrokeWidthCase {
  const wchar_t *text;
  double height;
  double width;
};

TEST(StrokeFontWidth, SumsTheAdvancesAtThreeQuartersOfTheHeight) {
  // Width is the sum of advances times height times 0.75 / 100. Example: the space at height 10 is
  // 38 * 10 * 0.75 / 100 = 2.85, and '?' has no glyph so it counts 95.
  const StrokeWidthCase cases[] = {
      {L"Hi", 100, 106.5},           // 0.75 * (104 + 38)
      {L" ", 10, 2.85},              // the space advances 38
      {L"?", 100, 71.25},            // outside the font: 95
      {L"", 100, 0},                 //
      {L"m-\u00D6", 50, 0.75 * (142 + 120 + 104) / 2},
  };
  for (const StrokeWidthCase &c : cases)
    EXPECT_NEAR(qd_sysfont_textwidthw(c.text, c.height), c.width, 1e-9) << c.height;
  // A null text measures 0 without being read.
  EXPECT_EQ(qd_sysfont_textwidthw(nullptr, 100), 0.0);
}

TEST(StrokeFontWidth, NarrowTextsAreMeasuredAfterConversion) {
  EXPECT_EQ(qd_sysfont_textwidth(nullptr, 100), 0.0);
  EXPECT_EQ(qd_sysfont_textwidth("", 100), 0.0);
  EXPECT_NEAR(qd_sysfont_textwidth("Hi", 100), 106.5, 1e-9);
  // Only the first 799 characters count.
  const std::string longText(1000, 'I');
  // The 1000 characters do not fit the 800-character buffer, so only the first 799 are measured at
  // 38 units each.
  EXPECT_NEAR(qd_sysfont_textwidth(longText.c_str(), 100), 799 * 38 * 0.75, 1e-6);
}

// Every glyph builds inside the font grid, with the given pen.
TEST(StrokeFontGlyphs, EveryGlyphBuildsInsideTheGrid) {
  // For every glyph: building succeeds and appends nodes, and lines and polyline starts carry the
  // pen as attribute. Each point lies within 0 to the advance in x and -33 to 122 in y.
  std::vector<wchar_t> codes;
  for (const qd_glyph &g : qd_glyph_table) {
    codes.push_back(g.code);
    gm_model m{};
    EXPECT_EQ(qd_glyph_build(&g, &m, 7), 0) << (int)g.code;
    ASSERT_GT(m.count, 0) << (int)g.code;
    for (int i = 0; i < m.count; ++i) {
      const gm_node &n = m.nodes[i];
      if (n.kind == 1001 || n.kind == 1021) {
        EXPECT_EQ(n.attr, 7);
      }
      if (n.kind == 1022 || n.kind == 1023) continue;  // circle normal and radius
      EXPECT_GE(n.x, 0) << (int)g.code;
      EXPECT_LE(n.x, g.advance) << (int)g.code;
      EXPECT_GE(n.y, -33) << (int)g.code;
      EXPECT_LE(n.y, 122) << (int)g.code;
    }
    gm_model_release(&m);
  }
  // The table holds 80 glyphs, from '0' first to '%' last. The space has no glyph; its advance
  // comes from QD_SPACE_ADVANCE.
  EXPECT_EQ(codes.size(), 80u);
  EXPECT_EQ(qd_glyph_find(L'0'), &qd_glyph_table[0]);
  EXPECT_EQ(qd_glyph_find(L'%'), &qd_glyph_table[79]);
  EXPECT_EQ(qd_glyph_find(L' '), nullptr);
}

TEST(StrokeFontGlyphs, TheDotIsAClosedFivePointOutline) {
  gm_model m{};
  qd_glyph_build(qd_glyph_find(L'.'), &m, 1);
  ASSERT_EQ(m.count, 5);
  // The dot of '.' has centre (24, 5) and radius 5: bottom, right, top, left, then bottom again to
  // close it.
  const double expected[5][2] = {{24, 0}, {29, 5}, {24, 10}, {19, 5}, {24, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(m.nodes[i].x, expected[i][0]);
    EXPECT_DOUBLE_EQ(m.nodes[i].y, expected[i][1]);
  }
  gm_model_release(&m);
}

// A windowless 200 by 100 view; both models are released after each test.
class StrokeTextTest : public QdViewTest {
 protected:
  void SetUp() override {
    QdViewTest::SetUp();
    view_ = windowless(200, 100);
  }
  void TearDown() override {
    gm_model_release(&source_);
    gm_model_release(&target_);
    QdViewTest::TearDown();
  }
  // A text line along x with up (0, height, 0) at the origin.
  void addRun(const char *text, const char *face, double height, int bold, int alignment = 0) {
    const gm_point at = {0, 0, 0};
    const gm_vector x = {1, 0, 0}, normal = {0, 0, 1};
    gm_textline(&source_, &at, &x, &normal, height, height, text, bold, 0, 0, face, 10, 20, 30);
    // Sets the attribute of the last 1045 node to the alignment value, searching from the end.
    for (int i = source_.count - 1; i >= 0; --i)
      if (source_.nodes[i].kind == 1045) {
        source_.nodes[i].attr = (short)alignment;
        break;
      }
  }
  // The target's nodes of one kind, in model order.
  std::vector<gm_node> nodesOfKind(short kind) const {
    std::vector<gm_node> out;
    for (int i = 0; i < target_.count; ++i)
      if (target_.nodes[i].kind == kind) out.push_back(target_.nodes[i]);
    return out;
  }
  qd_handle_type *view_ = nullptr;
  gm_model source_{}, target_{};
};

TEST_F(StrokeTextTest, ACentredStrokeAIsCentredOnTheInsertionPoint) {
  addRun("A", "*C", 100, 0);
  EXPECT_EQ(qd_text_to_strokes(view_, &source_, &target_, 0), 0);
  ASSERT_EQ(target_.count, 5);  // the polyline (3 nodes) and the bar (2)
  // The glyph A is 86 units wide, or 64.5 at height 100. Centred, it starts at 3.75 - 64.5 / 2 =
  // -28.5, so the apex lands on x 0.
  const double expected[5][3] = {
      {1001, -28.5, 0}, {1002, 0, 100}, {1003, 28.5, 0}, {1001, -18, 33}, {1003, 18, 33}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(target_.nodes[i].kind, expected[i][0]);
    EXPECT_NEAR(target_.nodes[i].x, expected[i][1], 1e-9) << i;
    EXPECT_NEAR(target_.nodes[i].y, expected[i][2], 1e-9) << i;
    EXPECT_NEAR(target_.nodes[i].z, 0, 1e-9);
  }
  // The source stays as it was.
  EXPECT_EQ(source_.nodes[0].kind, 1041);
}

TEST_F(StrokeTextTest, RightAlignedAndLeftAlignedStrokeTexts) {
  addRun("A", "*R", 100, 0);
  addRun("A", "*", 100, 0);
  qd_text_to_strokes(view_, &source_, &target_, 0);
  ASSERT_EQ(target_.count, 10);
  // Right-aligned, the whole advance is moved back; left-aligned, glyph x 5 becomes 3.75.
  EXPECT_NEAR(target_.nodes[0].x, 3.75 - 64.5, 1e-9);
  EXPECT_NEAR(target_.nodes[5].x, 3.75, 1e-9);
}

TEST_F(StrokeTextTest, CharactersAdvanceAlongTheWritingDirection) {
  addRun("I I?I", "*", 100, 0);
  qd_text_to_strokes(view_, &source_, &target_, 0);
  const std::vector<gm_node> starts = nodesOfKind(1001);
  ASSERT_EQ(starts.size(), 3u);  // the space and '?' draw nothing
  const double step = 0.75;      // glyph units to world at height 100
  EXPECT_NEAR(starts[0].x, step * 19, 1e-9);
  EXPECT_NEAR(starts[1].x, step * (38 + 38 + 19), 1e-9);
  EXPECT_NEAR(starts[2].x, step * (38 + 38 + 38 + 95 + 19), 1e-9);
}

TEST_F(StrokeTextTest, ThePenFollowsBoldnessColourAndHeight) {
  addRun("I", "*", 12, 1);
  addRun("I", "*", 12, 0);
  addRun("l", "*", 12, 0);
  qd_text_to_strokes(view_, &source_, &target_, 0);
  const std::vector<gm_node> starts = nodesOfKind(1001);
  ASSERT_EQ(starts.size(), 3u);
  // Bold and plain need two pens; the attribute minus QD_MODEL_PEN_BASE indexes model_pens.
  ASSERT_EQ(view_->model_pen_count, 2);
  const qd_pen_record &bold = view_->model_pens[starts[0].attr - QD_MODEL_PEN_BASE];
  const qd_pen_record &plain = view_->model_pens[starts[1].attr - QD_MODEL_PEN_BASE];
  EXPECT_NEAR(bold.width, 2.0, 1e-6);
  EXPECT_NEAR(plain.width, 1.2, 1e-6);
  EXPECT_EQ(plain.red, 10);
  EXPECT_EQ(plain.blue, 30);
  EXPECT_EQ(starts[1].attr, starts[2].attr);  // same colour and height: one pen
}

TEST_F(StrokeTextTest, OtherFacesOnlyWithAllTexts) {
  addRun("A", "Arial", 100, 0);
  qd_text_to_strokes(view_, &source_, &target_, 0);
  EXPECT_EQ(target_.count, 0);
  qd_text_to_strokes(view_, &source_, &target_, 1);
  ASSERT_EQ(target_.count, 5);
  // Baseline alignment moves down by a fifth of the height; left-aligned.
  EXPECT_NEAR(target_.nodes[0].x, 3.75, 1e-9);
  EXPECT_NEAR(target_.nodes[0].y, -20, 1e-9);
}

// 0x10 moves the text down by the full height. 0x8 | 0x2 right-aligns it and moves it down half
// the height. 0x4 | 0x1 centres it with no vertical move.
TEST_F(StrokeTextTest, AlignmentBitsOfOtherFaces) {
  const struct {
    int bits;
    double x, y;
  } cases[] = {{0x10, 3.75, -100}, {0x8 | 0x2, 3.75 - 64.5, -50}, {0x4 | 0x1, 3.75 - 32.25, 0}};
  for (const auto &c : cases) {
    // Both models are released first, so each case starts empty.
    gm_model_release(&source_);
    gm_model_release(&target_);
    addRun("A", "Arial", 100, 0, c.bits);
    qd_text_to_strokes(view_, &source_, &target_, 1);
    ASSERT_GT(target_.count, 0);
    EXPECT_NEAR(target_.nodes[0].x, c.x, 1e-9) << c.bits;
    EXPECT_NEAR(target_.nodes[0].y, c.y, 1e-9) << c.bits;
  }
}

TEST_F(StrokeTextTest, AShortRunIsIgnored) {
  addRun("A", "*", 100, 0);
  // Cutting the count leaves the 1041 node too short, so its run yields nothing, even with all
  // texts.
  source_.count = 5;  // 1041 with only four nodes after it
  qd_text_to_strokes(view_, &source_, &target_, 1);
  EXPECT_EQ(target_.count, 0);
}

TEST_F(StrokeTextTest, UpVectorTurnsTheGlyphs) {
  // Writing along y, up along -x: glyph x goes to world y, glyph y to -x.
  const gm_point at = {10, 0, 5};
  const gm_vector x = {0, 2, 0}, normal = {0, 0, 1};
  gm_textline(&source_, &at, &x, &normal, 100, 100, "I", 0, 0, 0, "*", 0, 0, 0);
  qd_text_to_strokes(view_, &source_, &target_, 0);
  ASSERT_EQ(target_.count, 2);
  EXPECT_NEAR(target_.nodes[0].x, 10 - 100, 1e-9);
  EXPECT_NEAR(target_.nodes[0].y, 0.75 * 19, 1e-9);
  EXPECT_NEAR(target_.nodes[0].z, 5, 1e-9);
  EXPECT_NEAR(target_.nodes[1].x, 10, 1e-9);
}

// The regeneration draws stroke texts as edges of the line picture; other
// faces stay window-system texts.
TEST_F(StrokeTextTest, RegenerationDrawsStrokeTextsAsEdges) {
  addRun("H", "*", 100, 0);
  const double origin[3] = {0, 0, 0};
  // The source model becomes the object's geometry; qd_regen then builds its line picture in the
  // first table record.
  ASSERT_GT(qd_obj_add_ex(view_, 0, origin, nullptr, nullptr, &source_, 0, 0), 0);
  qd_regen(view_);
  const gm_model &picture = view_->tables[0].records[0].picture;
  int strokes = 0;
  for (int i = 0; i < picture.count; ++i)
    strokes += picture.nodes[i].kind == 1001 && picture.nodes[i].attr >= QD_MODEL_PEN_BASE;
  EXPECT_EQ(strokes, 3);  // the three lines of H
}

}  // namespace
