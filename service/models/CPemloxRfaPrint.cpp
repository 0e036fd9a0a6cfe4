// CPemloxRfa::sprintTo: the readable listing of a feature model, one line
// per item: variables, coordinate systems, design planes, connection points,
// profile curves, solids, each record's block closed by an empty line.
#include <cstdio>
#include <string>

#include "CPemloxRfa.h"

namespace {

// ASCII number texts widened.
std::wstring widen(const char *text) { return std::wstring(text, text + std::char_traits<char>::length(text)); }

std::wstring integer(long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld", value);
  // The digits and sign are ASCII, so each char widens to the same wide character.
  return widen(buf);
}

// p decimals; trailing zeros and then a trailing point are dropped, and a
// minus zero prints as 0.
std::wstring number(double value, int p) {
  char buf[101];
  std::snprintf(buf, sizeof buf, "%0.*f", p, value);
  std::string text = buf;
  // Trimming applies only when p is above 0; otherwise "100" would lose its zeros. Traces: 2.500
  // with p=2 gives "2.50" then "2.5"; 3 gives "3.00" then "3"; -0.001 gives "-0.00", then "-0.",
  // then "-0", then "0".
  if (p > 0) {
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (text.size() > 1 && text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return widen(text.c_str());
}

std::wstring triple(const gm_point &v, int p) {
  return number(v.x, p) + L", " + number(v.y, p) + L", " + number(v.z, p);
}

// Ids are listed from index `from`, each followed by a space: {3, 5} gives "3 5 ".
std::wstring idList(const CInt32Array &ids, int from = 0) {
  std::wstring out;
  for (int i = from; i < ids.length(); ++i) out += integer(ids.valueAt(i)) + L" ";
  return out;
}

// Listing appends to the caller's array and never clears it.
class Listing {
 public:
  explicit Listing(CWszArray &lines) : lines_(lines) {}
  void line(const std::wstring &text) { lines_.append(text.c_str()); }
  void line(const wchar_t *literal, const std::wstring &value) { line(literal + value); }
  // The line only when the value is not empty.
  void optional(const wchar_t *literal, const wchar_t *value) {
    // A null or empty value prints no line at all.
    if (value && *value) line(literal + std::wstring(value));
  }
  void hostPlanes(const CInt32Array &ids) {
    // No line is written when there are no ids.
    if (ids.length() > 0) line(L"  Adjusted by planes: ", idList(ids));
  }
  // The empty line closes each record's block.
  void end() { line(L""); }

 private:
  CWszArray &lines_;
};

void printVariable(Listing &out, const CPkrVariable &v) {
  out.line(L"VARIABLE: ", v.name());
  out.line(L"  Scope: ", v.isInstanceParameter() ? L"Instance" : L"Type");
  // Real and unknown type ids print two decimals. Types 1 and 2 print none, so 2.7 shows as "3",
  // and type 3 prints one.
  const char *format = "  Value: %0.2lf";
  switch (v.typeId()) {
    case 1:
      out.line(L"  Valuetype: Integer");
      format = "  Value: %0.0lf";
      break;
    case 2:
      out.line(L"  Valuetype: Boolean");
      format = "  Value: %0.0lf";
      break;
    case 3:
      out.line(L"  Valuetype: Angle");
      format = "  Value: %0.1lf";
      break;
    default:
      out.line(L"  Valuetype: Real");
  }
  char buf[400];
  std::snprintf(buf, sizeof buf, format, v.value());
  out.line(widen(buf));
  out.end();
}

void printCs(Listing &out, const CPkrCoordSystem &cs) {
  out.line(L"COORDINATE SYSTEM: id = ", integer(cs.id()));
  out.line(L"  Origin [wcs]: ", triple(cs.originWcs(), 1));
  out.line(L"  X-dir [wcs]: ", triple(cs.vxWcs(), 4));
  out.line(L"  Y-dir [wcs]: ", triple(cs.vyWcs(), 4));
  out.line(L"  Z-dir [wcs]: ", triple(cs.vzWcs(), 4));
  out.optional(L"  X-rotation: ", cs.xRotationVarName());
  out.optional(L"  Y-rotation: ", cs.yRotationVarName());
  out.optional(L"  Z-rotation: ", cs.zRotationVarName());
  // The flags print in the order XY, XZ, YZ, and NONE when none is set.
  std::wstring referred = L"  Referred planes:";
  if (cs.hasXYplanes()) referred += L" XY";
  if (cs.hasXZplanes()) referred += L" XZ";
  if (cs.hasYZplanes()) referred += L" YZ";
  if (!cs.hasXYplanes() && !cs.hasXZplanes() && !cs.hasYZplanes()) referred += L" NONE";
  out.line(referred);
  out.hostPlanes(cs.hostPlaneIds());
  out.end();
}

void printPlane(Listing &out, const CPkrDsgPlane &plane) {
  out.line(L"DESIGN PLANE: id = ", integer(plane.id()));
  // The host system is always printed, even when it is 0.
  out.line(L"  Host CS: ", integer(plane.hostCsId()));
  if (plane.hostPlaneId() > 0) out.line(L"  Host plane: ", integer(plane.hostPlaneId()));
  out.line(L"  Is pinned: ", plane.isPinned() ? L"Yes" : L"No");
  switch (plane.directionId()) {
    case CPkrDsgPlane::directionByNormal:
      out.line(L"  Plane: BY-NORMAL");
      break;
    case CPkrDsgPlane::directionYZ:
      out.line(L"  Plane: YZ");
      out.line(L"  OffsetValue (X): ", number(plane.offsetValue(), 2));
      break;
    case CPkrDsgPlane::directionXZ:
      out.line(L"  Plane: XZ");
      out.line(L"  OffsetValue (Y): ", number(plane.offsetValue(), 2));
      break;
    // The default case covers XY and any other direction id.
    default:
      out.line(L"  Plane: XY");
      out.line(L"  OffsetValue (Z): ", number(plane.offsetValue(), 2));
  }
  // By-normal planes have no offset, so no offset variable is printed for them.
  if (plane.directionId() != CPkrDsgPlane::directionByNormal) {
    out.optional(L"  OffsetVariable: ", plane.offsetVariableName());
  }
  out.line(L"  Origin [wcs]: ", triple(plane.wcsPos(), 1));
  out.line(L"  Normal [wcs]: ", triple(plane.wcsNormal(), 4));
  out.end();
}

void printConnectionPt(Listing &out, const CPkrConnectionPoint &c) {
  out.line(L"CONNECTION POINT: ConnId = ", integer(c.connectionId()));
  out.line(L"  Shape: ", c.isRectangular() ? L"Rectangular" : L"Circular");
  out.optional(L"  ExistenceFlag: ", c.existenceVariableName());
  out.line(L"  Location: ", triple(c.pos(), 1));
  out.line(L"  Direction: ", triple(c.direction(), 4));
  out.line(L"  Normal: ", triple(c.normal(), 4));
  out.line(L"  Sketchplane: ", integer(c.sketchPlaneId()));
  if (c.isRectangular()) {
    out.line(L"  Width: ", integer(c.width()));
    out.optional(L"  WidthVariable: ", c.widthVariableName());
    out.line(L"  Height: ", integer(c.height()));
    out.optional(L"  HeightVariable: ", c.heightVariableName());
  } else {
    out.line(L"  Diameter: ", integer(c.diameter()));
    out.optional(L"  DiameterVariable: ", c.diameterVariableName());
  }
  out.hostPlanes(c.hostPlaneIds());
  out.end();
}

void printPoint(Listing &out, const CPkrProfileCurve &curve, const CPkrProfilePoint &p, int n) {
  out.line(L"  Point ", integer(n));
  switch (p.ptyId()) {
    case CPkrProfilePoint::arcByHeight:
      out.line(L"    Type: Arc by height");
      out.line(L"    Height: ", number(p.value(), 0));
      break;
    case CPkrProfilePoint::arcByRadius:
      out.line(L"    Type: Arc by radius");
      out.line(L"    Radius: ", number(p.value(), 0));
      break;
    case CPkrProfilePoint::centerPoint:
      out.line(L"    Type: Center point");
      // The label follows the curve: Length for a rectangle, otherwise Diameter or Radius.
      out.line(curve.isRectangle()       ? L"    Length: "
               : curve.dimIsDiameter() ? L"    Diameter: "
                                       : L"    Radius: ",
               number(p.value(), 0));
      break;
    default:
      out.line(L"    Type: Sharp corner");
      // A sharp corner prints a width only as the second point of a rectangle.
      if (n == 2 && curve.isRectangle()) out.line(L"    Width: ", number(p.value(), 0));
  }
  out.optional(L"    Variable: ", p.variableName());
  out.line(L"    Location: ", triple(p.pos(), 1));
  if (p.hostPlaneIds().length() > 0) {
    out.line(L"    Adjusted by planes: ", idList(p.hostPlaneIds()));
  }
}

void printCurve(Listing &out, const CPkrProfileCurve &curve) {
  out.line(L"PROFILE CURVE: id = ", integer(curve.id()));
  out.line(L"  Sketchplane: ", integer(curve.sketchPlaneId()));
  out.line(L"  Planenormal: ", triple(curve.planeNormal(), 4));
  const int type = curve.typeId();
  // Types 1 to 3 print a front direction and a type name. Any other type prints whether it is
  // closed, and open curves also print their width.
  if (type >= 1 && type <= 3) {
    out.line(L"  Front direction: ", triple(curve.xDirection(), 4));
    out.line(L"  Type: ", type == 1 ? L"Circular" : type == 2 ? L"Polygon" : L"Rectangle");
  } else if (curve.isClosed()) {
    out.line(L"  Closed: Yes");
  } else {
    out.line(L"  Closed: No");
    out.line(L"  Width: ", number(curve.width(), 2));
  }
  // Points are numbered from 1 in list order.
  int n = 0;
  for (const CPkrProfilePoint *p = curve.firstPoint(); p; p = p->next()) {
    printPoint(out, curve, *p, ++n);
  }
  out.end();
}

void printSweepLocation(Listing &out, const CPkrSolid &s) {
  CGmPoint origin;
  CGmVector ux, uz;
  // The sweep location comes from the solid itself, not from a stored field.
  s.getSweepProfileLocation(origin, ux, uz);
  out.line(L"  Path profile: ", integer(s.pathId()));
  out.line(L"  Profile origin: ", triple(origin, 1));
  out.line(L"  Start direction: ", triple(ux, 4));
  out.line(L"  Normal: ", triple(uz, 4));
}

void printSolid(Listing &out, const CPkrSolid &s) {
  const CInt32Array &profiles = s.profileIds();
  // A profile that is not there prints as 0.
  const long first = profiles.length() > 0 ? profiles.valueAt(0) : 0;
  const long second = profiles.length() > 1 ? profiles.valueAt(1) : 0;
  switch (s.typeId()) {
    case CPkrSolid::extrusion:
      out.line(L"SOLID/EXTRUSION: id = ", integer(s.id()));
      out.line(L"  Border profile: ", integer(first));
      // Hole profiles are every id after the first.
      if (profiles.length() > 1) out.line(L"  Hole profiles: ", idList(profiles, 1));
      out.line(L"  Height: ", number(s.height(), 2));
      out.optional(L"  Height variable: ", s.variableName());
      break;
    case CPkrSolid::blend:
      out.line(L"SOLID/BLEND: id = ", integer(s.id()));
      out.line(L"  Profile-1: ", integer(first));
      out.line(L"  Profile-2: ", integer(second));
      break;
    case CPkrSolid::revolve:
      out.line(L"SOLID/REVOLVE: id = ", integer(s.id()));
      out.line(L"  Profile: ", integer(first));
      out.line(L"  Axis profile: ", integer(s.axisId()));
      out.line(L"  Angle [deg]: ", number(s.revolveAngle(), 2));
      out.optional(L"  Angle variable: ", s.variableName());
      break;
    case CPkrSolid::sweep:
      out.line(L"SOLID/SWEEP: id = ", integer(s.id()));
      out.line(L"  Profile: ", integer(first));
      printSweepLocation(out, s);
      break;
    case CPkrSolid::sweptBlend:
      out.line(L"SOLID/SWEPT BLEND: id = ", integer(s.id()));
      out.line(L"  Profile-1: ", integer(first));
      out.line(L"  Profile-2: ", integer(second));
      printSweepLocation(out, s);
      break;
    // An unknown solid type prints no header, but its existence flag, cutter lines and closing
    // empty line still follow.
    default:
      break;
  }
  out.optional(L"  ExistenceFlag: ", s.existenceVariableName());
  if (s.isVoidCutter()) out.line(L"  Is void cutter: YES");
  if (s.voidCutterIds().length() > 0) {
    out.line(L"  Cutted by solids: ", idList(s.voidCutterIds()));
  }
  out.end();
}

}  // namespace

// The groups are listed as variables, systems, planes, connection points, curves and solids, each
// in list order, appended to the caller's lines.
void CPemloxRfa::sprintTo(CWszArray &lines) const {
  Listing out(lines);
  for (const CPkrVariable *v = m_variables; v; v = v->next()) printVariable(out, *v);
  for (const CPkrCoordSystem *c = m_css; c; c = c->next()) printCs(out, *c);
  for (const CPkrDsgPlane *p = m_planes; p; p = p->next()) printPlane(out, *p);
  for (const CPkrConnectionPoint *c = m_connectionPts; c; c = c->next()) printConnectionPt(out, *c);
  for (const CPkrProfileCurve *c = m_curves; c; c = c->next()) printCurve(out, *c);
  for (const CPkrSolid *s = m_solids; s; s = s->next()) printSolid(out, *s);
}
