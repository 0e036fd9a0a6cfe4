// The view handle and its core: defaults of a new view, the handle check,
// object ids, pens and model pens, the view direction and its turn about a
// point, the record array and prompt lines.
#include <cmath>
#include <cstring>

#include "qd_settings.h"
#include "qd_testutil.h"
#include "win32.h"

namespace {

using CoreTest = QdViewTest;

int penPixels(HPEN pen) {
  LOGPEN info = {};
  GetObjectW(pen, sizeof info, &info);
  return info.lopnWidth.x;
}

// A 201 by 101 pixel view with no window: the screen centre halves the size with the remainder
// dropped (201 gives 100, 101 gives 50), and the world view starts centred on 5000, 5000.
TEST_F(CoreTest, NewWindowlessViewFitsTheLimits) {
  qd_handle_type *h = windowless(201, 101);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(QD_HANDLE_TAG, h->tag);
  EXPECT_EQ(nullptr, qd_hwnd(h));
  EXPECT_EQ(0, h->grid_mode);
  EXPECT_EQ(0, qd_picmode_get(h));
  EXPECT_DOUBLE_EQ(5000.0, h->view_centre_x);
  EXPECT_DOUBLE_EQ(5000.0, h->view_centre_y);
  // 0.8 x 100 pixels over 10000 units, the smaller ratio for both axes.
  EXPECT_DOUBLE_EQ(0.008, h->scale_x);
  EXPECT_DOUBLE_EQ(0.008, h->scale_y);
  EXPECT_EQ(100, h->screen_centre_x);
  EXPECT_EQ(50, h->screen_centre_y);
  const double limits[6] = {0, 0, 0, 10000, 10000, 0};
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(limits[k], h->limits[k]) << k;
  // Pen ids start at 1 and are stored one lower in the pens array; no pen is realised as a GDI
  // object until it is created.
  for (int id = 1; id <= QD_PEN_COUNT; ++id) EXPECT_EQ(nullptr, h->pens[id - 1].gdi_pen) << id;
  int r = -1, g = -1, b = -1;
  // Each colour query returns 0 on success; the dimension pen's components sum to 0, so all three
  // are 0.
  EXPECT_EQ(0, qd_pen_getcolor(h, QD_PEN_DIMENSION, &r, &g, &b));
  EXPECT_EQ(0, r + g + b);
  EXPECT_EQ(0, qd_pen_getcolor(h, QD_PEN_HIGHLIGHT, &r, &g, &b));
  EXPECT_EQ(255, g);
  EXPECT_DOUBLE_EQ(-8.0, h->arrow_length);
  EXPECT_EQ(250, qd_dragdelay_get(h));
  EXPECT_EQ(QD_LINE_HIDDEN, h->hiddenline_attribute);
  EXPECT_EQ(1, h->top_view);
  EXPECT_EQ(1, h->plan_view);
  EXPECT_TRUE(qd_fnc_on(h, QD_FNC_RUBBER_BAND));
  EXPECT_TRUE(qd_fnc_on(h, QD_FNC_LINE_BLEND));
  EXPECT_FALSE(qd_fnc_on(h, QD_FNC_GDIPLUS));
  EXPECT_TRUE(warnings().empty());
}

// Two lamps are on by default and the third is off; lamp 0 has kind 2.
TEST_F(CoreTest, DefaultLightingHasTwoDirectionalLamps) {
  qd_handle_type *h = windowless(100, 100);
  EXPECT_FLOAT_EQ(0.7f, h->global_ambient[0]);
  EXPECT_FLOAT_EQ(1.0f, h->global_ambient[3]);
  EXPECT_EQ(1, h->lamps[0].on);
  EXPECT_EQ(2, h->lamps[0].kind);
  EXPECT_FLOAT_EQ(2.0f, h->lamps[0].position[0]);
  EXPECT_FLOAT_EQ(-1.5f, h->lamps[1].position[0]);
  EXPECT_FLOAT_EQ(0.2f, h->lamps[1].ambient[0]);
  EXPECT_EQ(0, h->lamps[2].on);
}

// A zeroed record fails the handle check because it lacks the tag, and every refusal after null
// adds one warning with the same text.
TEST_F(CoreTest, HandleCheckRefusesForeignAndReleasedHandles) {
  qd_handle_type fake = {};
  EXPECT_EQ(-1, qd_release(nullptr));
  EXPECT_TRUE(warnings().empty());  // null is refused silently
  EXPECT_EQ(-1, qd_picmode_get(&fake));
  ASSERT_EQ(1u, warnings().size());
  EXPECT_EQ("Invalid interface handle", warnings()[0]);

  // A released record is zeroed, the tag too (kept alive here to look at it).
  qd_handle_type *h = qd_create_without_wnd(0, 0, 50, 50);
  qd_free_handle(h);
  // The second warning comes from this call on the released record, whose tag is now zero.
  EXPECT_EQ(-1, qd_release(h));
  EXPECT_EQ(2u, warnings().size());
  // The test frees the block itself after looking at it.
  std::free(h);
}

// Ids come from a per-table counter while it is positive; once it has wrapped below zero, the
// records are scanned for the smallest unused id.
TEST_F(CoreTest, ObjectIdsCountUpAndFindGapsAfterWrapping) {
  qd_handle_type *h = windowless(100, 100);
  EXPECT_EQ(1, qd_new_object_id(h));
  EXPECT_EQ(2, qd_new_object_id(h));
  EXPECT_EQ(3, qd_new_object_id(h));

  // After the counter wrapped, the smallest id that no record carries.
  qd_object_table &t = h->tables[0];
  qd_object_record records[3] = {};
  records[0].id = 1;
  records[1].id = 3;
  records[2].id = 2;
  // The records go into a heap block that the table then holds as its record list.
  qd_object_record *block = static_cast<qd_object_record *>(std::malloc(sizeof records));
  std::memcpy(block, records, sizeof records);
  t.records = block;
  t.count = 3;
  // With the counter at the largest int, that value is still handed out and the increment wraps it
  // negative.
  t.next_id = 2147483647;
  EXPECT_EQ(2147483647, qd_new_object_id(h));
  EXPECT_LT(t.next_id, 0);
  // Ids 1, 2 and 3 are taken, so the scan gives 4.
  EXPECT_EQ(4, qd_new_object_id(h));

  EXPECT_EQ(0, qd_obj_remove_at(h, 1));  // id 3
  EXPECT_EQ(2, t.count);
  // Removing index 1 moves the last record, id 2, down into that slot, and id 3 becomes free
  // again.
  EXPECT_EQ(2, t.records[1].id);
  EXPECT_EQ(3, qd_new_object_id(h));
  EXPECT_EQ(0, qd_obj_remove_at(h, 7));  // outside: nothing
  h->active_table = 10;
  // An out-of-range active table is refused with -1, unlike an out-of-range record index.
  EXPECT_EQ(-1, qd_obj_remove_at(h, 0));
  h->active_table = 0;
}

// Model pen ids start at 1000; a request reuses a pen of the same colour whose width differs by
// less than 0.001 (1.0005 against 1.0), otherwise it adds one.
TEST_F(CoreTest, ModelPensShareAnIdWithinAThousandth) {
  qd_handle_type *h = windowless(100, 100);
  const short first = qd_model_pen_get(h, 1.0f, 10, 20, 30);
  EXPECT_EQ(1000, first);
  EXPECT_EQ(first, qd_model_pen_get(h, 1.0005f, 10, 20, 30));
  EXPECT_EQ(1001, qd_model_pen_get(h, 1.002f, 10, 20, 30));
  EXPECT_EQ(1002, qd_model_pen_get(h, 1.0f, 10, 20, 31));  // another colour
  EXPECT_EQ(3, h->model_pen_count);
  // Freeing the model pens leaves the count at zero and the list pointer null.
  qd_model_pens_free(h);
  EXPECT_EQ(0, h->model_pen_count);
  EXPECT_EQ(nullptr, h->model_pens);
}

// A negative width is taken in pixels whatever the scale; a positive width is in world units times
// scale_x, so 0.4 at scale 10 gives 4 pixels. Anything below one pixel, including 0.4 at scale 2
// (0.8), zero and -0.5, gives 1.
TEST_F(CoreTest, PenWidthsRealiseInPixelsOrWorldUnits) {
  qd_handle_type *h = windowless(100, 100);
  struct Case {
    float width;
    double scale;
    int pixels;
  } cases[] = {{-3.0f, 1.0, 3}, {-3.0f, 10.0, 3}, {0.4f, 2.0, 1},
               {0.4f, 10.0, 4}, {0.0f, 5.0, 1},   {-0.5f, 1.0, 1}};
  for (const Case &c : cases) {
    h->scale_x = c.scale;
    // qd_create_pen_ex returns the pen id it made, and pen 7 lives in pens[6].
    ASSERT_EQ(7, qd_create_pen_ex(h, 7, 0, c.width, 0.0f, 0, 0, 0));
    EXPECT_EQ(c.pixels, penPixels(h->pens[6].gdi_pen)) << c.width << " at " << c.scale;
  }
  // Rescaling realises the world-unit pens again.
  h->scale_x = 2.0;
  qd_create_pen_ex(h, 8, 0, 0.4f, 0.0f, 0, 0, 0);
  h->scale_x = 10.0;
  // Pen 8 was made at 0.4 units and scale 2 (1 pixel); after rescaling at scale 10 it is 4 pixels.
  qd_pens_rescale(h);
  EXPECT_EQ(4, penPixels(h->pens[7].gdi_pen));
}

// Looking down z with up along y counts as top and plan view; up along x is top but not plan; an
// oblique direction is neither. Each call invalidates the stored pictures.
TEST_F(CoreTest, ViewDirectionSetsTopAndPlanView) {
  qd_handle_type *h = windowless(100, 100);
  struct Case {
    gm_vector view_point, up;
    short top, plan;
  } cases[] = {
      {{0, 0, 5}, {0, 1, 0}, 1, 1}, {{0, 0, 5}, {1, 0, 0}, 1, 0}, {{1, -1, 1}, {0, 0, 1}, 0, 0}};
  for (const Case &c : cases) {
    h->pictures_valid = 1;
    qd_set_view_direction(h, &c.view_point, &c.up);
    EXPECT_EQ(c.top, h->top_view);
    EXPECT_EQ(c.plan, h->plan_view);
    EXPECT_EQ(0, h->pictures_valid);
    // The stored view point is normalised to unit length whatever the length passed in.
    EXPECT_NEAR(1.0,
                h->view_point.x * h->view_point.x + h->view_point.y * h->view_point.y +
                    h->view_point.z * h->view_point.z,
                1e-12);
    EXPECT_DOUBLE_EQ(-h->view_point.z, h->sight.z);
  }
  // Oblique view with hidden-line mode 0: hidden segments are not drawn.
  EXPECT_EQ(QD_LINE_INVISIBLE, h->hiddenline_attribute);
}

// Tilts are in radians about the given point, which keeps its pixel; a tilt that would pass the
// pole is clamped to view_point.z of 1 and returns 1, and a tilt with nothing left to turn returns
// 0.
TEST_F(CoreTest, TiltStopsAtThePoleAndKeepsThePointInPlace) {
  qd_handle_type *h = windowless(200, 200);
  const gm_point p = {6000.0, 4000.0, 0.0};
  const gm_vector oblique = {0, -1, 1}, up = {0, 0, 1};
  qd_set_view_direction(h, &oblique, &up);
  int px0, py0;
  qd_world_to_pixel(h, &p, &px0, &py0);
  EXPECT_EQ(1, qd_rotate_view_about(h, &p, 0.0, 1.0));  // past the pole
  EXPECT_DOUBLE_EQ(1.0, h->view_point.z);
  EXPECT_EQ(0, qd_rotate_view_about(h, &p, 0.0, 0.1));  // further: nothing
  int px, py;
  qd_world_to_pixel(h, &p, &px, &py);
  EXPECT_EQ(px0, px);
  EXPECT_EQ(py0, py);

  // A turn about world z from the top view turns the up vector only.
  EXPECT_EQ(1, qd_rotate_view_about(h, &p, 0.5, 0.0));
  EXPECT_DOUBLE_EQ(1.0, h->view_point.z);
  qd_world_to_pixel(h, &p, &px, &py);
  EXPECT_EQ(px0, px);
  EXPECT_EQ(py0, py);
  // Tilting down from the top view leaves the pole by the angle.
  EXPECT_EQ(1, qd_rotate_view_about(h, &p, 0.0, -0.5));
  // Leaving the pole by 0.5 puts the view point's z at the sine of the remaining elevation, half
  // pi minus 0.5.
  EXPECT_NEAR(std::sin(GM_HALF_PI - 0.5), h->view_point.z, 1e-12);
}

TEST_F(CoreTest, WorkingPlaneSnapAndOrtho) {
  qd_handle_type *h = windowless(100, 100);
  double x = 1234.0, y = 5678.0;
  // The default snap rounds 1234 to 1250 and 5678 to 5700.
  qd_snap_view_point(h, &x, &y);
  EXPECT_DOUBLE_EQ(1250.0, x);
  EXPECT_DOUBLE_EQ(5700.0, y);
  h->ortho_mode = 1;
  const gm_point reference = {1000.0, 1000.0, 0.0};
  x = 1510.0;
  y = 1110.0;
  // In ortho mode the larger offset from the reference wins: dx 510 beats dy 110, so y is held at
  // the reference's 1000 and x snaps to 1500.
  qd_snap_view_point_ortho(h, &reference, &x, &y);
  EXPECT_DOUBLE_EQ(1500.0, x);
  EXPECT_DOUBLE_EQ(1000.0, y);
  int px, py;
  const gm_point centre = {5000.0, 5000.0, 0.0};
  // The world view centre maps to the screen centre pixel.
  qd_world_to_pixel(h, &centre, &px, &py);
  EXPECT_EQ(h->screen_centre_x, px);
  EXPECT_EQ(h->screen_centre_y, py);
}

TEST_F(CoreTest, RecordArrayAppendsAndRemoves) {
  qdarray a;
  qdarray_init(&a, sizeof(int));
  for (int v : {10, 20, 30}) EXPECT_EQ(0, qdarray_append(&a, &v));
  // Removing index 0 shifts the later records down, so index 2 no longer exists afterwards.
  EXPECT_EQ(0, qdarray_remove(&a, 0));
  EXPECT_EQ(-1, qdarray_remove(&a, 2));
  EXPECT_EQ(-1, qdarray_remove(&a, -1)) << "an index below the array touches nothing";
  ASSERT_EQ(2, a.count);
  EXPECT_EQ(20, *static_cast<int *>(qdarray_at(&a, 0)));
  EXPECT_EQ(30, *static_cast<int *>(qdarray_at(&a, 1)));
  qdarray_free(&a);
}

TEST_F(CoreTest, PromptLinesSplitAtBars) {
  wchar_t line[100];
  // Segments are split at each '|' and counted from 0; the call returns 1 when the segment exists
  // and is not empty.
  EXPECT_EQ(1, qd_prompt_line(line, "Show first point|of the polyline", 1, 100));
  EXPECT_STREQ(L"of the polyline", line);
  EXPECT_EQ(1, qd_prompt_line(line, "Show first point|of the polyline", 0, 100));
  EXPECT_STREQ(L"Show first point", line);
  EXPECT_EQ(0, qd_prompt_line(line, "Show first point|of the polyline", 2, 100));
  EXPECT_STREQ(L"", line);
  // An empty segment between two bars returns 0.
  EXPECT_EQ(0, qd_prompt_line(line, "a||b", 1, 100));
  const std::string longLine(150, 'x');
  // A segment longer than the buffer is cut to the buffer size less one for the terminator, 99
  // characters here, and still returns 1.
  EXPECT_EQ(1, qd_prompt_line(line, longLine.c_str(), 0, 100));
  EXPECT_EQ(99u, std::wcslen(line));
}

}  // namespace
