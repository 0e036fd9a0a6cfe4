// Curve constructors and the curve, ellipse and polyline handlers of the
// derived-model builders.
#include "gm_curves.h"

#include <cmath>
#include <new>
#include <vector>

#include "gm_arcs.h"
#include "gm_curve_math_internal.h"
#include "gm_emitters.h"
#include "gm_model.h"
#include "gm_model_internal.h"
#include "gm_node_io.h"
#include "gm_picture.h"
#include "gm_polypoints.h"

using namespace gm_curve;

namespace {

// Flags of a polyline written from a curve or an ellipse: filled and marked
// as converted.
const short kConvertedEnd = 0x300;
// Bits of the curve header's attr: bit 0 adds a closing line in piece mode, bit 1 (kPolylineMode)
// sends the whole curve through curveAsPolyline.
const short kClosed = 0x01;
const short kPolylineMode = 0x02;
// Capacity of the stack buffer handed to gm_poly_ellipse_nmax, which caps the ellipse's point
// count.
const int kEllipseMaxPoints = 130;

// The curve kinds form one contiguous range from the header to the end node, so a header or start
// met inside a run also counts as part of the curve.
bool isCurveKind(int kind) { return kind >= GM_CURVE && kind <= GM_CURVE_END; }

// Room for one arc of gm_poly_arc at this step (gm_polypoints.h).
int arcRoom(double step) {
  // Steps at or below kDeg01 fall back to the default step. With a step of π/8, 2π/step is 16 and
  // the room is 21 points.
  const double s = step > kDeg01 ? step : kDefaultStep;
  return static_cast<int>(std::floor(kTwoPi / s)) + 5;
}

// The curve's points collected into a vector; false for a malformed run.
bool collectCurve(const gm_model *src, int *index, double step, std::vector<gm_point> &pts,
                  short *flags) {
  const int start = *index, count = src->count;
  *flags = 0;
  int i = start;
  // Fewer than three nodes from start cannot hold a start, a point and an end; the index moves one
  // past start so a scanning caller still makes progress.
  if (start < 0 || count - start < 3) {
    *index = start + 1;
    return false;
  }
  // The header is optional; without it the flags stay 0.
  if (src->nodes[i].kind == GM_CURVE) *flags = src->nodes[i++].attr;
  if (src->nodes[i].kind != GM_CURVE_START) {
    *index = start + 1;
    return false;
  }
  pts.push_back(gmNodePoint(src->nodes[i++]));
  // One scratch buffer, sized once, serves every arc of the curve.
  std::vector<gm_point> arc(static_cast<size_t>(arcRoom(step)));
  for (; i < count && isCurveKind(src->nodes[i].kind); ++i) {
    const gm_node &n = src->nodes[i];
    if (n.kind == GM_CURVE_END) {
      pts.push_back(gmNodePoint(n));
      *index = i + 1;
      return true;
    }
    // Plain points, and any other kind inside the curve range, are taken as they stand.
    if (n.kind != GM_CURVE_ARC) {
      pts.push_back(gmNodePoint(n));
      continue;
    }
    // An arc point needs a following curve node as its far end; otherwise the run is cut and
    // *index is left on the arc point.
    if (i + 1 >= count || !isCurveKind(src->nodes[i + 1].kind)) break;
    const gm_point before = pts.back(), through = gmNodePoint(n),
                   after = gmNodePoint(src->nodes[i + 1]);
    const int m = gm_poly_arc_3p(nullptr, &before, &through, &after, step, arc.data());
    if (m < 3) {
      *index = i;
      return false;
    }
    // Only the arc's interior goes in: its first point repeats pts.back() and its last is pushed
    // when the loop reaches the next node. A half circle of 9 arc points adds 7 here.
    pts.insert(pts.end(), arc.begin() + 1, arc.begin() + (m - 1));
  }
  *index = i;
  return false;
}

}  // namespace

// Reserves room for four nodes, then writes the header with the flags and a zero point, then the
// start node; the result is that of the start node's append.
int gm_curve_startpoint(gm_model *model, short linetype, const gm_point *p, short flags) {
  if (!p) return -1;
  gm_model_prealloc(model, 4);
  gmAppend(model, GM_CURVE, flags, 0, 0, 0);
  return gmAppend(model, GM_CURVE_START, linetype, *p);
}

int gm_curve_midpoint(gm_model *model, short linetype, const gm_point *p) {
  return p ? gmAppend(model, GM_CURVE_POINT, linetype, *p) : -1;
}

int gm_curve_arcpoint(gm_model *model, short linetype, const gm_point *p) {
  return p ? gmAppend(model, GM_CURVE_ARC, linetype, *p) : -1;
}

int gm_curve_endpoint(gm_model *model, short linetype, const gm_point *p) {
  return p ? gmAppend(model, GM_CURVE_END, linetype, *p) : -1;
}

int gm_curve_points(const gm_model *src, int *index, double step, gm_point **points, int *count,
                    short *flags) {
  // Without index, points or count nothing is touched. Any list already in *points is released
  // first, so callers pass either null or a block from gm_poly_alloc.
  if (!index || !points || !count) return 0;
  gm_poly_release(*points);
  *points = nullptr;
  *count = 0;
  short f = 0;
  if (flags) *flags = 0;
  if (!gmModelValid(src)) return 0;
  std::vector<gm_point> pts;
  try {
    // collectCurve moves *index even when it fails; the list then stays null with count 0.
    if (!collectCurve(src, index, step, pts, &f)) return 0;
  } catch (const std::bad_alloc &) {
    return 0;
  }
  // The caller owns this block and frees it with gm_poly_release.
  gm_point *block = gm_poly_alloc(static_cast<int>(pts.size()));
  if (!block) return 0;
  for (size_t k = 0; k < pts.size(); ++k) block[k] = pts[k];
  *points = block;
  *count = static_cast<int>(pts.size());
  if (flags) *flags = f;
  return 1;
}

namespace {

// Polyline mode: the whole curve as one polyline (or as faces).
int curveAsPolyline(const gm_model *src, int *index, gm_model *out, double step, bool as_face,
                    int start, short linetype) {
  std::vector<gm_point> pts;
  short flags;
  *index = start;
  // A curve of only a start and an end is refused with -1 even though *index has already moved
  // past the end.
  if (!collectCurve(src, index, step, pts, &flags) || pts.size() < 3) return -1;
  const int n = static_cast<int>(pts.size());
  if (as_face) return gm_poly_facemodel(pts.data(), n, out, linetype);
  // The closed bit is not applied in this mode, so no closing piece is added; the end gets
  // kConvertedEnd as its flags.
  return gmAppendPolyline(out, pts.data(), n, linetype, kConvertedEnd);
}

}  // namespace

int gm_curve_edgepic(const gm_model *src, int *index, gm_model *out, double step, int as_face,
                     double min_length, int start) {
  if (!gmModelValid(src) || !index) return -1;
  const int count = src->count;
  // A start outside the model fails with *index untouched.
  if (start < 0 || start >= count) return -1;
  int s = start;
  short flags = 0;
  if (src->nodes[s].kind == GM_CURVE) flags = src->nodes[s++].attr;
  if (s >= count || src->nodes[s].kind != GM_CURVE_START) return -1;
  short linetype = src->nodes[s].attr;
  // bad_alloc from the point vector is reported as -2.
  if (flags & kPolylineMode) {
    try {
      return curveAsPolyline(src, index, out, step, as_face != 0, start, linetype);
    } catch (const std::bad_alloc &) {
      return -2;
    }
  }

  // Pieces no longer than min_length are skipped; lengths are compared as squares.
  const double min2 = min_length * min_length;
  const gm_point first = gmNodePoint(src->nodes[s]);
  gm_point p = first;
  int i = s + 1;
  for (;;) {
    // A run cut before its end node returns -1 with *index on the offending node; pieces already
    // written to out stay there.
    if (i >= count || !isCurveKind(src->nodes[i].kind)) {
      *index = i;
      return -1;
    }
    const gm_node &q = src->nodes[i];
    int reached = i;  // the node the current piece ends at
    // A skipped piece still falls through to the end test below, so an end node within min_length
    // of the last point still ends, and may close, the curve.
    if (dist2(p, gmNodePoint(q)) <= min2) {
      // Too short to draw; an end node still ends the curve.
    } else if (q.kind == GM_CURVE_ARC) {
      if (i + 1 >= count || !isCurveKind(src->nodes[i + 1].kind)) {
        *index = i + 1;
        return -1;
      }
      reached = i + 1;
      const gm_point a = gmNodePoint(q), b = gmNodePoint(src->nodes[reached]);
      // When the arc point lies within min_length of the far end, the arc degrades to a straight
      // line from p to b.
      if (dist2(a, b) > min2) {
        gm_point c;
        gm_vector n;
        // A failed solve, as for three points on one line, draws nothing, yet p still moves to b.
        if (gm_arc_solve_3p(nullptr, &p, &a, &b, &c, &n) == 0)
          gm_arc_ex(out, linetype, &c, &n, &p, &b, 0);
      } else {
        gm_line(out, linetype, &p, &b);
      }
      p = b;
    } else {
      const gm_point qp = gmNodePoint(q);
      gm_line(out, linetype, &p, &qp);
      p = qp;
      // Each line is drawn with the type of the node it starts from, and the next piece takes q's
      // type. Arcs leave the type as it was, so the piece after an arc keeps the type from before
      // it.
      linetype = q.attr;
    }
    if (src->nodes[reached].kind == GM_CURVE_END) {
      // The closing line uses the last line type and is left out when the end already lies within
      // min_length of the first point.
      if ((flags & kClosed) && dist2(p, first) > min2) gm_line(out, linetype, &p, &first);
      *index = reached + 1;
      return 0;
    }
    i = reached + 1;
  }
}

int gm_ellipse_edgepic(const gm_model *src, int *index, gm_model *out, double step, int as_face,
                       int start) {
  if (!index) return -1;
  *index += 4;
  if (!out) return 0;
  if (!gmModelValid(src) || start < 0 || start > src->count - 4) return -1;
  const gm_node *run = src->nodes + start;
  // Bit 0 of the second node's attr asks for conversion; without it the four nodes are copied,
  // returning the last append's result.
  if (!(run[1].attr & 0x01)) {
    int r = 0;
    for (int k = 0; k < 4; ++k) r = gm_model_append_node(out, &run[k]);
    return r;
  }
  const gm_point c = gmNodePoint(run[0]);
  const gm_vector n = gmNodePoint(run[1]), a = gmNodePoint(run[2]);
  gm_point pts[kEllipseMaxPoints];
  // The fourth node's three values go through unchanged; at most kEllipseMaxPoints points come
  // back.
  const int m =
      gm_poly_ellipse_nmax(&c, &n, &a, run[3].x, run[3].y, run[3].z, step, pts, kEllipseMaxPoints);
  if (m < 2) return -1;
  // Faces fan out from the centre; both forms take the first node's attr as line type.
  if (as_face) return gm_faces_fan(out, &c, pts, m, run[0].attr);
  return gmAppendPolyline(out, pts, m, run[0].attr, kConvertedEnd);
}

int gm_poly_dxfmodel(const gm_model *src, int *index, gm_model *out, int as_face) {
  if (!gmModelValid(src) || !index || *index < 0) return -1;
  const int start = *index;
  int end = start;
  while (end < src->count && src->nodes[end].kind != GM_POLY_END) ++end;
  if (end >= src->count) {
    *index = src->count;
    return -1;
  }
  *index = end + 1;
  const gm_node *run = src->nodes + start;
  const int n = end - start + 1;
  // Faces are built only when asked for and the end node's attr has bit 0x200; the end node's
  // point is part of the list.
  if (as_face && (src->nodes[end].attr & 0x200)) {
    gm_point *pts = gm_poly_alloc(n);
    // Allocation failure gives -2, with *index already past the run.
    if (!pts) return -2;
    for (int k = 0; k < n; ++k) pts[k] = gmNodePoint(run[k]);
    const int r = gm_poly_facemodel(pts, n, out, run[0].attr);
    gm_poly_release(pts);
    return r;
  }
  int r = 0;
  // Otherwise every node of the run, the end included, is copied unchanged.
  for (int k = 0; k < n; ++k) r = gm_model_append_node(out, &run[k]);
  return r;
}
