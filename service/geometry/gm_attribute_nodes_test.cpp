/*
 * Tests the attribute-node writers and the two readers through node dumps and raw bytes. Each
 * writer appends a fixed run of kind/attr/x/y/z nodes to the fixture's model. Each reader searches
 * that model for a run by id or by kind. Dumps read "kind/attr (x,y,z)", and the nodes of a run
 * are joined by "; ". The byte checks fix the node layout: a 16-bit kind, a 16-bit attr, then the
 * doubles from byte 4, with an id taking the first four bytes of x. The round-trip tests fill the
 * model by appending, so node order decides which match a reader finds first.
 */
#include "gm_attribute_nodes.h"

#include <string>

#include "gm_model.h"
#include "gm_testutil.h"

namespace {

class GmAttributeNodes : public GmModelTest {};

// The shared point for the snap, connection and reference runs.
const gm_point kP = {1, 2, 3};

TEST_F(GmAttributeNodes, WritersAsNodeDumps) {
  // Each row holds a label, a writer run on a fresh model, its expected return and the dump of
  // what it appended. Worked values: filter 0x10002 keeps its low 16 bits, 2. Texture info packs
  // the number low and the gloss high, so 20*256+7 = 5127, and 0x103, 0x205 leave 0x0503 = 1283.
  // Red 70000 wraps to 70000-65536 = 4464.
  gmExpectWrites({
      {"filter", [](gm_model *m) { return gm_filter(m, 0x12); }, 0, "1995/18 (0,0,0)"},
      {"filter bits beyond 16", [](gm_model *m) { return gm_filter(m, 0x10002); }, 0,
       "1995/2 (0,0,0)"},
      {"self-hide without direction", [](gm_model *m) { return gm_selfhide_mode(m, 1, nullptr); },
       0, "2620/1 (0,0,-1)"},
      {"self-hide with (0,0,5)",
       [](gm_model *m) {
         // A given self-hide direction is stored normalised, so (0,0,5) becomes (0,0,1). With no
         // direction the node holds (0,0,-1), and a zero vector stays zero.
         const gm_vector d = {0, 0, 5};
         return gm_selfhide_mode(m, 2, &d);
       },
       0, "2620/2 (0,0,1)"},
      {"self-hide with a zero direction",
       [](gm_model *m) {
         const gm_vector d = {0, 0, 0};
         return gm_selfhide_mode(m, 0, &d);
       },
       0, "2620/0 (0,0,0)"},
      {"colour", [](gm_model *m) { return gm_surface_color_rgb(m, 40, 255, 128, 0); }, 0,
       "1990/40 (255,128,0)"},
      {"colour red 300 is not clamped",
       [](gm_model *m) { return gm_surface_color_rgb(m, 0, 300, 0, 0); }, 0, "1990/0 (300,0,0)"},
      {"colour red 70000 keeps 16 bits",
       [](gm_model *m) { return gm_surface_color_rgb(m, 0, 70000, -1, 0); }, 0,
       "1990/0 (4464,-1,0)"},
      {"texture info: number low, gloss high",
       [](gm_model *m) { return gm_texture_info(m, 7, 20, -2, 10, 20); }, 0,
       "1991/5127 (-2,10,20)"},
      {"texture info keeps 8 bits of each",
       [](gm_model *m) { return gm_texture_info(m, 0x103, 0x205, 0, 0, 0); }, 0,
       "1991/1283 (0,0,0)"},
      {"material", [](gm_model *m) { return gm_material_prop(m, 3, 0.5, 0.25, 1); }, 0,
       "1992/3 (0.5,0.25,1)"},
      {"layer", [](gm_model *m) { return gm_layer_nmb(m, 12); }, 0, "1996/12 (0,0,0)"},
      {"snap point of kind 7", [](gm_model *m) { return gm_snap_point(m, 7, &kP); }, 0,
       "7/0 (1,2,3)"},
      {"connection point",
       [](gm_model *m) {
         // A connection point is four nodes: the point under the id, the first direction, the
         // second direction, then the code with its three values.
         const gm_vector d1 = {0, 0, 2}, d2 = {3, 0, 0};
         return gm_connection_point(m, 5, &kP, &d1, &d2, 9, 1.5, 2.5, 3.5);
       },
       0, "1980/5 (1,2,3); 1981/0 (0,0,2); 1982/0 (3,0,0); 1983/9 (1.5,2.5,3.5)"},
  });
}

TEST_F(GmAttributeNodes, TextureReferenceBytes) {
  // 123456 is 0x1E240, which shows as 40 E2 01 00 from byte 4 of the first node, with the rest of
  // its doubles zero. The second node is a texture-info node with number 0 and gloss 20.
  ASSERT_EQ(gm_texture_ref(&out, 123456, 20, 255, 0, 0), 0);
  ASSERT_EQ(out.count, 2);
  EXPECT_EQ(gmNodeBytes(out.nodes[0], 0, 4), "C9 07 00 00");  // kind 1993, attr 0
  EXPECT_EQ(gmNodeBytes(out.nodes[0], 4, 24),
            "40 E2 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(gmNodeText(out.nodes[1]), "1991/5120 (255,0,0)");
  EXPECT_EQ(gmNodeBytes(out.nodes[1], 2, 2), "00 14");  // number 0 low, gloss 20 high
  EXPECT_EQ(out.capacity, 2) << "room for both nodes reserved in one step";
}

TEST_F(GmAttributeNodes, NegativeIdsKeepAllFourBytes) {
  // An id of -2 fills all four bytes as FE FF FF FF, so the id is kept as a signed 32-bit value,
  // not cut to 16 bits.
  ASSERT_EQ(gm_texture_ref(&out, -2, 0, 0, 0, 0), 0);
  EXPECT_EQ(gmNodeBytes(out.nodes[0], 4, 8), "FE FF FF FF 00 00 00 00");
}

TEST_F(GmAttributeNodes, ExternalReference) {
  const gm_vector normal = {0, 0, 1};
  struct Case {
    const char *what;
    gm_vector xdir;
    double xscale, yscale;
    std::string axes;
  } cases[] = {
      {"scales 2 and 3", {1, 0, 0}, 2, 3, "1972/4 (2,0,0); 1973/0 (0,3,0)"},
      {"x scale 0: unit x axis", {5, 0, 0}, 0, 3, "1972/4 (1,0,0); 1973/0 (0,3,0)"},
      {"scales at the tolerance stay unit",
       {0, 4, 0},
       1e-5,
       1e-5,
       "1972/4 (0,1,0); 1973/0 (-1,0,0)"},
  };
  // Each case writes a four-node reference: a header with attr 0x1234 and the id in bytes 4..7,
  // the point under attr 3, the x axis under attr 4, then the y axis. The y axis is the normal
  // crossed with the unit x direction, times yscale: (0,0,1)x(0,1,0) = (-1,0,0). A scale of 0, or
  // one of 1e-5, leaves that axis at unit length.
  for (const Case &c : cases) {
    // Emptying the model first lets each case expect exactly four nodes.
    gm_model_release(&out);
    ASSERT_EQ(gm_xref(&out, 0x1234, 123456, 3, 4, &kP, &c.xdir, &normal, c.xscale, c.yscale), 0)
        << c.what;
    ASSERT_EQ(out.count, 4) << c.what;
    EXPECT_EQ(gmNodeBytes(out.nodes[0], 0, 8), "B2 07 34 12 40 E2 01 00") << c.what;
    EXPECT_EQ(gmNodeBytes(out.nodes[0], 8, 20),
              "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")
        << c.what;
    EXPECT_EQ(gmNodeText(out.nodes[1]), "1971/3 (1,2,3)") << c.what;
    EXPECT_EQ(gmNodeText(out.nodes[2]) + "; " + gmNodeText(out.nodes[3]), c.axes) << c.what;
  }
}

TEST_F(GmAttributeNodes, ConnectionPointBytes) {
  const gm_vector d1 = {0, 0, 1}, d2 = {1, 0, 0};
  ASSERT_EQ(gm_connection_point(&out, 0x12345, &kP, &d1, &d2, -3, 0, 0, 0), 0);
  // A capacity of 4 means all four nodes were reserved in one step. The attr keeps 0x2345, the low
  // 16 bits of 0x12345, and the code -3 is stored as FD FF.
  EXPECT_EQ(out.capacity, 4);
  EXPECT_EQ(gmNodeBytes(out.nodes[0], 0, 4), "BC 07 45 23");  // 1980, low 16 bits of the id
  EXPECT_EQ(gmNodeBytes(out.nodes[0], 4, 8), "00 00 00 00 00 00 F0 3F");  // x = 1.0
  EXPECT_EQ(gmNodeBytes(out.nodes[3], 0, 4), "BF 07 FD FF");              // 1983, code -3
}

// Reading back: the radiator logic relies on 0, the point, both directions
// and the first value.
TEST_F(GmAttributeNodes, ConnectionPointRoundTrip) {
  const gm_vector a1 = {0, 0, 2}, a2 = {3, 0, 0}, b1 = {1, 1, 0}, b2 = {0, 1, 1};
  const gm_point q = {-4, 5, 6};
  // The reader returns the first run whose id matches in its low 16 bits. The later duplicate of
  // id 1 is never read, and 0x10002 answers a query for 2.
  gm_connection_point(&out, 1, &kP, &a1, &a2, 7, 0.5, 1.5, 2.5);
  gm_connection_point(&out, 0x10002, &q, &b1, &b2, 8, 9, 10, 11);
  gm_connection_point(&out, 1, &q, &b1, &b2, 0, 0, 0, 0);  // a later duplicate

  gm_point p;
  gm_vector d1, d2;
  short code;
  double v1, v2, v3;
  ASSERT_EQ(gm_connection_point_get(&out, 1, &p, &d1, &d2, &code, &v1, &v2, &v3), 0);
  EXPECT_EQ(gmPointText(p) + gmPointText(d1) + gmPointText(d2), "(1,2,3)(0,0,2)(3,0,0)");
  EXPECT_EQ(code, 7);
  EXPECT_EQ(gmPointText({v1, v2, v3}), "(0.5,1.5,2.5)");

  ASSERT_EQ(gm_connection_point_get(&out, 2, &p, &d1, &d2, &code, &v1, nullptr, nullptr), 0)
      << "the id is compared in its low 16 bits";
  EXPECT_EQ(gmPointText(p) + gmPointText(d1) + gmPointText(d2), "(-4,5,6)(1,1,0)(0,1,1)");
  EXPECT_EQ(code, 8);
  EXPECT_EQ(v1, 9);

  // Every output may be null; the call then only reports whether the id is present.
  EXPECT_EQ(gm_connection_point_get(&out, 2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr),
            0);
  p = {7, 7, 7};
  // Id 3 is absent, so the call returns -1 and leaves p as preset.
  EXPECT_EQ(gm_connection_point_get(&out, 3, &p, &d1, &d2, &code, &v1, &v2, &v3), -1);
  EXPECT_EQ(gmPointText(p), "(7,7,7)") << "nothing written for a missing id";
}

TEST_F(GmAttributeNodes, ConnectionPointFromShortOrMalformedRuns) {
  // Hand-built nodes let the cases feed runs no writer produces; conn carries id 4 and the point
  // (1,2,3).
  const gm_node conn = gmNode(GM_CONNPOINT, 4, 1, 2, 3),
                dir1 = gmNode(GM_CONNPOINT_DIR, 0, 0, 0, 1),
                dir2 = gmNode(GM_CONNPOINT_DIR2, 0, 1, 0, 0), other = gmNode(GM_COLOR, 0, 9, 9, 9);
  struct Case {
    const char *what;
    std::vector<gm_node> nodes;
    int code;
    std::string read;  // point, d1, d2, code, v1
  } cases[] = {
      {"the 1980 node is the last one", {conn}, -1, "(1,2,3)(8,8,8)(8,8,8) 8 8"},
      {"the run ends after the 1981", {conn, dir1}, -1, "(1,2,3)(8,8,8)(8,8,8) 8 8"},
      {"a colour in place of the 1981",
       {conn, other, dir2, other},
       -1,
       "(1,2,3)(8,8,8)(8,8,8) 8 8"},
      {"a colour in place of the 1982", {conn, dir1, other}, -1, "(1,2,3)(8,8,8)(8,8,8) 8 8"},
      {"no 1983: code and values 0", {conn, dir1, dir2, other}, 0, "(1,2,3)(0,0,1)(1,0,0) 0 0"},
      {"no fourth node: code and values 0", {conn, dir1, dir2}, 0, "(1,2,3)(0,0,1)(1,0,0) 0 0"},
  };
  // The outputs start at 8 to show which ones the reader wrote. Once the 1980 node with the id is
  // found, its point is written even when the call fails. The directions are written only when a
  // 1981 and a 1982 follow directly. A missing or foreign fourth node gives code and values 0 and
  // success.
  for (const Case &c : cases) {
    gm_model_release(&out);
    for (const gm_node &n : c.nodes) gm_model_append_node(&out, &n);
    gm_point p = {8, 8, 8};
    gm_vector r1 = {8, 8, 8}, r2 = {8, 8, 8};
    short code = 8;
    double v1 = 8, v2 = 8, v3 = 8;
    EXPECT_EQ(gm_connection_point_get(&out, 4, &p, &r1, &r2, &code, &v1, &v2, &v3), c.code)
        << c.what;
    EXPECT_EQ(gmPointText(p) + gmPointText(r1) + gmPointText(r2) + " " + std::to_string(code) +
                  " " + std::to_string(static_cast<int>(v1)),
              c.read)
        << c.what;
  }
}

TEST_F(GmAttributeNodes, SnapPointsAreFoundByKind) {
  const gm_point a = {4, 5, 6};
  gm_point found = {9, 9, 9};
  // On an empty model the call returns -1 and leaves found untouched.
  EXPECT_EQ(gm_snap_point_get(&out, 7, &found), -1) << "empty model";
  EXPECT_EQ(gmPointText(found), "(9,9,9)");
  // The colour node is kind 1990 with values (1,2,3), so a lookup for kind 1990 returns it: the
  // reader matches any node kind, not only those gm_snap_point wrote.
  gm_surface_color_rgb(&out, 0, 1, 2, 3);
  gm_snap_point(&out, 7, &kP);
  gm_snap_point(&out, 7, &a);
  // Kind 0x10008 is stored as 8, its low 16 bits.
  gm_snap_point(&out, 0x10008, &a);
  EXPECT_EQ(gm_snap_point_get(&out, 7, &found), 0);
  EXPECT_EQ(gmPointText(found), "(1,2,3)") << "the first of its kind";
  EXPECT_EQ(gm_snap_point_get(&out, 8, &found), 0);
  EXPECT_EQ(gmPointText(found), "(4,5,6)");
  EXPECT_EQ(gm_snap_point_get(&out, 1990, &found), 0) << "any kind is a snap kind";
  EXPECT_EQ(gmPointText(found), "(1,2,3)");
  found = {9, 9, 9};
  EXPECT_EQ(gm_snap_point_get(&out, 6, &found), -1);
  EXPECT_EQ(gmPointText(found), "(9,9,9)");
}

TEST_F(GmAttributeNodes, BadArgumentsAnswerMinusOne) {
  const gm_vector v = {1, 0, 0};
  // Each bad call returns -1, and the zero count shows nothing was appended, even when the null
  // argument is a direction or normal after valid ones.
  EXPECT_EQ(gm_filter(nullptr, 1), -1);
  EXPECT_EQ(gm_snap_point(&out, 7, nullptr), -1);
  EXPECT_EQ(gm_connection_point(&out, 1, &kP, nullptr, &v, 0, 0, 0, 0), -1);
  EXPECT_EQ(gm_xref(&out, 0, 1, 0, 0, &kP, &v, nullptr, 1, 1), -1);
  EXPECT_EQ(out.count, 0);
  EXPECT_EQ(gm_connection_point_get(nullptr, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr),
            -1);
  EXPECT_EQ(gm_snap_point_get(nullptr, 7, nullptr), -1);
}

}  // namespace
