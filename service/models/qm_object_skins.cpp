// Skins (325): the skin header and the node runs of the curves it is
// stretched over, which are members that draw only inside it.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gm_model.h"
#include "gm_skin.h"
#include "qb_recbuf.h"
#include "qm_object_steps.h"
#include "qm_object_types.h"
#include "qm_polyline.h"
#include "qm_profile_curve.h"
#include "qm_read_attrs.h"
#include "qm_record_array.h"
#include "qm_shape_frame.h"
#include "qm_skin.h"
#include "qm_solid.h"

namespace {

// Attribute ids read from a skin record: flags, section points, curve ids and condition formula.
const short kFlagsAttr = 1105;
const short kSectionPointsAttr = 1122;
const short kCurvesAttr = 1203;
const short kConditionAttr = 1510;
// The high four bits of the flags: skinFlags reports them, and skinBuild clears them in the flags
// it passes to gm_skin.
const unsigned short kPictureFlags = 0xF000;
const unsigned short kModelSkin = 0x80;  // set on every skin of a model
const double kDegToRad = 0.017453292519943295;

// The value layouts of the placed curves whose ends a skin reads: the arc
// (radius, opening angle, roll angle) and the elliptic arc (radius, start
// angle, end angle, axis ratio, roll angle).
const qm_shape_kind kArcLayout = {QM_TYPE_ARC, 0, 3, 2, nullptr, true};
const qm_shape_kind kEllipticLayout = {QM_TYPE_ELLIPTIC_ARC, 0, 5, 4, nullptr, true};

// skinCopy reaches header.picture through this view, so the qm_object header sits at the start of
// the skin record.
qm_skin* skin(qm_object* o) { return reinterpret_cast<qm_skin*>(o); }
const qm_skin* skin(const qm_object* o) { return reinterpret_cast<const qm_skin*>(o); }

qm_skin_curve* curveAt(const qm_skin* s, int i) {
  return static_cast<qm_skin_curve*>(qm_record_array_at(&s->curves, i));
}

// Types accepted as skin curves by skinReferenceTest; any other type, such as a box, makes the
// reference erroneous.
bool isCurve(int type) {
  return type == QM_TYPE_ARC || type == QM_TYPE_POLYLINE || type == QM_TYPE_ELLIPTIC_ARC ||
         type == QM_TYPE_PROFILE_CURVE || type == QM_TYPE_ARC_3P;
}

// Sets the record size of the curve array so that append and copy can work on it; returns null if
// allocation fails.
qm_object* skinNew() {
  qm_object* o = qm_alloc_object(QM_TYPE_SKIN, sizeof(qm_skin));
  if (o) qm_record_array_init(&skin(o)->curves, sizeof(qm_skin_curve));
  return o;
}

// Frees only the array of ids and pointers; the curve objects it points to are not freed here.
void skinFree(qm_object* o) {
  qm_record_array_free(&skin(o)->curves);
  qm_fnc_free(&skin(o)->condition);
  gm_model_release(&o->picture);
  std::free(o);
}

// Dest's own array and condition are freed before memcpy overwrites their handles. The copy then
// clears picture and condition and re-initialises the array, so dest gets its own copies and does
// not share source's buffers. The curve pointers are copied as they are, so both skins refer to
// the same curves.
void skinCopy(qm_object* dest, const qm_object* source) {
  qm_skin* d = skin(dest);
  const qm_skin* s = skin(source);
  qm_record_array_free(&d->curves);
  qm_fnc_free(&d->condition);
  std::memcpy(d, s, sizeof *d);
  d->header.picture = {};
  d->condition = {};
  qm_record_array_init(&d->curves, sizeof(qm_skin_curve));
  qm_record_array_copy(&d->curves, &s->curves);
  qm_fnc_copy(&d->condition, &s->condition);
}

// The array is emptied first so that a second read replaces the ids instead of adding to them. The
// object pointers stay null until skinReferenceTest resolves them.
void skinRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_skin* s = skin(o);
  qm_read_common_attrs(o, db, rec, 1);
  s->flags = static_cast<unsigned short>(qm_read_short_attr(db, rec, kFlagsAttr, 0));
  s->section_points = qm_read_short_attr(db, rec, kSectionPointsAttr, 0);
  qm_record_array_empty(&s->curves);
  int count = 0;
  short n = 0;
  int* ids = static_cast<int*>(qbcopyatt(db, rec, kCurvesAttr, &n, nullptr, 0));
  // A null attribute copy means no curves, whatever n holds. A failed append stops the loop and
  // keeps the ids already stored.
  count = ids ? n : 0;
  for (int i = 0; i < count; ++i) {
    const qm_skin_curve c = {ids[i], nullptr};
    if (qm_record_array_append(&s->curves, &c) != 0) break;
  }
  qbreleaseatt(ids);
  qm_read_formula_attr(db, rec, kConditionAttr, &s->condition);
}

// The start and end of a skin's curve, from the curve's current fields.
void curveEnds(const qm_object* c, gm_point* start, gm_point* end) {
  *start = *end = {0, 0, 0};
  // A null curve, or one of a type not listed below, has both ends at the origin.
  if (!c) return;
  switch (c->type) {
    case QM_TYPE_POLYLINE:
      qm_polyline_ends(c, start, end);
      return;
    case QM_TYPE_PROFILE_CURVE:
      qm_profile_ends(c, start, end);
      return;
    // A three-point arc's ends are taken as its reference points 0 and 2.
    case QM_TYPE_ARC_3P: {
      qm_object* arc = const_cast<qm_object*>(c);
      qm_get_refpoint(arc, 0, start);
      qm_get_refpoint(arc, 2, end);
      return;
    }
    case QM_TYPE_ARC: {
      gm_point arc[3];
      qm_shape_arc_points(c, kArcLayout, qm_shape_value_at(c, kArcLayout, 0),
                          qm_shape_value_at(c, kArcLayout, 1), arc);
      *start = arc[0];
      *end = arc[2];
      return;
    }
    // Each end is p + a·cos t·d + b·sin t·w, with b = a × axis ratio and t the start or end angle
    // in radians. Example: a = 100, ratio 0.5, start 0° and end 90° give the offsets (100,0,0) and
    // (0,50,0).
    case QM_TYPE_ELLIPTIC_ARC: {
      const qm_shape_kind& k = kEllipticLayout;
      gm_vector d, w;
      qm_shape_axes(c, k, nullptr, &d, &w);
      const double a = qm_shape_value_at(c, k, 0);
      const double b = a * qm_shape_value_at(c, k, 3);
      const double t[2] = {qm_shape_value_at(c, k, 1) * kDegToRad,
                           qm_shape_value_at(c, k, 2) * kDegToRad};
      const gm_point p = qm_shape_position(c);
      gm_point* out[2] = {start, end};
      for (int i = 0; i < 2; ++i) {
        const double x = a * std::cos(t[i]), y = b * std::sin(t[i]);
        *out[i] = {p.x + x * d.x + y * w.x, p.y + x * d.y + y * w.y, p.z + x * d.z + y * w.z};
      }
      return;
    }
    default:
      return;
  }
}

int skinRefpointCount(const qm_object*) { return 4; }

// Gives the first curve's two ends, then the last curve's two ends. A single curve fills both
// pairs with the same two points, and a skin without curves gives 0 points.
int skinRefpoints(const qm_object* o, gm_point* buffer) {
  const qm_skin* s = skin(o);
  if (s->curves.count < 1) return 0;
  curveEnds(curveAt(s, 0)->object, &buffer[0], &buffer[1]);
  curveEnds(curveAt(s, s->curves.count - 1)->object, &buffer[2], &buffer[3]);
  return 4;
}

// A curve shared by two skins moves with each of them.
void skinTranslate(qm_object* o, const gm_vector* v) {
  // A skin has no position of its own: it translates each resolved curve through that curve's
  // handler, and its reference points follow from them.
  const qm_skin* s = skin(o);
  for (int i = 0; i < s->curves.count; ++i) {
    qm_object* c = curveAt(s, i)->object;
    if (!c) continue;
    const qm_handler_set ops = qm_handler_set_of(c);
    if (ops.translate) ops.translate(c, v);
  }
}

// Only the condition is evaluated, and the result is 0 even when the formula fails.
int skinEvaluate(HWND owner, qm_object* o, const qm_value_table* table) {
  o->suppressed = qm_condition_suppresses(owner, &skin(o)->condition, table);
  return 0;
}

// Every entry is resolved, even after a bad one. An unknown id or a non-curve object leaves a null
// pointer and makes the result -1. A duplicated id is accepted.
int skinReferenceTest(qm_object* o, pemlox_datatype* model) {
  const qm_skin* s = skin(o);
  int result = 0;
  for (int i = 0; i < s->curves.count; ++i) {
    qm_skin_curve* c = curveAt(s, i);
    c->object = qm_find_object(model, c->id);
    if (!c->object || !isCurve(c->object->type)) {
      c->object = nullptr;
      result = -1;
    }
  }
  return result;
}

// Writes the skin header with its curve count, then each curve's geometry, so the curves draw only
// inside the skin. Example: flags 0x1003 become (0x0003 | 0x80) = 131.
int skinBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  const qm_skin* s = skin(o);
  if (s->curves.count < 1) return -1;
  qm_apply_colour(o, picture, model);
  const short flags = static_cast<short>((s->flags & ~kPictureFlags) | kModelSkin);
  gm_skin(picture, static_cast<short>(s->curves.count), s->section_points, o->effective_pen, flags);
  for (int i = 0; i < s->curves.count; ++i)
    qm_build_object_geometry(curveAt(s, i)->object, picture, model);
  return 0;
}

unsigned short skinFlags(const qm_object* o) { return skin(o)->flags & kPictureFlags; }

}  // namespace

// A solid hands the mark to qm_solid_mark_members; a skin stamps it on each resolved curve; other
// types are left alone.
void qm_mark_members(qm_object* o, unsigned char mark) {
  if (o && o->type == QM_TYPE_SOLID) qm_solid_mark_members(o, mark);
  if (!o || o->type != QM_TYPE_SKIN) return;
  const qm_skin* s = skin(o);
  for (int i = 0; i < s->curves.count; ++i) {
    if (qm_object* c = curveAt(s, i)->object) c->member_mark = mark;
  }
}

// No set_refpoint handler is set, so qm_set_refpoint moves a skin through skinTranslate.
void qm_fill_skin(qm_handler_set* ops) {
  ops->record_size = sizeof(qm_skin);
  ops->slot_count = 1;
  ops->create = skinNew;
  ops->free = skinFree;
  ops->copy = skinCopy;
  ops->refpoint_count = skinRefpointCount;
  ops->refpoints = skinRefpoints;
  ops->translate = skinTranslate;
  ops->read = skinRead;
  ops->evaluate = skinEvaluate;
  ops->build = skinBuild;
  ops->reference_test = skinReferenceTest;
  ops->picture_flags = skinFlags;
}
