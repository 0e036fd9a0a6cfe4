// CPemloxRfa::buildFrom and buildVariableTable: an evaluated parametric model
// turned into features. Only the objects a family editor needs are kept:
// connection points of connection id 200 and up, solids, the profiles the
// solids use, the coordinate planes that pin kept objects and the coordinate
// systems their chains of bases reach.
#include <cstring>
#include <cwchar>
#include <string>

#include "CPemlox.h"
#include "qm_feature_internal.h"
#include "qm_object_types.h"
#include "qm_objects.h"
#include "qm_reference_objects.h"
#include "qm_update.h"
#include "win32.h"

namespace {

enum { kMaxChain = 999 };
enum { kOutOfMemory = -2 };  // the build's own code when memory runs out

// Copies text into the caller's buffer of size wide characters, cut to fit.
void putMessage(wchar_t *out, int size, const wchar_t *text) {
  // A null buffer or a size below 1 writes nothing. wcsncpy leaves no terminator when the text
  // fills the buffer, so the last slot is forced to zero. For example, size 5 with "Null model"
  // leaves "Null".
  if (!out || size < 1) return;
  std::wcsncpy(out, text, static_cast<size_t>(size));
  out[size - 1] = 0;
}

// An id counts as present when findValue, searching from index 0, answers a non-negative index.
bool contains(const CInt32Array &ids, long id) { return ids.findValue(id, 0) >= 0; }

// Keeps the systems set free of duplicates when several kept planes reach the same coordinate
// system.
void addOnce(CInt32Array &ids, long id) {
  if (!contains(ids, id)) ids.append(id);
}

// Callers cast only objects whose type is a coordinate plane, or the plane that the walk is on.
// The chain walks stop before casting any other type.
const qm_coordinate_plane *asPlane(const qm_object *o) {
  return reinterpret_cast<const qm_coordinate_plane *>(o);
}

// A name field may be full to its size with no terminator, so strnlen stops at the field's size.
// For example, an 8-byte field holding 8 letters gives an 8-letter string.
std::string fixedText(const char *text, size_t size) {
  return std::string(text, strnlen(text, size));
}

// The coordinate system that ends a plane's chain of bases: its id, 0 when
// the chain ends without one, -32 when it is too long or meets an object
// that is neither plane nor system.
long chainSystem(const qm_object *plane) {
  const qm_object *o = plane;
  // The walk goes on only while the current plane has a nonzero base id and a resolved base
  // pointer. Trace: plane A on plane B, and B on system 7. At step 0 the walk reaches B, a plane;
  // at step 1 it reaches 7 and answers 7. A plane whose base_id is 0 answers 0 at once.
  for (int steps = 0; asPlane(o)->base_id != 0 && asPlane(o)->base; ++steps) {
    o = asPlane(o)->base;
    if (o->type == QM_TYPE_COORDINATE_SYSTEM) return o->id;
    if (o->type != QM_TYPE_COORDINATE_PLANE || steps >= kMaxChain) return -32;
  }
  return 0;
}

// The left-out set of object ids, in four passes over the object list.
CInt32Array leftOutSet(const pemlox_datatype *model) {
  CInt32Array leftOut, used, systems;
  // First pass: connection points with a connection id below 200 are left out.
  for (const qm_object *o = model->objects; o; o = o->next) {
    if (o->type == QM_TYPE_CONNECTION_POINT &&
        reinterpret_cast<const qm_connection_point *>(o)->connection_id < 200) {
      leftOut.append(static_cast<long>(o->id));
    }
  }
  // The solid pass is handed the set built so far. Afterwards `used` is read as the ids of the
  // profile curves to keep.
  qm_feature_solid_exclusions(model, leftOut, used);
  for (const qm_object *o = model->objects; o; o = o->next) {
    if (o->type == QM_TYPE_PROFILE_CURVE && !contains(used, o->id)) leftOut.append(static_cast<long>(o->id));
  }
  // A plane is kept only when it pins at least one object id of 1 or more that is not already left
  // out. Because the pass order matters, points and profiles are settled before planes are judged.
  for (const qm_object *o = model->objects; o; o = o->next) {
    if (o->type != QM_TYPE_COORDINATE_PLANE) continue;
    const qm_coordinate_plane *plane = asPlane(o);
    bool keep = false;
    for (int k = 0; k < plane->pinned_count; ++k) {
      const int pinned = plane->pinned[k].object_id;
      if (pinned >= 1 && !contains(leftOut, pinned)) keep = true;
    }
    if (!keep) {
      leftOut.append(static_cast<long>(o->id));
      continue;
    }
    // For each kept plane, the walk records the coordinate system at the end of its chain, if its
    // id is 1 or more. A chain that meets another type, or that reaches kMaxChain steps, records
    // nothing.
    const qm_object *walk = o;
    for (int steps = 0; asPlane(walk)->base_id != 0 && asPlane(walk)->base && steps < kMaxChain; ++steps) {
      walk = asPlane(walk)->base;
      if (walk->type == QM_TYPE_COORDINATE_SYSTEM) {
        if (walk->id >= 1) addOnce(systems, walk->id);
        break;
      }
      if (walk->type != QM_TYPE_COORDINATE_PLANE) break;
    }
  }
  // Any coordinate system that no kept plane's chain reaches is left out.
  for (const qm_object *o = model->objects; o; o = o->next) {
    if (o->type == QM_TYPE_COORDINATE_SYSTEM && !contains(systems, o->id)) leftOut.append(static_cast<long>(o->id));
  }
  return leftOut;
}

// Names are compared with lstrcmpiA, ignoring case. The first match wins, and nullptr is returned
// when nothing matches.
const qm_param_def *paramDef(const pemlox_datatype *model, const char *name) {
  for (int i = 0; i < model->params.count; ++i) {
    const auto *def = static_cast<const qm_param_def *>(model->params.items) + i;
    if (lstrcmpiA(fixedText(def->name, sizeof def->name).c_str(), name) == 0) return def;
  }
  return nullptr;
}

const qm_variable *variableDef(const pemlox_datatype *model, const char *name) {
  for (int i = 0; i < model->variables.count; ++i) {
    const auto *def = static_cast<const qm_variable *>(model->variables.items) + i;
    if (lstrcmpiA(fixedText(def->name, sizeof def->name).c_str(), name) == 0) return def;
  }
  return nullptr;
}

// Entries are skipped when the name is empty, when it starts with '$', or when the value is not a
// number. An entry whose index is below the parameter count takes its type id and instance flag
// from the parameter definition of the same name. Any later entry takes only its type id, from the
// variable definition.
void buildVariables(CPemloxRfa &rfa, const pemlox_datatype *model) {
  for (int i = 0; i < model->values.count; ++i) {
    const qm_value &entry = model->values.values[i];
    const std::string name = fixedText(entry.name, sizeof entry.name);
    if (name.empty() || name[0] == '$' || entry.kind != QM_VALUE_NUMBER) continue;
    CPkrVariable v;
    CWsz wide;
    wide = name.c_str();  // the ANSI code page
    v.setName(wide.wsz());
    v.setValue(entry.v.number);
    if (i < model->params.count) {
      if (const qm_param_def *def = paramDef(model, name.c_str())) {
        v.setValueTypeId(static_cast<char>(def->flag_a));
        v.setIsInstanceParameter(def->flag_b != 0);
      }
    } else if (const qm_variable *def = variableDef(model, name.c_str())) {
      v.setValueTypeId(static_cast<char>(def->flag_a));
    }
    // The result of the append is not checked, so a variable that cannot be copied is dropped
    // without ending the build.
    rfa.addCopyOfVariable(v);
  }
}

// The x, y and z read from &v.x are scaled to unit length.
CGmVector unit(const gm_vector &v) { return CGmVector(&v.x).normCopy(); }

// A rotation text names a parameter unless it is empty, a number or negated.
void rotationName(const char (&text)[QM_ANGLE_TEXT], std::string &out) {
  const std::string t = fixedText(text, QM_ANGLE_TEXT);
  // For example, "ANG" stays as a name, while "-ANG", "30" and "" all give an empty name.
  out = (t.empty() || t[0] == '-' || (t[0] >= '0' && t[0] <= '9')) ? std::string() : t;
}

void buildSystems(CPemloxRfa &rfa, const pemlox_datatype *model, const CInt32Array &leftOut) {
  for (const qm_object *o = model->objects; o; o = o->next) {
    if (o->type != QM_TYPE_COORDINATE_SYSTEM || contains(leftOut, o->id)) continue;
    const auto *s = reinterpret_cast<const qm_coordinate_system *>(o);
    CPkrCoordSystem cs;
    cs.setId(o->id);
    cs.setOriginWcs(CGmPoint(&s->origin.x));
    gm_cs frame;
    // When the model supplies a frame, columns 0 and 1 of its matrix become the x and y axes.
    // Otherwise the stored direction vectors are used, scaled to unit length.
    if (qm_coordsys_frame(o, &frame)) {
      cs.setVxWcs(CGmVector(frame.m[0][0], frame.m[1][0], frame.m[2][0]).normCopy());
      cs.setVyWcs(CGmVector(frame.m[0][1], frame.m[1][1], frame.m[2][1]).normCopy());
    } else {
      cs.setVxWcs(unit(s->x_direction));
      cs.setVyWcs(unit(s->y_direction));
    }
    std::string names[3];
    for (int k = 0; k < 3; ++k) rotationName(s->angle_texts[k], names[k]);
    cs.setXRotationVarName(names[0].c_str());
    cs.setYRotationVarName(names[1].c_str());
    cs.setZRotationVarName(names[2].c_str());
    CInt32Array hosts;
    // The planes pinning this system become its host plane ids.
    qm_feature_pinning_planes(model, o->id, -1, hosts);
    for (int k = 0; k < hosts.length(); ++k) cs.addHostPlaneId(hosts.valueAt(k));
    rfa.addCopyOfCs(cs);
  }
}

int buildPlanes(CPemloxRfa &rfa, const pemlox_datatype *model, const CInt32Array &leftOut) {
  for (const qm_object *o = model->objects; o; o = o->next) {
    if (o->type != QM_TYPE_COORDINATE_PLANE || contains(leftOut, o->id)) continue;
    const qm_coordinate_plane *p = asPlane(o);
    CPkrDsgPlane plane;
    plane.setId(o->id);
    // Only a base_id above 0 is followed. The codes are -31 for a base id with no resolved base,
    // -32 for a broken or too long chain, and -33 for a base that is neither a plane nor a system.
    // Each code ends the build with the planes added so far kept.
    if (p->base_id > 0) {
      if (!p->base) return -31;
      if (p->base->type == QM_TYPE_COORDINATE_PLANE) {
        plane.setHostPlaneId(p->base_id);
        // A plane built on a plane takes as its host system the one that ends its chain. That is 0
        // when the chain ends without a system, which is accepted.
        const long system = chainSystem(o);
        if (system < 0) return -32;
        plane.setHostCsId(system);
      } else if (p->base->type == QM_TYPE_COORDINATE_SYSTEM) {
        plane.setHostCsId(p->base_id);
      } else {
        return -33;
      }
    }
    plane.setDirectionId(static_cast<CPkrDsgPlane::planeDirectionId>(p->axis));
    plane.setOffsetValue(p->distance);
    plane.setOffsetVariableName(fixedText(p->distance_param, QM_PLANE_PARAM).c_str());
    rfa.addCopyOfDsgPlane(plane);
  }
  // This second pass runs after every kept plane has been added to rfa. Each plane is passed the
  // whole model, and then each plane with a host system id of 1 or more flags its direction on
  // that system.
  for (CPkrDsgPlane *plane = rfa.firstDsgPlane(); plane; plane = plane->next()) {
    plane->initPlaneGeometry(rfa);
    CPkrCoordSystem *cs = plane->hostCsId() >= 1 ? rfa.csPtr(plane->hostCsId()) : nullptr;
    if (!cs) continue;
    if (plane->directionId() == CPkrDsgPlane::directionYZ) cs->setHasYZplanes(true);
    if (plane->directionId() == CPkrDsgPlane::directionXZ) cs->setHasXZplanes(true);
    if (plane->directionId() == CPkrDsgPlane::directionXY) cs->setHasXYplanes(true);
  }
  return 0;
}

std::string formulaText(const qm_formula_slot &slot) {
  // An empty slot gives an empty text. Otherwise the formula is written into a zeroed 101-char
  // buffer.
  if (slot.count <= 0) return std::string();
  char text[101] = {};
  qm_fnc_to_text(&slot, text);
  return text;
}

void buildConnectionPoints(CPemloxRfa &rfa, const pemlox_datatype *model,
                           const CInt32Array &leftOut) {
  for (const qm_object *o = model->objects; o; o = o->next) {
    if (o->type != QM_TYPE_CONNECTION_POINT || contains(leftOut, o->id)) continue;
    const auto *c = reinterpret_cast<const qm_connection_point *>(o);
    CPkrConnectionPoint point;
    point.setPos(CGmPoint(&c->position.x));
    point.setDirection(CGmVector(&c->direction.x));
    CGmVector normal;
    qm_perpendicular(&c->direction, c->angle, &normal);
    point.setNormal(normal);
    point.setConnectionId(c->connection_id);
    point.setShapeId(c->variant);
    // The values are truncated toward zero before narrowing to short: 12.7 gives 12.
    point.setDimensions(static_cast<short>(static_cast<int>(c->values[0])),
                        static_cast<short>(static_cast<int>(c->values[1])));
    // Formula slots 0, 1 and 4 supply the three variable names, in the order of setVariableNames'
    // parameters.
    point.setVariableNames(formulaText(c->formulas[0]).c_str(), formulaText(c->formulas[1]).c_str(),
                           formulaText(c->formulas[4]).c_str());
    CInt32Array referring;
    qm_feature_pinning_planes(model, o->id, -1, referring);
    // The sketch plane is set only when the search, over the pinning planes, answers a positive
    // id.
    const long sketch = qm_feature_plane_search(rfa, referring, point.pos(), point.direction());
    if (sketch > 0) point.setSketchPlaneId(sketch);
    point.addHostPlaneIds(referring);
    rfa.addCopyOfConnectionPt(point);
  }
}

int buildCurves(CPemloxRfa &rfa, const pemlox_datatype *model, const CInt32Array &leftOut) {
  for (const qm_object *o = model->objects; o; o = o->next) {
    if (o->type != QM_TYPE_PROFILE_CURVE || contains(leftOut, o->id)) continue;
    // Only -3 from the curve step ends the build; any other result lets it go on.
    if (qm_feature_curve(rfa, model, o) == -3) return -3;
  }
  return 0;
}

int largestId(const pemlox_datatype *model) {
  // The count starts at 1, so an empty object list gives 1 and a next id of 501.
  int largest = 1;
  for (const qm_object *o = model->objects; o; o = o->next) {
    if (o->id > largest) largest = o->id;
  }
  return largest;
}

// The build's steps in order; the first failing one ends it and what was
// built so far stays.
int build(CPemloxRfa &rfa, pemlox_datatype *model, bool purge) {
  rfa.reset();
  rfa.initPlaneDistTolerance(0.5);
  // New ids start 500 above the largest object id, so curve copies made later never reuse a model
  // id. For example, a largest id of 120 gives 620.
  rfa.initNextId(largestId(model) + 500);
  // A failed model update ends the build with -1 before any record is built.
  if (qm_update_model(model) != 0) return -1;
  const CInt32Array leftOut = leftOutSet(model);
  // Systems come before planes, because the plane pass looks systems up by id. Planes come before
  // connection points, whose sketch-plane search reads rfa. Purging comes last, so every record
  // that may use a variable is already present.
  buildVariables(rfa, model);
  buildSystems(rfa, model, leftOut);
  int code = buildPlanes(rfa, model, leftOut);
  if (code != 0) return code;
  buildConnectionPoints(rfa, model, leftOut);
  code = buildCurves(rfa, model, leftOut);
  if (code != 0) return code;
  code = qm_feature_solids(rfa, model, leftOut);
  if (code != 0) return code;
  if (purge) rfa.purgeUnusedVariables();
  return 0;
}

bool validHandle(const CPemlox &model) {
  // A handle counts as valid only when it is non-null and carries QM_IDENTITY.
  return model.qmHandle() != nullptr && model.qmHandle()->identity == QM_IDENTITY;
}

}  // namespace

bool CPemloxRfa::buildFrom(CPemlox &model, wchar_t *message, int messageSize, bool purge) {
  // The message is cleared first, so a successful build leaves an empty text.
  putMessage(message, messageSize, L"");
  reset();
  if (!validHandle(model)) {
    putMessage(message, messageSize, L"Null model");
    return false;
  }
  const int code = build(*this, model.qmHandle(), purge);
  if (code == 0) return true;
  wchar_t text[64];
  // For example, a broken plane chain reports "Model building error -32".
  std::swprintf(text, sizeof text / sizeof text[0], L"Model building error %d", code);
  putMessage(message, messageSize, text);
  return false;
}

bool CPemloxRfa::buildVariableTable(CPemlox &model, const wchar_t *parameterValues) {
  reset();
  // Parameter values are applied before the handle is checked.
  if (parameterValues) model.setParameterValues(parameterValues, ';');
  if (!validHandle(model)) return false;
  pemlox_datatype *m = model.qmHandle();
  // Binding, dimension mode, size index and evaluation run in this order before the variables are
  // read. An evaluation answer of -1 returns false and leaves the feature model empty.
  qm_bind_variables(nullptr, m);
  qm_update_dimmode_value(m);
  qm_find_size_index(m);
  if (qm_eval_variables(nullptr, m) == -1) return false;
  buildVariables(*this, m);
  return true;
}
