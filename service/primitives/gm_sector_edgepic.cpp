// Edge pictures and occluders of the sector and segment faces, and the
// front part of an arc whose plane is seen edge-on.
#include <cmath>
#include <vector>

#include "gm_picture.h"
#include "gm_primitive_dispatch.h"
#include "gm_sector.h"
#include "gm_sector_internal.h"
#include "gm_settings.h"
#include "gm_shadow.h"
#include "gm_vector.h"

namespace {

const int kRun = 4;
const int kInvisible = GM_LT_INVISIBLE;
// Bounds on the polar angles of edge-on views, used by gm_arc_front_edgeon.
const double k181Degrees = 3.1590459461097335;
const double k359Degrees = 6.265732014659637;
const double kThreeHalfPi = 4.712388980384685;

gm_point at(const gm_node &n) { return gm_point{n.x, n.y, n.z}; }

// The stored face and what an edge-on view needs of it.
struct Face {
  gm_point c, s, t;
  gm_vector n;
  int arc, first, second;
};

struct EdgeOn {
  double r, thetaS, thetaT;
  gm_vector v;
};

Face readFace(const gm_node *run) {
  // The initialiser order is c, s, t, n, so S comes from node 2, T from node 3 and the normal from
  // node 1.
  return Face{at(run[0]),  at(run[2]),  at(run[3]), at(run[1]),
              run[0].attr, run[1].attr, run[2].attr};
}

bool seenEdgeOn(const gm_vector &e, const gm_vector &n) {
  // The face is seen edge-on when the angle between the eye direction and the normal is within the
  // angle tolerance of a right angle.
  return std::fabs(gm_vector_angle(&e, &n) - GM_HALF_PI) <= gm_equangle_tolerance_rad();
}

// R, the frame v = unit(E x N) and the polar angles of S and T; false when
// S lies on the centre.
bool edgeOnFrame(const Face &f, const gm_vector &e, EdgeOn *frame) {
  gm_vector u;
  frame->r = gm_unitvector_build(&f.c, &f.s, &u);
  // When S lies on the centre there is no radius, and the edge-on callers return -1.
  if (frame->r < gm_equpoint_tolerance()) return false;
  // v = unit(E x N) lies in the face plane across the view, and polar angles are measured from it.
  gm_vector_crossproduct_normalized(&e, &f.n, &frame->v);
  frame->thetaS = gmPolarAngle(f.c, frame->v, e, f.s);
  frame->thetaT = gmPolarAngle(f.c, frame->v, e, f.t);
  return true;
}

// The arc's points as an occluder about C with the normal turned to the
// viewer; the sector's outline closes at C.
int writeArcOccluder(gm_model *shadow, const Face &f, const gm_vector &e, double step,
                     bool closeAtCentre) {
  std::vector<gm_point> p = gmArcList(f.c, f.n, f.s, f.t, step);
  // Two or fewer points make no occluder and return 0; a sector then appends C to close its
  // outline.
  if (p.size() <= 2) return 0;
  if (closeAtCentre) p.push_back(f.c);
  gm_vector n = f.n;
  // The normal is flipped unless it already points against the eye direction, so the occluder
  // faces the viewer.
  if (gm_vector_dotproduct(&n, &e) >= 0) n = gm_vector{-n.x, -n.y, -n.z};
  const int begun = gm_shadow_face_begin(shadow, &f.c, &n, GM_SHADOW_ARC);
  if (begun != 0) return begun;
  return gm_shadow_face_points(shadow, p.data(), static_cast<int>(p.size()));
}

int sectorEdgeOn(const Face &f, const gm_vector &e, gm_model *edges) {
  // With nothing visible it returns 0 before checking the radius.
  if (!edges || (f.arc == kInvisible && f.first == kInvisible && f.second == kInvisible)) return 0;
  EdgeOn o;
  if (!edgeOnFrame(f, e, &o)) return -1;
  GmPictureSink out(edges), none(nullptr);
  // Radius S is drawn only when its angle is outside (pi/2, 3 pi/2), radius T only when its angle
  // is inside it; thetaS = pi/4 draws C to S.
  if (f.first != kInvisible && (o.thetaS > kThreeHalfPi || o.thetaS < GM_HALF_PI))
    out.note(gm_line(out.model(), static_cast<short>(f.first), &f.c, &f.s));
  if (f.second != kInvisible && o.thetaT > GM_HALF_PI && o.thetaT < kThreeHalfPi)
    out.note(gm_line(out.model(), static_cast<short>(f.second), &f.c, &f.t));
  if (f.arc != kInvisible)
    out.note(gm_arc_front_edgeon(out.model(), &f.c, &f.n, o.r, &f.s, &f.t, o.thetaS, o.thetaT, &o.v,
                                 f.arc));
  // The second sink has no model, so only the edges can be rolled back.
  return gmFinishPictures(out, none);
}

int segmentEdgeOn(const Face &f, const gm_vector &e, gm_model *edges) {
  const int chord = f.first;
  if (!edges || (f.arc == kInvisible && chord == kInvisible)) return 0;
  EdgeOn o;
  if (!edgeOnFrame(f, e, &o)) return -1;
  GmPictureSink out(edges), none(nullptr);
  const double mirror = GM_2PI - o.thetaS;
  const bool chordBehind =
      (o.thetaS < GM_PI && o.thetaT < mirror) || (o.thetaS >= GM_PI && o.thetaT > mirror);
  if (chord != kInvisible && chordBehind)
    out.note(gm_line(out.model(), static_cast<short>(chord), &f.s, &f.t));
  if (f.arc != kInvisible)
    out.note(gm_arc_front_edgeon(out.model(), &f.c, &f.n, o.r, &f.s, &f.t, o.thetaS, o.thetaT, &o.v,
                                 f.arc));
  return gmFinishPictures(out, none);
}

// Outline of a sector not seen edge-on: the radii (one polyline S, C, T when
// both have one visible type), then the arc.
void sectorOutline(const Face &f, GmPictureSink &out) {
  const short s = static_cast<short>(f.first), t = static_cast<short>(f.second);
  // Two radii with the same visible type become one polyline S, C, T; otherwise each visible
  // radius is its own line.
  if (s != kInvisible && s == t) {
    out.note(gm_poly_startpoint(out.model(), &f.s, s));
    out.note(gm_poly_midpoint(out.model(), &f.c, s));
    out.note(gm_poly_endpoint_flags(out.model(), &f.t, s));
  } else {
    if (s != kInvisible) out.note(gm_line(out.model(), s, &f.c, &f.s));
    if (t != kInvisible) out.note(gm_line(out.model(), t, &f.c, &f.t));
  }
  if (f.arc != kInvisible)
    out.note(gm_arc_ex(out.model(), static_cast<short>(f.arc), &f.c, &f.n, &f.s, &f.t, 0));
}

}  // namespace

int gm_arc_front_edgeon(gm_model *edges, const gm_point *c, const gm_vector *n, double r,
                        const gm_point *s, const gm_point *t, double theta_s, double theta_t,
                        const gm_vector *v, int linetype) {
  if (!c || !n || !s || !t || !v) return -1;
  const short lt = static_cast<short>(linetype);
  // qPlus and qMinus are the two ends of the diameter along v, the circle's extreme points in the
  // edge-on view.
  const gm_point qPlus = {c->x + r * v->x, c->y + r * v->y, c->z + r * v->z};
  const gm_point qMinus = {c->x - r * v->x, c->y - r * v->y, c->z - r * v->z};
  GmPictureSink out(edges), none(nullptr);
  // With thetaS >= pi and below thetaT, the whole arc from S to T is drawn and nothing else.
  // Otherwise S to qPlus is drawn when thetaS < 359 degrees; then qMinus to T when thetaT exceeds
  // 181 degrees, or else qMinus to qPlus when pi > thetaS > thetaT. For thetaS = 3 pi/2 and thetaT
  // = pi/2, only S to qPlus is drawn.
  if (theta_s >= GM_PI) {
    if (theta_s < theta_t) {
      out.note(gm_arc_ex(out.model(), lt, c, n, s, t, 0));
      return gmFinishPictures(out, none);
    }
    if (theta_s < k359Degrees) out.note(gm_arc_ex(out.model(), lt, c, n, s, &qPlus, 0));
  }
  if (theta_t > k181Degrees)
    out.note(gm_arc_ex(out.model(), lt, c, n, &qMinus, t, 0));
  else if (theta_s > theta_t && theta_s < GM_PI)
    out.note(gm_arc_ex(out.model(), lt, c, n, &qMinus, &qPlus, 0));
  return gmFinishPictures(out, none);
}

int gm_sectorface_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                          gm_model *shadow, short, double step) {
  const gm_node *run = gmTakeFixedRun(src, index, kRun);
  if (!run || !eye) return -1;
  const Face f = readFace(run);
  // An edge-on face returns right away and writes no occluder to the shadow.
  if (seenEdgeOn(eye->dir, f.n)) return sectorEdgeOn(f, eye->dir, edges);
  GmPictureSink out(edges), occluders(shadow);
  // A null output is skipped, and each result is noted so that one failure rolls back both.
  if (edges) sectorOutline(f, out);
  if (shadow) occluders.note(writeArcOccluder(shadow, f, eye->dir, step, true));
  return gmFinishPictures(out, occluders);
}

int gm_segmentface_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                           gm_model *shadow, short, double step) {
  const gm_node *run = gmTakeFixedRun(src, index, kRun);
  if (!run || !eye) return -1;
  const Face f = readFace(run);
  if (seenEdgeOn(eye->dir, f.n)) return segmentEdgeOn(f, eye->dir, edges);
  GmPictureSink out(edges), occluders(shadow);
  // The segment's outline is the chord from S to T, then the arc; there are no radii.
  if (edges && f.first != kInvisible)
    out.note(gm_line(out.model(), static_cast<short>(f.first), &f.s, &f.t));
  if (edges && f.arc != kInvisible)
    out.note(gm_arc_ex(out.model(), static_cast<short>(f.arc), &f.c, &f.n, &f.s, &f.t, 0));
  if (shadow) occluders.note(writeArcOccluder(shadow, f, eye->dir, step, false));
  return gmFinishPictures(out, occluders);
}
