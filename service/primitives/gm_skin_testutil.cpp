/*
 * Fixture helpers that append skin runs, meaning a header and then polyline or ellipse profiles,
 * to the source model, and read them back from index 0. A small geometric helper is included for
 * point-to-segment distances.
 */
#include "gm_skin_testutil.h"

#include <cmath>

#include "gm_model.h"
#include "gm_picture.h"
#include "gm_skin.h"
#include "gm_vector.h"

gm_profile *GmSkinRecord::profile(int k) const {
  // The walk follows next k times. A k of 0 or below returns the first profile, and running off
  // the list returns null.
  gm_profile *p = rec.first;
  while (p && k-- > 0) p = p->next;
  return p;
}

void GmSkinTest::header(double profiles, double points, short linetype, short flags) {
  // Profiles and points go in as doubles, so tests can pass fractional or out-of-range values that
  // the read must round or refuse.
  gm_node h = gmNode(GM_SKIN, flags, profiles, linetype, points);
  gm_model_append_node(&src, &h);
}

void GmSkinTest::polyline(const std::vector<gm_point> &pts, short linetype) {
  gm_poly(&src, linetype, pts.data(), static_cast<int>(pts.size()));
}

void GmSkinTest::circle(const gm_point &c, const gm_vector &n, double r, short linetype,
                        double start, double end) {
  gm_vector major;
  // The ellipse's major axis is the default normal of n, set to length r, which makes the ellipse
  // a circle of radius r about c.
  gm_vector_default_normal(&n, &major);
  gm_vector_set_len(&major, r);
  gm_node nodes[4] = {gmNode(GM_ELLIPSE, linetype, c.x, c.y, c.z),
                      gmNode(GM_ELLIPSE_NORMAL, 0, n.x, n.y, n.z),
                      gmNode(GM_ELLIPSE_AXIS, 0, major.x, major.y, major.z),
                      gmNode(GM_ELLIPSE_ANGLES, 0, start, end, 1.0)};
  for (const gm_node &node : nodes) gm_model_append_node(&src, &node);
}

void GmSkinTest::twoCircles(double r2) {
  header(2, 0, 5, 0);
  circle({0, 0, 0}, {0, 0, 1}, 1, 1);
  circle({0, 0, 1}, {0, 0, 1}, r2, 1);
}

int GmSkinTest::read(GmSkinRecord &r, double step, short segments) {
  int index = 0;
  // The run is read in full mode (counting false) with the caller's segment count and step.
  return gm_skinrec_read(&r.rec, &src, &index, segments, step, false);
}

std::vector<gm_point> GmSkinTest::row(int n, double y, double z) {
  std::vector<gm_point> pts;
  for (int i = 0; i < n; ++i) pts.push_back(gm_point{static_cast<double>(i), y, z});
  return pts;
}

double gmSegmentDistance(const gm_point &p, const gm_point &a, const gm_point &b) {
  const gm_vector d = {b.x - a.x, b.y - a.y, b.z - a.z};
  const gm_vector w = {p.x - a.x, p.y - a.y, p.z - a.z};
  const double len2 = d.x * d.x + d.y * d.y + d.z * d.z;
  // t is the projection of p onto the line, as a fraction of a-b. A zero-length segment uses t =
  // 0, giving the distance to a.
  double t = len2 > 0 ? (w.x * d.x + w.y * d.y + w.z * d.z) / len2 : 0;
  // Clamping keeps the nearest point on the segment. For example, p=(2,1,0) with a=(0,0,0) and
  // b=(1,0,0) gives t=2, clamped to 1, so the distance is sqrt(2).
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  const gm_vector e = {w.x - t * d.x, w.y - t * d.y, w.z - t * d.z};
  return std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
}
