// Face hatching: the walk that rebuilds the model's node list, and the
// hatching of polyfaces and circular faces.
#include "gm_hatch.h"

#include <cmath>
#include <new>
#include <vector>

#include "gm_cs.h"
#include "gm_emitters.h"
#include "gm_lines.h"
#include "gm_lines_internal.h"
#include "gm_model.h"
#include "gm_node_io.h"
#include "gm_picture.h"
#include "gm_settings.h"
#include "gm_settings_state.h"
#include "gm_vector.h"

namespace {

// At most this many crossings are kept per scan line; any further ones on that line are ignored.
const int kMaxCrossings = 30;
// A given direction is used only when its angle to the face normal lies strictly between these
// bounds; otherwise axes falls back to the normal's default normal.
const double kMinAngle = 0.17453292519943278, kMaxAngle = 2.9670597283903573;

// Walks the input model once, writing copied nodes, outlines and hatch lines into list. The failed
// flag is sticky: once it is set every append is skipped, and the caller discards list.
struct Hatcher {
  gm_model list = {};
  bool failed = false;
  const gm_vector *direction;
  double spacing;
  short hatchType, outlineType;
  double tol = gmSettings().equPoint;

  // Copies the node byte for byte (some kinds keep texts in x, y, z).
  void copy(const gm_node &n) {
    if (!failed && gm_model_append_node(&list, &n) != 0) failed = true;
  }
  void add(int kind, int attr, const gm_point &p) {
    if (!failed && gmAppend(&list, kind, attr, p) != 0) failed = true;
  }
  void line(const gm_point &a, const gm_point &b) {
    add(GM_POLY_START, hatchType, a);
    add(GM_POLY_END, 0, b);
  }

  // Hatch direction h and step direction s in the plane of the normal n.
  void axes(const gm_vector &n, gm_vector *h, gm_vector *s) const {
    // n x (n x d) is the in-plane part of the direction reversed, so the hatch runs along the
    // opposite of d.
    bool flattened = false;
    if (direction) {
      const double a = gm_vector_angle(direction, &n);
      if (a > kMinAngle && a < kMaxAngle) {
        gm_vector nd;
        gm_vector_crossproduct(&n, direction, &nd);
        gm_vector_crossproduct(&n, &nd, h);
        flattened = gm_vector_normalize(h) == 0;
      }
    }
    if (!flattened) gm_vector_default_normal(&n, h);
    gm_vector_crossproduct(h, &n, s);
    gm_vector_normalize(s);
  }

  void polyface(const gm_node *v, int n);
  void circle(const gm_point &c, const gm_vector &n, double r);
};

void Hatcher::polyface(const gm_node *v, int n) {
  // Fewer than three vertices or a spacing below tol produce nothing, not even the outline, so the
  // face drops out of the output.
  if (n < 3 || spacing < tol) return;
  if (outlineType != GM_LT_INVISIBLE) {
    for (int k = 0; k < n; ++k)
      add(k == 0 ? GM_POLY_START : GM_POLY_POINT, outlineType, gmNodePoint(v[k]));
    add(GM_POLY_END, 0, gmNodePoint(v[0]));
  }
  if (failed) return;
  gm_model face = {};
  for (int k = 0; k < n; ++k) gm_model_append_node(&face, &v[k]);
  const int r = gm_facemodel_add_normals(&face);
  // The normal counts only when add_normals put exactly one node in front of the n vertices.
  const bool normal = r == 0 && face.count == n + 1 && face.nodes[0].kind == GM_PFACE_NORMAL;
  const gm_vector N = normal ? gmNodePoint(face.nodes[0]) : gm_vector{0, 0, 0};
  // A short copy shows that a node append failed; only that or a -2 sets failed, while a face
  // without a normal is just skipped.
  const bool shortOfMemory = r == -2 || face.count < n;
  gm_model_release(&face);
  if (!normal) {
    failed = failed || shortOfMemory;
    return;
  }
  gm_vector h, s;
  axes(N, &h, &s);
  gm_cs cs;
  const gm_point origin = gmNodePoint(v[0]);
  // s becomes the face system's x axis and h its y axis, so the hatch lines are the lines x =
  // const in that system.
  gm_cs_init(&cs, &origin, &s, nullptr, &N);
  std::vector<gm_point> p;
  try {
    p.resize(n);
  } catch (const std::bad_alloc &) {
    gm_warning("gmArray out of memory (1)");
    failed = true;
    return;
  }
  for (int k = 0; k < n; ++k) {
    const gm_point q = gmNodePoint(v[k]);
    gm_point_trans_to_cs(&q, &cs, &p[k]);
  }
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const gm_point &q : p) {
    x0 = std::fmin(x0, q.x);
    x1 = std::fmax(x1, q.x);
    y0 = std::fmin(y0, q.y);
    y1 = std::fmax(y1, q.y);
  }
  // Worked for a face 10 wide with spacing 2: x runs 0, 2, 4, 6, 8 from x0, and 10 fails x < 9.8,
  // so no line lies on the far side.
  for (double x = x0; x < x1 - spacing / 10; x += spacing) {
    const gm_point a = {x, y0 - 100, 0}, b = {x, y1 + 100, 0};
    gm_point cross[kMaxCrossings];
    double at[kMaxCrossings];
    int found = 0;
    for (int k = 0; k < n; ++k) {
      gm_point x;
      if (gm_lineseg_intersection_xy_ex(&p[k], &p[(k + 1) % n], &a, &b, &x, 0, nullptr, nullptr) !=
          0)
        continue;
      if (found == kMaxCrossings) continue;
      const double d = gm_distance_xy(&a, &x);
      int j = found++;
      while (j > 0 && at[j - 1] > d) {
        at[j] = at[j - 1];
        cross[j] = cross[j - 1];
        --j;
      }
      at[j] = d;
      cross[j] = x;
    }
    // The sorted crossings pair up as enter and leave, so spans 0-1 and 2-3 lie inside; an odd
    // last crossing goes unused, and a span shorter than tol is skipped.
    for (int k = 0; k + 1 < found; k += 2) {
      gm_point u, w;
      gm_point_trans_from_cs(&cross[k], &cs, &u);
      gm_point_trans_from_cs(&cross[k + 1], &cs, &w);
      if (gm_distance(&u, &w) > tol) line(u, w);
    }
  }
}

void Hatcher::circle(const gm_point &c, const gm_vector &n, double r) {
  if (r < tol || spacing < tol) return;
  if (outlineType != GM_LT_INVISIBLE && !failed && gm_circle(&list, outlineType, &c, &n, r) == -2)
    failed = true;
  gm_vector h, s, k;
  axes(n, &h, &s);
  // k = n x h is the step direction: chords run along h at offsets t along k.
  gm_vector_crossproduct(&n, &h, &k);
  gm_vector_normalize(&k);
  // Worked for r = 5 and spacing 2: t takes -3, -1, 1, 3, and 5 fails t < 4.8; the half-widths are
  // 4 and sqrt(24).
  for (double t = spacing - r; t < r - spacing / 10; t += spacing) {
    const double w = std::sqrt(std::fmax(r * r - t * t, 0.0));
    const gm_point m = {c.x + t * k.x, c.y + t * k.y, c.z + t * k.z};
    const gm_point a = {m.x + w * h.x, m.y + w * h.y, m.z + w * h.z};
    const gm_point b = {m.x - w * h.x, m.y - w * h.y, m.z - w * h.z};
    if (2 * w > tol) line(a, b);
  }
}

}  // namespace

int gm_model_hatch_faces(gm_model *model, const gm_vector *direction, double spacing, short key,
                         short hatch_type, short outline_type) {
  if (!model) return -1;
  Hatcher h;
  h.direction = direction;
  h.spacing = spacing;
  h.hatchType = hatch_type;
  h.outlineType = outline_type;
  int i = 0;
  while (i < model->count && !h.failed) {
    const gm_node &n = model->nodes[i];
    if (n.kind == GM_PFACE_FIRST && n.attr == key) {
      int e = i;
      while (e < model->count && model->nodes[e].kind != GM_PFACE_LAST) ++e;
      if (e < model->count) h.polyface(model->nodes + i, e - i + 1);
      i = e + 1;
    } else if (n.kind == 2011 && i + 2 < model->count && model->nodes[i + 1].attr == key) {
      h.circle(gmNodePoint(n), gmNodePoint(model->nodes[i + 1]), model->nodes[i + 2].y);
      i += 3;
    } else {
      h.copy(n);
      ++i;
    }
  }
  if (h.failed) {
    gm_model_release(&h.list);
    return -2;
  }
  // The old model is freed and replaced by list only on success, so a failure leaves the caller's
  // model as it was.
  gm_model_release(model);
  *model = h.list;
  return 0;
}
