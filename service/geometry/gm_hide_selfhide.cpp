// The self-hiding driver: hides each owner's edges against the faces of all
// other owners, one owner run at a time, and hands the picture back in world
// coordinates.
#include "gm_edge_convert.h"
#include "gm_hide.h"
#include "gm_hide_internal.h"
#include "gm_model.h"
#include "gm_settings_state.h"
#include "gm_transform.h"

namespace {

// State shared across owner runs; finished counts the runs already hidden and appended.
struct Driver {
  gm_model *shadow;
  const gm_eyeinfo *eye;
  gm_model *out;
  short n;
  gm_hide_options options;
  int finished = 0;

  // Hides the collected run of the current owner and appends it.
  void finishRun(gm_model *run, short owner, short second) {
    // Once n runs are done, every later run keeps its hidden pieces as GM_LT_HIDDEN; until then
    // they are invisible and removed below.
    if (n > 0 && finished == n) options.hidden_linetype = GM_LT_HIDDEN;
    const gm_eyeinfo &plan = gmSettings().planEye;
    // The run is in plan coordinates, so each context uses the plan eye; if creation fails the run
    // is appended unhidden.
    gm_hide_context *c = gm_hide_context_create(run, &plan, &options, owner, second);
    if (c) {
      c->self_mode = 1;
      gm_edgepic_hide_cmp(c, shadow);
      gm_edgepic_hide_get_result(c, run);
    }
    if (options.hidden_linetype == GM_LT_INVISIBLE) gm_edgepic_remove_lines(run, GM_LT_INVISIBLE);
    if (!gmHidePlanEye(eye)) gm_model_trans_from_cs(run, &eye->cs);
    gm_model_append_model(out, run);
    gm_model_release(run);
    ++finished;
  }
};

short secondId(const gm_node &marker) {
  short s;
  // Reads the first two bytes stored in marker.x as a 16-bit value, low byte first.
  const unsigned char *x = reinterpret_cast<const unsigned char *>(&marker.x);
  s = static_cast<short>(x[0] | (x[1] << 8));
  return s;
}

}  // namespace

int gm_model_selfhide_edgepic(const gm_model *edges, gm_model *shadow, const gm_eyeinfo *eye,
                              gm_model *out, short n, short hidden_linetype, short segments) {
  if (!edges || !eye || !out) return 0;
  // No faces: the edges are only moved back by the eye and appended.
  if (!shadow || shadow->count == 0) {
    gm_model copy = {};
    gm_model_append_model(&copy, edges);
    if (!gmHidePlanEye(eye)) gm_model_trans_from_cs(&copy, &eye->cs);
    gm_model_append_model(out, &copy);
    gm_model_release(&copy);
    return 0;
  }
  gm_edgepic_hide_init_shadow(shadow, &gmSettings().planEye);

  Driver d{shadow, eye, out, n, {}};
  d.options.hidden_linetype = n > 0 ? static_cast<short>(GM_LT_INVISIBLE) : hidden_linetype;
  d.options.segments = segments;
  d.options.gap = 0.0;
  // Gap 0 lets visible pieces end exactly at the outline.
  d.options.min_length = 100.0 * gmSettings().equPoint;

  gm_model run = {};
  short owner = 0, second = 0;
  // Runs one step past the last node so the final run is flushed. Nodes before the first marker,
  // or under a marker with attr 0, stay in run and join the next owner's run, and are dropped
  // unhidden if none follows.
  for (int i = 0; i <= edges->count; ++i) {
    if (i < edges->count && edges->nodes[i].kind != GM_OWNER_MARKER) {
      gm_model_append_node(&run, &edges->nodes[i]);
      continue;
    }
    if (owner != 0) d.finishRun(&run, owner, second);
    if (i < edges->count) {
      owner = edges->nodes[i].attr;
      second = secondId(edges->nodes[i]);
    }
  }
  gm_model_release(&run);
  // Ordering by hidden type happens only when the final type is GM_LT_HIDDEN, passed in with n at
  // most 0 or reached after n runs.
  if (d.options.hidden_linetype == GM_LT_HIDDEN) gm_edgepic_order_by_hidden(out);
  return 0;
}
