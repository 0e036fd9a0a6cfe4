// Edge picture and occluders of the arc face: its arcs, its straight edges
// and its silhouette lines, each drawn as far as the band itself leaves it
// in sight.
#include <cmath>
#include <vector>

#include "gm_arcface.h"
#include "gm_arcface_internal.h"
#include "gm_lines.h"
#include "gm_picture.h"
#include "gm_primitive_dispatch.h"
#include "gm_sector_internal.h"
#include "gm_settings.h"
#include "gm_shadow.h"
#include "gm_vector.h"

namespace {

const int kInvisible = GM_LT_INVISIBLE;
const short kHidden = GM_LT_HIDDEN;
const double kOneDegree = 0.017453292519943278;
const double k4Pi = 12.56637061435916;

gm_point plus(const gm_point &p, const gm_vector &v, double d) {
  return gm_point{p.x + d * v.x, p.y + d * v.y, p.z + d * v.z};
}

short lt(int type) { return static_cast<short>(type); }

// The band turned so that N' points towards the viewer, with the frame of
// the arc's plane in this view.
struct View {
  gm_vector n, g, k;    // N'; g = unit(eye x N'); k = unit(N' x g), away from the viewer
  gm_point c, s, e;     // C, S', E'
  gm_point cUp, cDown;  // C+ and C-
  gm_point sUp, sDown, eUp, eDown;
  double rho, h, alpha;  // radius, height, angle(eye, N')
  int top, bottom, aS, aE, aG;
  double w, phi;  // the polar angles of S' and E' (phi >= w)
  bool edgeOn;
};

// The polar angle of a point of the arc's plane: from g towards k.
double angleOf(const View &v, const gm_point &x) {
  gm_vector u;
  gm_unitvector_build(&v.c, &x, &u);
  const double a = gm_unitvector_angle(&u, &v.g);
  return gm_unitvector_angle(&u, &v.k) > GM_HALF_PI ? GM_2PI - a : a;
}

View turn(const GmArcFace &f, const gm_vector &eye, double alpha) {
  View v;
  const bool flip = alpha < GM_HALF_PI;
  v.n = flip ? gm_vector{-f.n.x, -f.n.y, -f.n.z} : f.n;
  v.s = flip ? f.e : f.s;
  v.e = flip ? f.s : f.e;
  v.top = flip ? f.bottom : f.top;
  v.bottom = flip ? f.top : f.bottom;
  v.aS = flip ? f.atE : f.atS;  // the edge attrs stay with their points
  v.aE = flip ? f.atS : f.atE;
  v.aG = f.silhouette;
  v.c = f.c;
  v.h = f.h;
  const double j = f.h * 0.5;
  v.cUp = plus(f.c, v.n, j);
  v.cDown = plus(f.c, v.n, -j);
  v.sUp = plus(v.s, v.n, j);
  v.sDown = plus(v.s, v.n, -j);
  v.eUp = plus(v.e, v.n, j);
  v.eDown = plus(v.e, v.n, -j);
  gm_vector u;
  v.rho = gm_unitvector_build(&f.c, &f.s, &u);
  v.alpha = gm_vector_angle(&eye, &v.n);
  v.edgeOn = std::fabs(v.alpha - GM_HALF_PI) < gm_equangle_tolerance_rad();
  gm_vector_crossproduct_normalized(&eye, &v.n, &v.g);
  gm_vector_crossproduct_normalized(&v.n, &v.g, &v.k);
  v.w = angleOf(v, v.s);
  v.phi = angleOf(v, v.e);
  if (v.phi < v.w) v.phi += GM_2PI;
  return v;
}

// One quadrilateral per step between the two arcs, turned to the viewer.
void occluders(const View &v, const gm_vector &eye, double step, GmPictureSink &shadow) {
  const std::vector<gm_point> upper = gmArcList(v.cUp, v.n, v.sUp, v.eUp, step);
  const std::vector<gm_point> lower = gmArcList(v.cDown, v.n, v.sDown, v.eDown, step);
  for (size_t i = 0; i + 1 < lower.size() && i + 1 < upper.size(); ++i) {
    gm_vector chord, normal;
    gm_unitvector_build(&upper[i], &upper[i + 1], &chord);
    gm_vector_crossproduct_normalized(&chord, &v.n, &normal);
    if (gm_vector_dotproduct(&normal, &eye) > 0)
      normal = gm_vector{-normal.x, -normal.y, -normal.z};
    shadow.note(gm_shadow_face_begin(shadow.model(), &upper[i], &normal, 0));
    shadow.note(
        gm_shadow_face_corners(shadow.model(), &upper[i], &upper[i + 1], &lower[i + 1], &lower[i]));
  }
}

// Every arc of the picture runs about N'.
void arc(GmPictureSink &out, short type, const gm_point &centre, const View &v, const gm_point &a,
         const gm_point &b) {
  out.note(gm_arc_ex(out.model(), type, &centre, &v.n, &a, &b, 0));
}

void line(GmPictureSink &out, short type, const gm_point &a, const gm_point &b) {
  out.note(gm_line(out.model(), type, &a, &b));
}

// The silhouette generators at the angles 0 (G0) and pi (Gpi); answers
// which of them were drawn.
void silhouettes(const View &v, double tau, GmPictureSink &out, bool *g0, bool *gpi) {
  *g0 = *gpi = false;
  if (v.aG == kInvisible) return;
  const short type = lt(v.aG);
  if (v.phi > GM_2PI + tau) {
    line(out, type, plus(v.cDown, v.g, v.rho), plus(v.cUp, v.g, v.rho));
    *g0 = true;
  } else if (v.aE == kInvisible && std::fabs(v.phi - GM_2PI) < tau) {
    line(out, type, v.eDown, v.eUp);
  }
  if ((v.w < GM_PI - tau && v.phi > GM_PI + tau) || v.phi > GM_3PI + tau) {
    line(out, type, plus(v.cDown, v.g, -v.rho), plus(v.cUp, v.g, -v.rho));
    *gpi = true;
  } else if (v.aS == kInvisible && std::fabs(v.w - GM_PI) < tau) {
    line(out, type, v.sDown, v.sUp);
  }
}

// A straight edge behind the band's near wall: from its top down to where
// the top arc in front of it covers it, with the covered rest hidden.
void coveredEdge(const View &v, const gm_vector &eye, const gm_point &up, const gm_point &down,
                 short type, int flags, GmPictureSink &out) {
  gm_vector u;
  const double d = gm_unitvector_build(&v.cUp, &up, &u);
  const double ug = gm_vector_dotproduct(&u, &v.g);
  const double f = d < 1e-10 || 1 - ug * ug < 1e-10 ? 0.0 : v.rho * std::sqrt(1 - ug * ug);
  const gm_point p = plus(up, v.k, -2 * f);
  gm_point q;
  gm_line_p_at_dist_from_line(&up, &v.n, &p, &eye, 0, &q);
  gm_vector toQ;
  if (gm_unitvector_build(&up, &q, &toQ) > v.h) {
    line(out, type, down, up);
    return;
  }
  line(out, type, q, up);
  if (flags & GM_BUILD_HIDDEN_EDGES) line(out, kHidden, q, down);
}

void straightEdges(const View &v, const gm_vector &eye, double tau, int flags, GmPictureSink &out) {
  if (v.aS != kInvisible) {
    if (v.w > GM_PI - tau || v.phi - GM_PI <= GM_PI - v.w)
      line(out, lt(v.aS), v.sDown, v.sUp);
    else if (!v.edgeOn)
      coveredEdge(v, eye, v.sUp, v.sDown, lt(v.aS), flags, out);
  }
  if (v.aE != kInvisible) {
    if (v.phi < GM_2PI + tau || GM_2PI - v.w <= v.phi - GM_2PI)
      line(out, lt(v.aE), v.eDown, v.eUp);
    else if (!v.edgeOn)
      coveredEdge(v, eye, v.eUp, v.eDown, lt(v.aE), flags, out);
  }
}

// The bottom arc: its near part is always in sight, its far part only
// where the near wall leaves a window above its top edge.
void bottomArc(const View &v, double tau, int flags, bool g0, bool gpi, GmPictureSink &out) {
  if (v.bottom == kInvisible) return;
  const short type = lt(v.bottom);
  const bool hidden = (flags & GM_BUILD_HIDDEN_EDGES) != 0;
  const gm_point g0Down = plus(v.cDown, v.g, v.rho), gpiDown = plus(v.cDown, v.g, -v.rho);
  auto at = [&v](double e) {
    const gm_point p = plus(v.cDown, v.g, v.rho * std::cos(e));
    return plus(p, v.k, v.rho * std::sin(e));
  };
  if (gpi) {
    if (v.phi > GM_3PI + tau || (v.phi > GM_PI + tau && v.phi < GM_2PI + tau))
      arc(out, type, v.cDown, v, gpiDown, v.eDown);
    else if (g0)
      arc(out, type, v.cDown, v, gpiDown, g0Down);
  }
  if (v.w > GM_PI - tau && v.w < GM_2PI - tau)
    arc(out, type, v.cDown, v, v.sDown, g0 ? g0Down : v.eDown);
  if (v.phi < GM_PI + tau || (v.phi < GM_3PI + tau && v.w > GM_2PI - tau)) {
    arc(out, type, v.cDown, v, v.sDown, v.eDown);
    return;
  }
  if (v.w >= GM_PI - tau && v.phi <= GM_2PI + tau) return;
  const double m = v.rho * std::sin(v.alpha - GM_HALF_PI), height = v.h * std::sin(GM_PI - v.alpha);
  const bool window = 2 * m > height;
  const double l = window ? std::asin(height / (2 * m)) : 0.0;
  if (v.phi >= GM_3PI + tau) {
    double e1 = k4Pi - v.phi, e2 = GM_2PI - v.w;
    if (window && e1 < GM_PI - l) e1 = GM_PI - l;
    if (window && e2 > l) e2 = l;
    if (e1 <= e2 + kOneDegree) return;
    arc(out, type, v.cDown, v, at(e2), at(e1));
    if (hidden && g0) arc(out, kHidden, v.cDown, v, g0Down, at(e2));
    if (hidden && gpi) arc(out, kHidden, v.cDown, v, at(e1), gpiDown);
    return;
  }
  if (v.phi > GM_PI + tau && v.w < GM_PI - tau) {
    double e = GM_2PI - v.phi;
    if (window && e < GM_PI - l) e = GM_PI - l;
    if (e <= v.w + kOneDegree) {
      if (hidden && gpi) arc(out, kHidden, v.cDown, v, v.sDown, gpiDown);
    } else {
      arc(out, type, v.cDown, v, v.sDown, at(e));
      if (hidden && gpi) arc(out, kHidden, v.cDown, v, at(e), gpiDown);
    }
  }
  if (v.phi > GM_2PI + tau && v.phi < GM_3PI + tau && v.w < GM_2PI - tau) {
    double e = GM_2PI - v.w;
    if (window && e > l) e = l;
    if (v.phi - GM_2PI - kOneDegree <= e) {
      if (hidden && g0) arc(out, kHidden, v.cDown, v, g0Down, v.eDown);
    } else {
      arc(out, type, v.cDown, v, at(e), v.eDown);
      if (hidden && g0) arc(out, kHidden, v.cDown, v, g0Down, at(e));
    }
  }
}

}  // namespace

int gm_arcface_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                       gm_model *shadow, short, double step, int flags) {
  GmArcFace f;
  if (!gmTakeArcFace(src, index, &f) || !eye) return -1;
  const gm_vector &dir = eye->dir;
  const double tau = gm_equangle_tolerance_rad();
  const double alpha = gm_vector_angle(&dir, &f.n);
  GmPictureSink out(edges), hidden(shadow);
  if (alpha <= tau || alpha >= GM_PI - tau) {
    // Along the normal: only the arc nearer the viewer.
    const bool fromBelow = alpha <= tau;
    const int type = fromBelow ? f.bottom : f.top;
    const double j = fromBelow ? -f.h * 0.5 : f.h * 0.5;
    if (edges && type != kInvisible) {
      const gm_point c = plus(f.c, f.n, j), s = plus(f.s, f.n, j), e = plus(f.e, f.n, j);
      out.note(gm_arc_ex(out.model(), lt(type), &c, &f.n, &s, &e, 0));
    }
    return gmFinishPictures(out, hidden);
  }
  const View v = turn(f, dir, alpha);
  if (shadow) occluders(v, dir, step, hidden);
  const bool allInvisible = f.top == kInvisible && f.bottom == kInvisible && f.atS == kInvisible &&
                            f.atE == kInvisible && f.silhouette == kInvisible;
  if (edges && !allInvisible) {
    bool g0 = false, gpi = false;
    silhouettes(v, tau, out, &g0, &gpi);
    straightEdges(v, dir, tau, flags, out);
    if (v.top != kInvisible) arc(out, lt(v.top), v.cUp, v, v.sUp, v.eUp);
    bottomArc(v, tau, flags, g0, gpi, out);
  }
  return gmFinishPictures(out, hidden);
}
