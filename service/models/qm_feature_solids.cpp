// The solids of the feature model. Each solid gets curves of its own
// (CPemloxRfa::addReferenceToCurve); an extrusion up to a target becomes a
// plain extrusion cut by a void-cutter solid made from its target. The
// model's own void cutters are not taken over.
#include <cstring>
#include <string>

#include "qm_feature_internal.h"
#include "qm_object_types.h"
#include "qm_profile_curve.h"
#include "qm_solid.h"
#include "qm_solid_construction.h"
#include "win32.h"

namespace {

// Returned when a curve exists but its reference could not be added, or when a solid could not be
// appended.
enum { kOutOfMemory = -2 };

// Reads at most QM_SOLID_NAME characters, so a name that fills the whole array without a
// terminator is still read in full.
std::string nameOf(const char (&text)[QM_SOLID_NAME]) {
  return std::string(text, strnlen(text, QM_SOLID_NAME));
}

// Callers check the type QM_TYPE_PROFILE_CURVE before using the profile fields through this cast.
const qm_profile_curve *profileOf(const qm_object *o) {
  return reinterpret_cast<const qm_profile_curve *>(o);
}

CGmVector normalOf(const qm_object *profile) {
  const gm_vector &n = profileOf(profile)->normal;
  return CGmVector(n.x, n.y, n.z);
}

// A curve for one solid: its id, or failure (a missing curve), or -2 when
// the curve is there but its copy could not be made.
long refer(CPemloxRfa &rfa, long id, const CGmVector *direction, int failure, int &code) {
  // Ids below 1 are never looked up; they give the caller's failure code and 0.
  if (id < 1) {
    code = failure;
    return 0;
  }
  const long r = rfa.addReferenceToCurve(id, direction);
  // If the curve exists, the reference failed for lack of memory; if it does not, the caller's
  // failure code is used.
  if (r < 1) code = rfa.curvePtr(id) ? kOutOfMemory : failure;
  return r;
}

// A void cutter extruded from profile p along v by h, appended at once so
// that it stands before the solid it cuts: its id, or 0.
long voidCutter(CPemloxRfa &rfa, long p, const CGmVector &v, double h, int &code) {
  const long r = refer(rfa, p, &v, -95, code);
  if (r < 1) return 0;
  CPkrSolid cutter;
  // The cutter's id comes from the model's next free id. It is appended here, before the caller
  // appends the solid it cuts, so the cutter comes first.
  cutter.setId(rfa.nextId());
  cutter.setTypeId(CPkrSolid::extrusion);
  cutter.setIsVoidCutter(true);
  cutter.addProfileId(r);
  cutter.setValue(h);
  if (!rfa.addCopyOfSolid(cutter)) {
    code = kOutOfMemory;
    return 0;
  }
  return cutter.id();
}

// The target of an extrusion that runs up to a plane or a cylinder.
int extrusionTarget(CPemloxRfa &rfa, const qm_solid *s, const CGmVector &v, CPkrSolid &solid) {
  int code = 0;
  long cutter = 0;
  // A plane target extrudes the referenced profile along the solid's own direction by the solid's
  // value.
  if (s->target_kind == QM_TARGET_PLANE && s->reference_id > 0) {
    cutter = voidCutter(rfa, s->reference_id, v, s->value, code);
  } else if (s->target_kind == QM_TARGET_CYLINDER && s->reference &&
             s->reference->type == QM_TYPE_SOLID) {
    const qm_solid *target = qm_as_solid(s->reference);
    const qm_object *circle = qm_solid_profile_at(target, 0);
    // A cylinder target must be an extrusion whose first profile is a circle with at least one
    // corner. Anything else returns 0, and the solid gets no cutter.
    if (target->kind != QM_SOLID_EXTRUSION || !circle || circle->type != QM_TYPE_PROFILE_CURVE ||
        profileOf(circle)->kind != QM_PROFILE_CIRCLE || profileOf(circle)->corners.count < 1) {
      return 0;
    }
    CGmVector w = normalOf(circle);
    // The circle's normal is reversed for a reversed target, just as the solid's own direction is
    // at 717.
    if (target->flags & QM_SOLID_REVERSED) w.negate();
    cutter = voidCutter(rfa, circle->id, w, target->value, code);
  } else {
    return 0;
  }
  // Any failure gives the code left by voidCutter, with -95 as the fallback.
  if (cutter < 1) return code != 0 ? code : -95;
  solid.addVoidCutterId(cutter);
  return 0;
}

// -93 when the sweep section location cannot be computed; otherwise the solid's frame is the
// section origin, normal and up vector.
int sweepLocation(const pemlox_datatype *model, const qm_object *o, CPkrSolid &solid) {
  gm_point origin;
  gm_vector normal, up;
  if (qm_sweep_section_location(model, o, &origin, &normal, &up) != 0) return -93;
  solid.setOrigin(CGmPoint(origin.x, origin.y, origin.z));
  solid.setUx(CGmVector(normal.x, normal.y, normal.z));
  solid.setUz(CGmVector(up.x, up.y, up.z));
  return 0;
}

// Reads the id stored in the i-th profile entry without looking the object up; refer later
// resolves it through the model.
long profileId(const qm_solid *s, int i) {
  const auto *p = static_cast<const qm_solid_profile *>(s->profiles.items) + i;
  return p->id;
}

// The first profile must be a profile curve (-81), and its normal sets the direction, reversed for
// a reversed extrusion. The kinds then add their parts: extrusion holes; a blend's second profile
// (-86/-87); a revolve axis (-84); a sweep path (-85); a swept blend's second profile and path
// (-88 to -90). Each missing curve returns that kind's code. Other kinds give -91.
int solidOf(CPemloxRfa &rfa, const pemlox_datatype *model, const qm_object *o, CPkrSolid &solid) {
  const qm_solid *s = qm_as_solid(o);
  const qm_object *first = s->profiles.count > 0 ? qm_solid_profile_at(s, 0) : nullptr;
  if (!first || first->type != QM_TYPE_PROFILE_CURVE) return -81;
  CGmVector v = normalOf(first);
  if (s->kind == QM_SOLID_EXTRUSION && (s->flags & QM_SOLID_REVERSED)) v.negate();
  int code = 0;
  const long r = refer(rfa, first->id, &v, -82, code);
  if (r < 1) return code;
  solid.addProfileId(r);
  const std::string variable = nameOf(s->variable);
  switch (s->kind) {
    case QM_SOLID_EXTRUSION:
      solid.setTypeId(CPkrSolid::extrusion);
      solid.setValue(s->value);
      if (!variable.empty()) solid.setVariableName(variable.c_str());
      // Profiles after the first are holes referenced in the same direction. For example, three
      // profiles give one outline and two holes.
      for (int i = 1; i < s->profiles.count; ++i) {
        const long hole = refer(rfa, profileId(s, i), &v, -83, code);
        if (hole < 1) return code;
        solid.addProfileId(hole);
      }
      return extrusionTarget(rfa, s, v, solid);
    case QM_SOLID_BLEND: {
      solid.setTypeId(CPkrSolid::blend);
      if (s->profiles.count < 2) return -86;
      const long second = refer(rfa, profileId(s, 1), &v, -87, code);
      if (second < 1) return code;
      solid.addProfileId(second);
      return 0;
    }
    case QM_SOLID_REVOLUTION: {
      solid.setTypeId(CPkrSolid::revolve);
      solid.setValue(s->value);
      if (!variable.empty()) solid.setVariableName(variable.c_str());
      const long axis = refer(rfa, s->reference_id, nullptr, -84, code);
      if (axis < 1) return code;
      solid.setPathId(axis);
      return 0;
    }
    case QM_SOLID_SWEEP: {
      solid.setTypeId(CPkrSolid::sweep);
      const long path = refer(rfa, s->reference_id, nullptr, -85, code);
      if (path < 1) return code;
      solid.setPathId(path);
      return sweepLocation(model, o, solid);
    }
    case QM_SOLID_SWEPT_BLEND: {
      solid.setTypeId(CPkrSolid::sweptBlend);
      if (s->profiles.count < 2) return -88;
      const long second = refer(rfa, profileId(s, 1), nullptr, -89, code);
      if (second < 1) return code;
      solid.addProfileId(second);
      const long path = refer(rfa, s->reference_id, nullptr, -90, code);
      if (path < 1) return code;
      solid.setPathId(path);
      return sweepLocation(model, o, solid);
    }
    default:
      return -91;
  }
}

// The existence name is compared with "CAT", ignoring case.
bool isCat(const qm_object *o) { return lstrcmpiA(nameOf(qm_as_solid(o)->existence).c_str(), "CAT") == 0; }

}  // namespace

// Walks every solid once. Those whose existence is CAT go to leftOut, and each id of 1 or more
// that a solid references is added to used only if it is not already there.
void qm_feature_solid_exclusions(const pemlox_datatype *model, CInt32Array &leftOut,
                                 CInt32Array &used) {
  for (const qm_object *o = model->objects; o; o = o->next) {
    if (o->type != QM_TYPE_SOLID) continue;
    if (isCat(o)) leftOut.append(static_cast<long>(o->id));
    CInt32Array ids;
    qm_solid_referenced_ids(o, &ids);
    for (int i = 0; i < ids.length(); ++i) {
      const long id = ids.valueAt(i);
      if (id >= 1 && used.findValue(id, 0) < 0) used.append(id);
    }
  }
}

// Solids are converted in object order, skipping left-out solids and the model's void cutters. The
// first nonzero code stops the walk and is returned, and solids already appended stay in rfa.
int qm_feature_solids(CPemloxRfa &rfa, const pemlox_datatype *model, const CInt32Array &leftOut) {
  for (const qm_object *o = model->objects; o; o = o->next) {
    if (o->type != QM_TYPE_SOLID || leftOut.findValue(static_cast<long>(o->id), 0) >= 0) continue;
    if (qm_as_solid(o)->flags & QM_SOLID_VOID_CUTTER) continue;
    CPkrSolid solid;
    solid.setId(o->id);
    const std::string existence = nameOf(qm_as_solid(o)->existence);
    if (!existence.empty()) solid.setExistenceVariableName(existence.c_str());
    const int code = solidOf(rfa, model, o, solid);
    if (code != 0) return code;
    if (!rfa.addCopyOfSolid(solid)) return kOutOfMemory;
  }
  return 0;
}
