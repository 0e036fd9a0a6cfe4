// Skin through profiles: the constructor, the skin record read from the
// node run, and the profiles' point lists, point making, edge directions,
// copies and transforms.
#include <cmath>
#include <new>

#include "gm_cs.h"
#include "gm_model.h"
#include "gm_polypoints.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings.h"
#include "gm_skin.h"
#include "gm_skin_internal.h"
#include "gm_solid_math.h"
#include "gm_vector.h"

using namespace gm_solid;

namespace {

// Rooms reserved by gm_profile_new and, at the least, by gm_profile_copy; also the size of the
// buffer that gm_profile_make_points passes to gm_poly_ellipse_nmax, so a step-driven ellipse has
// at most this many points.
const int kInitialRoom = 100;
// The first room a small list grows to; from this size on, growFor doubles instead.
const int kGrowth = 20;
const int kCountingPoints = 32;
// The largest point count gm_skin stores in its header; larger requests are clamped to it.
const short kMaxStoredPoints = 32000;

// The inclusive range of a signed 16-bit field; a NaN fails both comparisons and so is refused.
bool fitsShort(double v) { return v >= -32768.0 && v <= 32767.0; }

// Room for one more point. The lists grow geometrically, so that a profile
// of many points is not copied over and over.
int growFor(gm_profile *p) {
  // Both lists must have spare room, since points and flags are pushed in step; while they do,
  // nothing is reallocated and the push_back calls after this cannot throw.
  if (p->points.size() < p->points.capacity() && p->flags.size() < p->flags.capacity()) return 0;
  // A list of 5 points gets room for 20, one of 40 gets room for 80.
  const size_t room = p->points.size() < kGrowth ? kGrowth : p->points.size() * 2;
  return gm_profile_reserve(p, static_cast<int>(room));
}

// Takes nodes from the start node through the first GM_POLY_END, each as a corner point; the start
// node's attr gives the line type. Running off the model leaves *index at the count and the points
// read so far in the profile.
int readPolyline(gm_profile *p, const gm_model *src, int *index) {
  int i = *index;
  p->kind = 0;
  p->linetype = src->nodes[i].attr;
  for (;; ++i) {
    if (i >= src->count) {
      *index = src->count;
      return kRefused;
    }
    const gm_node &node = src->nodes[i];
    if (gm_profile_append_point(p, nodePoint(node), GM_SKIN_CORNER) != 0) return kOutOfMemory;
    if (node.kind == GM_POLY_END) break;
  }
  *index = i + 1;
  const double t2 = gmContractTolerances().point2;
  // Closed when the first and last points lie within the point tolerance (compared squared).
  p->closed = gm_curve::dist2(p->points.front(), p->points.back()) < t2;
  // Defaults only; for a lone profile gm_skinrec_read replaces them through
  // gm_profile_centre_normal.
  p->centre = p->points.front();
  p->normal = pt(0, 0, 1);
  return 0;
}

// An ellipse takes four nodes: centre (attr is the line type), normal, axis, then start, end and
// ratio in x, y and z. No points are made here; gm_profile_make_points makes them later.
int readEllipse(gm_profile *p, const gm_model *src, int *index, double angleTol) {
  const int i = *index;
  *index = i + 4;
  if (src->count < i + 4) {
    *index = src->count;
    return kRefused;
  }
  const gm_node *run = src->nodes + i;
  p->kind = 1;
  p->centre = nodePoint(run[0]);
  p->linetype = run[0].attr;
  p->normal = nodePoint(run[1]);
  p->axis = nodePoint(run[2]);
  p->start = run[3].x;
  p->end = run[3].y;
  p->ratio = run[3].z;
  p->sweep = p->end - p->start;
  // Wraps the sweep into one turn: start 5, end 1 gives -4 + 2π, about 2.28.
  if (p->sweep < 0) p->sweep += GM_2PI;
  // The negated test also refuses a NaN sweep; start equal to end gives 0 and is refused, so a
  // full ellipse must span its turn in start and end.
  if (!(p->sweep >= angleTol)) return kRefused;
  if (p->sweep > GM_2PI - angleTol) p->closed = 1;
  return 0;
}

// Points of the arc through a, m and b: the list without its ends.
int appendArcPoints(gm_profile *p, const gm_point &a, const gm_point &m, const gm_point &b,
                    double step) {
  std::vector<gm_point> list;
  int count = 0;
  // Up to three tries, halving the step each time, until the arc has at least three points; if all
  // tries fail, nothing is appended.
  for (double s = step, tries = 0; tries < 3 && count < 3; s /= 2, ++tries) {
    if (!makeList(list, arcRoom(s))) return kOutOfMemory;
    count = gm_poly_arc_3p(nullptr, &a, &m, &b, s, list.data());
  }
  // The ends are skipped because a is the point already appended and b is appended as the next
  // plain node.
  for (int k = 1; k < count - 1; ++k)
    if (gm_profile_append_point(p, list[k], GM_SKIN_ARC) != 0) return kOutOfMemory;
  return 0;
}

// A curve may begin with a GM_CURVE node whose bit 0x01 marks it closed; the next node then gives
// the line type. Each GM_CURVE_ARC node is the middle point of an arc through its neighbouring
// nodes.
int readCurve(gm_profile *p, const gm_model *src, int *index, double step) {
  int i = *index;
  if (src->nodes[i].kind == GM_CURVE) {
    p->closed = src->nodes[i].attr & 0x01;
    ++i;
  }
  if (i >= src->count) {
    *index = src->count;
    return kRefused;
  }
  p->kind = 0;
  p->linetype = src->nodes[i].attr;
  int pending = GM_SKIN_CORNER;
  for (;; ++i) {
    if (i >= src->count) {
      *index = src->count;
      return kRefused;
    }
    const gm_node &node = src->nodes[i];
    if (node.kind == GM_CURVE_ARC) {
      if (i + 1 >= src->count) {
        *index = src->count;
        return kRefused;
      }
      // Bit 0x01 makes the point before the arc tangent, bit 0x02 the point after it; the pending
      // flag is used by the next plain node only.
      if (p->count() > 0 && (node.attr & 0x01)) p->flags.back() = GM_SKIN_TANGENT;
      if (node.attr & 0x02) pending = GM_SKIN_TANGENT;
      const int r = appendArcPoints(p, nodePoint(src->nodes[i - 1]), nodePoint(node),
                                    nodePoint(src->nodes[i + 1]), step);
      if (r != 0) return r;
    } else {
      if (gm_profile_append_point(p, nodePoint(node), pending) != 0) return kOutOfMemory;
      pending = GM_SKIN_CORNER;
      if (node.kind == GM_CURVE_END) break;
    }
  }
  *index = i + 1;
  const double t2 = gmContractTolerances().point2;
  const double d2 = gm_curve::dist2(p->points.front(), p->points.back());
  // A closed curve whose ends are apart gets its first point again, flagged as inserted; an open
  // one whose ends meet is marked closed.
  if (p->closed && d2 > t2) {
    const gm_point first = p->points.front();
    if (gm_profile_append_point(p, first, GM_SKIN_INSERTED) != 0) return kOutOfMemory;
  } else if (!p->closed && d2 < t2) {
    p->closed = 1;
  }
  p->centre = p->points.front();
  p->normal = pt(0, 0, 1);
  return 0;
}

// The header of a plain skin: -1 for values beyond their 16-bit fields.
int readHeader(gm_skinrec *rec, const gm_node &h) {
  // Adding 0.1 before flooring takes values a little below a whole number up to it: 2.95 reads as
  // 3, 2.85 as 2.
  const double count = std::floor(h.x + 0.1), type = std::floor(h.y + 0.1),
               points = std::floor(h.z + 0.1);
  if (!fitsShort(count) || !fitsShort(type) || !fitsShort(points)) return kRefused;
  rec->profiles = static_cast<short>(count);
  rec->linetype = static_cast<short>(type);
  // A negative or zero point count means the count is chosen automatically.
  rec->requested = points < 0 ? 0 : static_cast<int>(points);
  rec->n = rec->requested;
  rec->automatic = rec->requested <= 0;
  rec->flags = h.attr;
  return 0;
}

// Profiles are linked at the tail as they are read; one that fails to read is freed, but one
// refused after linking stays in the list for gm_skinrec_release.
int readProfiles(gm_skinrec *rec, const gm_model *src, int *index) {
  double largestSweep = 0;
  for (int k = 0; k < rec->profiles; ++k) {
    gm_profile *p = gm_profile_new();
    if (!p) return kOutOfMemory;
    const int r = gm_profile_read(p, src, index, rec->step);
    if (r != 0) {
      gm_profile_free(p);
      return r;
    }
    p->previous = gm_skinrec_last_profile(rec);
    (p->previous ? p->previous->next : rec->first) = p;
    if (p->kind == 0) {
      if (p->count() > kSkinMaxPoints) return kRefused;
      rec->hasPointProfiles = true;
      if (p->count() > rec->maxPoints) rec->maxPoints = p->count();
      // A minPoints of 0 stands for no point profile seen yet.
      if (rec->minPoints == 0 || p->count() < rec->minPoints) rec->minPoints = p->count();
    } else {
      rec->hasEllipses = true;
      if (rec->automatic && p->sweep > largestSweep) largestSweep = p->sweep;
    }
  }
  if (rec->automatic && rec->hasEllipses) {
    // A full turn at a step of 2π/16 gives ceil(16) + 1 = 17 points; a step of 0 makes n infinite
    // or NaN and is refused.
    const double n = std::ceil(largestSweep / rec->step) + 1.0;
    if (!(n <= kSkinMaxPoints)) return kRefused;  // also a step of 0
    rec->n = n < 2 ? 2 : static_cast<int>(n);
  }
  // The count is raised to the longest point profile and to at least 2, so a requested count can
  // only grow here.
  if (rec->maxPoints > rec->n) rec->n = rec->maxPoints;
  if (rec->n < 2) rec->n = 2;
  return 0;
}

// Also true for an empty list; gm_skinrec_read calls it only after profiles were read.
bool allEllipses(const gm_skinrec *rec) {
  for (const gm_profile *p = rec->first; p; p = p->next)
    if (p->kind != 1) return false;
  return true;
}

}  // namespace

// Writes only the header node: flags in attr, profile count, line type and clamped point count in
// x, y and z; the profiles' nodes are expected to follow it.
int gm_skin(gm_model *model, short profiles, short points, short linetype, short flags) {
  const short stored = points > kMaxStoredPoints ? kMaxStoredPoints : points;
  gm_node h;
  gm_node_init(&h, GM_SKIN, flags, profiles, linetype, stored);
  gm_model_append_node(model, &h);
  return 0;
}

// Consumes the header and, for a skin with path, its direction node and path, then the profiles;
// *index ends past every node read. In counting mode the profiles are not read and n is fixed at
// 32.
int gm_skinrec_read(gm_skinrec *rec, const gm_model *src, int *index, short segments, double step,
                    bool counting) {
  if (!rec || !src || !index || *index < 0 || *index >= src->count) return kRefused;
  rec->profiles = 0;
  rec->minPoints = rec->maxPoints = rec->requested = rec->n = 0;
  const gm_node &h = src->nodes[*index];
  rec->isPath = h.kind == GM_SKIN_PATH;
  ++*index;
  // At least two nodes must follow the header.
  if (src->count - *index < 2) return kRefused;
  if (rec->isPath) {
    // The direction node holds the flags in attr and the direction in x, y and z; a path skin
    // always has a start and an end profile.
    const gm_node &d = src->nodes[(*index)++];
    rec->profiles = 2;
    rec->linetype = h.attr;
    rec->flags = d.attr;
    rec->pathDirection = nodePoint(d);
    rec->automatic = true;
  } else if (readHeader(rec, h) != 0) {
    return kRefused;
  }
  if (rec->profiles < 1) return kRefused;
  rec->first = nullptr;
  rec->hasEllipses = rec->hasPointProfiles = false;
  rec->step = step;
  rec->segments = segments;
  rec->closedRing = rec->flag(GM_SKIN_CLOSED_RING) != 0;
  if (rec->isPath) {
    rec->path = gm_profile_new();
    if (!rec->path) return kOutOfMemory;
    const int r = gm_profile_read(rec->path, src, index, step);
    if (r != 0) return r;
  }
  if (counting) {
    rec->n = kCountingPoints;
    return 0;
  }
  const int r = readProfiles(rec, src, index);
  if (r != 0) return r;
  // Bending needs the flag, exactly three profiles and all of them ellipses.
  rec->bend = rec->flag(GM_SKIN_BEND) && rec->profiles == 3 && allEllipses(rec);
  // A lone point profile is centred on the mean of its points, which its fan faces are built
  // about.
  if (rec->profiles == 1) gm_profile_centre_normal(rec->first);
  return 0;
}

// Frees the profiles and the path and nulls the pointers, so a second call frees nothing; other
// fields keep their values.
void gm_skinrec_release(gm_skinrec *rec) {
  if (!rec) return;
  for (gm_profile *p = rec->first; p;) {
    gm_profile *next = p->next;
    gm_profile_free(p);
    p = next;
  }
  gm_profile_free(rec->path);
  rec->first = rec->path = nullptr;
  rec->profiles = 0;
}

// Resets every field to its default but the path kind and direction, which survive the reset.
void gm_skinrec_clear(gm_skinrec *rec) {
  gm_skinrec_release(rec);
  const bool isPath = rec->isPath;
  const gm_vector direction = rec->pathDirection;
  *rec = gm_skinrec{};
  rec->isPath = isPath;
  rec->pathDirection = direction;
}

gm_profile *gm_skinrec_last_profile(const gm_skinrec *rec) {
  gm_profile *p = rec ? rec->first : nullptr;
  while (p && p->next) p = p->next;
  return p;
}

// Links a copy at the tail and counts it; on failure nothing is linked and null is returned.
gm_profile *gm_skinrec_append_profile(gm_skinrec *rec, const gm_profile *profile) {
  gm_profile *p = gm_profile_new();
  if (!p) return nullptr;
  if (gm_profile_copy(p, profile) != 0) {
    gm_profile_free(p);
    return nullptr;
  }
  p->previous = gm_skinrec_last_profile(rec);
  (p->previous ? p->previous->next : rec->first) = p;
  ++rec->profiles;
  return p;
}

gm_profile *gm_profile_new() {
  gm_profile *p = new (std::nothrow) gm_profile;
  if (p && gm_profile_reserve(p, kInitialRoom) != 0) {
    delete p;
    return nullptr;
  }
  return p;
}

void gm_profile_free(gm_profile *p) { delete p; }

// Either reserve throwing gives kOutOfMemory; the points may already have been reserved when the
// flags fail.
int gm_profile_reserve(gm_profile *p, int capacity) {
  try {
    p->points.reserve(capacity);
    p->flags.reserve(capacity);
  } catch (const std::exception &) {
    return kOutOfMemory;
  }
  return 0;
}

int gm_profile_append_point(gm_profile *p, const gm_point &point, int flag) {
  if (growFor(p) != 0) return kOutOfMemory;
  p->points.push_back(point);
  p->flags.push_back(static_cast<unsigned char>(flag));
  return 0;
}

int gm_profile_insert_point(gm_profile *p, int index, const gm_point &point, int flag) {
  // An index out of range, the count included, appends instead.
  if (index < 0 || index >= p->count()) return gm_profile_append_point(p, point, flag);
  if (growFor(p) != 0) return kOutOfMemory;
  p->points.insert(p->points.begin() + index, point);
  p->flags.insert(p->flags.begin() + index, static_cast<unsigned char>(flag));
  return 0;
}

int gm_profile_delete_point(gm_profile *p, int index) {
  if (index < 0 || index >= p->count()) return kRefused;
  p->points.erase(p->points.begin() + index);
  p->flags.erase(p->flags.begin() + index);
  return 0;
}

// Clears the point data, the closed mark and the sweep before the reader for the node kind fills
// the rest; an unknown kind is refused.
int gm_profile_read(gm_profile *p, const gm_model *src, int *index, double step) {
  p->points.clear();
  p->flags.clear();
  p->closed = 0;
  p->sweep = 0;
  if (*index < 0 || *index >= src->count) return kRefused;
  switch (src->nodes[*index].kind) {
    case GM_POLY_START:
      return readPolyline(p, src, index);
    case GM_ELLIPSE:
      return readEllipse(p, src, index, gm_equangle_tolerance_rad());
    case GM_CURVE:
    case GM_CURVE_START:
      return readCurve(p, src, index, step);
    default:
      return kRefused;
  }
}

int gm_profile_copy(gm_profile *p, const gm_profile *source) {
  p->points.clear();
  p->flags.clear();
  const int room = source->count() > kInitialRoom ? source->count() : kInitialRoom;
  if (gm_profile_reserve(p, room) != 0) return kOutOfMemory;
  // The copy is unlinked; the caller links it.
  p->next = p->previous = nullptr;
  p->kind = source->kind;
  p->linetype = source->linetype;
  p->closed = source->closed;
  p->centre = source->centre;
  p->normal = source->normal;
  p->axis = source->axis;
  p->start = source->start;
  p->end = source->end;
  p->sweep = source->sweep;
  p->ratio = source->ratio;
  p->points = source->points;  // room reserved above: no throw
  p->flags = source->flags;
  return 0;
}

void gm_profile_trans_to_cs(gm_profile *p, const gm_cs *cs) {
  gm_point_trans_to_cs(&p->centre, cs, &p->centre);
  gm_vector_trans_to_cs(&p->normal, cs, &p->normal);
  // Only an ellipse's axis is moved; point lists are transformed in place.
  if (p->kind == 1) gm_vector_trans_to_cs(&p->axis, cs, &p->axis);
  gm_poly_trans_to_cs(p->points.data(), p->count(), cs);
}

void gm_profile_trans_from_cs(gm_profile *p, const gm_cs *cs) {
  gm_point_trans_from_cs(&p->centre, cs, &p->centre);
  gm_vector_trans_from_cs(&p->normal, cs, &p->normal);
  if (p->kind == 1) gm_vector_trans_from_cs(&p->axis, cs, &p->axis);
  gm_poly_trans_from_cs(p->points.data(), p->count(), cs);
}

void gm_profile_centre_normal(gm_profile *p) {
  if (!p || p->kind != 0 || p->points.empty()) return;
  gm_point sum = pt(0, 0, 0);
  // The mean counts every point, a repeated closing one too: the square of five points with (0,0)
  // twice gives 0.8, 0.8.
  for (const gm_point &q : p->points) sum = add(sum, q);
  p->centre = scale(sum, 1.0 / p->count());
  if (p->count() < 3) return;
  const double cosTol = gmContractTolerances().angleCos;
  gm_vector e0, ei;
  gm_unitvector_build(&p->points[1], &p->points[0], &e0);
  // The normal comes from the first point i whose direction from point 1 is not nearly parallel to
  // that towards point 0; if every point is in line, the normal is left as it was.
  for (int i = 2; i < p->count(); ++i) {
    gm_unitvector_build(&p->points[1], &p->points[i], &ei);
    if (std::fabs(dot(e0, ei)) < cosTol) {
      p->normal = unitCross(e0, ei);
      return;
    }
  }
}

int gm_profile_make_points(gm_profile *p, int n, double step) {
  if (p->kind == 1) {
    std::vector<gm_point> list;
    int count;
    // More than two points asked for gives exactly n points; otherwise the step decides, within
    // kInitialRoom points.
    if (n > 2) {
      if (n > kSkinMaxPoints) return kRefused;
      if (!makeList(list, n + 4)) return kOutOfMemory;
      gm_poly_ellipse_n(&p->centre, &p->normal, &p->axis, p->start, p->end, p->ratio, n,
                        list.data());
      count = n;
    } else {
      if (!makeList(list, kInitialRoom)) return kOutOfMemory;
      count = gm_poly_ellipse_nmax(&p->centre, &p->normal, &p->axis, p->start, p->end, p->ratio,
                                   step, list.data(), kInitialRoom);
      if (count < 2) return kRefused;
    }
    try {
      p->points.assign(list.begin(), list.begin() + count);
      p->flags.assign(count, GM_SKIN_ARC);
    } catch (const std::exception &) {
      p->points.clear();
      p->flags.clear();
      return kOutOfMemory;
    }
    p->flags.front() = p->flags.back() = GM_SKIN_TANGENT;
    return 0;
  }
  // Point profiles keep their points, less any closer than the point tolerance to the one before;
  // n is not used for them.
  const double t = gmContractTolerances().point;
  for (int i = 1; i < p->count();) {
    const double d2 = gm_curve::dist2(p->points[i - 1], p->points[i]);
    const double d = d2 > 1e-10 ? std::sqrt(d2) : 0;
    if (d <= t)
      gm_profile_delete_point(p, i);
    else
      ++i;
  }
  return p->count() < 2 ? kRefused : 0;
}

int gm_profile_edge_directions(const gm_profile *p, gm_vector *out, int capacity) {
  const int n = p->count();
  // The caller's buffer needs n + 1 entries, since an ellipse also writes out[n].
  if (n < 2 || capacity < n + 1) return kRefused;
  for (int k = 0; k < n - 1; ++k) gm_unitvector_build(&p->points[k], &p->points[k + 1], &out[k]);
  // A polyline repeats its last edge direction; an ellipse takes the tangents at its end and start
  // from the normal crossed with the radius there.
  if (p->kind == 0) {
    out[n - 1] = out[n - 2];
  } else {
    out[n - 1] = unitCross(p->normal, sub(p->points[n - 1], p->centre));
    out[n] = unitCross(p->normal, sub(p->points[0], p->centre));
  }
  return 0;
}
