// The sector and segment faces: constructors, face, mesh and surface models,
// the shared scale, and their entries for the builders.
#include "gm_sector.h"

#include <vector>

#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_sector_internal.h"

namespace {

// Each sector or segment run is four nodes: the centre carrying the arc type, the normal carrying
// the first edge type, the start carrying the second, and the end carrying 0.
const int kRun = 4;
const int kInvisible = GM_LT_INVISIBLE;
const int kSector = 2021, kSegment = 2031;

// Mesh bits (gm_emitters.h).
enum {
  kMeshFirstRow = 0x01,
  kMeshLastColumn = 0x20,
  kMeshFirstColumn = 0x08,
  kSectorMeshInside = 0x16,  // inner rows and columns, the row of fan points
  kSegmentChord = 0x28       // the two halves of the chord
};

gm_point at(const gm_node &n) { return gm_point{n.x, n.y, n.z}; }

// The run as the operations read it: the fan point is C for the sector and
// the chord's midpoint for the segment.
struct Face {
  gm_point c, s, t, fan;
  gm_vector n;
  int arc, first, second;  // sector: arc, C -> S, C -> T; segment: arc, chord, 0
};

// For a segment the fan point is the midpoint of S and T; S = (10,0,0) and T = (0,10,0) give
// (5,5,0).
Face readFace(const gm_node *run, bool segment) {
  Face f;
  f.c = at(run[0]);
  f.n = at(run[1]);
  f.s = at(run[2]);
  f.t = at(run[3]);
  f.arc = run[0].attr;
  f.first = run[1].attr;
  f.second = run[2].attr;
  f.fan =
      segment ? gm_point{(f.s.x + f.t.x) * 0.5, (f.s.y + f.t.y) * 0.5, (f.s.z + f.t.z) * 0.5} : f.c;
  return f;
}

// gmBeginArcRun reserves kRun nodes and solves the arc through start, middle and end into c and n
// before anything is written, so a non-zero result leaves the model untouched. The four kinds run
// from kind to kind + 3, e.g. 2021 to 2024 for a sector.
int appendFace(gm_model *model, int kind, const gm_point *centre, const gm_point *start,
               const gm_point *middle, const gm_point *end, const int attrs[3]) {
  GmRunWriter w(model);
  gm_point c;
  gm_vector n;
  const int begun = gmBeginArcRun(w, kRun, centre, start, middle, end, &c, &n);
  if (begun != 0) return begun;
  w.node(kind, attrs[0], c);
  w.node(kind + 1, attrs[1], n);
  w.node(kind + 2, attrs[2], *start);
  w.node(kind + 3, 0, *end);
  return w.finish();
}

// Triangles (fan, Pi, Pi+1); the edge types of the first and the last
// triangle's outer edges come from the caller.
int writeFan(const Face &f, short segments, gm_model *out, int firstType, int lastType) {
  // The arc points come at a step of 2 pi / segments, and n points give n - 1 triangles of three
  // nodes each. Only the first triangle's fan node and the last triangle's closing node take the
  // caller's types; the other radial edges are invisible, and each middle node carries the arc
  // type.
  const std::vector<gm_point> p = gmArcList(f.c, f.n, f.s, f.t, gmFaceStep(segments));
  const int n = static_cast<int>(p.size());
  GmRunWriter w(out);
  // All 3(n - 1) nodes are reserved up front, so a failed reserve writes no partial fan and
  // returns what finish reports.
  if (!w.reserve(3 * (n - 1))) return w.finish();
  for (int i = 0; i + 1 < n; ++i) {
    w.node(GM_PFACE_FIRST, i == 0 ? firstType : kInvisible, f.fan);
    w.node(GM_PFACE_MIDDLE, f.arc, p[i]);
    w.node(GM_PFACE_LAST, i == n - 2 ? lastType : kInvisible, p[i + 1]);
  }
  return w.finish();
}

// Row 0 the arc's points, row 1 the fan point repeated.
int writeMesh(const Face &f, short segments, gm_model *out, int linetype, int flags) {
  const std::vector<gm_point> p = gmArcList(f.c, f.n, f.s, f.t, gmFaceStep(segments));
  const int n = static_cast<int>(p.size());
  // The first four nodes carry the header in their attr: line type, 2 rows, n columns and the
  // flags; every later node carries 0.
  const int header[4] = {linetype, 2, n, flags};
  GmRunWriter w(out);
  if (!w.reserve(2 * n)) return w.finish();
  // Nodes 0 to n - 1 are the arc points and n to 2n - 1 repeat the fan point. With n = 5 there are
  // 10 nodes, node 0 is first and node 9 is last.
  for (int k = 0; k < 2 * n; ++k) {
    const int kind = k == 0 ? GM_MESH_FIRST : k == 2 * n - 1 ? GM_MESH_LAST : GM_MESH_MIDDLE;
    w.node(kind, k < 4 ? header[k] : 0, k < n ? p[k] : f.fan);
  }
  return w.finish();
}

int writeSurface(const Face &f, short segments, gm_model *out) {
  const std::vector<gm_point> p = gmArcList(f.c, f.n, f.s, f.t, gmFaceStep(segments));
  const int n = static_cast<int>(p.size());
  GmRunWriter w(out);
  // n + 3 nodes: the header, the normal, the fan point, then the n arc points.
  if (!w.reserve(n + 3)) return w.finish();
  w.node(GM_SURFACE, 5, 2, n, 0);
  w.node(GM_SURFACE_NORMAL, 0, f.n);
  w.node(GM_SURFACE_POINT, 0, f.fan);
  for (const gm_point &q : p) w.node(GM_SURFACE_POINT, 0, q);
  return w.finish();
}

// Returns the first type that is neither invisible nor 0, or 0 when there is none; {invisible, 3,
// 2} gives 3.
int firstDrawn(const int *types, int n) {
  for (int k = 0; k < n; ++k)
    if (types[k] != kInvisible && types[k] != 0) return types[k];
  return 0;
}

}  // namespace

int gm_sectorface(gm_model *model, const gm_point *centre, const gm_point *start,
                  const gm_point *middle, const gm_point *end, int radius_s_type, int radius_t_type,
                  int arc_type) {
  // The attrs follow the node order: arc on the centre, radius S on the normal, radius T on the
  // start.
  const int attrs[3] = {arc_type, radius_s_type, radius_t_type};
  return appendFace(model, kSector, centre, start, middle, end, attrs);
}

int gm_segmentface(gm_model *model, const gm_point *centre, const gm_point *start,
                   const gm_point *middle, const gm_point *end, int chord_type, int arc_type) {
  // The chord type goes on the normal node and 0 on the start node.
  const int attrs[3] = {arc_type, chord_type, 0};
  return appendFace(model, kSegment, centre, start, middle, end, attrs);
}

int gm_sectorface_facemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  const gm_node *run = gmTakeFixedRun(src, index, kRun);
  if (!run) return -1;
  const Face f = readFace(run, false);
  // The first triangle takes radius S's type and the last takes radius T's.
  return writeFan(f, segments, out, f.first, f.second);
}

int gm_segmentface_facemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  const gm_node *run = gmTakeFixedRun(src, index, kRun);
  if (!run) return -1;
  const Face f = readFace(run, true);
  // The fan point is the chord's midpoint, so the outer edges of the first and last triangles are
  // the two chord halves, and both take the chord type.
  return writeFan(f, segments, out, f.first, f.first);
}

int gm_sectorface_meshmodel(const gm_model *src, int *index, gm_model *out, short segments) {
  const gm_node *run = gmTakeFixedRun(src, index, kRun);
  if (!run) return -1;
  const Face f = readFace(run, false);
  // The flags start from the inside bits, and each invisible edge adds its own bit. With all three
  // edges invisible they give 0x3F, and the line type is 0.
  int flags = kSectorMeshInside;
  if (f.first == kInvisible) flags |= kMeshFirstColumn;
  if (f.second == kInvisible) flags |= kMeshLastColumn;
  if (f.arc == kInvisible) flags |= kMeshFirstRow;
  const int types[3] = {f.first, f.second, f.arc};
  return writeMesh(f, segments, out, firstDrawn(types, 3), flags);
}

int gm_segmentface_meshmodel(const gm_model *src, int *index, gm_model *out, short segments) {
  const gm_node *run = gmTakeFixedRun(src, index, kRun);
  if (!run) return -1;
  const Face f = readFace(run, true);
  int flags = kSectorMeshInside;
  // An invisible chord adds the bits of both chord halves, and the mesh then takes the arc's type.
  if (f.first == kInvisible) flags |= kSegmentChord;
  if (f.arc == kInvisible) flags |= kMeshFirstRow;
  return writeMesh(f, segments, out, f.first == kInvisible ? f.arc : f.first, flags);
}

int gm_sectorface_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  const gm_node *run = gmTakeFixedRun(src, index, kRun);
  // -1 when no run of four nodes can be taken at index.
  return run ? writeSurface(readFace(run, false), segments, out) : -1;
}

int gm_segmentface_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  const gm_node *run = gmTakeFixedRun(src, index, kRun);
  return run ? writeSurface(readFace(run, true), segments, out) : -1;
}

int gm_sectorface_scale(const gm_cs *scale, gm_node *header) {
  // The four nodes are rewritten in place; a null scale or header changes nothing and still
  // returns 0.
  if (scale && header) gmScaleCircleRun(*scale, header, nullptr);
  return 0;
}

// The builders' entries: the face, mesh and surface models read no flags.
const GmPrimitiveOps gmSectorFaceOps = {kSector,
                                        kRun,
                                        gmEdgepicEntry<gm_sectorface_edgepic>,
                                        gmModelEntry<gm_sectorface_facemodel>,
                                        gmModelEntry<gm_sectorface_meshmodel>,
                                        gmModelEntry<gm_sectorface_surfacemodel>,
                                        gm_sectorface_scale};
// The segment reuses the sector's scale because both runs keep the centre, normal, start and end
// in the same slots.
const GmPrimitiveOps gmSegmentFaceOps = {kSegment,
                                         kRun,
                                         gmEdgepicEntry<gm_segmentface_edgepic>,
                                         gmModelEntry<gm_segmentface_facemodel>,
                                         gmModelEntry<gm_segmentface_meshmodel>,
                                         gmModelEntry<gm_segmentface_surfacemodel>,
                                         gm_sectorface_scale};
