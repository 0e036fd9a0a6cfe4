// Edge picture and occluders of the ring sector face.
#include <cmath>
#include <vector>

#include "gm_picture.h"
#include "gm_primitive_dispatch.h"
#include "gm_ringsector.h"
#include "gm_ringsector_internal.h"
#include "gm_sector.h"
#include "gm_sector_internal.h"
#include "gm_settings.h"
#include "gm_shadow.h"
#include "gm_vector.h"

namespace {

const int kRun = 5;
const int kInvisible = GM_LT_INVISIBLE;
const int kChordEnds = 1;
const double kThreeHalfPi = 4.712388980384685;

short lt(int type) { return static_cast<short>(type); }

// The mirror image of p in the plane through c at right angles to e: the
// same place on the screen.
gm_point reflected(const gm_point &p, const gm_point &c, const gm_vector &e) {
  // With e of unit length, k times e is twice the part of d along e, so p is mirrored through the
  // plane.
  const gm_vector d = {p.x - c.x, p.y - c.y, p.z - c.z};
  const double k = 2 * gm_vector_dotproduct(&d, &e);
  return gm_point{p.x - k * e.x, p.y - k * e.y, p.z - k * e.z};
}

void outline(const GmRingSector &f, GmPictureSink &out) {
  // Each visible element is drawn whole: the end edges from inner to outer corner, and both arcs
  // about C.
  if (f.start != kInvisible) out.note(gm_line(out.model(), lt(f.start), &f.si, &f.s));
  if (f.end != kInvisible) out.note(gm_line(out.model(), lt(f.end), &f.ti, &f.t));
  if (f.inner != kInvisible)
    out.note(gm_arc_ex(out.model(), lt(f.inner), &f.c, &f.n, &f.si, &f.ti, 0));
  if (f.outer != kInvisible)
    out.note(gm_arc_ex(out.model(), lt(f.outer), &f.c, &f.n, &f.s, &f.t, 0));
}

// One quadrilateral (flags 0x04: two arcs about C) per arc step.
void occluders(const GmRingSector &f, const gm_vector &e, double step, GmPictureSink &shadow) {
  gm_vector n = f.n;
  // The normal is turned so that its dot product with e is not positive before it goes into every
  // occluder.
  if (gm_vector_dotproduct(&n, &e) > 0) n = gm_vector{-n.x, -n.y, -n.z};
  std::vector<gm_point> outer, inner;
  gmRingSectorLists(f, step, &outer, &inner);
  // One occluder per pair of neighbouring list points, corners taken around the quadrilateral's
  // perimeter; a quarter at 22.5 degree steps gives four.
  for (size_t i = 0; i + 1 < outer.size(); ++i) {
    shadow.note(gm_shadow_face_begin(shadow.model(), &f.c, &n, GM_SHADOW_TWO_ARCS));
    shadow.note(
        gm_shadow_face_corners(shadow.model(), &outer[i], &outer[i + 1], &inner[i + 1], &inner[i]));
  }
}

// Seen edge-on: each element only where the face lies behind it.
void edgeOn(const GmRingSector &f, const gm_vector &e, GmPictureSink &out) {
  gm_vector v;
  // v lies in the face plane at right angles to the eye direction; the polar angles below are
  // taken with v and e as reference.
  gm_vector_crossproduct_normalized(&e, &f.n, &v);
  const double thetaS = gmPolarAngle(f.c, v, e, f.s), thetaT = gmPolarAngle(f.c, v, e, f.t);
  if (f.mode == kChordEnds) {
    const double mirror = GM_2PI - thetaS;
    // Chord end edges are drawn together or not at all, chosen by which side of 2 pi - thetaS
    // thetaT falls on.
    if ((thetaS >= GM_PI && thetaT > mirror) || (thetaS < GM_PI && thetaT < mirror)) {
      if (f.start != kInvisible) out.note(gm_line(out.model(), lt(f.start), &f.si, &f.s));
      if (f.end != kInvisible) out.note(gm_line(out.model(), lt(f.end), &f.ti, &f.t));
    }
  } else {
    // Radial end edges are judged one by one: the start edge within a quarter turn of angle 0, the
    // end edge more than a quarter turn from it.
    if (f.start != kInvisible && (thetaS > kThreeHalfPi || thetaS < GM_HALF_PI))
      out.note(gm_line(out.model(), lt(f.start), &f.si, &f.s));
    if (f.end != kInvisible && thetaT > GM_HALF_PI && thetaT < kThreeHalfPi)
      out.note(gm_line(out.model(), lt(f.end), &f.ti, &f.t));
  }
  if (f.outer != kInvisible)
    out.note(
        gm_arc_front_edgeon(out.model(), &f.c, &f.n, f.r, &f.s, &f.t, thetaS, thetaT, &v, f.outer));
  if (f.inner == kInvisible) return;
  // In radial mode the inner corners lie on the radii through S and T and share their angles.
  const double g = f.mode == kChordEnds ? gmPolarAngle(f.c, v, e, f.si) : thetaS;
  const double h = f.mode == kChordEnds ? gmPolarAngle(f.c, v, e, f.ti) : thetaT;
  const double tol = gm_equangle_tolerance_rad();
  const gm_point siMirror = reflected(f.si, f.c, e), tiMirror = reflected(f.ti, f.c, e);
  const gm_point *from = nullptr, *to = nullptr;
  // A mirrored corner stands for a point the arc reaches on its far side, at the same place on
  // screen. With g = 200 and h = 300 degrees, h > pi and g lies between 60 and 300, so no inner
  // arc is drawn; with g = 30 and h = 150, the arc runs from SI to TI.
  if (h > GM_PI) {
    if (!(g <= h && g >= GM_2PI - h - tol)) {
      from = g > h ? &siMirror : &f.si;
      to = &tiMirror;
    }
  } else if (h > g) {
    from = &f.si;
    to = &f.ti;
  } else if (g >= GM_2PI - h + tol) {
    from = &siMirror;
    to = &f.ti;
  }
  if (from) out.note(gm_arc_ex(out.model(), lt(f.inner), &f.c, &f.n, from, to, 0));
}

}  // namespace

int gm_ringsectorface_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                              gm_model *edges, gm_model *shadow, short, double step) {
  const gm_node *run = gmTakeFixedRun(src, index, kRun);
  if (!run || !eye) return -1;
  const GmRingSector f = gmReadRingSector(run);
  // A radius under the point tolerance is refused.
  if (f.r < gm_equpoint_tolerance()) return -1;
  const gm_vector &e = eye->dir;
  GmPictureSink out(edges), hidden(shadow);
  // Unless e is at right angles to the normal within the angle tolerance, the face is seen
  // obliquely and gets its full outline and its occluders.
  if (std::fabs(gm_vector_angle(&e, &f.n) - GM_HALF_PI) > gm_equangle_tolerance_rad()) {
    if (edges) outline(f, out);
    if (shadow) occluders(f, e, step, hidden);
    return gmFinishPictures(out, hidden);
  }
  // Edge-on, the face occludes nothing, so the shadow is left empty.
  const bool allInvisible = f.start == kInvisible && f.end == kInvisible && f.inner == kInvisible &&
                            f.outer == kInvisible;
  if (edges && !allInvisible) edgeOn(f, e, out);
  return gmFinishPictures(out, hidden);
}
