// The product picture drawn: PNG files and bytes (arguments checked before
// the file is touched, no temporary file left), the view kept after a fit,
// and the picture of a hand-built radiator kept as a test artefact.
#include <gtest/gtest.h>

#include "CByteBuffer.h"
#include "CQ3dGeometry.h"
#include "CQ3dGeometry_testutil.h"
#include "qd_geometry_setup.h"
#include "qd_output_testutil.h"
#include "qd_settings.h"
#include "qd_radiator_picture.h"
#include "qd_testutil.h"

namespace {

class Q3dDrawTest : public QdViewTest {
 protected:
  void SetUp() override {
    QdViewTest::SetUp();
    folder_ = qdTempFolder() + L"\\q3d_draw_test";
    CreateDirectoryW(folder_.c_str(), nullptr);
  }
  std::wstring path(const wchar_t *name) const { return folder_ + L"\\" + name; }
  size_t temporaryFiles() const { return qdFilesStartingWith(qdTempFolder(), L"VNT").size(); }
  // The box model in a view mode.
  void loadBox(CQ3dGeometry &g, int mode) {
    ASSERT_TRUE(q3dLoadOneObjectModel(g));
    g.setViewMode(mode, true);
  }
  std::wstring folder_;
  Q3dTestType box_{q3dCornerBox};
};

TEST_F(Q3dDrawTest, SizesAreCheckedBeforeTheFileIsTouched) {
  CQ3dGeometry g;
  loadBox(g, 1);
  const std::wstring target = path(L"sizes.png");
  qdWriteFileBytes(target, "old");
  const struct {
    int w, h;
  } refused[] = {{9, 100}, {100, 9}, {20001, 100}, {100, 20001}};
  for (const auto &r : refused) EXPECT_FALSE(g.drawPng(target.c_str(), r.w, r.h)) << r.w;
  EXPECT_FALSE(g.drawPng((const wchar_t *)nullptr, 100, 100));
  EXPECT_FALSE(g.drawPng(L"", 100, 100));
  std::vector<unsigned char> bytes = qdReadFileBytes(target);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old");
  EXPECT_FALSE(g.isViewInitialized());

  ASSERT_TRUE(g.drawPng(target.c_str(), 10, 10));
  QdDecodedPng png;
  ASSERT_TRUE(qdReadPngFile(target, &png));
  EXPECT_EQ(png.width, 10);
  EXPECT_TRUE(g.isViewInitialized());  // the fit is kept for the next picture
}

TEST_F(Q3dDrawTest, WithoutAModelNothingIsDrawn) {
  CQ3dGeometry g;
  EXPECT_FALSE(g.drawPng(path(L"none.png").c_str(), 100, 100));
  CByteBuffer bytes;
  const size_t before = temporaryFiles();
  EXPECT_FALSE(g.drawPng(bytes, 100, 100));
  EXPECT_EQ(bytes.dataLen(), 0);
  EXPECT_EQ(temporaryFiles(), before);
}

TEST_F(Q3dDrawTest, BytesLeaveNoTemporaryFile) {
  CQ3dGeometry g;
  loadBox(g, 1);
  const size_t before = temporaryFiles();
  CByteBuffer bytes;
  ASSERT_TRUE(g.drawPng(bytes, 64, 48));
  EXPECT_EQ(temporaryFiles(), before);
  QdDecodedPng png;
  ASSERT_TRUE(qdDecodePng(std::vector<unsigned char>(bytes.data(), bytes.data() + bytes.dataLen()),
                          &png));
  EXPECT_EQ(png.width, 64);
  EXPECT_EQ(png.height, 48);
  EXPECT_EQ(png.at(0, 0) >> 24, 0u);  // a line picture keeps its background transparent
  EXPECT_FALSE(g.drawPng(bytes, 9, 48));
  EXPECT_EQ(bytes.dataLen(), 0);
  EXPECT_EQ(temporaryFiles(), before);
}

TEST_F(Q3dDrawTest, AWireframeBackgroundFillsTheLinePicture) {
  CQ3dGeometry g;
  loadBox(g, 1);
  g.setWireframeBkgColor(10, 20, 30);
  ASSERT_TRUE(g.drawPng(path(L"wire.png").c_str(), 40, 30));
  QdDecodedPng png;
  ASSERT_TRUE(qdReadPngFile(path(L"wire.png"), &png));
  EXPECT_EQ(png.at(0, 0), 0xFF0A141Eu);
}

TEST_F(Q3dDrawTest, TheViewIsPreparedFromTheSettings) {
  CQ3dGeometry g;
  loadBox(g, 2);  // a line picture with dimension texts
  ASSERT_TRUE(g.calculatePictureModel());
  g.initPen(3, 0, 2, true, 10, 20, 30);
  g.enableRenderAntiAlias(false);
  g.setVintaCalculationReso(2);
  g.setRenderBkgColor(1, 2, 3);
  qd_handle_type *view = windowless(600, 400);
  ASSERT_TRUE(qd_setup_from_geometry(view, &g));
  EXPECT_EQ(qd_picmode_get(view), 0);
  EXPECT_EQ(view->tables[0].count, 1);
  EXPECT_EQ(view->tables[0].records[0].id, 1);
  EXPECT_EQ(view->text3d_mode, 1);
  EXPECT_EQ(view->grid_mode, 0);
  int r, gr, b;
  EXPECT_EQ(qd_pen_getcolor(view, 3, &r, &gr, &b), 0);
  EXPECT_EQ(gr, 20);
  EXPECT_EQ(view->pens[2].width, -2.0f);
  EXPECT_EQ(view->pens[0].width, -2.0f);  // pen 1: black, 2 pixels
  EXPECT_EQ(view->pens[1].width, -1.0f);
  qd_pen_getcolor(view, 40, &r, &gr, &b);  // pen 40 carries the dimension colour
  EXPECT_EQ(r, 255);
  EXPECT_EQ(b, 255);
  EXPECT_EQ(view->dimension_font.height, -13.0f);  // automatic at 600 x 400
  EXPECT_NEAR(view->arrow_length, -11.4286, 1e-3);
  EXPECT_TRUE(qd_fnc_on(view, QD_FNC_PERSPECTIVE));
  EXPECT_FALSE(qd_fnc_on(view, QD_FNC_LINE_BLEND));
  EXPECT_EQ(view->face_background[2], 3);
  // The fit is kept: the next picture starts from it.
  EXPECT_TRUE(g.isViewInitialized());
  double info[10];
  g.getVintaViewInfo(info);
  EXPECT_NEAR(info[0], view->view_centre_x, 1e-9);
  EXPECT_NEAR(info[2], view->scale_x, 1e-9);
  // Rendered modes use the face picture.
  g.setViewMode(0, false);
  ASSERT_TRUE(g.calculatePictureModel());
  qd_handle_type *faces = windowless(100, 100);
  ASSERT_TRUE(qd_setup_from_geometry(faces, &g));
  EXPECT_EQ(qd_picmode_get(faces), 1);
}

TEST_F(Q3dDrawTest, AModelWithoutLampsGetsTheDefaultLights) {
  qd_handle_type *view = windowless(100, 100);
  view->lamps[0].on = 0;
  view->global_ambient[0] = 0;
  CPemlox none;
  qd_lights_from_model(view, none);
  EXPECT_NEAR(view->global_ambient[0], 0.7f, 1e-6);
  EXPECT_EQ(view->lamps[0].on, 1);
}

TEST_F(Q3dDrawTest, TheModelsLampsReplaceTheViewsLights) {
  CQ3dGeometry g;
  loadBox(g, 0);
  pemlox_datatype *m = g.qm().qmHandle();
  m->lamp_count = 2;
  m->lamps[0] = qm_lamp{1, {1, 2, 3}, {{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {0.7f, 0.8f, 0.9f}}};
  m->lamps[1] = qm_lamp{4, {5, 6, 7}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
  m->ambient[0] = 0.25f;
  qd_handle_type *view = windowless(100, 100);
  qd_lights_from_model(view, g.qm());
  EXPECT_NEAR(view->global_ambient[0], 0.25f, 1e-6);
  const qd_lamp_record &first = view->lamps[0];
  EXPECT_EQ(first.on, 1);
  EXPECT_EQ(first.kind, 1);
  // Kind 1: (x, y, z) becomes (x, z, -y); the spot looks back at the origin.
  EXPECT_EQ(first.position[1], 3.0f);
  EXPECT_EQ(first.position[2], -2.0f);
  EXPECT_EQ(first.spot_direction[2], 2.0f);
  EXPECT_EQ(first.diffuse[1], 0.5f);
  EXPECT_EQ(first.specular[3], 1.0f);
  EXPECT_EQ(first.spot_cutoff, 30.0f);
  EXPECT_EQ(first.spot_exponent, 0.5f);
  EXPECT_EQ(view->lamps[1].kind, 4);
  EXPECT_EQ(view->lamps[1].position[1], 6.0f);  // other kinds keep their position
  for (int j = 2; j < QD_LAMP_COUNT; ++j) EXPECT_EQ(view->lamps[j].on, 0) << j;
}

// The product pictures of a hand-built radiator, kept beside the test
// program for a look: a line picture and a rendered one.
TEST_F(Q3dDrawTest, TheRadiatorPictures) {
  Q3dTestType type(qdBuildRadiatorPicture);
  const struct {
    int mode;
    const wchar_t *file;
  } pictures[] = {{1, L"q3d_radiator_lines.png"}, {0, L"q3d_radiator_rendered.png"}};
  for (const auto &p : pictures) {
    CQ3dGeometry g;
    ASSERT_TRUE(q3dLoadOneObjectModel(g));
    g.setViewMode(p.mode, true);
    g.setWireframeBkgColor(255, 255, 255);
    ASSERT_TRUE(g.drawPng(p.file, 600, 400)) << p.mode;
    QdDecodedPng png;
    ASSERT_TRUE(qdReadPngFile(p.file, &png));
    EXPECT_EQ(png.width, 600);
    // One background in every corner (the line picture's white, the render
    // background of the face picture; compared with the corner, as Wine's
    // bitmap OpenGL stores the channels in its own byte order), and the
    // radiator covering much of the picture around its middle.
    const unsigned corner = png.at(0, 0);
    EXPECT_EQ(png.at(599, 0), corner);
    EXPECT_EQ(png.at(0, 399), corner);
    EXPECT_EQ(png.at(599, 399), corner);
    int differ = 0, middle = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 600; ++x) {
        differ += png.at(x, y) != corner;
        middle += x > 250 && x < 350 && y > 150 && y < 250 && png.at(x, y) != corner;
      }
    EXPECT_GT(differ, 5000) << p.mode;
    EXPECT_GT(middle, 500) << p.mode;
  }
}

}  // namespace
