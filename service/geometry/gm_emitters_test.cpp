/*
 * Checks the face and mesh emitters by writing into a fixture model and comparing text dumps of
 * the nodes, read as kind/attr (x,y,z). A table test covers one call per row, and separate tests
 * cover ring closure, ring alignment, face normals and mesh conversion. On a face node the attr is
 * the line type of the edge leaving that vertex. The mesh helper builds input meshes whose first
 * four nodes carry line type, rows, columns and flags, so the conversion tests start from a known
 * grid.
 */
#include "gm_emitters.h"

#include <functional>
#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_testutil.h"

namespace {

class GmEmitters : public GmModelTest {};

// kO and kP0 are both the origin; kP0 to kP3 run counter-clockwise round the unit square in z = 0.
const gm_point kO = {0, 0, 0}, kP0 = {0, 0, 0}, kP1 = {1, 0, 0}, kP2 = {1, 1, 0}, kP3 = {0, 1, 0};
const gm_vector kZ = {0, 0, 1};

// Each row gives a name, a call that writes into an empty model, the expected return and the
// expected dump; every row that fails expects an empty dump.
TEST_F(GmEmitters, EmittersAsNodeDumps) {
  gmExpectWrites({
      {"faces between two circles, 4 segments",
       [](gm_model *m) {
         const gm_point top = {0, 0, 2};
         // Ring 1 has radius 1 at the origin with edge type 1, and ring 2 has radius 2 at z = 2
         // with type 2. Each face runs ring1[i], ring1[i+1], ring2[i+1], ring2[i], so its attrs
         // read 1, 96, 2, 96, and the fourth face wraps back to point 0.
         return gm_faces_between_circles(m, &kO, &kZ, 1, 1, &top, &kZ, 2, 2, 96, 4);
       },
       0,
       "2001/1 (-1,0,0); 2002/96 (0,-1,0); 2002/2 (0,-2,2); 2003/96 (-2,0,2); "
       "2001/1 (0,-1,0); 2002/96 (1,0,0); 2002/2 (2,0,2); 2003/96 (0,-2,2); "
       "2001/1 (1,0,0); 2002/96 (0,1,0); 2002/2 (0,2,2); 2003/96 (2,0,2); "
       "2001/1 (0,1,0); 2002/96 (-1,0,0); 2002/2 (-2,0,2); 2003/96 (0,2,2)"},
      {"faces between circles of no segment",
       [](gm_model *m) {
         // No segment is refused with -1 before any ring is allocated.
         return gm_faces_between_circles(m, &kO, &kZ, 1, 1, &kO, &kZ, 1, 1, 96, 0);
       },
       -1, ""},
      {"fan: only the rim drawn",
       [](gm_model *m) {
         const gm_point rim[3] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
         // Rim edges get type 4 and both edges to the centre get 99; the last triangle closes from
         // the last rim point back to the first, so three points give three triangles.
         return gm_faces_fan(m, &kO, rim, 3, 4);
       },
       0,
       "2001/4 (1,0,0); 2002/99 (0,1,0); 2003/99 (0,0,0); 2001/4 (0,1,0); 2002/99 (-1,0,0); "
       "2003/99 (0,0,0); 2001/4 (-1,0,0); 2002/99 (1,0,0); 2003/99 (0,0,0)"},
      {"2 x 2 mesh", [](gm_model *m) { return gm_mesh_quad(m, &kP0, &kP1, &kP3, &kP2, 5, 0x20); },
       0, "3001/5 (0,0,0); 3002/2 (1,0,0); 3002/2 (0,1,0); 3003/32 (1,1,0)"},
      {"two-row mesh, rows repeat their first point",
       [](gm_model *m) {
         const gm_point p[2] = {{0, 0, 0}, {1, 0, 0}}, q[2] = {{0, 0, 1}, {1, 0, 1}};
         // With the last argument 0 each row repeats its first point, so the header reads line
         // type 6, 2 rows, 3 columns and flags 32.
         return gm_mesh_polygon(m, p, q, 2, 6, 1, 1, 1, 0);
       },
       0,
       "3001/6 (0,0,0); 3002/2 (1,0,0); 3002/3 (0,0,0); 3002/32 (0,0,1); 3002/0 (1,0,1); "
       "3003/0 (0,0,1)"},
      {"two-row mesh, rows closed, nothing visible",
       [](gm_model *m) {
         const gm_point p[2] = {{0, 0, 0}, {1, 0, 0}}, q[2] = {{0, 0, 1}, {1, 0, 1}};
         // Closed rows keep two columns with no repeated point, and the header's fourth attr
         // differs from the repeating case.
         return gm_mesh_polygon(m, p, q, 2, 6, 0, 0, 0, 1);
       },
       0, "3001/6 (0,0,0); 3002/2 (1,0,0); 3002/2 (0,0,1); 3003/125 (1,0,1)"},
      {"two-row mesh of one point",
       [](gm_model *m) { return gm_mesh_polygon(m, &kO, &kO, 1, 6, 1, 1, 1, 1); }, -1, ""},
      {"fan surface",
       [](gm_model *m) {
         const gm_point rim[3] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
         // The header carries type 5, followed by one normal node, the centre and the rim points
         // in list order.
         return gm_surface_polygon(m, 5, &kZ, &kO, rim, 3);
       },
       0,
       "3011/5 (2,3,0); 3012/0 (0,0,1); 3013/0 (0,0,0); 3013/0 (1,0,0); 3013/0 (0,1,0); 3013/0 "
       "(-1,0,0)"},
      {"closed fan surface, the list backwards",
       [](gm_model *m) {
         const gm_point rim[3] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
         // A negative count reads the same rim from last to first.
         return gm_surface_polygon(m, 6, &kZ, &kO, rim, -3);
       },
       0,
       "3011/6 (2,3,0); 3012/0 (0,0,1); 3013/0 (0,0,0); 3013/0 (-1,0,0); 3013/0 (0,1,0); 3013/0 "
       "(1,0,0)"},
      {"fan surface of type 4",
       [](gm_model *m) { return gm_surface_polygon(m, 4, &kZ, &kO, &kO, 1); }, -1, ""},
      {"quad surface: rows (p0, p3) and (p1, p2)",
       [](gm_model *m) { return gm_surface_quad(m, &kZ, &kP0, &kP1, &kP2, &kP3); }, 0,
       "3011/3 (2,2,0); 3012/0 (0,0,1); 3013/0 (0,0,0); 3013/0 (0,1,0); 3013/0 (1,0,0); 3013/0 "
       "(1,1,0)"},
      {"triangle surface",
       [](gm_model *m) { return gm_surface_triangle(m, &kZ, &kP0, &kP1, &kP2); }, 0,
       "3011/5 (2,2,0); 3012/0 (0,0,1); 3013/0 (0,0,0); 3013/0 (1,0,0); 3013/0 (1,1,0)"},
      {"outline of three points: one triangle",
       [](gm_model *m) {
         const gm_point pts[3] = {kP0, kP1, kP2};
         // Exactly three points skip the split and give one triangle whose edges all carry the
         // given line type.
         return gm_poly_facemodel(pts, 3, m, 7);
       },
       0, "2001/7 (0,0,0); 2002/7 (1,0,0); 2003/7 (1,1,0)"},
      {"closed outline of a triangle: the repeated point dropped",
       [](gm_model *m) {
         const gm_point pts[4] = {kP0, kP1, kP2, {0, 0, 1e-6}};
         // The fourth point lies within the point tolerance of the first, so it is dropped as a
         // closing repeat.
         return gm_poly_facemodel(pts, 4, m, 7);
       },
       0, "2001/7 (0,0,0); 2002/7 (1,0,0); 2003/7 (1,1,0)"},
      {"closed square: faces from its four corners, not five",
       [](gm_model *m) {
         const gm_point pts[5] = {kP0, kP1, kP2, kP3, kP0};
         // Dropping the repeat leaves four convex corners, which come back as one four-node face
         // rather than two triangles.
         return gm_poly_facemodel(pts, 5, m, 7);
       },
       0, "2001/7 (0,0,0); 2002/7 (1,0,0); 2002/7 (1,1,0); 2003/7 (0,1,0)"},
      {"L-shaped outline: convex faces, inner edges invisible",
       [](gm_model *m) {
         const gm_point pts[6] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
         // The L splits along the diagonal from (0,0,0) to (1,1,0). That edge is 99 in both faces,
         // once as the last vertex's attr and once as the first's, while outline edges keep 7.
         return gm_poly_facemodel(pts, 6, m, 7);
       },
       0,
       "2001/7 (0,0,0); 2002/7 (2,0,0); 2002/7 (2,1,0); 2003/99 (1,1,0); "
       "2001/99 (0,0,0); 2002/7 (1,1,0); 2002/7 (1,2,0); 2003/7 (0,2,0)"},
      {"clockwise square at z = 3: split in its own plane, faces back at z = 3 in the "
       "outline's order",
       [](gm_model *m) {
         const gm_point pts[4] = {{0, 1, 3}, {1, 1, 3}, {1, 0, 3}, {0, 0, 3}};
         // Because z = 3 is off the plan, the outline is split in its own plane and moved back,
         // and the face keeps the input's clockwise order.
         return gm_poly_facemodel(pts, 4, m, 7);
       },
       0, "2001/7 (0,1,3); 2002/7 (1,1,3); 2002/7 (1,0,3); 2003/7 (0,0,3)"},
      {"L-shaped wall in the x-z plane: faces back on the wall",
       [](gm_model *m) {
         const gm_point pts[6] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}};
         // The plane normal lies along y, so the split happens in the wall's own system and the
         // faces return with y = 0.
         return gm_poly_facemodel(pts, 6, m, 7);
       },
       0,
       "2001/7 (0,0,0); 2002/7 (2,0,0); 2002/7 (2,0,1); 2003/99 (1,0,1); "
       "2001/99 (0,0,0); 2002/7 (1,0,1); 2002/7 (1,0,2); 2003/7 (0,0,2)"},
      {"four points on one line",
       [](gm_model *m) {
         const gm_point pts[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
         // Collinear points give the fallback normal (0,0,1) and no convex face, so the call
         // answers -1 and writes nothing.
         return gm_poly_facemodel(pts, 4, m, 7);
       },
       -1, ""},
      {"outline of two points and a repeat",
       [](gm_model *m) {
         const gm_point pts[3] = {kP0, kP1, kP0};
         // Once the repeat is dropped only two points remain, fewer than a face needs.
         return gm_poly_facemodel(pts, 3, m, 7);
       },
       -1, ""},
  });
}

// Sixteen segments give sixteen four-node faces, 64 nodes in all; the last face must reuse point 0
// of each ring.
TEST_F(GmEmitters, SixteenFacesBetweenCirclesCloseTheRing) {
  const gm_point top = {0, 0, 3};
  ASSERT_EQ(gm_faces_between_circles(&out, &kO, &kZ, 1, 1, &top, &kZ, 1, 2, 96, 16), 0);
  ASSERT_EQ(out.count, 64);
  // Node 61 is the second vertex of face 15 (15 * 4 + 1), which must equal ring 1's point 0, the
  // first node of face 0.
  const gm_node &first = out.nodes[0], &lastSecond = out.nodes[61];
  EXPECT_EQ(gmNodeText(lastSecond), "2002/96 " + gmPointText({first.x, first.y, first.z}))
      << "face 15 runs from C1[15] to C1[0]";
  // Node 62 is ring 2's point 0 in the last face; it must match node 3, where face 0 ends, and
  // carry circle 2's type.
  EXPECT_EQ(gmNodeText(out.nodes[62]),
            "2002/2 " + gmPointText({out.nodes[3].x, out.nodes[3].y, out.nodes[3].z}));
}

TEST_F(GmEmitters, BothCirclesStartOnTheSameSide) {
  // Circle 2 tilted about x: its first point lies in the plane x = 0 like
  // circle 1's, on the same side.
  const gm_point top = {0, 0, 5};
  const gm_vector tilted = {0, -0.6, 0.8};
  // Worked: u1 is (-1,0,0) per the dump, u1 x n2 is (0,0.8,0.6), and n2 x that is (-1,0,0) again,
  // so ring 2 starts at (-1,0,5), straight above ring 1's start.
  ASSERT_EQ(gm_faces_between_circles(&out, &kO, &kZ, 1, 1, &top, &tilted, 1, 1, 96, 4), 0);
  const std::string firstFace =
      "2001/1 (-1,0,0); 2002/96 (0,-1,0); 2002/1 (0,-0.8,4.4); 2003/96 (-1,0,5);";
  // Only the rounded first face is compared; ring 2's second point is c2 plus (0,-0.8,-0.6), a
  // unit vector across n2.
  EXPECT_EQ(gmModelTextRounded(out).substr(0, firstFace.size()), firstFace);
}

TEST_F(GmEmitters, FaceNormals) {
  // A stale normal with an arbitrary attr and point, which must be overwritten in place rather
  // than followed by a second normal.
  const gm_node n0 = gmNode(GM_PFACE_NORMAL, 5, 9, 9, 9);
  auto face = [](std::vector<gm_point> pts) {
    std::vector<gm_node> nodes;
    for (size_t i = 0; i < pts.size(); ++i) {
      const short kind = i == 0                ? GM_PFACE_FIRST
                         : i + 1 == pts.size() ? GM_PFACE_LAST
                                               : GM_PFACE_MIDDLE;
      nodes.push_back(gmNode(kind, 1, pts[i].x, pts[i].y, pts[i].z));
    }
    return nodes;
  };
  auto join = [](std::vector<gm_node> a, const std::vector<gm_node> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const auto ccw = face({kP0, kP1, kP2, kP3}), cw = face({kP0, kP3, kP2, kP1});
  struct Case {
    const char *what;
    std::vector<gm_node> model;
    std::string normals;  // the 2004 nodes in order
  } cases[] = {
      {"counter-clockwise square", ccw, "2004/0 (0,0,1)"},
      {"clockwise square", cw, "2004/0 (0,0,-1)"},
      {"an old normal is overwritten", join({n0}, ccw), "2004/0 (0,0,1)"},
      {"first three vertices in a line", face({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}}),
       "2004/0 (0,-1,0)"},
      {"a middle vertex on the first is passed over",
       face({{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 1}}), "2004/0 (1,0,0)"},
      {"all vertices in a line", face({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), "2004/0 (0,0,1)"},
      {"two faces and a colour",
       join(join(ccw, {gmNode(GM_COLOR, 0)}), face({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}})),
       "2004/0 (0,0,1); 2004/0 (-1,0,0)"},
  };
  // Worked for the line case: pa is (1,0,0) and v points back to (0,0,0). (2,0,0) lies at angle pi
  // to v and is skipped, (2,0,1) does not, and w x v gives (0,-1,0).
  for (const Case &c : cases) {
    load(c.model);
    EXPECT_EQ(gm_facemodel_add_normals(&src), 0) << c.what;
    std::string normals;
    int faces = 0;
    for (int i = 0; i < src.count; ++i) {
      if (src.nodes[i].kind == GM_PFACE_FIRST) {
        ++faces;
        // After the call a normal precedes every face, so a face never starts at index 0 and i - 1
        // stays in range.
        EXPECT_EQ(src.nodes[i - 1].kind, GM_PFACE_NORMAL) << c.what;
      }
      if (src.nodes[i].kind != GM_PFACE_NORMAL) continue;
      if (!normals.empty()) normals += "; ";
      normals += gmNodeText(src.nodes[i]);
    }
    EXPECT_EQ(normals, c.normals) << c.what;
    // One node is inserted per face, except that a normal already at the front is overwritten
    // instead.
    EXPECT_EQ(src.count,
              static_cast<int>(c.model.size()) + faces - (c.model[0].kind == GM_PFACE_NORMAL))
        << c.what;
  }
}

// Builds a rows x cols mesh in row-major order, taking node i's point from at(i / cols, i % cols).
std::vector<gm_node> mesh(int rows, int cols, short lt, short flags,
                          std::function<gm_point(int, int)> at) {
  std::vector<gm_node> nodes;
  const int total = rows * cols;
  for (int i = 0; i < total; ++i) {
    const gm_point p = at(i / cols, i % cols);
    const short kind = i == 0 ? GM_MESH_FIRST : i == total - 1 ? GM_MESH_LAST : GM_MESH_MIDDLE;
    const short attr[4] = {lt, static_cast<short>(rows), static_cast<short>(cols), flags};
    nodes.push_back(gmNode(kind, i < 4 ? attr[i] : 0, p.x, p.y, p.z));
  }
  return nodes;
}

// Column k lies at x = k and row r at y = -r, so rows run downwards in plan.
gm_point grid(int r, int k) { return {static_cast<double>(k), static_cast<double>(-r), 0}; }

TEST_F(GmEmitters, MeshToFaces) {
  struct Case {
    const char *what;
    std::vector<gm_node> model;
    std::string dump;
  } cases[] = {
      {"3 x 3: border edges with the line type, inner edges 96", mesh(3, 3, 4, 0x20, grid),
       "2001/4 (0,0,0); 2002/96 (1,0,0); 2002/96 (1,-1,0); 2003/4 (0,-1,0); "
       "2001/4 (1,0,0); 2002/4 (2,0,0); 2002/96 (2,-1,0); 2003/96 (1,-1,0); "
       "2001/96 (0,-1,0); 2002/96 (1,-1,0); 2002/4 (1,-2,0); 2003/4 (0,-2,0); "
       "2001/96 (1,-1,0); 2002/4 (2,-1,0); 2002/4 (2,-2,0); 2003/96 (1,-2,0)"},
      {"2 x 2 whose upper points coincide: one triangle",
       mesh(2, 2, 4, 0x20,
            [](int r, int k) {
              // Both upper points meet at (0,0,1), so the quad loses its top edge and becomes a
              // three-node face.
              return r == 0 ? gm_point{0, 0, 1} : grid(r, k);
            }),
       "2001/4 (0,0,1); 2002/4 (1,-1,0); 2003/4 (0,-1,0)"},
      {"2 x 2 whose lower points coincide: one triangle",
       mesh(2, 2, 4, 0x20,
            [](int r, int k) {
              return r == 1 ? gm_point{0, 0, 1} : grid(r, k);
            }),
       "2001/4 (0,0,0); 2002/4 (1,0,0); 2003/4 (0,0,1)"},
      {"1 x 4: no faces", mesh(1, 4, 4, 0x20, grid), ""},
  };
  for (const Case &c : cases) {
    load(c.model);
    // The extra node checks that conversion stops at the mesh's end: index starts at 1 and must
    // finish at the mesh's size, which is the extra node's index.
    gm_model_append_node(&src, &c.model[0]);  // a node after the mesh
    int index = 1;
    EXPECT_EQ(gm_mesh_facemodel(&src, &index, &out, 0), 0) << c.what;
    EXPECT_EQ(index, static_cast<int>(c.model.size())) << c.what;
    EXPECT_EQ(gmModelText(out), c.dump) << c.what;
  }
  EXPECT_TRUE(warnings().empty());
}

TEST_F(GmEmitters, MeshShorterThanItsHeader) {
  std::vector<gm_node> nodes = mesh(3, 3, 4, 0x20, grid);
  // The header still declares nine points, but only eight remain.
  nodes.resize(8);
  load(nodes);
  int index = 1;
  EXPECT_EQ(gm_mesh_facemodel(&src, &index, &out, 0), -1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(warnings(), std::vector<std::string>{"Erroneous meshmodel"});
  warnings().clear();
  index = 0;
  EXPECT_EQ(gm_mesh_surfacemodel(&src, &index, &out, 0), -1);
  // The surface converter, unlike the face converter, moves index forward even when it fails.
  EXPECT_EQ(index, 8) << "moved on, no further than the model";
  EXPECT_EQ(out.count, 0);
  EXPECT_TRUE(warnings().empty()) << "the surface converter fails silently";
}

TEST_F(GmEmitters, MeshToSurface) {
  load(mesh(3, 3, 4, 0x20, grid));
  int index = 0;
  ASSERT_EQ(gm_mesh_surfacemodel(&src, &index, &out, 0), 0);
  EXPECT_EQ(index, 9);
  // The output is one header plus a normal node and a point node per vertex: 1 + 2 * 9 = 19.
  ASSERT_EQ(out.count, 19);
  EXPECT_EQ(gmNodeText(out.nodes[0]), "3011/1 (3,3,0)");
  for (int v = 0; v < 9; ++v) {
    EXPECT_EQ(gmNodeText(out.nodes[1 + 2 * v]), "3012/0 (0,0,1)") << "vertex " << v;
    // Vertices come out in row-major order, each with the flat grid's normal (0,0,1).
    EXPECT_EQ(gmNodeText(out.nodes[2 + 2 * v]), "3013/0 " + gmPointText(grid(v / 3, v % 3)))
        << "vertex " << v;
  }
}

TEST_F(GmEmitters, MeshToSurfaceOfACurvedAndClosedMesh) {
  // Two rings of a cylinder about z: four columns, rows closed.
  const gm_point ring[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  // Every row is the same square ring, with row r lowered to z = -r, which gives two rings of a
  // four-sided cylinder.
  load(mesh(2, 4, 4, 0x60, [&](int r, int k) {
    gm_point p = ring[k];
    p.z = -r;
    return p;
  }));
  int index = 0;
  ASSERT_EQ(gm_mesh_surfacemodel(&src, &index, &out, 0), 0);
  ASSERT_EQ(out.count, 17);
  EXPECT_EQ(gmNodeText(out.nodes[0]), "3011/2 (2,4,0)");
  for (int v = 0; v < 8; ++v) {
    const gm_point p = ring[v % 4];
    // Each normal is read through a one-node view of the output; on a cylinder about z the outward
    // normal at a ring point equals that ring point.
    EXPECT_EQ(gmModelTextRounded({out.nodes + 1 + 2 * v, 1, 1}), "3012/0 " + gmPointText(p))
        << "vertex " << v << ": the normal points outwards";
  }
}

}  // namespace
