// Dimension-text layout: the text, segments and arrows of a dimension line,
// and the corners of a text's box.
#include "gm_dimtext.h"

#include <string.h>

#include "gm_cs.h"
#include "gm_curve_constants_internal.h"
#include "gm_curve_math_internal.h"
#include "gm_text.h"
#include "gm_vector.h"

using namespace gm_curve;

namespace {

const double kMinArrow = 1e-7;
const double kDeg5 = 0.08726646259971639;  // the line must leave the normal by this
const double kInsideArrowsFactor = 1.4;    // both arrows fit inside above 1.4 arrow lengths

// How the text runs: along the line or across it, as given or turned over
// to read well.
enum TextState { kAlong = 1, kAlongTurned = 2, kAcross = 3, kAcrossTurned = 4 };

// Alignment of an outside text: [beyond p1][inline][state - 1]. A text
// across the line is always inline.
const short kOutsideAlignment[2][2][4] = {{{0, 2, 0, 2}, {8, 10, 5, 17}},   // beyond p2
                                          {{2, 0, 2, 0}, {10, 8, 17, 5}}};  // beyond p1

struct Line {
  gm_point p1, p2;
  gm_vector u;  // unit, p1 towards p2
  gm_vector v;  // unit, u x normal
  double len;
  double lift;  // a tenth of the text height, towards the text's upper side
  bool inlineText;
  TextState state;
};

void arrow(gm_point *tri, const gm_point &tip, const gm_point &base, const gm_vector &v,
           double halfWidth) {
  tri[0] = tip;
  tri[1] = addScaled(base, v, halfWidth);
  tri[2] = addScaled(base, v, -halfWidth);
}

// The text centred between the points, in a gap of the line or above it;
// false, with the record untouched, when it does not fit (even shrunk, where
// that is allowed).
bool centred(const Line &l, double h, double w, double a, short flags, gm_dimtext *out) {
  const double extent = (flags & GM_DIMTEXT_PERPENDICULAR) ? h : w;
  const double needed = (a / 3 + a + h / 6) * 2 + extent;
  double halfGap = extent * 0.5 + h / 6;
  if (l.len < needed) {
    if (!(flags & GM_DIMTEXT_SHRINK) || l.len < needed * 0.5) return false;
    const double k = l.len / needed;
    halfGap *= k;
    out->text_height *= k;
    out->text_width *= k;
    out->arrow_len *= k;
  }
  const double shown = out->arrow_len;  // the arrow length, shrunk or not
  const gm_point centre = mid(l.p1, l.p2);
  const gm_point s1 = addScaled(l.p1, l.u, shown), s2 = addScaled(l.p2, l.u, -shown);
  if (l.inlineText) {
    out->align = GM_ALIGN_CENTRE | GM_ALIGN_MIDDLE;
    out->nseg = 2;
    out->seg_start[0] = s1;
    out->seg_end[0] = addScaled(centre, l.u, -halfGap);
    out->seg_start[1] = s2;
    out->seg_end[1] = addScaled(centre, l.u, halfGap);
    out->text_pos = centre;
  } else {
    out->align = GM_ALIGN_CENTRE | GM_ALIGN_BASELINE;
    out->nseg = 1;
    out->seg_start[0] = s1;
    out->seg_end[0] = s2;
    out->text_pos = addScaled(centre, l.v, l.lift);
  }
  arrow(out->arrow1, l.p1, s1, l.v, shown / 4);
  arrow(out->arrow2, l.p2, s2, l.v, shown / 4);
  return true;
}

// The text outside beyond the far point (p2, or p1 with the points
// exchanged and u reversed), with the unshrunk sizes.
void outside(const Line &l, double h, double w, double a, bool beyondP1, gm_dimtext *out) {
  const gm_point near = beyondP1 ? l.p2 : l.p1;
  const gm_point far = beyondP1 ? l.p1 : l.p2;
  const gm_vector u = beyondP1 ? scale(l.u, -1) : l.u;
  const double eh = h * 0.125, q = a / 4, half = a * 0.5;
  out->align = kOutsideAlignment[beyondP1][l.inlineText][l.state - 1];

  const gm_point e2 = addScaled(far, u, a);
  arrow(out->arrow2, far, e2, l.v, q);
  out->seg_start[0] = e2;
  if (l.inlineText) {
    out->seg_end[0] = addScaled(e2, u, half);
    out->text_pos = addScaled(out->seg_end[0], u, eh);
  } else {
    out->seg_end[0] = addScaled(e2, u, eh + w);
    out->text_pos = addScaled(addScaled(e2, u, eh), l.v, l.lift);
  }

  if (!l.inlineText && l.len > a * kInsideArrowsFactor) {
    const gm_point b1 = addScaled(near, u, a);
    arrow(out->arrow1, near, b1, l.v, q);
    out->seg_start[1] = far;
    out->seg_end[1] = b1;
    out->nseg = 2;
    return;
  }
  const gm_point b1 = addScaled(near, u, -a);
  arrow(out->arrow1, near, b1, l.v, q);
  out->seg_start[1] = b1;
  out->seg_end[1] = addScaled(b1, u, -half);
  out->nseg = 2;
  if (!l.inlineText) {
    out->seg_start[2] = l.p1;
    out->seg_end[2] = l.p2;
    out->nseg = 3;
  }
}

}  // namespace

int gm_locate_dimtext(const gm_point *p1, const gm_point *p2, const gm_vector *n, double h,
                      double w, double a, short flags, double minimum, const gm_cs *cs,
                      gm_dimtext *out) {
  if (!out) return -1;
  memset(out, 0, sizeof *out);
  if (!p1 || !p2 || !n) return -1;
  out->text_normal = *n;
  gm_vector_set_len(&out->text_normal, 1.0);
  out->text_height = h;
  out->text_width = w;
  out->arrow_len = a;

  Line l;
  l.p1 = *p1;
  l.p2 = *p2;
  l.len = gm_unitvector_build(p1, p2, &l.u);
  // The normal must stand clear of the measured line, either way along it.
  const double angle = gm_vector_angle(&l.u, n);
  if (l.len < minimum || a < minimum || a < kMinArrow || angle < kDeg5 || angle > kPi - kDeg5)
    return -1;
  gm_vector_crossproduct_normalized(&l.u, &out->text_normal, &l.v);

  const bool across = (flags & GM_DIMTEXT_PERPENDICULAR) != 0;
  gm_vector t = across ? l.v : l.u;
  l.state = across ? kAcross : kAlong;
  gm_vector seen = t;
  if (cs) gm_vector_trans_to_cs(&t, cs, &seen);
  if (gm_text_is_upside_down(&seen)) {
    t = scale(t, -1);
    l.state = across ? kAcrossTurned : kAlongTurned;
  }
  out->text_dir = t;
  l.lift = l.state == kAlong ? -h / 10 : h / 10;
  l.inlineText = (flags & (GM_DIMTEXT_INLINE | GM_DIMTEXT_PERPENDICULAR)) != 0;

  if (!(flags & (GM_DIMTEXT_BEYOND_P1 | GM_DIMTEXT_BEYOND_P2)) && centred(l, h, w, a, flags, out))
    return 0;
  outside(l, h, w, a, (flags & (GM_DIMTEXT_BEYOND_P1 | GM_DIMTEXT_OUTSIDE_AT_P1)) != 0, out);
  return 0;
}

void gm_get_text_corners(const gm_point *position, const gm_vector *direction,
                         const gm_vector *normal, double width, double height, short alignment,
                         gm_point *c1, gm_point *c2, gm_point *c3, gm_point *c4) {
  if (!position || !direction || !normal || !c1 || !c2 || !c3 || !c4) return;
  gm_vector u = *direction;
  gm_vector_set_len(&u, 1.0);
  gm_vector w;
  gm_vector_crossproduct_normalized(normal, &u, &w);

  gm_point corner = *position;
  if (alignment & GM_ALIGN_CENTRE)
    corner = addScaled(corner, u, -width / 2);
  else if (alignment & GM_ALIGN_RIGHT)
    corner = addScaled(corner, u, -width);
  if (alignment & GM_ALIGN_MIDDLE)
    corner = addScaled(corner, w, -height / 2);
  else if (alignment & GM_ALIGN_TOP)
    corner = addScaled(corner, w, -height);
  else if (!(alignment & GM_ALIGN_BOTTOM))
    corner = addScaled(corner, w, -height / 4);
  *c1 = corner;
  *c2 = addScaled(corner, u, width);
  *c4 = addScaled(corner, w, height);
  *c3 = addScaled(*c4, u, width);
}
