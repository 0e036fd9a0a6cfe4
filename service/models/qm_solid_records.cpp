// The solid (328): its record, reading, evaluation, reference resolution,
// reference points and the build operation that runs the construction of its
// kind into a scratch model.
#include <cstdlib>
#include <cstring>

#include "gm_model.h"
#include "gm_vector.h"
#include "qb_recbuf.h"
#include "qm_object_steps.h"
#include "qm_object_types.h"
#include "qm_profile_curve.h"
#include "qm_read_attrs.h"
#include "qm_record_array.h"
#include "qm_solid.h"
#include "qm_solid_construction.h"
#include "qm_solid_math.h"

namespace {

// Attribute numbers read from the solid's record. The depth pair applies to extrusions and the
// angle pair to revolutions; the plane and cylinder targets are read only for extrusions.
const short kKindAttr = 1149;
const short kFlagsAttr = 1105;
const short kEndCapAttr = 1151;
const short kStartCapAttr = 1152;
const short kDepthAttr = 1303;
const short kAngleAttr = 1310;
const short kProfilesAttr = 1206;
const short kPathAttr = 1207;
const short kPlaneTargetAttr = 1208;
const short kCylinderTargetAttr = 1209;
const short kDepthVariableAttr = 1513;
const short kAngleVariableAttr = 1521;
const short kExistenceAttr = 1510;
// Used when an extrusion or revolution record lacks its depth or angle.
const float kDefaultDepth = 100;
const float kDefaultAngle = 360;
// An existence value below this suppresses the solid: 0.05 suppresses it and 1 does not.
const double kConditionLimit = 0.1;

qm_solid_profile* profileEntry(const qm_solid* s, int i) {
  return static_cast<qm_solid_profile*>(qm_record_array_at(&s->profiles, i));
}

// Only extrusions (depth) and revolutions (angle) carry a stored value and a variable; every other
// kind keeps a value of 0.
bool hasValue(short kind) { return kind == QM_SOLID_EXTRUSION || kind == QM_SOLID_REVOLUTION; }

qm_object* solidNew() {
  qm_object* o = qm_alloc_object(QM_TYPE_SOLID, sizeof(qm_solid));
  // The profile list is set up only when the allocation succeeded, and solidFree and solidCopy
  // both free it later.
  if (o) qm_record_array_init(&qm_as_solid(o)->profiles, sizeof(qm_solid_profile));
  return o;
}

void solidFree(qm_object* o) {
  qm_record_array_free(&qm_as_solid(o)->profiles);
  gm_model_release(&o->picture);
  std::free(o);
}

// The profile pointers and the reference keep pointing at the source's
// objects (a copied model resolves them again).
void solidCopy(qm_object* dest, const qm_object* source) {
  qm_solid* d = qm_as_solid(dest);
  const qm_solid* s = qm_as_solid(source);
  // The destination's own list is freed first because the memcpy overwrites its pointer.
  // Afterwards the picture is cleared and the list is rebuilt, so dest shares neither the source's
  // picture nor its profile storage, while each entry's object pointer is copied as is.
  qm_record_array_free(&d->profiles);
  std::memcpy(d, s, sizeof *d);
  d->header.picture = {};
  qm_record_array_init(&d->profiles, sizeof(qm_solid_profile));
  qm_record_array_copy(&d->profiles, &s->profiles);
}

void readProfiles(qm_solid* s, qbhandle db, qbrecbuf rec) {
  // Emptied first, so reading again replaces the list instead of adding to it.
  qm_record_array_empty(&s->profiles);
  short n = 0;
  int* ids = static_cast<int*>(qbcopyatt(db, rec, kProfilesAttr, &n, nullptr, 0));
  // A missing attribute gives no ids and so no profiles; a failed append stops the list at the
  // entries already added.
  const int count = ids ? n : 0;
  for (int i = 0; i < count; ++i) {
    const qm_solid_profile p = {ids[i], nullptr};
    if (qm_record_array_append(&s->profiles, &p) != 0) break;
  }
  qbreleaseatt(ids);
}

void readReference(qm_solid* s, qbhandle db, qbrecbuf rec) {
  // Cleared for every kind, so a blend ends with no reference and an extrusion with neither target
  // gets id 0.
  s->reference_id = 0;
  s->reference = nullptr;
  switch (s->kind) {
    case QM_SOLID_EXTRUSION: {
      const int plane = qm_read_long_attr(db, rec, kPlaneTargetAttr, 0);
      // A positive plane target wins over a cylinder target: with plane 2 and cylinder 4, id 2 is
      // kept as a plane. A plane id of 0 or below falls through to the cylinder, which counts when
      // it is nonzero.
      if (plane > 0) {
        s->reference_id = plane;
        s->target_kind = QM_TARGET_PLANE;
      } else {
        s->reference_id = qm_read_long_attr(db, rec, kCylinderTargetAttr, 0);
        if (s->reference_id != 0) s->target_kind = QM_TARGET_CYLINDER;
      }
      return;
    }
    case QM_SOLID_BLEND:
      return;
    default:
      // Revolutions, sweeps, swept blends and unknown kinds all take the path attribute.
      s->reference_id = qm_read_long_attr(db, rec, kPathAttr, 0);
      return;
  }
}

void solidRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_solid* s = qm_as_solid(o);
  qm_read_common_attrs(o, db, rec, 1);
  s->kind = qm_read_short_attr(db, rec, kKindAttr, 0);
  s->flags = static_cast<unsigned short>(qm_read_short_attr(db, rec, kFlagsAttr, 0));
  s->end_cap_material = qm_read_short_attr(db, rec, kEndCapAttr, 0);
  s->start_cap_material = qm_read_short_attr(db, rec, kStartCapAttr, 0);
  // Reset here because readReference sets target_kind only when it finds a target, so this must
  // come before readReference.
  s->target_kind = QM_TARGET_NONE;
  // Both start at 0, so kinds without a value stay at 0.
  s->stored_value = s->value = 0;
  if (s->kind == QM_SOLID_EXTRUSION) {
    s->stored_value = qm_read_float_attr(db, rec, kDepthAttr, kDefaultDepth);
    qm_read_text_attr(db, rec, kDepthVariableAttr, s->variable, QM_SOLID_NAME);
  } else if (s->kind == QM_SOLID_REVOLUTION) {
    s->stored_value = qm_read_float_attr(db, rec, kAngleAttr, kDefaultAngle);
    qm_read_text_attr(db, rec, kAngleVariableAttr, s->variable, QM_SOLID_NAME);
  }
  readProfiles(s, db, rec);
  readReference(s, db, rec);
  qm_read_text_attr(db, rec, kExistenceAttr, s->existence, QM_SOLID_NAME);
}

void solidPrepare(qm_object* o) {
  qm_solid* s = qm_as_solid(o);
  // Each update starts from the stored depth or angle before evaluation may replace it.
  if (hasValue(s->kind)) s->value = s->stored_value;
}

int solidEvaluate(HWND, qm_object* o, const qm_value_table* table) {
  qm_solid* s = qm_as_solid(o);
  const qm_value* exists = qm_number_named(table, s->existence);
  // The solid is suppressed when the existence variable is found and is below 0.1, or when it is a
  // void cutter; an existence name missing from the table does not suppress it.
  o->suppressed = (exists && exists->v.number < kConditionLimit) ||
                  (s->flags & QM_SOLID_VOID_CUTTER) != 0;
  if (!hasValue(s->kind)) return 0;
  // The stored value is restored before the lookup, so a variable missing from the table leaves
  // the stored depth in place while the call returns -1. With no variable named, the stored value
  // is used and 0 is returned.
  s->value = s->stored_value;
  if (!s->variable[0]) return 0;
  const qm_value* v = qm_number_named(table, s->variable);
  if (!v) return -1;
  s->value = static_cast<float>(v->v.number);
  return 0;
}

int solidRefpointCount(const qm_object* o) {
  const qm_solid* s = qm_as_solid(o);
  qm_object* first = qm_solid_profile_at(s, 0);
  // Only an extrusion whose first profile resolved has reference points, and it has as many as
  // that profile's handler reports.
  if (s->kind != QM_SOLID_EXTRUSION || !first) return 0;
  const qm_handler_set ops = qm_handler_set_of(first);
  return ops.refpoint_count ? ops.refpoint_count(first) : 0;
}

// The first profile's points moved to the far end of the extrusion.
void solidRefpoints(const qm_object* o, qm_point_list* points) {
  const qm_solid* s = qm_as_solid(o);
  gm_vector d;
  // Other kinds, and an extrusion whose direction cannot be taken, add nothing.
  if (s->kind != QM_SOLID_EXTRUSION || qm_solid_extrusion_direction(o, &d) != 0) return;
  qm_point_list own = {};
  qm_get_refpoints(qm_solid_profile_at(s, 0), &own);
  // The points move only when the direction could be brought to length 1. A profile point
  // (20,10,0) with a value of 30 becomes (20,10,30), or (20,10,-30) when the solid is reversed.
  const bool moves = gm_vector_set_len(&d, 1.0) == 0 && qm_vec::lengthSq(d) >= 1e-10;
  for (int i = 0; i < own.count; ++i) {
    const gm_point p = moves ? qm_vec::add(own.points[i], d, s->value) : own.points[i];
    // A failed append stops the copying; own is released either way.
    if (!qm_point_list_append(points, p)) break;
  }
  qm_point_list_release(&own);
}

int construct(pemlox_datatype* model, qm_object* o, gm_model* scratch) {
  const qm_solid* s = qm_as_solid(o);
  // Blends and swept blends need at least two profiles. With fewer, or for any unknown kind, the
  // construction fails with -1.
  const bool two = s->profiles.count >= 2;
  switch (s->kind) {
    case QM_SOLID_EXTRUSION:
      return qm_solid_extrude(model, o, scratch);
    case QM_SOLID_BLEND:
      return two ? qm_solid_blend(model, o, scratch) : -1;
    case QM_SOLID_REVOLUTION:
      return qm_solid_revolve(model, o, scratch);
    case QM_SOLID_SWEEP:
      return qm_solid_sweep(model, o, scratch);
    case QM_SOLID_SWEPT_BLEND:
      return two ? qm_solid_swept_blend(model, o, scratch) : -1;
    default:
      return -1;
  }
}

// A failed construction adds nothing; the build still succeeds.
int solidBuild(qm_object* o, gm_model* picture, pemlox_datatype* model) {
  // Only a solid without any profile fails the build.
  if (qm_as_solid(o)->profiles.count < 1) return -1;
  gm_model scratch = {};
  // The scratch model is released whether the construction succeeded or not, so output from a
  // construction that fails partway is dropped.
  if (construct(model, o, &scratch) == 0) gm_model_append_model(picture, &scratch);
  gm_model_release(&scratch);
  return 0;
}

int solidReferenceTest(qm_object* o, pemlox_datatype* model) {
  qm_solid* s = qm_as_solid(o);
  int result = 0;
  // Every reference is resolved again from its id. The profile loop goes on after a failure, so
  // each entry ends up either resolved or null.
  s->reference = nullptr;
  if (s->reference_id != 0) {
    // Any object type is accepted as the reference.
    s->reference = qm_find_object(model, s->reference_id);
    if (!s->reference) result = -1;
  }
  for (int i = 0; i < s->profiles.count; ++i) {
    qm_solid_profile* p = profileEntry(s, i);
    p->object = qm_find_object(model, p->id);
    // A profile entry must resolve to a profile curve; an unknown id or any other type leaves it
    // null and makes the result -1.
    if (!p->object || p->object->type != QM_TYPE_PROFILE_CURVE) {
      p->object = nullptr;
      result = -1;
    }
  }
  return result;
}

}  // namespace

qm_object* qm_solid_profile_at(const qm_solid* s, int i) {
  const qm_solid_profile* p = profileEntry(s, i);
  // A null entry gives a null object instead of a dereference.
  return p ? p->object : nullptr;
}

void qm_solid_mark_members(qm_object* o, unsigned char mark) {
  if (!o || o->type != QM_TYPE_SOLID) return;
  const qm_solid* s = qm_as_solid(o);
  for (int i = 0; i < s->profiles.count; ++i) {
    if (qm_object* p = qm_solid_profile_at(s, i)) p->member_mark = mark;
  }
  // An extrusion's plane or cylinder target is not marked as a member; only revolutions, sweeps
  // and swept blends mark their reference.
  const bool usesReference = s->kind == QM_SOLID_REVOLUTION || s->kind == QM_SOLID_SWEEP ||
                             s->kind == QM_SOLID_SWEPT_BLEND;
  if (usesReference && s->reference) s->reference->member_mark = mark;
}

void qm_solid_referenced_ids(const qm_object* o, CInt32Array* ids) {
  const qm_solid* s = qm_as_solid(o);
  // The reference id comes first, even when it is 0, followed by every profile id in order with
  // duplicates kept: a sweep with path 2 and profiles 1 and 2 gives 2, 1, 2.
  ids->append(static_cast<long>(s->reference_id));
  for (int i = 0; i < s->profiles.count; ++i) ids->append(static_cast<long>(profileEntry(s, i)->id));
}

int qm_solid_extrusion_direction(const qm_object* o, gm_vector* direction) {
  const qm_solid* s = qm_as_solid(o);
  *direction = {0, 0, 1};
  const qm_object* first = qm_solid_profile_at(s, 0);
  // Blends also take their direction from their first profile's normal, which the reversed flag
  // negates.
  if ((s->kind != QM_SOLID_EXTRUSION && s->kind != QM_SOLID_BLEND) || !first ||
      first->type != QM_TYPE_PROFILE_CURVE)
    return -1;
  const gm_vector n = reinterpret_cast<const qm_profile_curve*>(first)->normal;
  *direction = (s->flags & QM_SOLID_REVERSED) ? qm_vec::negated(n) : n;
  return 0;
}

void qm_fill_solid(qm_handler_set* ops) {
  // Registers the solid's handlers; a solid has no slots.
  ops->record_size = sizeof(qm_solid);
  ops->slot_count = 0;
  ops->create = solidNew;
  ops->free = solidFree;
  ops->copy = solidCopy;
  ops->refpoint_count = solidRefpointCount;
  ops->refpoints_array = solidRefpoints;
  ops->prepare = solidPrepare;
  ops->read = solidRead;
  ops->evaluate = solidEvaluate;
  ops->build = solidBuild;
  ops->reference_test = solidReferenceTest;
}
