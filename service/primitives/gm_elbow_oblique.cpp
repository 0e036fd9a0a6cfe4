// The elbow's outline in oblique views: the two contour curves sampled at
// the tube radius on either side of the projected centre line, the rims,
// and the occluders; where the inner contour folds over itself, the edges
// that the near half of the tube may cover are hidden against it here.
#include <cmath>
#include <vector>

#include "gm_elbow.h"
#include "gm_elbow_view.h"
#include "gm_arcs.h"
#include "gm_hide.h"
#include "gm_picture.h"
#include "gm_model.h"
#include "gm_settings.h"
#include "gm_shadow.h"
#include "gm_solid_math.h"

using namespace gm_solid;

namespace {

const double kHalfPi = 1.570796326794895;
const double kTenDegrees = 0.17453292519943278;
const double kOneDegree = 0.017453292519943278;
const double kNearEdgeOn = 0.08726646259971639;  // 5 degrees
const double kRimThreshold = 99999.9;
// The sampling ends within one turn of screen angle at the smallest step;
// this bound only stops a view whose numbers are not numbers.
const int kMaxSamples = 8192;

// An angle brought into [-pi, pi].
double wrap(double d) {
  if (d < -GM_PI) return d + GM_2PI;
  if (d > GM_PI) return d - GM_2PI;
  return d;
}

// The outline directions lie in the screen plane: the screen angle of T at
// an end of polar angle alpha.
double outlineAngle(const gm_elbow_view &v, double alpha, const gm_vector &T) {
  const double s = std::fabs(dot(T, v.screenY));
  const double c = std::asin(s < 1 ? s : 1);
  const double x = std::fabs(alpha) > kHalfPi ? GM_PI - c : c;
  return alpha < 0 ? -x : x;
}

// The centre-line point whose tube outline runs at right angles to the
// screen direction of angle x, that direction w, and its polar angle.
void outlinePoint(const gm_elbow_view &v, double x, gm_point *point, gm_vector *w, double *phi) {
  *w = addScaled(scale(v.frameX, std::cos(x)), v.screenY, std::sin(x));
  const gm_vector f = unitCross(unitCross(v.normal, *w), v.normal);
  *phi = acosClamped(dot(f, v.frameX));
  if (x < 0) *phi = -*phi;
  *point = addScaled(v.centre, f, v.bendRadius);
}

// The sampled outline: growable lists, one entry per sample.
struct Outline {
  std::vector<double> phi;
  std::vector<gm_point> outer, inner;
  std::vector<unsigned char> valid;
  void add(double p, const gm_point &a, const gm_point &b, bool ok) {
    phi.push_back(p);
    outer.push_back(a);
    inner.push_back(b);
    valid.push_back(ok ? 1 : 0);
  }
  int count() const { return static_cast<int>(phi.size()); }
  bool allValid() const {
    for (unsigned char f : valid)
      if (!f) return false;
    return true;
  }
};

// The ends of the outline and the screen angles between which it is sampled.
struct Ends {
  gm_point Sp, Sm, Ep, Em;
  double x1, x2;
};

Ends outlineEnds(const gm_elbow_view &v) {
  const double r = v.tubeRadius;
  Ends e;
  const gm_vector T1 = unitCross(v.leg1, v.eye), T2 = unitCross(v.eye, v.leg2);
  e.Sp = addScaled(v.start, T1, r);
  e.Sm = addScaled(v.start, T1, -r);
  e.x1 = outlineAngle(v, v.startAngle, T1);
  e.Ep = addScaled(v.end, T2, r);
  e.Em = addScaled(v.end, T2, -r);
  e.x2 = outlineAngle(v, v.endAngle, T2);
  return e;
}

// False when memory is short.
bool sample(const gm_elbow_view &v, const Ends &ends, Outline *o) {
  const double R = v.bendRadius, r = v.tubeRadius;
  const double Rm = R * std::sin(v.normalAngle - kHalfPi);
  const bool folding = r > Rm * Rm / R;
  auto validAt = [&](double phi) {
    return !folding || r <= gm_ellipse_curvature_radius(R, Rm, phi);
  };
  try {
    o->add(v.startAngle, ends.Sp, ends.Sm, validAt(v.startAngle));
    double x = ends.x1, p = v.startAngle;
    for (int k = 1; k < kMaxSamples; ++k) {
      double step = kTenDegrees, factor = 0.5;
      double xn, phi;
      gm_point point;
      gm_vector w;
      for (;;) {
        xn = x + step;
        if (xn > GM_PI) xn -= GM_2PI;
        outlinePoint(v, xn, &point, &w, &phi);
        if (wrap(phi - p) <= kTenDegrees) break;
        step = factor * kTenDegrees;
        factor *= 0.5;
        if (!(factor > 0.01)) {
          xn = x + step;
          if (xn > GM_PI) xn -= GM_2PI;
          outlinePoint(v, xn, &point, &w, &phi);
          break;
        }
      }
      if (wrap(xn - ends.x2) > -kOneDegree) break;
      const bool ok = validAt(phi);
      o->add(phi, addScaled(point, w, r), ok ? addScaled(point, w, -r) : point, ok);
      p = phi;
      x = xn;
    }
    const bool ok = validAt(v.endAngle);
    o->add(v.endAngle, ends.Ep, ends.Em, ok);
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

// The occluders of a folded outline: faces touching the near half of the
// bend circle into L1, the others into L2.
void foldedOccluders(const gm_elbow_view &v, const Ends &ends, const Outline &o, gm_model *L1,
                     gm_model *L2) {
  const int n = o.count();
  const bool forward = v.startSector >= 2 && v.startSector <= 5;
  int i = forward ? 0 : n - 1;
  const int dir = forward ? 1 : -1;
  gm_point Q = forward ? ends.Sm : ends.Em;
  bool s = o.phi[i] < 0;
  for (int j = i + dir; j >= 0 && j < n; i = j, j += dir) {
    const bool near = o.phi[i] < 0 || o.phi[j] < 0;
    gm_model *into = near ? L1 : L2;
    const gm_point &Ai = o.outer[i], &Aj = o.outer[j], &Bi = o.inner[i], &Bj = o.inner[j];
    if (o.valid[i] && o.valid[j]) {
      v.note(gm_shadow_face_3p(into, &Bi, &Ai, &Aj, &Bj, &v.eye));
      s = near;
      Q = Bj;
    } else if (o.valid[i]) {
      v.note(gm_shadow_face_3p(into, &Bi, &Ai, &Aj, nullptr, &v.eye));
      s = o.phi[i] < 0;
      Q = Bi;
    } else if (o.valid[j]) {
      v.note(gm_shadow_face_3p(into, &Bj, &Ai, &Aj, nullptr, &v.eye));
      s = o.phi[j] < 0;
      Q = Bj;
    } else {
      v.note(gm_shadow_face_3p(s || near ? L1 : L2, &Q, &Ai, &Aj, nullptr, &v.eye));
    }
  }
}

// T hidden against the near-half occluders L1 (used up here).
void hideAgainstNearHalf(gm_model *T, gm_model *L1, const gm_eyeinfo &eye) {
  gm_edgepic_hide_init_shadow(L1, &eye);
  gm_hide_options options;
  gm_edgepic_hide_get_default_options(&options);
  options.gap = 0.0;
  options.min_length = 100 * gm_equpoint_tolerance();
  gm_hide_context *context = gm_hide_context_create(T, &eye, &options, 0, 0);
  if (!context) return;
  gm_edgepic_hide_cmp(context, L1);
  gm_edgepic_hide_get_result(context, T);  // frees the context
}

// The local models of the folded case, freed in every case.
struct LocalModels {
  gm_model L1 = {}, L2 = {}, T = {};
  ~LocalModels() {
    gm_model_release(&L1);
    gm_model_release(&L2);
    gm_model_release(&T);
  }
};

void foldedEdgepic(const gm_elbow_view &v, const Ends &ends, const Outline &o, gm_model *edges,
                   gm_model *shadow, const gm_eyeinfo &eye, const gm_point &s1, const gm_point &s2,
                   const gm_point &e1, const gm_point &e2) {
  LocalModels m;
  foldedOccluders(v, ends, o, &m.L1, &m.L2);
  const int n = o.count();
  bool localsAppended = false, startCapDone = false, endCapDone = false;
  if (edges) {
    v.note(gm_poly(edges, v.linetype, o.outer.data(), n));
    const bool startSeen = v.startSector >= 2 && v.startSector <= 6;
    gm_elbow_start_rim(v, startSeen ? edges : &m.T, s1, s2, kRimThreshold);
    const bool endBehind = v.endSector >= 3 && v.endSector <= 5;
    gm_elbow_end_rim(v, endBehind ? &m.T : edges, e1, e2, -kRimThreshold);
    if (v.startSector == 3) {
      gm_elbow_start_cap(v, &m.L1, s1, s2);
      startCapDone = true;
    }
    if (v.endSector == 1) {
      gm_elbow_end_cap(v, &m.L1, e1, e2);
      endCapDone = true;
    }
    for (int i = 0; i + 1 < n; ++i) {
      if (!o.valid[i] || !o.valid[i + 1]) continue;
      const bool near = (o.phi[i] + o.phi[i + 1]) * 0.5 < 0;
      v.note(gm_line(near ? edges : &m.T, v.linetype, &o.inner[i], &o.inner[i + 1]));
    }
    // Close to edge-on the folded inner contour can leave the ends unjoined.
    if (std::fabs(v.normalAngle - kHalfPi) < kNearEdgeOn && n >= 2) {
      const bool neighboursInvalid = !o.valid[1] && !o.valid[n - 2];
      const gm_point *from = nullptr, *to = nullptr;
      if (v.endSector == 1 && neighboursInvalid) {
        from = &ends.Em;
        to = &ends.Sp;
      } else if (v.startSector == 3 && neighboursInvalid) {
        from = &ends.Sm;
        to = &ends.Ep;
      }
      const double tol = gm_equpoint_tolerance();
      if (from && dot(sub(*to, *from), sub(*to, *from)) >= tol * tol) {
        gm_node a, b;
        gm_node_init(&a, GM_POLY_START, v.linetype, from->x, from->y, from->z);
        gm_node_init(&b, GM_POLY_END, 0, to->x, to->y, to->z);
        v.note(gm_model_append_node(edges, &a));
        v.note(gm_model_append_node(edges, &b));
      }
    }
    if (shadow) {
      v.note(gm_model_append_model(shadow, &m.L1));
      v.note(gm_model_append_model(shadow, &m.L2));
      localsAppended = true;
    }
    if (m.T.count > 0 && m.L1.count > 0) hideAgainstNearHalf(&m.T, &m.L1, eye);
    if (m.T.count > 0) v.note(gm_model_append_model(edges, &m.T));
  }
  if (shadow) {
    if (!localsAppended) {
      v.note(gm_model_append_model(shadow, &m.L1));
      v.note(gm_model_append_model(shadow, &m.L2));
    }
    if (!startCapDone) gm_elbow_start_cap(v, shadow, s1, s2);
    if (!endCapDone) gm_elbow_end_cap(v, shadow, e1, e2);
  }
}

}  // namespace

int gm_elbow_edgepic_oblique(const gm_elbow_view &v, gm_model *edges, gm_model *shadow,
                             const gm_eyeinfo &eye) {
  const Ends ends = outlineEnds(v);
  Outline o;
  if (!sample(v, ends, &o)) return kOutOfMemory;
  const int n = o.count();
  const bool startInnerFirst = v.startSector <= 3;
  const gm_point &s1 = startInnerFirst ? ends.Sm : ends.Sp,
                 &s2 = startInnerFirst ? ends.Sp : ends.Sm;
  const bool endInnerFirst = v.endSector >= 1 && v.endSector <= 4;
  const gm_point &e1 = endInnerFirst ? ends.Em : ends.Ep, &e2 = endInnerFirst ? ends.Ep : ends.Em;
  if (o.allValid()) {
    if (edges) {
      v.note(gm_poly(edges, v.linetype, o.inner.data(), n));
      v.note(gm_poly(edges, v.linetype, o.outer.data(), n));
      gm_elbow_start_rim(v, edges, s1, s2, kRimThreshold);
      gm_elbow_end_rim(v, edges, e1, e2, -kRimThreshold);
    }
    if (shadow) {
      gm_elbow_start_cap(v, shadow, s1, s2);
      gm_elbow_end_cap(v, shadow, e1, e2);
      v.note(gm_shadow_face_poly(shadow, o.inner.data(), o.outer.data(), n, nullptr, &v.eye));
    }
  } else {
    foldedEdgepic(v, ends, o, edges, shadow, eye, s1, s2, e1, e2);
  }
  if (edges && (v.flags & GM_ELBOW_CENTRE_LINE)) {
    v.note(gm_arc_ex(edges, 97, &v.centre, &v.normal, &v.start, &v.end, 0));
  }
  return 0;
}
