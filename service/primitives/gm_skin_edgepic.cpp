// Skin edge picture: the grid of profile rows drawn as ring and
// longitudinal edges with silhouettes and corner edges, its cells (or
// triangles) as occluder faces, optionally hidden against the skin's own
// faces; and the skin's edge-picture builder entry.
#include <cmath>
#include <cstring>
#include <vector>

#include "gm_cs.h"
#include "gm_hide.h"
#include "gm_model.h"
#include "gm_picture.h"
#include "gm_primitive_dispatch.h"
#include "gm_shadow.h"
#include "gm_skin.h"
#include "gm_skin_internal.h"
#include "gm_solid_math.h"
#include "gm_transform.h"

using namespace gm_solid;

namespace {

// Facing value for a column not yet drawn; the silhouette tests check against it, so an unknown
// facing on the first row never counts as a change of facing.
const int kNoCell = 999;
const int kInvisible = GM_LT_INVISIBLE;
// A normal whose eye-z component is below this counts as edge-on (facing 0). Such cells are where
// silhouettes are drawn.
const double kEdgeOn = 0.0017;
// Two unit directions whose dot product exceeds this in magnitude are treated as parallel, and
// their cross product is not used as a normal.
const double kParallel = 0.999;
const int kFirstOwner = 10;  // raised before each use: the first is 11
// Owner numbers are stored as 16-bit shorts in the owner marker nodes.
const int kMaxOwner = 32767;

// 0 edge-on, -1 turned away, +1 towards the viewer (eye coordinates).
int facingOf(const gm_vector &n) {
  if (std::fabs(n.z) < kEdgeOn) return 0;
  return n.z < 0 ? -1 : 1;
}
gm_vector towardsViewer(const gm_vector &n) { return n.z < 0 ? neg(n) : n; }

// The one-profile skin: its outline and one occluder.
int onePicture(gm_skinrec *rec, const gm_eyeinfo *eye, gm_model *edges, gm_model *shadow) {
  gm_profile *p = rec->first;
  if (!p || gm_profile_make_points(p, rec->n, rec->step) != 0) return kRefused;
  const short seam = rec->flag(GM_SKIN_SEAM_HIDDEN) ? kInvisible : rec->linetype;
  if (edges && p->linetype != kInvisible) {
    std::vector<gm_point> pts = p->points;
    // For a closed profile, c stays above every index, so every segment keeps the profile's line
    // type.
    int c = 9999;
    if (!p->closed) {
      pts.push_back(pts.front());
      // Open profile: the first point is appended so the outline closes, and the closing segment
      // gets the seam type. With four points, pts has 5 and c = 3, so midpoint 3 (the segment back
      // to the start) is drawn in seam.
      c = static_cast<int>(pts.size()) - 2;
    }
    const int count = static_cast<int>(pts.size());
    gm_poly_startpoint(edges, &pts[0], p->linetype);
    for (int i = 1; i <= count - 2; ++i)
      gm_poly_midpoint(edges, &pts[i], i < c ? p->linetype : seam);
    gm_poly_endpoint(edges, &pts[count - 1]);
  }
  if (shadow) {
    gm_vector normal = p->normal;
    // Turns the normal towards the viewer, against the eye direction.
    if (dot(normal, eye->dir) > 0) normal = neg(normal);
    // A closed profile repeats its first point at the end, so that copy is left out of the face.
    const int vertices = p->closed ? p->count() - 1 : p->count();
    if (vertices >= 3 && gm_shadow_face_begin(shadow, &p->points[0], &normal, 0) == 0)
      gm_shadow_face_points(shadow, p->points.data(), vertices);
  }
  return 0;
}

// The picture of a skin of two or more profiles, in the eye's system.
class SkinPicture {
 public:
  SkinPicture(gm_skinrec *rec, bool hide, bool edges, bool triangles)
      : rec_(*rec), hide_(hide), triangles_(triangles) {
    // L is the skin's line type. L1 is used for column 0 (the seam), L2 for inner columns and L4
    // for the last column; each becomes invisible when its flag is set.
    L = rec->linetype;
    L1 = rec->flag(GM_SKIN_SEAM_HIDDEN) ? kInvisible : L;
    L2 = rec->flag(GM_SKIN_INNER_HIDDEN) ? kInvisible : L;
    L4 = rec->flag(GM_SKIN_LAST_HIDDEN) ? kInvisible : L;
    S10 = edges && rec->flag(GM_SKIN_RING_SILHOUETTES);
    S20 = edges && rec->flag(GM_SKIN_LONG_SILHOUETTES);
    C = rec->flag(GM_SKIN_CORNER_EDGES) != 0;
    drawEdges_ = edges;
  }
  ~SkinPicture() {
    gm_model_release(&E);
    gm_model_release(&W);
  }
  // -1 a profile is missing, -2 out of memory for the work arrays.
  int draw(bool occluders);
  bool hiding() const { return hide_; }

  // E collects the edges and W the occluder faces, both in eye coordinates. The destructor
  // releases both.
  gm_model E = {}, W = {};  // working edge and shadow lists

 private:
  // One row of cells, between profile Q and the next profile R (or the first profile on the wrap
  // row). DQ and DR hold their ring edge directions.
  struct Row {
    const gm_profile *Q, *R;
    const std::vector<gm_vector> *DQ, *DR;
    int j;
    bool first, wrap, last, qSide, bothClosed, bothEllipses;
  };
  void cell(const Row &row, int k);
  int nextOwner() { return ++owner_; }
  void ownerNode(gm_model *m, int first, int second);
  void edge(int type, const gm_point &a, const gm_point &b, int owner, int second);
  void occluder(const gm_point &point, const gm_vector &normal, const gm_point *const *v, int n,
                int owner);
  bool corners(const Row &row, int k) const {
    return C && row.Q->flags[k] == GM_SKIN_CORNER && row.R->flags[k] == GM_SKIN_CORNER;
  }

  gm_skinrec &rec_;
  bool hide_, triangles_, drawEdges_ = false, occluders_ = false;
  short L, L1, L2, L4;
  bool S10, S20, C;
  int n_ = 0, P_ = 0;
  int owner_ = kFirstOwner;
  std::vector<int> facing_, owners_, firstFacing_, firstOwners_;
  gm_vector ePrev_ = {0, 0, 0};
  bool degPrev_ = false;
  int rowFirstFacing_ = kNoCell;
};

// Writes an owner marker before an edge or face. first is passed to gm_node_init, and second is
// copied as a short into the leading bytes of node.x, so hidden-line removal can tie the edge to
// the faces it borders.
void SkinPicture::ownerNode(gm_model *m, int first, int second) {
  gm_node node;
  gm_node_init(&node, GM_OWNER_MARKER, static_cast<short>(first), 0, 0, 0);
  const short s = static_cast<short>(second);
  std::memcpy(&node.x, &s, sizeof s);
  gm_model_append_node(m, &node);
}

void SkinPicture::edge(int type, const gm_point &a, const gm_point &b, int owner, int second) {
  if (!drawEdges_ || type == kInvisible) return;
  if (gm_curve::dist2(a, b) < gmContractTolerances().point2) return;  // gm_line draws nothing
  if (hide_) ownerNode(&E, owner, second);
  gm_line(&E, static_cast<short>(type), &a, &b);
}

void SkinPicture::occluder(const gm_point &point, const gm_vector &normal, const gm_point *const *v,
                           int n, int owner) {
  if (!occluders_ || n < 3) return;  // a face needs three vertices
  if (hide_) ownerNode(&W, owner, 0);
  // Callers pass at most four vertices.
  gm_point corners[4];
  for (int i = 0; i < n; ++i) corners[i] = *v[i];
  if (gm_shadow_face_begin(&W, &point, &normal, 0) == 0) gm_shadow_face_points(&W, corners, n);
}

// Builds the cell between columns k-1 and k. e is the unit direction from Q[k] to R[k]. degK is
// set when the length returned is below the point tolerance, that is, when the two points
// coincide.
void SkinPicture::cell(const Row &row, int k) {
  const gm_profile &Q = *row.Q, &R = *row.R;
  const std::vector<gm_vector> &DQ = *row.DQ, &DR = *row.DR;
  const int n = n_;
  const double t = gmContractTolerances().point;
  gm_vector e;
  const bool degK = gm_unitvector_build(&Q.points[k], &R.points[k], &e) < t;
  // 1. The cell starts with the previous row's facing and owner.
  const int p = facing_[k - 1], pOwner = owners_[k - 1];
  int f = p, own = pOwner;
  // On the first row of a closed ring, Q's ring edge is left invisible because the wrap row draws
  // it as R's edge.
  short RL = row.first && rec_.closedRing ? kInvisible : Q.linetype;
  // 2. The cell's normal (the first triangle's in triangle mode).
  bool hasN = false;
  gm_vector N = {0, 0, 0};
  if (!triangles_) {
    // The face normal crosses a longitudinal direction with a ring direction. If the ring
    // direction is nearly parallel, the other profile's ring direction is used instead.
    const gm_vector V = (k == n - 1 && !degK) || degPrev_ ? e : ePrev_;
    gm_vector Wd = row.qSide ? DQ[k - 1] : DR[k - 1];
    if (std::fabs(dot(V, Wd)) > kParallel) Wd = row.qSide ? DR[k - 1] : DQ[k - 1];
    N = unitCross(V, Wd);
    hasN = true;
  } else if (!degPrev_ && std::fabs(dot(ePrev_, DQ[k - 1])) <= kParallel) {
    N = unitCross(ePrev_, DQ[k - 1]);
    hasN = true;
  }
  if (hasN) {
    f = facingOf(N);
    N = towardsViewer(N);
    // Ring silhouette across an invisible outline.
    if (RL == kInvisible && S10 && !(row.first && rec_.closedRing)) {
      bool show;
      if (Q.points[k - 1].z > R.points[k - 1].z)
        show = row.first ? f == 0 : f != p && p != 0 && p != kNoCell;
      else
        show = !row.first && f != p && f != 0 && p != kNoCell;
      if (show) RL = L;
    }
    // The longitudinal edge of column k - 1.
    short LL;
    if (degPrev_) {
      LL = kInvisible;
    } else if (corners(row, k - 1)) {
      LL = L;
    } else if (k - 1 == 0) {
      LL = L1;
      // Seam column of open ellipses: the cell on the far side of the seam uses DR[n].
      if (LL == kInvisible && S20 && !row.bothClosed && row.bothEllipses &&
          facingOf(unitCross(ePrev_, DR[n])) != f)
        LL = L;
    } else {
      LL = L2;
      // An inner longitudinal edge becomes a silhouette where facing differs from the cell to its
      // left.
      if (LL == kInvisible && S20 && f != facing_[k - 2]) LL = L;
    }
    if (occluders_) {
      // A fresh owner is taken only when hiding.
      own = hide_ ? nextOwner() : own;
      const gm_point *v[4];
      int c = 0;
      v[c++] = &Q.points[k - 1];
      // The vertices that coincide are left out, so a face has three or four corners. occluder()
      // skips anything with fewer than three.
      if (!degPrev_) v[c++] = &R.points[k - 1];
      if (!triangles_ && !degK) v[c++] = &R.points[k];
      v[c++] = &Q.points[k];
      const gm_profile &planeOf = row.j == P_ - 1 ? R : Q;
      const gm_point &plane = triangles_ ? Q.points[k - 1] : planeOf.points[k == n - 1 ? k : k - 1];
      occluder(plane, N, v, c, own);
    }
    // The ring edge borders this cell and the cell of the previous row in the same column
    // (pOwner). On the first row it has no second owner.
    edge(RL, Q.points[k - 1], Q.points[k], own, row.first ? 0 : pOwner);
    // The longitudinal edge borders this cell and the cell to its left.
    edge(LL, Q.points[k - 1], R.points[k - 1], own, k - 1 == 0 ? 0 : owners_[k - 2]);
  }
  // 4. Kept for the wrap row and the next row.
  if (row.first && rec_.closedRing) {
    firstFacing_[k - 1] = f;
    firstOwners_[k - 1] = own;
  }
  facing_[k - 1] = f;
  owners_[k - 1] = own;
  // 5. The second part: the second triangle, or the cell itself.
  bool second = !triangles_;
  int f2 = f, own2 = own;
  gm_vector N2 = N;
  // Second triangle Q[k], R[k-1], R[k], with normal e × DR[k-1]. The stored facing becomes this
  // triangle's, because the next row and next column border it.
  if (triangles_ && !degK && std::fabs(dot(e, DR[k - 1])) <= kParallel) {
    N2 = unitCross(e, DR[k - 1]);
    f2 = facingOf(N2);
    facing_[k - 1] = f2;
    N2 = towardsViewer(N2);
    second = true;
  }
  // Column 0's facing is kept for the last column of closed profiles, which meets column 0 at the
  // seam.
  if (k == 1) rowFirstFacing_ = facing_[0];
  if (second) {
    short RL2 = kInvisible;
    if (row.wrap) {
      RL2 = R.linetype;
      if (RL2 == kInvisible && S10 && f2 != firstFacing_[k - 1]) RL2 = L;
    } else if (row.last) {
      RL2 = R.linetype;
      if (RL2 == kInvisible && S10 && f2 == 0 && R.points[k].z > Q.points[k].z) RL2 = L;
    }
    short LL2 = kInvisible;
    if (k == n - 1 && !degK) {
      if (corners(row, k)) {
        LL2 = L;
      } else {
        LL2 = L4;
        if (LL2 == kInvisible && S20) {
          if (row.bothClosed)
            LL2 = L1 == kInvisible && f2 != rowFirstFacing_ ? L : kInvisible;
          else if (f2 == 0 || (row.bothEllipses && facingOf(unitCross(e, DQ[n - 1])) != f2))
            LL2 = L;
        }
      }
    }
    // The diagonal between the two triangles is drawn only where they face differently.
    const short diagonal = triangles_ && f != f2 && f != kNoCell ? L : kInvisible;
    if (triangles_ && occluders_) {
      own2 = hide_ ? nextOwner() : own2;
      // The next row's ring edge borders the second triangle, so its owner is stored.
      owners_[k - 1] = own2;
      const gm_point *v[3] = {&Q.points[k], &R.points[k - 1], &R.points[k]};
      occluder(Q.points[k], N2, v, 3, own2);
    }
    // When the first triangle had no normal, its ring edge is drawn here with the second
    // triangle's owner.
    if (triangles_ && degPrev_) edge(RL, Q.points[k - 1], Q.points[k], own2, 0);
    // For closed profiles this edge coincides with column 0, so it is shared with the first cell's
    // owner.
    edge(LL2, Q.points[k], R.points[k], row.bothClosed ? owners_[0] : own2,
         row.bothClosed ? own2 : 0);
    edge(RL2, R.points[k - 1], R.points[k], own2, row.wrap ? firstOwners_[k - 1] : 0);
    edge(diagonal, Q.points[k], R.points[k - 1], own, own2);
  }
  // The next cell uses this column as its left side.
  ePrev_ = e;
  degPrev_ = degK;
}

int SkinPicture::draw(bool occluders) {
  occluders_ = occluders;
  n_ = rec_.n;
  P_ = rec_.profiles;
  const int rows = P_ + (rec_.closedRing ? 1 : 0);
  // Owner numbers are 16-bit: a skin that would need more is not hidden.
  if (hide_ && kFirstOwner + 2.0 * (rows - 1) * (n_ - 1) > kMaxOwner) hide_ = false;
  std::vector<gm_vector> DQ, DR, kept;
  try {
    // facing_ starts unknown, so the first row's comparisons against the previous row never match.
    facing_.assign(n_ + 4, kNoCell);
    owners_.assign(n_ + 4, 0);
    firstFacing_.assign(n_ + 4, kNoCell);
    firstOwners_.assign(n_ + 4, 0);
    DQ.assign(n_ + 4, pt(0, 0, 0));
    DR.assign(n_ + 4, pt(0, 0, 0));
  } catch (const std::exception &) {
    return kOutOfMemory;
  }
  // Room for the working lists at once: growing them by the container's
  // steps of 100 nodes would copy a large skin's picture over and over.
  const int cells = (rows - 1) * (n_ - 1);
  if (drawEdges_) gm_model_prealloc(&E, cells * (hide_ ? 9 : 6));
  if (occluders_) gm_model_prealloc(&W, cells * (triangles_ ? 16 : 9));
  const gm_profile *Q = rec_.first;
  // DQ holds the first profile's directions. A closed ring keeps a copy for the wrap row.
  if (!Q || gm_profile_edge_directions(Q, DQ.data(), n_ + 4) != 0) return kRefused;
  if (rec_.closedRing) kept = DQ;
  for (int j = 1; j <= rows - 1; ++j) {
    Row row;
    // A closed ring adds a row joining the last profile back to the first.
    row.wrap = rec_.closedRing && j == rows - 1;
    row.Q = Q;
    row.R = row.wrap ? rec_.first : Q->next;
    // Every profile must have exactly n_ points, so column k of one matches column k of the next.
    if (!row.R || row.R->count() != n_ || Q->count() != n_) return kRefused;
    if (row.wrap)
      DR = kept;
    else if (gm_profile_edge_directions(row.R, DR.data(), n_ + 4) != 0)
      return kRefused;
    row.DQ = &DQ;
    row.DR = &DR;
    row.j = j;
    row.first = j == 1;
    row.last = !rec_.closedRing && j == P_ - 1;
    // The last row of an open skin takes its ring direction from R.
    row.qSide = rec_.closedRing || j < P_ - 1;
    row.bothClosed = Q->closed && row.R->closed;
    row.bothEllipses = Q->kind == 1 && row.R->kind == 1;
    const double t = gmContractTolerances().point;
    // Column 0's longitudinal direction seeds ePrev_ for the first cell.
    degPrev_ = gm_unitvector_build(&Q->points[0], &row.R->points[0], &ePrev_) < t;
    for (int k = 1; k <= n_ - 1; ++k) cell(row, k);
    // R's directions become the next row's Q directions without being computed again.
    DQ.swap(DR);
    Q = row.R;
  }
  return 0;
}

}  // namespace

int gm_skinrec_edgepic(gm_skinrec *rec, const gm_eyeinfo *eye, gm_model *edges, gm_model *shadow,
                       int hide, int hidden_linetype) {
  if (!rec || !eye) return kRefused;
  if (rec->profiles == 1) return onePicture(rec, eye, edges, shadow);
  // Hiding requires both the hide argument and the skin's self-hide flag.
  const bool hiding = hide != 0 && rec->flag(GM_SKIN_SELFHIDE);
  // FACES forces four-sided cells. Otherwise triangles are used when asked for or when there are
  // only two profiles.
  const bool triangles =
      !rec->flag(GM_SKIN_FACES) && (rec->flag(GM_SKIN_TRIANGLES) || rec->profiles < 3);
  // When looking straight down -z, the profiles are used as they stand and nothing is transformed
  // back. Otherwise they are moved into the eye system in place.
  const bool plan = eye->dir.z < -0.9999;
  if (!plan)
    for (gm_profile *p = rec->first; p; p = p->next) gm_profile_trans_to_cs(p, &eye->cs);
  if (gm_skinrec_prepare(rec) != 0) return kRefused;
  SkinPicture picture(rec, hiding, edges != nullptr, triangles);
  // Occluder faces are also built when hiding, even with no shadow model, because the hidden pass
  // tests edges against them.
  const int r = picture.draw(shadow != nullptr || hiding);
  if (r != 0) return r;
  if (shadow && picture.W.count > 0)
    gm_shadow_trans_from_cs(shadow, &picture.W, plan ? nullptr : &eye->cs);
  if (edges && picture.E.count > 0) {
    if (picture.hiding()) {
      // The hidden pass tests E against W and writes the result to edges, drawing hidden parts in
      // hidden_linetype.
      gm_model_selfhide_edgepic(&picture.E, &picture.W, eye, edges, 0,
                                static_cast<short>(hidden_linetype),
                                static_cast<short>(rec->segments));
    } else {
      if (!plan) gm_model_trans_from_cs(&picture.E, &eye->cs);
      gm_model_append_model(edges, &picture.E);
    }
  }
  return 0;
}

// Reads a skin record from src at *index, then draws it. The record is released whether or not
// that succeeded, and any failure is returned as kRefused.
int gm_skin_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                    gm_model *shadow, int, int hide, short hidden_linetype, short segments,
                    double step) {
  gm_skinrec rec;
  int r = gm_skinrec_read(&rec, src, index, segments, step, false);
  if (r == 0) r = gm_skinrec_edgepic(&rec, eye, edges, shadow, hide, hidden_linetype);
  gm_skinrec_release(&rec);
  return r == 0 ? 0 : kRefused;
}
