// System variables, the current UCS and coordinate translation.
#include <cmath>

#include "hc_session.h"

namespace {

// The UCS point variables come from the working database, not from shortVars. A direction is
// returned as a point by adding it to the origin: an X direction (1,0,0) gives the point (1,0,0).
// Any other name gives false.
bool pointVariable(const std::wstring& name, AcGePoint3d& value) {
  AcDbDatabase* db = hcSession().working;
  if (name == L"UCSORG")
    value = db->ucsorg();
  else if (name == L"UCSXDIR")
    value = AcGePoint3d::kOrigin + db->ucsxdir();
  else if (name == L"UCSYDIR")
    value = AcGePoint3d::kOrigin + db->ucsydir();
  else
    return false;
  return true;
}

}  // namespace

int acedGetVar(const ACHAR* name, resbuf* result) {
  if (!name || !result) return RTERROR;
  HcSession& s = hcSession();
  // Upper-casing lets "cmdecho" find CMDECHO.
  std::wstring key = hcUpper(name);
  AcGePoint3d point;
  if (pointVariable(key, point)) {
    result->restype = RT3DPOINT;
    result->resval.rpoint[0] = point.x;
    result->resval.rpoint[1] = point.y;
    result->resval.rpoint[2] = point.z;
    return RTNORM;
  }
  auto it = s.shortVars.find(key);
  if (it == s.shortVars.end()) return RTERROR;
  result->restype = RTSHORT;
  result->resval.rint = it->second;
  return RTNORM;
}

int acedSetVar(const ACHAR* name, const resbuf* value) {
  if (!name || !value) return RTERROR;
  HcSession& s = hcSession();
  auto it = s.shortVars.find(hcUpper(name));
  if (it == s.shortVars.end()) return RTERROR;  // unknown, or read only
  // An RTLONG is taken only if it fits a short: 40000 is refused, -5 is stored.
  long number;
  if (value->restype == RTSHORT)
    number = value->resval.rint;
  else if (value->restype == RTLONG)
    number = value->resval.rlong;
  else
    return RTERROR;
  if (number < -32768 || number > 32767) return RTERROR;
  if (it->first == L"CVPORT" || it->first == L"TILEMODE") return RTERROR;  // fixed here
  it->second = static_cast<short>(number);
  return RTNORM;
}

Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& ucs) {
  ucs = hcSession().working->currentUcs();
  return Acad::eOk;
}

Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& ucs) {
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  ucs.getCoordSystem(origin, x, y, z);
  // A UCS has unit, perpendicular axes with Z = X x Y.
  const double eps = 1e-9;
  // Length and dot-product tests use a fixed 1e-9, while Z uses the default AcGeTol. A matrix that
  // scales X to length 2 is refused and leaves the UCS unchanged.
  if (std::fabs(x.length() - 1) > eps || std::fabs(y.length() - 1) > eps ||
      std::fabs(x.dotProduct(y)) > eps || !x.crossProduct(y).isEqualTo(z, AcGeTol()))
    return Acad::eInvalidInput;
  hcSession().working->setCurrentUcs(ucs);
  return Acad::eOk;
}

AcGePoint3d hcUcsToWcs(const AcGePoint3d& point) {
  AcGePoint3d p = point;
  // transformBy changes its object, so the const argument is copied first.
  return p.transformBy(hcSession().working->currentUcs());
}

int acedTrans(const ads_point point, const resbuf* from, const resbuf* to, int displacement,
              ads_point result) {
  if (!point || !from || !to || !result) return RTERROR;
  if (from->restype != RTSHORT || to->restype != RTSHORT) return RTERROR;
  int source = from->resval.rint, target = to->resval.rint;
  // Only codes 0 and 1 are accepted. m starts as identity, so equal codes copy the point
  // unchanged, and 1 to 0 applies the same matrix as hcUcsToWcs.
  if ((source != 0 && source != 1) || (target != 0 && target != 1)) return RTERROR;
  AcGeMatrix3d ucs = hcSession().working->currentUcs();
  AcGeMatrix3d m;  // from source to target
  if (source == 1 && target == 0) m = ucs;
  if (source == 0 && target == 1) m = ucs.inverse();
  // A displacement goes through the vector transform, which ignores translation. With the UCS
  // origin at (10,0,0) and unchanged axes, (1,0,0) from 1 to 0 gives (11,0,0) as a point but
  // (1,0,0) as a displacement.
  if (displacement) {
    AcGeVector3d v(point[0], point[1], point[2]);
    v.transformBy(m);
    result[0] = v.x, result[1] = v.y, result[2] = v.z;
  } else {
    AcGePoint3d p(point[0], point[1], point[2]);
    p.transformBy(m);
    result[0] = p.x, result[1] = p.y, result[2] = p.z;
  }
  return RTNORM;
}
