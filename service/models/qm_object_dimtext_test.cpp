/*
 * Dimension texts are written as record streams, read into a model, updated, and built into
 * picture nodes, and the node lists are compared as text. dimNodes and qmNodesText render nodes as
 * kind/attribute, with 1034 wide text runs shown as quoted strings. DimModel fixes the dimension
 * as object 3 between points 1 and 2, and rebuilds its picture for a chosen mode. The cases cover
 * value formatting, reading and the line-offset fallback, removal on bad references, the flat node
 * order and geometry, the condition, a lost end, the transform, and the placed 3D picture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <string>

#include "gm_model.h"
#include "gm_text.h"
#include "qm_interface.h"
#include "qm_object_dimtext.h"
#include "qm_object_types.h"
#include "qm_stream_testutil.h"
#include "qm_testutil.h"

namespace qm_object_dimtext_test {

// Kinds and attributes of the nodes, wide texts spelled out: "1034 'L1'".
std::string dimNodes(const gm_model& m) {
  std::string out;
  // i is advanced inside the loop, because a text run spans several nodes.
  for (int i = 0; i < m.count;) {
    const gm_node& n = m.nodes[i];
    out += out.empty() ? "" : " ";
    if (n.kind == 1034) {
      wchar_t text[200];
      int at = i;
      // at is moved past the whole text run, and i jumps there.
      gm_wtext_read_buf(&m, &at, text, 200);
      out += "1034 '" + std::string(text, text + std::wcslen(text)) + "'";
      i = at;
      continue;
    }
    out += std::to_string(n.kind) + "/" + std::to_string(n.attr);
    ++i;
  }
  return out;
}

// Two points at (0,0,0) and (100,0,0) and a dimension text between them.
struct DimModel : QmReadModel {
  using QmReadModel::QmReadModel;
  // Object 3 is the DT record numbered 000003 in dimStream.
  qm_dimension_text* dim() const { return reinterpret_cast<qm_dimension_text*>(object(3)); }
  gm_model picture = {};
  ~DimModel() { gm_model_release(&picture); }
  // The picture is reset first so each build shows only its own nodes. The result reads "rc:
  // nodes".
  std::string build(short mode) {
    gm_model_reset(&picture);
    qm_set_dimtext_mode(m, mode);
    const int rc = qm_build_object_geometry(object(3), &picture, m);
    return std::to_string(rc) + ": " + dimNodes(picture);
  }
};

// The AP record gives a value of 25 under the name H, which the parameter cases show. The DT
// record measures from point 1 to point 2 with gap 10, 1313 = 80 and overshoot 20, so the line
// offset is 90. x2 moves the second point.
QmStream dimStream(const std::function<void(QmRecord&)>& extra, float x2 = 100) {
  QmStream s;
  s.header();
  s.add("AP", "000010").text(1501, "H").f32(1304, 25);
  s.add("PO", "000001").point(1451, 0, 0, 0);
  s.add("PO", "000002").point(1451, x2, 0, 0);
  QmRecord& r =
      s.add("DT", "000003").i32(1201, 1).i32(1202, 2).f32(1312, 10).f32(1313, 80).f32(1314, 20);
  extra(r);
  return s;
}

TEST(QmDimtext, ValueFormatting) {
  const struct {
    double value;
    const wchar_t* text;
  } cases[] = {
      {12.50, L"12.5"}, {40.0, L"40"},     {-0.04, L"0"}, {0, L"0"},
      {100, L"100"},    {-12.5, L"-12.5"}, {3.04, L"3"},  {0.96, L"1"},
  };
  for (const auto& c : cases) {
    wchar_t out[81];
    qm_dimtext_format_value(c.value, out, 81);
    EXPECT_STREQ(c.text, out) << c.value;
  }
  // Three characters hold two digits and the terminator.
  wchar_t small[3];
  qm_dimtext_format_value(12.5, small, 3);
  EXPECT_STREQ(L"12", small);  // cut to the buffer
}

TEST(QmDimtext, ReadDefaultsAndLineOffset) {
  // A fresh object shows create's defaults, which reading then overrides.
  qm_object* fresh = qm_new_object(QM_TYPE_DIMENSION_TEXT);
  ASSERT_NE(nullptr, fresh);
  const qm_dimension_text* f = reinterpret_cast<qm_dimension_text*>(fresh);
  EXPECT_EQ(20.0f, f->gap);
  EXPECT_EQ(60.0f, f->line_offset);
  EXPECT_EQ(10.0f, f->overshoot);
  qm_free_object(fresh);

  const struct {
    const char* name;
    std::function<void(QmRecord&)> extra;
    float offset;
    const wchar_t* text;
  } cases[] = {
      {"1313 beyond the gap", [](QmRecord&) {}, 90, L""},
      {"1315 wins", [](QmRecord& r) { r.f32(1315, 40); }, 40, L""},
      {"name from 1505", [](QmRecord& r) { r.utf8(1505, L"\u00d8D1").text(1501, "X"); }, 90,
       L"\u00d8D1"},
      {"name from 1501", [](QmRecord& r) { r.text(1501, "L1"); }, 90, L"L1"},
      {"name cut to 10", [](QmRecord& r) { r.text(1501, "ABCDEFGHIJKL"); }, 90, L"ABCDEFGHIJ"},
  };
  for (const auto& c : cases) {
    DimModel model(dimStream(c.extra));
    ASSERT_NE(nullptr, model.dim()) << c.name;
    EXPECT_EQ(c.offset, model.dim()->line_offset) << c.name;
    EXPECT_EQ(10.0f, model.dim()->gap) << c.name;
    EXPECT_STREQ(c.text, model.dim()->name) << c.name;
  }
}

// Reference 9 names no record, so the reference test fails and the dimension does not survive.
TEST(QmDimtext, UnresolvedReferencesDeleteTheDimension) {
  QmStream s;
  s.header();
  s.add("PO", "000001").point(1451, 0, 0, 0);
  s.add("DT", "000003").i32(1201, 1).i32(1202, 9);
  QmReadModel model(s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("330:1", qmObjectTypes(model.m));
}

TEST(QmDimtext, FlatDimensions) {
  const struct {
    const char* name;
    std::function<void(QmRecord&)> extra;
    short mode;
    const char* nodes;
  } cases[] = {
      {"mode 0 draws nothing", [](QmRecord&) {}, 0, "0: "},
      {"mode 1 measures itself", [](QmRecord&) {}, 1,
       "0: 1001/1 1003/0 1001/1 1003/0 1048/0 1001/95 1003/0"},
      {"mode 1 prefix and suffix follow",
       [](QmRecord& r) { r.utf8(1538, L"D=").utf8(1539, L"mm"); }, 1,
       "0: 1001/1 1003/0 1001/1 1003/0 1048/24576 1001/95 1003/0 1034 'D=' 1034 'mm'"},
      {"mode 2 empty texts: one empty text", [](QmRecord&) {}, 2,
       "0: 1001/1 1003/0 1001/1 1003/0 1048/4096 1001/95 1003/0 1034 ''"},
      {"mode 2 shows the name", [](QmRecord& r) { r.text(1501, "L1").utf8(1539, L"!"); }, 2,
       "0: 1001/1 1003/0 1001/1 1003/0 1048/4096 1001/95 1003/0 1034 'L1!'"},
      {"parameter shows its value", [](QmRecord& r) { r.text(1537, "H").i16(1134, 3); }, 1,
       "0: 1001/1 1003/0 1001/1 1003/0 1048/4099 1001/95 1003/0 1034 '25'"},
      {"unknown parameter shows 0", [](QmRecord& r) { r.text(1537, "NOPE"); }, 1,
       "0: 1001/1 1003/0 1001/1 1003/0 1048/4096 1001/95 1003/0 1034 '0'"},
      {"both witness lines off", [](QmRecord& r) { r.i16(1133, 3); }, 1,
       "0: 1048/0 1001/95 1003/0"},
  };
  for (const auto& c : cases) {
    DimModel model(dimStream(c.extra));
    ASSERT_NE(nullptr, model.dim()) << c.name;
    // The update runs evaluate, which sets param_value and the suppression before building.
    ASSERT_EQ(0, qm_update(model.m)) << c.name;
    EXPECT_EQ(c.nodes, model.build(c.mode)) << c.name;
  }
}

TEST(QmDimtext, FlatGeometry) {
  DimModel model(dimStream([](QmRecord&) {}));
  ASSERT_EQ(0, qm_update(model.m));
  // The witness lines run from z 10 to 110 (gap, then offset 90 + overshoot 20), and the dimension
  // line lies at z 90. The normal x × z = (0,-1,0) already faces the viewpoint, so it is not
  // flipped.
  model.build(1);
  // The offset direction at angle 0 is +z; the plane's normal faces the
  // default viewpoint (-0.5, -1, 0.5).
  EXPECT_EQ(
      "1001/1 (0,0,10) 1003/0 (0,0,110) 1001/1 (100,0,10) 1003/0 (100,0,110) "
      "1048/0 (0,-1,0) 1001/95 (0,0,90) 1003/0 (100,0,90)",
      qmNodesText(model.picture));
  // The dimension scale scales the offsets, not the points.
  model.m->dim_scale = 2;
  // Scale 2 doubles the witness-line distances to 20 and 220.
  model.build(1);
  EXPECT_EQ(0u, qmNodesText(model.picture).find("1001/1 (0,0,20) 1003/0 (0,0,220)"));
  // Too short a measurement draws nothing.
  DimModel close(dimStream([](QmRecord&) {}, 0.0005f));
  ASSERT_EQ(0, qm_update(close.m));
  EXPECT_EQ("0: ", close.build(1));
}

TEST(QmDimtext, ConditionSuppresses) {
  const struct {
    const char* condition;
    int suppressed;
  } cases[] = {{"0", 1}, {"1", 0}, {"1/0", 0}};
  for (const auto& c : cases) {
    DimModel model(dimStream([&](QmRecord& r) { r.text(1510, c.condition); }));
    QmMessages quiet;
    qm_update(model.m);
    EXPECT_EQ(c.suppressed, model.dim()->header.suppressed) << c.condition;
  }
}

TEST(QmDimtext, MissingEndIsReportedAndTakenAsOrigin) {
  DimModel model(dimStream([](QmRecord&) {}, -50));
  ASSERT_EQ(0, qm_update(model.m));
  // The start at (-50,0,0), the end lost: measured to the origin.
  model.dim()->first = model.object(2);
  model.dim()->second = nullptr;
  QmMessages messages;
  EXPECT_EQ("0: 1001/1 1003/0 1001/1 1003/0 1048/0 1001/95 1003/0", model.build(1));
  EXPECT_EQ("ERROR: Dimtext end not defined", messages.joined());
  EXPECT_EQ("Pemlox", messages.captions());
  EXPECT_EQ(0u, qmNodesText(model.picture).find("1001/1 (-50,0,10)"));
}

TEST(QmDimtext, TransformKeepsTheOffsetDirection) {
  DimModel model(dimStream([](QmRecord&) {}));
  ASSERT_EQ(0, qm_update(model.m));
  // Turned 90 degrees about x: the offset +z becomes -y, angle 90 about +x.
  const gm_cs cs = {{{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}};
  qm_handler_set_of(model.object(3)).transform(model.object(3), &cs, 0);
  EXPECT_NEAR(90.0, model.dim()->angle, 1e-4);
  qm_handler_set_of(model.object(3)).transform(model.object(3), &cs, 1);
  EXPECT_NEAR(0.0, model.dim()->angle, 1e-4);
}

// The text of the first text line run (UTF-8 pieces of 1046 nodes).
std::string textLineText(const gm_model& m) {
  for (int i = 0; i < m.count; ++i) {
    if (m.nodes[i].kind != 1046) continue;
    std::string out;
    for (int k = 0; k < m.nodes[i].attr && i + k < m.count; ++k) {
      char bytes[25] = {};
      std::memcpy(bytes, &m.nodes[i + k].x, 24);
      out += std::string(bytes, strnlen(bytes, 20));
    }
    return out;
  }
  return "";
}

const gm_node* firstNode(const gm_model& m, short kind) {
  for (int i = 0; i < m.count; ++i) {
    if (m.nodes[i].kind == kind) return &m.nodes[i];
  }
  return nullptr;
}

TEST(QmDimtext, PlacedDimensions) {
  const struct {
    const char* name;
    short mode;
    double vz;
    const char* text;
  } cases[] = {
      {"mode 3 shows the value", 3, 0.5, "D=100"},
      {"mode 4 shows the name", 4, 0.5, "D=L1"},
      {"from the top", 3, 1, "D=100"},
  };
  for (const auto& c : cases) {
    DimModel model(dimStream([](QmRecord& r) { r.text(1501, "L1").utf8(1538, L"D="); }));
    ASSERT_EQ(0, qm_update(model.m)) << c.name;
    model.m->viewpoint[0] = c.vz < 1 ? -0.5 : 0;
    model.m->viewpoint[1] = c.vz < 1 ? -1 : 0;
    model.m->viewpoint[2] = c.vz;
    model.m->dimtext_colour[0] = 7;
    model.build(c.mode);
    const std::string nodes = dimNodes(model.picture);
    // After the two witness lines come the colour with gloss 5, the two arrow triangles, and one
    // dimension-line segment.
    EXPECT_EQ(0u, nodes.find("1001/1 1003/0 1001/1 1003/0 1990/5 2001/1 2002/1 2003/1 2001/1 "
                             "2002/1 2003/1 1001/1 1003/0"))
        << c.name << ": " << nodes;
    EXPECT_EQ(c.text, textLineText(model.picture)) << c.name;
    const gm_node* colour = firstNode(model.picture, 1990);
    ASSERT_NE(nullptr, colour);
    EXPECT_EQ(7, colour->x);
    // The text reads along the measured direction.
    const gm_node* dir = firstNode(model.picture, 1042);
    ASSERT_NE(nullptr, dir) << c.name;
    // The text direction has a positive x and no y, so it follows the measured +x direction.
    EXPECT_GT(dir->x, 0) << c.name;
    EXPECT_NEAR(0, dir->y, 1e-9) << c.name;
    const gm_node* font = firstNode(model.picture, 1045);
    ASSERT_NE(nullptr, font) << c.name;
    char face[3] = {};
    std::memcpy(face, &font->x, 2);
    // Each alignment string passed with the text line begins with '*'.
    EXPECT_EQ('*', face[0]) << c.name;
  }
}

}  // namespace qm_object_dimtext_test
