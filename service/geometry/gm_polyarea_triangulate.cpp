// Ear-clipping triangulation of a polygon-area contour. An ear must have an
// angle of at least the current level at its first corner; when a whole
// scan finds no ear the level is relaxed (30, 15, 5, 1 degrees, then a tenth
// each time), so that well-shaped triangles are clipped first.
#include <math.h>

#include "gm_lines_internal.h"
#include "gm_polyarea.h"
#include "gm_polyarea_internal.h"
#include "gm_settings.h"
#include "gm_vector.h"

namespace {

const double kDegree = 0.017453292519943295;
// Below this level (0.0001 degree, in radians) the triangulation gives up.
const double kLastLevel = 1.745329251994328e-6;
// cos 30 degrees: a neighbour within 30 degrees of the diagonal.
const double kNearDiagonal = 0.8660254037844386;

enum Verdict { kFail = -1, kReject = 0, kAccept = 1, kFine = 2 };

struct Side {
  gm_point s;
  gm_vector u;
  double len;
};

Side sideOf(const gm_polyarea_vertex &from, const gm_polyarea_vertex &to) {
  Side side{gmPolyareaPoint(from), {0, 0, 0}, 0};
  const gm_point t = gmPolyareaPoint(to);
  side.len = gm_unitvector_build_xy(&side.s, &t, &side.u);
  return side;
}

// Offset of p to the left of the side (unit cross product).
double leftOf(const Side &side, const gm_polyarea_vertex &p) {
  return side.u.x * (p.y - side.s.y) - side.u.y * (p.x - side.s.x);
}

double cross(const gm_vector &a, const gm_vector &b) { return a.x * b.y - a.y * b.x; }
double dot(const gm_vector &a, const gm_vector &b) { return a.x * b.x + a.y * b.y; }

bool onSegment(const Side &side, const gm_polyarea_vertex &p) {
  const gm_point q = gmPolyareaPoint(p);
  return gm_dirseg_contains_p_xy(&side.s, nullptr, &q, &side.u, side.len) != 0;
}

// The candidate triangle a, b (the tip), c of the working ring.
class EarTest {
 public:
  EarTest(const gm_polyarea_contour &w, int ia, int ib, int ic, double threshold)
      : w_(w),
        ia_(ia),
        ib_(ib),
        ic_(ic),
        a_(w.v[ia]),
        b_(w.v[ib]),
        c_(w.v[ic]),
        s_(threshold),
        tol_(gm_equpoint_tolerance()),
        ab_(sideOf(a_, b_)),
        bc_(sideOf(b_, c_)),
        ca_(sideOf(c_, a_)),
        ac_(sideOf(a_, c_)) {}

  Verdict run(const std::vector<gm_polyarea_vertex> &tips) const {
    if (a_.id == b_.id || b_.id == c_.id || a_.id == c_.id) return kFail;
    if (ab_.len <= tol_ || ac_.len <= tol_) return kFail;
    if (cross(ab_.u, ac_.u) < s_) return kReject;
    if (bc_.len <= tol_) return kFail;
    for (const gm_polyarea_vertex &tip : tips)
      if (leftOf(ab_, tip) >= tol_ && leftOf(bc_, tip) >= tol_ && leftOf(ca_, tip) >= tol_)
        return kReject;
    const int n = w_.count();
    const gm_polyarea_vertex &p0 = w_.v[(ia_ + n - 1) % n], &n0 = w_.v[(ic_ + 1) % n];
    Verdict v = neighbourTest(a_, p0, ac_);
    if (v != kAccept) return v;
    v = neighbourTest(c_, n0, ca_);
    if (v != kAccept) return v;
    if (insideOrOn(p0) || insideOrOn(n0)) return kReject;
    return edgesTest();
  }

 private:
  // The neighbour beyond a corner must not run along the diagonal.
  Verdict neighbourTest(const gm_polyarea_vertex &corner, const gm_polyarea_vertex &nb,
                        const Side &diagonal) const {
    const Side toNb = sideOf(corner, nb);
    if (toNb.len <= tol_) return kFail;
    if (dot(toNb.u, diagonal.u) > kNearDiagonal && fabs(leftOf(diagonal, nb)) <= tol_)
      return kReject;
    return kAccept;
  }

  bool insideOrOn(const gm_polyarea_vertex &p) const {
    return leftOf(ab_, p) >= -tol_ && leftOf(bc_, p) >= -tol_ && leftOf(ca_, p) >= -tol_;
  }

  // One of the triangle's corners, by index or by position.
  bool isCorner(int i) const {
    if (i == ia_ || i == ib_ || i == ic_) return true;
    const gm_polyarea_vertex &p = w_.v[i];
    for (const gm_polyarea_vertex *q : {&a_, &b_, &c_})
      if (p.x == q->x && p.y == q->y) return true;
    return false;
  }

  Verdict edgesTest() const {
    const int n = w_.count();
    for (int j = 0; j < n; ++j)
      if (!isCorner(j) && insideOrOn(w_.v[j])) return kReject;
    for (int j = 0; j < n; ++j) {
      const int jp = (j + n - 1) % n;
      if (isCorner(j) || isCorner(jp)) continue;
      const Verdict v = edgeTest(w_.v[jp], w_.v[j]);
      if (v != kFine) return v;
    }
    return kAccept;
  }

  // kReject, kAccept (at once, the rest unseen) or kFine.
  Verdict edgeTest(const gm_polyarea_vertex &p, const gm_polyarea_vertex &q) const {
    const Verdict fine = kFine;
    if (fabs(leftOf(ab_, p)) <= tol_ && fabs(leftOf(ab_, q)) <= tol_) return fine;
    if (fabs(leftOf(bc_, p)) <= tol_ && fabs(leftOf(bc_, q)) <= tol_) return fine;
    const bool pAB = onSegment(ab_, p), pBC = onSegment(bc_, p), pAC = onSegment(ac_, p);
    const bool qAB = onSegment(ab_, q), qBC = onSegment(bc_, q), qAC = onSegment(ac_, q);
    if (pAB && qAB) return fine;
    if (pBC && qBC) return fine;
    if (pAC && qAC) return kReject;
    if (pAC && !pAB && !pBC) return kReject;
    if (!pAC && qAC && !qAB && !qBC) return kReject;
    if ((pAB && qBC) || (qAB && pBC) || (pAB && qAC) || (qAB && pAC) || (pBC && qAC) ||
        (qBC && pAC))
      return kReject;
    if (pAC || qAC) return fine;
    const gm_point ps = gmPolyareaPoint(p), qs = gmPolyareaPoint(q);
    gm_point x{0, 0, 0};
    if (gm_lineseg_intersection_xy_ex(&ps, &qs, &ac_.s, &ca_.s, &x, 1, nullptr, nullptr) != 0)
      return fine;
    const double da = hypot(x.x - a_.x, x.y - a_.y), dc = hypot(x.x - c_.x, x.y - c_.y);
    if ((da <= tol_ || dc <= tol_) && !pAB && !pBC) return kAccept;
    return kReject;
  }

  const gm_polyarea_contour &w_;
  int ia_, ib_, ic_;
  const gm_polyarea_vertex &a_, &b_, &c_;
  double s_, tol_;
  Side ab_, bc_, ca_, ac_;
};

// The threshold of a level: the sine of its angle (30 degrees exactly 0.5).
double thresholdOf(double level) { return level >= 30 ? 0.5 : sin(level * kDegree); }

// The next, more relaxed level in degrees.
double relaxed(double level) {
  if (level > 15) return 15;
  if (level > 5) return 5;
  if (level > 1) return 1;
  return level / 10;
}

}  // namespace

bool gm_polyarea_triangulate(gm_polyarea_contour_list *out, const gm_polyarea_contour &c) {
  out->clear();
  if (c.count() < 3) return false;
  if (c.count() == 3) {
    out->push_back(c);
    return true;
  }
  gm_polyarea_contour w = c;
  if (gm_polyarea_contour_orientation(&w) != -1) gm_polyarea_contour_reverse(&w);
  std::vector<gm_polyarea_vertex> tips;
  double level = 30;
  for (;;) {
    bool clipped = false;
    for (int k = 0; k < w.count(); ++k) {
      const int n = w.count(), ib = (k + n - 1) % n, ia = (ib + n - 1) % n;
      const Verdict v = EarTest(w, ia, ib, k, thresholdOf(level)).run(tips);
      if (v == kFail) return false;
      if (v != kAccept) continue;
      out->push_back(gmPolyareaTriangle(w.v[ia], w.v[ib], w.v[k]));
      tips.push_back(w.v[ib]);
      w.v.erase(w.v.begin() + ib);
      if (w.count() == 3) {
        out->push_back(w);
        return true;
      }
      clipped = true;
      break;
    }
    if (clipped) {
      level = 30;
      continue;
    }
    level = relaxed(level);
    if (level * kDegree <= kLastLevel) return false;
  }
}
