// Skin profile equalisation and bend: every profile brought to the same
// point count n so that point k of one profile joins point k of the next,
// the three-circle bend, and the plane test of a skin record.
#include <cmath>
#include <cstdint>
#include <vector>

#include "gm_arcs.h"
#include "gm_poly_lines.h"
#include "gm_polypoints.h"
#include "gm_primitive_dispatch.h"
#include "gm_skin_internal.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

// Makes the points of every profile with n (ellipses holding points already
// skipped when asked), keeping n, min and max points up to date.
int makeAllPoints(gm_skinrec *rec, bool skipMadeEllipses) {
  rec->minPoints = rec->maxPoints = 0;
  for (gm_profile *p = rec->first; p; p = p->next) {
    const bool made = p->kind == 1 && p->count() >= 2;
    if (!(skipMadeEllipses && made)) {
      const int r = gm_profile_make_points(p, rec->n, rec->step);
      if (r != 0) return r;
      if (p->count() > rec->n) rec->n = p->count();
      if (p->kind == 1 && p->count() < rec->n) return kRefused;
    }
    if (p->kind == 0) {
      if (p->count() > rec->maxPoints) rec->maxPoints = p->count();
      if (rec->minPoints == 0 || p->count() < rec->minPoints) rec->minPoints = p->count();
    }
  }
  return rec->n > kSkinMaxPoints ? kRefused : 0;
}

// The first and last profile, where ellipses, by angle step; n their count.
int makeEndEllipses(gm_skinrec *rec) {
  gm_profile *ends[2] = {rec->first, gm_skinrec_last_profile(rec)};
  if (!ends[0] || !ends[1]) return kRefused;
  for (gm_profile *p : ends) {
    if (p->kind != 1) continue;
    const int r = gm_profile_make_points(p, 0, rec->step);
    if (r != 0) return r;
    if (p->count() > rec->n) rec->n = p->count();
  }
  return 0;
}

// Matches each poorer profile to its richer neighbour, walking away from
// the reference in both directions; every profile must end with n points.
int matchFromReference(gm_skinrec *rec) {
  gm_profile *ref = rec->first;
  for (gm_profile *p = rec->first; p; p = p->next)
    if (p->count() > ref->count()) ref = p;
  if (ref->count() < rec->n && gm_profile_densify(ref, rec->n) != 0) return kRefused;
  for (gm_profile *p = ref->next; p; p = p->next)
    if (p->count() < p->previous->count() && gm_profile_match_points(rec, p->previous, p) != 0)
      return kRefused;
  for (gm_profile *p = ref->previous; p; p = p->previous)
    if (p->count() < p->next->count() && gm_profile_match_points(rec, p->next, p) != 0)
      return kRefused;
  for (const gm_profile *p = rec->first; p; p = p->next)
    if (p->count() != rec->n) return kRefused;
  return 0;
}

double distance(const gm_point &a, const gm_point &b) {
  const double d2 = gm_curve::dist2(a, b);
  return d2 > 1e-10 ? std::sqrt(d2) : 0;
}

}  // namespace

int gm_skinrec_equalize(gm_skinrec *rec) {
  if (!rec->first) return kRefused;
  if (rec->automatic) rec->n = 0;
  if (rec->hasEllipses) {
    if (rec->automatic && makeEndEllipses(rec) != 0) return kRefused;
    if (makeAllPoints(rec, true) != 0) return kRefused;
  } else {
    if (rec->minPoints == 2 && rec->maxPoints == 2 && rec->n == 2) {
      rec->equalized = true;
      return 0;
    }
    if (makeAllPoints(rec, false) != 0) return kRefused;
    if (rec->minPoints == rec->maxPoints && rec->maxPoints == rec->n) {
      rec->equalized = true;
      return 0;
    }
  }
  if (matchFromReference(rec) != 0) return kRefused;
  rec->equalized = true;
  return 0;
}

int gm_profile_densify(gm_profile *p, int n) {
  if (p->count() < 2) return kRefused;
  while (p->count() < n) {
    int longest = 1;
    double best = -1;
    for (int k = 1; k < p->count(); ++k) {
      const double d2 = gm_curve::dist2(p->points[k - 1], p->points[k]);
      if (d2 > best) {
        best = d2;
        longest = k;
      }
    }
    const gm_point m = gm_curve::mid(p->points[longest - 1], p->points[longest]);
    if (gm_profile_insert_point(p, longest, m, GM_SKIN_INSERTED) != 0) return kOutOfMemory;
  }
  return 0;
}

int gm_profile_match_points(const gm_skinrec *, const gm_profile *richer, gm_profile *poorer) {
  const int r = richer->count(), q = poorer->count();
  if (q < 2 || r > kSkinMaxPoints) return kRefused;
  std::vector<int16_t> m;
  try {
    m.resize(q);
  } catch (const std::exception &) {
    return kOutOfMemory;
  }
  m[0] = 0;
  m[q - 1] = static_cast<int16_t>(r - 1);
  int w = r - q + 1;
  for (int i = 1; i <= q - 2; ++i) {
    const int start = m[i - 1] + 1;
    if (start >= w) {
      m[i] = -1;
      break;
    }
    int nearest = start;
    double best = gm_curve::dist2(richer->points[start], poorer->points[i]);
    for (int k = start + 1; k <= w; ++k) {
      const double d2 = gm_curve::dist2(richer->points[k], poorer->points[i]);
      if (d2 < best) {
        best = d2;
        nearest = k;
      }
    }
    m[i] = static_cast<int16_t>(nearest);
    ++w;
  }
  const double t = gmContractTolerances().point;
  int s = 0;
  for (int k = 1; k <= q - 1 && poorer->count() < r; ++k) {
    if (m[k] < 0) break;
    const int g = m[k] - m[k - 1] - 1;
    const int j = k + s;
    const gm_point a = poorer->points[j - 1], b = poorer->points[j];
    const double d = distance(a, b);
    // Each goes directly before b, so the nearest to b is inserted first.
    for (int step = 1; step <= g; ++step) {
      gm_point x = b;
      if (d >= t) gm_point_move_p(&x, &b, &a, d * step / (g + 1));
      if (gm_profile_insert_point(poorer, j, x, GM_SKIN_INSERTED) != 0) return kOutOfMemory;
    }
    s += g;
  }
  return poorer->count() == r ? 0 : kRefused;
}

namespace {

// One of the three arcs of the bend: from A[i] to C[i] about its circle.
struct BendArc {
  std::vector<gm_point> points;
  int count = 0;
};

// Brings the arc to exactly m points; an arc without points becomes m
// copies of the fallback point.
bool fillArc(BendArc &arc, int m, const gm_point &centre, const gm_vector &normal,
             const gm_point &a, const gm_point &c, const gm_point &fallback) {
  if (arc.count == m) return true;
  if (!makeList(arc.points, m > arc.count ? m : arc.count)) return false;
  if (arc.count == 0)
    for (int k = 0; k < m; ++k) arc.points[k] = fallback;
  else
    gm_poly_arc_n(&centre, &normal, &a, &c, m, arc.points.data());
  arc.count = m;
  return true;
}

void freeChain(gm_profile *p) {
  while (p) {
    gm_profile *next = p->next;
    gm_profile_free(p);
    p = next;
  }
}

// The circular profile k of the bend through x0, xh and x1: -1 when no
// circle passes through them, -2 out of memory.
int bendProfile(const gm_profile &b, int n, const gm_point &x0, const gm_point &xh,
                const gm_point &x1, gm_profile **out) {
  gm_point centre;
  gm_vector normal;
  if (gm_arc_circlecenter(&x0, &xh, &x1, &centre, &normal) != 0) return kRefused;
  gm_profile *p = gm_profile_new();
  std::vector<gm_point> pts;
  if (!p || !makeList(pts, n)) {
    gm_profile_free(p);
    return kOutOfMemory;
  }
  p->kind = 1;
  p->linetype = b.linetype;
  p->centre = centre;
  p->normal = normal;
  gm_poly_arc_n(&centre, &normal, &x0, &x1, n, pts.data());
  for (int k = 0; k < n; ++k) {
    const int flag = k == 0 || k == n - 1 ? GM_SKIN_TANGENT : GM_SKIN_ARC;
    if (gm_profile_append_point(p, pts[k], flag) != 0) {
      gm_profile_free(p);
      return kOutOfMemory;
    }
  }
  *out = p;
  return 0;
}

}  // namespace

int gm_skinrec_bend(gm_skinrec *rec) {
  if (!rec->bend) return kRefused;
  gm_profile *a = rec->first, *b = a ? a->next : nullptr, *c = b ? b->next : nullptr;
  const int n = rec->n;
  if (rec->profiles != 3 || !c || a->kind != 1 || b->kind != 1 || c->kind != 1 || a->count() != n ||
      b->count() != n || c->count() != n || n < 1) {
    rec->bend = false;
    return kRefused;
  }
  std::vector<gm_point> centres;
  std::vector<gm_vector> normals;
  std::vector<char> solved;
  try {
    centres.resize(n);
    normals.resize(n);
    solved.resize(n);
  } catch (const std::exception &) {
    return kOutOfMemory;
  }
  for (int i = 0; i < n; ++i)
    solved[i] = gm_arc_circlecenter(&a->points[i], &b->points[i], &c->points[i], &centres[i],
                                    &normals[i]) == 0;
  const int h = n / 2;
  if (!solved[h]) return kRefused;
  const int index[3] = {0, n - 1, h};
  BendArc arcs[3];  // X0, X1, Xh
  const size_t room = static_cast<size_t>(n) + 104 > arcRoom(rec->step)
                          ? static_cast<size_t>(n) + 104
                          : arcRoom(rec->step);
  for (int s = 0; s < 3; ++s) {
    const int i = index[s];
    if (!makeList(arcs[s].points, room)) return kOutOfMemory;
    if (solved[i])
      arcs[s].count = gm_poly_arc(&centres[i], &normals[i], &a->points[i], &c->points[i], rec->step,
                                  arcs[s].points.data());
  }
  int m = arcs[0].count > arcs[1].count ? arcs[0].count : arcs[1].count;
  if (m == 0) m = arcs[2].count;
  if (m <= 3) {
    rec->bend = false;  // nothing to bend: the three profiles stay
    return 0;
  }
  const gm_point fallback[3] = {a->points[0], a->points[n - 1], a->points[h]};
  for (int s = 0; s < 3; ++s) {
    const int i = index[s];
    if (!fillArc(arcs[s], m, centres[i], normals[i], a->points[i], c->points[i], fallback[s]))
      return kOutOfMemory;
  }
  // The new profiles are built apart and linked in only when all of them
  // stand, so a failure leaves the record as it was.
  gm_profile *head = nullptr, *tail = nullptr;
  for (int k = 1; k <= m - 2; ++k) {
    gm_profile *p = nullptr;
    const int r = bendProfile(*b, n, arcs[0].points[k], arcs[2].points[k], arcs[1].points[k], &p);
    if (r != 0) {
      freeChain(head);
      return r;
    }
    p->previous = tail;
    (tail ? tail->next : head) = p;
    tail = p;
  }
  gm_profile_free(b);
  a->next = head;
  head->previous = a;
  tail->next = c;
  c->previous = tail;
  rec->profiles = static_cast<short>(m);
  rec->bend = false;  // applied once
  return 0;
}

namespace {

// The plane of the skin: the first ellipse's, else that of all points. 0, -1
// for fewer than three points (no plane), 1 when they all lie in one line.
int skinPlane(const gm_skinrec *rec, gm_point *origin, gm_vector *normal) {
  for (const gm_profile *p = rec->first; p; p = p->next)
    if (p->kind == 1) {
      *origin = p->centre;
      *normal = unit(p->normal);
      return 0;
    }
  std::vector<gm_point> all;
  try {
    for (const gm_profile *p = rec->first; p; p = p->next)
      all.insert(all.end(), p->points.begin(), p->points.end());
  } catch (const std::exception &) {
    return kRefused;
  }
  if (all.size() < 3) return kRefused;
  return gm_poly_get_plane(all.data(), static_cast<int>(all.size()), origin, normal) == 0 ? 0 : 1;
}

}  // namespace

bool gm_skinrec_is_planar(gm_skinrec *rec) {
  if (rec->planar != 0) return rec->planar == 1;
  gm_point origin;
  gm_vector normal;
  const int plane = skinPlane(rec, &origin, &normal);
  bool planar = plane >= 0;
  const double t = gmContractTolerances().point, cosTol = gmContractTolerances().angleCos;
  for (const gm_profile *p = rec->first; p && plane == 0 && planar; p = p->next) {
    if (p->kind == 1) {
      planar = std::fabs(dot(normal, unit(p->normal))) >= cosTol &&
               std::fabs(dot(sub(p->centre, origin), normal)) <= t;
    } else {
      for (const gm_point &q : p->points)
        if (std::fabs(dot(sub(q, origin), normal)) > t) planar = false;
    }
  }
  rec->planar = planar ? 1 : 2;
  return planar;
}

int gm_skinrec_apply_bend(gm_skinrec *rec) {
  return rec->bend && gm_skinrec_bend(rec) < 0 ? kRefused : 0;
}

int gm_skinrec_prepare(gm_skinrec *rec) {
  if (!rec->equalized && gm_skinrec_equalize(rec) != 0) return kRefused;
  return gm_skinrec_apply_bend(rec);
}
