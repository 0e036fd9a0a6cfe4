/*
 * Builds eyes for the round-primitive tests and reads edge-picture and shadow models back as
 * polyline lengths, polyline points, occluder vertex counts and face flags. Each reader walks the
 * node list in model order and keys on start, end or shadow-point kinds. The fixture releases both
 * picture models before the base teardown runs.
 */
#include "gm_round_testutil.h"

#include <cmath>

#include "gm_eye.h"
#include "gm_model.h"

namespace gm_round_test {

gm_eyeinfo eyeAlong(double x, double y, double z, const gm_vector *up) {
  gm_eyeinfo e;
  const gm_vector d = {x, y, z};
  gm_eyeinfo_init(&e, &d, up);
  return e;
}

std::vector<int> polylineLengths(const gm_model &m) {
  std::vector<int> lengths;
  for (int i = 0; i < m.count; ++i) {
    if (m.nodes[i].kind != GM_POLY_START) continue;
    // j stops on the end node or at the model's end, so a polyline with no end node counts up to
    // the last node. Setting i = j resumes the scan after it; a start at node 4 with its end at 40
    // gives 37.
    int j = i;
    while (j < m.count && m.nodes[j].kind != GM_POLY_END) ++j;
    lengths.push_back(j - i + 1);
    i = j;
  }
  return lengths;
}

std::vector<gm_point> polylinePoints(const gm_model &m, int first) {
  std::vector<gm_point> points;
  for (int i = first; i < m.count; ++i) {
    points.push_back(gm_point{m.nodes[i].x, m.nodes[i].y, m.nodes[i].z});
    if (m.nodes[i].kind == GM_POLY_END) break;
  }
  return points;
}

std::vector<int> occluderSizes(const gm_model &m) {
  std::vector<int> sizes;
  for (int i = 0; i < m.count; ++i) {
    // A vertex that comes before any shadow point has no face to count into, so it is skipped.
    if (m.nodes[i].kind == GM_SHADOW_POINT)
      sizes.push_back(0);
    else if (m.nodes[i].kind == GM_SHADOW_VERTEX && !sizes.empty())
      ++sizes.back();
  }
  return sizes;
}

std::vector<int> occluderFlags(const gm_model &m) {
  std::vector<int> flags;
  for (int i = 0; i < m.count; ++i)
    if (m.nodes[i].kind == GM_SHADOW_POINT) flags.push_back(m.nodes[i].attr);
  return flags;
}

double distance(const gm_point &a, const gm_point &b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

void RoundTest::TearDown() {
  gm_model_release(&edges);
  gm_model_release(&shadow);
  GmModelTest::TearDown();
}

}  // namespace gm_round_test
