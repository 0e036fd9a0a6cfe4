// Skin face, mesh and surface models: polyfaces, meshes and surfaces of the
// grid of profile rows, the cutting of a skin into pieces at its visible
// profiles, and the skin's builder entries.
#include <cmath>
#include <vector>

#include "gm_model.h"
#include "gm_pface.h"
#include "gm_primitive_catalogue.h"
#include "gm_primitive_dispatch.h"
#include "gm_sector.h"
#include "gm_sector_internal.h"
#include "gm_skin.h"
#include "gm_skin_internal.h"
#include "gm_solid_math.h"
#include "gm_vector.h"

using namespace gm_solid;

namespace {

// Builds polyface, mesh and surface models from a read skin record, where each profile is one row
// of n points and each profile with its row partner makes one strip. The run entries read the
// record, equalise it, then either pass the whole record to a record operation or, when more than
// two unbent profiles include a visible one, cut it into pieces with gm_skinrec_extract and run
// the operation on each piece. One-profile records take their own paths: a fan, a segment face or
// polyface mesh, or a one-row surface. The face, mesh and surface operations apply the bend before
// writing rows, and the face model sets each later row's linetype to invisible, so it changes the
// record it draws.
const int kInvisible = GM_LT_INVISIBLE;
const int kFacet = GM_LT_FACET_EDGE;
// Caps the piece loop of wholeOrPieces: a run not reaching its end within this many pieces is
// refused.
const int kMaxPieces = 10000;
// normalAt treats a row direction within these angles of the ring tangent as too near parallel for
// a cross product.
const double kDeg1 = 0.017453292519943278, kDeg179 = 3.124139361069847;

// Mesh bits of the skin's mesh header.
enum {
  // Set by meshBits and written as the fourth attribute of the mesh run.
  kMeshFirstRow = 0x01,
  kMeshSecondRow = 0x02,
  kMeshLastRow = 0x04,
  kMeshFirstColumn = 0x08,
  kMeshInnerColumns = 0x10,
  kMeshLastColumn = 0x20,
};

// The profile after p in the rows: the first again after the last of a
// closed ring.
const gm_profile *rowPartner(const gm_skinrec &rec, const gm_profile *p) {
  // Only a closed ring pairs its last profile with the first; an open record's last profile has no
  // partner.
  if (p->next) return p->next;
  return rec.closedRing ? rec.first : nullptr;
}

// A closed ring repeats its first profile as the last row: 4 profiles in a ring give 5 rows and 4
// strips.
int rowCount(const gm_skinrec &rec) { return rec.profiles + (rec.closedRing ? 1 : 0); }

// The fan of a one-profile skin: about the centre, or the midpoint of the
// ends of an open profile.
int oneFaces(gm_skinrec *rec, gm_model *out, int a, int b, int c) {
  const gm_profile &p = *rec->first;
  const int n = p.count();
  if (n < 2) return kRefused;
  // Inner hiding here makes b invisible, overriding the facet linetype the face model passes.
  if (rec->flag(GM_SKIN_INNER_HIDDEN)) b = kInvisible;
  const gm_point centre = p.closed ? p.centre : gm_curve::mid(p.points.front(), p.points.back());
  for (int i = 0; i + 1 < n; ++i) {
    const int first = p.closed ? b : i == 0 ? a : b;
    const int last = p.closed ? b : i == n - 2 ? c : b;
    gm_pface_3(out, &centre, first, &p.points[i], p.linetype, &p.points[i + 1], last);
  }
  return 0;
}

int oneMesh(gm_skinrec *rec, gm_model *out) {
  const gm_profile &p = *rec->first;
  const int n = p.count();
  if (n < 2) return kRefused;
  gm_model work = {};
  int r;
  if (p.kind == 1) {
    // An ellipse becomes a segment face through its first, middle and last points, meshed at the
    // record's segment count.
    r = gm_segmentface(&work, nullptr, &p.points[0], &p.points[n / 2], &p.points[n - 1], p.linetype,
                       p.linetype);
    int index = 0;
    if (r == 0) r = gm_segmentface_meshmodel(&work, &index, out, static_cast<short>(rec->segments));
  } else {
    // A closed profile's last point is not written as a polyface corner.
    const int corners = p.closed ? n - 1 : n;
    for (int i = 0; i < corners; ++i) {
      const int kind = i == 0 ? GM_PFACE_FIRST : i == corners - 1 ? GM_PFACE_LAST : GM_PFACE_MIDDLE;
      gm_node node;
      gm_node_init(&node, static_cast<short>(kind), p.linetype, p.points[i].x, p.points[i].y,
                   p.points[i].z);
      gm_model_append_node(&work, &node);
    }
    int index = 0;
    r = gm_pface_meshmodel(&work, &index, out);
  }
  gm_model_release(&work);
  return r;
}

// Seam and last columns are hidden unless corner edges are asked for on a non-planar skin; inner
// columns only on a planar skin. The last row is hidden on a closed ring, whose last row repeats
// the first.
int meshBits(gm_skinrec *rec) {
  const bool corners = rec->flag(GM_SKIN_CORNER_EDGES) != 0;
  int m = 0;
  if (rec->flag(GM_SKIN_SEAM_HIDDEN) && (!corners || gm_skinrec_is_planar(rec)))
    m |= kMeshFirstColumn;
  if (rec->flag(GM_SKIN_LAST_HIDDEN) && (!corners || gm_skinrec_is_planar(rec)))
    m |= kMeshLastColumn;
  if (rec->flag(GM_SKIN_INNER_HIDDEN) && gm_skinrec_is_planar(rec)) m |= kMeshInnerColumns;
  const gm_profile *first = rec->first, *last = gm_skinrec_last_profile(rec);
  if (first->linetype == kInvisible) m |= kMeshFirstRow;
  if (first->next && first->next->linetype == kInvisible) m |= kMeshSecondRow;
  if (last->linetype == kInvisible || rec->closedRing) m |= kMeshLastRow;
  return m;
}

// Ring tangent of Q at point j.
gm_vector ringTangent(const gm_profile &Q, int j) {
  const int n = Q.count();
  // An ellipse's tangent is its normal crossed with the radius to the point.
  if (Q.kind == 1) return unitCross(Q.normal, sub(Q.points[j], Q.centre));
  gm_vector a, b;
  if (j == 0 || j == n - 1) {
    // Open ends use the end edge as it stands, not made unit; closed ends average the first and
    // last edges, so both ends share one tangent.
    if (!Q.closed)
      return j == 0 ? sub(Q.points[1], Q.points[0]) : sub(Q.points[n - 1], Q.points[n - 2]);
    gm_unitvector_build(&Q.points[0], &Q.points[1], &a);
    gm_unitvector_build(&Q.points[n - 2], &Q.points[n - 1], &b);
  } else {
    gm_unitvector_build(&Q.points[j - 1], &Q.points[j], &a);
    gm_unitvector_build(&Q.points[j], &Q.points[j + 1], &b);
  }
  // Inner points take the bisector of their unit incoming and outgoing edges.
  return unit(add(a, b));
}

int oneSurface(gm_skinrec *rec, GmRunWriter &w) {
  const gm_profile &p = *rec->first;
  if (p.count() < 2) return kRefused;
  const gm_point centre = p.closed ? p.centre : gm_curve::mid(p.points.front(), p.points.back());
  w.node(GM_SURFACE, 5, 2, p.count(), 0);
  w.node(GM_SURFACE_NORMAL, 0, p.normal);
  // The centre is written before the profile's points, one point node each.
  w.node(GM_SURFACE_POINT, 0, centre);
  for (const gm_point &q : p.points) w.node(GM_SURFACE_POINT, 0, q);
  return 0;
}

// The grid's normals row by row (Q with its partner R).
class SurfaceRows {
 public:
  // g_ holds, per column, the last row direction Q to R; degenerate_ whether that step was within
  // point tolerance. A failed allocation gives kOutOfMemory.
  int write(gm_skinrec *rec, GmRunWriter &w) {
    const int n = rec->n;
    try {
      g_.assign(n + 4, pt(0, 0, 0));
      degenerate_.assign(n + 4, true);
    } catch (const std::exception &) {
      return kOutOfMemory;
    }
    w.node(GM_SURFACE, 1, rowCount(*rec), n, 0);
    const gm_profile *Q = rec->first, *previous = nullptr;
    for (int row = 0; row < rowCount(*rec); ++row) {
      // Every row and its partner must hold exactly n points; points written before a refusal are
      // left for the caller to roll back.
      if (!Q || Q->count() != n) return kRefused;
      const gm_profile *R = row + 1 < rowCount(*rec) ? rowPartner(*rec, Q) : nullptr;
      if (row + 1 < rowCount(*rec) && (!R || R->count() != n)) return kRefused;
      for (int j = 0; j < n; ++j) {
        w.node(GM_SURFACE_NORMAL, 0, normalAt(*Q, R, previous, j, row > 0));
        w.node(GM_SURFACE_POINT, 0, Q->points[j]);
      }
      previous = Q;
      Q = R;
    }
    return 0;
  }

 private:
  // The normal is G × T, with G the direction across the rows and T the ring tangent.
  gm_vector normalAt(const gm_profile &Q, const gm_profile *R, const gm_profile *previous, int j,
                     bool laterRow) {
    const int n = Q.count();
    const gm_vector T = ringTangent(Q, j);
    gm_vector G = g_[j];
    if (R) {
      gm_vector g;
      const double d = gm_unitvector_build(&Q.points[j], &R->points[j], &g);
      const bool degenerate = !(d > gmContractTolerances().point);
      G = g;
      // Later rows average the new direction with the previous row's; when that fails the new one
      // is kept. The last row, having no R, reuses the previous row's direction.
      if (laterRow && gm_vector_normalized_midway(&g_[j], &g, &G) != 0) G = g;
      g_[j] = g;
      degenerate_[j] = degenerate;
    }
    const double angle = gm_vector_angle(&T, &G);
    // A collapsed apex, where Q[j] equals R[j], is degenerate; G then becomes the neighbouring
    // row's chord from column j towards j + 1, or j - 1 in the last column.
    if (degenerate_[j] || angle <= kDeg1 || angle >= kDeg179) {
      if (R)
        G = j == n - 1 ? sub(R->points[j - 1], R->points[j]) : sub(R->points[j + 1], R->points[j]);
      else if (previous)
        G = j == n - 1 ? sub(previous->points[j], previous->points[j - 1])
                       : sub(previous->points[j], previous->points[j + 1]);
    }
    return unitCross(G, T);
  }

  std::vector<gm_vector> g_;
  std::vector<bool> degenerate_;
};

// Writes one piece's (or the whole record's) mesh or surface.
using RecordOp = int (*)(gm_skinrec *, gm_model *);

int wholeOrPieces(const gm_model *src, int *index, gm_model *out, short segments, RecordOp op,
                  bool equalizePieces) {
  gm_skinrec rec;
  int r = gm_skinrec_read(&rec, src, index, segments, gmFaceStep(segments), false);
  // Any read or equalise failure is refused, with the record released.
  if (r == 0 && !rec.equalized) r = gm_skinrec_equalize(&rec);
  if (r != 0) {
    gm_skinrec_release(&rec);
    return kRefused;
  }
  const gm_profile *visible = nullptr;
  // Pieces are cut only for more than two profiles and no bend; otherwise the whole record goes to
  // op.
  if (rec.profiles > 2 && !rec.bend)
    for (const gm_profile *p = rec.first; p && !visible; p = p->next)
      if (p->linetype != kInvisible) visible = p;
  if (!visible) {
    r = op(&rec, out);
    gm_skinrec_release(&rec);
    return r;
  }
  // On a closed ring the first visible profile is both start and end, so extraction goes round the
  // whole ring once.
  const gm_profile *start = rec.closedRing ? visible : rec.first;
  const gm_profile *end = rec.closedRing ? visible : gm_skinrec_last_profile(&rec);
  r = kRefused;
  for (int piece = 0; piece < kMaxPieces; ++piece) {
    gm_skinrec part;
    const gm_profile *last = nullptr;
    int reached = gm_skinrec_extract(&rec, &part, start, end, &last);
    int written = reached < 0 ? kRefused : 0;
    // Only the mesh entry equalises each piece again.
    if (written == 0 && equalizePieces && !part.equalized) written = gm_skinrec_equalize(&part);
    if (written == 0) written = op(&part, out);
    gm_skinrec_release(&part);
    if (written != 0) break;
    // Success needs extraction to report the end reached; each next piece starts at the visible
    // profile the last one stopped on, so pieces share it.
    if (reached == 1) {
      r = 0;
      break;
    }
    start = last;
  }
  gm_skinrec_release(&rec);
  return r == 0 ? 0 : kRefused;
}

}  // namespace

int gm_skinrec_facemodel(gm_skinrec *rec, gm_model *out) {
  // a, b and c are the linetypes of the first, inner and last columns.
  const int L = rec->linetype;
  const int a = rec->flag(GM_SKIN_SEAM_HIDDEN) ? kInvisible : L;
  const int b = rec->flag(GM_SKIN_INNER_HIDDEN) ? kFacet : L;
  const int c = rec->flag(GM_SKIN_LAST_HIDDEN) ? kInvisible : L;
  if (!rec->equalized && gm_skinrec_equalize(rec) != 0) return kRefused;
  if (rec->profiles == 1) return rec->first ? oneFaces(rec, out, a, b, c) : kRefused;
  if (gm_skinrec_apply_bend(rec) != 0) return kRefused;
  const int n = rec->n;
  gm_profile *Q = rec->first;
  for (int row = 0; row + 1 < rowCount(*rec); ++row) {
    gm_profile *R = Q ? const_cast<gm_profile *>(rowPartner(*rec, Q)) : nullptr;
    if (!R || Q->count() != n || R->count() != n) return kRefused;
    // a and c go only to the first and last quad of a strip, b to those between.
    for (int k = 0; k + 1 < n; ++k)
      gm_pface_4(out, &Q->points[k + 1], Q->linetype, &Q->points[k], k == 0 ? a : b, &R->points[k],
                 R->linetype, &R->points[k + 1], k == n - 2 ? c : b);
    R->linetype = kInvisible;  // the shared ring edge is drawn on one face only
    Q = R;
  }
  return 0;
}

int gm_skinrec_meshmodel(gm_skinrec *rec, gm_model *out) {
  if (!rec->first) return kRefused;
  if (rec->profiles == 1) return oneMesh(rec, out);
  if (gm_skinrec_apply_bend(rec) != 0) return kRefused;
  const int n = rec->n, rows = rowCount(*rec);
  const int bits = meshBits(rec);
  GmRunWriter w(out);
  // A failed reservation returns whatever the writer's finish reports.
  if (!w.reserve(rows * n)) return w.finish();
  int written = 0;
  const gm_profile *Q = rec->first;
  for (int row = 0; row < rows; ++row, Q = rowPartner(*rec, Q)) {
    if (!Q || Q->count() != n) {
      w.rollback();
      return kRefused;
    }
    for (int k = 0; k < n; ++k, ++written) {
      // Node kinds count across all rows: 4 rows of 8 points make node 0 first and node 31 last.
      const int kind = written == 0              ? GM_MESH_FIRST
                       : written == rows * n - 1 ? GM_MESH_LAST
                                                 : GM_MESH_MIDDLE;
      // The first four nodes carry the mesh header: linetype, rows, points per row, hidden bits.
      const int attr[4] = {rec->linetype, rows, n, bits};
      w.node(kind, written < 4 ? attr[written] : 0, Q->points[k]);
    }
  }
  return w.finish();
}

int gm_skinrec_surfacemodel(gm_skinrec *rec, gm_model *out) {
  if (!rec->first) return kRefused;
  GmRunWriter w(out);
  // Two nodes per grid point, a normal and a point, plus room for the header.
  if (!w.reserve(rec->profiles * rec->n * 2 + 4)) return w.finish();
  if (rec->profiles == 1) {
    if (oneSurface(rec, w) != 0) return kRefused;
    return w.finish();
  }
  if (gm_skinrec_apply_bend(rec) != 0) return kRefused;
  SurfaceRows rows;
  const int r = rows.write(rec, w);
  if (r != 0) {
    w.rollback();
    return r;
  }
  return w.finish();
}

int gm_skinrec_extract(const gm_skinrec *rec, gm_skinrec *target, const gm_profile *start,
                       const gm_profile *end, const gm_profile **last) {
  *last = nullptr;
  gm_skinrec_clear(target);
  target->linetype = rec->linetype;
  // A piece is never a closed ring, even when cut from one.
  target->flags = static_cast<short>(rec->flag(0xFFFF) & ~GM_SKIN_CLOSED_RING);
  target->n = rec->n;
  target->segments = rec->segments;
  target->step = rec->step;
  for (const gm_profile *p = start; p;) {
    // Stops a walk round a ring whose profiles are all invisible.
    if (target->profiles > rec->profiles) return kRefused;
    if (!gm_skinrec_append_profile(target, p)) return kRefused;
    *last = p;
    // The start profile opens the piece; met again round a closed ring it
    // is the end.
    const bool opening = target->profiles == 1;
    // A walk of A (visible), B (invisible), C (visible), D, E from A to end E returns 0 at C; from
    // C it takes C, D, E and returns 1.
    const bool goOn = opening || (p != end && p->linetype == kInvisible);
    if (!goOn) return p == end ? 1 : 0;
    // Past the last profile the walk wraps to the first, for pieces round a closed ring.
    p = p->next ? p->next : rec->first;
  }
  return kRefused;
}

int gm_skin_meshmodel(const gm_model *src, int *index, gm_model *out, short segments) {
  return wholeOrPieces(src, index, out, segments, gm_skinrec_meshmodel, true);
}

int gm_skin_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments) {
  return wholeOrPieces(src, index, out, segments, gm_skinrec_surfacemodel, false);
}

// The builders' entries of the skin (kind 2611): the face model reads the
// run and calls the record operation; no scale routine (the profiles are
// scaled as points).
namespace {

int skinEdgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                gm_model *shadow, short segments, double step, int flags) {
  return gm_skin_edgepic(src, index, eye, edges, shadow, flags, 0, 0, segments, step);
}
// The record is released whether reading or drawing failed.
int skinFaces(const gm_model *src, int *index, gm_model *out, short segments, int) {
  gm_skinrec rec;
  int r = gm_skinrec_read(&rec, src, index, segments, gmFaceStep(segments), false);
  if (r == 0) r = gm_skinrec_facemodel(&rec, out);
  gm_skinrec_release(&rec);
  return r;
}

}  // namespace

const GmPrimitiveOps gmSkinOps = {GM_SKIN,
                                  0,
                                  skinEdgepic,
                                  skinFaces,
                                  gmModelEntry<gm_skin_meshmodel>,
                                  gmModelEntry<gm_skin_surfacemodel>,
                                  nullptr};
