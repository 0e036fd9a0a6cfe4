// Convex decomposition of a plan polygon: a matrix of admissible diagonals,
// then a queue of pockets that are split greedily along them.
#include "gm_class_pointarray_convex.h"

#include <math.h>

#include <deque>
#include <new>

namespace {

const int kMaxRounds = 19999;

struct Vec {
  double x, y;
};

Vec sub(const GmPlanVertex &a, const GmPlanVertex &b) { return Vec{a.x - b.x, a.y - b.y}; }

double cross(const Vec &a, const Vec &b) { return a.x * b.y - a.y * b.x; }

// Unit vector from a to b; (1, 0) for points closer than 1e-5 (as the
// kernel's unit vectors).
Vec unit(const GmPlanVertex &a, const GmPlanVertex &b) {
  const Vec d = sub(b, a);
  const double len2 = d.x * d.x + d.y * d.y;
  if (len2 < 1e-10) return Vec{1.0, 0.0};
  const double len = sqrt(len2);
  return Vec{d.x / len, d.y / len};
}

class Decomposition {
 public:
  Decomposition(const std::vector<GmPlanVertex> &ring, double t)
      : p_(ring), n_(static_cast<int>(ring.size())), t_(t) {}

  bool run(std::vector<std::vector<int>> *pieces);

 private:
  unsigned char &m(int i, int j) { return valid_[static_cast<size_t>(i) * n_ + j]; }
  const GmPlanVertex &at(int i) const { return p_[(i + n_) % n_]; }
  bool isConvexCorner(int i) const {
    return cross(unit(at(i - 1), at(i)), sub(at(i + 1), at(i))) > 0.0;
  }
  bool coneAdmits(int i, int j) const;
  bool crossesOutline(int i, int j) const;
  bool wholeRingIsConvex() const;
  bool split(std::vector<std::vector<int>> *pieces);

  const std::vector<GmPlanVertex> &p_;
  const int n_;
  const double t_;
  std::vector<unsigned char> valid_;
};

// The diagonal i -> j leaves vertex i into the polygon's interior.
bool Decomposition::coneAdmits(int i, int j) const {
  const Vec in = unit(at(i - 1), at(i)), out = unit(at(i), at(i + 1));
  const Vec d = sub(at(j), at(i));
  const bool leftOfIn = cross(in, d) >= t_, leftOfOut = cross(out, d) >= t_;
  return isConvexCorner(i) ? leftOfIn && leftOfOut : leftOfIn || leftOfOut;
}

// Some outline edge not touching i or j crosses the diagonal i -> j.
bool Decomposition::crossesOutline(int i, int j) const {
  const Vec w = unit(at(i), at(j));
  for (int k = 0; k < n_; ++k) {
    const int k2 = (k + 1) % n_;
    if (k == i || k == j || k2 == i || k2 == j) continue;
    const double s1 = cross(w, sub(at(k), at(i))), s2 = cross(w, sub(at(k2), at(i)));
    const bool straddles = (s1 > 0.0 && s2 < 0.0) || (s1 < 0.0 && s2 > 0.0);
    if (!(fabs(s1) < t_ || fabs(s2) < t_ || straddles)) continue;
    const Vec e = unit(at(k), at(k2));
    const double r1 = cross(e, sub(at(i), at(k))), r2 = cross(e, sub(at(j), at(k)));
    if (fabs(r1) >= t_ && fabs(r2) >= t_ && (r1 > 0.0) != (r2 > 0.0)) return true;
  }
  return false;
}

// Vertex 0 seeing every other vertex makes the ring star-shaped about it, not
// convex: the ring is taken whole only when it has no reflex corner either.
bool Decomposition::wholeRingIsConvex() const {
  for (int i = 0; i < n_; ++i)
    if (!isConvexCorner(i)) return false;
  return true;
}

bool Decomposition::run(std::vector<std::vector<int>> *pieces) {
  pieces->clear();
  if (n_ < 3) return false;
  std::vector<int> whole(n_);
  for (int i = 0; i < n_; ++i) whole[i] = i;
  if (n_ == 3) {
    pieces->push_back(whole);
    return true;
  }
  try {
    valid_.assign(static_cast<size_t>(n_) * n_, 0);
  } catch (const std::bad_alloc &) {
    return false;
  }
  for (int i = 0; i < n_ - 1; ++i) m(i, i + 1) = 1;

  const bool convex = wholeRingIsConvex();
  for (int i = 0; i < n_ - 1; ++i) {
    bool rejected = false;
    for (int j = i + 2; j < n_; ++j) {
      if (i == 0 && j == n_ - 1) {  // the closing edge
        m(0, n_ - 1) = 1;
        continue;
      }
      if (coneAdmits(i, j) && !crossesOutline(i, j))
        m(i, j) = 1;
      else
        rejected = true;
    }
    if (i == 0 && !rejected && convex) {
      pieces->push_back(whole);
      return true;
    }
  }
  for (int i = 0; i < n_; ++i)
    for (int j = i + 1; j < n_; ++j) m(j, i) = m(i, j);

  if (!split(pieces)) {
    pieces->clear();
    return false;
  }
  return true;
}

// Each round takes the first pocket off the queue and grows a piece from its
// first vertex: the next vertex that every vertex of the piece sees joins it;
// the vertices skipped over go back onto the queue as a pocket.
bool Decomposition::split(std::vector<std::vector<int>> *pieces) {
  std::deque<std::vector<int>> queue;
  std::vector<int> whole(n_);
  for (int i = 0; i < n_; ++i) whole[i] = i;
  queue.push_back(whole);
  for (int round = 0; !queue.empty(); ++round) {
    if (round >= kMaxRounds) return false;
    const std::vector<int> q = queue.front();
    queue.pop_front();
    const int count = static_cast<int>(q.size());
    std::vector<int> piece{q[0]};
    int last = 0;
    for (int steps = 0;; ++steps) {
      if (steps >= kMaxRounds - 1) return false;
      int found = -1;
      for (int j = last + 1; j < count && found < 0; ++j) {
        bool seen = true;
        for (int g : piece) seen = seen && m(g, q[j]) != 0;
        if (seen) found = j;
      }
      if (found < 0) {
        std::vector<int> pocket{q[0]};
        pocket.insert(pocket.end(), q.begin() + last, q.end());
        queue.push_back(pocket);
        break;
      }
      piece.push_back(q[found]);
      if (found > last + 1) queue.emplace_back(q.begin() + last, q.begin() + found + 1);
      if (found == count - 1) break;
      last = found;
    }
    if (piece.size() > 2) pieces->push_back(piece);
  }
  return true;
}

}  // namespace

bool gmConvexPieces(const std::vector<GmPlanVertex> &ring, double t,
                    std::vector<std::vector<int>> *pieces) {
  try {
    return Decomposition(ring, t).run(pieces);
  } catch (const std::bad_alloc &) {
    pieces->clear();
    return false;
  }
}
