// Pens, fonts and the picture settings of a view.
#include <cstring>

#include "qd_settings.h"
#include "qd_testutil.h"

namespace {

using SettingsTest = QdViewTest;

// Id 0 hands out pens 1 to QD_PEN_COUNT in order and then answers 0. An explicit id redefines its
// pen even when every pen is taken.
TEST_F(SettingsTest, FreePensRunOutAfterNinety) {
  qd_handle_type *h = windowless(100, 100);
  for (int expected = 1; expected <= QD_PEN_COUNT; ++expected) {
    ASSERT_EQ(expected, qd_create_pen(h, 0, 0, -1, 1, 2, 3));
  }
  EXPECT_EQ(0, qd_create_pen(h, 0, 0, -1, 1, 2, 3));
  EXPECT_EQ(5, qd_create_pen(h, 5, 0, -2, 9, 8, 7));  // redefined
  int r, g, b;
  EXPECT_EQ(0, qd_pen_getcolor(h, 5, &r, &g, &b));
  EXPECT_EQ(9, r);
  EXPECT_EQ(7, b);
}

TEST_F(SettingsTest, PenIdsOutsideTheTablesAreRefused) {
  qd_handle_type *h = windowless(100, 100);
  const struct {
    int id, answer;
  } cases[] = {{95, -1},     {98, -1},     {97, -1},     {-1, -1},   {91, -1}, {1001, 1001},
               {1002, 1002}, {1003, 1003}, {1004, 1004}, {1005, -1}, {90, 90}};
  for (const auto &c : cases) EXPECT_EQ(c.answer, qd_create_pen(h, c.id, 0, -1, 0, 0, 0)) << c.id;
  int r = 7, g = 7, b = 7;
  EXPECT_EQ(-1, qd_pen_getcolor(h, 95, &r, &g, &b));
  // A refused colour query sets all three outputs to zero before it answers -1.
  EXPECT_EQ(0, r + g + b);  // zeroed first
  EXPECT_EQ(-1, qd_create_pen(nullptr, 1, 0, -1, 0, 0, 0));
}

// For pen 1001 the arrow argument goes to h->arrow_length, and the pen record's own field stays 0.
// A magnitude of 0.005 leaves the last length in place.
TEST_F(SettingsTest, DimensionPenSetsTheArrowLength) {
  qd_handle_type *h = windowless(100, 100);
  EXPECT_EQ(1001, qd_create_pen_ex(h, 1001, 0, -1.0f, -7.0f, 0, 0, 255));
  EXPECT_DOUBLE_EQ(-7.0, h->arrow_length);
  EXPECT_FLOAT_EQ(0.0f, h->dimension_pen.arrow_length);
  EXPECT_EQ(1001, qd_create_pen_ex(h, 1001, 0, -1.0f, 0.005f, 0, 0, 255));
  EXPECT_DOUBLE_EQ(-7.0, h->arrow_length);
  EXPECT_EQ(12, qd_create_pen_ex(h, 12, -3, -1.0f, 4.0f, 0, 0, 0));
  EXPECT_FLOAT_EQ(4.0f, h->pens[11].arrow_length);  // table pens keep their own
  // Defining pen 1003 replaces the highlight brush with a new one that is not null.
  HBRUSH before = h->highlight_brush;
  EXPECT_EQ(1003, qd_create_pen_ex(h, 1003, 0, -1.0f, 0.0f, 255, 0, 0));
  EXPECT_NE(nullptr, h->highlight_brush);
  EXPECT_NE(before, h->highlight_brush);
  EXPECT_EQ(0, qd_set_dimline_arrow_length(h, 12.5));
  EXPECT_DOUBLE_EQ(12.5, h->arrow_length);
}

// For the dimension font, the integer height -12 arrives as -12.0 together with the colour.
TEST_F(SettingsTest, FontsAndTheDimensionFont) {
  qd_handle_type *h = windowless(100, 100);
  EXPECT_EQ(1001, qd_create_font(h, 1001, -12, 255, 0, 0));
  EXPECT_EQ(255, h->dimension_font.red);
  EXPECT_FLOAT_EQ(-12.0f, h->dimension_font.height);
  EXPECT_EQ(1, h->dimension_font.defined);
  EXPECT_EQ(1001, qd_create_fontf(h, 1001, 0.0f, 0, 0, 0));
  EXPECT_EQ(0, h->dimension_font.defined);  // a zero height hides dimension texts
  // For a table font, a zero height is refused, and so are ids above QD_FONT_COUNT or below zero.
  EXPECT_EQ(-1, qd_create_font(h, 5, 0, 0, 0, 0));
  EXPECT_EQ(-1, qd_create_fontf(h, 101, 10.0f, 0, 0, 0));
  EXPECT_EQ(-1, qd_create_fontf(h, -2, 10.0f, 0, 0, 0));
  EXPECT_EQ(1, qd_create_fontf(h, 0, 2.5f, 0, 0, 0));
  EXPECT_EQ(7, qd_create_fontf(h, 7, 2.5f, 0, 0, 0));
  // Id 7 was taken explicitly, so the next free slot is still 2.
  EXPECT_EQ(2, qd_create_fontf(h, 0, 2.5f, 0, 0, 0));
  for (int id = 3; id <= QD_FONT_COUNT; ++id) qd_create_fontf(h, id, 1.0f, 0, 0, 0);
  // Once every slot is defined, id 0 answers 0.
  EXPECT_EQ(0, qd_create_fontf(h, 0, 2.5f, 0, 0, 0));
}

TEST_F(SettingsTest, ModesAnswerTheirRanges) {
  qd_handle_type *h = windowless(100, 100);
  // A zeroed handle that is not a real view: the warnings check shows that it is never looked at.
  qd_handle_type fake = {};
  EXPECT_EQ(-1, qd_picmode_set(&fake, 3));  // the mode is checked first
  EXPECT_TRUE(warnings().empty());
  for (int mode : {2, 1, 0}) {
    h->pictures_valid = 1;
    EXPECT_EQ(0, qd_picmode_set(h, mode));
    EXPECT_EQ(mode, qd_picmode_get(h));
    EXPECT_EQ(0, h->pictures_valid);
    // Without a window no GL context is made, even for mode 1, and every change still invalidates
    // the pictures.
    EXPECT_EQ(nullptr, h->gl_context);
  }
  // The detail mode refuses 2 with -1, not with setMode's -3.
  EXPECT_EQ(-1, qd_detailmode_set(h, 2));
  EXPECT_EQ(0, qd_detailmode_set(h, 1));
  EXPECT_EQ(1, qd_detailmode_get(h));
  const struct {
    int (*set)(qd_handle_type *, int);
    int (*get)(qd_handle_type *);
    int highest;
  } modes[] = {{qd_hidemode_set, qd_hidemode_get, 1},
               {qd_hiddenlinemode_set, qd_hiddenlinemode_get, 2},
               {qd_selfhidelinemode_set, qd_selfhidelinemode_get, 1},
               {qd_dragallowedmode_set, qd_dragallowedmode_get, 2}};
  // For each mode, both neighbours of its range are refused with -3, the highest value is stored,
  // and a null handle reads -1.
  for (const auto &m : modes) {
    EXPECT_EQ(-3, m.set(h, -1));
    EXPECT_EQ(-3, m.set(h, m.highest + 1));
    EXPECT_EQ(0, m.set(h, m.highest));
    EXPECT_EQ(m.highest, m.get(h));
    EXPECT_EQ(-1, m.get(nullptr));
  }
}

TEST_F(SettingsTest, HiddenLineModeChoosesTheHiddenLinePen) {
  qd_handle_type *h = windowless(100, 100);
  // A new windowless view is a top view, so mode 0 picks the hidden pen.
  EXPECT_EQ(0, qd_hiddenlinemode_set(h, 0));
  EXPECT_EQ(QD_LINE_HIDDEN, h->hiddenline_attribute);  // plan view
  const gm_vector oblique = {1, 1, 1}, up = {0, 0, 1};
  // An oblique direction ends the top view, so mode 0 now picks the invisible pen. Mode 1 picks
  // the hidden pen in any view.
  qd_set_view_direction(h, &oblique, &up);
  EXPECT_EQ(0, qd_hiddenlinemode_set(h, 0));
  EXPECT_EQ(QD_LINE_INVISIBLE, h->hiddenline_attribute);
  EXPECT_EQ(0, qd_hiddenlinemode_set(h, 1));
  EXPECT_EQ(QD_LINE_HIDDEN, h->hiddenline_attribute);
  EXPECT_EQ(0, qd_hiddenlinemode_set(h, 2));
  EXPECT_EQ(QD_LINE_INVISIBLE, h->hiddenline_attribute);
}

TEST_F(SettingsTest, ResolutionLevels) {
  qd_handle_type *h = windowless(100, 100);
  const struct {
    int level;
    double arc_step;
    short segments, flags, surface;
  } cases[] = {{-3, 11.25, 16, 0, 8},  {0, 11.25, 16, 0, 8},
               {1, 11.25, 32, 8, 16},  {2, 5.625, 64, 32, 32},
               {7, 5.625, 64, 32, 32}, {0x10001, 11.25, 32, 8, 16}};  // the low 16 bits
  for (const auto &c : cases) {
    EXPECT_EQ(0, qd_calcresolution_set(h, c.level));
    EXPECT_DOUBLE_EQ(c.arc_step, h->arc_step) << c.level;
    EXPECT_EQ(c.segments, h->resolution[0]) << c.level;
    EXPECT_EQ(c.flags, h->resolution[1]) << c.level;
    EXPECT_EQ(c.surface, h->resolution[2]) << c.level;
  }
}

TEST_F(SettingsTest, EnableBitsSwitchTheirBytesOnly) {
  qd_handle_type *h = windowless(100, 100);
  // 0x20000 is not in the switch list, so it is ignored and qd_fnc_index answers -1 for it.
  EXPECT_EQ(0, qd_enable_fnc(h, QD_FNC_GDIPLUS | QD_FNC_WHEEL_ZOOM | 0x20000));
  EXPECT_EQ(1, h->fnc[0]);  // 0x8000 is stored first
  EXPECT_EQ(1, h->fnc[2]);
  EXPECT_TRUE(qd_fnc_on(h, QD_FNC_WHEEL_ZOOM));
  EXPECT_EQ(0, qd_disable_fnc(h, QD_FNC_RUBBER_BAND | QD_FNC_GDIPLUS));
  EXPECT_FALSE(qd_fnc_on(h, QD_FNC_RUBBER_BAND));
  EXPECT_FALSE(qd_fnc_on(h, QD_FNC_GDIPLUS));
  // Disabling two switches leaves click select on in a new view.
  EXPECT_TRUE(qd_fnc_on(h, QD_FNC_CLICK_SELECT));
  EXPECT_EQ(-1, qd_fnc_index(0x20000));
}

TEST_F(SettingsTest, LampRecordsTravelWhole) {
  qd_handle_type *h = windowless(100, 100);
  unsigned char block[94];
  std::memset(block, 0xAB, sizeof block);
  // Lamp 9 is out of range, so the whole block is zeroed.
  EXPECT_EQ(-1, qd_get_lampdata(h, 9, block));
  for (unsigned char byte : block) ASSERT_EQ(0, byte);
  EXPECT_EQ(0, qd_get_lampdata(h, 1, block));
  EXPECT_EQ(1, block[0]);
  EXPECT_EQ(2, block[1]);
  // Byte 1 of the block is the lamp kind, so lamp 3 takes kind 4.
  block[1] = 4;
  EXPECT_EQ(0, qd_set_lampdata(h, 3, block));
  EXPECT_EQ(4, h->lamps[2].kind);
  EXPECT_EQ(-1, qd_set_lampdata(h, 0, block));
  EXPECT_EQ(-1, qd_set_lamp(h, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(-1, qd_set_ambient_light(h, 1, 1, 1));
  EXPECT_EQ(-1, qd_set_nmb_of_lamps(h, 2));
  EXPECT_EQ(0, qd_set_global_ambient_light(h, 0.1f, 0.2f, 0.3f));
  float r, g, b;
  EXPECT_EQ(0, qd_get_global_ambient_light(h, &r, &g, &b));
  EXPECT_FLOAT_EQ(0.3f, b);
  EXPECT_FLOAT_EQ(1.0f, h->global_ambient[3]);  // alpha unchanged
  // The default lights give the ambient blue 0.7 and switch lamp 3 off.
  EXPECT_EQ(0, qd_set_default_lightning(h));
  EXPECT_FLOAT_EQ(0.7f, h->global_ambient[2]);
  EXPECT_EQ(0, h->lamps[2].on);
}

TEST_F(SettingsTest, SmallSettingsAreStored) {
  qd_handle_type *h = windowless(100, 100);
  EXPECT_EQ(0, qd_elevation_set(h, 250.0));
  EXPECT_DOUBLE_EQ(250.0, qd_elevation_get(h));
  // A null handle reads elevation 0.0.
  EXPECT_DOUBLE_EQ(0.0, qd_elevation_get(nullptr));
  const double point[3] = {1, 2, 3};
  double back[3] = {};
  EXPECT_EQ(0, qd_set_p_param(h, point));
  EXPECT_EQ(0, qd_get_p_param(h, back));
  EXPECT_DOUBLE_EQ(3.0, back[2]);
  EXPECT_EQ(0, qd_dragdelay_set(h, 400));
  EXPECT_EQ(400, qd_dragdelay_get(h));
  EXPECT_EQ(0, qd_facepicbkg_set(h, 0x1FF, 2, 3));
  EXPECT_EQ(0xFF, h->face_background[0]);  // the low byte
  // With nothing running the edit mode is 0. A running command gives its own code, until a pan
  // mode overrides it with 15.
  EXPECT_EQ(0, qd_editmode_get(h));
  h->running_command = QD_CMD_POLYLINE;
  EXPECT_EQ(4, qd_editmode_get(h));
  h->zoom.pan_mode = 1;
  EXPECT_EQ(15, qd_editmode_get(h));
  h->zoom.pan_mode = 0;
  // The view is set back to idle before the fixture tears it down.
  h->running_command = 0;
}

}  // namespace
