// The feature records: variables, coordinate systems, design planes and
// points, with the host-plane rule and the variable matching they share.
#include <cmath>

#include "CGmCoordSystem.h"
#include "qm_feature_internal.h"

// Keeps a host-plane list at three ids or fewer, with no id twice. A refused id returns false and
// leaves the list as it was; otherwise the result is whatever append returns. For example, {5, 6,
// 7} plus 8 is refused, and {5} plus 5 is refused.
bool qm_feature_add_host_plane(CInt32Array &list, long id) {
  if (list.length() >= 3 || list.findValue(id, 0) >= 0) return false;
  return list.append(id);
}

// Stops at the first id the rule refuses, and the ids added before it stay in the list. For
// example, 7, 8, 7, 9 leaves "7 8" and returns false, and 9 is never tried. An empty ids array
// returns true.
bool qm_feature_add_host_planes(CInt32Array &list, const CInt32Array &ids) {
  for (int i = 0; i < ids.length(); ++i) {
    if (!qm_feature_add_host_plane(list, ids.valueAt(i))) return false;
  }
  return true;
}

// The comparison ignores case, so "Ex" matches L"EX". A null name never matches, and neither does
// a record whose variable is empty, even when the name given is also empty.
bool qm_feature_name_matches(const CWsz &variable, const wchar_t *name) {
  return name != nullptr && variable.len() > 0 && variable.icmp(name) == 0;
}

// A null pointer clears the text instead of assigning it. Every variable-name setter of the
// records goes through here.
void qm_feature_set_text(CWsz &text, const char *ansi) {
  if (ansi) {
    text = ansi;
  } else {
    text.reset();
  }
}

// ---- CPkrVariable ----

CPkrVariable::CPkrVariable() : m_next(nullptr), m_valueType(0), m_isInstance(false), m_value(0) {}
CPkrVariable::CPkrVariable(const CPkrVariable &other) = default;
CPkrVariable::~CPkrVariable() = default;
CPkrVariable &CPkrVariable::operator=(const CPkrVariable &other) = default;

// Assigns a default-constructed record, so every field goes back to its constructor value,
// including the m_next link.
void CPkrVariable::reset() { *this = CPkrVariable(); }

// A null name is stored as an empty name, and name() then returns an empty string rather than
// null.
void CPkrVariable::setName(const wchar_t *name) { m_name.cpy(name ? name : L""); }

// ---- CPkrCoordSystem ----

CPkrCoordSystem::CPkrCoordSystem()
    : m_next(nullptr),
      m_id(0),
      m_vx(1, 0, 0),
      m_vy(0, 1, 0),
      m_hasXY(false),
      m_hasXZ(false),
      m_hasYZ(false) {}
CPkrCoordSystem::CPkrCoordSystem(const CPkrCoordSystem &other) = default;
CPkrCoordSystem::~CPkrCoordSystem() = default;
CPkrCoordSystem &CPkrCoordSystem::operator=(const CPkrCoordSystem &other) = default;

// Assigning a fresh object restores the x and y axes to (1,0,0) and (0,1,0), clears the three
// has-flags and empties the host planes.
void CPkrCoordSystem::reset() { *this = CPkrCoordSystem(); }

// z is not stored; it is the normalized cross product of the stored x and y. For example, x
// (0,1,0) and y (0,0,1) give z (1,0,0).
CGmVector CPkrCoordSystem::vzWcs() const { return m_vx.normCrossProduct(m_vy); }

bool CPkrCoordSystem::addHostPlaneId(long id) { return qm_feature_add_host_plane(m_hostPlanes, id); }

void CPkrCoordSystem::setXRotationVarName(const char *name) { qm_feature_set_text(m_xRotation, name); }
void CPkrCoordSystem::setYRotationVarName(const char *name) { qm_feature_set_text(m_yRotation, name); }
void CPkrCoordSystem::setZRotationVarName(const char *name) { qm_feature_set_text(m_zRotation, name); }

// Any one non-empty rotation variable name makes the system rotation-adjustable.
bool CPkrCoordSystem::isRotationAdjustable() const {
  return m_xRotation.len() > 0 || m_yRotation.len() > 0 || m_zRotation.len() > 0;
}

// A name matches if it equals any of the three rotation variables, ignoring case.
bool CPkrCoordSystem::usesVariable(const wchar_t *name) const {
  return qm_feature_name_matches(m_xRotation, name) || qm_feature_name_matches(m_yRotation, name) ||
         qm_feature_name_matches(m_zRotation, name);
}

// Only the origin and the x and y axes are turned; vzWcs follows them because it is computed from
// them.
void CPkrCoordSystem::transFrom(const CGmCoordSystem &cs) {
  m_origin.transFrom(cs);
  m_vx.transFrom(cs);
  m_vy.transFrom(cs);
}

// ---- CPkrDsgPlane ----

CPkrDsgPlane::CPkrDsgPlane()
    : m_next(nullptr),
      m_id(0),
      m_hostCs(0),
      m_hostPlane(0),
      m_direction(directionYZ),
      m_normal(0, 0, 1),
      m_offset(0) {}
CPkrDsgPlane::CPkrDsgPlane(const CPkrDsgPlane &other) = default;
CPkrDsgPlane::~CPkrDsgPlane() = default;
CPkrDsgPlane &CPkrDsgPlane::operator=(const CPkrDsgPlane &other) = default;

// Brings back the YZ direction, the (0,0,1) normal, offset 0 and no host.
void CPkrDsgPlane::reset() { *this = CPkrDsgPlane(); }

void CPkrDsgPlane::setOffsetVariableName(const char *name) {
  // A leading '-' is dropped, so "-H1" is stored as "H1". Coordinate-system rotation names keep
  // their sign.
  qm_feature_set_text(m_offsetVariable, name && name[0] == '-' ? name + 1 : name);
}

// A plane is pinned only when it has no host system, no host plane and no offset variable.
bool CPkrDsgPlane::isPinned() const {
  return m_hostCs == 0 && m_hostPlane == 0 && m_offsetVariable.len() == 0;
}

void CPkrDsgPlane::getPlaneGeometryWcs(CGmPoint &origin, CGmVector &normal) const {
  origin = m_origin;
  normal = m_normal;
}

// Sets the geometry directly from the caller without consulting a model; the normal is stored
// normalized.
void CPkrDsgPlane::initPlaneGeometry(const CGmPoint &origin, const CGmVector &normal) {
  m_origin = origin;
  setNormal(normal);
}

// Every normal set here is stored at unit length.
void CPkrDsgPlane::setNormal(const CGmVector &normal) { m_normal = normal.normCopy(); }

// Sums this plane's offset with those of each host plane up the chain, then places the plane along
// the axis chosen by its direction. The axes come from the host system if this plane has one,
// otherwise from the world. On failure the origin and normal stay at the reset values (0,0,0) and
// (0,0,1).
bool CPkrDsgPlane::initPlaneGeometry(const CPemloxRfa &model) {
  enum { kMaxLinks = 9998 };
  m_origin.set(0, 0, 0);
  m_normal.set(0, 0, 1);
  double total = m_offset;
  long host = m_hostPlane;
  // Follows host links while the id is 1 or more. A missing plane fails, and so does a chain that
  // is still going after kMaxLinks links, so a plane that hosts itself ends false.
  for (int links = 0; host >= 1; ++links) {
    const CPkrDsgPlane *plane = model.dsgPlanePtr(host);
    if (!plane || links >= kMaxLinks) return false;
    total += plane->m_offset;
    host = plane->m_hostPlane;
  }
  // World placement: the offset total becomes the coordinate on the axis. For example, host offset
  // 20 plus own offset 5 with XZ gives origin (0,25,0) and normal (0,1,0).
  if (m_hostCs < 1) {
    if (m_direction == directionXY) {
      m_origin.set(0, 0, total);
      m_normal.set(0, 0, 1);
    } else if (m_direction == directionXZ) {
      m_origin.set(0, total, 0);
      m_normal.set(0, 1, 0);
    } else {
      m_origin.set(total, 0, 0);
      m_normal.set(1, 0, 0);
    }
    return true;
  }
  // Only this plane's own host system is used. The systems of the planes in the chain play no
  // part.
  const CPkrCoordSystem *cs = model.csPtr(m_hostCs);
  if (!cs) return false;
  if (m_direction == directionXY) {
    m_normal = cs->vzWcs();
  } else if (m_direction == directionXZ) {
    m_normal = cs->vyWcs();
  } else {
    m_normal = cs->vxWcs();
  }
  // The origin is moved from the system origin along the chosen axis by the total. For example,
  // origin (100,0,0), axis (1,0,0) and total 25 give (125,0,0).
  m_origin = cs->originWcs() + m_normal * total;
  return true;
}

bool CPkrDsgPlane::usesVariable(const wchar_t *name) const {
  return qm_feature_name_matches(m_offsetVariable, name);
}

// A world plane (no host system) of an axis direction is classified again
// by its turned normal; an axis normal pointing to the negative side is
// turned to the positive one and the offset changes sign with it. The normal
// is scaled to length 1 again after that, so it stays a unit normal.
void CPkrDsgPlane::transFrom(const CGmCoordSystem &cs) {
  // The normal is normalized after the turn. Planes with a host system, and planes placed by
  // normal, keep their direction id unchanged.
  m_origin.transFrom(cs);
  m_normal.transFrom(cs);
  m_normal.norm();
  if (m_hostCs >= 1 || m_direction == directionByNormal) return;
  double *axis = nullptr;
  // z is tested first, then y, then x, each against 0.9. If no component is larger, the direction
  // and the offset stay as they are.
  if (std::fabs(m_normal.z) > 0.9) {
    m_direction = directionXY;
    axis = &m_normal.z;
  } else if (std::fabs(m_normal.y) > 0.9) {
    m_direction = directionXZ;
    axis = &m_normal.y;
  } else if (std::fabs(m_normal.x) > 0.9) {
    m_direction = directionYZ;
    axis = &m_normal.x;
  }
  if (axis && *axis < 0) {
    *axis = 1;
    m_offset = -m_offset;
    m_normal.norm();
  }
}

// ---- CPkrPoint and CPkrProfilePoint ----

CPkrPoint::CPkrPoint() = default;
CPkrPoint::CPkrPoint(const CPkrPoint &other) = default;
CPkrPoint::~CPkrPoint() = default;
CPkrPoint &CPkrPoint::operator=(const CPkrPoint &other) = default;

// Only the position and the host planes are reset; nothing else is restored to a default value.
void CPkrPoint::reset() {
  m_pos.set(0, 0, 0);
  m_hostPlanes.reset();
}

bool CPkrPoint::addHostPlaneId(long id) { return qm_feature_add_host_plane(m_hostPlanes, id); }

bool CPkrPoint::addHostPlaneIds(const CInt32Array &ids) {
  return qm_feature_add_host_planes(m_hostPlanes, ids);
}

void CPkrPoint::transFrom(const CGmCoordSystem &cs) { m_pos.transFrom(cs); }

// A new profile point is a sharp corner with value 0 and no successor.
CPkrProfilePoint::CPkrProfilePoint() : m_next(nullptr), m_type(sharpCorner), m_value(0) {}
CPkrProfilePoint::CPkrProfilePoint(const CPkrProfilePoint &other) = default;
CPkrProfilePoint::~CPkrProfilePoint() = default;
CPkrProfilePoint &CPkrProfilePoint::operator=(const CPkrProfilePoint &other) = default;

// The m_next link is cleared along with every other field.
void CPkrProfilePoint::reset() { *this = CPkrProfilePoint(); }

void CPkrProfilePoint::setVariableName(const char *name) { qm_feature_set_text(m_variable, name); }

// Matching runs against this point's single variable name, ignoring case.
bool CPkrProfilePoint::usesVariable(const wchar_t *name) const {
  return qm_feature_name_matches(m_variable, name);
}
