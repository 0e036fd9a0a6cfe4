// The collar on a circular duct: constructor, read, face, mesh and surface
// models, scale, and its entry in the builders' dispatch table. The edge
// picture is in gm_collar_duct_edgepic.cpp.
#include "gm_collar_duct.h"

#include <cstring>
#include <vector>

#include "gm_collar_duct_run.h"
#include "gm_emitters.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_pface.h"
#include "gm_polypoints.h"
#include "gm_primitive_catalogue.h"
#include "gm_settings.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

// A run is five nodes: p0 with attr, the duct axis with the record flags as its attr, the rim
// centre, the collar axis, and the sizes (d1, d2, d3).
const int kRunLength = 5;
// Every model refuses fewer than three segments.
const int kMinSegments = 3;
enum { kHeader = 2531, kDuctAxis = 2532, kRim = 2533, kCollarAxis = 2534, kSizes = 2535 };

// The rim list of n points and the base point of each.
bool rimAndBase(const gm_cc_collar_params &c, int n, std::vector<gm_point> &rim,
                std::vector<gm_point> &base) {
  // Fails only when a list cannot be allocated, which each caller reports as kOutOfMemory. The rim
  // is the circle of radius d2/2 about p2 in the plane normal to uc.
  if (!makeList(rim, n) || !makeList(base, n)) return false;
  const double r = c.d2 * 0.5;
  gm_poly_circle(&c.p2, r, &c.uc, nullptr, rim.data(), n);
  for (int i = 0; i < n; ++i) base[i] = gmCollarBasePoint(c, rim[i]);
  return true;
}

}  // namespace

gm_point gmCollarBasePoint(const gm_cc_collar_params &c, const gm_point &p) {
  gm_point x = p;
  // d1/2 is the duct radius; when the line solver returns a negative value the rim point itself is
  // returned.
  if (gm_line_p_at_dist_from_line(&p, &c.uc, &c.p0, &c.ud, c.d1 * 0.5, &x) < 0) x = p;
  return x;
}

int gm_cc_collar(gm_model *model, const gm_point *p0, const gm_vector *ud, double d1,
                 const gm_point *p2, const gm_vector *uc, double d2, double d3, short attr,
                 short flags) {
  if (!model || !p0 || !ud || !p2 || !uc) return kRefused;
  const double tol = gm_equpoint_tolerance();
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // too.
  if (!(d1 >= tol && d2 >= tol)) return kRefused;  // a non-number fails too
  const gm_vector toRim = sub(*p2, *p0);
  // The rim centre must lie away from the duct point, otherwise the direction used to orient the
  // collar axis below is undefined.
  if (dot(toRim, toRim) <= 1e-10 || length(toRim) < tol) return kRefused;
  gm_vector D = *ud, C = *uc;
  // gm_vector_set_len fails on a zero axis; the stored axes are unit length.
  if (gm_vector_set_len(&D, 1.0) != 0 || gm_vector_set_len(&C, 1.0) != 0) return kRefused;
  // Turns the collar axis to point from p0 towards the rim when it makes more than a right angle
  // with that direction; the tests' uc (-2,0,0) is stored as (1,0,0).
  if (acosClamped(dot(unit(toRim), C)) > 1.570796326794895) C = neg(C);
  GmRunWriter w(model);
  w.reserve(kRunLength);
  w.node(kHeader, attr, *p0);
  w.node(kDuctAxis, flags, D);
  w.node(kRim, 0, *p2);
  w.node(kCollarAxis, 0, C);
  w.node(kSizes, 0, d1, d2, d3);
  return w.finish();
}

int gm_cc_collar_read(const gm_model *src, int *index, gm_cc_collar_params *rec) {
  if (!rec) return kRefused;
  // Zeroed first, so a refused read leaves an all-zero record.
  std::memset(rec, 0, sizeof *rec);
  int first;
  // The tests expect index to be past the five nodes even when a short run is refused.
  if (!index || !gmTakeRun(src, index, kRunLength, &first)) return kRefused;
  const gm_node *run = src->nodes + first;
  rec->p0 = nodePoint(run[0]);
  rec->attr = run[0].attr;
  rec->ud = nodePoint(run[1]);
  rec->flags = run[1].attr;
  rec->p2 = nodePoint(run[2]);
  rec->uc = nodePoint(run[3]);
  rec->d1 = run[4].x;
  rec->d2 = run[4].y;
  rec->d3 = run[4].z;
  return 0;
}

int gm_cc_collar_facemodel(gm_model *out, short segments, const gm_cc_collar_params *rec) {
  if (!rec || segments < kMinSegments) return kRefused;
  std::vector<gm_point> rim, base;
  if (!rimAndBase(*rec, segments, rim, base)) return kOutOfMemory;
  // NO_BASE makes the base edges invisible and NO_RIM the rim edges; the sides between base and
  // rim always use the facet-edge type.
  const int a = rec->flags & GM_CC_COLLAR_NO_BASE ? static_cast<int>(GM_LT_INVISIBLE) : rec->attr;
  const int b = rec->flags & GM_CC_COLLAR_NO_RIM ? static_cast<int>(GM_LT_INVISIBLE) : rec->attr;
  Outputs o(out);
  for (int i = 0; i < segments; ++i) {
    // The last segment closes the loop: with 16 segments, i = 15 pairs with j = 0.
    const int j = i + 1 < segments ? i + 1 : 0;
    o.note(gm_pface_4(out, &base[i], a, &base[j], GM_LT_FACET_EDGE, &rim[j], b, &rim[i],
                      GM_LT_FACET_EDGE));
  }
  return o.finish();
}

int gm_cc_collar_meshmodel(gm_model *out, short segments, int flags,
                           const gm_cc_collar_params *rec) {
  if (!rec || segments < kMinSegments) return kRefused;
  std::vector<gm_point> rim, base;
  if (!rimAndBase(*rec, segments, rim, base)) return kOutOfMemory;
  Outputs o(out);
  // Base and rim go in as the mesh's two rows; the tests expect 2 × 17 nodes for 16 open segments.
  o.note(gm_mesh_polygon(out, base.data(), rim.data(), segments, rec->attr,
                         !(rec->flags & GM_CC_COLLAR_NO_RIM), !(rec->flags & GM_CC_COLLAR_NO_BASE),
                         1, (flags & GM_BUILD_CLOSED_MESH) != 0));
  return o.finish();
}

int gm_cc_collar_surfacemodel(gm_model *out, short segments, const gm_cc_collar_params *rec) {
  if (!rec || segments < kMinSegments) return kRefused;
  std::vector<gm_point> rim, base;
  if (!rimAndBase(*rec, segments, rim, base)) return kOutOfMemory;
  GmRunWriter w(out);
  w.reserve(4 * segments + 1);
  // One header, then a ring of rim points and a ring of base points, each point preceded by its
  // normal: 4 × 16 + 1 = 65 nodes for 16 segments.
  w.node(GM_SURFACE, 2, 2.0, segments, 0);
  for (int i = 0; i < segments; ++i) {
    // Both rings take the radial direction of the rim point from p2 as their normal.
    w.node(GM_SURFACE_NORMAL, 0, unit(sub(rim[i], rec->p2)));
    w.node(GM_SURFACE_POINT, 0, rim[i]);
  }
  for (int i = 0; i < segments; ++i) {
    w.node(GM_SURFACE_NORMAL, 0, unit(sub(rim[i], rec->p2)));
    w.node(GM_SURFACE_POINT, 0, base[i]);
  }
  return w.finish();
}

int gm_cc_collar_scale(const gm_cs *scale, gm_node *header) {
  if (!scale || !header) return kRefused;
  gm_node *run = header;
  const gm_vector ud = nodePoint(run[1]), uc = nodePoint(run[3]);
  // c is perpendicular to both axes, e1 lies across the duct (perpendicular to ud and c), and e2
  // across the collar (perpendicular to uc and c).
  const gm_vector c = unitCross(ud, uc), e1 = unitCross(ud, c), e2 = unitCross(uc, c);
  setNodePoint(run[0], affine(*scale, nodePoint(run[0])));
  setNodePoint(run[2], affine(*scale, nodePoint(run[2])));
  // Axes are mapped linearly without translation and made unit again.
  setNodePoint(run[1], unit(linear(*scale, ud)));
  setNodePoint(run[3], unit(linear(*scale, uc)));
  const double fc = scaledLength(*scale, c), f1 = scaledLength(*scale, e1),
               f2 = scaledLength(*scale, e2);
  // Each diameter is scaled by the smaller stretch across its own axis. With scale (2,2,1), duct
  // along z and collar along x: c = y, e1 = -x, e2 = z, so fc = 2, f1 = 2, f2 = 1, giving d1
  // 40→80, d2 10→10 and d3 unchanged.
  run[4].x *= fc < f1 ? fc : f1;
  const double across = fc < f2 ? fc : f2;
  run[4].y *= across;
  run[4].z *= across;
  return 0;
}

// The builders' entry: face, mesh and surface models through the record.
namespace {

// The three builder entries read the record, returning kRefused on failure, and then run the
// matching model.
int collarFaces(const gm_model *src, int *index, gm_model *out, short segments, int) {
  gm_cc_collar_params rec;
  if (gm_cc_collar_read(src, index, &rec) != 0) return kRefused;
  return gm_cc_collar_facemodel(out, segments, &rec);
}
int collarMesh(const gm_model *src, int *index, gm_model *out, short segments, int flags) {
  gm_cc_collar_params rec;
  if (gm_cc_collar_read(src, index, &rec) != 0) return kRefused;
  return gm_cc_collar_meshmodel(out, segments, flags, &rec);
}
int collarSurface(const gm_model *src, int *index, gm_model *out, short segments, int) {
  gm_cc_collar_params rec;
  if (gm_cc_collar_read(src, index, &rec) != 0) return kRefused;
  return gm_cc_collar_surfacemodel(out, segments, &rec);
}

}  // namespace

// Order of entries: kind, run length, then edge picture, face, mesh and surface models, and scale.
const GmPrimitiveOps gmCcCollarOps = {kHeader,    kRunLength,    gm_cc_collar_edgepic, collarFaces,
                                      collarMesh, collarSurface, gm_cc_collar_scale};
