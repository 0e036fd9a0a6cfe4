// Rectangular (316), sector (306), segment (307) and ring-sector (309)
// faces and tori (327): placed shapes of the shape frame, each written by
// one primitive.

#include "gm_model.h"
#include "gm_pface.h"
#include "gm_ringsector.h"
#include "gm_sector.h"
#include "gm_torus.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_shape_frame.h"

namespace {

// Each value row ends with its lower limit; the tests suppress a 0.5° sector and a rectangle 1e-5
// high.
const float kMinSize = 1e-4f;
const float kMinAngle = 0.9f;  // degrees

// width a, height b, roll angle
const qm_shape_value kRectValues[] = {
    {1301, 100.0f, 100.0f, 1511, kMinSize},
    {1302, 100.0f, 50.0f, 1512, kMinSize},
    {1305, 0.0f, 0.0f, 1530, 0},
};
// Each row pairs a value code with the code of its formula; 1512 carries the rectangle height
// formula in the tests.
const qm_shape_kind kRect = {QM_TYPE_RECT_FACE, 0, 3, 2, kRectValues, false};

// radius R, angle, roll angle
const qm_shape_value kSectorValues[] = {
    {1306, 50.0f, 100.0f, 1519, kMinSize},
    {1310, 90.0f, 45.0f, 1521, kMinAngle},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kSector = {QM_TYPE_SECTOR_FACE, 0, 3, 2, kSectorValues, false};

const qm_shape_value kSegmentValues[] = {
    {1306, 100.0f, 100.0f, 1519, kMinSize},
    {1310, 90.0f, 45.0f, 1521, kMinAngle},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kSegment = {QM_TYPE_SEGMENT_FACE, 0, 3, 2, kSegmentValues, false};

// ring width w, radius R, angle, roll angle
const qm_shape_value kRingValues[] = {
    {1301, 10.0f, 25.0f, 1511, kMinSize},
    {1307, 50.0f, 100.0f, 1520, kMinSize},
    {1310, 90.0f, 45.0f, 1521, kMinAngle},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kRing = {QM_TYPE_RINGSECTOR_FACE, 0, 4, 3, kRingValues, false};

// radius R, tube radius r, roll angle
const qm_shape_value kTorusValues[] = {
    {1306, 100.0f, 100.0f, 1519, kMinSize},
    {1307, 100.0f, 10.0f, 1520, kMinSize},
    {1305, 0.0f, 0.0f, 1530, 0},
};
const qm_shape_kind kTorus = {QM_TYPE_TORUS, 0, 3, 2, kTorusValues, false};

// Returns c + a·u + b·v, used to step across the face's two in-plane axes.
gm_point along(const gm_point& c, double a, const gm_vector& u, double b, const gm_vector& v) {
  return {c.x + a * u.x + b * v.x, c.y + a * u.y + b * v.y, c.z + a * u.z + b * v.z};
}

// The frame's evaluation; a value formula that names an unset parameter
// fails too (its value is 0).
template <const qm_shape_kind& K>
int evaluateFace(HWND owner, qm_object* o, const qm_value_table* table) {
  int result = qm_shape_evaluate(owner, o, table, K);
  // v is thrown away. The loop only checks that each non-empty formula can still be computed, so
  // result turns -1 without changing the values the frame stored.
  for (int i = 0; i < K.count; ++i) {
    const qm_formula_slot* slot = qm_shape_value_slot(o, K, i);
    double v = 0;
    if (slot && slot->count > 0 && qm_fnc_calc(owner, slot, table, &v) != 0) result = -1;
  }
  return result;
}

// The arc of a sector, segment or ring sector: radius r over the angle of
// value index angleIndex.
void arcPoints(const qm_object* o, const qm_shape_kind& k, double r, int angleIndex,
               gm_point out[3]) {
  // out gets the arc's start, middle and end points, in that order.
  qm_shape_arc_points(o, k, r, qm_shape_value_at(o, k, angleIndex), out);
}

// ---- rectangular face ----

int rectCount(const qm_object*) { return 5; }

int rectRefpoints(const qm_object* o, gm_point* buffer) {
  gm_vector d, w;
  qm_shape_axes(o, kRect, nullptr, &d, &w);
  const gm_point c = qm_shape_position(o);
  // Half sizes; the corners run (−a,+b), (−a,−b), (+a,−b), (+a,+b), so 750×450 gives (-375,225,0)
  // first.
  const double a = qm_shape_value_at(o, kRect, 0) / 2, b = qm_shape_value_at(o, kRect, 1) / 2;
  buffer[0] = along(c, -a, d, b, w);
  buffer[1] = along(c, -a, d, -b, w);
  buffer[2] = along(c, a, d, -b, w);
  buffer[3] = along(c, a, d, b, w);
  buffer[4] = c;
  return 5;
}

int rectBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  qm_apply_colour(o, picture, model);
  gm_vector d, w;
  qm_shape_axes(o, kRect, nullptr, &d, &w);
  const double a = qm_shape_value_at(o, kRect, 0), b = qm_shape_value_at(o, kRect, 1);
  // q0 is the (+a/2,+b/2) corner; q1, q2 and q3 follow by whole-side steps, so the loop closes
  // without a fifth point.
  const gm_point q0 = along(qm_shape_position(o), a / 2, d, b / 2, w);
  const gm_point q1 = along(q0, -a, d, 0, w);
  const gm_point q2 = along(q1, 0, d, -b, w);
  const gm_point q3 = along(q2, a, d, 0, w);
  // Each node's pen is looked up with its own flag bit. Flags 0x05 give q0 (0x04) and q3 (0x01)
  // pen 99.
  gm_pface_4(picture, &q0, qm_shape_edge_pen(o, 0x04), &q1, qm_shape_edge_pen(o, 0x02), &q2,
             qm_shape_edge_pen(o, 0x08), &q3, qm_shape_edge_pen(o, 0x01));
  return 0;
}

// ---- sector and segment faces ----

int arcFaceCount(const qm_object*) { return 4; }

template <const qm_shape_kind& K>
int arcFaceRefpoints(const qm_object* o, gm_point* buffer) {
  buffer[0] = qm_shape_position(o);
  // Centre first, then the arc points: R 100 over 90° gives (100,0,0), (70.7107,70.7107,0) and
  // (0,100,0).
  arcPoints(o, K, qm_shape_value_at(o, K, 0), 1, buffer + 1);
  return 4;
}

int sectorBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  qm_apply_colour(o, picture, model);
  gm_point p[3];
  // The sector takes three edge pens (0x04, 0x02, 0x01).
  arcPoints(o, kSector, qm_shape_value_at(o, kSector, 0), 1, p);
  gm_sectorface(picture, nullptr, &p[0], &p[1], &p[2], qm_shape_edge_pen(o, 0x04),
                qm_shape_edge_pen(o, 0x02), qm_shape_edge_pen(o, 0x01));
  return 0;
}

int segmentBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  qm_apply_colour(o, picture, model);
  gm_point p[3];
  // The segment takes only the pens for 0x02 and 0x01, so flag 0x04 has no effect here.
  arcPoints(o, kSegment, qm_shape_value_at(o, kSegment, 0), 1, p);
  gm_segmentface(picture, nullptr, &p[0], &p[1], &p[2], qm_shape_edge_pen(o, 0x02),
                 qm_shape_edge_pen(o, 0x01));
  return 0;
}

// ---- ring-sector face ----

int ringCount(const qm_object*) { return 7; }

int ringRefpoints(const qm_object* o, gm_point* buffer) {
  const gm_point c = qm_shape_position(o);
  const double w = qm_shape_value_at(o, kRing, 0);
  buffer[0] = c;
  arcPoints(o, kRing, qm_shape_value_at(o, kRing, 1), 2, buffer + 1);
  // Points 4–6 are the outer arc points moved w toward the centre: R 100 and w 25 give (75,0,0).
  for (int i = 1; i <= 3; ++i) gm_point_move_p(&buffer[i + 3], &buffer[i], &c, w);
  return 7;
}

int ringEvaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  const int result = evaluateFace<kRing>(owner, o, table);
  // With R ≤ w the inner radius would be zero or negative; w = R suppresses, w = 49 with R = 50
  // does not.
  if (qm_shape_value_at(o, kRing, 1) <= qm_shape_value_at(o, kRing, 0)) o->suppressed = 1;
  return result;
}

int ringBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  qm_apply_colour(o, picture, model);
  gm_point p[3];
  arcPoints(o, kRing, qm_shape_value_at(o, kRing, 1), 2, p);
  // Flag 0x10 is passed as 0 or 1 and selects end edges along the chord.
  const int chordEnds = (qm_shape_flags(o) & 0x10) ? 1 : 0;
  gm_ringsectorface(picture, nullptr, &p[0], &p[1], &p[2], qm_shape_value_at(o, kRing, 0),
                    qm_shape_edge_pen(o, 0x08), qm_shape_edge_pen(o, 0x04),
                    qm_shape_edge_pen(o, 0x01), qm_shape_edge_pen(o, 0x02), chordEnds);
  return 0;
}

// ---- torus ----

int torusCount(const qm_object*) { return 5; }

int torusRefpoints(const qm_object* o, gm_point* buffer) {
  // Centre, then ±R along d and w: R 50 at (1,2,3) gives (-49,2,3) and (51,2,3).
  return qm_shape_cross_points(o, kTorus, qm_shape_value_at(o, kTorus, 0), buffer);
}

// The shape flags never reach the torus primitive.
int torusBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  qm_apply_colour(o, picture, model);
  const gm_point c = qm_shape_position(o);
  const gm_vector axis = qm_shape_axis(o);
  // The pen is the object's effective pen; the tests set it to 4 with 1104.
  gm_torus(picture, &c, &axis, qm_shape_value_at(o, kTorus, 0), qm_shape_value_at(o, kTorus, 1),
           o->effective_pen, 0);
  return 0;
}

}  // namespace

// The assignments come after fill, so these handlers take precedence over whatever fill set.
void qm_fill_rect_face(qm_handler_set* ops) {
  qm_shape_ops<kRect>::fill(ops);
  ops->evaluate = evaluateFace<kRect>;
  ops->refpoint_count = rectCount;
  ops->refpoints = rectRefpoints;
  ops->build = rectBuild;
}

// Sectors and segments share the count and the template reference points; only their builds
// differ.
void qm_fill_sector_face(qm_handler_set* ops) {
  qm_shape_ops<kSector>::fill(ops);
  ops->evaluate = evaluateFace<kSector>;
  ops->refpoint_count = arcFaceCount;
  ops->refpoints = arcFaceRefpoints<kSector>;
  ops->build = sectorBuild;
}

void qm_fill_segment_face(qm_handler_set* ops) {
  qm_shape_ops<kSegment>::fill(ops);
  ops->evaluate = evaluateFace<kSegment>;
  ops->refpoint_count = arcFaceCount;
  ops->refpoints = arcFaceRefpoints<kSegment>;
  ops->build = segmentBuild;
}

void qm_fill_ringsector_face(qm_handler_set* ops) {
  qm_shape_ops<kRing>::fill(ops);
  ops->evaluate = ringEvaluate;
  ops->refpoint_count = ringCount;
  ops->refpoints = ringRefpoints;
  ops->build = ringBuild;
}

// The torus adds no check of its own; a zero tube radius is suppressed by the row limit.
void qm_fill_torus(qm_handler_set* ops) {
  qm_shape_ops<kTorus>::fill(ops);
  ops->evaluate = evaluateFace<kTorus>;
  ops->refpoint_count = torusCount;
  ops->refpoints = torusRefpoints;
  ops->build = torusBuild;
}
