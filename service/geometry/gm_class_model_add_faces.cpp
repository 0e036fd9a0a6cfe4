// CGmModel element methods: polyfaces, polyarc faces and the planar face
// primitives.
#include "CGmModel.h"
#include "gm_node_io.h"
#include "gm_primitive_dispatch.h"

namespace {

// One node whose append result does not count (the "always true" methods).
bool appendAnyway(gm_model *model, int kind, int attr, const CGmPoint &p) {
  // gmAppend's result is not examined, so every point method built on this helper returns true.
  gmAppend(model, kind, attr, p);
  return true;
}

// Polyarc face nodes.
enum { kPafaceStart = 2051, kPafaceMiddle = 2052, kPafaceArc = 2053, kPafaceEnd = 2054 };

}  // namespace

// Each polyface point method appends one node whose kind marks it as the first, middle or last
// point, with a as its attribute.
bool CGmModel::addPolyFaceStartPoint(const CGmPoint &p, short a) {
  return appendAnyway(this, GM_PFACE_FIRST, a, p);
}

bool CGmModel::addPolyFaceMidPoint(const CGmPoint &p, short a) {
  return appendAnyway(this, GM_PFACE_MIDDLE, a, p);
}

bool CGmModel::addPolyFaceEndPoint(const CGmPoint &p, short a) {
  return appendAnyway(this, GM_PFACE_LAST, a, p);
}

bool CGmModel::addPolyFace3(const CGmPoint &p1, short a1, const CGmPoint &p2, short a2,
                            const CGmPoint &p3, short a3) {
  // Corners and their types go as parallel arrays, where types[i] belongs to corner i, and the
  // CGmPoint addresses are passed as gm_point pointers. Only a 0 from gmAppendFace counts as
  // success.
  const gm_point *corners[] = {&p1, &p2, &p3};
  const short types[] = {a1, a2, a3};
  return gmAppendFace(this, corners, types, 3) == 0;
}

bool CGmModel::addPolyFace4(const CGmPoint &p1, short a1, const CGmPoint &p2, short a2,
                            const CGmPoint &p3, short a3, const CGmPoint &p4, short a4) {
  const gm_point *corners[] = {&p1, &p2, &p3, &p4};
  const short types[] = {a1, a2, a3, a4};
  return gmAppendFace(this, corners, types, 4) == 0;
}

// Polyarc face nodes use the local kinds 2051 to 2054 and go through the same always-true helper.
bool CGmModel::addPolyArcFaceStartPoint(const CGmPoint &p, short a) {
  return appendAnyway(this, kPafaceStart, a, p);
}

bool CGmModel::addPolyArcFaceMidPoint(const CGmPoint &p, short a) {
  return appendAnyway(this, kPafaceMiddle, a, p);
}

bool CGmModel::addPolyArcFaceArcPoint(const CGmPoint &p) {
  // An arc point carries no attribute of its own, so 0 is stored.
  return appendAnyway(this, kPafaceArc, 0, p);
}

bool CGmModel::addPolyArcFaceEndPoint(const CGmPoint &p, short a) {
  return appendAnyway(this, kPafaceEnd, a, p);
}

bool CGmModel::addCircularFace(const CGmPoint &c, const CGmVector &n, double inner, double outer,
                               short attr, short flags) {
  // Builds a circular face from its centre, normal, and inner and outer radius; the attribute and
  // flags pass through unchanged.
  return gmConstruct(&GmPrimitiveConstructors::cface, this, &c, &n, inner, outer, attr, flags) ==
         0;
}

bool CGmModel::addSectorFace(const CGmPoint &c, const CGmPoint &start, const CGmPoint &end,
                             short s1, short s2, short s3) {
  // The centre form and the three-point form share one constructor. The centre form sends nullptr
  // in the middle point's slot, and the three-point form sends nullptr in the centre's slot.
  return gmConstruct(&GmPrimitiveConstructors::sectorface, this, &c, &start, nullptr, &end, s1,
                     s2, s3) == 0;
}

bool CGmModel::addSectorFace3p(const CGmPoint &start, const CGmPoint &mid, const CGmPoint &end,
                               short s1, short s2, short s3) {
  return gmConstruct(&GmPrimitiveConstructors::sectorface, this, nullptr, &start, &mid, &end, s1,
                     s2, s3) == 0;
}

bool CGmModel::addRingSectorFace(const CGmPoint &c, const CGmPoint &start, const CGmPoint &end,
                                 double width, short s1, short s2, short s3, short s4, short s5) {
  // The width and the five edge types pass through in order.
  return gmConstruct(&GmPrimitiveConstructors::ringsectorface, this, &c, &start, nullptr, &end,
                     width, s1, s2, s3, s4, s5) == 0;
}

bool CGmModel::addRingSectorFace3p(const CGmPoint &start, const CGmPoint &mid,
                                   const CGmPoint &end, double width, short s1, short s2,
                                   short s3, short s4, short s5) {
  return gmConstruct(&GmPrimitiveConstructors::ringsectorface, this, nullptr, &start, &mid, &end,
                     width, s1, s2, s3, s4, s5) == 0;
}

bool CGmModel::addSegmentFace(const CGmPoint &c, const CGmPoint &start, const CGmPoint &end,
                              short s1, short s2) {
  // Takes only two edge types, otherwise laid out like the sector face.
  return gmConstruct(&GmPrimitiveConstructors::segmentface, this, &c, &start, nullptr, &end, s1,
                     s2) == 0;
}

bool CGmModel::addSegmentFace3p(const CGmPoint &start, const CGmPoint &mid, const CGmPoint &end,
                                short s1, short s2) {
  return gmConstruct(&GmPrimitiveConstructors::segmentface, this, nullptr, &start, &mid, &end,
                     s1, s2) == 0;
}

// The arc face takes its third and fourth edge types the other way round.
bool CGmModel::addArcFace(const CGmPoint &c, const CGmPoint &start, const CGmPoint &end,
                          double width, short s1, short s2, short s3, short s4, short s5) {
  // Traced: a call with edge types 1, 2, 3, 4, 5 reaches the constructor as 1, 2, 4, 3, 5.
  return gmConstruct(&GmPrimitiveConstructors::arcface, this, &c, &start, nullptr, &end, width,
                     s1, s2, s4, s3, s5) == 0;
}

bool CGmModel::addArcFace3p(const CGmPoint &start, const CGmPoint &mid, const CGmPoint &end,
                            double width, short s1, short s2, short s3, short s4, short s5) {
  // The three-point form swaps the same pair of edge types.
  return gmConstruct(&GmPrimitiveConstructors::arcface, this, nullptr, &start, &mid, &end, width,
                     s1, s2, s4, s3, s5) == 0;
}
