// Mesh and surface emitters and the two converters of a mesh run: into
// polyfaces and into a surface with a normal per vertex.
#include "gm_emitters.h"

#include <cmath>
#include <cstdlib>

#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_model.h"
#include "gm_model_internal.h"
#include "gm_node_io.h"
#include "gm_settings.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

// Header flag bits that gm_mesh_polygon combines: kMeshAlways is set on every mesh it writes, each
// hidden bit only when the matching visible argument is zero, and kMeshRowsClosed is also read
// back by gm_mesh_surfacemodel to wrap each row's ends together.
const int kMeshAlways = 0x20;
const int kMeshFirstRowHidden = 0x01;
const int kMeshLastRowHidden = 0x04;
const int kMeshSeamsHidden = 0x18;
const int kMeshRowsClosed = 0x40;

// The first test wins, so a one-vertex mesh is FIRST; for total 4 the kinds run FIRST, MIDDLE,
// MIDDLE, LAST.
int meshKind(int i, int total) {
  return i == 0 ? GM_MESH_FIRST : i == total - 1 ? GM_MESH_LAST : GM_MESH_MIDDLE;
}

// Vertex i of a mesh of `total` vertices; the first four carry the header.
int appendMeshVertex(gm_model *out, int i, int total, const gm_point &p, const int header[4]) {
  // The header is stored in the attr fields of the first four vertices (line type, rows, columns,
  // flags), which is where readMeshHeader reads it back from nodes[h..h+3].
  return gmAppend(out, meshKind(i, total), i < 4 ? header[i] : 0, p);
}

// The header of the mesh at h: line type, rows, columns, flags. False when
// the model cannot hold the header or the vertices it claims.
struct MeshHeader {
  int linetype, rows, cols, flags;
  // A 64-bit product, so rows times columns cannot overflow before it is checked against the
  // model's count.
  long long vertices;
};

bool readMeshHeader(const gm_model &m, int h, MeshHeader *mh) {
  // Four nodes must exist from h on to hold the header.
  if (h < 0 || h > m.count - 4) return false;
  mh->linetype = m.nodes[h].attr;
  mh->rows = m.nodes[h + 1].attr;
  mh->cols = m.nodes[h + 2].attr;
  mh->flags = m.nodes[h + 3].attr;
  mh->vertices = static_cast<long long>(mh->rows) * mh->cols;
  // The vertices start at h itself, so for rows 2, cols 3 at h = 10 the model needs count of at
  // least 16. The fields stay filled even when this answers false.
  return mh->rows > 0 && mh->cols > 0 && h + mh->vertices <= m.count;
}

}  // namespace

// Writes a 2 by 2 mesh, p0 and p1 as the first row, p2 and p3 as the second; answers -1 on any
// null point, else the result of the last append.
int gm_mesh_quad(gm_model *out, const gm_point *p0, const gm_point *p1, const gm_point *p2,
                 const gm_point *p3, short linetype, short flags) {
  if (!p0 || !p1 || !p2 || !p3) return -1;
  gm_model_prealloc(out, 4);
  const int header[4] = {linetype, 2, 2, flags};
  const gm_point *pts[4] = {p0, p1, p2, p3};
  int r = 0;
  for (int i = 0; i < 4; ++i) r = appendMeshVertex(out, i, 4, *pts[i], header);
  return r;
}

// Builds two rows from p and q, c points each.
int gm_mesh_polygon(gm_model *out, const gm_point *p, const gm_point *q, int c, short linetype,
                    int first_row_visible, int last_row_visible, int seams_visible,
                    int rows_closed) {
  if (!p || !q || c < 2) return -1;
  int flags = kMeshAlways;
  if (!first_row_visible) flags |= kMeshFirstRowHidden;
  if (!last_row_visible) flags |= kMeshLastRowHidden;
  if (!seams_visible) flags |= kMeshSeamsHidden;
  if (rows_closed) flags |= kMeshRowsClosed;
  // An open mesh repeats point 0 as an extra last column so the loop closes explicitly; a closed
  // one keeps c columns and relies on the flag. For c = 3 open, both rows read 0,1,2,0 and eight
  // vertices are written, the four header values landing on the first row.
  const int cols = rows_closed ? c : c + 1;
  const int header[4] = {linetype, 2, cols, flags};
  const gm_point *rows[2] = {p, q};
  int r = 0, i = 0;
  for (const gm_point *row : rows)
    for (int k = 0; k < cols; ++k)
      r = appendMeshVertex(out, i++, 2 * cols, row[k < c ? k : 0], header);
  return r;
}

int gm_surface_polygon(gm_model *out, short type, const gm_vector *normal, const gm_point *centre,
                       const gm_point *points, int count) {
  // Only types 5 and 6 are accepted.
  if (type != 5 && type != 6) return -1;
  // A count of 0 may come with null points, writing just the header, normal and centre.
  if (!normal || !centre || (!points && count != 0)) return -1;
  // A negative count walks the points backwards: count -3 reads points[2], points[1], points[0].
  const int n = std::abs(count);
  // Room for the header, normal, centre and n points.
  gm_model_prealloc(out, n + 3);
  gmAppend(out, GM_SURFACE, type, 2, n, 0);
  gmAppend(out, GM_SURFACE_NORMAL, 0, *normal);
  int r = gmAppend(out, GM_SURFACE_POINT, 0, *centre);
  for (int k = 0; k < n; ++k)
    r = gmAppend(out, GM_SURFACE_POINT, 0, points[count < 0 ? n - 1 - k : k]);
  return r;
}

int gm_surface_quad(gm_model *out, const gm_vector *normal, const gm_point *p0, const gm_point *p1,
                    const gm_point *p2, const gm_point *p3) {
  if (!normal || !p0 || !p1 || !p2 || !p3) return -1;
  gm_model_prealloc(out, 6);
  gmAppend(out, GM_SURFACE, 3, 2, 2, 0);
  gmAppend(out, GM_SURFACE_NORMAL, 0, *normal);
  gmAppend(out, GM_SURFACE_POINT, 0, *p0);
  // The points are stored in the order p0, p3, p1, p2, not in argument order.
  gmAppend(out, GM_SURFACE_POINT, 0, *p3);
  gmAppend(out, GM_SURFACE_POINT, 0, *p1);
  return gmAppend(out, GM_SURFACE_POINT, 0, *p2);
}

int gm_surface_triangle(gm_model *out, const gm_vector *normal, const gm_point *p0,
                        const gm_point *p1, const gm_point *p2) {
  if (!normal || !p0 || !p1 || !p2) return -1;
  gm_model_prealloc(out, 5);
  gmAppend(out, GM_SURFACE, 5, 2, 2, 0);
  gmAppend(out, GM_SURFACE_NORMAL, 0, *normal);
  gmAppend(out, GM_SURFACE_POINT, 0, *p0);
  gmAppend(out, GM_SURFACE_POINT, 0, *p1);
  return gmAppend(out, GM_SURFACE_POINT, 0, *p2);
}

// Turns each grid cell of the mesh at header into a face appended to out and moves *index past the
// mesh's vertices; on a bad model, null index or bad header it warns and answers -1 with *index
// untouched.
int gm_mesh_facemodel(const gm_model *src, int *index, gm_model *out, int header) {
  MeshHeader mh;
  if (!gmModelValid(src) || !index || !readMeshHeader(*src, header, &mh)) {
    gm_warning("Erroneous meshmodel");
    return -1;
  }
  const int N = mh.cols, M = mh.rows;
  const short L = static_cast<short>(mh.linetype), inner = GM_LT_FACET_EDGE;
  for (int r = 0; r + 1 < M; ++r) {
    for (int k = 0; k + 1 < N; ++k) {
      // Cell corners: a and b on row r, d and e directly below them on row r+1.
      const int a = header + r * N + k, b = a + 1, d = a + N, e = d + 1;
      const gm_point pa = gmNodePoint(src->nodes[a]), pb = gmNodePoint(src->nodes[b]),
                     pd = gmNodePoint(src->nodes[d]), pe = gmNodePoint(src->nodes[e]);
      // Edges on the mesh border take the mesh's line type, inner edges GM_LT_FACET_EDGE; in a 3
      // by 3 mesh the cell at r 0, k 1 has upper and right as border edges, lower and left as
      // inner.
      const short upper = r == 0 ? L : inner, right = k == N - 2 ? L : inner,
                  lower = r == M - 2 ? L : inner, left = k == 0 ? L : inner;
      // A top edge shorter than the tolerance (squared distances compared) collapses the cell into
      // the triangle b, e, d; a collapsed bottom edge gives a, b, d.
      if (dist2(pa, pb) < tol2()) {
        const gm_point *tri[3] = {&pb, &pe, &pd};
        const short types[3] = {right, lower, left};
        gmAppendFace(out, tri, types, 3);
      } else if (dist2(pd, pe) < tol2()) {
        const gm_point *tri[3] = {&pa, &pb, &pd};
        const short types[3] = {upper, right, left};
        gmAppendFace(out, tri, types, 3);
      } else {
        const gm_point *quad[4] = {&pa, &pb, &pe, &pd};
        const short types[4] = {upper, right, lower, left};
        gmAppendFace(out, quad, types, 4);
      }
    }
  }
  *index = header + static_cast<int>(mh.vertices);
  return 0;
}

namespace {

// Neighbour of a surface vertex: the unit vector towards it, when it exists
// and lies at least the equal-point tolerance away.
bool towards(const gm_model &m, const gm_point &p, int at_index, gm_vector *u) {
  // A negative index means the vertex has no neighbour on that side.
  if (at_index < 0) return false;
  const gm_point q = gmNodePoint(m.nodes[at_index]);
  // A neighbour on top of p is ignored, so no zero-length vector reaches the normalisation.
  if (dist2(p, q) < tol2()) return false;
  gm_unitvector_build(&p, &q, u);
  return true;
}

// For a cross product of two unit vectors this squared length is the squared sine of their angle,
// so nearly parallel pairs give no normal.
bool longEnough(const gm_vector &v) { return dot(v, v) >= tol2(); }

gm_vector unit(gm_vector v) {
  gm_vector_normalize(&v);
  return v;
}

gm_vector cross(const gm_vector &a, const gm_vector &b) {
  gm_vector out;
  gm_vector_crossproduct(&a, &b, &out);
  return out;
}

// The normal from one side of the vertex: first pair (g1 = a x b), else or
// besides it the second pair (g2 = c x d); their normalised mean when both
// count. False when neither gives a normal.
bool sideNormal(bool hasA, bool hasB, bool hasC, const gm_vector &g1, const gm_vector &g2,
                gm_vector *out) {
  if (hasA && hasB) {
    if (!longEnough(g1)) return false;
    if (hasC && longEnough(g2)) {
      *out = unit(add(unit(g1), unit(g2)));
    } else {
      *out = unit(g1);
    }
    return true;
  }
  if (hasC && longEnough(g2)) {
    *out = unit(g2);
    return true;
  }
  return false;
}

}  // namespace

// Writes a smoothed surface with one normal and one point per mesh vertex; the header bounds are
// checked here first so *index can be moved on even when the mesh header is bad.
int gm_mesh_surfacemodel(const gm_model *src, int *index, gm_model *out, int header) {
  if (!gmModelValid(src) || !index || header < 0 || header > src->count - 4) return -1;
  MeshHeader mh;
  const bool complete = readMeshHeader(*src, header, &mh);
  // The index always moves on, and never beyond the model.
  const long long next = header + (mh.vertices > 0 ? mh.vertices : 1);
  *index = static_cast<int>(next < src->count ? next : src->count);
  // Reached only after *index is set: header 10 with rows 3, cols 0 leaves vertices at 0 and
  // *index at 11.
  if (!complete) return -1;
  const int M = mh.rows, N = mh.cols;
  const bool closed = (mh.flags & kMeshRowsClosed) != 0;
  gm_model_prealloc(out, static_cast<int>(2 * mh.vertices + 1));
  gmAppend(out, GM_SURFACE, closed ? 2 : 1, M, N, 0);
  // A vertex that yields no normal reuses the previous vertex's normal, and this upward vector
  // when none came before it.
  gm_vector normal = make(0, 0, 1);
  int r = 0;
  for (int row = 0; row < M; ++row) {
    for (int col = 0; col < N; ++col) {
      const int v = header + row * N + col;
      const gm_point p = gmNodePoint(src->nodes[v]);
      const int up = row > 0 ? v - N : -1, down = row + 1 < M ? v + N : -1;
      // With closed rows, the first column's left neighbour is the row's last vertex and the last
      // column's right neighbour is the row's first: for N = 4, column 3 wraps to v - 3.
      const int left = col > 0 ? v - 1 : closed ? v + N - 1 : -1;
      const int right = col + 1 < N ? v + 1 : closed ? v - (N - 1) : -1;
      gm_vector U, D, Lt, R;
      const bool hasU = towards(*src, p, up, &U), hasD = towards(*src, p, down, &D),
                 hasL = towards(*src, p, left, &Lt), hasR = towards(*src, p, right, &R);
      gm_vector upper, lower;
      // The upper side needs the upward neighbour and pairs it with the left and right ones; the
      // lower side likewise pairs the downward neighbour.
      const bool hasUpper = hasU && sideNormal(hasU, hasL, hasR, cross(U, Lt), cross(R, U), &upper);
      const bool hasLower = hasD && sideNormal(hasL, hasD, hasR, cross(Lt, D), cross(D, R), &lower);
      // When both sides give a normal, their normalised sum is stored.
      if (hasUpper && hasLower)
        normal = unit(add(upper, lower));
      else if (hasUpper)
        normal = upper;
      else if (hasLower)
        normal = lower;
      // Each vertex writes its normal node, then its point node, matching the 2 * vertices + 1
      // preallocated with the header.
      gmAppend(out, GM_SURFACE_NORMAL, 0, normal);
      r = gmAppend(out, GM_SURFACE_POINT, 0, p);
    }
  }
  return r;
}
