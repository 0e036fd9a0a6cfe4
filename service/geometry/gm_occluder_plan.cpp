// The plan position of a point against the vertex polygon of an occluder
// face: the turning angle of the directions from the point to the vertices,
// summed with pseudo-angles (no trigonometry).
#include <cmath>

#include "gm_settings_state.h"
#include "gm_shadow.h"

namespace {

// One pseudo-angle unit (an eighth of a turn) in radians.
const double kOctant = 0.7853981633974475;
// A step larger than this (150 degrees) may mean the point lies on the edge.
const double kStepOnEdge = 2.6179938779914917;
const double kThreeHalfPi = 4.712388980384685;

// Direction from the point to the vertex, 0 to 2 pi, by the pseudo-angle
// q in [0, 8) of the octant the difference falls into.
double directionAngle(double dx, double dy, double py, double vy) {
  if (std::fabs(dx) < 1e-10) return py > vy ? kThreeHalfPi : GM_HALF_PI;
  const double ax = std::fabs(dx), ay = std::fabs(dy);
  double q;
  if (dx >= 0 && dy >= 0)
    q = dy <= dx ? dy / dx : 2 - dx / dy;
  else if (dx < 0 && dy >= 0)
    q = dy > ax ? 2 + ax / dy : 4 - dy / ax;
  else if (dx < 0)
    q = ax < ay ? 6 - ax / ay : 4 + ay / ax;
  else
    q = dx < ay ? 6 + dx / ay : 8 - ay / dx;
  return q * kOctant;
}

// The point lies on the line of the edge a-b within the shadow margin; an
// edge shorter than the point tolerance in x and y counts as its first end.
bool onEdgeLine(const gm_point &p, const gm_node &a, const gm_node &b, const gm_settings &k) {
  const double ex = b.x - a.x, ey = b.y - a.y;
  const double px = p.x - a.x, py = p.y - a.y;
  if (std::fabs(ex) < k.equPoint && std::fabs(ey) < k.equPoint)
    return px * px + py * py <= k.shadowMargin2;
  const double cross = px * ey - py * ex;
  return cross * cross / (ex * ex + ey * ey) <= k.shadowMargin2;
}

}  // namespace

int gm_nodepoly_point_position_xy(const gm_point *point, const gm_node *nodes, int n, int *next,
                                  int *vertex) {
  if (!point || !nodes || n < 1) return 0;
  const gm_settings &k = gmSettings();
  const gm_point &p = *point;
  double previous = 0, previousStep = 0, sum = 0;
  for (int i = 0; i <= n; ++i) {
    const gm_node &v = nodes[i == n ? 0 : i];
    if (std::fabs(p.x - v.x) < k.shadowMargin && std::fabs(p.y - v.y) < k.shadowMargin) {
      if (next) *next = i + 1;
      if (vertex) *vertex = i == 0 ? n : i;
      return 1;
    }
    const double a = directionAngle(v.x - p.x, v.y - p.y, p.y, v.y);
    if (i >= 1) {
      double d = a - previous;
      if (a > previous && d > GM_PI) d -= GM_2PI;
      if (a < previous && d < -GM_PI) d += GM_2PI;
      if (std::fabs(d) > kStepOnEdge && onEdgeLine(p, nodes[i - 1], v, k)) {
        if (next) *next = i + 1;
        return 1;
      }
      if (i >= 2 && ((d > 0 && previousStep < 0) || (d < 0 && previousStep > 0))) return 0;
      sum += d;
      previousStep = d;
    }
    previous = a;
  }
  return std::fabs(sum) > GM_PI ? 2 : 0;
}

int gm_nodepoly_point_in_area_xy(const gm_point *point, const gm_node *nodes, int n) {
  if (n < 3) return 0;
  return gm_nodepoly_point_position_xy(point, nodes, n, nullptr, nullptr) != 0 ? 1 : 0;
}
