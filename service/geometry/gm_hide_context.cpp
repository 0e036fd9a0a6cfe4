// Hidden-line removal, first and second stage: the options, creating a
// context (working copy in eye coordinates, curves split into point lists),
// preparing shadow models, and handing the result back.
#include <cmath>
#include <string.h>

#include <new>
#include <vector>

#include "gm_cs.h"
#include "gm_hide.h"
#include "gm_hide_internal.h"
#include "gm_model.h"
#include "gm_node_io.h"
#include "gm_polypoints.h"
#include "qb_memory.h"
#include "gm_settings_state.h"
#include "gm_transform.h"

namespace {

// Capacity of the point buffer, passed to gm_poly_ellipse_nmax as its maximum.
const int kMaxEllipsePoints = 68;

// Only these counts change the circle settings in gm_edgepic_hide_set_default_options. Any other
// count leaves the segments and step as they were.
bool validSegmentCount(short s) { return s == 16 || s == 24 || s == 32 || s == 48 || s == 64; }

// Point list of a curve as split points: line type t (1 for 0), 0 on the last.
void appendPointList(gm_model *out, const gm_point *pts, int n, short t) {
  // A type of 0 is replaced, because readers of the list stop at the first point whose attr is 0.
  const short type = t == 0 ? 1 : t;
  for (int k = 0; k < n; ++k) gmAppend(out, GM_SPLIT_POINT, k == n - 1 ? 0 : type, pts[k]);
}

// Copies the run and follows it with its point list when it can be hidden.
void splitCurves(gm_hide_context *c) {
  gm_model &m = c->model;
  gm_model split = {};
  gm_model_prealloc(&split, m.count);
  int i = 0;
  while (i < m.count) {
    const gm_node &h = m.nodes[i];
    const bool ellipse = h.kind == GM_ELLIPSE, circle = h.kind == GM_CIRCLE;
    if (!ellipse && !circle) {
      gm_model_append_node(&split, &h);
      ++i;
      continue;
    }
    const int run = ellipse ? 4 : 3;
    // A curve of a type that is not compared, or a run cut off at the model's end, is copied
    // without a point list. The copy stops at the model's end.
    if (i > m.count - run || !gmHideCompared(c, h.attr)) {
      for (int k = i; k < i + run && k < m.count; ++k) gm_model_append_node(&split, &m.nodes[k]);
      i += run;
      continue;
    }
    for (int k = i; k < i + run; ++k) gm_model_append_node(&split, &m.nodes[k]);
    const gm_point centre = gmNodePoint(h), normal = gmNodePoint(m.nodes[i + 1]);
    if (ellipse) {
      const gm_point axis = gmNodePoint(m.nodes[i + 2]);
      const gm_node &a = m.nodes[i + 3];
      gm_point pts[kMaxEllipsePoints];
      const int n = gm_poly_ellipse_nmax(&centre, &normal, &axis, a.x, a.y, a.z, c->step, pts,
                                         kMaxEllipsePoints);
      appendPointList(&split, pts, n, h.attr);
    } else {
      // The circle list gets segments + 1 points, and the last is set equal to the first so the
      // list closes. Example: 16 segments give 17 split points.
      std::vector<gm_point> pts(c->segments + 1);
      gm_poly_circle(&centre, m.nodes[i + 2].x, &normal, nullptr, pts.data(), c->segments);
      pts[c->segments] = pts[0];
      appendPointList(&split, pts.data(), c->segments + 1, h.attr);
    }
    i += run;
  }
  gm_model_release(&m);
  m = split;
}

// Box over the nodes 99 and 1001-1003; false when there is none.
bool pictureBox(gm_hide_context *c) {
  bool any = false;
  for (int i = 0; i < c->model.count; ++i) {
    const gm_node &n = c->model.nodes[i];
    // Only split points and kinds from GM_POLY_START to GM_POLY_END count. Curve heads and their
    // data nodes do not.
    if (n.kind != GM_SPLIT_POINT && (n.kind < GM_POLY_START || n.kind > GM_POLY_END)) continue;
    if (!any) {
      c->box_min = c->box_max = gmNodePoint(n);
      any = true;
      continue;
    }
    c->box_min.x = std::fmin(c->box_min.x, n.x);
    c->box_min.y = std::fmin(c->box_min.y, n.y);
    c->box_min.z = std::fmin(c->box_min.z, n.z);
    c->box_max.x = std::fmax(c->box_max.x, n.x);
    c->box_max.y = std::fmax(c->box_max.y, n.y);
    c->box_max.z = std::fmax(c->box_max.z, n.z);
  }
  return any;
}

// Writes the margin-widened box of the face whose box nodes are at boxMin.
void closeBox(gm_model *shadow, int boxMin) {
  // Only x and y are widened; the z range stays as computed from the face point and its vertices.
  if (boxMin < 0) return;
  const double margin = gmSettings().shadowMargin;
  gm_node &lo = shadow->nodes[boxMin], &hi = shadow->nodes[boxMin + 1];
  lo.x -= margin;
  lo.y -= margin;
  hi.x += margin;
  hi.y += margin;
}

}  // namespace

void gmHideContextDestroy(gm_hide_context *c) {
  if (!c) return;
  gm_model_release(&c->model);
  qb_free_mem(c);
}

bool gmHidePlanEye(const gm_eyeinfo *eye) { return eye->dir.z < -0.9999; }

bool gmHideCompared(const gm_hide_context *c, int t) {
  if (t == c->hidden_linetype || t == GM_LT_INVISIBLE || t == GM_LT_NOT_COMPARED) return false;
  if (t == GM_LT_HIDE_INVISIBLE && c->self_mode) return false;
  if (t == GM_LT_HIDDEN && c->owner_id) return false;
  return true;
}

void gm_edgepic_hide_get_default_options(gm_hide_options *options) {
  if (!options) return;
  const gm_settings &k = gmSettings();
  options->hidden_linetype = k.hiddenLineType;
  options->segments = k.circleSegments;
  options->gap = k.gap;
  options->min_length = k.minLength;
}

void gm_edgepic_hide_set_default_options(const gm_hide_options *options) {
  if (!options) return;
  gm_settings &k = gmSettings();
  k.hiddenLineType = options->hidden_linetype;
  k.gap = options->gap;
  k.minLength = options->min_length;
  // The segment count and the step are updated together, so the step always matches the segment
  // count.
  if (validSegmentCount(options->segments)) {
    k.circleSegments = options->segments;
    k.circleStep = GM_2PI / options->segments;
  }
}

gm_hide_context *gm_hide_context_create(const gm_model *edges, const gm_eyeinfo *eye,
                                        const gm_hide_options *options, short owner_id,
                                        short second_owner_id) {
  if (!edges || !eye) return nullptr;
  // The library's heap: a context is handed out to the caller.
  gm_hide_context *c = static_cast<gm_hide_context *>(qb_alloc_mem(sizeof(gm_hide_context)));
  if (!c) return nullptr;
  memset(c, 0, sizeof *c);
  c->owner_id = owner_id;
  c->second_owner_id = second_owner_id;
  gm_hide_options o;
  if (options)
    o = *options;
  else
    gm_edgepic_hide_get_default_options(&o);
  c->hidden_linetype = o.hidden_linetype;
  c->gap = o.gap;
  c->min_length = o.min_length;
  // Example: a minimum length of 2 gives 4.
  c->min_length_sq = o.min_length * o.min_length;
  // A count that is not positive falls back to 16. Other counts are taken as given, without the
  // check used by set_default_options.
  c->segments = o.segments > 0 ? o.segments : 16;
  c->step = GM_2PI / c->segments;

  // A failed copy counts only when edges actually has nodes.
  if (gm_model_append_model(&c->model, edges) != 0 && edges->count > 0) {
    gmHideContextDestroy(c);
    return nullptr;
  }
  c->eye_cs = eye->cs;
  // The same plan flag decides whether gm_edgepic_hide_get_result transforms back. The model is
  // moved into eye coordinates before splitting, so point lists and the box are built in eye
  // coordinates.
  c->plan = gmHidePlanEye(eye) ? 1 : 0;
  if (!c->plan) gm_model_trans_to_cs(&c->model, &c->eye_cs);
  try {
    splitCurves(c);
  } catch (const std::bad_alloc &) {
    gmHideContextDestroy(c);
    return nullptr;
  }
  // A model without polyline nodes or split points gets no context.
  if (!pictureBox(c)) {
    gmHideContextDestroy(c);
    return nullptr;
  }
  c->status = 0;
  return c;
}

gm_hide_context *gm_edgepic_hide_init(const gm_model *edges, const gm_eyeinfo *eye,
                                      const gm_hide_options *options) {
  return gm_hide_context_create(edges, eye, options, 0, 0);
}

// Moves face points, normals and vertices into eye coordinates unless the eye is in plan view.
// Each face box is recomputed from the face point's z and its vertices. This happens only when a
// box-max node directly follows the box-min node.
void gm_edgepic_hide_init_shadow(gm_model *shadow, const gm_eyeinfo *eye) {
  if (!shadow || !eye) return;
  const bool plan = gmHidePlanEye(eye);
  int boxMin = -1;       // the current face's 503 node, when known
  bool haveMax = false;  // its 504 node follows directly
  bool firstVertex = true;
  double faceZ = 0;
  for (int i = 0; i < shadow->count; ++i) {
    gm_node &n = shadow->nodes[i];
    gm_point p = gmNodePoint(n);
    switch (n.kind) {
      case GM_SHADOW_POINT:
        // The previous face's box is widened before the new face resets the box state.
        closeBox(shadow, haveMax ? boxMin : -1);
        if (!plan) gm_point_trans_to_cs(&p, &eye->cs, &p);
        gmSetNodePoint(n, p);
        faceZ = p.z;
        boxMin = -1;
        haveMax = false;
        firstVertex = true;
        break;
      case GM_SHADOW_NORMAL:
        if (!plan) gm_vector_trans_to_cs(&p, &eye->cs, &p);
        gmSetNodePoint(n, p);
        break;
      case GM_SHADOW_BOXMIN:
        boxMin = i;
        break;
      case GM_SHADOW_BOXMAX:
        haveMax = boxMin == i - 1;
        break;
      case GM_SHADOW_VERTEX: {
        if (!plan) gm_point_trans_to_cs(&p, &eye->cs, &p);
        gmSetNodePoint(n, p);
        if (!haveMax) break;
        gm_node &lo = shadow->nodes[boxMin], &hi = shadow->nodes[boxMin + 1];
        // The first vertex seeds the box, and its z range also covers the face point's z.
        if (firstVertex) {
          lo.x = hi.x = p.x;
          lo.y = hi.y = p.y;
          lo.z = std::fmin(p.z, faceZ);
          hi.z = std::fmax(p.z, faceZ);
          firstVertex = false;
        } else {
          lo.x = std::fmin(lo.x, p.x);
          lo.y = std::fmin(lo.y, p.y);
          lo.z = std::fmin(lo.z, p.z);
          hi.x = std::fmax(hi.x, p.x);
          hi.y = std::fmax(hi.y, p.y);
          hi.z = std::fmax(hi.z, p.z);
        }
        break;
      }
      default:
        break;
    }
  }
  closeBox(shadow, haveMax ? boxMin : -1);
}

void gm_edgepic_hide_set_hidden_linetype(gm_hide_context *context, short linetype) {
  if (context) context->hidden_linetype = linetype;
}

short gm_edgepic_hide_get_result(gm_hide_context *context, gm_model *target) {
  if (!context) return -1;
  const int status = context->status;
  // Only status 1 or 2, with a target, writes the result. Target is released first, so its old
  // content is replaced.
  if ((status == 1 || status == 2) && target) {
    gm_hide_context_result(context);
    if (!context->plan) gm_model_trans_from_cs(&context->model, &context->eye_cs);
    gm_model_release(target);
    gm_model_append_model(target, &context->model);
  }
  // The context is destroyed on every path with a non-null context, so the caller must not use it
  // afterwards.
  gmHideContextDestroy(context);
  return static_cast<short>(status);
}
