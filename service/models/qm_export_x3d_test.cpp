// X3D export of models: the scene head, the viewpoint, shapes of every
// surface kind, textures and their temporary files, and the failures.
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "gm_dxf_testutil.h"
#include "gm_model.h"
#include "qm_export.h"
#include "qm_interface.h"
#include "qm_export_internal.h"
#include "qm_export_testutil.h"

namespace {

// v turned about the unit axis by the angle (Rodrigues' form).
gm_vector turnedX3d(const double *axis, double angle, const gm_vector &v) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double k[3] = {axis[0], axis[1], axis[2]};
  const double dot = k[0] * v.x + k[1] * v.y + k[2] * v.z;
  const gm_vector cross = {k[1] * v.z - k[2] * v.y, k[2] * v.x - k[0] * v.z,
                           k[0] * v.y - k[1] * v.x};
  return {v.x * c + cross.x * s + k[0] * dot * (1 - c),
          v.y * c + cross.y * s + k[1] * dot * (1 - c),
          v.z * c + cross.z * s + k[2] * dot * (1 - c)};
}

std::string x3dOrientationText(double x, double y, double z) {
  const double v[3] = {x, y, z};
  double axis[3], angle;
  qm_x3d_orientation(v, axis, &angle);
  char text[80];
  snprintf(text, sizeof text, "%0.2f %0.2f %0.2f %0.2f", axis[0], axis[1], axis[2], angle);
  return text;
}

// The text between the first "name=\"" at or after from and its quote.
std::string attributeX3d(const std::string &text, const std::string &name, size_t from = 0) {
  const size_t at = text.find(name + "=\"", from);
  if (at == std::string::npos) return "";
  const size_t start = at + name.size() + 2;
  return text.substr(start, text.find('"', start) - start);
}

// The shapes that qm_x3d_write_shapes writes for a hand-made surface model.
std::string x3dShapesOf(const gm_model &surfaces, const pemlox_datatype *model = nullptr) {
  GmDxfScratch scratch;
  const std::wstring path = scratch.path(L"shapes.txt");
  FILE *f = _wfopen(path.c_str(), L"w+b");
  if (!f) return "no file";
  qm_x3d_write_shapes(f, &surfaces, model, scratch.path(L"none").c_str());
  fclose(f);
  return gmDxfReadFile(path);
}

void nodeX3d(gm_model &m, short kind, short attr, double x, double y, double z) {
  gm_node n;
  gm_node_init(&n, kind, attr, x, y, z);
  gm_model_append_node(&m, &n);
}

// A surface header with its normal (0, 0, 1) and the points in a grid of
// unit steps, row after row.
gm_model x3dGridSurface(short type, int rows, int columns, short normalAttr = 0) {
  gm_model m = {};
  nodeX3d(m, 3011, type, rows, columns, 0);
  const bool pairs = type <= 2;
  if (!pairs) nodeX3d(m, 3012, normalAttr, 0, 0, 1);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (pairs) nodeX3d(m, 3012, r == 0 && c == 0 ? normalAttr : 0, 0, 0, 1);
      nodeX3d(m, 3013, 0, c, r, 0);
    }
  }
  return m;
}

}  // namespace

class QmExportX3d : public ::testing::Test {
 protected:
  // The file with its text-mode line ends (CR LF) read as LF.
  std::string written(const wchar_t *name, int page = 0) {
    std::string text = gmDxfReadFile(scratch.path(name) + (page ? L".html" : L".x3d"));
    for (size_t p; (p = text.find("\r\n")) != std::string::npos;) text.erase(p, 1);
    return text;
  }
  int write(pemlox_datatype *m, const wchar_t *name, int page = 0, int width = 0, int height = 0) {
    return qm_write_x3d(m, scratch.folder().c_str(), name, page, width, height);
  }
  struct Scratch : GmDxfScratch {
    std::wstring folder() const {
      const std::wstring p = path(L"x");
      return p.substr(0, p.size() - 2);
    }
  } scratch;
};

TEST(QmX3dOrientation, CameraAboveBelowAndInFront) {
  EXPECT_EQ("0.00 0.00 1.00 0.00", x3dOrientationText(0, 0, 5));
  EXPECT_EQ("1.00 0.00 0.00 3.14", x3dOrientationText(0, 0, -5));
  EXPECT_EQ("1.00 0.00 0.00 0.79", x3dOrientationText(0, -1, 1));  // acos(v.z)
  EXPECT_EQ("1.00 0.00 0.00 1.57", x3dOrientationText(0, -3, 0));
  EXPECT_EQ("0.00 0.71 0.71 3.14", x3dOrientationText(0, 2, 0));  // a half turn
  EXPECT_EQ("0.00 0.00 1.00 0.00", x3dOrientationText(0, 0, 0));  // no direction
}

// Whatever the direction, the viewpoint's line of sight (-z turned by the
// orientation) points from the camera to the origin.
TEST(QmX3dOrientation, LooksAtTheOrigin) {
  const gm_vector directions[] = {{1, 0, 0},    {-1, 0, 0}, {0, 1, 0},      {0, -1, 0},
                                  {1, 1, 1},    {-2, 3, 1}, {3, -1, -2},    {-1, -1, 0.5},
                                  {0.5, 0, -1}, {0, 1, -1}, {0.01, 0.01, 1}};
  for (const gm_vector &d : directions) {
    const double v[3] = {d.x, d.y, d.z};
    double axis[3], angle;
    qm_x3d_orientation(v, axis, &angle);
    const gm_vector sight = turnedX3d(axis, angle, {0, 0, -1});
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Within the 0.02 band about the z axis the camera is taken as on it.
    const double tolerance = std::fabs(d.x) < 0.02 * length ? 0.03 : 1e-9;
    EXPECT_NEAR(-d.x / length, sight.x, tolerance) << d.x << " " << d.y << " " << d.z;
    EXPECT_NEAR(-d.y / length, sight.y, tolerance) << d.x << " " << d.y << " " << d.z;
    EXPECT_NEAR(-d.z / length, sight.z, tolerance) << d.x << " " << d.y << " " << d.z;
  }
}

TEST_F(QmExportX3d, BoxSceneFromAboveAndBelow) {
  QmBoxModel box;
  ASSERT_NE(nullptr, box.m);
  box.m->viewpoint[0] = box.m->viewpoint[1] = 0, box.m->viewpoint[2] = 1;
  ASSERT_EQ(0, write(box.m, L"above"));
  const std::string above = written(L"above");
  EXPECT_EQ(0u, above.find("<X3D>\n<Scene>\n<Viewpoint position=\"0.00 0.00 246.58\""))
      << above.substr(0, 80);
  EXPECT_EQ("0.00 0.00 1.00 0.00", attributeX3d(above, "orientation"));
  EXPECT_EQ("0.5", attributeX3d(above, "fieldOfView"));
  // Six faces of the box, red, each a 2 x 2 grid about the centred box.
  EXPECT_EQ(6, qmCountOf(above, "<Shape>\n"));
  EXPECT_EQ("1.00 0.00 0.00", attributeX3d(above, "diffuseColor"));
  EXPECT_EQ("0.50", attributeX3d(above, "shininess"));
  EXPECT_EQ("0 2 3 1 -1 ", attributeX3d(above, "coordIndex"));
  EXPECT_EQ(std::string::npos, above.find("TextureCoordinate"));
  EXPECT_EQ(above.size() - 16, above.rfind("</Scene>\n</X3D>\n"));

  box.m->viewpoint[2] = -1;
  ASSERT_EQ(0, write(box.m, L"below", 0, 300, 200));
  const std::string below = written(L"below");
  EXPECT_EQ(0u, below.find("<X3D width=\"300px\" height=\"200px\">\n<Scene>\n"));
  EXPECT_EQ("0.00 0.00 -246.58", attributeX3d(below, "position"));
  EXPECT_EQ("1.00 0.00 0.00 3.14", attributeX3d(below, "orientation"));
}

TEST_F(QmExportX3d, PageAroundTheScene) {
  QmBoxModel box;
  ASSERT_NE(nullptr, box.m);
  ASSERT_EQ(0, write(box.m, L"page", 1, 640, 0));
  const std::string page = written(L"page", 1);
  EXPECT_EQ(0u, page.find("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\""));
  EXPECT_NE(std::string::npos,
            page.find("\n<html>\n<head>\n<meta content=\"text/html; charset=utf-8\""));
  EXPECT_NE(std::string::npos, page.find("<title>Pemlox/x3d</title>\n"));
  EXPECT_NE(std::string::npos, page.find("/release/x3dom.css\">\n"));
  EXPECT_NE(std::string::npos,
            page.find("/release/x3dom.js\"></script>\n</head>\n\n<body>\n<X3D width=\"640px\">\n"));
  const std::string end = "</X3D>\n</body>\n</html>\n";
  EXPECT_EQ(page.size() - end.size(), page.rfind(end));
  EXPECT_EQ("", written(L"page"));  // no bare scene beside it
}

// Textured faces embed their image; the export removes the PNG files it
// wrote and no others.
TEST_F(QmExportX3d, TexturesEmbeddedAndTheirFilesRemoved) {
  QmStream s;
  s.header();
  s.add("MA", "000001").i16(1103, {200, 100, 50}).attach(qmExportBmp(1));
  s.add("MA", "000002").i16(1103, {10, 20, 30});  // no image
  QmBoxModel box(s, 1);
  ASSERT_NE(nullptr, box.m);
  ASSERT_EQ(2, box.m->materials.count);
  ASSERT_TRUE(gmDxfWriteFile(scratch.path(L"tex_2.png"), "not ours"));
  ASSERT_EQ(0, write(box.m, L"tex"));
  const std::string scene = written(L"tex");
  EXPECT_EQ(6, qmCountOf(scene, "<ImageTexture url=\"data:image/png;base64,iVBORw0KGgo"));
  EXPECT_EQ(6, qmCountOf(scene, "<TextureCoordinate point=\""));
  EXPECT_EQ("0.78 0.39 0.20", attributeX3d(scene, "diffuseColor"));
  // One image across each direction of the first face (its rows run
  // against the face's own y axis).
  EXPECT_EQ("0.000000 0.000000 1.000000 0.000000 0.000000 -1.000000 1.000000 -1.000000 ",
            attributeX3d(scene, "point", scene.find("<TextureCoordinate")));
  EXPECT_FALSE(qmExportFileExists(scratch.path(L"tex_1.png")));
  EXPECT_EQ("not ours", gmDxfReadFile(scratch.path(L"tex_2.png")));
}

TEST_F(QmExportX3d, FailuresBeforeTheFileExists) {
  QmBoxModel box;
  ASSERT_NE(nullptr, box.m);
  EXPECT_EQ(-1, write(box.m, L""));
  EXPECT_EQ(-1, write(box.m, nullptr));
  EXPECT_EQ(-1, write(nullptr, L"x"));
  EXPECT_EQ(-1, write(box.m, std::wstring(300, L'n').c_str()));  // over 299 characters
  EXPECT_EQ(-1, qm_write_x3d(box.m, scratch.path(L"no such folder").c_str(), L"x", 0, 0, 0));

  QmStream s;
  s.header();
  short error = 0;
  pemlox_datatype *empty = s.read(&error);
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(-4, write(empty, L"empty"));  // a picture without surfaces
  qm_release(empty);
  EXPECT_TRUE(scratch.files().empty());
}

// A write error (the stream reopened for reading, as a full disk would
// refuse it) answers -1 and removes the partial file.
TEST_F(QmExportX3d, WriteFailureRemovesThePartialFile) {
  const std::wstring path = scratch.path(L"partial.x3d");
  FILE *f = _wfopen(path.c_str(), L"w+t");
  ASSERT_NE(nullptr, f);
  fputs("<X3D>\n", f);
  fflush(f);
  ASSERT_NE(nullptr, _wfreopen(path.c_str(), L"rt", f));
  fputs("<Scene>\n", f);
  EXPECT_EQ(-1, qm_x3d_close_file(f, path.c_str()));
  EXPECT_FALSE(qmExportFileExists(path));
}

TEST(QmX3dShapes, GridsClosedAndOpen) {
  gm_model open = x3dGridSurface(3, 3, 3);
  const std::string o = x3dShapesOf(open);
  EXPECT_EQ("0 3 4 1 -1 1 4 5 2 -1 3 6 7 4 -1 4 7 8 5 -1 ", attributeX3d(o, "coordIndex"));
  EXPECT_EQ(0u, attributeX3d(o, "point").find("0.000000 0.000000 0.000000 1.000000 0.000000"));
  gm_model_release(&open);
  // A closed grid of three rows: each row's joining face, then a blank.
  gm_model closed = x3dGridSurface(4, 3, 3);
  EXPECT_EQ("0 3 4 1 -1 1 4 5 2 -1 2 5 3 0 -1 3 6 7 4 -1 4 7 8 5 -1 5 8 6 3 -1 ",
            attributeX3d(x3dShapesOf(closed), "coordIndex"));
  gm_model_release(&closed);
  // A huge coordinate is written whole.
  gm_model huge = x3dGridSurface(3, 2, 2);
  huge.nodes[2].x = 1e300;
  const std::string points = attributeX3d(x3dShapesOf(huge), "point");
  EXPECT_EQ(301u + 7, points.find(' '));  // 301 digits, the point and 6 decimals
  EXPECT_EQ(points.size() - 27, points.find("1.000000 1.000000 0.000000 "));
  gm_model_release(&huge);
}

TEST(QmX3dShapes, FansAndPoles) {
  gm_model fan = {};
  nodeX3d(fan, 3011, 6, 1, 3, 0);
  nodeX3d(fan, 3012, 0, 0, 0, 1);
  nodeX3d(fan, 3013, 0, 0, 0, 0);
  for (int k = 0; k < 3; ++k) nodeX3d(fan, 3013, 0, std::cos(k * 2.1), std::sin(k * 2.1), 0);
  EXPECT_EQ("0 1 2 -1 0 2 3 -1 0 3 1 -1", attributeX3d(x3dShapesOf(fan), "coordIndex"));
  gm_model_release(&fan);

  // Rows of pairs with both poles (three rows of three): the first pole's
  // point, three points, the last pole's point.
  gm_model poles = x3dGridSurface(2, 3, 3, 0x03);
  const std::string p = x3dShapesOf(poles);
  EXPECT_EQ("0 1 2 -1 0 2 3 -1 0 3 1 -1 1 4 2 -1 2 4 3 -1 3 4 1 -1 ",
            attributeX3d(p, "coordIndex"));
  EXPECT_EQ(5 * 3, qmCountOf(attributeX3d(p, "point"), " "));
  gm_model_release(&poles);
  // Two rows: the pole flags do not count.
  gm_model rows = x3dGridSurface(1, 2, 2, 0x03);
  EXPECT_EQ("0 2 3 1 -1 ", attributeX3d(x3dShapesOf(rows), "coordIndex"));
  gm_model_release(&rows);
}

TEST(QmX3dShapes, MeshesAndRunsThatDoNotFit) {
  gm_model m = {};
  nodeX3d(m, 3001, 0, 0, 0, 0);
  nodeX3d(m, 3002, 2, 1, 0, 0);  // M = 2
  nodeX3d(m, 3002, 2, 0, 1, 0);  // N = 2
  nodeX3d(m, 3003, 0, 1, 1, 0);
  std::string mesh = x3dShapesOf(m);
  EXPECT_EQ("0 1 3 2 -1 ", attributeX3d(mesh, "coordIndex"));
  EXPECT_EQ(
      "0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 "
      "1.000000 1.000000 0.000000",
      attributeX3d(mesh, "point"));
  gm_model_release(&m);

  // A mesh without rows is stepped over; a surface longer than the model
  // is skipped; a colour node before a fitting grid still counts.
  gm_model runs = {};
  nodeX3d(runs, 3001, 0, 0, 0, 0);
  nodeX3d(runs, 3002, 0, 0, 0, 0);
  nodeX3d(runs, 3002, 5, 0, 0, 0);
  nodeX3d(runs, 3003, 0, 0, 0, 0);
  nodeX3d(runs, 1990, 20, 0, 255, 0);
  gm_model grid = x3dGridSurface(3, 2, 2);
  gm_model_append_model(&runs, &grid);
  nodeX3d(runs, 3011, 3, 5, 5, 0);
  const std::string s = x3dShapesOf(runs);
  EXPECT_EQ(1, qmCountOf(s, "<Shape>"));
  EXPECT_EQ("0.00 1.00 0.00", attributeX3d(s, "diffuseColor"));
  EXPECT_EQ("0.20", attributeX3d(s, "shininess"));
  gm_model_release(&grid);
  gm_model_release(&runs);
}

// A texture number beyond the materials gets coordinates with both scales 1;
// transparency comes from the option node.
TEST(QmX3dShapes, TextureBeyondTheMaterials) {
  gm_model m = {};
  nodeX3d(m, 1991, (30 << 8) | 4, 255, 255, 255);
  nodeX3d(m, 1992, 6, 25, 0, 0);
  gm_model grid = x3dGridSurface(3, 2, 2);
  for (int i = 0; i < grid.count; ++i) grid.nodes[i].x *= 2;  // 2 units along x
  grid.nodes[0].x = 2;
  gm_model_append_model(&m, &grid);
  const std::string s = x3dShapesOf(m);
  EXPECT_EQ("0.25", attributeX3d(s, "transparency"));
  EXPECT_EQ("0.30", attributeX3d(s, "shininess"));
  EXPECT_EQ(std::string::npos, s.find("ImageTexture"));  // no such file
  EXPECT_EQ("0.000000 0.000000 2.000000 0.000000 0.000000 1.000000 2.000000 1.000000 ",
            attributeX3d(s, "point", s.find("<TextureCoordinate")));
  gm_model_release(&grid);
  gm_model_release(&m);
}

// The files that xmllint reads after this program: a plain and a textured
// scene beside the program.
TEST(QmExportX3dFiles, WellFormedFilesBesideTheProgram) {
  const std::wstring folder = gmDxfProgramFolder();
  const std::wstring bare = folder.substr(0, folder.size() - 1);
  QmBoxModel box;
  ASSERT_NE(nullptr, box.m);
  EXPECT_EQ(0, qm_write_x3d(box.m, bare.c_str(), L"qm_export_box", 0, 0, 0));
  QmStream s;
  s.header();
  s.add("MA", "000001").i16(1103, {200, 100, 50}).attach(qmExportBmp(2));
  QmBoxModel textured(s, 1);
  ASSERT_NE(nullptr, textured.m);
  EXPECT_EQ(0, qm_write_x3d(textured.m, bare.c_str(), L"qm_export_box_textured", 0, 0, 0));
  EXPECT_FALSE(qmExportFileExists(folder + L"qm_export_box_textured_1.png"));
}

// A box model as a stream gives it, evaluated, through both exports.
TEST_F(QmExportX3d, BoxModelReadFromItsStream) {
  QmStream s;
  s.header().point(1466, 0, 0, 1);
  s.add("BX", "000001").f32(1301, 100).f32(1302, 60).f32(1303, 40);
  short error = 0;
  pemlox_datatype *m = s.read(&error);
  ASSERT_NE(nullptr, m);
  ASSERT_EQ(0, qm_update(m));
  ASSERT_EQ(0, write(m, L"stream"));
  const std::string scene = written(L"stream");
  EXPECT_EQ(0u, scene.find("<X3D>\n<Scene>\n"));
  EXPECT_EQ("0.00 0.00 1.00 0.00", attributeX3d(scene, "orientation"));
  EXPECT_EQ(6, qmCountOf(scene, "<Shape>\n"));
  const std::wstring dxf = scratch.path(L"stream.dxf");
  ASSERT_EQ(0, qm_export_dxfw(nullptr, m, dxf.c_str(), nullptr, 32, 0));
  EXPECT_EQ(6, qmCountOf(gmDxfGroups(gmDxfReadFile(dxf)), "|0=3DFACE|"));
  qm_release(m);
}
