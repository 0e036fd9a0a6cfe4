// The ball: constructor, edge picture, its latitude-longitude net as faces,
// mesh and surface, scale, and its entry in the builders' dispatch table.
#include "gm_ball.h"

#include "gm_emitters.h"
#include "gm_picture.h"
#include "gm_polypoints.h"
#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings.h"
#include "gm_shadow.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

// The run is the header node followed by the radius node; gm_ball reserves and writes exactly this
// many, and takeBall takes this many from a source model.
const int kRunLength = 2;
// With n = 4 the net has n / 2 - 1 = 1 ring, the fewest writeFaces can use, since it reads ring(1)
// and ring(last); n = 3 would leave no rings at all.
const int kMinSegments = 4;
const int kFacet = GM_LT_FACET_EDGE;
// kHeader is also the key under which gmBallOps is found in the dispatch table.
enum { kHeader = 2581, kRadius = 2582 };
// Mesh bits of the ball's mesh: 37 open, 101 closed (37 with 0x40).
const int kMeshBits = 37, kMeshClosed = 0x40;
// The attr of the surface's first normal node.
const int kSurfaceFirstNormal = 3;

// The rings of the net: ring k (1 to n/2 - 1) at ring(k)[0 .. n).
class BallNet {
 public:
  // build must succeed before ring() is used, since the ring points are allocated there.
  BallNet(const gm_point &C, double r, int n) : C_(C), r_(r), n_(n) {}

  // False when memory is short.
  bool build() {
    // Ring k sits at polar angle k * 2π / n from the north pole; the poles (k = 0 and k = n / 2)
    // are not stored. For n = 16 that gives 7 rings at 22.5 degree steps.
    const int rings = n_ / 2 - 1;
    if (!makeList(points_, static_cast<size_t>(rings) * n_)) return false;
    const double step = GM_2PI / n_;
    // Every ring is laid with the same axis and start direction, so point j of each ring lies on
    // the same meridian; the writers rely on this when they join ring k to ring k + 1 by index.
    const gm_vector up = pt(0, 0, 1), first = pt(1, 0, 0);
    double theta = 0;
    for (int k = 1; k <= rings; ++k) {
      theta += step;
      gm_point centre = addScaled(C_, up, r_ * std::cos(theta));
      double radius = r_ * std::sin(theta);
      // Only when n is a multiple of 4 does a ring land on π/2 (ring 4 for n = 16); setting it
      // exactly keeps rounding in cos from lifting its points off the centre's plane.
      if (std::fabs(theta - GM_HALF_PI) < step / 5) {  // the equator, exactly
        centre = C_;
        radius = r_;
      }
      gm_poly_circle(&centre, radius, &up, &first, ring(k), n_);
    }
    return true;
  }

  int segments() const { return n_; }
  int rings() const { return n_ / 2 - 1; }
  // Rings are numbered from 1, so k must lie in 1 .. rings(); the poles come from north() and
  // south().
  gm_point *ring(int k) { return points_.data() + static_cast<size_t>(k - 1) * n_; }
  gm_point north() const { return pt(C_.x, C_.y, C_.z + r_); }
  gm_point south() const { return pt(C_.x, C_.y, C_.z - r_); }
  const gm_point &centre() const { return C_; }

 private:
  gm_point C_;
  double r_;
  int n_;
  // All rings back to back, n points each, ring k starting at index (k - 1) * n.
  std::vector<gm_point> points_;
};

// Face, mesh and surface operations: the arguments checked, the net built.
int withNet(short segments, const double *radius, const gm_point *centre,
            int (*write)(BallNet &, void *), void *arg) {
  // Arguments are checked before anything is allocated, so a refusal writes nothing.
  if (!radius || !centre || segments < kMinSegments) return kRefused;
  BallNet net(*centre, *radius, segments);
  if (!net.build()) return kOutOfMemory;
  // The writer's result is passed back unchanged; the net is freed on return.
  return write(net, arg);
}

// One polyface whose edges are all facet edges.
void facetFace(GmRunWriter &w, const gm_point *const *corners, int count) {
  for (int i = 0; i < count; ++i) {
    // The kind marks where each polyface starts and ends: a triangle is FIRST, MIDDLE, LAST, and a
    // quadrilateral has two MIDDLEs.
    const int kind = i == 0 ? GM_PFACE_FIRST : i == count - 1 ? GM_PFACE_LAST : GM_PFACE_MIDDLE;
    w.node(kind, kFacet, *corners[i]);
  }
}

// Meridian by meridian, from the north cap down to the south cap.
int writeFaces(BallNet &net, void *arg) {
  gm_model *out = static_cast<gm_model *>(arg);
  const int n = net.segments(), last = net.rings();
  const gm_point pn = net.north(), ps = net.south();
  GmRunWriter w(out);
  // Per meridian: two triangles and last - 1 quadrilaterals; for n = 16 and last = 7 that is 16 *
  // (6 + 24) = 480 nodes.
  w.reserve(n * (2 * 3 + 4 * (last - 1)));
  for (int j = 0; j < n && !w.failed(); ++j) {
    // For j = 0 the previous meridian wraps to n - 1, which closes the net across the seam.
    const int jm = j == 0 ? n - 1 : j - 1;
    const gm_point *north[3] = {&pn, &net.ring(1)[jm], &net.ring(1)[j]};
    facetFace(w, north, 3);
    for (int k = 2; k <= last; ++k) {
      const gm_point *up = net.ring(k - 1), *down = net.ring(k);
      const gm_point *band[4] = {&up[jm], &down[jm], &down[j], &up[j]};
      facetFace(w, band, 4);
    }
    // The south triangle lists its ring points in the opposite order to the north one, so both
    // caps turn the same way seen from outside.
    const gm_point *south[3] = {&ps, &net.ring(last)[j], &net.ring(last)[jm]};
    facetFace(w, south, 3);
  }
  return w.finish();
}

struct MeshArgs {
  gm_model *out;
  int flags;
  short linetype;
};

int writeMesh(BallNet &net, void *arg) {
  const MeshArgs &a = *static_cast<MeshArgs *>(arg);
  const int n = net.segments();
  const bool closed = (a.flags & GM_BUILD_CLOSED_MESH) != 0;
  // Rows are the north pole, the n / 2 - 1 rings and the south pole; an open mesh adds a column
  // repeating each row's first point. For n = 16 this gives 9 x 17 open and 9 x 16 closed.
  const int rows = n / 2 + 1, columns = closed ? n : n + 1;
  // These four values go, in this order, into the attrs of the first four vertices.
  const int header[4] = {a.linetype, rows, columns, closed ? kMeshBits | kMeshClosed : kMeshBits};
  GmRunWriter w(a.out);
  w.reserve(rows * columns);
  int written = 0;
  // written counts vertices, so that vertex 0 gets FIRST and vertex rows * columns - 1 gets LAST.
  auto vertex = [&](const gm_point &p) {
    const int kind = written == 0                    ? GM_MESH_FIRST
                     : written == rows * columns - 1 ? GM_MESH_LAST
                                                     : GM_MESH_MIDDLE;
    w.node(kind, written < 4 ? header[written] : 0, p);
    ++written;
  };
  // A pole row is the pole repeated once per column.
  for (int j = 0; j < columns; ++j) vertex(net.north());
  for (int k = 1; k <= net.rings(); ++k) {
    for (int j = 0; j < n; ++j) vertex(net.ring(k)[j]);
    if (!closed) vertex(net.ring(k)[0]);
  }
  for (int j = 0; j < columns; ++j) vertex(net.south());
  return w.finish();
}

int writeSurface(BallNet &net, void *arg) {
  gm_model *out = static_cast<gm_model *>(arg);
  const int n = net.segments(), rows = n / 2 + 1;
  GmRunWriter w(out);
  w.reserve(n * rows * 2 + 1);
  // The grid header has attr 2, with rows and n in the first two coordinates of its point.
  w.node(GM_SURFACE, 2, rows, n, 0);
  // Each grid point is a normal node followed by its point node. The pole normals are ±z, and a
  // ring point's normal is the unit vector from the centre through it.
  w.node(GM_SURFACE_NORMAL, kSurfaceFirstNormal, 0, 0, 1);
  w.node(GM_SURFACE_POINT, 0, net.north());
  for (int j = 1; j < n; ++j) {
    w.node(GM_SURFACE_NORMAL, 0, 0, 0, 1);
    w.node(GM_SURFACE_POINT, 0, net.north());
  }
  for (int k = 1; k <= net.rings(); ++k)
    for (int j = 0; j < n; ++j) {
      const gm_point &p = net.ring(k)[j];
      w.node(GM_SURFACE_NORMAL, 0, unit(sub(p, net.centre())));
      w.node(GM_SURFACE_POINT, 0, p);
    }
  for (int j = 0; j < n; ++j) {
    w.node(GM_SURFACE_NORMAL, 0, 0, 0, -1);
    w.node(GM_SURFACE_POINT, 0, net.south());
  }
  return w.finish();
}

}  // namespace

int gm_ball(gm_model *model, const gm_point *centre, double radius, short linetype, short attr2) {
  if (!model || !centre) return kRefused;
  // The comparison is written so that a NaN radius fails too; a refusal appends nothing.
  if (!(radius >= gm_equpoint_tolerance())) return kRefused;  // a non-number fails too
  GmRunWriter w(model);
  w.reserve(kRunLength);
  // The centre and linetype go into the header; the radius goes into the x of the second node,
  // with attr2 as its attr.
  w.node(kHeader, linetype, *centre);
  w.node(kRadius, attr2, radius, 0, 0);
  return w.finish();
}

int gm_ball_edgepic(const gm_eyeinfo *eye, gm_model *edges, gm_model *shadow, short segments,
                    const short *linetype, const double *radius, const gm_point *centre) {
  if (!eye || !linetype || !radius || !centre) return kRefused;
  Outputs o(edges, shadow);
  // The outline circle lies in the plane across the view direction and is drawn only for a visible
  // linetype. The shadow disc is written whenever a shadow model is given.
  if (edges && *linetype != GM_LT_INVISIBLE)
    o.note(gm_circle(edges, *linetype, centre, &eye->dir, *radius));
  if (shadow) o.note(gm_shadow_circle(shadow, centre, &eye->dir, *radius, &eye->dir, segments, 0));
  return o.finish();
}

int gm_ball_facemodel(gm_model *out, short segments, const double *radius, const gm_point *centre) {
  return withNet(segments, radius, centre, writeFaces, out);
}

int gm_ball_meshmodel(gm_model *out, short segments, int flags, const short *linetype,
                      const double *radius, const gm_point *centre) {
  // The linetype is dereferenced here, before withNet checks the rest, so a null pointer must be
  // refused first.
  if (!linetype) return kRefused;
  MeshArgs args = {out, flags, *linetype};
  return withNet(segments, radius, centre, writeMesh, &args);
}

int gm_ball_surfacemodel(gm_model *out, short segments, const double *radius,
                         const gm_point *centre) {
  return withNet(segments, radius, centre, writeSurface, out);
}

int gm_ball_scale(const gm_cs *scale, gm_node *header) {
  if (!scale || !header) return kRefused;
  // The centre takes the full affine map. The radius is scaled by the shortest image of the three
  // unit axes, so scaling by 2, 3 and 4 doubles it.
  setNodePoint(header[0], affine(*scale, nodePoint(header[0])));
  double shortest = length(linear(*scale, pt(1, 0, 0)));
  const double ly = length(linear(*scale, pt(0, 1, 0))), lz = length(linear(*scale, pt(0, 0, 1)));
  if (ly < shortest) shortest = ly;
  if (lz < shortest) shortest = lz;
  header[1].x *= shortest;
  return 0;
}

// The builders' entry of the ball: the run is read here and its values
// handed to the operations above.
namespace {

struct BallRun {
  short linetype;
  double radius;
  gm_point centre;
};

bool takeBall(const gm_model *src, int *index, BallRun *run) {
  int first;
  // gmTakeRun moves *index past the run; the tests show it does so even when the run is cut short.
  if (!index || !gmTakeRun(src, index, kRunLength, &first)) return false;
  const gm_node *n = src->nodes + first;
  *run = BallRun{n[0].attr, n[1].x, nodePoint(n[0])};
  return true;
}

// The unnamed step and flags arguments are not used.
int ballEdgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                gm_model *shadow, short segments, double, int) {
  BallRun b;
  if (!takeBall(src, index, &b)) return kRefused;
  return gm_ball_edgepic(eye, edges, shadow, segments, &b.linetype, &b.radius, &b.centre);
}
int ballFaces(const gm_model *src, int *index, gm_model *out, short segments, int) {
  BallRun b;
  if (!takeBall(src, index, &b)) return kRefused;
  return gm_ball_facemodel(out, segments, &b.radius, &b.centre);
}
int ballMesh(const gm_model *src, int *index, gm_model *out, short segments, int flags) {
  BallRun b;
  if (!takeBall(src, index, &b)) return kRefused;
  return gm_ball_meshmodel(out, segments, flags, &b.linetype, &b.radius, &b.centre);
}
int ballSurface(const gm_model *src, int *index, gm_model *out, short segments, int) {
  BallRun b;
  if (!takeBall(src, index, &b)) return kRefused;
  return gm_ball_surfacemodel(out, segments, &b.radius, &b.centre);
}

}  // namespace

// The ball's dispatch entry, found by header kind 2581; its scale slot holds gm_ball_scale itself.
const GmPrimitiveOps gmBallOps = {kHeader,  kRunLength,  ballEdgepic,  ballFaces,
                                  ballMesh, ballSurface, gm_ball_scale};
