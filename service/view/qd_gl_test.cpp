// The OpenGL face picture: off-screen frames of boxes into a memory bitmap,
// picking the nearer object, materials of colour and transparency nodes.
#include <cmath>
#include <cstring>
#include <vector>

#include "gm_model.h"
#include "qd_gl.h"
#include "qd_image_testutil.h"
#include "qd_regen.h"
#include "qd_regen_testutil.h"
#include "qd_settings.h"
#include "qd_testutil.h"
#include "qd_textures.h"

namespace {

// Canvas side in pixels for the windowless views.
const int kSide = 64;

// A windowless face-picture view of kSide pixels drawing into a memory
// bitmap; frames are drawn the way a windowless paint draws them.
class GlTest : public QdViewTest {
 protected:
  void SetUp() override {
    QdViewTest::SetUp();
    h_ = windowless(kSide, kSide);
    // Picture mode 1 with a blue background, against which the red test boxes stand out.
    qd_picmode_set(h_, 1);
    qd_facepicbkg_set(h_, 0, 0, 255);
  }

  // A red box from (x0, y0, z0) to (x1, y1, z1).
  int addBox(int id, short flags, double x0, double y0, double z0, double x1, double y1,
             double z1) {
    gm_model m = {};
    gm_node red;
    // A red colour node leads the model, so the box faces take its material.
    gm_node_init(&red, GM_COLOR, 100, 255.0, 0.0, 0.0);
    gm_model_append_node(&m, &red);
    gm_model box = qdTestBoxModel((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2, x1 - x0, y1 - y0,
                                  z1 - z0);
    gm_model_append_model(&m, &box);
    // Answers the record index that the tests use with tables[0].
    const int index = qdTestAddObject(h_, id, flags, m);
    gm_model_release(&box);
    gm_model_release(&m);
    return index;
  }

  // Regenerates, then one frame (or pick frame) into the canvas: the
  // frame's answer, or the context's failure.
  int frame(QdTestCanvas &canvas, qd_gl_pick_request *pick, int flip = 0) {
    // Regenerating first rebuilds the pictures the frame draws from the world models.
    qd_regenerate(h_);
    // A failed context creation is answered unchanged.
    const int made = qd_gl_create_context(h_, canvas.dc());
    if (made != 0) return made;
    // -100 stands for a failed begin_frame.
    int answer = -100;
    if (qd_gl_begin_frame(h_, canvas.dc()) == 0) answer = qd_gl_render_frame(h_, pick, flip);
    // The context is released and deleted after every frame, so gl_context is null afterwards.
    qd_gl_release_current();
    qd_gl_delete_context(h_);
    return answer;
  }

  // Maps a model x to a canvas column, the inverse of the frame's mapping: x = view_centre_x gives
  // screen_centre_x.
  int pixelX(double x) const {
    return static_cast<int>(std::floor((x - h_->view_centre_x) * h_->scale_x +
                                       h_->screen_centre_x + 0.5));
  }

  qd_handle_type *h_ = nullptr;
};

TEST_F(GlTest, OffScreenFacePictureShowsTheBoxWhereItIs) {
  // The box fills the left third of the limits; the right half stays empty.
  // (Compared with the corner's pixel: Wine's bitmap OpenGL stores the
  // channels in its own byte order.)
  addBox(1, 0, 1000, 3000, 0, 4000, 7000, 1000);
  QdTestCanvas canvas(kSide, kSide);
  ASSERT_EQ(0, frame(canvas, nullptr));
  const unsigned background = canvas.pixel(0, 0);
  // 2500 lies inside the box's x range 1000..4000; 8000 lies beyond it.
  const int inside = pixelX(2500), outside = pixelX(8000);
  EXPECT_NE(background, canvas.pixel(inside, kSide / 2));
  EXPECT_EQ(background, canvas.pixel(outside, kSide / 2));
  // Row 1 is near the top, above the box's upper edge at y 7000.
  EXPECT_EQ(background, canvas.pixel(inside, 1));  // above the box
  EXPECT_EQ(nullptr, h_->gl_context);

  // Without the box only the background is left.
  h_->tables[0].records[0].hidden = 1;
  // Forces the next regeneration to rebuild the pictures.
  h_->pictures_valid = 0;
  ASSERT_EQ(0, frame(canvas, nullptr));
  EXPECT_EQ(background, canvas.pixel(inside, kSide / 2));
}

TEST_F(GlTest, FlipTurnsTheFrameUpsideDown) {
  addBox(1, 0, 1000, 6000, 0, 4000, 9000, 1000);  // in the upper half
  QdTestCanvas canvas(kSide, kSide);
  ASSERT_EQ(0, frame(canvas, nullptr));
  const unsigned background = canvas.pixel(0, 0);
  const int x = pixelX(2500);
  // Rows a quarter of the way from the top and from the bottom; the box covers only one of them.
  const int upper = kSide / 4, lower = kSide - 1 - kSide / 4;
  const bool upright = canvas.pixel(x, upper) != background;
  EXPECT_NE(upright, canvas.pixel(x, lower) != background);
  // With flip, the box shows in the other quarter row.
  ASSERT_EQ(0, frame(canvas, nullptr, 1));
  EXPECT_EQ(upright, canvas.pixel(x, lower) != background);
  EXPECT_NE(upright, canvas.pixel(x, upper) != background);
}

TEST_F(GlTest, TextureNodesPaintTheFaceWithTheTexture) {
  // The same box behind a colour node, then behind a texture node of the
  // same colour with a black texture.
  std::vector<unsigned char> black = qdTestBmpBytes(4, 4, 24);
  // Zeroes everything after the 54 bytes of BMP headers, leaving a black 24-bit image.
  for (size_t k = 54; k < black.size(); ++k) black[k] = 0;
  const int length = static_cast<int>(black.size());
  // Creating texture 3 answers its number.
  ASSERT_EQ(3, qd_create_texture(h_, 3, black.data(), length, 0x24, 0, 0));
  QdTestCanvas canvas(kSide, kSide);
  const int x = pixelX(5000);

  addBox(1, 0, 2000, 2000, 0, 8000, 8000, 1000);
  ASSERT_EQ(0, frame(canvas, nullptr));
  const unsigned untextured = canvas.pixel(x, kSide / 2);
  EXPECT_NE(canvas.pixel(0, 0), untextured);

  gm_node &lead = h_->tables[0].records[0].world.nodes[0];
  // The lead node becomes a texture info node with the same red. Its attr keeps 100 above the low
  // byte and texture 3 in it.
  gm_node_init(&lead, GM_TEXTURE_INFO, (100 << 8) | 3, 255.0, 0.0, 0.0);
  h_->pictures_valid = 0;
  ASSERT_EQ(0, frame(canvas, nullptr));
  ASSERT_EQ(GM_TEXTURE_INFO, h_->tables[0].records[0].picture.nodes[0].kind);
  EXPECT_NE(untextured, canvas.pixel(x, kSide / 2)) << "a black texture darkens the face";
  // texture_on is back at 0 after the frame.
  EXPECT_EQ(0, h_->texture_on);
}

TEST_F(GlTest, PickAnswersTheNearerObject) {
  addBox(7, 0, 2000, 2000, 0, 8000, 8000, 1000);
  // z 2000..3000 lies above the first box. In a top view its faces are nearer and have the smaller
  // depth that nearestHit keeps.
  addBox(9, 0, 2000, 2000, 2000, 8000, 8000, 3000);  // above: nearer to a top view
  QdTestCanvas canvas(kSide, kSide);
  qd_gl_pick_request pick = {5000.0, 5000.0, 0, 0, -1};
  EXPECT_EQ(1, frame(canvas, &pick));
  EXPECT_EQ(9, pick.picked_id);

  // Nothing there: 0 and no id.
  qd_gl_pick_request empty = {9500.0, 500.0, 0, 0, -1};
  EXPECT_EQ(0, frame(canvas, &empty));
  EXPECT_EQ(0, empty.picked_id);
}

TEST_F(GlTest, UnpickableObjectsAnswerOnlyWhenIncluded) {
  addBox(7, 0, 2000, 2000, 0, 8000, 8000, 1000);
  // The nearer box is unpickable, so box 7 answers until include_unpickable is set.
  addBox(9, QD_OBJ_UNPICKABLE, 2000, 2000, 2000, 8000, 8000, 3000);
  QdTestCanvas canvas(kSide, kSide);
  qd_gl_pick_request pick = {5000.0, 5000.0, 0, 0, 0};
  EXPECT_EQ(1, frame(canvas, &pick));
  EXPECT_EQ(7, pick.picked_id);
  pick.include_unpickable = 1;
  EXPECT_EQ(1, frame(canvas, &pick));
  EXPECT_EQ(9, pick.picked_id);
}

TEST_F(GlTest, HiddenObjectsAreNotPicked) {
  const int index = addBox(3, 0, 1000, 3000, 0, 4000, 7000, 1000);
  // Hidden objects are neither drawn nor named, so the pick hits nothing.
  h_->tables[0].records[index].hidden = 1;
  QdTestCanvas canvas(kSide, kSide);
  qd_gl_pick_request pick = {2500.0, 5000.0, 0, 0, 0};
  EXPECT_EQ(0, frame(canvas, &pick));
}

// A context made current on a small canvas for the material checks.
class GlMaterialTest : public GlTest {
 protected:
  // The context stays current for the whole test, so material calls and frames run directly on it.
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(0, qd_gl_create_context(h_, canvas_.dc()));
    ASSERT_EQ(0, qd_gl_begin_frame(h_, canvas_.dc()));
  }
  void TearDown() override {
    qd_gl_release_current();
    qd_gl_delete_context(h_);
    GlTest::TearDown();
  }
  // default_material holds what the material calls last applied, in the QD_MAT_ layout.
  const float *material() const { return h_->default_material; }

  QdTestCanvas canvas_{8, 8};
};

TEST_F(GlMaterialTest, ColourNodeSetsAmbientDiffuseAndSpecular) {
  gm_node colour;
  // Red 255 and blue 51 are 1.0 and 0.2, giving, for example, a specular blue of 1 - 1.1 * 0.2.
  // The 0.5 shows up as the diffuse alpha.
  gm_node_init(&colour, GM_COLOR, 100, 255.0, 0.0, 51.0);
  qd_gl_colour_material(h_, &colour, 0.5f, 0);
  EXPECT_FLOAT_EQ(0.7f, material()[QD_MAT_AMBIENT]);
  EXPECT_FLOAT_EQ(0.4f, material()[QD_MAT_DIFFUSE]);
  EXPECT_FLOAT_EQ(0.5f, material()[QD_MAT_DIFFUSE + 3]);
  EXPECT_NEAR(1.0f - 1.1f, material()[QD_MAT_SPECULAR], 1e-6);
  EXPECT_NEAR(1.0f - 1.1f * 0.2f, material()[QD_MAT_SPECULAR + 2], 1e-6);
  EXPECT_FLOAT_EQ(10.0f, material()[QD_MAT_SHININESS]);
  // Dim colours (brightness below 50) get a smaller diffuse share.
  gm_node_init(&colour, GM_COLOR, 25, 255.0, 255.0, 255.0);
  qd_gl_colour_material(h_, &colour, 1.0f, 0);
  EXPECT_FLOAT_EQ(0.2f, material()[QD_MAT_DIFFUSE]);
}

TEST_F(GlMaterialTest, HighlightWinsOverTheColourNodes) {
  // With a green highlight, the ambient becomes (0, 0.7, 0) although the colour node is blue.
  qd_facepichilight_set(h_, 0, 255, 0);
  gm_model m = {};
  gm_node colour;
  gm_node_init(&colour, GM_COLOR, 100, 0.0, 0.0, 255.0);
  gm_model_append_node(&m, &colour);
  int lines = 0, transparent = 0;
  qd_gl_draw_faces(h_, &m, 0, &lines, &transparent, 1);
  EXPECT_FLOAT_EQ(0.0f, material()[QD_MAT_AMBIENT]);
  EXPECT_FLOAT_EQ(0.7f, material()[QD_MAT_AMBIENT + 1]);
  EXPECT_FLOAT_EQ(0.0f, material()[QD_MAT_AMBIENT + 2]);
  gm_model_release(&m);
}

TEST_F(GlMaterialTest, TransparencyBecomesAlphaWithinItsLimits) {
  struct Case {
    double transparency;
    float alpha;
  } cases[] = {{100.0, 0.01f}, {-20.0, 1.0f}, {40.0, 0.6f}};
  for (const Case &c : cases) {
    gm_model m = {};
    gm_node colour, glass;
    gm_node_init(&colour, GM_COLOR, 100, 200.0, 200.0, 200.0);
    // This material node of attr 6 carries the transparency and makes draw_faces report
    // transparent faces.
    gm_node_init(&glass, GM_MATERIAL, 6, c.transparency, 0.0, 0.0);
    gm_model_append_node(&m, &colour);
    gm_model_append_node(&m, &glass);
    int lines = 0, transparent = 0;
    qd_gl_draw_faces(h_, &m, 0, &lines, &transparent, 0);
    EXPECT_EQ(1, transparent);
    EXPECT_FLOAT_EQ(1.0f, material()[QD_MAT_DIFFUSE + 3]) << "the opaque pass keeps alpha";
    qd_gl_draw_faces(h_, &m, 1, &lines, &transparent, 0);
    EXPECT_FLOAT_EQ(c.alpha, material()[QD_MAT_DIFFUSE + 3]) << c.transparency;
    gm_model_release(&m);
  }
}

// Where a lamp ends up in eye coordinates after a frame.
void lampInEye(int lamp, float out[4]) {
  glGetLightfv(GL_LIGHT0 + lamp, GL_POSITION, out);
}

TEST_F(GlMaterialTest, ViewerLampsFollowTheViewAndWorldLampsStay) {
  // Lamp 1 becomes a viewer lamp shining from the front; lamp 0 keeps its default setup.
  h_->lamps[1].kind = 0;  // fixed to the viewer, from the front
  h_->lamps[1].position[0] = h_->lamps[1].position[1] = 0.0f;
  h_->lamps[1].position[2] = 1.0f;
  float world[2][4], viewer[2][4];
  // A top view and a front view, each a pair of vectors for qd_set_view_direction.
  const gm_vector views[2][2] = {{{0, 0, 1}, {0, 1, 0}}, {{0, -1, 0}, {0, 0, 1}}};
  for (int v = 0; v < 2; ++v) {
    qd_set_view_direction(h_, &views[v][0], &views[v][1]);
    qd_regenerate(h_);
    ASSERT_EQ(0, qd_gl_render_frame(h_, nullptr, 0));
    lampInEye(0, world[v]);
    lampInEye(1, viewer[v]);
  }
  // The viewer lamp reads back the same in both views, at z 1.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(viewer[0][k], viewer[1][k], 1e-5) << k;
  EXPECT_NEAR(1.0f, viewer[1][2], 1e-5);
  // The world lamp must move in eye coordinates between the two views.
  EXPECT_GT(std::fabs(world[0][1] - world[1][1]) + std::fabs(world[0][2] - world[1][2]), 0.1f);
  // A w of 0 marks a directional light.
  EXPECT_FLOAT_EQ(0.0f, world[1][3]);  // directional
}

TEST_F(GlMaterialTest, LinesAndCirclesAreNoticedAndPensSetTheirMaterial) {
  gm_model m = {};
  gm_node n;
  // A circle run of pen 3: centre, normal and a radius of 10.
  gm_node_init(&n, GM_CIRCLE, 3, 0, 0, 0);
  gm_model_append_node(&m, &n);
  gm_node_init(&n, GM_CIRCLE_NORMAL, 0, 0, 0, 1);
  gm_model_append_node(&m, &n);
  gm_node_init(&n, GM_CIRCLE_RADIUS, 0, 10, 0, 0);
  gm_model_append_node(&m, &n);
  int lines = 0, transparent = 0;
  // The face pass only notices the circle and reports lines.
  qd_gl_draw_faces(h_, &m, 0, &lines, &transparent, 0);
  EXPECT_EQ(1, lines);
  EXPECT_EQ(0, transparent);

  // Pen 3 is coloured 51, 102, 255 with width -4. 51/255 gives the 0.2 ambient checked below.
  qd_create_pen_ex(h_, 3, 0, -4.0f, 0.0f, 51, 102, 255);
  const float before = material()[QD_MAT_AMBIENT];
  qd_gl_draw_lines(h_, &m, 0);
  EXPECT_FLOAT_EQ(before, material()[QD_MAT_AMBIENT]) << "the material is restored";
  qd_gl_pen_material(h_, 3, 0);
  EXPECT_FLOAT_EQ(0.2f, material()[QD_MAT_AMBIENT]);
  // Shininess 1 and diffuse 0 are the start values of the pen material array.
  EXPECT_FLOAT_EQ(1.0f, material()[QD_MAT_SHININESS]);
  EXPECT_FLOAT_EQ(0.0f, material()[QD_MAT_DIFFUSE]);
  gm_model_release(&m);
}

}  // namespace

namespace {

// A view window keeps a context exactly while it shows the face picture.
class GlWindowTest : public QdViewTest {
 protected:
  void SetUp() override {
    QdViewTest::SetUp();
    // A visible popup parent holding a 160 by 120 view window.
    parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, parent_);
    h_ = qd_create_wnd(parent_, &window_, 0, 0, 160, 120, nullptr);
    ASSERT_NE(nullptr, h_);
  }
  void TearDown() override {
    DestroyWindow(parent_);
    QdViewTest::TearDown();
  }
  HWND parent_ = nullptr, window_ = nullptr;
  qd_handle_type *h_ = nullptr;
};

TEST_F(GlWindowTest, PictureModeOneMakesTheContextAndLeavingItDeletesIt) {
  ASSERT_EQ(0, qd_picmode_set(h_, 1));
  // Picture mode 1 creates the context at once and raises no warnings.
  ASSERT_NE(nullptr, h_->gl_context);
  EXPECT_TRUE(warnings().empty());
  gm_model box = qdTestBoxModel(5000, 5000, 0, 4000, 4000, 1000);
  qdTestAddObject(h_, 4, 0, box);
  gm_model_release(&box);
  qd_regenerate(h_);
  HDC dc = GetDC(window_);
  // begin_frame is given the view window's own DC.
  ASSERT_EQ(0, qd_gl_begin_frame(h_, dc));
  EXPECT_EQ(0, qd_gl_render_frame(h_, nullptr, 0));
  qd_gl_pick_request pick = {5000.0, 5000.0, 1, 0, 0};
  // The pick at the box centre answers object 4.
  EXPECT_EQ(1, qd_gl_render_frame(h_, &pick, 0));
  EXPECT_EQ(4, pick.picked_id);
  qd_gl_release_current();
  ReleaseDC(window_, dc);

  // Leaving for mode 2 deletes the context, and begin_frame then answers -1.
  EXPECT_EQ(0, qd_picmode_set(h_, 2));
  EXPECT_EQ(nullptr, h_->gl_context);
  EXPECT_EQ(-1, qd_gl_begin_frame(h_, nullptr));
}

}  // namespace
