// Plan polygon models: the area sum, the outer border trace and the removal
// of dummy faces and of faces inside a border.
#include "gm_plan_polymodel.h"

#include <math.h>

#include "gm_curve_math_internal.h"
#include "gm_curve_settings.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_node_io.h"
#include "gm_plan_internal.h"
#include "gm_plan_polygon.h"
#include "gm_poly_lines.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

const int kMaxFacePoints = 99;
const int kMalformed = -1;
const int kOutOfMemory = -2;
// The border list grows by this many points.
const int kBorderGrowth = 50;
// A candidate that turns back by more than 179 degrees along the line.
const double kDeg179 = 3.124139361069847;

bool isClosing(short kind, short opening) { return kind == opening + 2; }

// The length of the run that opens at node `first` and closes with the
// next node of the closing kind; kMalformed when it has no closing node or
// more than 99 points.
int runLength(const gm_model *m, int first) {
  const short opening = m->nodes[first].kind;
  for (int j = first + 1; j < m->count && j - first < kMaxFacePoints; ++j)
    if (isClosing(m->nodes[j].kind, opening)) return j - first + 1;
  return kMalformed;
}

gm_vector unitXy(const gm_point &from, const gm_point &to) {
  gm_vector u;
  gm_unitvector_build_xy(&from, &to, &u);
  return u;
}

// The area of a three-node run from its two sides at the middle point.
double triangleArea(const gm_node *run) {
  const gm_point p0 = gmNodePoint(run[0]), p1 = gmNodePoint(run[1]), p2 = gmNodePoint(run[2]);
  const double a = sqrt(dist2Xy(p0, p1)), b = sqrt(dist2Xy(p2, p1));
  if (a <= tol() || b <= tol()) return 0.0;
  const gm_vector u = unitXy(p1, p0), v = unitXy(p1, p2);
  return 0.5 * a * b * sin(gm_unitvector_angle(&u, &v));
}

int facePoints(const gm_model *m, int first, int count, gm_point *out) {
  for (int i = 0; i < count; ++i) out[i] = gmNodePoint(m->nodes[first + i]);
  return count;
}

// ---- removals

// A face to judge: its points and node range.
struct Face {
  const gm_point *pts;
  int count;
};

bool hasArea(const Face &f) {
  if (f.count < 3) return false;
  gm_vector u;
  const double first = gm_unitvector_build_xy(&f.pts[0], &f.pts[1], &u);
  if (first <= tol()) return false;
  for (int k = 2; k < f.count; ++k)
    if (gm_distance_p_line_xy(&f.pts[k], &f.pts[0], &u) > tol()) return true;
  return false;
}

struct Border {
  const gm_point *pts;
  int n;
};

// Whether the face lies inside the border (a segment or a polygon).
bool insideBorder(const Face &f, const Border &b) {
  if (b.n == 2) {
    const double eps = tol();
    for (int i = 0; i < f.count; ++i) {
      const gm_point &s = f.pts[i], &e = f.pts[(i + 1) % f.count];
      if (gm_distance_p_lineseg_xy(&s, &b.pts[0], &b.pts[1]) <= eps &&
          gm_distance_p_lineseg_xy(&e, &b.pts[0], &b.pts[1]) <= eps)
        return true;
    }
    return false;
  }
  const gm_point mean = gm_poly_mean_xy(f.pts, f.count);
  return gm_poly_point_inside_xy(&mean, b.pts, b.n) != 0;
}

enum Filter { kKeepWithArea, kDropInBorder };

// The nodes of the faces that pass the filter, in *kept; *removed counts
// the others. The model itself is left alone.
int keepFaces(const gm_model *model, Filter filter, const Border &border, gm_model *kept,
              int *removed) {
  *removed = 0;
  *kept = gm_model{};
  if (model->count > 0 && gm_model_prealloc(kept, model->count) != 0) return kOutOfMemory;
  gm_point pts[kMaxFacePoints];
  for (int i = 0; i < model->count;) {
    if (model->nodes[i].kind != GM_PFACE_FIRST) {
      ++i;  // outside a face: dropped
      continue;
    }
    const int count = runLength(model, i);
    if (count == kMalformed) {
      gm_model_release(kept);
      return kMalformed;
    }
    const Face face = {pts, facePoints(model, i, count, pts)};
    const bool keep = filter == kKeepWithArea ? hasArea(face) : !insideBorder(face, border);
    if (keep) {
      for (int k = 0; k < count; ++k) gm_model_append_node(kept, &model->nodes[i + k]);
    } else {
      ++*removed;
    }
    i += count;
  }
  return 0;
}

void replaceNodes(gm_model *model, gm_model *kept) {
  gm_model_release(model);
  *model = *kept;
  *kept = gm_model{};
}

// ---- border trace

struct Trace {
  const gm_model *m;
  gm_point *pts;
  int count;
  int capacity;

  // Appends p (z 0) unless it lies within eps of the last point.
  bool append(const gm_point &p) {
    const gm_point q = make(p.x, p.y, 0.0);
    if (count > 0 && sqrt(dist2Xy(q, pts[count - 1])) < tol()) return true;
    if (count == capacity) {
      gm_point *grown = gm_poly_realloc(pts, capacity + kBorderGrowth);
      if (!grown) return false;
      pts = grown;
      capacity += kBorderGrowth;
    }
    pts[count++] = q;
    return true;
  }
};

bool isFaceNode(short kind) { return kind >= GM_PFACE_FIRST && kind <= GM_PFACE_LAST; }

// The neighbours of node j within its face; false when the face is broken.
bool previousOf(const gm_model *m, int j, int *prev) {
  if (m->nodes[j].kind == GM_PFACE_FIRST) {
    for (int k = j + 1; k < m->count; ++k)
      if (m->nodes[k].kind == GM_PFACE_LAST) return *prev = k, true;
    return false;
  }
  *prev = j - 1;
  return j - 1 >= 0;
}

bool nextOf(const gm_model *m, int j, int *next) {
  if (m->nodes[j].kind == GM_PFACE_LAST) {
    for (int k = j - 1; k >= 0; --k)
      if (m->nodes[k].kind == GM_PFACE_FIRST) return *next = k, true;
    return false;
  }
  *next = j + 1;
  return j + 1 < m->count;
}

int startNode(const gm_model *m) {
  const double eps = tol();
  int best = -1;
  for (int j = 0; j < m->count; ++j) {
    if (!isFaceNode(m->nodes[j].kind)) continue;
    const gm_node &n = m->nodes[j];
    if (best < 0 || n.x < m->nodes[best].x - eps ||
        (fabs(n.x - m->nodes[best].x) < eps && n.y < m->nodes[best].y))
      best = j;
  }
  return best;
}

// The state of one step: the current node, where it came from and how.
struct Step {
  int b, e;
  gm_vector dir, side;
  double lowest;
};

// The turn from dir to the candidate: its angle, negative to the right.
double turnTo(const Step &s, const gm_vector &w) {
  const double angle = gm_unitvector_angle(&s.dir, &w);
  return dot(w, s.side) < 0.0 ? -angle : angle;
}

// Judges candidate node c; keeps it in *best when it turns least.
void consider(const Trace &t, const Step &s, int c, int *best, double *bestTurn) {
  const gm_point pb = gmNodePoint(t.m->nodes[s.b]), pc = gmNodePoint(t.m->nodes[c]);
  if (t.count >= 2 && dist2Xy(pc, t.pts[t.count - 2]) <= tol2()) return;
  if (sqrt(dist2Xy(pb, pc)) < tol()) return;
  const gm_vector w = unitXy(pb, pc);
  const double turn = turnTo(s, w);
  if (fabs(turn) > kDeg179 && gm_distance_p_line_xy(&pc, &pb, &s.dir) <= tol()) return;
  if (turn < s.lowest) return;
  if (*best >= 0 && turn >= *bestTurn) return;
  *best = c;
  *bestTurn = turn;
}

// The next border node from s.b: its index, -1 for none, -2 for a broken
// face.
int nextBorderNode(const Trace &t, const Step &s, double catchDist) {
  int best = -1;
  double bestTurn = 0.0;
  int prev, next;
  if (!previousOf(t.m, s.b, &prev) || !nextOf(t.m, s.b, &next)) return -2;
  if (prev != s.e) consider(t, s, prev, &best, &bestTurn);
  if (next != s.e) consider(t, s, next, &best, &bestTurn);
  const gm_point pb = gmNodePoint(t.m->nodes[s.b]);
  for (int j = 0; j < t.m->count; ++j) {
    if (j == s.b || j == s.e || !isFaceNode(t.m->nodes[j].kind)) continue;
    if (sqrt(dist2Xy(gmNodePoint(t.m->nodes[j]), pb)) >= catchDist) continue;
    if (!previousOf(t.m, j, &prev) || !nextOf(t.m, j, &next)) return -2;
    consider(t, s, prev, &best, &bestTurn);
    consider(t, s, next, &best, &bestTurn);
  }
  return best;
}

// Traces the border into t; true when it closed.
bool traceBorder(Trace &t, double catchDist) {
  const int start = startNode(t.m);
  if (start < 0 || !t.append(gmNodePoint(t.m->nodes[start]))) return false;
  Step s = {start, -1, make(0, -1, 0), make(1, 0, 0), -kHalfPi};
  const int maxSteps = t.m->count + 100;
  for (int step = 0; step < maxSteps; ++step) {
    const int w = nextBorderNode(t, s, catchDist);
    if (w < 0) return false;
    const gm_point pw = gmNodePoint(t.m->nodes[w]);
    if (w == start || dist2Xy(pw, t.pts[0]) < tol2()) return true;
    if (!t.append(pw)) return false;
    s.dir = unitXy(gmNodePoint(t.m->nodes[s.b]), pw);
    s.side = make(-s.dir.y, s.dir.x, 0.0);
    s.e = s.b;
    s.b = w;
    s.lowest = -kPi;
  }
  return false;  // not closed
}

}  // namespace

double gm_polymodel_area_xy(const gm_model *model) {
  if (!model || !model->nodes) return 0.0;
  gm_point pts[kMaxFacePoints];
  double area = 0.0;
  for (int i = 0; i < model->count;) {
    const short kind = model->nodes[i].kind;
    if (kind != GM_POLY_START && kind != GM_PFACE_FIRST) {
      ++i;
      continue;
    }
    if (i + 2 < model->count && isClosing(model->nodes[i + 2].kind, kind)) {
      area += triangleArea(&model->nodes[i]);
      i += 3;
      continue;
    }
    const int count = runLength(model, i);
    if (count == kMalformed) return -1.0;
    area += gm_poly_area_xy(pts, facePoints(model, i, count, pts));
    i += count;
  }
  return area;
}

gm_point *gm_polymodel_border_xy(const gm_model *model, int *count, double catch_dist) {
  if (count) *count = 0;
  if (!model || !count || !model->nodes || model->count < 3) return nullptr;
  Trace t = {model, nullptr, 0, 0};
  const double catchDist = catch_dist > 0.0 ? catch_dist : 100.0 * tol();
  if (!traceBorder(t, catchDist)) {
    gm_poly_release(t.pts);
    return nullptr;
  }
  int n = t.count;
  gm_poly_area_remove_dummy_points_xy(t.pts, &n);
  *count = n;
  return t.pts;
}

int gm_polymodel_remove_dummy_faces_xy(gm_model *model) {
  if (!model) return kMalformed;
  gm_model kept;
  int removed;
  const int code = keepFaces(model, kKeepWithArea, Border{nullptr, 0}, &kept, &removed);
  if (code == 0) replaceNodes(model, &kept);
  return code;
}

int gm_polymodel_remove_faces_in_border_xy(gm_model *model, const gm_point *border, int n) {
  if (!model) return kMalformed;
  if (!border || n < 2) return gm_polymodel_remove_dummy_faces_xy(model);
  gm_model kept;
  int removed;
  const int code = keepFaces(model, kDropInBorder, Border{border, n}, &kept, &removed);
  if (code != 0) return code;
  if (removed == 0) {
    // Nothing lay inside: the faces without an area go instead.
    gm_model_release(&kept);
    return gm_polymodel_remove_dummy_faces_xy(model);
  }
  replaceNodes(model, &kept);
  return 0;
}
