// A seeded sweep over the kernel's exported functions with finite inputs
// drawn towards the degenerate cases: coincident and nearly coincident
// points, zero, tiny and huge (1e12) coordinates, zero, parallel and
// anti-parallel vectors, zero and negative radii and counts, angles far
// outside 0..2 pi, singular systems, empty and one-node models and counts at
// the buffer limits.
//
// It asserts only what must hold whatever the input: the call returns, the
// result is one of the codes the function may give, no output it writes is
// a non-number or infinite, and no point list runs past the room the caller
// gave it. A fault found here gets its own named row in the table test of
// its function; the sweep only keeps it from coming back unnoticed.
#include <stdint.h>

#include <cmath>
#include <string>
#include <vector>

#include "gm_arcs.h"
#include "gm_curves.h"
#include "gm_edge_convert.h"
#include "gm_emitters.h"
#include "gm_cs.h"
#include "gm_curve_constants_internal.h"
#include "gm_curve_math_internal.h"
#include "gm_curve_testutil.h"
#include "gm_dimtext.h"
#include "gm_eye.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_polypoints.h"
#include "gm_settings.h"
#include "gm_snap.h"
#include "gm_testutil.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

// Fixture whose warnings() list collects the kernel's warning texts; the model and settings tests
// read it.
class GmRobust : public GmKernelTest {};

// ---- drawing inputs ----

// splitmix64: the same sequence on every compiler and architecture.
class Draw {
 public:
  // The whole sequence follows from the seed, so a failing round printed as "#i" replays exactly
  // under the same seed.
  explicit Draw(uint64_t seed) : state_(seed) {}

  // Each call moves the state by a fixed increment, then mixes its bits into the returned value;
  // the output depends only on the state.
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // n must be positive; every caller here passes at least 1, e.g. count(cap) passes cap + 1.
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  // E.g. chance(30) is true for the draws 0..29 of 0..99, so 30 times in 100.
  bool chance(int percent) { return below(100) < percent; }
  // The top 53 bits divided by 2 to the 53rd give a fraction in [0, 1), so the result lies in [lo,
  // hi) and never reaches hi.
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(next() >> 11) / 9007199254740992.0);
  }
  double sign() { return chance(50) ? 1.0 : -1.0; }
  // N is deduced from the array, so callers pass only the pool and every element can be picked.
  template <typename T, int N>
  T pick(const T (&pool)[N]) {
    return pool[below(N)];
  }

  // Offsets around the equal-point tolerance and far below it.
  double tiny() {
    // 1e-300 and 1e-160 square to zero or a subnormal, which exercises products that underflow;
    // 9.9e-6, 1e-5 and 1.1e-5 sit on either side of 1e-5.
    static const double pool[] = {0,    1e-300, 1e-160, 1e-12,  1e-9, 1e-7,
                                  4e-6, 9.9e-6, 1e-5,   1.1e-5, 2e-5};
    return sign() * pick(pool);
  }

  // A coordinate.
  double coord() {
    // Of ten draws, one is zero, two are huge (1e12 exactly or between 1e11 and 1e12), one is tiny
    // and six lie in [-10, 10).
    switch (below(10)) {
      case 0:
        return 0;
      case 1:
        return sign() * 1e12;
      case 2:
        return sign() * uniform(1e11, 1e12);
      case 3:
        return tiny();
      default:
        return uniform(-10, 10);
    }
  }

  // A radius, distance or length: zero, negative, tiny, ordinary or huge.
  double length() {
    // Five in eight draws are ordinary lengths in [0, 10); the other three cases give zero,
    // negative, tiny or plus or minus 1e12.
    switch (below(8)) {
      case 0:
        return 0;
      case 1:
        return -uniform(0, 10);
      case 2:
        return std::fabs(tiny());
      case 3:
        return sign() * 1e12;
      default:
        return uniform(0, 10);
    }
  }

  // An angle near the kernel's thresholds or far outside one turn.
  double angle() {
    // Fifteen special angles; the picked one is also given a random sign.
    static const double special[] = {
        0,        kHalfPi,  kPi,          kTwoPi,       kThreeHalfPi,     kDeg01,          kDeg05,
        kDeg1795, kDeg1799, kDefaultStep, kPi - kDeg05, kHalfPi + kDeg01, kTwoPi + kDeg01, 1e-7,
        3 * kPi};
    // Case 1 moves a special angle by at most 2e-5 * 1e-3 = 2e-8, so it stays just beside the
    // threshold.
    switch (below(8)) {
      case 0:
        return sign() * pick(special);
      case 1:
        return sign() * pick(special) + tiny() * 1e-3;
      case 2:
        // Angles up to 1e12 leave few bits for the fraction of a turn once reduced by 2 pi.
        return sign() * uniform(1e5, 1e12);
      case 3:
        return sign() * 1e12;
      case 4:
        return uniform(-1000, 1000);
      default:
        return uniform(-20, 20);
    }
  }

  // Each coordinate is drawn on its own, so a point may mix zero, tiny and huge parts.
  gm_point point() { return Pt(coord(), coord(), coord()); }

  // p itself, p nudged by tiny offsets, or a point of its own.
  gm_point nearby(const gm_point& p) {
    // One in four returns p itself, one in four p nudged by tiny offsets, one in four a point
    // within 1 per axis, and one in four an unrelated point.
    switch (below(4)) {
      case 0:
        return p;
      case 1:
        return Pt(p.x + tiny(), p.y + tiny(), p.z + tiny());
      case 2:
        return Pt(p.x + uniform(-1, 1), p.y + uniform(-1, 1), p.z + uniform(-1, 1));
      default:
        return point();
    }
  }

  // A point on the line a-b (beyond its ends too), nudged a little.
  gm_point onLine(const gm_point& a, const gm_point& b) {
    // t in [-2, 3) puts the point before a, between the two or beyond b; when a and b coincide
    // every result sits on a plus the nudges.
    const double t = uniform(-2, 3);
    return Pt(a.x + t * (b.x - a.x) + tiny(), a.y + t * (b.y - a.y) + tiny(),
              a.z + t * (b.z - a.z) + tiny());
  }

  // A second point for p that is often degenerate with it.
  gm_point partner(const gm_point& p) { return chance(50) ? nearby(p) : point(); }

  // Draws in the cube are kept only when their length lies in (0.1, 1], so the direction is
  // uniform and the division never uses a tiny length.
  gm_vector unitRandom() {
    for (;;) {
      const gm_vector v = Pt(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
      const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
      if (l > 0.1 && l <= 1) return Pt(v.x / l, v.y / l, v.z / l);
    }
  }

  // The six signed axis directions, equally likely.
  gm_vector axis() {
    static const gm_vector pool[] = {{1, 0, 0},  {0, 1, 0},  {0, 0, 1},
                                     {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    return pick(pool);
  }

  // A direction the line functions accept: unit, sometimes zero.
  gm_vector unit() {
    // One in ten is the zero vector, two in ten an exact axis, one in ten an axis bent by
    // rounding-sized offsets and six in ten a random unit.
    switch (below(10)) {
      case 0:
        return Pt(0, 0, 0);
      case 1:
      case 2:
        return axis();
      case 3: {  // within rounding of an axis
        gm_vector v = axis();
        v.x += 1e-13;
        v.y -= 1e-9;
        // Normalising after the 1e-13 and 1e-9 offsets leaves a unit vector that differs from the
        // axis only in its last digits.
        gm_vector_normalize(&v);
        return v;
      }
      default:
        return unitRandom();
    }
  }

  // Any vector: zero, tiny, unit, ordinary or huge.
  gm_vector vec() {
    // One in eight each is zero, tiny, of length 1e12 or an axis; the other four in eight have
    // components in [-10, 10).
    switch (below(8)) {
      case 0:
        return Pt(0, 0, 0);
      case 1:
        return Pt(tiny(), tiny(), tiny());
      case 2:
        return scale(unitRandom(), sign() * 1e12);
      case 3:
        return axis();
      default:
        return Pt(uniform(-10, 10), uniform(-10, 10), uniform(-10, 10));
    }
  }

  // A vector related to v: v itself, reversed, rescaled, nearly parallel or
  // across it; else one of its own.
  gm_vector relatedTo(const gm_vector& v, bool unitLength) {
    // Set by every case that breaks out of the switch; the default case returns without it.
    gm_vector r;
    // Cases 0 to 3 give v, -v, v nudged by at most 2e-8 per component and the cross product of v
    // with a random unit; cases 4 and 5 give an unrelated vector.
    switch (below(6)) {
      case 0:
        r = v;
        break;
      case 1:
        r = scale(v, -1);
        break;
      case 2:
        r = Pt(v.x + tiny() * 1e-3, v.y + tiny() * 1e-3, v.z + tiny() * 1e-3);
        break;
      case 3: {
        const gm_vector o = unitRandom();
        // The cross product is perpendicular to v, and zero when v is zero.
        gm_vector_crossproduct(&v, &o, &r);
        break;
      }
      default:
        // An unrelated vector skips the normalising and rescaling below.
        return unitLength ? unit() : vec();
    }
    // Unit requests are normalised in place and the return code is not checked; otherwise 30 in
    // 100 results are rescaled by a factor in [-1000, 1000).
    if (unitLength)
      gm_vector_normalize(&r);
    else if (chance(30))
      r = scale(r, uniform(-1e3, 1e3));
    return r;
  }

  // A count around the small limits and up to cap.
  int count(int cap) {
    // Case 0 gives -1 to -3, case 1 gives 0 to 3, case 2 gives cap itself and the rest give 0 to
    // cap; cap must not be negative.
    switch (below(6)) {
      case 0:
        return -below(3) - 1;
      case 1:
        return below(4);
      case 2:
        return cap;
      default:
        return below(cap + 1);
    }
  }

 private:
  // The only state, so copying a Draw forks an identical sequence.
  uint64_t state_;
};

// ---- checks ----

bool finite(double v) { return std::isfinite(v); }
// True only when all three coordinates are neither infinite nor a non-number.
bool finite(const gm_point& p) { return finite(p.x) && finite(p.y) && finite(p.z); }
// Checks all 16 elements of the 4 x 4 matrix, not only the rotation part.
bool finite(const gm_cs& cs) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!finite(cs.m[r][c])) return false;
  return true;
}

// True when code equals any listed value; an empty list accepts nothing.
bool oneOf(int code, std::initializer_list<int> allowed) {
  for (int a : allowed)
    if (code == a) return true;
  return false;
}

// Seventeen significant digits are enough to give back the same double when read in again, so a
// printed input replays exactly.
std::string num(double v) {
  char buf[40];
  snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Each point is printed in parentheses with a trailing space, so the list can be followed directly
// by num().
std::string pts(std::initializer_list<gm_point> ps) {
  std::string s;
  for (const gm_point& p : ps) {
    char buf[100];
    snprintf(buf, sizeof buf, "(%.17g,%.17g,%.17g) ", p.x, p.y, p.z);
    s += buf;
  }
  return s;
}

// Rows end in "; " and elements within a row are separated by commas.
std::string csText(const gm_cs& cs) {
  std::string s;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) s += num(cs.m[r][c]) + (c == 3 ? "; " : ",");
  return s;
}

// A point list with room for `room` points and a guard behind it that no
// function may touch.
class Buffer {
 public:
  // A negative room counts as 0; room_ is declared before p_, so it is already set when p_ is
  // sized from it, and every slot, guard included, starts as the canary.
  explicit Buffer(int room) : room_(room > 0 ? room : 0), p_(room_ + kGuard, kCanary) {}
  gm_point* data() { return p_.data(); }
  // Checks the kGuard points just past the room.
  bool guardIntact() const {
    for (int i = room_; i < room_ + kGuard; ++i)
      if (p_[i].x != kCanary.x || p_[i].y != kCanary.y || p_[i].z != kCanary.z) return false;
    return true;
  }
  // Reads no further than room_, even when n is larger, so the guard never counts as output.
  bool finiteUpTo(int n) const {
    for (int i = 0; i < n && i < room_; ++i)
      if (!finite(p_[i])) return false;
    return true;
  }
  // The points not written keep the canary; those written are finite.
  bool untouchedFrom(int n) const {
    // A negative n checks the whole room; only x is compared, the canary's x being a value no
    // written point is expected to hold.
    for (int i = n < 0 ? 0 : n; i < room_; ++i)
      if (p_[i].x != kCanary.x) return false;
    return true;
  }

 private:
  // Eight canary points past the room catch writes that run a little long.
  static constexpr int kGuard = 8;
  static const gm_point kCanary;
  int room_;
  std::vector<gm_point> p_;
};
// All three values are binary fractions, so they are stored exactly and the equality tests need no
// tolerance.
const gm_point Buffer::kCanary = {-7777.25, 1234.5, -0.125};

// The room the step-driven arcs need: floor(2 pi / step) + 5, the step
// taken as pi/8 when it is at most 0.1 degree.
int arcRoom(double step) {
  // E.g. step 0.01 is above 0.1 degree, so room = floor(628.3) + 5 = 633; step 1e12 gives floor of
  // almost 0, so 0 + 5 = 5.
  const double s = step <= kDeg01 ? kDefaultStep : step;
  return static_cast<int>(std::floor(kTwoPi / s)) + 5;
}

// The pool holds zero, a negative step, the default, values on both sides of 0.1 degree, and steps
// of a quarter turn, a half turn and more than a turn.
double drawStep(Draw& d) {
  static const double pool[] = {
      0,   -1, kDefaultStep, kDefaultStep + kDeg05 * 0.99, kDeg01, kDeg01 * 1.0001, 0.01, kHalfPi,
      kPi, 10, 1e12};
  // Seven in ten draws come from the pool, the rest from [0.002, 2).
  return d.chance(70) ? d.pick(pool) : d.uniform(0.002, 2);
}

// The tests and sweeps each pass an offset from this seed to their Draw.
const uint64_t kSeed = 20240611;

// ---- vectors and points ----

void sweepVectorsAndPoints(uint64_t seed, int rounds) {
  // Every round draws from one sequence, so round i's inputs depend on all the rounds before it
  // and reproduce only with the same round count before it.
  Draw d(seed);
  for (int i = 0; i < rounds; ++i) {
    // q is half the time coincident with or near p, which exercises the zero-length cases.
    const gm_point p = d.point(), q = d.partner(p);
    const gm_vector a = d.vec(), b = d.relatedTo(a, false), u = d.unit(), ur = d.relatedTo(u, true);
    // The tolerance is half the time an angle, possibly huge or negative, and half the time a tiny
    // offset.
    const double ang = d.angle(), len = d.length(), tol = d.chance(50) ? d.angle() : d.tiny();
    // The input text goes out with every failed assertion, so the failing round can be rebuilt
    // from the log alone.
    const std::string in = "#" + std::to_string(i) + " " + pts({p, q, a, b, u, ur}) + num(ang) +
                           " " + num(len) + " " + num(tol);
    gm_vector out;

    // The returned length must be a non-negative number and the written unit vector finite, even
    // for coincident points.
    const double l = gm_unitvector_build(&p, &q, &out);
    ASSERT_TRUE(finite(l) && l >= 0 && finite(out)) << in;
    const double lxy = gm_unitvector_build_xy(&p, &q, &out);
    // The xy variant must also leave the z component at exactly zero.
    ASSERT_TRUE(finite(lxy) && lxy >= 0 && finite(out) && out.z == 0) << in;

    // The arc cosine of -1 is the full-precision pi, a little above the
    // kernel's truncated one.
    const double a1 = gm_unitvector_angle(&u, &ur);
    ASSERT_TRUE(a1 >= 0 && a1 <= kFullPi) << in;
    const double a2 = gm_vector_angle(&a, &b);
    ASSERT_TRUE(a2 >= 0 && a2 <= kFullPi) << in;
    // An angle measured within a plane may run the full turn, so up to 2 pi.
    const double a3 = gm_vector_angle_at_plane(&a, &u, &ur);
    ASSERT_TRUE(a3 >= 0 && a3 <= kTwoPi) << in;

    // The predicates must answer 0 or 1 for any tolerance, negative and huge ones too.
    ASSERT_TRUE(oneOf(gm_vector_are_parallel(&a, &b, tol), {0, 1})) << in;
    ASSERT_TRUE(oneOf(gm_vector_are_perpendicular(&a, &b, tol), {0, 1})) << in;
    ASSERT_TRUE(oneOf(gm_vector_are_against(&a, &b, tol), {0, 1})) << in;
    ASSERT_TRUE(oneOf(gm_vector_is_vertical(&a, tol), {0, 1})) << in;
    ASSERT_TRUE(oneOf(gm_vector_is_horizontal(&a, tol), {0, 1})) << in;

    gm_vector_copy(&out, &a);
    ASSERT_TRUE(finite(out)) << in;
    gm_point_copy(&out, &p);
    ASSERT_TRUE(finite(out)) << in;
    // Normalising copies may fail with -1 on vectors they cannot scale, yet out must still be
    // finite.
    ASSERT_TRUE(oneOf(gm_vector_normalcopy(&out, &a), {0, -1}) && finite(out)) << in;
    ASSERT_TRUE(oneOf(gm_vector_normalcopy_xy(&out, &a), {0, -1}) && finite(out)) << in;
    gm_vector_negacopy(&out, &a);
    ASSERT_TRUE(finite(out)) << in;
    // set_len works in place, so out is reset to a before each such call.
    out = a;
    ASSERT_TRUE(oneOf(gm_vector_set_len(&out, len), {0, -1}) && finite(out)) << in;
    out = b;
    ASSERT_TRUE(oneOf(gm_vector_normalize(&out), {0, -1}) && finite(out)) << in;
    ASSERT_TRUE(oneOf(gm_vector_normalized_midway(&a, &b, &out), {0, -1}) && finite(out)) << in;
    gm_vector_default_normal(&a, &out);
    ASSERT_TRUE(finite(out)) << in;

    ASSERT_TRUE(finite(gm_vector_dotproduct(&a, &b))) << in;
    gm_vector_crossproduct(&a, &b, &out);
    ASSERT_TRUE(finite(out)) << in;
    gm_vector_crossproduct_normalized(&a, &b, &out);
    ASSERT_TRUE(finite(out)) << in;

    // Angles up to 1e12 applied in turn about three axes; the point must stay finite.
    gm_point r = p;
    gm_point_rotate_by_x(&r, ang);
    gm_point_rotate_by_y(&r, ang);
    gm_point_rotate_by_z(&r, ang);
    ASSERT_TRUE(finite(r)) << in;

    gm_point_copy_xy(&out, &p);
    ASSERT_TRUE(finite(out)) << in;
    gm_point_copy_mid(&out, &p, &q);
    ASSERT_TRUE(finite(out)) << in;
    gm_point_copy_sum(&out, &p, &q);
    ASSERT_TRUE(finite(out)) << in;
    gm_point_move_v(&out, &p, &a, len);
    ASSERT_TRUE(finite(out)) << in;
    gm_point_move_unitv(&out, &p, &u, len);
    ASSERT_TRUE(finite(out)) << in;
    gm_point_move_p(&out, &p, &q, len);
    ASSERT_TRUE(finite(out)) << in;
    // Sorting swaps the two points so that the lower z comes first; coincident z values are
    // accepted either way.
    gm_point lo = p, hi = q;
    gm_point_sort_by_z(&lo, &hi);
    ASSERT_TRUE(finite(lo) && finite(hi) && lo.z <= hi.z) << in;
  }
}

// ---- coordinate systems and eyes ----

gm_cs drawSystem(Draw& d) {
  // Left unset here; every case fills it before returning.
  gm_cs cs;
  // One in four each: built from axes, arbitrary, nearly singular or the identity.
  switch (d.below(4)) {
    case 0: {  // from axes, often degenerate ones
      const gm_point o = d.point();
      const gm_vector x = d.vec(), y = d.relatedTo(x, false), z = d.vec();
      // Exactly one of the three axes is passed as null in each draw.
      const int missing = d.below(3);
      // Starting from the identity gives the matrix defined contents before gm_cs_init runs.
      gm_cs_identity(&cs);
      gm_cs_init(&cs, &o, missing == 0 ? nullptr : &x, missing == 1 ? nullptr : &y,
                 missing == 2 ? nullptr : &z);
      return cs;
    }
    case 1: {  // any matrix, rows and columns often repeated or zero
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) cs.m[r][c] = d.chance(30) ? 0 : d.coord();
      // Copies one row over another, or over itself, to make rows repeat.
      if (d.chance(30))
        for (int c = 0; c < 4; ++c) cs.m[d.below(4)][c] = cs.m[d.below(4)][c];
      // Zeroes one column in every row.
      if (d.chance(30))
        for (int r = 0; r < 4; ++r) cs.m[r][d.below(4)] = 0;
      return cs;
    }
    case 2: {  // nearly singular: pivots about the 1e-10 limit
      static const double pivots[] = {0, 1e-11, 1e-10, 1.0000001e-10, 1e-9, 1};
      gm_cs_identity(&cs);
      // The diagonal is set from the pool, so determinants around 1e-40 to 1 arise.
      for (int i = 0; i < 4; ++i) cs.m[i][i] = d.pick(pivots);
      // Three random elements, diagonal ones included, are overwritten so the matrix is not always
      // diagonal.
      for (int k = 0; k < 3; ++k) cs.m[d.below(4)][d.below(4)] = d.coord();
      return cs;
    }
    default:
      gm_cs_identity(&cs);
      return cs;
  }
}

TEST_F(GmRobust, CoordinateSystemsAndEyes) {
  Draw d(kSeed + 1);
  for (int i = 0; i < 2000; ++i) {
    // Two independent systems, so products mix singular and ordinary matrices.
    const gm_cs a = drawSystem(d), b = drawSystem(d);
    const gm_point p = d.point();
    const gm_vector v = d.vec(), up = d.relatedTo(v, false);
    const std::string in =
        "#" + std::to_string(i) + " a " + csText(a) + " b " + csText(b) + pts({p, v, up});
    gm_cs out;
    gm_point o;

    gm_cs_multiply(&a, &b, &out);
    ASSERT_TRUE(finite(out)) << in;
    gm_cs_copy(&out, &a);
    ASSERT_TRUE(finite(out)) << in;
    // out is reset first, so the finite check below holds even when the inversion fails and
    // returns -1.
    gm_cs_identity(&out);
    const int inv = gm_cs_inverse(&a, &out);
    ASSERT_TRUE(oneOf(inv, {0, -1}) && finite(out)) << in;

    // The point and vector transforms are expected to return 0 for any matrix, singular ones
    // included.
    ASSERT_EQ(gm_point_trans_to_cs(&p, &a, &o), 0) << in;
    ASSERT_TRUE(finite(o)) << in;
    ASSERT_EQ(gm_point_trans_from_cs(&p, &a, &o), 0) << in;
    ASSERT_TRUE(finite(o)) << in;
    ASSERT_EQ(gm_vector_trans_to_cs(&v, &a, &o), 0) << in;
    ASSERT_TRUE(finite(o)) << in;
    ASSERT_EQ(gm_vector_trans_from_cs(&v, &a, &o), 0) << in;
    ASSERT_TRUE(finite(o)) << in;

    // n may be -1 to -3, 0 or up to 8, so the list functions see negative and empty counts too.
    const int n = d.count(8);
    Buffer list(8);
    // All eight points are filled, so finiteUpTo(8) also checks those the calls were not asked to
    // touch.
    for (int k = 0; k < 8; ++k) list.data()[k] = d.point();
    ASSERT_EQ(gm_poly_trans_to_cs(list.data(), n, &a), 0) << in;
    ASSERT_EQ(gm_poly_trans_from_cs(list.data(), n, &a), 0) << in;
    ASSERT_TRUE(list.finiteUpTo(8) && list.guardIntact()) << in << " n " << n;

    out = a;
    gm_cs_set_x(&out, &v);
    // One in five passes a null y axis.
    gm_cs_set_y(&out, d.chance(20) ? nullptr : &up);
    gm_cs_set_z(&out, &p);
    gm_cs_get_origo(&out, &o);
    gm_cs_get_x(&out, &o);
    gm_cs_get_y(&out, &o);
    gm_cs_get_z(&out, &o);
    // A null output pointer must be accepted without a crash.
    gm_cs_get_x(&out, nullptr);
    ASSERT_TRUE(finite(out) && finite(o)) << in;

    gm_eyeinfo eye;
    // The eye is set up from a possibly zero direction, and one in five times without an up
    // vector.
    gm_eyeinfo_init(&eye, &v, d.chance(20) ? nullptr : &up);
    ASSERT_TRUE(finite(eye.dir) && finite(eye.up) && finite(eye.cs)) << in;
    ASSERT_TRUE(oneOf(gm_eyeinfo_pos_in_cs(&eye, &a, &o), {0, -1}) && finite(o)) << in;
  }
}

// ---- lines, segments and distances ----

void sweepLinesAndSegments(uint64_t seed, int rounds) {
  Draw d(seed);
  for (int i = 0; i < rounds; ++i) {
    // Each point is a partner of the one before, so a, b and p often coincide or nearly do.
    const gm_point p = d.point(), q = d.partner(p), a = d.partner(p), b = d.partner(a);
    // Three in ten rounds put c on the line through a and b, the collinear case.
    const gm_point c = d.chance(30) ? d.onLine(a, b) : d.partner(b);
    const gm_point e = d.chance(30) ? d.onLine(a, b) : d.partner(c);
    const gm_vector u = d.unit(), w = d.relatedTo(u, true);
    const double dist = d.length(), ang = d.chance(50) ? d.angle() : d.tiny();
    const double sx = d.length(), sy = d.length(), sz = d.length();
    const std::string in = "#" + std::to_string(i) + " " + pts({p, q, a, b, c, e, u, w}) +
                           num(dist) + " " + num(ang) + " box " + num(sx) + "," + num(sy) + "," +
                           num(sz);
    gm_point x;

    ASSERT_EQ(gm_line_p_nearest_to_p(&p, &u, &q, &x), 0) << in;
    ASSERT_TRUE(finite(x)) << in;
    // Up to four codes are possible; x must be finite whatever the code.
    ASSERT_TRUE(oneOf(gm_line_p_at_dist_from_line(&p, &u, &q, &w, dist, &x), {0, 1, -1, -2})) << in;
    ASSERT_TRUE(finite(x)) << in;
    ASSERT_TRUE(oneOf(gm_line_p_nearest_to_line(&p, &u, &q, &w, &x), {0, -1})) << in;
    ASSERT_TRUE(finite(x)) << in;
    ASSERT_TRUE(oneOf(gm_line_tube_intersection(&p, &u, &q, &w, dist, &x), {0, 1, -1, -2})) << in;
    ASSERT_TRUE(finite(x)) << in;
    ASSERT_TRUE(oneOf(gm_line_plane_intersection(&p, &u, &q, &w, &x), {0, -1})) << in;
    ASSERT_TRUE(finite(x)) << in;
    ASSERT_TRUE(oneOf(gm_line_p_at_dist_from_nearest(&p, &u, &q, dist, &x), {0, -1})) << in;
    ASSERT_TRUE(finite(x)) << in;
    // x starts at p, so it holds numbers even where the call leaves it as it was.
    x = p;
    ASSERT_TRUE(oneOf(gm_line_intersection_xy(&p, &u, &q, &w, &x), {0, -1})) << in;
    ASSERT_TRUE(finite(x)) << in;
    // Half the time the box's z axis is a relative of u, so it may be parallel or perpendicular to
    // the line direction.
    const gm_vector zAxis = d.chance(50) ? d.relatedTo(u, true) : d.unit();
    const int face = gm_line_box_intersection(&p, &w, &q, &u, &zAxis, sx, sy, sz, &x);
    // The face code must be one of plus or minus 1 to 6; zero is never accepted.
    ASSERT_TRUE(face != 0 && face >= -6 && face <= 6) << in << pts({zAxis});
    ASSERT_TRUE(finite(x)) << in << pts({zAxis});

    ASSERT_TRUE(oneOf(gm_lineseg_is_vertical(&a, &b, ang), {0, 1})) << in;
    ASSERT_TRUE(oneOf(gm_lineseg_is_horizontal(&a, &b, ang), {0, 1})) << in;
    ASSERT_TRUE(oneOf(gm_lineseg_p_nearest_to_p(&a, &b, &c, &x), {0, 1, 2, -1})) << in;
    ASSERT_TRUE(finite(x)) << in;
    ASSERT_TRUE(oneOf(gm_lineseg_p_nearest_to_line(&a, &b, &c, &u, &x), {0, 1, 2, -1})) << in;
    ASSERT_TRUE(finite(x)) << in;
    // A point-like cd answers as the nearest point of ab to c.
    ASSERT_TRUE(oneOf(gm_lineseg_p_nearest_to_lineseg(&a, &b, &c, &e, &x), {0, 1, 2, -1})) << in;
    ASSERT_TRUE(finite(x)) << in;
    ASSERT_TRUE(oneOf(gm_lineseg_intersection_xy(&a, &b, &c, &e, &x), {0, 1, 2, -1})) << in;
    ASSERT_TRUE(finite(x)) << in;

    // Every unsigned distance must be a non-negative number, even for zero directions and
    // coincident points.
    const double distances[] = {
        gm_distance(&a, &b),
        gm_distance_xy(&a, &b),
        gm_vector_get_len(&u),
        gm_distance_p_line(&c, &a, &u),
        gm_distance_p_line_xy(&c, &a, &u),
        gm_distance_p_lineseg(&c, &a, &b),
        gm_distance_p_lineseg_xy(&c, &a, &b),
        gm_distance_p_plane(&c, &a, &u),
        gm_distance_lineseg_line(&a, &b, &c, &u),
        gm_distance_lineseg_lineseg(&a, &b, &c, &e),
    };
    for (double v : distances) ASSERT_TRUE(finite(v) && v >= 0) << in << " gives " << num(v);
    // The signed distance may be negative, so only finiteness is checked.
    ASSERT_TRUE(finite(gm_signed_distance_p_plane(&c, &a, &u))) << in;

    const gm_point poly[4] = {a, b, c, e};
    // n from -3 to 4, so the polygon may be empty or claim no points at all.
    const int n = d.count(4);
    const double pd = gm_distance_poly_p(poly, n, &p);
    // A count of zero or less must give -1; any other count a non-negative number.
    ASSERT_TRUE(n <= 0 ? pd == -1 : finite(pd) && pd >= 0) << in << " n " << n;
  }
}

// One picture element of a random edge picture: polylines, circles and
// ellipses with degenerate values, now and then cut short.
void appendElement(Draw& d, std::vector<gm_node>& nodes) {
  // The centre, normal and major axis are drawn even when the element does not use them, which
  // keeps the draw sequence the same for every element kind.
  const gm_point c = d.point();
  const gm_vector n = d.unit(), major = d.vec();
  switch (d.below(4)) {
    case 0: {
      // One to four points; with a single point k is 0, so a lone start is written with no end.
      const int points = d.below(4) + 1;
      gm_point p = c;
      for (int k = 0; k < points; ++k) {
        const short kind = k == 0 ? GM_POLY_START : k == points - 1 ? GM_POLY_END : GM_POLY_POINT;
        nodes.push_back(gmNode(kind, 1, p.x, p.y, p.z));
        // Each next point is a partner, so polyline segments often have zero length.
        p = d.partner(p);
      }
      break;
    }
    case 1:
      nodes.push_back(gmNode(GM_CIRCLE, 1, c.x, c.y, c.z));
      nodes.push_back(gmNode(GM_CIRCLE_NORMAL, 0, n.x, n.y, n.z));
      // The radius may be zero, negative, tiny or 1e12.
      nodes.push_back(gmNode(GM_CIRCLE_RADIUS, 0, d.length()));
      break;
    case 2:
      // An ellipse takes four nodes: centre, normal, major axis, then two angles and a length.
      nodes.push_back(gmNode(GM_ELLIPSE, 1, c.x, c.y, c.z));
      nodes.push_back(gmNode(GM_ELLIPSE_NORMAL, 0, n.x, n.y, n.z));
      nodes.push_back(gmNode(GM_ELLIPSE_AXIS, 0, major.x, major.y, major.z));
      nodes.push_back(gmNode(GM_ELLIPSE_ANGLES, 0, d.angle(), d.angle(), d.length()));
      break;
    default: {
      // A single stray node of a follow-on kind, a header with nothing after it, a colour or kind
      // 0.
      static const short kinds[] = {GM_POLY_POINT, GM_POLY_END, GM_CIRCLE, GM_ELLIPSE, GM_COLOR, 0};
      nodes.push_back(gmNode(d.pick(kinds), 0, c.x, c.y, c.z));
    }
  }
}

// A random edge picture of up to four elements, now and then cut short, in
// nodes; the model record points into it.
gm_model drawPicture(Draw& d, std::vector<gm_node>& nodes) {
  // Zero to four elements, so empty pictures are included.
  const int elements = d.below(5);
  for (int k = 0; k < elements; ++k) appendElement(d, nodes);
  // One in five pictures keeps only a leading 1 to size nodes, which cuts the last element short.
  if (d.chance(20) && !nodes.empty()) nodes.resize(d.below(static_cast<int>(nodes.size())) + 1);
  gm_model m;
  m.nodes = nodes.empty() ? nullptr : nodes.data();
  m.count = static_cast<int>(nodes.size());
  // The record only borrows the vector's storage: nodes must outlive it and it must never be
  // released through the model functions.
  m.capacity = m.count;
  return m;
}

void sweepStrokeOnAnEdgePicture(uint64_t seed, int rounds) {
  Draw d(seed);
  for (int i = 0; i < rounds; ++i) {
    std::vector<gm_node> nodes;
    const gm_model m = drawPicture(d, nodes);
    const gm_point a = d.point(), b = d.partner(a);
    const gm_vector v = d.chance(50) ? d.unit() : d.vec();
    // x starts at the origin, so a call that fails without writing still leaves numbers.
    gm_point x = Pt(0, 0, 0);
    const int rc = gm_edgepic_nearest_intersection_xy(&m, &a, &b, &v, &x);
    ASSERT_TRUE(oneOf(rc, {0, -1}) && finite(x))
        << "#" << i << " " << gmModelText(m) << " stroke " << pts({a, b, v}) << " gives " << rc
        << " " << pts({x});
  }
}

// The four snaps on a random picture, with and without a pick direction.
void sweepSnapping(uint64_t seed, int rounds) {
  Draw d(seed);
  for (int i = 0; i < rounds; ++i) {
    std::vector<gm_node> nodes;
    const gm_model m = drawPicture(d, nodes);
    const gm_point q = d.point();
    const gm_vector r = d.chance(50) ? d.unit() : d.vec(), a = d.vec(), b = d.relatedTo(a, false);
    const std::string in =
        "#" + std::to_string(i) + " " + gmModelText(m) + " pick " + pts({q, r, a, b});
    gm_point x = Pt(0, 0, 0);
    gm_vector dir = Pt(1, 0, 0);
    // Three in ten calls give the nearest-point snap no pick direction; the other snaps always get
    // one.
    const gm_vector* pick = d.chance(30) ? nullptr : &r;
    ASSERT_TRUE(oneOf(gm_edgepic_nearest_point(&m, &q, pick, &x, &dir), {0, -1})) << in;
    ASSERT_TRUE(finite(x) && finite(dir)) << in << " nearest " << pts({x, dir});
    ASSERT_TRUE(oneOf(gm_edgepic_nearest_endpoint(&m, &q, &r, &x, &dir), {0, -1})) << in;
    ASSERT_TRUE(finite(x) && finite(dir)) << in << " end " << pts({x, dir});
    ASSERT_TRUE(oneOf(gm_edgepic_nearest_centerpoint(&m, &q, &r, &x), {0, -1})) << in;
    ASSERT_TRUE(finite(x)) << in << " centre " << pts({x});
    ASSERT_TRUE(oneOf(gm_edgepic_nearest_quadrantpoint(&m, &q, &r, &a, &b, &x), {0, -1})) << in;
    ASSERT_TRUE(finite(x)) << in << " quadrant " << pts({x});
  }
}

// ---- picture runs, emitters' converters and edge-picture conversions ----

// A random run of curve, mesh, face or polyline nodes with degenerate
// values and headers that may lie about their size.
void appendRun(Draw& d, std::vector<gm_node>& nodes) {
  // One in four each: a curve, a mesh, a face, or a picture element.
  const int kind = d.below(4);
  if (kind == 0) {  // a curve: header, start, points and arc points, maybe an end
    // Half the curves have a header, with an attr from 0 to 3.
    if (d.chance(50)) nodes.push_back(gmNode(GM_CURVE, static_cast<short>(d.below(4))));
    gm_point p = d.point();
    nodes.push_back(gmNode(GM_CURVE_START, 1, p.x, p.y, p.z));
    const int points = d.below(5);
    for (int k = 0; k < points; ++k) {
      p = d.partner(p);
      // Arc points are listed twice so they come twice as often, and a start may appear in the
      // middle of a curve.
      const short kinds[] = {GM_CURVE_POINT, GM_CURVE_ARC, GM_CURVE_ARC, GM_CURVE_START};
      nodes.push_back(gmNode(d.pick(kinds), 2, p.x, p.y, p.z));
    }
    p = d.partner(p);
    // One in five curves has no end node.
    if (d.chance(80)) nodes.push_back(gmNode(GM_CURVE_END, 3, p.x, p.y, p.z));
  } else if (kind == 1) {  // a mesh whose header counts may be anything
    // Header counts include -1, 0 and 32767, so a header may claim far more vertices than follow.
    static const short counts[] = {-1, 0, 1, 2, 3, 4, 32767};
    const short rows = d.pick(counts), cols = d.pick(counts);
    // Zero to twelve vertices; with zero nothing is written, not even the first node.
    const int vertices = d.below(13);
    // The four header values ride in the attr of the first four vertices; later vertices get attr
    // 0.
    const short header[4] = {1, rows, cols, static_cast<short>(d.chance(50) ? 0x60 : 0x20)};
    for (int k = 0; k < vertices; ++k) {
      const gm_point p = d.point();
      const short kk = k == 0 ? GM_MESH_FIRST : GM_MESH_MIDDLE;
      nodes.push_back(gmNode(kk, k < 4 ? header[k] : 0, p.x, p.y, p.z));
    }
  } else if (kind == 2) {  // a face, maybe without its end
    gm_point p = d.point();
    // One to five vertices; a single vertex is written as a first node only.
    const int vertices = d.below(5) + 1;
    for (int k = 0; k < vertices; ++k) {
      // The last vertex is marked as last in only four in five faces, leaving the others open.
      const short kk = k == 0                              ? GM_PFACE_FIRST
                       : k == vertices - 1 && d.chance(80) ? GM_PFACE_LAST
                                                           : GM_PFACE_MIDDLE;
      nodes.push_back(gmNode(kk, 1, p.x, p.y, p.z));
      p = d.partner(p);
    }
  } else {
    appendElement(d, nodes);
    if (d.chance(30) && !nodes.empty()) nodes.back().attr = 0x200;  // filled end
  }
}

// Checks the coordinates of each node up to count; kinds and attrs may be anything.
bool finiteModel(const gm_model& m) {
  for (int i = 0; i < m.count; ++i)
    if (!finite(Pt(m.nodes[i].x, m.nodes[i].y, m.nodes[i].z))) return false;
  return true;
}

// Every handler at every node of a random model: it returns one of its
// codes, moves the index on and writes only numbers.
void sweepRunHandlers(uint64_t seed, int rounds) {
  Draw d(seed);
  for (int i = 0; i < rounds; ++i) {
    std::vector<gm_node> nodes;
    // One to four runs in a row, so a handler may read into the next run.
    const int runs = d.below(4) + 1;
    for (int k = 0; k < runs; ++k) appendRun(d, nodes);
    // Cutting to a random length leaves the last run incomplete in one in five models.
    if (d.chance(20) && !nodes.empty()) nodes.resize(d.below(static_cast<int>(nodes.size())) + 1);
    gm_model src;
    // src borrows the vector's storage and must not be released.
    src.nodes = nodes.data();
    src.count = src.capacity = static_cast<int>(nodes.size());
    const std::string in = "#" + std::to_string(i) + " " + gmModelText(src);
    // Seven in ten rounds use the default step, the rest any drawn angle.
    const double step = d.chance(70) ? kDefaultStep : d.angle();
    // Every node is tried as a start, so handlers also begin in the middle of runs.
    for (int at = 0; at < src.count; ++at) {
      gm_model out;
      gm_model_init(&out);
      // asFace is drawn per node, so both output forms are tried.
      const int kind = src.nodes[at].kind, asFace = d.below(2);
      // The calls that take at as a separate argument start one node past it.
      int index = at + 1, rc = 0;
      if (kind == GM_CURVE || kind == GM_CURVE_START) {
        rc = gm_curve_edgepic(&src, &index, &out, step, asFace, gm_equpoint_tolerance(), at);
        // The curve handler must advance the index past at, even on failure.
        ASSERT_TRUE(oneOf(rc, {0, -1}) && index > at) << in << " curve at " << at;
        gm_point* list = nullptr;
        int n = 0;
        short flags = 0;
        // gm_curve_points starts at the node itself.
        index = at;
        const int ok = gm_curve_points(&src, &index, step, &list, &n, &flags);
        // Success must give at least two points and a list, failure no points and a null list.
        ASSERT_TRUE(index > at && (ok ? n >= 2 && list : n == 0 && !list))
            << in << " points at " << at;
        for (int k = 0; k < n; ++k) ASSERT_TRUE(finite(list[k])) << in << " points at " << at;
        // The list is released on both paths; on failure it is null.
        gm_poly_release(list);
      } else if (kind == GM_ELLIPSE) {
        // The index is set to at and passed by address in one expression.
        rc = gm_ellipse_edgepic(&src, &(index = at), &out, step, asFace, at);
        // An ellipse takes exactly four nodes whether or not its parameters make sense.
        ASSERT_TRUE(oneOf(rc, {0, -1}) && index == at + 4) << in << " ellipse at " << at;
      } else if (kind == GM_POLY_START) {
        rc = gm_poly_dxfmodel(&src, &(index = at), &out, asFace);
        ASSERT_TRUE(oneOf(rc, {0, -1}) && index > at) << in << " polyline at " << at;
      } else if (kind == GM_MESH_FIRST) {
        rc = gm_mesh_facemodel(&src, &index, &out, at);
        // Success must move past at; -1 must leave the index at at + 1.
        ASSERT_TRUE(rc == 0 ? index > at : rc == -1 && index == at + 1) << in << " mesh at " << at;
        rc = gm_mesh_surfacemodel(&src, &(index = at), &out, at);
        // The surface handler may leave the index at at only when fewer than four nodes remain
        // from at.
        ASSERT_TRUE(oneOf(rc, {0, -1}) && (index > at || at > src.count - 4))
            << in << " surface at " << at;
      }
      // Whatever the code, nothing written to out may be infinite or a non-number.
      ASSERT_TRUE(finiteModel(out)) << in << " at " << at << " gives " << gmModelText(out);
      gm_model_release(&out);
    }
    // add_normals changes the model, so it works on an owned copy, never on the borrowed nodes.
    gm_model copy;
    gm_model_init(&copy);
    gm_model_append_model(&copy, &src);
    ASSERT_TRUE(oneOf(gm_facemodel_add_normals(&copy), {0})) << in;
    ASSERT_TRUE(finiteModel(copy)) << in;
    gm_model_release(&copy);
  }
}

// The edge-picture conversions on random pictures: codes, and numbers only.
void sweepEdgeConversions(uint64_t seed, int rounds) {
  Draw d(seed);
  for (int i = 0; i < rounds; ++i) {
    std::vector<gm_node> nodes;
    const gm_model picture = drawPicture(d, nodes);
    const std::string in = "#" + std::to_string(i) + " " + gmModelText(picture);
    gm_model m;
    gm_model_init(&m);
    // Conversions change the model in place, so they run on an owned copy of the borrowed picture.
    gm_model_append_model(&m, &picture);
    const int op = d.below(4);
    if (op == 0) {
      ASSERT_TRUE(oneOf(gm_edgepic_to_planpic(&m), {0, -1})) << in;
    } else if (op == 1) {
      gm_edgepic_remove_lines(&m, static_cast<short>(d.below(2)));
    } else if (op == 2) {
      // gm_edgepic_to_polypic is expected to return 0 for any angle, however huge or negative.
      ASSERT_EQ(gm_edgepic_to_polypic(&m, d.angle()), 0) << in;
    } else {
      gm_edgepic_order_by_hidden(&m);
    }
    ASSERT_TRUE(finiteModel(m)) << in << " op " << op << " gives " << gmModelText(m);
    gm_point lo = Pt(0, 0, 0), hi = Pt(0, 0, 0);
    // The box call must succeed, even on an empty picture, and give an ordered, finite box.
    ASSERT_EQ(gm_model_get_bounding_box(&m, &lo, &hi), 0) << in;
    ASSERT_TRUE(finite(lo) && finite(hi) && lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)
        << in << " box " << pts({lo, hi});
    gm_model_release(&m);
  }
}

// ---- dimension texts ----

void sweepDimensionTexts(uint64_t seed, int rounds) {
  Draw d(seed);
  for (int i = 0; i < rounds; ++i) {
    const gm_point p1 = d.point(), p2 = d.partner(p1);
    // Three in ten normals are relatives of the measured direction, so parallel and perpendicular
    // normals come up often.
    const gm_vector n =
        d.chance(30) ? d.relatedTo(Pt(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z), false) : d.vec();
    const double h = d.length(), w = d.length(), a = d.length();
    // Flags from 0 to 63, every combination of the low six bits.
    const short flags = static_cast<short>(d.below(64));
    const double minimum = d.chance(50) ? 1e-5 : d.length();
    const gm_cs cs = drawSystem(d);
    const std::string in = "#" + std::to_string(i) + " " + pts({p1, p2, n}) + num(h) + "," +
                           num(w) + "," + num(a) + " flags " + std::to_string(flags) + " min " +
                           num(minimum);
    gm_dimtext t;
    // Half the calls give a coordinate system, from any of the four kinds, the other half none.
    const int rc =
        gm_locate_dimtext(&p1, &p2, &n, h, w, a, flags, minimum, d.chance(50) ? &cs : nullptr, &t);
    ASSERT_TRUE(oneOf(rc, {0, -1})) << in;
    // Success must give one to three segments, failure none.
    ASSERT_TRUE(rc == 0 ? t.nseg >= 1 && t.nseg <= 3 : t.nseg == 0) << in << " gives " << t.nseg;
    std::vector<gm_point> written = {t.text_pos, t.text_dir, t.text_normal};
    // Every slot is checked, four segments and three arrow points each, used or not.
    for (int k = 0; k < 4; ++k) written.insert(written.end(), {t.seg_start[k], t.seg_end[k]});
    for (int k = 0; k < 3; ++k) written.insert(written.end(), {t.arrow1[k], t.arrow2[k]});
    for (const gm_point& p : written) ASSERT_TRUE(finite(p)) << in << " gives " << pts({p});
    ASSERT_TRUE(finite(t.text_height) && finite(t.text_width) && finite(t.arrow_len)) << in;

    gm_point c[4];
    // The corners must be finite even for a zero normal or negative sizes.
    gm_get_text_corners(&p1, &n, &p2, w, h, flags, &c[0], &c[1], &c[2], &c[3]);
    ASSERT_TRUE(finite(c[0]) && finite(c[1]) && finite(c[2]) && finite(c[3]))
        << in << " corners " << pts({c[0], c[1], c[2], c[3]});
  }
}

// ---- arcs and ellipses ----

gm_ellipse_record drawEllipse(Draw& d) {
  gm_ellipse_record e;
  e.centre = d.point();
  // Seven in ten ellipses get perpendicular unit axes from a normalised cross product; the rest
  // get axes that may be zero or parallel.
  if (d.chance(70)) {
    e.major = d.unitRandom();
    const gm_vector o = d.unitRandom();
    gm_vector_crossproduct_normalized(&e.major, &o, &e.minor);
  } else {
    e.major = d.unit();
    e.minor = d.relatedTo(e.major, true);
  }
  e.a = d.length();
  // b equals a in 30 in 100 draws, a circle; it is zero in 30 in 100 of the rest, about 21 in 100
  // overall.
  e.b = d.chance(30) ? e.a : d.chance(30) ? 0 : d.length();
  return e;
}

// Prints the centre and both axes, then the two radii.
std::string ellipseText(const gm_ellipse_record& e) {
  return pts({e.centre, e.major, e.minor}) + num(e.a) + "," + num(e.b);
}

void sweepArcSolver(uint64_t seed, int rounds) {
  Draw d(seed);
  for (int i = 0; i < rounds; ++i) {
    const gm_point a = d.point(), b = d.partner(a);
    // Four in ten middle points lie on the line a-b, so the three points may be collinear.
    const gm_point m = d.chance(40) ? d.onLine(a, b) : d.partner(a);
    const gm_point k = d.partner(a);
    const std::string in = "#" + std::to_string(i) + " " + pts({a, m, b, k});
    gm_point c;
    gm_vector n;
    ASSERT_TRUE(oneOf(gm_arc_circlecenter(&a, &m, &b, &c, &n), {0, -1})) << in;
    ASSERT_TRUE(finite(c) && finite(n)) << in << " gives " << pts({c, n});
    // The normal output may be null.
    ASSERT_TRUE(oneOf(gm_arc_circlecenter(&a, &m, &b, &c, nullptr), {0, -1})) << in;
    ASSERT_TRUE(oneOf(gm_arc_normal(&a, &m, &b, &n), {0, -1}) && finite(n)) << in;
    // Half the calls leave out the middle point and one in five the known point.
    const gm_point* middle = d.chance(50) ? &m : nullptr;
    const gm_point* known = d.chance(80) ? &k : nullptr;
    ASSERT_TRUE(oneOf(gm_arc_solve_3p(known, &a, middle, &b, &c, &n), {0, -1})) << in;
    ASSERT_TRUE(finite(c) && finite(n)) << in << " gives " << pts({c, n});
  }
}

void sweepEllipses(uint64_t seed, int rounds) {
  Draw d(seed);
  for (int i = 0; i < rounds; ++i) {
    const gm_ellipse_record e1 = drawEllipse(d);
    gm_ellipse_record e2 = drawEllipse(d);
    if (d.chance(50)) {  // parallel axes, as the tangent functions expect
      e2.major = e1.major;
      e2.minor = e1.minor;
    }
    // k is half the time a length, half the time a tiny offset near zero.
    const double ang = d.angle(), k = d.chance(50) ? d.length() : d.tiny();
    const gm_point p = d.chance(50) ? d.partner(e1.centre) : d.point();
    const std::string in = "#" + std::to_string(i) + " e1 " + ellipseText(e1) + " e2 " +
                           ellipseText(e2) + " " + num(ang) + " " + num(k) + " " + pts({p});
    gm_point out = Pt(0, 0, 0);

    gm_ellipse_point_at_polar_angle(&e1, ang, &out);
    ASSERT_TRUE(finite(out)) << in;
    // out is reset first, so a -1 that writes nothing still passes the finite check.
    out = Pt(0, 0, 0);
    ASSERT_TRUE(oneOf(gm_ellipse_point_at_angle(&e1, ang, &out), {0, -1}) && finite(out)) << in;
    // Classification answers 0, 1 or 2 for any point, also on flat or zero ellipses.
    ASSERT_TRUE(oneOf(gm_ellipse_classify_point(&e1, &p), {0, 1, 2})) << in;
    ASSERT_TRUE(finite(gm_ellipse_quadrant_angle(ang, k))) << in;
    ASSERT_TRUE(finite(gm_ellipse_param_of_angle(ang, k))) << in;

    // A flat ellipse (a b = 0) has an infinite radius, and so has one so
    // nearly flat that its radius lies beyond the doubles; never a non-number.
    const double r = gm_ellipse_curvature_radius(e1.a, e1.b, ang);
    ASSERT_TRUE(finite(r) || (std::isinf(r) && std::fabs(e1.a * e1.b) < 1e-200))
        << in << " gives " << num(r);

    gm_point t1 = Pt(0, 0, 0), u1 = t1, t2 = t1, u2 = t1;
    // The four tangent points must be finite whatever the code, so they start at the origin.
    const int rc = gm_ellipse_common_tangent(&e1, &e2, &t1, &u1, &t2, &u2);
    ASSERT_TRUE(oneOf(rc, {0, -1})) << in;
    ASSERT_TRUE(finite(t1) && finite(u1) && finite(t2) && finite(u2))
        << in << " gives " << rc << " " << pts({t1, u1, t2, u2});

    // Half the time t starts near p.
    gm_point t = d.chance(50) ? d.partner(p) : d.point();
    // Half the time t is replaced by a point of e1 at a random polar angle; otherwise that point
    // goes to out and t keeps its value.
    gm_ellipse_point_at_polar_angle(&e1, d.angle(), d.chance(50) ? &t : &out);
    gm_ellipse_tangent_from_point(&e1, &p, &t);
    ASSERT_TRUE(finite(t)) << in;
  }
}

// ---- point lists ----

void sweepCirclesAndArcs(uint64_t seed, int rounds) {
  Draw d(seed);
  for (int i = 0; i < rounds; ++i) {
    const gm_point c = d.point(), s = d.partner(c),
                   e = d.chance(30) ? d.onLine(c, s) : d.partner(s);
    const gm_point m = d.chance(30) ? d.onLine(s, e) : d.partner(s);
    const gm_vector n = d.chance(70) ? d.unit() : d.vec(), first = d.relatedTo(n, false);
    const double r = d.length(), step = drawStep(d);
    // Three in ten rounds use 16 points; the rest may ask for negative, zero or up to 70 points.
    const int count = d.chance(30) ? 16 : d.count(70);
    const std::string in = "#" + std::to_string(i) + " " + pts({c, s, e, m, n, first}) + num(r) +
                           " step " + num(step) + " n " + std::to_string(count);
    {
      // The buffer's room equals count, or 0 when count is negative.
      Buffer out(count);
      gm_poly_circle_xy(&c, r, out.data(), count);
      // The circle must fill exactly count points: finite within, canary after and the guard
      // intact.
      ASSERT_TRUE(out.finiteUpTo(count) && out.untouchedFrom(count) && out.guardIntact()) << in;
    }
    {
      Buffer out(count);
      // Three in ten calls leave out the direction of the first point.
      gm_poly_circle(&c, r, &n, d.chance(30) ? nullptr : &first, out.data(), count);
      ASSERT_TRUE(out.finiteUpTo(count) && out.untouchedFrom(count) && out.guardIntact()) << in;
    }
    {
      // The arc's room follows from the step as in arcRoom.
      const int room = arcRoom(step);
      Buffer out(room);
      const int got = gm_poly_arc(&c, &n, &s, &e, step, out.data());
      // At most room - 2, i.e. floor(2 pi / step) + 3 points, and at least the two end points.
      ASSERT_TRUE(got >= 2 && got <= room - 2) << in << " gives " << got;
      ASSERT_TRUE(out.finiteUpTo(got) && out.untouchedFrom(got) && out.guardIntact()) << in;
    }
    {
      const int room = arcRoom(step);
      Buffer out(room);
      // Three in ten calls leave out the centre and half of them the middle point.
      const gm_point* centre = d.chance(70) ? &c : nullptr;
      const gm_point* middle = d.chance(50) ? &m : nullptr;
      const int got = gm_poly_arc_3p(centre, &s, middle, &e, step, out.data());
      ASSERT_TRUE(got >= 2 && got <= room - 2) << in << " gives " << got;
      ASSERT_TRUE(out.finiteUpTo(got) && out.untouchedFrom(got) && out.guardIntact()) << in;
    }
    {
      Buffer out(count);
      // gm_poly_arc_n must write count points exactly and nothing after them.
      gm_poly_arc_n(&c, &n, &s, &e, count, out.data());
      ASSERT_TRUE(out.finiteUpTo(count) && out.untouchedFrom(count) && out.guardIntact()) << in;
    }
    {
      Buffer list(4);
      const gm_point src[4] = {c, s, e, m};
      // k from -3 to 4, so copies of zero and negative lengths are included.
      const int k = d.count(4);
      gm_poly_copy(list.data(), src, k);
      ASSERT_TRUE(list.finiteUpTo(k) && list.untouchedFrom(k) && list.guardIntact()) << in;
      gm_point lo, hi;
      // Even with k of zero or less the box must come back finite and ordered.
      gm_poly_bounding_box(src, k, &lo, &hi);
      ASSERT_TRUE(finite(lo) && finite(hi) && lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)
          << in << " k " << k;
    }
  }
}

void sweepEllipseLists(uint64_t seed, int rounds) {
  Draw d(seed);
  for (int i = 0; i < rounds; ++i) {
    const gm_point c = d.point();
    const gm_vector n = d.chance(70) ? d.unit() : d.vec();
    const gm_vector major = d.chance(50) ? d.relatedTo(n, false) : d.vec();
    // Four in ten arcs start at angle 0.
    const double start = d.chance(40) ? 0 : d.angle();
    // Four in ten end angles are the start plus a drawn angle, so the span itself may be zero,
    // negative or huge.
    const double end = d.chance(40) ? start + d.angle() : d.angle();
    // The ratio may be zero, negative, tiny or 1e12.
    const double ratio = d.length(), step = drawStep(d);
    const int nmax = d.count(70);
    const std::string in = "#" + std::to_string(i) + " " + pts({c, n, major}) + num(start) + " " +
                           num(end) + " ratio " + num(ratio) + " step " + num(step) + " n " +
                           std::to_string(nmax);
    {
      Buffer out(nmax);
      const int got =
          gm_poly_ellipse_nmax(&c, &n, &major, start, end, ratio, step, out.data(), nmax);
      // The count must lie between 0 and nmax, taken as 0 when nmax is negative.
      ASSERT_TRUE(got >= 0 && got <= (nmax > 0 ? nmax : 0)) << in << " gives " << got;
      ASSERT_TRUE(out.finiteUpTo(got) && out.untouchedFrom(got) && out.guardIntact()) << in;
    }
    {
      // gm_poly_ellipse gets no room argument, so at most 64 points may be written and the guard
      // after them must stay intact.
      Buffer out(64);
      const int got = gm_poly_ellipse(&c, &n, &major, start, end, ratio, step, out.data());
      ASSERT_TRUE(got >= 0 && got <= 64) << in << " gives " << got;
      ASSERT_TRUE(out.finiteUpTo(got) && out.untouchedFrom(got) && out.guardIntact()) << in;
    }
    {
      Buffer out(nmax);
      // gm_poly_ellipse_n must fill exactly nmax points.
      gm_poly_ellipse_n(&c, &n, &major, start, end, ratio, nmax, out.data());
      ASSERT_TRUE(out.finiteUpTo(nmax) && out.untouchedFrom(nmax) && out.guardIntact()) << in;
    }
  }
}

// ---- models ----

gm_node drawNode(Draw& d) {
  // Kind 1990 is listed three times and 1995 twice, so they are drawn more often; 0, -1 and both
  // short limits are included.
  static const short kinds[] = {0,    -1,   98,   99,   501,  505,  1001, 1002,  1003,
                                1011, 1014, 1021, 1023, 1990, 1990, 1990, 1991,  1992,
                                1993, 1995, 1995, 1996, 2001, 2611, 2615, 32767, -32768};
  // 0 is listed twice, so zero attrs come up most.
  static const short attrs[] = {0, 0, 1, 2, 4, 8, -1, 0x200, 32767};
  return gmNode(d.pick(kinds), d.pick(attrs), d.coord(), d.coord(), d.coord());
}

// count and capacity consistent, an array exactly when there is room.
bool consistent(const gm_model& m) {
  // A model with no capacity must have no array, and one with capacity must have one.
  return m.count >= 0 && m.count <= m.capacity && (m.capacity == 0) == (m.nodes == nullptr);
}

TEST_F(GmRobust, ModelOperations) {
  Draw d(kSeed + 8);
  for (int round = 0; round < 60; ++round) {
    gm_model m, other;
    gm_model_init(&m);
    gm_model_init(&other);
    // The model starts empty, with one node or with two.
    const int start = d.below(3);  // empty, one node or a few
    for (int k = 0; k < start; ++k) {
      const gm_node n = drawNode(d);
      ASSERT_EQ(gm_model_append_node(&m, &n), 0);
    }
    for (int step = 0; step < 40; ++step) {
      const gm_node node = drawNode(d);
      static const int farIndices[] = {-1, -2, INT_MAX, INT_MIN};
      // Two in ten steps use a far index; the rest range from -1 to count, e.g. -1 to 3 when count
      // is 3, covering one before the start and one past the end.
      const int index = d.chance(20) ? d.pick(farIndices) : d.below(m.count + 2) - 1;
      // Twelve operations; 11 appends a node built with gm_node_init.
      const int op = d.below(12);
      const std::string in = "round " + std::to_string(round) + " step " + std::to_string(step) +
                             " op " + std::to_string(op) + " index " + std::to_string(index) +
                             " count " + std::to_string(m.count);
      int rc = 0;
      switch (op) {
        case 0:
          rc = gm_model_append_node(&m, &node);
          break;
        case 1:
          rc = gm_model_insert_node(&m, index, &node);
          break;
        case 2:
          rc = gm_model_update_node(&m, index, &node);
          break;
        case 3:
          rc = gm_model_delete_node(&m, index);
          break;
        case 4: {
          gm_node got;
          rc = gm_model_get_node(&m, index, &got);
          if (rc != 0) {
            // A failed read must leave got zeroed: kind, attr and x all 0.
            ASSERT_TRUE(got.kind == 0 && got.attr == 0 && got.x == 0) << in;
          }
          break;
        }
        case 5: {
          // Sizes from -1 to INT_MAX, so the reservation may be refused.
          static const int sizes[] = {-1, 0, 1, 10, INT_MAX, INT_MAX - 1};
          rc = gm_model_prealloc(&m, d.pick(sizes));
          break;
        }
        case 6:
          // Appending m to itself doubles it, so such appends stop once m holds 200 nodes.
          rc = m.count < 200 ? gm_model_append_model(&m, d.chance(50) ? &m : &other) : 0;
          break;
        case 7:
          rc = gm_model_append_node(&other, &node);
          break;
        case 8: {
          const int before = m.count;
          gm_model_optimize_order(&m);
          // Optimising the order may drop nodes but never adds any.
          ASSERT_LE(m.count, before) << in;
          break;
        }
        case 9: {
          gm_floatmodel f;
          gm_floatmodel_init(&f);
          const int flags = d.below(2);  // 0x01 reorders, which may drop nodes
          rc = gm_floatmodel_from_model(&f, &m, flags);
          // Without reordering the float model must hold every node; with it, no more than m.
          ASSERT_TRUE(rc != 0 || (flags ? f.count <= m.count : f.count == m.count)) << in;
          gm_model back;
          gm_model_init(&back);
          const int rc2 = gm_floatmodel_to_model(&f, &back);
          // Converting back must always succeed, with the same count and a consistent model.
          ASSERT_TRUE(rc2 == 0 && back.count == f.count && consistent(back)) << in;
          gm_model_release(&back);
          gm_floatmodel_release(&f);
          break;
        }
        case 10:
          // Reset in one in five of these steps, so m is emptied now and then.
          if (d.chance(20)) gm_model_reset(&m);
          break;
        default: {
          gm_node n;
          gm_node_init(&n, node.kind, node.attr, node.x, node.y, node.z);
          rc = gm_model_append_node(&m, &n);
        }
      }
      // Every model function here answers 0, -1 or -2.
      ASSERT_TRUE(oneOf(rc, {0, -1, -2})) << in << " gives " << rc;
      ASSERT_TRUE(consistent(m) && consistent(other)) << in;
    }
    gm_model_release(&m);
    gm_model_release(&other);
    // Release must leave the model empty, with no array and zero capacity.
    ASSERT_TRUE(m.nodes == nullptr && m.count == 0 && m.capacity == 0);
  }
  // Only the absurd reservations may have failed, and they said so.
  for (const std::string& w : warnings()) EXPECT_EQ(w, "Out of memory");
}

TEST_F(GmRobust, PointBlocksAndTheRing) {
  Draw d(kSeed + 9);
  for (int i = 0; i < 300; ++i) {
    // n may be negative, zero or up to 50.
    const int n = d.count(50);
    gm_point* block = gm_poly_alloc(n);
    // The allocation gives null exactly when the size is zero or less.
    ASSERT_EQ(block == nullptr, n <= 0) << n;
    for (int k = 0; k < n; ++k) block[k] = d.point();
    const int m = d.count(80);
    // Resizing to m, possibly zero or negative, must also give null exactly when m is zero or
    // less.
    block = gm_poly_realloc(block, m);
    ASSERT_EQ(block == nullptr, m <= 0) << m;
    // Writes all m points, so a block shorter than m would spoil memory next to it.
    for (int k = 0; k < m; ++k) block[k] = Pt(k, k, k);
    gm_poly_release(block);
    // One to 64 bytes from a null start, which must give memory.
    void* bytes = gm_realloc_mem(nullptr, static_cast<size_t>(d.below(64) + 1));
    ASSERT_NE(bytes, nullptr);
    qb_free_mem(bytes);
    // gm_point_t returns a pointer to a point built from the three coordinates; it must be finite.
    const gm_point* t = gm_point_t(d.coord(), d.coord(), d.coord());
    ASSERT_TRUE(finite(*t));
  }
  // Releasing null must be accepted.
  gm_poly_release(nullptr);
  gm_debug_show_allocation_info();
}

// ---- settings ----

TEST_F(GmRobust, ToleranceRecordsRoundTrip) {
  Draw d(kSeed + 10);
  for (int i = 0; i < 300; ++i) {
    gm_tolerances in;
    // Tolerances may be zero, negative or huge; they must come back exactly as set.
    in.equpoint = d.length();
    in.equangle = d.angle();
    in.planeside = d.length();
    in.shadow = d.length();
    // The reserved fields get random values that must not survive: get gives 0 in reserved[0] and
    // reserved[3].
    for (double& r : in.reserved) r = d.coord();
    gm_tolerances_set(&in);
    gm_tolerances out;
    ASSERT_EQ(gm_tolerances_get(&out), 0);
    ASSERT_TRUE(out.equpoint == in.equpoint && out.equangle == in.equangle &&
                out.planeside == in.planeside && out.shadow == in.shadow && out.reserved[0] == 0 &&
                out.reserved[3] == 0)
        << "#" << i;
    // The single-value accessors must agree with the record just set.
    ASSERT_EQ(gm_equpoint_tolerance(), in.equpoint);
    ASSERT_EQ(gm_equangle_tolerance_rad(), in.equangle);
  }
  // Setting from null must be accepted, while getting into null gives -1.
  gm_tolerances_set(nullptr);
  ASSERT_EQ(gm_tolerances_get(nullptr), -1);
  // With the callback in place even the message-box mode stays quiet.
  gm_warningmode_set(1);
  // A null message is recorded as an empty string, as the expected list shows.
  gm_warning("one");
  gm_warning(nullptr);
  EXPECT_EQ(warnings(), (std::vector<std::string>{"one", ""}));
}

// ---- the sweeps under the default settings ----

TEST_F(GmRobust, VectorsAndPoints) { sweepVectorsAndPoints(kSeed, 3000); }
TEST_F(GmRobust, LinesAndSegments) { sweepLinesAndSegments(kSeed + 2, 3000); }
TEST_F(GmRobust, StrokeOnAnEdgePicture) { sweepStrokeOnAnEdgePicture(kSeed + 3, 800); }
TEST_F(GmRobust, Snapping) { sweepSnapping(kSeed + 8, 800); }
TEST_F(GmRobust, RunHandlers) { sweepRunHandlers(kSeed + 10, 800); }
TEST_F(GmRobust, EdgeConversions) { sweepEdgeConversions(kSeed + 11, 1500); }
TEST_F(GmRobust, DimensionTexts) { sweepDimensionTexts(kSeed + 9, 2000); }
TEST_F(GmRobust, ArcSolver) { sweepArcSolver(kSeed + 4, 3000); }
TEST_F(GmRobust, Ellipses) { sweepEllipses(kSeed + 5, 2000); }
TEST_F(GmRobust, CirclesAndArcs) { sweepCirclesAndArcs(kSeed + 6, 1500); }
TEST_F(GmRobust, EllipseLists) { sweepEllipseLists(kSeed + 7, 1500); }

// The same sweeps under tolerances other than the defaults: none at all,
// tiny ones and coarse ones.
TEST_F(GmRobust, UnderOtherTolerances) {
  // Four point tolerances times four angle tolerances, 16 runs of every sweep.
  const double points[] = {0, 1e-12, 0.5, 10};
  const double angles[] = {0, 1e-12, 0.5, 1.5};
  for (double tp : points)
    for (double ta : angles) {
      gm_tolerances t;
      // The current record is read first, so the fields not changed here keep their values.
      gm_tolerances_get(&t);
      t.equpoint = tp;
      t.equangle = ta;
      gm_tolerances_set(&t);
      // Labels every failure in this pass with the two tolerances in use.
      SCOPED_TRACE("point tolerance " + num(tp) + ", angle tolerance " + num(ta));
      // Shorter runs with seeds of their own keep the 16 passes affordable.
      sweepVectorsAndPoints(kSeed + 100, 150);
      sweepLinesAndSegments(kSeed + 102, 150);
      sweepStrokeOnAnEdgePicture(kSeed + 103, 40);
      sweepSnapping(kSeed + 108, 40);
      sweepRunHandlers(kSeed + 110, 40);
      sweepEdgeConversions(kSeed + 111, 60);
      sweepDimensionTexts(kSeed + 109, 100);
      sweepArcSolver(kSeed + 104, 150);
      sweepEllipses(kSeed + 105, 100);
      sweepCirclesAndArcs(kSeed + 106, 75);
      sweepEllipseLists(kSeed + 107, 75);
    }
}

}  // namespace
