// The feature records that carry geometry of their own: profile curves with
// their points, solids and connection points.
#include "CGmCoordSystem.h"
#include "qm_feature_internal.h"

// ---- CPkrProfileCurve ----

CPkrProfileCurve::CPkrProfileCurve()
    : m_next(nullptr),
      m_points(nullptr),
      m_id(0),
      m_sketchPlane(0),
      m_type(polyline),
      m_isClosed(true),
      m_dimIsDiameter(false),
      m_polygonCorners(0),
      m_refCounter(0),
      m_width(0),
      m_planeNormal(0, 0, 1),
      m_xDirection(1, 0, 0) {}

// Delegating to the default constructor first makes m_points null, so freePoints inside copyFrom
// has nothing to free.
CPkrProfileCurve::CPkrProfileCurve(const CPkrProfileCurve &other) : CPkrProfileCurve() {
  copyFrom(other);
}

// The curve owns its point chain, and the chain is freed together with it.
CPkrProfileCurve::~CPkrProfileCurve() { freePoints(); }

void CPkrProfileCurve::freePoints() { qm_feature_free_list(m_points); }

// y is not stored; it is the normalized cross product of the normal and the x direction, so it
// follows both after a turn.
CGmVector CPkrProfileCurve::yDirection() const {
  return m_planeNormal.normCrossProduct(m_xDirection);
}

// Counts by walking the chain, so each call costs one step per point.
int CPkrProfileCurve::nPoints() const {
  int n = 0;
  for (const CPkrProfilePoint *p = m_points; p; p = p->next()) ++n;
  return n;
}

bool CPkrProfileCurve::addCopyOfPoint(const CPkrProfilePoint &point) {
  return qm_feature_append_copy(m_points, point);
}

// Without the self check, freePoints would destroy the source list before it was copied. m_next is
// copied as a plain link and not owned, while the points are copied one by one. If a copy fails,
// the loop stops and the points copied so far stay.
CPkrProfileCurve &CPkrProfileCurve::copyFrom(const CPkrProfileCurve &other) {
  if (&other == this) return *this;
  freePoints();
  m_next = other.m_next;
  m_id = other.m_id;
  m_sketchPlane = other.m_sketchPlane;
  m_type = other.m_type;
  m_isClosed = other.m_isClosed;
  m_dimIsDiameter = other.m_dimIsDiameter;
  m_polygonCorners = other.m_polygonCorners;
  m_refCounter = other.m_refCounter;
  m_width = other.m_width;
  m_planeNormal = other.m_planeNormal;
  m_xDirection = other.m_xDirection;
  for (const CPkrProfilePoint *p = other.m_points; p; p = p->next()) {
    if (!addCopyOfPoint(*p)) break;
  }
  return *this;
}

// True as soon as any point of the curve uses the name; a curve with no points never matches.
bool CPkrProfileCurve::usesVariable(const wchar_t *name) const {
  for (const CPkrProfilePoint *p = m_points; p; p = p->next()) {
    if (p->usesVariable(name)) return true;
  }
  return false;
}

// Turns the normal, the x direction and every point in place; yDirection is derived from the first
// two, so it follows.
void CPkrProfileCurve::transFrom(const CGmCoordSystem &cs) {
  m_planeNormal.transFrom(cs);
  m_xDirection.transFrom(cs);
  for (CPkrProfilePoint *p = m_points; p; p = p->next()) p->transFrom(cs);
}

// ---- CPkrSolid ----

CPkrSolid::CPkrSolid()
    : m_next(nullptr),
      m_id(0),
      m_isVoidCutter(false),
      m_type(static_cast<solidTypeId>(0)),
      m_pathId(0),
      m_value(0),
      m_ux(1, 0, 0),
      m_uz(0, 0, 1) {}
CPkrSolid::CPkrSolid(const CPkrSolid &other) = default;
CPkrSolid::~CPkrSolid() = default;
CPkrSolid &CPkrSolid::operator=(const CPkrSolid &other) = default;

// Brings back the type-0 solid, with ux (1,0,0), uz (0,0,1), no path and value 0.
void CPkrSolid::reset() { *this = CPkrSolid(); }

// The outputs are filled for every type. Only a sweep or a swept blend returns true.
bool CPkrSolid::getSweepProfileLocation(CGmPoint &origin, CGmVector &ux, CGmVector &uz) const {
  origin = m_origin;
  ux = m_ux;
  uz = m_uz;
  return m_type == sweep || m_type == sweptBlend;
}

void CPkrSolid::setVariableName(const char *name) { qm_feature_set_text(m_variable, name); }
void CPkrSolid::setExistenceVariableName(const char *name) {
  qm_feature_set_text(m_existence, name);
}

// Both the size variable and the existence variable are checked, ignoring case.
bool CPkrSolid::usesVariable(const wchar_t *name) const {
  return qm_feature_name_matches(m_variable, name) || qm_feature_name_matches(m_existence, name);
}

// Only the location frame is turned: the origin, ux and uz.
void CPkrSolid::transFrom(const CGmCoordSystem &cs) {
  m_origin.transFrom(cs);
  m_ux.transFrom(cs);
  m_uz.transFrom(cs);
}

// ---- CPkrConnectionPoint ----

CPkrConnectionPoint::CPkrConnectionPoint()
    : m_next(nullptr),
      m_direction(1, 0, 0),
      m_normal(0, 0, 1),
      m_connectionId(0),
      m_shape(0),
      m_width(0),
      m_height(0),
      m_sketchPlane(0) {}
CPkrConnectionPoint::CPkrConnectionPoint(const CPkrConnectionPoint &other) = default;
CPkrConnectionPoint::~CPkrConnectionPoint() = default;
CPkrConnectionPoint &CPkrConnectionPoint::operator=(const CPkrConnectionPoint &other) = default;

void CPkrConnectionPoint::reset() { *this = CPkrConnectionPoint(); }

// The first dimension is stored in the width field, whatever the shape.
void CPkrConnectionPoint::setDimensions(short widthOrDiameter, short height) {
  m_width = widthOrDiameter;
  m_height = height;
}

// Each null argument clears its name instead of assigning it.
void CPkrConnectionPoint::setVariableNames(const char *widthOrDiameter, const char *height,
                                           const char *existence) {
  qm_feature_set_text(m_widthVariable, widthOrDiameter);
  qm_feature_set_text(m_heightVariable, height);
  qm_feature_set_text(m_existence, existence);
}

bool CPkrConnectionPoint::addHostPlaneId(long id) {
  return qm_feature_add_host_plane(m_hostPlanes, id);
}

bool CPkrConnectionPoint::addHostPlaneIds(const CInt32Array &ids) {
  return qm_feature_add_host_planes(m_hostPlanes, ids);
}

// Width, height and existence names are each checked, ignoring case; an empty name never matches.
bool CPkrConnectionPoint::usesVariable(const wchar_t *name) const {
  return qm_feature_name_matches(m_widthVariable, name) ||
         qm_feature_name_matches(m_heightVariable, name) ||
         qm_feature_name_matches(m_existence, name);
}

// Turns the position and both direction vectors in place.
void CPkrConnectionPoint::transFrom(const CGmCoordSystem &cs) {
  m_pos.transFrom(cs);
  m_direction.transFrom(cs);
  m_normal.transFrom(cs);
}
