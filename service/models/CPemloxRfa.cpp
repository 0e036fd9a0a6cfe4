// CPemloxRfa: the container of the feature records, their lookups, turning
// the whole model and removing unused variables.
#include "CPemloxRfa.h"

#include "CGmCoordSystem.h"
#include "gm_vector.h"
#include "qm_feature_internal.h"

namespace {

const double kHalfPi = 1.5707963267948966;

template <typename R>
R *findId(R *head, long id) {
  for (R *r = head; r; r = r->next()) {
    if (r->id() == id) return r;
  }
  return nullptr;
}

// The normal turned towards the direction when they are more than a right
// angle apart.
void orient(CPkrProfileCurve &curve, const CGmVector *direction) {
  if (!direction) return;
  const CGmVector normal = curve.planeNormal();
  if (gm_vector_angle(direction, &normal) > kHalfPi) curve.swapNormal();
}

// The turning matrices of the six modes, rows of the 3 x 3 part.
bool rotationOf(int mode, CGmCoordSystem &cs) {
  static const double kRows[6][9] = {
      {1, 0, 0, 0, 0, 1, 0, -1, 0},   // (x, z, -y)
      {1, 0, 0, 0, -1, 0, 0, 0, -1},  // (x, -y, -z)
      {0, 0, -1, 0, 1, 0, 1, 0, 0},   // (-z, y, x)
      {-1, 0, 0, 0, 1, 0, 0, 0, -1},  // (-x, y, -z)
      {0, 1, 0, -1, 0, 0, 0, 0, 1},   // (y, -x, z)
      {-1, 0, 0, 0, -1, 0, 0, 0, 1},  // (-x, -y, z)
  };
  if (mode < 1 || mode > 6) return false;
  cs.setIdentity();
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) cs.m[r][c] = kRows[mode - 1][r * 3 + c];
  }
  return true;
}

template <typename R>
void transList(R *head, const CGmCoordSystem &cs) {
  for (R *r = head; r; r = r->next()) r->transFrom(cs);
}

template <typename R>
bool anyUses(const R *head, const wchar_t *name) {
  for (const R *r = head; r; r = r->next()) {
    if (r->usesVariable(name)) return true;
  }
  return false;
}

}  // namespace

CPemloxRfa::CPemloxRfa()
    : m_nextId(1),
      m_planeDistTolerance(0.1),
      m_variables(nullptr),
      m_css(nullptr),
      m_planes(nullptr),
      m_curves(nullptr),
      m_solids(nullptr),
      m_connectionPts(nullptr) {}

// A feature model is never shared: the copy starts empty.
CPemloxRfa::CPemloxRfa(const CPemloxRfa &) : CPemloxRfa() {}

CPemloxRfa::~CPemloxRfa() { reset(); }

CPemloxRfa &CPemloxRfa::operator=(const CPemloxRfa &) { return *this; }

void CPemloxRfa::reset() {
  resetVariables();
  resetCss();
  resetDsgPlanes();
  resetCurves();
  resetSolids();
  resetConnectionPts();
  m_nextId = 1;
  m_planeDistTolerance = 0.1;
}

void CPemloxRfa::resetVariables() { qm_feature_free_list(m_variables); }
void CPemloxRfa::resetCss() { qm_feature_free_list(m_css); }
void CPemloxRfa::resetDsgPlanes() { qm_feature_free_list(m_planes); }
void CPemloxRfa::resetCurves() { qm_feature_free_list(m_curves); }
void CPemloxRfa::resetSolids() { qm_feature_free_list(m_solids); }
void CPemloxRfa::resetConnectionPts() { qm_feature_free_list(m_connectionPts); }

bool CPemloxRfa::addCopyOfVariable(const CPkrVariable &r) { return qm_feature_append_copy(m_variables, r); }
bool CPemloxRfa::addCopyOfCs(const CPkrCoordSystem &r) { return qm_feature_append_copy(m_css, r); }
bool CPemloxRfa::addCopyOfDsgPlane(const CPkrDsgPlane &r) { return qm_feature_append_copy(m_planes, r); }
// A curve whose points could not all be copied is not appended.
bool CPemloxRfa::addCopyOfCurve(const CPkrProfileCurve &r) {
  CPkrProfileCurve *copy = qm_feature_new_copy(r);
  if (!copy) return false;
  if (copy->nPoints() != r.nPoints()) {
    qm_feature_delete(copy);
    return false;
  }
  qm_feature_append(m_curves, copy);
  return true;
}
bool CPemloxRfa::addCopyOfSolid(const CPkrSolid &r) { return qm_feature_append_copy(m_solids, r); }
bool CPemloxRfa::addCopyOfConnectionPt(const CPkrConnectionPoint &r) {
  return qm_feature_append_copy(m_connectionPts, r);
}

CPkrCoordSystem *CPemloxRfa::csPtr(long id) const { return findId(m_css, id); }
CPkrDsgPlane *CPemloxRfa::dsgPlanePtr(long id) const { return findId(m_planes, id); }
CPkrProfileCurve *CPemloxRfa::curvePtr(long id) const { return findId(m_curves, id); }
CPkrSolid *CPemloxRfa::solidPtr(long id) const { return findId(m_solids, id); }

CPkrConnectionPoint *CPemloxRfa::connPtPtr(short connectionId) const {
  for (CPkrConnectionPoint *c = m_connectionPts; c; c = c->next()) {
    if (c->connectionId() == connectionId) return c;
  }
  return nullptr;
}

// Every solid gets a curve of its own: the first the curve itself, each
// further one a copy with a new id. The counter never goes above 1.
long CPemloxRfa::addReferenceToCurve(long curveId, const CGmVector *direction) {
  CPkrProfileCurve *curve = curvePtr(curveId);
  if (!curve) return 0;
  if (curve->refCounter() <= 0) {
    curve->setRefCounter(1);
    orient(*curve, direction);
    return curve->id();
  }
  CPkrProfileCurve copy(*curve);
  copy.setId(nextId());
  copy.setRefCounter(1);
  orient(copy, direction);
  if (copy.nPoints() != curve->nPoints() || !addCopyOfCurve(copy)) return 0;  // out of memory
  return copy.id();
}

bool CPemloxRfa::rotate(CPemloxRfa::rotatationMode mode) {
  CGmCoordSystem cs;
  if (!rotationOf(mode, cs)) return false;
  transList(m_css, cs);
  transList(m_planes, cs);
  transList(m_curves, cs);
  transList(m_solids, cs);
  transList(m_connectionPts, cs);
  return true;
}

void CPemloxRfa::purgeUnusedVariables() {
  CPkrVariable *prev = nullptr;
  CPkrVariable *v = m_variables;
  while (v) {
    CPkrVariable *next = v->next();
    const wchar_t *name = v->name();
    const bool used = anyUses(m_css, name) || anyUses(m_planes, name) ||
                      anyUses(m_connectionPts, name) || anyUses(m_curves, name) ||
                      anyUses(m_solids, name);
    if (used) {
      prev = v;
    } else {
      if (prev) {
        prev->setNext(next);
      } else {
        m_variables = next;
      }
      qm_feature_delete(v);
    }
    v = next;
  }
}
