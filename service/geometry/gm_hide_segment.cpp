// Hidden-line comparison of one segment with one occluder face: the plan
// crossing of two segments, the decision whether a piece within the outline
// lies behind the face, and the clipping of a segment into hidden pieces.
#include <cmath>

#include "gm_hide.h"
#include "gm_hide_internal.h"
#include "gm_lines.h"
#include "gm_node_io.h"
#include "gm_settings_state.h"
#include "gm_shadow.h"
#include "gm_vector.h"

namespace {

// Squared distance in plan: z is ignored, so it is compared against squared tolerances such as
// equPoint2.
double planDist2(const gm_point &a, const gm_point &b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return dx * dx + dy * dy;
}

gm_point mid(const gm_point &a, const gm_point &b) {
  return gm_point{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5};
}

// Where the line from u toward v meets the face plane (u when parallel).
gm_point planeCrossing(const gm_point &u, const gm_point &v, const gm_point &f,
                       const gm_vector &n) {
  gm_vector d;
  gm_unitvector_build(&u, &v, &d);
  gm_point x;
  gm_line_plane_intersection(&u, &d, &f, &n, &x);
  return x;
}

// Occluder face as the helpers see it: plane point f and normal n, outline vertices v with their
// count, and whether pieces lying on the plane count as covered. position() answers 0 for fewer
// than 3 vertices without testing, so such an outline contains no point; callers read a result
// above 0 as within the outline.
struct Face {
  gm_point f;
  gm_vector n;
  const gm_node *v;
  int count;
  bool inPlane;
  int side(const gm_point &p) const { return gmHideSide(p, f, n); }
  int position(const gm_point &p) const {
    if (count < 3) return 0;
    int next = 0, vertex = 0;
    return gm_nodepoly_point_position_xy(&p, v, count, &next, &vertex);
  }
};

// The outcomes of clipping segment A -> B of line type t with hidden type h.
struct Clip {
  // start is the segment's first node, whose attr is rewritten when a hidden piece begins there; t
  // is its type on entry and h the hidden type. fromStart and toEnd write one split point and
  // between writes two; each path of gm_hide_segment_face calls at most one of them, so out needs
  // room for two nodes. result stays 0 when nothing is hidden, 1 on a split, 2 when all is hidden.
  gm_node *start;
  short t, h;
  gm_node *out;
  int splits = 0, result = 0;
  // Each split point carries the type that runs from it toward the end node.
  void split(const gm_point &p, short type) {
    gm_node_init(&out[splits++], GM_SPLIT_POINT, type, p.x, p.y, p.z);
  }
  void whole() {
    start->attr = h;
    result = 2;
  }
  // Hidden from A to p: A takes h, and t resumes at p.
  void fromStart(const gm_point &p) {
    start->attr = h;
    split(p, t);
    result = 1;
  }
  void toEnd(const gm_point &p) {
    split(p, h);
    result = 1;
  }
  // Hidden from p to q, visible again from q, so p has to lie nearer A than q.
  void between(const gm_point &p, const gm_point &q) {
    split(p, h);
    split(q, t);
    result = 1;
  }
};

// Inside piece E -> X1 (step 5): 0 nothing, 1 hidden E..X, 2 X..X1, 3 whole.
int insidePiece(const Face &face, const gm_point &e, const gm_point &x1, int sE, int s1,
                gm_point *x) {
  // An end behind the plane (-1) with the other not in front covers the whole piece.
  if ((sE < 0 && s1 <= 0) || (s1 < 0 && sE <= 0)) return 3;
  // For a face whose own plane counts, an end in front with none behind leaves the piece visible,
  // and a piece lying on the plane is covered without any point test.
  if (face.inPlane) {
    if ((sE == 1 && s1 >= 0) || (s1 == 1 && sE >= 0)) return 0;
    if (sE == 0 && s1 == 0) return 3;
  }
  // Reaching here with an end at -1 means the other is at 1, so the plane crossing splits the
  // piece. Without inPlane, two ends at 0 fall through to 0.
  if (sE < 0 || s1 < 0) {
    *x = planeCrossing(e, x1, face.f, face.n);
    return sE < 0 ? 1 : 2;
  }
  return 0;
}

// Outcomes of a piece decision (1 hidden from the piece's end point E to x,
// 2 from x to X1, 3 whole) for the piece A -> X1 and for the piece B -> X1.
void applyFromA(Clip &c, int code, const gm_point &x, const gm_point &x1) {
  // Codes for the piece A -> X1, A being the start: 1 hides A..x, 2 hides x..X1, 3 hides A..X1;
  // the segment beyond X1 keeps type t.
  switch (code) {
    case 1:
      c.fromStart(x);
      break;
    case 2:
      c.between(x, x1);
      break;
    case 3:
      c.fromStart(x1);
      break;
    default:
      break;
  }
}

// The same codes for the piece B -> X1, read along A -> B: 1 hides x..B, 2 hides X1..x, 3 hides
// X1..B.
void applyToB(Clip &c, int code, const gm_point &x, const gm_point &x1) {
  switch (code) {
    case 1:
      c.toEnd(x);
      break;
    case 2:
      c.between(x1, x);
      break;
    case 3:
      c.toEnd(x1);
      break;
    default:
      break;
  }
}

void decideFromA(Clip &c, const Face &face, const gm_point &a, const gm_point &x1, int sA, int s1) {
  gm_point x;
  applyFromA(c, insidePiece(face, a, x1, sA, s1, &x), x, x1);
}

void decideToB(Clip &c, const Face &face, const gm_point &b, const gm_point &x1, int sB, int s1) {
  gm_point x;
  applyToB(c, insidePiece(face, b, x1, sB, s1, &x), x, x1);
}

// Unlike insidePiece, a piece with both ends on an in-plane face is covered only when its midpoint
// has position 2.
int pieceBehind(const Face &face, const gm_point &u, const gm_point &v, int sU, int sV,
                gm_point *x) {
  return gm_hide_piece_behind_face(&u, &v, sU, sV, &face.f, &face.n, face.v, face.count,
                                   face.inPlane ? 1 : 0, x);
}

// Step 4: the segment crosses the outline.
void clipAcrossOutline(Clip &c, const Face &face, const gm_point &a, const gm_point &b, int sA,
                       int sB, int pA, int pB) {
  // Walks the outline edges k -> k+1, the last one closing back to the first, for plan crossings
  // with A -> B.
  const double tol2 = gmSettings().equPoint2;
  int found = 0;
  gm_point x1 = {0, 0, 0};
  int s1 = 0;
  double d1 = 0;
  for (int k = 0; k < face.count; ++k) {
    const gm_point ck = gmNodePoint(face.v[k]), dk = gmNodePoint(face.v[(k + 1) % face.count]);
    gm_point x;
    double dA;
    if (gm_hide_crossing_xy(&a, &b, &ck, &dk, &x, &dA) != 0) continue;
    // A crossing within tolerance of A or B only touches the segment at an end and is ignored.
    if (planDist2(a, x) <= tol2 || planDist2(b, x) <= tol2) continue;
    const int sx = face.side(x);
    gm_point xx;
    if (found == 0) {
      x1 = x;
      s1 = sx;
      d1 = dA;
      found = 1;
      // On the first crossing an end with position 2 or 1 settles the segment, A checked before B:
      // only the piece from that end to X1 is judged, and the search stops.
      if (pA == 2) return decideFromA(c, face, a, x1, sA, s1);
      if (pA == 1) return applyFromA(c, pieceBehind(face, a, x1, sA, s1, &xx), xx, x1);
      if (pB == 2) return decideToB(c, face, b, x1, sB, s1);
      if (pB == 1) return applyToB(c, pieceBehind(face, b, x1, sB, s1, &xx), xx, x1);
      // With neither end in or on the outline, a second crossing is sought.
      continue;
    }
    // The same plan point found again, as on two edges meeting at a vertex, is not a second
    // crossing.
    if (planDist2(x1, x) <= tol2) continue;
    // Two crossings: the piece between them, nearer to A first.
    gm_point p = x1, q = x;
    int sp = s1, sq = sx;
    // dA is the squared plan distance from A, so the nearer crossing becomes p.
    if (dA < d1) {
      p = x;
      q = x1;
      sp = sx;
      sq = s1;
    }
    switch (pieceBehind(face, p, q, sp, sq, &xx)) {
      case 1:
        c.between(p, xx);
        break;
      case 2:
        c.between(xx, q);
        break;
      case 3:
        c.between(p, q);
        break;
      default:
        break;
    }
    // Only the first two distinct crossings are used.
    return;
  }
  // One crossing and no end in or on the outline: the midpoints of the two halves decide which
  // half lies within; a half within is judged by insidePiece, and two halves within hide the whole
  // segment with no side test.
  if (found == 1) {
    const bool in1 = face.position(mid(a, x1)) > 0, in2 = face.position(mid(x1, b)) > 0;
    if (in1 && in2)
      c.whole();
    else if (in1)
      decideFromA(c, face, a, x1, sA, s1);
    else if (in2)
      decideToB(c, face, b, x1, sB, s1);
    return;
  }
  // No crossing: the midpoint and both quarter points must all be within the outline to hide the
  // segment whole, again with no side test.
  if (face.count >= 3) {
    const gm_point m = mid(a, b);
    if (face.position(m) > 0 && face.position(mid(a, m)) > 0 && face.position(mid(m, b)) > 0)
      c.whole();
  }
}

}  // namespace

// Signed test s = (f - p)·n with dead band planeSide: -1 when p lies beyond the plane against n, 1
// along n, 0 within the band. With f at z 10, n (0,0,1) and p at z 0, s = 10 gives -1.
int gmHideSide(const gm_point &p, const gm_point &f, const gm_vector &n) {
  const double s = (f.x - p.x) * n.x + (f.y - p.y) * n.y + (f.z - p.z) * n.z;
  const double t = gmSettings().planeSide;
  return s > t ? -1 : s < -t ? 1 : 0;
}

int gm_hide_crossing_xy(const gm_point *a, const gm_point *b, const gm_point *c, const gm_point *d,
                        gm_point *x, double *dist_sq) {
  // e widens each length test by 1.2 times the squared shadow margin; a segment whose squared plan
  // length is below it gives no crossing.
  const double e = 1.2 * gmSettings().shadowMargin2;
  const double ab2 = planDist2(*a, *b), cd2 = planDist2(*c, *d);
  if (ab2 < e || cd2 < e) return -1;
  const double dx1 = b->x - a->x, dy1 = b->y - a->y, dx2 = d->x - c->x, dy2 = d->y - c->y;
  // Near-horizontal and near-vertical segments are solved without a slope, so no tiny dx or dy is
  // divided by; two of the same kind are parallel.
  const bool h1 = std::fabs(dy1) < 1e-10, v1 = std::fabs(dx1) < 1e-10;
  const bool h2 = std::fabs(dy2) < 1e-10, v2 = std::fabs(dx2) < 1e-10;
  gm_point p = {0, 0, 0};
  if ((h1 && h2) || (v1 && v2)) return -1;
  if (h1) {
    p.y = a->y;
    p.x = v2 ? c->x : c->x + (p.y - c->y) * dx2 / dy2;
  } else if (v1) {
    p.x = a->x;
    p.y = h2 ? c->y : c->y + (p.x - c->x) * dy2 / dx2;
  } else if (h2) {
    p.y = c->y;
    p.x = a->x + (p.y - a->y) * dx1 / dy1;
  } else if (v2) {
    p.x = c->x;
    p.y = a->y + (p.x - a->x) * dy1 / dx1;
  } else {
    // General case: y = a.y + m1 (x - a.x) meets the line through c of slope m2; equal slopes give
    // -1.
    const double m1 = dy1 / dx1, m2 = dy2 / dx2;
    if (std::fabs(m1 - m2) < 1e-10) return -1;
    p.x = (c->y - a->y + m1 * a->x - m2 * c->x) / (m1 - m2);
    p.y = a->y + m1 * (p.x - a->x);
  }
  const double dA = planDist2(*a, p);
  // The point must lie within each segment's squared length plus e from both its ends, which
  // rejects points past either end. For a (0,5)-(20,5) and c (10,0)-(10,10), p = (10,5) with dA
  // 100 against ab2 400.
  if (dA > ab2 + e || planDist2(*b, p) > ab2 + e || planDist2(*c, p) > cd2 + e ||
      planDist2(*d, p) > cd2 + e)
    return -1;
  // z follows the plan fraction along ab taken over sqrt(ab2 + e), so it falls slightly short of
  // the exact fraction; in the example p.z lies about halfway from a.z to b.z.
  p.z = dA < 1e-8 ? a->z : a->z + std::sqrt(dA) / std::sqrt(ab2 + e) * (b->z - a->z);
  if (x) *x = p;
  if (dist_sq) *dist_sq = dA;
  return 0;
}

int gm_hide_piece_behind_face(const gm_point *u, const gm_point *v, int side_u, int side_v,
                              const gm_point *point, const gm_vector *normal,
                              const gm_node *vertices, int n, int in_plane, gm_point *x) {
  if ((side_u < 0 && side_v <= 0) || (side_v < 0 && side_u <= 0)) return 3;
  if (in_plane) {
    if ((side_u > 0 && side_v >= 0) || (side_v > 0 && side_u >= 0)) return 0;
    // Both ends on the plane: covered only if the plan midpoint has position 2, never for fewer
    // than 3 vertices.
    if (side_u == 0 && side_v == 0) {
      if (n < 3) return 0;
      const gm_point m = mid(*u, *v);
      int next = 0, vertex = 0;
      return gm_nodepoly_point_position_xy(&m, vertices, n, &next, &vertex) == 2 ? 3 : 0;
    }
  } else if (side_u >= 0 && side_v >= 0) {
    return 0;
  }
  *x = planeCrossing(*u, *v, *point, *normal);
  return side_u < 0 ? 1 : 2;
}

int gm_hide_segment_face(const gm_hide_context *context, gm_node *start, const gm_node *end,
                         int side_start, int side_end, int pos_start, int pos_end,
                         const gm_point *point, const gm_vector *normal, const gm_node *vertices,
                         int n, int in_plane, short hidden_linetype, int *result, gm_node *out) {
  // t is read from start->attr before any Clip method may overwrite it.
  Clip c{start, start->attr, hidden_linetype, out};
  const Face face = {*point, *normal, vertices, n, in_plane != 0};
  const gm_point a = gmNodePoint(*start), b = gmNodePoint(*end);
  const int sA = side_start, sB = side_end, pA = pos_start, pB = pos_end;
  gm_point x;
  // Both ends with position 1: the whole segment is judged as one piece.
  if (pA == 1 && pB == 1) {
    switch (pieceBehind(face, a, b, sA, sB, &x)) {
      case 1:
        c.fromStart(x);
        break;
      case 2:
        c.toEnd(x);
        break;
      case 3:
        c.whole();
        break;
      default:
        break;
    }
  } else if (planDist2(a, b) < context->min_length_sq) {
    const int z = in_plane ? 0 : -1;
    auto covered = [&](int p, int s) { return (p == 2 && s <= z) || (p == 1 && s < 0); };
    if (covered(pA, sA) || covered(pB, sB)) c.whole();
  } else if (pA > 0 && pB > 0) {
    bool decided = false;
    if (!in_plane && sA >= 0 && sB >= 0) decided = true;
    if (in_plane && ((sA == 1 && sB >= 0) || (sB == 1 && sA >= 0))) decided = true;
    if (!decided && in_plane && sA == 0 && sB == 0) {
      c.whole();
      decided = true;
    }
    if (!decided) {
      if ((sA < 0 && sB <= 0) || (sB < 0 && sA <= 0)) {
        c.whole();
      } else {
        // Reached only with one end at -1 and the other at 1.
        x = planeCrossing(a, b, face.f, face.n);
        if (sA < 0)
          c.fromStart(x);
        else if (sB < 0)
          c.toEnd(x);
      }
    }
  } else {
    // At least one end is not positive here.
    clipAcrossOutline(c, face, a, b, sA, sB, pA, pB);
  }
  // The return value is the number of split points written to out.
  if (result) *result = c.result;
  return c.splits;
}
