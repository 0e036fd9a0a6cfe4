// CGmModel: the kernel's node model as an exported class, with the methods
// that build, derive, query, transform, cut and add geometry by calling the
// kernel's functions on itself.
//
// Contract
// - A CGmModel is exactly a gm_model (node array, count, capacity; 4-byte
//   packing; gm_types.h). It derives from gm_model and converts to a
//   gm_model pointer that is the object itself, so every gm_ function takes
//   it. No virtual operations.
// - It owns its node array. The destructor and reset free it (count and
//   capacity 0), as gm_model_release does. Copies are deep; assigning a
//   model to itself keeps its nodes.
// - A bool method that calls one kernel function answers true exactly when
//   that function returned 0 (so false also when memory ran out: the kernel
//   then warned "Out of memory", gm_model.h). Methods that replace the nodes
//   by a derived model build it aside, then free the own array and take the
//   derived nodes; they always answer true.
// - Node access is 0-based; out-of-range indices answer false and leave the
//   model unchanged; the getters then zero their output.
// - appendNode with raw bytes takes 0 to 24 bytes of payload (the rest of
//   the 24 zero), as CGmNode::set does; a longer payload is refused.
// - Query view vectors are handed to the kernel negated.
// - Element methods (add...) append one element run at the end, through the
//   kernel's element functions (gm_picture.h, gm_text.h,
//   gm_attribute_nodes.h) or the primitives' constructors
//   (gm_primitive_dispatch.h: a library without primitives refuses them,
//   false). Those marked "always true" ignore a failed append.
// - cup... methods work on polyarc paths (gm_polyarc.h).
// - Nothing throws.
#pragma once

#include <wchar.h>

#include "CGmCoordSystem.h"
#include "CGmEye.h"
#include "CGmNode.h"
#include "CGmPoint.h"
#include "CGmPointArray.h"
#include "KelvZanExport.h"
#include "gm_types.h"

#pragma pack(push, 4)

class KZS_API CGmModel : public gm_model {
 public:
  // Node kinds that serve as snap points (application points).
  enum snapPointCode {
    spInsertionPoint = 1101,
    spReferencePoint = 1102,
    spCentrePoint = 1103,
    spStartPoint = 1104,
    spEndPoint = 1105,
    spMidPoint = 1106
  };

  // ---- Lifecycle and copying
  CGmModel();
  CGmModel(const CGmModel &other);
  ~CGmModel();
  CGmModel &operator=(const CGmModel &other);
  CGmModel &operator=(const gm_model *other);
  operator gm_model *();
  operator const gm_model *() const;

  void reset();
  bool copyModeldataFrom(const CGmModel &other);
  bool appendModeldataFrom(const CGmModel &other);
  bool copyModeldataTo(gm_model *target) const;
  bool appendModeldataTo(gm_model *target) const;
  bool isEmpty() const;

  // ---- Node access
  bool getNodeAt(int index, CGmNode &out) const;
  bool getLastNode(CGmNode &out) const;
  bool updateNodeAt(int index, const CGmNode &node);
  bool updateLastNode(const CGmNode &node);
  bool appendNode(const CGmNode &node);
  bool appendNode(short kind, short attr, const CGmPoint &p);
  bool appendNode(short kind, short attr, const CGmVector &v);
  bool appendNode(short kind, short attr, const unsigned char *data, int len);
  bool insertNodeAt(int index, const CGmNode &node);
  bool deleteNodeAt(int index);

  // ---- Derived models and edge pictures (flags: the builders' flag word)
  bool generateMeshModel(int flags);
  bool generateDxfModel(int flags);
  bool generateFaceModel(int flags);
  bool generateSurfaceModel(int flags);
  bool generateEdgePic(const CGmEye &eye, int flags, bool selfHide, short mode);
  bool generateShadow(const CGmEye &eye, int flags);
  bool generateEdgePicAndShadow(const CGmEye &eye, CGmModel &shadow, int flags, bool selfHide,
                                short mode);
  bool edgePicToPlanPic();
  bool edgePicToPolyPic(double step);  // step in radians
  void changeLinetypes(short from, short to);
  void removeLinesOfType(short linetype);
  void optimizeOrder();
  void orderByHiddens();

  // ---- Queries
  bool getNearestEdgePoint(const CGmPoint &p, CGmPoint &out) const;
  bool getNearestEdgePoint(const CGmPoint &p, const CGmVector &v, CGmPoint &out) const;
  bool getNearestEdgePointAndDir(const CGmPoint &p, CGmPoint &out, CGmVector &dir) const;
  bool getNearestEdgePointAndDir(const CGmPoint &p, const CGmVector &v, CGmPoint &out,
                                 CGmVector &dir) const;
  bool getNearestEndPoint(const CGmPoint &p, const CGmVector &v, CGmPoint &out) const;
  bool getNearestCenterPoint(const CGmPoint &p, const CGmVector &v, CGmPoint &out) const;
  bool getNearestQuadrantPoint(const CGmPoint &p, const CGmVector &v, const CGmVector &x,
                               const CGmVector &y, CGmPoint &out) const;
  bool getNearestEdgeIntersection(const CGmPoint &p, const CGmPoint &p2, const CGmVector &v,
                                  CGmPoint &out) const;
  bool getBoundingBox(CGmPoint &min, CGmPoint &max, bool faces) const;
  bool getFacePoints(CGmPointArray &out, bool mesh) const;
  bool getCurveAsPoly(CGmPointArray &out, short &attr, double step) const;

  // ---- Transforms (always true)
  bool transFrom(const CGmCoordSystem &cs);
  bool transTo(const CGmCoordSystem &cs);
  bool move(const CGmVector &v);
  bool scale(double sx, double sy, double sz);
  bool mirror(const CGmPoint &p, const CGmVector &normal);

  // ---- Polyarc paths
  bool cupBuild(const CGmPointArray &pts, const double *radii, double radius, double diameter,
                short lineAttr, short arcAttr);
  bool cupBuild(const CGmPointArray &pts, double radius, double radius2, const CGmVector &dir,
                double angleTol, double diameter, short lineAttr, short arcAttr);
  bool cupBuildBevelled(const CGmPointArray &pts, const double *bevels, double bevel, short attr);
  bool cupBuildBevelled(const CGmPointArray &pts, double bevel, double bevel2,
                        const CGmVector &dir, double angleTol, short attr);
  double cupLength() const;
  double cupLengthToPoint(const CGmPoint &p) const;  // -1 off the path
  bool cupGetPointAtLength(double length, CGmPoint &out) const;
  void cupAdjustLinetypes(const double *lengths, const short *types, int n);
  void cupAdjustLinetypes(const double *lengths, const int *types, int n);
  // Breakpoints at the path lengths of the points (given in path order).
  bool cupAdjustLinetypes(const CGmPointArray &pts, const short *types);
  bool cupAdjustLinetypes(const CGmPointArray &pts, const int *types);
  void cupCreateRaster(double width, double spacing, const CGmVector &dir, CGmModel &out) const;
  bool cupCutAtLength(double length, bool keepTail);
  bool cupCutAtPoint(const CGmPoint &p, bool keepTail);
  bool cupGetBasePoints(CGmPointArray &out) const;
  bool cupGetBasePointDistances(CGmDoubleArray &out) const;

  // ---- Plan polygons (x-y plane)
  bool buildTriangleModelXy(const CGmPointArray &pts, double z, short attr, int &code);
  bool buildUnionXy(const CGmPointArray &a, const CGmPointArray &b, double z, short attr,
                    int &code);
  bool buildUnionXy(const CGmModel &a, const CGmModel &b, double z, short attr, int &code);
  double polyModelAreaSumXy() const;
  bool polyModelBorderXy(CGmPointArray &out, double catchDistance) const;
  bool polyModelRemoveFacesInBorderXy(const CGmPointArray &border);
  bool polyModelRemoveDummyFacesXy();

  // ---- Collision and hatching
  int collisionCmp(const CGmModel &other, CGmModel &hits, CGmPoint &p) const;
  int faceModelCollisionCmp(const CGmModel &other, CGmModel &hits, CGmPoint &p) const;
  bool hatchFaces(const CGmVector &dir, double spacing, short key, short hatchType,
                  short outlineType);

  // ---- Points, references and properties
  bool addSnapPoint(snapPointCode code, const CGmPoint &p);
  bool getSnapPoint(snapPointCode code, CGmPoint &p) const;
  bool addConnectionPoint(short id, const CGmPoint &p, const CGmVector &dir, const CGmVector &w,
                          short type, double a, double b, double c);
  bool getConnectionPoint(short id, CGmPoint &p) const;
  bool getConnectionPoint(short id, CGmPoint &p, CGmVector &dir, CGmVector &w) const;
  bool getConnectionPoint(short id, CGmPoint &p, CGmVector &dir, CGmVector &w, short &type,
                          double &a, double &b, double &c) const;
  bool addXref(short s1, long ref, short s2, short s3, const CGmPoint &p, const CGmVector &v,
               const CGmVector &w, double a, double b);
  bool addFilter(int bits);
  bool addSelfhideProperties(int mode, const CGmVector &v);
  bool addSurfaceColor(const CGmColor &c, short attr);
  bool addTextureRef(long ref, const CGmColor &c, short s);
  bool addMaterialProperty(short attr, double a, double b, double c);
  bool addLayerNmb(short n);

  // ---- Texts
  bool addText(const CGmPoint &p, const CGmVector &dir, short s1, short s2, const char *text);
  bool addTextLine(const CGmPoint &p, const CGmVector &dir, const CGmVector &normal,
                   double height, const char *text, const char *font, const CGmColor &c, bool f1,
                   bool f2, bool f3);
  bool addWtextLine(const CGmPoint &p, const CGmVector &dir, const CGmVector &normal,
                    double height, const wchar_t *text, const wchar_t *font, const CGmColor &c,
                    bool f1, bool f2, bool f3);
  bool addWtextLineAf(const CGmPoint &p, const CGmVector &dir, const CGmVector &normal,
                      double height, const wchar_t *text, const wchar_t *font, const CGmColor &c,
                      bool f1, bool f2, bool f3, short align);
  void swapTextLinesIfRequired();
  bool addWtextBuf(const wchar_t *text);
  bool getWtextBuf(int &index, wchar_t *buf, int size) const;

  // ---- Lines, polylines and curves
  bool addLine(const CGmPoint &a, const CGmPoint &b, short attr);
  bool addPolyLineRectangle(const CGmPoint &p1, const CGmPoint &p2, const CGmPoint &p3,
                            const CGmPoint &p4, short attr);
  bool addPolyLineStartPoint(const CGmPoint &p, short attr);
  bool addPolyLineMidPoint(const CGmPoint &p, short attr);
  bool addPolyLineEndPoint(const CGmPoint &p);
  bool addPolyLineEndPointWithFlags(const CGmPoint &p, short flags);
  bool addPolyLine(const CGmPointArray &pts, short attr, short endFlags);
  bool addCurveStartPoint(const CGmPoint &p, short attr, short flags);
  bool addCurveMidPoint(const CGmPoint &p, short attr);
  bool addCurveArcPoint(const CGmPoint &p, short attr);
  bool addCurveEndPoint(const CGmPoint &p, short attr);
  bool addCircle(const CGmPoint &c, const CGmVector &n, double r, short attr);
  bool addArc(const CGmPoint &c, const CGmVector &n, const CGmPoint &start, const CGmPoint &end,
              short attr, short flags);
  bool addArc3p(const CGmPoint &start, const CGmPoint &mid, const CGmPoint &end, short attr);
  bool addEllipse(const CGmPoint &c, const CGmVector &n, const CGmVector &axis, double ratio,
                  short attr, short flags);
  bool addEllipseArc(const CGmPoint &c, const CGmVector &n, const CGmVector &axis, double start,
                     double end, double ratio, short attr);

  // ---- Planar faces
  bool addPolyFaceStartPoint(const CGmPoint &p, short a);  // always true
  bool addPolyFaceMidPoint(const CGmPoint &p, short a);    // always true
  bool addPolyFaceEndPoint(const CGmPoint &p, short a);    // always true
  bool addPolyFace3(const CGmPoint &p1, short a1, const CGmPoint &p2, short a2,
                    const CGmPoint &p3, short a3);
  bool addPolyFace4(const CGmPoint &p1, short a1, const CGmPoint &p2, short a2,
                    const CGmPoint &p3, short a3, const CGmPoint &p4, short a4);
  bool addPolyArcFaceStartPoint(const CGmPoint &p, short a);  // always true
  bool addPolyArcFaceMidPoint(const CGmPoint &p, short a);    // always true
  bool addPolyArcFaceArcPoint(const CGmPoint &p);             // always true
  bool addPolyArcFaceEndPoint(const CGmPoint &p, short a);    // always true
  bool addCircularFace(const CGmPoint &c, const CGmVector &n, double inner, double outer,
                       short attr, short flags);
  bool addSectorFace(const CGmPoint &c, const CGmPoint &start, const CGmPoint &end, short s1,
                     short s2, short s3);
  bool addSectorFace3p(const CGmPoint &start, const CGmPoint &mid, const CGmPoint &end, short s1,
                       short s2, short s3);
  bool addRingSectorFace(const CGmPoint &c, const CGmPoint &start, const CGmPoint &end,
                         double width, short s1, short s2, short s3, short s4, short s5);
  bool addRingSectorFace3p(const CGmPoint &start, const CGmPoint &mid, const CGmPoint &end,
                           double width, short s1, short s2, short s3, short s4, short s5);
  bool addSegmentFace(const CGmPoint &c, const CGmPoint &start, const CGmPoint &end, short s1,
                      short s2);
  bool addSegmentFace3p(const CGmPoint &start, const CGmPoint &mid, const CGmPoint &end,
                        short s1, short s2);
  bool addArcFace(const CGmPoint &c, const CGmPoint &start, const CGmPoint &end, double width,
                  short s1, short s2, short s3, short s4, short s5);
  bool addArcFace3p(const CGmPoint &start, const CGmPoint &mid, const CGmPoint &end, double width,
                    short s1, short s2, short s3, short s4, short s5);

  // ---- Solids
  bool addBox(const CGmPoint &corner, const CGmVector &x, const CGmVector &y, double sx,
              double sy, double sz, short attr, int flags);
  bool addDuct(const CGmPoint &centre, const CGmVector &axis, double diameter, double length,
               short attr, int flags);
  bool addDuct(const CGmPoint &a, const CGmPoint &b, double diameter, short attr, int flags);
  bool addCone(const CGmPoint &a, double da, const CGmPoint &b, double db, short attr,
               int flags);
  bool addCone(const CGmPoint &a, const CGmVector &va, double da, const CGmPoint &b,
               const CGmVector &vb, double db, short attr, int flags);
  bool addCircularToRectangular(const CGmPoint &a, const CGmVector &v, double d,
                                const CGmPoint &b, const CGmVector &w, double width,
                                double height, short attr, int flags);
  bool addElbow(const CGmPoint &corner, const CGmVector &d1, const CGmVector &d2, double diameter,
                double length, short attr, int flags);
  bool addCircDuctOutlet(const CGmPoint &p, const CGmVector &v, double d, const CGmPoint &p2,
                         const CGmVector &w, double d2, double len, short attr, int flags);
  bool addCircPlaneOutlet(const CGmPoint &p, const CGmVector &n, const CGmPoint &p2,
                          const CGmVector &w, double d, double len, short attr, int flags);
  bool addBall(const CGmPoint &centre, double r, short attr, int flags);
  bool addBallSegment(const CGmPoint &c, const CGmVector &v, const CGmVector &w, double r,
                      double h, short attr, short flags, int s);
  bool addCuttedBallSegment(const CGmPoint &c, const CGmVector &v, const CGmVector &w, double r,
                            double h, double cut, short attr, short flags, short s1, int s2);
  bool addNut(const CGmPoint &c, const CGmVector &v, const CGmVector &w, short sides, double a,
              double b, short attr, int flags);
  bool addTorus(const CGmPoint &c, const CGmVector &axis, double a, double b, short attr,
                int flags);

  // ---- Skins and meshes
  bool addSkin(short a, short b, short c, int attr);  // always true
  bool addSkinWithPath(const CGmVector &v, short attr, int flags);
  bool addMesh(short rows, short cols, short attr, int flags);
  bool addMeshPoint(const CGmPoint &p);  // always true

 private:
  struct Layout;
  // Frees the own array and takes the nodes of the derived model, which is
  // freed too.
  void takeDerived(gm_model &derived);
  // Builds the deriver's model of the own nodes aside and takes it; true.
  typedef int (*Deriver)(const gm_model *src, gm_model *out, int flags);
  bool derive(Deriver deriver, int flags);
};

struct CGmModel::Layout {
  static_assert(sizeof(CGmModel) == sizeof(gm_model), "CGmModel is a gm_model");
  static_assert(offsetof(gm_model, count) == sizeof(void *), "gm_model count after the nodes");
};

#pragma pack(pop)
