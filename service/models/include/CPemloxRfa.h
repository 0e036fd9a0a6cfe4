// The feature model: a parametric model re-expressed as the features of a
// family editor. CPemloxRfa holds six singly linked lists of records
// (variables, coordinate systems, design planes, profile curves with their
// points, solids, connection points); the CPkr* classes are those records.
//
// Contract
// - No class has virtual operations; nothing throws. Failures show only as
//   a bool (or id) result; lookups of missing ids answer null.
// - Every record holds the link to the next record of its list. Copying a
//   record copies the link too; the owner that inserts a copy clears it.
//   CPemloxRfa owns every record in its lists; a profile curve owns its
//   points. A record the caller builds and hands to an add-a-copy operation
//   stays the caller's.
// - Ids are 32-bit (long on Windows); 0 means none. Feature ids are unique
//   within one feature model: records taken from the parametric model keep
//   its object ids, records the feature model makes itself take ids from its
//   counter, which a build starts above every object id.
// - Text getters never answer null; char setters convert from the ANSI code
//   page; a null text sets the empty text. Variable names match ignoring
//   case under the user's locale (CWsz::icmp); a null name never matches.
// - Points and directions are world coordinates. transFrom applies the
//   system's matrix to points and its 3 x 3 part to directions, which are not
//   normalised again, except a design plane's normal, which stays of unit
//   length.
// - A host-plane list holds at most three distinct design-plane ids.
// - CPemloxRfa cannot be copied: the copy constructor makes an empty model
//   and assignment leaves the target as it was.
// - One thread at a time per object.
#pragma once

#include <wchar.h>

#include "CGmPoint.h"
#include "CValueArrays.h"
#include "CWsz.h"
#include "KelvZanExport.h"

class CGmCoordSystem;
class CPemlox;
class CPemloxRfa;

#pragma pack(push, 4)

class KZS_API CPkrVariable {
 public:
  typedef signed char valueTypeId;  // 1 integer, 2 boolean, 3 angle, other real

  CPkrVariable();
  CPkrVariable(const CPkrVariable &other);
  ~CPkrVariable();
  CPkrVariable &operator=(const CPkrVariable &other);
  void reset();

  const wchar_t *name() const { return m_name.wsz(); }
  void setName(const wchar_t *name);
  valueTypeId typeId() const { return m_valueType; }
  void setValueTypeId(char type) { m_valueType = static_cast<valueTypeId>(type); }
  bool isInstanceParameter() const { return m_isInstance; }
  void setIsInstanceParameter(bool on) { m_isInstance = on; }
  double value() const { return m_value; }
  void setValue(double value) { m_value = value; }
  CPkrVariable *next() const { return m_next; }
  void setNext(CPkrVariable *next) { m_next = next; }

 private:
  CPkrVariable *m_next;
  CWsz m_name;
  valueTypeId m_valueType;
  bool m_isInstance;
  double m_value;
};

class KZS_API CPkrCoordSystem {
 public:
  CPkrCoordSystem();
  CPkrCoordSystem(const CPkrCoordSystem &other);
  ~CPkrCoordSystem();
  CPkrCoordSystem &operator=(const CPkrCoordSystem &other);
  void reset();

  long id() const { return m_id; }
  void setId(long id) { m_id = id; }
  const CGmPoint &originWcs() const { return m_origin; }
  void setOriginWcs(const CGmPoint &origin) { m_origin = origin; }
  const CGmVector &vxWcs() const { return m_vx; }
  void setVxWcs(const CGmVector &v) { m_vx = v; }
  const CGmVector &vyWcs() const { return m_vy; }
  void setVyWcs(const CGmVector &v) { m_vy = v; }
  CGmVector vzWcs() const;  // unit x axis x y axis
  const CInt32Array &hostPlaneIds() const { return m_hostPlanes; }
  CInt32Array &hostPlaneIds() { return m_hostPlanes; }
  bool addHostPlaneId(long id);
  bool isOriginAdjustable() const { return m_hostPlanes.length() > 0; }
  bool hasXYplanes() const { return m_hasXY; }
  bool hasXZplanes() const { return m_hasXZ; }
  bool hasYZplanes() const { return m_hasYZ; }
  void setHasXYplanes(bool on) { m_hasXY = on; }
  void setHasXZplanes(bool on) { m_hasXZ = on; }
  void setHasYZplanes(bool on) { m_hasYZ = on; }
  const wchar_t *xRotationVarName() const { return m_xRotation.wsz(); }
  const wchar_t *yRotationVarName() const { return m_yRotation.wsz(); }
  const wchar_t *zRotationVarName() const { return m_zRotation.wsz(); }
  void setXRotationVarName(const char *name);
  void setYRotationVarName(const char *name);
  void setZRotationVarName(const char *name);
  bool isRotationAdjustable() const;
  bool usesVariable(const wchar_t *name) const;
  void transFrom(const CGmCoordSystem &cs);
  CPkrCoordSystem *next() const { return m_next; }
  void setNext(CPkrCoordSystem *next) { m_next = next; }

 private:
  CPkrCoordSystem *m_next;
  long m_id;
  CGmPoint m_origin;
  CGmVector m_vx;
  CGmVector m_vy;
  CInt32Array m_hostPlanes;
  bool m_hasXY, m_hasXZ, m_hasYZ;
  CWsz m_xRotation, m_yRotation, m_zRotation;
};

class KZS_API CPkrDsgPlane {
 public:
  // 0 parallel to YZ (normal along x), 1 XZ, 2 XY, 3 free normal.
  enum planeDirectionId { directionYZ = 0, directionXZ = 1, directionXY = 2, directionByNormal = 3 };

  CPkrDsgPlane();
  CPkrDsgPlane(const CPkrDsgPlane &other);
  ~CPkrDsgPlane();
  CPkrDsgPlane &operator=(const CPkrDsgPlane &other);
  void reset();

  long id() const { return m_id; }
  void setId(long id) { m_id = id; }
  long hostCsId() const { return m_hostCs; }
  void setHostCsId(long id) { m_hostCs = id; }
  long hostPlaneId() const { return m_hostPlane; }
  void setHostPlaneId(long id) { m_hostPlane = id; }
  planeDirectionId directionId() const { return m_direction; }
  void setDirectionId(planeDirectionId direction) { m_direction = direction; }
  double offsetValue() const { return m_offset; }
  void setOffsetValue(double offset) { m_offset = offset; }
  const wchar_t *offsetVariableName() const { return m_offsetVariable.wsz(); }
  // Drops one leading '-'.
  void setOffsetVariableName(const char *name);
  bool isCoordAdjustable() const { return m_offsetVariable.len() > 0; }
  bool isPinned() const;
  CGmPoint wcsPos() const { return m_origin; }
  CGmVector wcsNormal() const { return m_normal; }
  void getPlaneGeometryWcs(CGmPoint &origin, CGmVector &normal) const;
  void initPlaneGeometry(const CGmPoint &origin, const CGmVector &normal);
  void setNormal(const CGmVector &normal);
  // The world geometry from the host planes' offsets and the host system:
  // false when a host is missing or the chain has more than 9,998 links.
  bool initPlaneGeometry(const CPemloxRfa &model);
  bool usesVariable(const wchar_t *name) const;
  void transFrom(const CGmCoordSystem &cs);
  CPkrDsgPlane *next() const { return m_next; }
  void setNext(CPkrDsgPlane *next) { m_next = next; }

 private:
  CPkrDsgPlane *m_next;
  long m_id;
  long m_hostCs;
  long m_hostPlane;
  planeDirectionId m_direction;
  CGmPoint m_origin;
  CGmVector m_normal;
  double m_offset;
  CWsz m_offsetVariable;
};

class KZS_API CPkrPoint {
 public:
  CPkrPoint();
  CPkrPoint(const CPkrPoint &other);
  ~CPkrPoint();
  CPkrPoint &operator=(const CPkrPoint &other);
  void reset();

  CGmPoint pos() const { return m_pos; }
  void getPos(CGmPoint &pos) const { pos = m_pos; }
  void setPos(const CGmPoint &pos) { m_pos = pos; }
  const CInt32Array &hostPlaneIds() const { return m_hostPlanes; }
  CInt32Array &hostPlaneIds() { return m_hostPlanes; }
  bool addHostPlaneId(long id);
  // Stops at the first id refused: false.
  bool addHostPlaneIds(const CInt32Array &ids);
  void transFrom(const CGmCoordSystem &cs);

 private:
  CGmPoint m_pos;
  CInt32Array m_hostPlanes;
};

class KZS_API CPkrProfilePoint : public CPkrPoint {
 public:
  // 0 sharp corner, 1 arc by radius, 2 arc by height, 3 centre point.
  enum profilePointTypeId { sharpCorner = 0, arcByRadius = 1, arcByHeight = 2, centerPoint = 3 };

  CPkrProfilePoint();
  CPkrProfilePoint(const CPkrProfilePoint &other);
  ~CPkrProfilePoint();
  CPkrProfilePoint &operator=(const CPkrProfilePoint &other);
  void reset();

  CPkrProfilePoint *next() const { return m_next; }
  void setNext(CPkrProfilePoint *next) { m_next = next; }
  profilePointTypeId ptyId() const { return m_type; }
  void setPtyId(profilePointTypeId type) { m_type = type; }
  double value() const { return m_value; }
  void setValue(double value) { m_value = value; }
  const wchar_t *variableName() const { return m_variable.wsz(); }
  void setVariableName(const char *name);
  bool hasVariable() const { return m_variable.len() > 0; }
  bool usesVariable(const wchar_t *name) const;

 private:
  CPkrProfilePoint *m_next;
  profilePointTypeId m_type;
  double m_value;
  CWsz m_variable;
};

class KZS_API CPkrProfileCurve {
 public:
  // 0 polyline (open or closed), 1 circle, 2 polygon, 3 rectangle.
  enum profileTypeId { polyline = 0, circle = 1, polygon = 2, rectangle = 3 };

  CPkrProfileCurve();
  CPkrProfileCurve(const CPkrProfileCurve &other);
  ~CPkrProfileCurve();
  CPkrProfileCurve &operator=(const CPkrProfileCurve &other) { return copyFrom(other); }

  long id() const { return m_id; }
  void setId(long id) { m_id = id; }
  long sketchPlaneId() const { return m_sketchPlane; }
  void setSketchPlaneId(long id) { m_sketchPlane = id; }
  profileTypeId typeId() const { return m_type; }
  void setTypeId(profileTypeId type) { m_type = type; }
  bool isCircle() const { return m_type == circle; }
  bool isPolygon() const { return m_type == polygon; }
  bool isRectangle() const { return m_type == rectangle; }
  bool isClosed() const { return m_isClosed; }
  void setIsClosed(bool on) { m_isClosed = on; }
  bool dimIsDiameter() const { return m_dimIsDiameter; }
  void setDimIsDiameter(bool on) { m_dimIsDiameter = on; }
  short nPolygonCorners() const { return m_type == polygon ? m_polygonCorners : 0; }
  void setNPolygonCorners(short n) { m_polygonCorners = n; }
  short refCounter() const { return m_refCounter; }
  void setRefCounter(short n) { m_refCounter = n; }
  double width() const { return m_width; }
  void setWidth(double width) { m_width = width; }
  CGmVector planeNormal() const { return m_planeNormal; }
  void setPlaneNormal(const CGmVector &v) { m_planeNormal = v; }
  CGmVector xDirection() const { return m_xDirection; }
  void setXDirection(const CGmVector &v) { m_xDirection = v; }
  CGmVector yDirection() const;  // unit plane normal x x direction
  void swapNormal() { m_planeNormal.negate(); }
  const CPkrProfilePoint *firstPoint() const { return m_points; }
  CPkrProfilePoint *firstPoint() { return m_points; }
  int nPoints() const;
  // Appends a copy with its link cleared; false when memory runs out.
  bool addCopyOfPoint(const CPkrProfilePoint &point);
  // Every field (the link too), then copies of the other's points.
  CPkrProfileCurve &copyFrom(const CPkrProfileCurve &other);
  bool usesVariable(const wchar_t *name) const;
  void transFrom(const CGmCoordSystem &cs);
  CPkrProfileCurve *next() const { return m_next; }
  void setNext(CPkrProfileCurve *next) { m_next = next; }

 private:
  void freePoints();

  CPkrProfileCurve *m_next;
  CPkrProfilePoint *m_points;
  long m_id;
  long m_sketchPlane;
  profileTypeId m_type;
  bool m_isClosed;
  bool m_dimIsDiameter;
  short m_polygonCorners;
  short m_refCounter;
  double m_width;
  CGmVector m_planeNormal;
  CGmVector m_xDirection;
};

class KZS_API CPkrSolid {
 public:
  // 1 extrusion, 2 blend, 3 revolve, 4 sweep, 5 swept blend.
  enum solidTypeId { extrusion = 1, blend = 2, revolve = 3, sweep = 4, sweptBlend = 5 };

  CPkrSolid();
  CPkrSolid(const CPkrSolid &other);
  ~CPkrSolid();
  CPkrSolid &operator=(const CPkrSolid &other);
  void reset();

  long id() const { return m_id; }
  void setId(long id) { m_id = id; }
  solidTypeId typeId() const { return m_type; }
  void setTypeId(solidTypeId type) { m_type = type; }
  bool isVoidCutter() const { return m_isVoidCutter; }
  void setIsVoidCutter(bool on) { m_isVoidCutter = on; }
  const CInt32Array &profileIds() const { return m_profiles; }
  void addProfileId(long id) { m_profiles.append(id); }
  const CInt32Array &voidCutterIds() const { return m_voidCutters; }
  void addVoidCutterId(long id) { m_voidCutters.append(id); }
  long axisId() const { return m_pathId; }
  long pathId() const { return m_pathId; }
  void setPathId(long id) { m_pathId = id; }
  double height() const { return m_value; }
  double revolveAngle() const { return m_value; }
  void setValue(double value) { m_value = value; }
  void setOrigin(const CGmPoint &origin) { m_origin = origin; }
  void setUx(const CGmVector &v) { m_ux = v; }
  void setUz(const CGmVector &v) { m_uz = v; }
  // Fills all three; true only for sweeps and swept blends.
  bool getSweepProfileLocation(CGmPoint &origin, CGmVector &ux, CGmVector &uz) const;
  const wchar_t *variableName() const { return m_variable.wsz(); }
  void setVariableName(const char *name);
  bool hasVariable() const { return m_variable.len() > 0; }
  const wchar_t *existenceVariableName() const { return m_existence.wsz(); }
  void setExistenceVariableName(const char *name);
  bool hasExistenceVariable() const { return m_existence.len() > 0; }
  bool usesVariable(const wchar_t *name) const;
  void transFrom(const CGmCoordSystem &cs);
  CPkrSolid *next() const { return m_next; }
  void setNext(CPkrSolid *next) { m_next = next; }

 private:
  CPkrSolid *m_next;
  long m_id;
  bool m_isVoidCutter;
  solidTypeId m_type;
  CInt32Array m_profiles;
  CInt32Array m_voidCutters;
  long m_pathId;
  double m_value;
  CGmPoint m_origin;
  CGmVector m_ux;
  CGmVector m_uz;
  CWsz m_variable;
  CWsz m_existence;
};

class KZS_API CPkrConnectionPoint {
 public:
  CPkrConnectionPoint();
  CPkrConnectionPoint(const CPkrConnectionPoint &other);
  ~CPkrConnectionPoint();
  CPkrConnectionPoint &operator=(const CPkrConnectionPoint &other);
  void reset();

  CGmPoint pos() const { return m_pos; }
  void getPos(CGmPoint &pos) const { pos = m_pos; }
  void setPos(const CGmPoint &pos) { m_pos = pos; }
  CGmVector direction() const { return m_direction; }
  void getDirection(CGmVector &v) const { v = m_direction; }
  void setDirection(const CGmVector &v) { m_direction = v; }
  CGmVector normal() const { return m_normal; }
  void getNormal(CGmVector &v) const { v = m_normal; }
  void setNormal(const CGmVector &v) { m_normal = v; }
  short connectionId() const { return m_connectionId; }
  void setConnectionId(short id) { m_connectionId = id; }
  bool isCircular() const { return m_shape == 0; }
  bool isRectangular() const { return m_shape == 1; }
  void setShapeId(short shape) { m_shape = shape; }
  short width() const { return m_width; }
  short diameter() const { return m_width; }
  short height() const { return m_height; }
  void setDimensions(short widthOrDiameter, short height);
  const wchar_t *widthVariableName() const { return m_widthVariable.wsz(); }
  const wchar_t *diameterVariableName() const { return m_widthVariable.wsz(); }
  const wchar_t *heightVariableName() const { return m_heightVariable.wsz(); }
  const wchar_t *existenceVariableName() const { return m_existence.wsz(); }
  void setVariableNames(const char *widthOrDiameter, const char *height, const char *existence);
  bool hasExistenceVariable() const { return m_existence.len() > 0; }
  long sketchPlaneId() const { return m_sketchPlane; }
  void setSketchPlaneId(long id) { m_sketchPlane = id; }
  const CInt32Array &hostPlaneIds() const { return m_hostPlanes; }
  bool addHostPlaneId(long id);
  bool addHostPlaneIds(const CInt32Array &ids);
  bool usesVariable(const wchar_t *name) const;
  void transFrom(const CGmCoordSystem &cs);
  CPkrConnectionPoint *next() const { return m_next; }
  void setNext(CPkrConnectionPoint *next) { m_next = next; }

 private:
  CPkrConnectionPoint *m_next;
  CGmPoint m_pos;
  CGmVector m_direction;
  CGmVector m_normal;
  short m_connectionId;
  short m_shape;
  short m_width;
  short m_height;
  long m_sketchPlane;
  CWsz m_widthVariable, m_heightVariable, m_existence;
  CInt32Array m_hostPlanes;
};

class KZS_API CPemloxRfa {
 public:
  // A point (x, y, z) goes to: 1 (x, z, -y); 2 (x, -y, -z); 3 (-z, y, x);
  // 4 (-x, y, -z); 5 (y, -x, z); 6 (-x, -y, z).
  enum rotatationMode {
    rotateXMinus90 = 1,
    rotateX180 = 2,
    rotateYMinus90 = 3,
    rotateY180 = 4,
    rotateZMinus90 = 5,
    rotateZ180 = 6
  };

  CPemloxRfa();
  CPemloxRfa(const CPemloxRfa &other);  // an empty model: nothing is copied
  ~CPemloxRfa();
  CPemloxRfa &operator=(const CPemloxRfa &other);  // no effect

  void reset();
  long nextId() { return m_nextId++; }
  void initNextId(long id) { m_nextId = id; }
  double planeDistTolerance() const { return m_planeDistTolerance; }
  void initPlaneDistTolerance(double t) { m_planeDistTolerance = t; }

  const CPkrVariable *firstVariable() const { return m_variables; }
  CPkrVariable *firstVariable() { return m_variables; }
  const CPkrCoordSystem *firstCs() const { return m_css; }
  CPkrCoordSystem *firstCs() { return m_css; }
  const CPkrDsgPlane *firstDsgPlane() const { return m_planes; }
  CPkrDsgPlane *firstDsgPlane() { return m_planes; }
  const CPkrProfileCurve *firstProfileCurve() const { return m_curves; }
  CPkrProfileCurve *firstProfileCurve() { return m_curves; }
  const CPkrSolid *firstSolid() const { return m_solids; }
  CPkrSolid *firstSolid() { return m_solids; }
  const CPkrConnectionPoint *firstConnectionPt() const { return m_connectionPts; }
  CPkrConnectionPoint *firstConnectionPt() { return m_connectionPts; }

  void resetVariables();
  void resetCss();
  void resetDsgPlanes();
  void resetCurves();
  void resetSolids();
  void resetConnectionPts();

  // Deep copies appended with their links cleared; false when memory runs
  // out (the list unchanged).
  bool addCopyOfVariable(const CPkrVariable &record);
  bool addCopyOfCs(const CPkrCoordSystem &record);
  bool addCopyOfDsgPlane(const CPkrDsgPlane &record);
  bool addCopyOfCurve(const CPkrProfileCurve &record);
  bool addCopyOfSolid(const CPkrSolid &record);
  bool addCopyOfConnectionPt(const CPkrConnectionPoint &record);

  CPkrCoordSystem *csPtr(long id) const;
  CPkrDsgPlane *dsgPlanePtr(long id) const;
  CPkrProfileCurve *curvePtr(long id) const;
  CPkrSolid *solidPtr(long id) const;
  CPkrConnectionPoint *connPtPtr(short connectionId) const;

  // A curve of its own for one solid: the curve itself while no solid uses
  // it, else a new copy; its normal turned towards direction (may be null).
  // 0 when the curve is missing or memory runs out.
  long addReferenceToCurve(long curveId, const CGmVector *direction);
  bool rotate(CPemloxRfa::rotatationMode mode);
  void purgeUnusedVariables();

  // Builds the features of an evaluated model; message (messageSize wide
  // characters) receives "", "Null model" or "Model building error %d".
  bool buildFrom(CPemlox &model, wchar_t *message, int messageSize, bool purge);
  // The variables alone for the parameter values "name=value;...".
  bool buildVariableTable(CPemlox &model, const wchar_t *parameterValues);
  // Appends the readable listing, one line per item.
  void sprintTo(CWszArray &lines) const;

 private:
  long m_nextId;
  double m_planeDistTolerance;
  CPkrVariable *m_variables;
  CPkrCoordSystem *m_css;
  CPkrDsgPlane *m_planes;
  CPkrProfileCurve *m_curves;
  CPkrSolid *m_solids;
  CPkrConnectionPoint *m_connectionPts;
};

#pragma pack(pop)
