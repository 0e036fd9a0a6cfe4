/*
 * Tests the derived-model builders with a probe primitive registered for kind 2591, replacing any
 * earlier registration, which TearDown restores. Each probe operation consumes a three-node run
 * and appends one node: its kind names the operation (1 edges, 2 faces, 3 mesh, 4 surface), its
 * attr holds the segments and its x the flags received. A dump therefore shows how a builder
 * dispatched. The other tests load hand-built models into the fixture's src and compare rounded
 * dumps for filter groups, copying per model, the face-model box, line-type changes and face
 * points.
 */
#include "gm_builders.h"

#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_testutil.h"

namespace gm_builders_test {

// A stand-in primitive of kind 2591 (run of 3 nodes) whose operations write
// one node telling which operation ran with which segments and flags.
int note(gm_model *out, int op, short segments, int flags, const gm_model *src, int *index) {
  int first;
  // Returns -1 when fewer than three nodes remain. With a null out, the run is only consumed.
  if (!gmTakeRun(src, index, 3, &first)) return -1;
  gm_node n = gmNode(static_cast<short>(op), segments, flags, 0, 0);
  return out ? gm_model_append_node(out, &n) : 0;
}
int edges(const gm_model *src, int *index, const gm_eyeinfo *, gm_model *e, gm_model *s,
          short segments, double step, int flags) {
  // The edge operation also writes a node 501 carrying the step into the shadow, so a shadow-only
  // build shows the step it received.
  gm_node n = gmNode(501, 0, step, 0, 0);
  if (s) gm_model_append_node(s, &n);
  return note(e, 1, segments, flags, src, index);
}
int faces(const gm_model *src, int *index, gm_model *out, short segments, int flags) {
  return note(out, 2, segments, flags, src, index);
}
int meshes(const gm_model *src, int *index, gm_model *out, short segments, int flags) {
  return note(out, 3, segments, flags, src, index);
}
int surfaces(const gm_model *src, int *index, gm_model *out, short segments, int flags) {
  return note(out, 4, segments, flags, src, index);
}
const GmPrimitiveOps kProbe = {2591, 3, edges, faces, meshes, surfaces, nullptr};

class GmBuilders : public GmModelTest {
 protected:
  void SetUp() override {
    GmModelTest::SetUp();
    // before keeps the earlier registration so TearDown can put it back.
    before = gmRegisterPrimitive(&kProbe);
  }
  void TearDown() override {
    gmUnregisterPrimitive(2591);
    if (before) gmRegisterPrimitive(before);
    GmModelTest::TearDown();
  }
  const GmPrimitiveOps *before = nullptr;
  // The eye looks along -z.
  gm_eyeinfo eye = {{0, 0, -1}, {0, 1, 0}, {}};
  std::vector<gm_node> probe() { return {gmNode(2591, 1), gmNode(2592, 0), gmNode(2593, 0)}; }
};

TEST_F(GmBuilders, OperationsGetSegmentsStepAndFlags) {
  load(probe());
  struct Row {
    const char *what;
    std::function<void(gm_model *)> build;
    std::string dump;
  };
  // Flags pass through unchanged: 0x24 arrives as 36 with 64 segments. For kind 2591, DXF uses the
  // mesh operation with the flags masked to 0x1000 = 4096.
  const std::vector<Row> rows = {
      {"edges, 0x24: 64 segments",
       [&](gm_model *o) { gm_model_create_edgepic(&src, &eye, o, 0x24); }, "1/64 (36,0,0)"},
      {"faces, 0x0C: 32", [&](gm_model *o) { gm_model_create_facemodel(&src, o, 0x0C); },
       "2/32 (12,0,0)"},
      {"mesh, 0: 16", [&](gm_model *o) { gm_model_create_meshmodel(&src, o, 0); }, "3/16 (0,0,0)"},
      {"surface, 0x110", [&](gm_model *o) { gm_model_create_surfacemodel(&src, o, 0x110); },
       "4/48 (272,0,0)"},
      {"DXF: mesh operation with only 0x1000",
       [&](gm_model *o) { gm_model_create_dxfmodel(&src, o, 0x1224); }, "3/64 (4096,0,0)"},
  };
  for (const Row &r : rows) {
    gm_model o = {};
    r.build(&o);
    EXPECT_EQ(r.dump, gmModelTextRounded(o)) << r.what;
    gm_model_release(&o);
  }
  gm_model shadow = {};
  gm_model_create_shadow(&src, &eye, &shadow, 0);
  // Flags 0 give 16 segments, so the step is 2*pi/16 = 0.392699...
  EXPECT_EQ("501/0 (0.392699082,0,0)", gmModelTextRounded(shadow));  // step 2 pi / 16
  gm_model_release(&shadow);
}

TEST_F(GmBuilders, FilterGroups) {
  struct Row {
    short bits;
    int flags;
    bool inEdges, inFaces;
  };
  // Each row gives the bits of the opening filter, the builder flags, and whether the line group
  // reaches the edges and the faces. 0x02 leaves out edges, 0x01 faces, and 0x04 both unless flag
  // 0x100 is set; 0x08 leaves out both only with 0x100. The filter 1995/0 closes the group, so
  // 1021 always appears.
  const Row rows[] = {{0x02, 0, false, true},  {0x01, 0, true, false},
                      {0x04, 0, false, false}, {0x04, 0x100, true, true},
                      {0x08, 0, true, true},   {0x08, 0x100, false, false},
                      {0x00, 0, true, true}};
  for (const Row &r : rows) {
    load({gmNode(1995, r.bits), gmNode(1001, 1, 0, 0, 0), gmNode(1003, 0, 1, 0, 0), gmNode(1995, 0),
          gmNode(1021, 2)});
    gm_model e = {}, f = {};
    gm_model_create_edgepic(&src, &eye, &e, r.flags);
    gm_model_create_facemodel(&src, &f, r.flags);
    const std::string line = "1001/1 (0,0,0); 1003/0 (1,0,0); ";
    EXPECT_EQ((r.inEdges ? line : "") + "1021/2 (0,0,0)", gmModelTextRounded(e)) << r.bits;
    EXPECT_EQ((r.inFaces ? line : "") + "1021/2 (0,0,0)", gmModelTextRounded(f)) << r.bits;
    gm_model_release(&e);
    gm_model_release(&f);
  }
  // A model that ends inside a left-out group: nothing more.
  load({gmNode(1021, 3), gmNode(1995, 0x02), gmNode(1001, 1), gmNode(1003, 0)});
  gm_model_create_edgepic(&src, &eye, &out, 0);
  EXPECT_EQ("1021/3 (0,0,0)", gmModelTextRounded(out));
}

TEST_F(GmBuilders, KindsCopiedOrSkippedPerModel) {
  // Colour and plain nodes reach all three models, material 1992 only faces, layer 1996 only DXF,
  // and the self-hide mode 2620 none.
  load({gmNode(1990, 5), gmNode(1992, 1), gmNode(1996, 7), gmNode(1031, 2), gmNode(2620, 1)});
  gm_model e = {}, f = {}, d = {};
  gm_model_create_edgepic(&src, &eye, &e, 0);
  gm_model_create_facemodel(&src, &f, 0);
  gm_model_create_dxfmodel(&src, &d, 0);
  EXPECT_EQ("1990/5 (0,0,0); 1031/2 (0,0,0)", gmModelTextRounded(e));
  EXPECT_EQ("1990/5 (0,0,0); 1992/1 (0,0,0); 1031/2 (0,0,0)", gmModelTextRounded(f));
  EXPECT_EQ("1990/5 (0,0,0); 1996/7 (0,0,0); 1031/2 (0,0,0)", gmModelTextRounded(d));
  gm_model_release(&e);
  gm_model_release(&f);
  gm_model_release(&d);
}

TEST_F(GmBuilders, FaceModelBoundingBoxAndNormals) {
  load({gmNode(2001, 1, 0, 0, 0), gmNode(2002, 1, 4, 0, 0), gmNode(2003, 1, 0, 3, 2)});
  // The kernel's own tests have no polyface entry: the face is skipped and
  // the model stays empty but for its box.
  gm_model_create_facemodel(&src, &out, 0x03);
  EXPECT_EQ("1191/0 (0,0,0); 1192/0 (0,0,0)", gmModelTextRounded(out));
  load({gmNode(1001, 1, 0, 0, 0), gmNode(1003, 1, 4, 3, 2),
        gmNode(1021, 1, -1, 0, 0)});  // a circle head alone has no extent
  gm_model_create_facemodel(&src, &out, 0x01);
  EXPECT_EQ("1191/0 (0,0,0); 1192/0 (4,3,2); 1001/1 (0,0,0); 1003/1 (4,3,2); 1021/1 (-1,0,0)",
            gmModelTextRounded(out));
}

TEST_F(GmBuilders, LinetypeChange) {
  // Changing 0 to 7 hits only line-type kinds below 95. 1003 is not such a kind, 97 and 99 are too
  // high, and the skin 2611 changes its y.
  load({gmNode(1001, 3), gmNode(1002, 97), gmNode(1003, 3), gmNode(2611, 0, 0, 3.0, 0),
        gmNode(1021, 5), gmNode(2501, 99)});
  gm_model_change_linetype(&src, 0, 7);
  EXPECT_EQ(
      "1001/7 (0,0,0); 1002/97 (0,0,0); 1003/3 (0,0,0); 2611/0 (0,7,0); 1021/7 (0,0,0); "
      "2501/99 (0,0,0)",
      gmModelTextRounded(src));
  gm_model_change_linetype(&src, 7, 2);
  EXPECT_EQ(
      "1001/2 (0,0,0); 1002/97 (0,0,0); 1003/3 (0,0,0); 2611/0 (0,2,0); 1021/2 (0,0,0); "
      "2501/99 (0,0,0)",
      gmModelTextRounded(src));
}

TEST_F(GmBuilders, FacePoints) {
  // The 1003 at the origin repeats the first point, and 1021 is not a vertex kind.
  load({gmNode(1001, 1, 0, 0, 0), gmNode(1002, 1, 1, 0, 0), gmNode(1002, 1, 1, 1, 0),
        gmNode(1003, 0, 0, 0, 0), gmNode(1021, 1, 5, 5, 5)});
  EXPECT_EQ(0, gm_model_get_face_points(&src, &out));
  EXPECT_EQ("0/0 (0,0,0); 0/0 (1,0,0); 0/0 (1,1,0)", gmModelTextRounded(out));
  // A model with no vertex kinds returns -1, as an empty one does.
  load({gmNode(1021, 1)});
  EXPECT_EQ(-1, gm_model_get_face_points(&src, &out));
  load({});
  EXPECT_EQ(-1, gm_model_get_face_points(&src, &out));
}

}  // namespace gm_builders_test
