// Polylines (319) with their arrow heads, and polygon faces (315).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gm_model.h"
#include "gm_pface.h"
#include "gm_vector.h"
#include "qm_object_steps.h"
#include "qm_object_types.h"
#include "qm_polyline.h"
#include "qm_read_attrs.h"
#include "qm_record_array.h"

namespace {

const short kPointsAttr = 1452;
const short kFlagsAttr = 1105;
const short kConditionAttr = 1510;
const short kPenFormulaAttr = 1535;
const short kMemberPen = 99;  // members of a built skin or solid draw invisibly
const short kFillFlag = 512;  // the closing node of a filled head
// arrowHead draws nothing when the tip and its neighbour are closer than this.
const double kShortHead = 1e-6;
// Example: a head of size 10 on a segment of 5 is cut to 4.5.
const double kHeadShare = 0.9;   // of the segment the head stands on, at most
const double kHeadWidth = 0.25;  // half the base width, per length

// These are the values of a pen's start_marker and end_marker. arrowHead ignores any other value.
enum { kOpenHead = 1, kClosedHead = 2, kFilledHead = 3 };

gm_point plus(const gm_point& p, const gm_vector& v, double f) {
  return {p.x + f * v.x, p.y + f * v.y, p.z + f * v.z};
}

void appendNode(gm_model* m, short kind, short attr, const gm_point& p) {
  gm_node n;
  gm_node_init(&n, kind, attr, p.x, p.y, p.z);
  gm_model_append_node(m, &n);
}

// ---- polyline ----

qm_polyline* line(qm_object* o) { return reinterpret_cast<qm_polyline*>(o); }
const qm_polyline* line(const qm_object* o) { return reinterpret_cast<const qm_polyline*>(o); }

gm_point* pointAt(const qm_record_array& a, int i) {
  return static_cast<gm_point*>(qm_record_array_at(&a, i));
}

// Both arrays start empty and hold gm_point records. stored_points keeps what was read, and points
// is the working copy that placement moves.
qm_object* lineNew() {
  qm_object* o = qm_alloc_object(QM_TYPE_POLYLINE, sizeof(qm_polyline));
  if (!o) return nullptr;
  qm_record_array_init(&line(o)->points, sizeof(gm_point));
  qm_record_array_init(&line(o)->stored_points, sizeof(gm_point));
  return o;
}

// The arrays, both formulas and the picture are released before the object's own block is freed.
void lineFree(qm_object* o) {
  qm_polyline* l = line(o);
  qm_record_array_free(&l->points);
  qm_record_array_free(&l->stored_points);
  qm_fnc_free(&l->condition);
  qm_fnc_free(&l->pen);
  gm_model_release(&o->picture);
  std::free(o);
}

// The memcpy also copies the source's array and formula handles. So the picture, condition and pen
// are cleared and the arrays re-initialised before the deep copies, leaving dest with storage of
// its own.
void lineCopy(qm_object* dest, const qm_object* source) {
  qm_polyline* d = line(dest);
  const qm_polyline* s = line(source);
  qm_record_array_free(&d->points);
  qm_record_array_free(&d->stored_points);
  qm_fnc_free(&d->condition);
  qm_fnc_free(&d->pen);
  std::memcpy(d, s, sizeof *d);
  d->header.picture = {};
  d->condition = {};
  d->pen = {};
  qm_record_array_init(&d->points, sizeof(gm_point));
  qm_record_array_init(&d->stored_points, sizeof(gm_point));
  qm_record_array_copy(&d->points, &s->points);
  qm_record_array_copy(&d->stored_points, &s->stored_points);
  qm_fnc_copy(&d->condition, &s->condition);
  qm_fnc_copy(&d->pen, &s->pen);
}

void lineRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_polyline* l = line(o);
  qm_read_common_attrs(o, db, rec, 0);
  l->flags = static_cast<unsigned short>(qm_read_short_attr(db, rec, kFlagsAttr, 0));
  const std::vector<gm_point> points = qm_read_point_array_attr(db, rec, kPointsAttr);
  // With fewer than two points the function returns before emptying the stored points and before
  // reading 1510 and 1535. A fresh object therefore keeps no points and no condition, and build
  // returns -1.
  if (points.size() < 2) return;  // the stored points and formulas stay
  qm_record_array_empty(&l->stored_points);
  for (const gm_point& p : points) {
    if (qm_record_array_append(&l->stored_points, &p) != 0) break;  // left empty
  }
  qm_read_formula_attr(db, rec, kConditionAttr, &l->condition);
  qm_read_formula_attr(db, rec, kPenFormulaAttr, &l->pen);
}

// This counts working points, so it is 0 until prepare has copied the stored points.
int lineRefpointCount(const qm_object* o) { return line(o)->points.count; }

// Appending stops at the first point the output list refuses.
void lineRefpoints(const qm_object* o, qm_point_list* out) {
  const qm_record_array& a = line(o)->points;
  for (int i = 0; i < a.count; ++i) {
    if (!qm_point_list_append(out, *pointAt(a, i))) return;
  }
}

// Every update starts over from the stored points, undoing earlier moves and edits.
void linePrepare(qm_object* o) {
  qm_polyline* l = line(o);
  qm_record_array_copy(&l->points, &l->stored_points);
}

void lineTranslate(qm_object* o, const gm_vector* v) {
  const qm_record_array& a = line(o)->points;
  for (int i = 0; i < a.count; ++i) *pointAt(a, i) = plus(*pointAt(a, i), *v, 1);
}

// pointAt gives null for an index outside the points, and then nothing changes. The test shows
// this with index 3 of 3.
void lineSetRefpoint(qm_object* o, int index, const gm_point* p) {
  gm_point* at = pointAt(line(o)->points, index);
  if (at) *at = *p;
}

void lineTransform(qm_object* o, const gm_cs* cs, int inverse) {
  const qm_record_array& a = line(o)->points;
  for (int i = 0; i < a.count; ++i) qm_transform_point(pointAt(a, i), cs, inverse);
}

// Points index (or all for a negative index) of a list of n onto the plane.
void pointsOntoPlane(gm_point* points, int n, int index, const gm_point* planePoint,
                     const gm_vector* normal) {
  // The normal is normalised in a copy. If normalising fails, or the index is at or past n, no
  // point moves.
  gm_vector unit = *normal;
  if (gm_vector_normalize(&unit) != 0 || index >= n) return;
  // Index -1 runs the loop over 0..n-1, and index k runs it over k alone. For example, n = 3 with
  // index 1 moves only points[1].
  for (int i = index < 0 ? 0 : index; i < (index < 0 ? n : index + 1); ++i)
    qm_point_onto_plane(&points[i], planePoint, &unit);
}

void lineOntoPlane(qm_object* o, int index, const gm_point* planePoint, const gm_vector* normal) {
  qm_record_array& a = line(o)->points;
  // An empty list is skipped before its items are touched.
  if (a.count > 0)
    pointsOntoPlane(static_cast<gm_point*>(a.items), a.count, index, planePoint, normal);
}

int lineEvaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  qm_polyline* l = line(o);
  // Both steps run on every evaluation and the result is always 0. The test shows that a condition
  // that fails to compute, such as "1/0", leaves the line shown.
  o->suppressed = qm_condition_suppresses(owner, &l->condition, table);
  qm_apply_pen_formula(owner, o, &l->pen, table);
  return 0;
}

// An arrow head with its tip at tip, standing on the segment towards
// neighbour. A closed or filled head moves tip to its base, where the line
// then stops.
void arrowHead(gm_model* picture, gm_point* tip, const gm_point& neighbour, int kind, double size,
               short pen) {
  // A kind outside 1..3 draws nothing and leaves tip in place.
  if (kind != kOpenHead && kind != kClosedHead && kind != kFilledHead) return;
  gm_vector v;
  const gm_point p = *tip;
  // v is the unit direction from the tip towards the neighbour, and length is the distance between
  // them.
  const double length = gm_unitvector_build(&p, &neighbour, &v);
  if (length < kShortHead) return;
  gm_vector n, s;
  // s is a unit side vector perpendicular to v. The wings are placed along it.
  gm_vector_default_normal(&v, &n);
  gm_vector_crossproduct(&v, &n, &s);
  gm_vector_normalize(&s);
  // Example: size 10 on a segment of 5 gives b = min(10, 4.5) = 4.5, with the base 4.5 back from
  // the tip and the wings 0.25 × 4.5 = 1.125 to either side, as the test expects.
  const double b = std::fmin(size, kHeadShare * length);
  const gm_point base = plus(p, v, b);
  const gm_point w1 = plus(base, s, kHeadWidth * b);
  const gm_point w2 = plus(base, s, -kHeadWidth * b);
  // The open head is a three-node run wing, tip, wing. Tip is left unchanged, so the line still
  // reaches it.
  if (kind == kOpenHead) {
    appendNode(picture, 1001, pen, w2);
    appendNode(picture, 1002, pen, p);
    appendNode(picture, 1003, 0, w1);
    return;
  }
  // Closed and filled heads are a closed run tip, wing, wing, tip. Only the filled kind marks the
  // closing node with kFillFlag.
  appendNode(picture, 1001, pen, p);
  appendNode(picture, 1002, pen, w1);
  appendNode(picture, 1002, pen, w2);
  appendNode(picture, 1003, kind == kFilledHead ? kFillFlag : 0, p);
  *tip = base;
}

int lineBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  const qm_record_array& a = line(o)->points;
  // Fewer than two working points build nothing and return -1.
  if (a.count < 2) return -1;
  // The points are copied so the arrow heads can shorten the ends without changing the object's
  // working points.
  std::vector<gm_point> points(static_cast<const gm_point*>(a.items),
                               static_cast<const gm_point*>(a.items) + a.count);
  // Pen d indexes model->pens as d - 1, so only pens 1 to QM_PEN_COUNT are looked up for markers.
  const short d = o->member_mark == 2 ? kMemberPen : o->effective_pen;
  if (model && d >= 1 && d <= QM_PEN_COUNT) {
    // Both heads stand on the polyline's own points.
    const qm_pen& pen = model->pens[d - 1];
    // Both neighbours are taken before either head moves an end. On a two-point line the end head
    // therefore stands on the original start, not on a start already moved to a head's base.
    const gm_point first = points[1], last = points[points.size() - 2];
    if (pen.start_marker > 0)
      arrowHead(picture, &points.front(), first, pen.start_marker, pen.marker_length, d);
    if (pen.end_marker > 0)
      arrowHead(picture, &points.back(), last, pen.end_marker, pen.marker_length, d);
  }
  // Example: points (0,0,0), (100,0,0), (150,0,0) with a filled end head of 10 give a run 0, 100,
  // 140, because the head moved the last point to its base.
  appendNode(picture, 1001, d, points.front());
  for (size_t i = 1; i + 1 < points.size(); ++i) appendNode(picture, 1002, d, points[i]);
  appendNode(picture, 1003, 0, points.back());
  return 0;
}

// Only the top four bits of flags are passed on, so 0x3005 gives 0x3000.
unsigned short lineFlags(const qm_object* o) { return line(o)->flags & 0xF000; }

// ---- polygon face ----

qm_polygon_face* face(qm_object* o) { return reinterpret_cast<qm_polygon_face*>(o); }
const qm_polygon_face* face(const qm_object* o) {
  return reinterpret_cast<const qm_polygon_face*>(o);
}

// New faces start as this 100 by 100 square. Corners that a read does not supply keep these
// values.
const gm_point kSquare[QM_FACE_CORNERS] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};

// The corners that count: the corner count, within 0 .. 4.
int usedCorners(const qm_object* o) {
  // The count is clamped for the loops: -1 gives 0 and 6 gives 4.
  const int n = face(o)->corner_count;
  const int most = QM_FACE_CORNERS;
  return n < 0 ? 0 : (n > most ? most : n);
}

qm_object* faceNew() {
  qm_object* o = qm_alloc_object(QM_TYPE_POLYGON_FACE, sizeof(qm_polygon_face));
  if (!o) return nullptr;
  for (int i = 0; i < QM_FACE_CORNERS; ++i) {
    face(o)->corners[i] = kSquare[i];
    face(o)->stored_corners[i] = kSquare[i];
  }
  face(o)->corner_count = QM_FACE_CORNERS;
  return o;
}

void faceRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_polygon_face* f = face(o);
  qm_read_common_attrs(o, db, rec, 1);
  gm_point points[QM_FACE_CORNERS];
  // At most four points are read, and n is how many arrived.
  const int n = qm_read_point_list_attr(db, rec, kPointsAttr, points, QM_FACE_CORNERS);
  for (int i = 0; i < n; ++i) f->stored_corners[i] = points[i];  // the others keep theirs
  // corner_count is n even below 3. Two points give a count of 2, yet faceBuild draws all four
  // corners, using the square's last two, as the test shows.
  f->corner_count = static_cast<short>(n);
  f->flags = static_cast<unsigned short>(qm_read_short_attr(db, rec, kFlagsAttr, 0));
  qm_read_formula_attr(db, rec, kConditionAttr, &f->condition);
}

int faceRefpointCount(const qm_object* o) { return face(o)->corner_count; }

int faceRefpoints(const qm_object* o, gm_point* buffer) {
  // Any count other than exactly 4 yields the first three corners.
  const int n = face(o)->corner_count == QM_FACE_CORNERS ? 4 : 3;
  for (int i = 0; i < n; ++i) buffer[i] = face(o)->corners[i];
  return n;
}

void facePrepare(qm_object* o) {
  for (int i = 0; i < usedCorners(o); ++i) face(o)->corners[i] = face(o)->stored_corners[i];
}

void faceTranslate(qm_object* o, const gm_vector* v) {
  for (int i = 0; i < usedCorners(o); ++i) face(o)->corners[i] = plus(face(o)->corners[i], *v, 1);
}

// Any index 0..3 is accepted, even past corner_count. The test shows index 7 is ignored.
void faceSetRefpoint(qm_object* o, int index, const gm_point* p) {
  if (index >= 0 && index < QM_FACE_CORNERS) face(o)->corners[index] = *p;
}

void faceTransform(qm_object* o, const gm_cs* cs, int inverse) {
  for (int i = 0; i < usedCorners(o); ++i) qm_transform_point(&face(o)->corners[i], cs, inverse);
}

void faceOntoPlane(qm_object* o, int index, const gm_point* planePoint, const gm_vector* normal) {
  pointsOntoPlane(face(o)->corners, usedCorners(o), index, planePoint, normal);
}

int faceEvaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  o->suppressed = qm_condition_suppresses(owner, &face(o)->condition, table);
  return 0;
}

int faceBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  qm_apply_colour(o, picture, model);
  const qm_polygon_face* f = face(o);
  int pens[QM_FACE_CORNERS];
  // Bit i of flags gives the edge from corner i pen 99. For example, flags 0x05 give pen 99 to the
  // edges from corners 0 and 2.
  for (int i = 0; i < QM_FACE_CORNERS; ++i)
    pens[i] = (f->flags & (1u << i)) ? kMemberPen : o->effective_pen;
  const gm_point* c = f->corners;
  // Only a count of exactly 3 builds a triangle. Every other count, including 2, builds from all
  // four corners.
  if (f->corner_count == 3) {
    gm_pface_3(picture, &c[0], pens[0], &c[1], pens[1], &c[2], pens[2]);
  } else {
    gm_pface_4(picture, &c[0], pens[0], &c[1], pens[1], &c[2], pens[2], &c[3], pens[3]);
  }
  return 0;
}

unsigned short faceFlags(const qm_object* o) { return face(o)->flags & 0xF000; }

}  // namespace

// Gives the first and last working points. Both are the origin when the line has fewer than two
// points.
void qm_polyline_ends(const qm_object* o, gm_point* start, gm_point* end) {
  const qm_record_array& a = line(o)->points;
  *start = *end = {0, 0, 0};
  if (a.count < 2) return;
  *start = *pointAt(a, 0);
  *end = *pointAt(a, a.count - 1);
}

void qm_fill_polyline(qm_handler_set* ops) {
  ops->record_size = sizeof(qm_polyline);
  // The two slots are the condition and the pen formula.
  ops->slot_count = 2;
  ops->create = lineNew;
  ops->free = lineFree;
  ops->copy = lineCopy;
  ops->refpoint_count = lineRefpointCount;
  ops->refpoints_array = lineRefpoints;
  ops->prepare = linePrepare;
  ops->translate = lineTranslate;
  ops->set_refpoint = lineSetRefpoint;
  ops->transform = lineTransform;
  ops->refpoint_onto_plane = lineOntoPlane;
  ops->read = lineRead;
  ops->evaluate = lineEvaluate;
  ops->build = lineBuild;
  ops->picture_flags = lineFlags;
}

void qm_fill_polygon_face(qm_handler_set* ops) {
  ops->record_size = sizeof(qm_polygon_face);
  ops->slot_count = 1;
  ops->create = faceNew;
  ops->refpoint_count = faceRefpointCount;
  ops->refpoints = faceRefpoints;
  ops->prepare = facePrepare;
  ops->translate = faceTranslate;
  ops->set_refpoint = faceSetRefpoint;
  ops->transform = faceTransform;
  ops->refpoint_onto_plane = faceOntoPlane;
  ops->read = faceRead;
  ops->evaluate = faceEvaluate;
  ops->build = faceBuild;
  ops->picture_flags = faceFlags;
}
