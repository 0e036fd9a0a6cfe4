// The circular duct: constructor, face, mesh and surface models, scale, and
// its entry in the builders' dispatch table.
#include "gm_duct.h"

#include "gm_duct_run.h"
#include "gm_emitters.h"
#include "gm_model.h"
#include "gm_polypoints.h"
#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

const int kRunLength = 3;
const int kMinSegments = 3;
const int kInvisible = GM_LT_INVISIBLE;
const int kFacet = GM_LT_FACET_EDGE;
enum { kHeader = 2521, kDirection = 2522, kSizes = 2523 };

// The two end rings of n points (gm_poly_circle about D from the default
// normal of D), and the line types of their ring edges.
struct Rings {
  std::vector<gm_point> a, b;
  int typeA, typeB;
};

// False when memory is short.
bool makeRings(const GmDuctRun &d, int n, Rings *r) {
  if (!makeList(r->a, n) || !makeList(r->b, n)) return false;
  gm_poly_circle(&d.endA, d.radius, &d.D, nullptr, r->a.data(), n);
  gm_poly_circle(&d.endB, d.radius, &d.D, nullptr, r->b.data(), n);
  r->typeA = d.flags & GM_CDUCT_A_NOT_OUTLINED ? kInvisible : d.linetype;
  r->typeB = d.flags & GM_CDUCT_B_NOT_OUTLINED ? kInvisible : d.linetype;
  return true;
}

// Operation entry of the model operations: the run taken, its rings built.
// 0, or the result the operation answers at once.
int takeDuct(const gm_model *src, int *index, short segments, GmDuctRun *d, Rings *rings) {
  int first;
  if (!index || !gmTakeRun(src, index, kRunLength, &first) || segments < kMinSegments)
    return kRefused;
  *d = gmReadDuctRun(src->nodes + first);
  return makeRings(*d, segments, rings) ? 0 : kOutOfMemory;
}

void faceNode(GmRunWriter &w, int i, int count, int linetype, const gm_point &p) {
  w.node(i == 0 ? GM_PFACE_FIRST : i == count - 1 ? GM_PFACE_LAST : GM_PFACE_MIDDLE, linetype, p);
}

// A cap: triangles from the ring (backwards when asked) to the end's
// centre, of which only the ring edges are drawn.
void writeCap(GmRunWriter &w, const std::vector<gm_point> &ring, bool backwards, int linetype,
              const gm_point &centre) {
  const int n = static_cast<int>(ring.size());
  auto at = [&](int i) -> const gm_point & { return ring[backwards ? n - 1 - i : i]; };
  for (int i = 0; i < n; ++i) {
    faceNode(w, 0, 3, linetype, at(i));
    faceNode(w, 1, 3, kInvisible, at(i + 1 < n ? i + 1 : 0));
    faceNode(w, 2, 3, kInvisible, centre);
  }
}

}  // namespace

GmDuctRun gmReadDuctRun(const gm_node *run) {
  GmDuctRun d;
  d.C = nodePoint(run[0]);
  d.linetype = run[0].attr;
  d.D = nodePoint(run[1]);
  d.flags = nodeFlags(run[1]);
  d.radius = run[2].x * 0.5;
  d.length = run[2].y;
  d.endA = addScaled(d.C, d.D, -d.length * 0.5);
  d.endB = addScaled(d.C, d.D, d.length * 0.5);
  return d;
}

int gm_cduct(gm_model *model, const gm_point *centre, const gm_vector *direction, double diameter,
             double length, short linetype, short end_flags) {
  if (!model || !centre || !direction) return kRefused;
  const double tol = gm_equpoint_tolerance();
  if (!(length >= tol && diameter >= tol)) return kRefused;  // a non-number fails too
  gm_vector D = *direction;
  if (gm_vector_set_len(&D, 1.0) != 0) return kRefused;
  GmRunWriter w(model);
  w.reserve(kRunLength);
  w.node(kHeader, linetype, *centre);
  w.node(kDirection, end_flags, D);
  w.node(kSizes, 0, diameter, length, 0);
  return w.finish();
}

int gm_cduct_facemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  GmDuctRun d;
  Rings r;
  if (const int taken = takeDuct(src, index, segments, &d, &r)) return taken;
  const int n = segments;
  GmRunWriter w(out);
  w.reserve(4 * n + (d.flags & GM_CDUCT_A_CLOSED ? 3 * n : 0) +
            (d.flags & GM_CDUCT_B_CLOSED ? 3 * n : 0));
  // Side quadrilaterals, facing outwards.
  for (int i = 0; i < n; ++i) {
    const int k = i + 1 < n ? i + 1 : 0;
    faceNode(w, 0, 4, r.typeA, r.a[i]);
    faceNode(w, 1, 4, kFacet, r.a[k]);
    faceNode(w, 2, 4, r.typeB, r.b[k]);
    faceNode(w, 3, 4, kFacet, r.b[i]);
  }
  // Ring A taken backwards, so that both caps face outwards.
  if (d.flags & GM_CDUCT_A_CLOSED) writeCap(w, r.a, true, r.typeA, d.endA);
  if (d.flags & GM_CDUCT_B_CLOSED) writeCap(w, r.b, false, r.typeB, d.endB);
  return w.finish();
}

int gm_cduct_meshmodel(const gm_model *src, int *index, gm_model *out, short segments, int flags) {
  GmDuctRun d;
  Rings r;
  if (const int taken = takeDuct(src, index, segments, &d, &r)) return taken;
  const int n = segments;
  const bool closed = (flags & GM_BUILD_CLOSED_MESH) != 0;
  const short T = static_cast<short>(d.linetype);
  const int outlinedA = !(d.flags & GM_CDUCT_A_NOT_OUTLINED);
  const int outlinedB = !(d.flags & GM_CDUCT_B_NOT_OUTLINED);
  const int meshNodes = 2 * (closed ? n : n + 1);
  const int caps = (d.flags & GM_CDUCT_A_CLOSED ? 1 : 0) + (d.flags & GM_CDUCT_B_CLOSED ? 1 : 0);
  Outputs o(out);
  if (out && gm_model_prealloc(out, meshNodes * (1 + caps)) == kOutOfMemory) return kOutOfMemory;
  o.note(gm_mesh_polygon(out, r.a.data(), r.b.data(), n, T, outlinedA, outlinedB, 1, closed));
  // A cap is a mesh from the end's centre, repeated, to its ring.
  std::vector<gm_point> centres;
  if (caps && !makeList(centres, n)) o.fail();
  if (d.flags & GM_CDUCT_A_CLOSED && !centres.empty()) {
    for (gm_point &p : centres) p = d.endA;
    o.note(gm_mesh_polygon(out, centres.data(), r.a.data(), n, T, 0, outlinedA, 0, closed));
  }
  if (d.flags & GM_CDUCT_B_CLOSED && !centres.empty()) {
    for (gm_point &p : centres) p = d.endB;
    o.note(gm_mesh_polygon(out, centres.data(), r.b.data(), n, T, 0, outlinedB, 0, closed));
  }
  return o.finish();
}

int gm_cduct_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  GmDuctRun d;
  Rings r;
  if (const int taken = takeDuct(src, index, segments, &d, &r)) return taken;
  const int n = segments;
  Outputs o(out);
  {
    GmRunWriter w(out);
    w.reserve(4 * n + 1);
    w.node(GM_SURFACE, 2, 2.0, n, 0);
    for (int i = 0; i < n; ++i) {
      w.node(GM_SURFACE_NORMAL, 0, unit(sub(r.a[i], d.endA)));
      w.node(GM_SURFACE_POINT, 0, r.b[i]);
    }
    for (int i = 0; i < n; ++i) {
      w.node(GM_SURFACE_NORMAL, 0, unit(sub(r.a[i], d.endA)));
      w.node(GM_SURFACE_POINT, 0, r.a[i]);
    }
    if (w.failed()) o.fail();
  }
  const gm_vector back = neg(d.D);
  if (d.flags & GM_CDUCT_A_CLOSED)
    o.note(gm_surface_polygon(out, 6, &back, &d.endA, r.a.data(), -n));
  if (d.flags & GM_CDUCT_B_CLOSED) o.note(gm_surface_polygon(out, 6, &d.D, &d.endB, r.b.data(), n));
  return o.finish();
}

int gm_cduct_scale(const gm_cs *scale, gm_node *header) {
  if (!scale || !header) return kRefused;
  gm_node *run = header;
  const gm_vector D = nodePoint(run[1]);
  gm_vector U1;
  gm_vector_default_normal(&D, &U1);
  const gm_vector U2 = unitCross(D, U1);
  setNodePoint(run[0], affine(*scale, nodePoint(run[0])));
  // The smaller cross-section factor keeps the duct circular.
  const double across1 = scaledLength(*scale, U1), across2 = scaledLength(*scale, U2);
  run[2].x *= across1 < across2 ? across1 : across2;
  run[2].y *= scaledLength(*scale, D);
  setNodePoint(run[1], unit(linear(*scale, D)));
  return 0;
}

// The builders' entry of the duct: the face and surface models read no
// builder flags.
namespace {

int ductFaces(const gm_model *src, int *index, gm_model *out, short segments, int) {
  return gm_cduct_facemodel(src, index, out, segments);
}
int ductSurface(const gm_model *src, int *index, gm_model *out, short segments, int) {
  return gm_cduct_surfacemodel(src, index, out, segments);
}

}  // namespace

const GmPrimitiveOps gmCductOps = {kHeader,       kRunLength,         gm_cduct_edgepic,
                                   ductFaces,     gm_cduct_meshmodel, ductSurface,
                                   gm_cduct_scale};
