// The line nodes of one picture in the current OpenGL context: polylines,
// elliptic arcs and circles as lit line strips in the material of their pen.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gm_polypoints.h"
#include "qd_gl.h"

namespace {

// Radians to degrees, for comparing arc spans with the step angle, which is in degrees.
const double kDegrees = 180.0 / 3.14159265358979;
const double kTwoPi = 6.28318530717958;
const int kMinEllipsePoints = 5;
const int kMaxArcPoints = 4096;  // a step angle can never ask for more
// Table pen widths are clamped to 0.5..20 pixels. Other pens only get an upper limit of 3.
const float kMinTableWidth = 0.5f, kMaxTableWidth = 20.0f, kMaxColourWidth = 3.0f;

// Pens 1..QD_PEN_COUNT index the pen table from 1, and numbers from QD_MODEL_PEN_BASE index the
// model pens. Anything else answers null, and no material is set. *table tells the caller which
// rule sizes the width.
const qd_pen_record *penRecord(const qd_handle_type *h, int pen, bool *table) {
  *table = pen >= 1 && pen <= QD_PEN_COUNT;
  if (*table) return &h->pens[pen - 1];
  if (pen >= QD_MODEL_PEN_BASE && pen < QD_MODEL_PEN_BASE + h->model_pen_count) {
    return &h->model_pens[pen - QD_MODEL_PEN_BASE];
  }
  return nullptr;
}

// The pen's material; its line width too unless a strip is open.
void penMaterial(qd_handle_type *h, int pen, int highlight, bool with_width) {
  bool table = false;
  const qd_pen_record *p = penRecord(h, pen, &table);
  if (!p) return;
  // Only the three ambient entries change below; the rest keep these start values. This is why a
  // pen's material reads back with shininess 1 and diffuse 0.
  float m[17] = {1.0f, 0, 0, 0, 1.0f, 0, 0, 0, 1.0f, 0, 0, 0, 1.0f, 0, 0, 0, 1.0f};
  if (highlight) {
    for (int k = 0; k < 3; ++k) m[QD_MAT_AMBIENT + k] = h->face_highlight[k] / 255.0f;
  } else {
    m[QD_MAT_AMBIENT] = p->red / 255.0f;
    m[QD_MAT_AMBIENT + 1] = p->green / 255.0f;
    m[QD_MAT_AMBIENT + 2] = p->blue / 255.0f;
  }
  qd_gl_apply_material(h, m);
  if (!with_width) return;
  float width;
  // A negative width is a fixed size of half its magnitude: -4 gives 2. A positive width scales
  // with the view: 10 at 0.5 pixels per unit gives floor(2.5 + 0.5) = 3.
  if (table) {
    width = p->width < 0.0f
                ? std::fabs(p->width * 0.5f)
                : static_cast<float>(std::floor(p->width * 0.5 * h->scale_x + 0.5));
    width = std::min(kMaxTableWidth, std::max(kMinTableWidth, width));
  } else {
    // Model pens use 0.3 instead of 0.5 and have no lower limit, so a thin pen at a small scale
    // gets width 0.
    width = static_cast<float>(std::floor(p->width * 0.3 * h->scale_x + 0.5));
    width = std::min(kMaxColourWidth, width);
  }
  // GL does not allow LineWidth between Begin and End, which is why pen changes inside an open
  // strip pass with_width false.
  qd_gl()->LineWidth(width);
}

gm_point pointOf(const gm_node &n) { return gm_point{n.x, n.y, n.z}; }

// close repeats the first point. An empty list draws an empty strip.
void strip(const std::vector<gm_point> &points, bool close) {
  const QdGl *gl = qd_gl();
  gl->Begin(GL_LINE_STRIP);
  for (const gm_point &p : points) gl->Vertex3dv(&p.x);
  if (close && !points.empty()) gl->Vertex3dv(&points[0].x);
  gl->End();
}

// A step of 0 or less falls back to 11.25 degrees, 32 steps to a full turn.
double stepAngle(const qd_handle_type *h) { return h->arc_step > 0.0 ? h->arc_step : 11.25; }

// The polyline from node i: answers the index after it.
int drawPolyline(qd_handle_type *h, const gm_model *m, int i, int highlight) {
  const QdGl *gl = qd_gl();
  int pen = m->nodes[i].attr;
  penMaterial(h, pen, highlight, true);
  gl->Begin(GL_LINE_STRIP);
  gl->Vertex3dv(&m->nodes[i].x);
  ++i;
  while (i < m->count) {
    const gm_node &n = m->nodes[i];
    // A node that is neither a point nor an end stops the strip without being consumed. An end
    // node is drawn and consumed.
    if (n.kind != GM_POLY_POINT && n.kind != GM_POLY_END) break;
    // Only point nodes change the pen, and then only its material, since the strip is open.
    if (n.kind == GM_POLY_POINT && n.attr != pen) {
      pen = n.attr;
      penMaterial(h, pen, highlight, false);
    }
    gl->Vertex3dv(&n.x);
    ++i;
    if (n.kind == GM_POLY_END) break;
  }
  gl->End();
  return i;
}

void drawEllipse(qd_handle_type *h, const gm_node *n, int highlight) {
  penMaterial(h, n[0].attr, highlight, true);
  // The run holds the centre and pen in n[0], the normal in n[1] and the major axis in n[2]. n[3]
  // holds the start angle, end angle and axis ratio.
  const double start = n[3].x, ratio = n[3].z;
  double end = n[3].y;
  // end is raised by whole turns until it is not below start, at most 1000 times.
  for (int guard = 0; end < start && guard < 1000; ++guard) end += kTwoPi;
  // Example: start 0, end pi/2 and step 11.25 give 90/11.25 = 8, then ceil(7.99) = 8, plus 1 = 9
  // points. The 0.01 keeps rounding noise on exact multiples from adding a point.
  int count = static_cast<int>(std::ceil((end - start) * kDegrees / stepAngle(h) - 0.01)) + 1;
  count = std::min(kMaxArcPoints, std::max(kMinEllipsePoints, count));
  std::vector<gm_point> points(static_cast<size_t>(count));
  const gm_point centre = pointOf(n[0]);
  const gm_vector normal = pointOf(n[1]), major = pointOf(n[2]);
  gm_poly_ellipse_n(&centre, &normal, &major, start, end, ratio, count, points.data());
  strip(points, false);
}

void drawCircle(qd_handle_type *h, const gm_node *n, int highlight) {
  penMaterial(h, n[0].attr, highlight, true);
  // At the default step, 360/11.25 = 32 points, with at least 3. strip then closes the ring by
  // repeating the first point.
  int count = static_cast<int>(std::floor(360.0 / stepAngle(h) + 0.5));
  count = std::min(kMaxArcPoints, std::max(3, count));
  std::vector<gm_point> points(static_cast<size_t>(count));
  const gm_point centre = pointOf(n[0]);
  const gm_vector normal = pointOf(n[1]);
  // n[2].x is the radius.
  gm_poly_circle(&centre, n[2].x, &normal, nullptr, points.data(), count);
  strip(points, true);
}

}  // namespace

void qd_gl_pen_material(qd_handle_type *h, int pen, int highlight) {
  penMaterial(h, pen, highlight, true);
}

void qd_gl_draw_lines(qd_handle_type *h, const gm_model *picture, int highlight) {
  const QdGl *gl = qd_gl();
  float saved[17];
  // The front material is saved here and applied again at the end, so pen colours do not carry
  // over into later face drawing.
  gl->GetMaterialfv(GL_FRONT, GL_SHININESS, &saved[QD_MAT_SHININESS]);
  gl->GetMaterialfv(GL_FRONT, GL_AMBIENT, &saved[QD_MAT_AMBIENT]);
  gl->GetMaterialfv(GL_FRONT, GL_DIFFUSE, &saved[QD_MAT_DIFFUSE]);
  gl->GetMaterialfv(GL_FRONT, GL_SPECULAR, &saved[QD_MAT_SPECULAR]);
  gl->GetMaterialfv(GL_FRONT, GL_EMISSION, &saved[QD_MAT_EMISSION]);
  int i = 0;
  while (i < picture->count) {
    const gm_node *n = &picture->nodes[i];
    if (n->kind == GM_POLY_START) {
      i = drawPolyline(h, picture, i, highlight);
    } else if (n->kind == GM_ELLIPSE) {
      // A run cut short by the end of the model ends the drawing.
      if (i + 4 > picture->count) break;  // the run reaches past the end
      drawEllipse(h, n, highlight);
      i += 4;
    } else if (n->kind == GM_CIRCLE) {
      if (i + 3 > picture->count) break;
      drawCircle(h, n, highlight);
      i += 3;
    } else {
      // Face nodes and any other nodes are skipped here.
      ++i;
    }
  }
  qd_gl_apply_material(h, saved);
}
