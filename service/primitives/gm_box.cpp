// The box: constructor, corners, face, mesh and surface models, scale, and
// its entry in the builders' dispatch table.
#include "gm_box.h"

#include "gm_box_run.h"
#include "gm_cs.h"
#include "gm_emitters.h"
#include "gm_pface.h"
#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

const int kRunLength = 4;
const int kInvisible = GM_LT_INVISIBLE;
enum { kHeader = 2501, kXDir = 2502, kZDir = 2503, kLengths = 2504 };

// Signs of c0 ... c7 along X, Y and Z.
const int kCornerSigns[8][3] = {{1, 1, 1},  {1, -1, 1},  {1, -1, -1},  {1, 1, -1},
                                {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}};

// Mesh flag words of the box's meshes: side meshes 32 (plus the rows of
// ends without edges), end meshes everything hidden.
const int kSideMesh = 32, kHideLastRow = 4, kHideFirstRow = 1, kEndMesh = 63;

}  // namespace

void gmBoxCorners(const gm_point &P, const gm_vector &X, const gm_vector &Z, double lx, double ly,
                  double lz, gm_point corners[8], gm_vector *Y) {
  gm_cs cs;
  gm_cs_init(&cs, &P, &X, nullptr, &Z);
  gm_cs_get_y(&cs, Y);
  const double h[3] = {lx * 0.5, ly * 0.5, lz * 0.5};
  for (int i = 0; i < 8; ++i)
    corners[i] =
        pt(kCornerSigns[i][0] * h[0], kCornerSigns[i][1] * h[1], kCornerSigns[i][2] * h[2]);
  gm_poly_trans_from_cs(corners, 8, &cs);
}

GmBoxRun gmReadBoxRun(const gm_node *run) {
  GmBoxRun b;
  b.P = nodePoint(run[0]);
  b.linetype = run[0].attr;
  b.X = nodePoint(run[1]);
  b.flags = nodeFlags(run[1]);
  b.Z = nodePoint(run[2]);
  const gm_node &l = run[3];
  b.hx = l.x * 0.5;
  b.hy = l.y * 0.5;
  b.hz = l.z * 0.5;
  gmBoxCorners(b.P, b.X, b.Z, l.x, l.y, l.z, b.c, &b.Y);
  return b;
}

int gm_box(gm_model *model, const gm_point *centre, const gm_vector *x_dir, const gm_vector *z_dir,
           double length_x, double length_y, double length_z, short linetype, int flags) {
  if (!model || !centre || !x_dir || !z_dir) return kRefused;
  const double tol = gm_equpoint_tolerance();
  // Written so that a non-number fails too.
  if (!(length_x >= tol && length_y >= tol && length_z >= tol)) return kRefused;
  gm_vector X = *x_dir, Z = *z_dir;
  if (gm_vector_set_len(&X, 1.0) != 0 || gm_vector_set_len(&Z, 1.0) != 0) return kRefused;
  if (!(std::fabs(dot(X, Z)) <= gmContractTolerances().angleSin)) return kRefused;
  GmRunWriter w(model);
  w.reserve(kRunLength + 1);
  w.node(kHeader, linetype, *centre);
  w.node(kXDir, flags, X);
  w.node(kZDir, 0, Z);
  w.node(kLengths, 0, length_x, length_y, length_z);
  return w.finish();
}

int gm_box_facemodel(const gm_model *src, int *index, gm_model *out, int) {
  int first;
  if (!index || !gmTakeRun(src, index, kRunLength, &first)) return kRefused;
  const GmBoxRun b = gmReadBoxRun(src->nodes + first);
  const gm_point *c = b.c;
  const int a = b.linetype;
  const int g = b.flags & GM_BOX_NO_EDGES_MINUS_X ? kInvisible : a;
  const int h = b.flags & GM_BOX_NO_EDGES_PLUS_X ? kInvisible : a;
  const int v = kInvisible;
  // Each face counter-clockwise seen from outside; each of the twelve edges
  // is drawn by exactly one face.
  Outputs o(out);
  o.note(gm_pface_4(out, &c[0], a, &c[4], v, &c[5], a, &c[1], v));  // +Z
  o.note(gm_pface_4(out, &c[3], v, &c[2], a, &c[6], v, &c[7], a));  // -Z
  o.note(gm_pface_4(out, &c[1], v, &c[5], g, &c[6], v, &c[2], h));  // -Y
  o.note(gm_pface_4(out, &c[0], h, &c[3], v, &c[7], g, &c[4], v));  // +Y
  o.note(gm_pface_4(out, &c[0], h, &c[1], v, &c[2], h, &c[3], v));  // +X
  o.note(gm_pface_4(out, &c[4], v, &c[7], g, &c[6], v, &c[5], g));  // -X
  return o.finish();
}

int gm_box_meshmodel(const gm_model *src, int *index, gm_model *out) {
  int first;
  if (!index || !gmTakeRun(src, index, kRunLength, &first)) return kRefused;
  const GmBoxRun b = gmReadBoxRun(src->nodes + first);
  const gm_point *c = b.c;
  const short a = static_cast<short>(b.linetype);
  // The first row of each side mesh lies at the +X end, the second at -X.
  int m = kSideMesh;
  if (b.flags & GM_BOX_NO_EDGES_MINUS_X) m += kHideLastRow;
  if (b.flags & GM_BOX_NO_EDGES_PLUS_X) m += kHideFirstRow;
  const short side = static_cast<short>(m);
  Outputs o(out);
  o.note(gm_mesh_quad(out, &c[0], &c[1], &c[4], &c[5], a, side));
  o.note(gm_mesh_quad(out, &c[1], &c[2], &c[5], &c[6], a, side));
  o.note(gm_mesh_quad(out, &c[2], &c[3], &c[6], &c[7], a, side));
  o.note(gm_mesh_quad(out, &c[3], &c[0], &c[7], &c[4], a, side));
  if (!(b.flags & GM_BOX_OPEN_MINUS_X))
    o.note(gm_mesh_quad(out, &c[4], &c[5], &c[7], &c[6], a, kEndMesh));
  if (!(b.flags & GM_BOX_OPEN_PLUS_X))
    o.note(gm_mesh_quad(out, &c[1], &c[0], &c[2], &c[3], a, kEndMesh));
  return o.finish();
}

int gm_box_surfacemodel(const gm_model *src, int *index, gm_model *out, int) {
  int first;
  if (!index || !gmTakeRun(src, index, kRunLength, &first)) return kRefused;
  const GmBoxRun b = gmReadBoxRun(src->nodes + first);
  const gm_point *c = b.c;
  const gm_vector nX = neg(b.X), nY = neg(b.Y), nZ = neg(b.Z);
  Outputs o(out);
  o.note(gm_surface_quad(out, &b.Z, &c[1], &c[0], &c[4], &c[5]));
  o.note(gm_surface_quad(out, &nZ, &c[6], &c[7], &c[3], &c[2]));
  o.note(gm_surface_quad(out, &b.Y, &c[0], &c[3], &c[7], &c[4]));
  o.note(gm_surface_quad(out, &nY, &c[5], &c[6], &c[2], &c[1]));
  o.note(gm_surface_quad(out, &b.X, &c[1], &c[2], &c[3], &c[0]));
  o.note(gm_surface_quad(out, &nX, &c[4], &c[7], &c[6], &c[5]));
  return o.finish();
}

int gm_box_scale(const gm_cs *scale, gm_node *header) {
  if (!scale || !header) return kRefused;
  gm_node *run = header;
  const gm_vector X = nodePoint(run[1]), Z = nodePoint(run[2]);
  const gm_vector Y = unitCross(Z, X);
  setNodePoint(run[0], affine(*scale, nodePoint(run[0])));
  // Under unequal factors on turned axes X and Z need not stay perpendicular.
  run[3].x *= length(linear(*scale, X));
  run[3].y *= length(linear(*scale, Y));
  run[3].z *= length(linear(*scale, Z));
  setNodePoint(run[1], unit(linear(*scale, X)));
  setNodePoint(run[2], unit(linear(*scale, Z)));
  return 0;
}

// The builders' entry of the box: its operations read no segment count or
// step, and its mesh no flags.
namespace {

int boxEdgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
               gm_model *shadow, short, double, int flags) {
  return gm_box_edgepic(src, index, eye, edges, shadow, flags);
}
int boxFaces(const gm_model *src, int *index, gm_model *out, short, int flags) {
  return gm_box_facemodel(src, index, out, flags);
}
int boxMesh(const gm_model *src, int *index, gm_model *out, short, int) {
  return gm_box_meshmodel(src, index, out);
}
int boxSurface(const gm_model *src, int *index, gm_model *out, short, int flags) {
  return gm_box_surfacemodel(src, index, out, flags);
}

}  // namespace

const GmPrimitiveOps gmBoxOps = {kHeader, kRunLength, boxEdgepic,  boxFaces,
                                 boxMesh, boxSurface, gm_box_scale};
