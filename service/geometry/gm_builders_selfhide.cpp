// The self-hidden edge-picture builder: edges and occluders of every
// primitive under its own owner marker, in the eye's view system, handed to
// the self-hiding driver.
#include <cmath>

#include "gm_builders.h"
#include "gm_builders_internal.h"
#include "gm_curves.h"
#include "gm_hide.h"
#include "gm_model.h"
#include "gm_node_io.h"
#include "gm_picture.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings_state.h"
#include "gm_shadow.h"
#include "gm_transform.h"
#include "gm_vector.h"

namespace {

// A ball run is two nodes: a header with the centre and line type, then a node whose x is the
// radius.
const short kBall = 2581;

struct SelfHideWalk {
  const gm_model *src;
  const gm_eyeinfo *eye;  // the eye the walk draws with
  int flags;
  GmBuildParams p;
  // E collects edges and O collects occluders. marker numbers each group in turn.
  gm_model E = {}, O = {};
  short marker = 0;
  short count = 0;
  short hiddenType = GM_LT_HIDDEN;

  // O gets the marker only for groups that have occluders, so plain line groups appear only in E.
  void mark(bool occluders) {
    gm_node m;
    gm_node_init(&m, GM_OWNER_MARKER, ++marker, 0, 0, 0);
    gm_model_append_node(&E, &m);
    if (occluders) gm_model_append_node(&O, &m);
  }

  void selfHideMode(const gm_node &n) {
    // attr 0 makes hidden edges invisible and 1 draws them in the hidden line type. attr 2
    // compares the node's direction with the eye's: an angle below equAngle gives hidden,
    // otherwise invisible. Any other attr is ignored and keeps the count.
    if (n.attr == 0) {
      hiddenType = GM_LT_INVISIBLE;
    } else if (n.attr == 1) {
      hiddenType = GM_LT_HIDDEN;
    } else if (n.attr == 2) {
      const gm_vector d = gmNodePoint(n);
      const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      const gm_vector &e = eye->dir;
      const double el = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
      // A zero-length vector gives c=0, an angle of pi/2. The clamping keeps acos inside its
      // domain.
      double c = len > 0 && el > 0 ? (d.x * e.x + d.y * e.y + d.z * e.z) / (len * el) : 0;
      const double angle = c > 1 ? 0 : c < -1 ? GM_PI : std::acos(c);
      hiddenType = angle < gmSettings().equAngle ? GM_LT_HIDDEN : GM_LT_INVISIBLE;
    } else {
      return;
    }
    // A mode node clears the count that a negative hide_mode set.
    count = 0;
  }

  // The ball's outline across the eye direction and its disc occluder.
  void ball(int &i) {
    const int header = i;
    // i moves past both nodes before the checks, so a truncated ball still makes progress.
    i += 2;
    if (header + 2 > src->count) return;
    // The marker is added even for an invisible ball, which keeps the numbering of E and O in
    // step.
    mark(true);
    const gm_node &h = src->nodes[header];
    if (h.attr == GM_LT_INVISIBLE) return;
    const gm_point c = gmNodePoint(h);
    const double r = src->nodes[header + 1].x;
    // The outline lies in the plane across the eye direction; the disc of the same radius is the
    // occluder.
    gm_circle(&E, h.attr, &c, &eye->dir, r);
    gm_shadow_circle(&O, &c, &eye->dir, r, &eye->dir, p.segments, 0);
  }

  void primitive(int &i) {
    const int before = i;
    mark(true);
    const GmPrimitiveOps *ops = gmFindPrimitive(src->nodes[i].kind);
    if (ops && ops->edgepic) ops->edgepic(src, &i, eye, &E, &O, p.segments, p.step, flags);
    if (i <= before) i = before + 1;
  }

  void walk() {
    int i = 0;
    while (i < src->count) {
      const gm_node &n = src->nodes[i];
      const int kind = n.kind;
      if (kind == GM_FILTER) {
        i = gmBuildSkipFilter(src, i, GM_FILTER_NOT_EDGES, p.mask);
      } else if (kind == GM_SELFHIDE_MODE) {
        selfHideMode(n);
        ++i;
      } else if (kind >= 1001 && kind <= 1973) {
        mark(false);
        // Consecutive plain nodes share one marker.
        while (i < src->count && src->nodes[i].kind >= 1001 && src->nodes[i].kind <= 1973)
          gm_model_append_node(&E, &src->nodes[i++]);
      } else if (kind == GM_CURVE || kind == GM_CURVE_START) {
        mark(false);
        const int start = i++;
        gm_curve_edgepic(src, &i, &E, p.step, 0, gmSettings().equPoint, start);
        if (i <= start) i = start + 1;
      } else if (kind == kBall) {
        ball(i);
      } else if (kind == GM_PFACE_FIRST ||
                 (kind >= GM_PRIMITIVE_FIRST && kind <= GM_PRIMITIVE_LAST)) {
        primitive(i);
      } else {
        ++i;
      }
    }
  }
};

}  // namespace

int gm_model_create_selfhided_edgepic_and_shadow(const gm_model *src, const gm_eyeinfo *eye,
                                                 gm_model *edges, gm_model *shadow, int flags,
                                                 short hide_mode) {
  if (!src || !eye || !edges || src->count <= 0) return 0;
  // In a plan view the eye looks along -z within 0.9999 and the source is walked directly.
  // Otherwise a copy transformed into the eye's coordinate system is walked with the plan eye.
  const bool plan = eye->dir.z < -0.9999;
  gm_model copy = {};
  const gm_model *walked = src;
  const gm_eyeinfo *walkEye = eye;
  if (!plan) {
    gm_model_append_model(&copy, src);
    gm_model_trans_to_cs(&copy, &eye->cs);
    walked = &copy;
    walkEye = &gmSettings().planEye;
  }
  SelfHideWalk w{walked, walkEye, flags, gmBuildParams(flags)};
  // A negative hide_mode sets the count to -hide_mode and makes hidden lines invisible; any other
  // value is the hidden line type.
  if (hide_mode < 0) {
    w.count = static_cast<short>(-hide_mode);
    w.hiddenType = GM_LT_INVISIBLE;
  } else {
    w.hiddenType = hide_mode;
  }
  w.walk();

  if (shadow && w.O.count > 0) {
    gm_model_prealloc(shadow, w.O.count);
    // Occluders are transformed back out of the eye's coordinate system, or not at all in a plan
    // view.
    gm_shadow_trans_from_cs(shadow, &w.O, plan ? nullptr : &eye->cs);
  }
  gm_model_selfhide_edgepic(&w.E, &w.O, eye, edges, w.count, w.hiddenType, w.p.segments);
  // E, O and the copy are released whatever the driver did.
  gm_model_release(&w.E);
  gm_model_release(&w.O);
  gm_model_release(&copy);
  return 0;
}

int gm_model_create_selfhided_edgepic(const gm_model *src, const gm_eyeinfo *eye, gm_model *edges,
                                      int flags, short hide_mode) {
  return gm_model_create_selfhided_edgepic_and_shadow(src, eye, edges, nullptr, flags, hide_mode);
}
