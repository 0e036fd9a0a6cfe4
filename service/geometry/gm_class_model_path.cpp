// CGmModel: polyarc path methods over the kernel's path functions.
#include <vector>

#include "CGmModel.h"
#include "gm_class_internal.h"
#include "gm_model.h"
#include "gm_polyarc.h"

namespace {

// Gives the C kernel functions a raw pointer to the array's points.
const gm_point *pointsOf(const CGmPointArray &pts) { return pts.arrayPtr(); }

// The low 16 bits of each type code; false when the list cannot be made.
bool shortTypes(const int *types, int n, std::vector<short> *out) {
  try {
    // resize can throw std::bad_alloc; the catch turns that into false.
    out->resize(n);
  } catch (...) {
    return false;
  }
  // A value such as 65541 (0x10005) becomes 5.
  for (int i = 0; i < n; ++i) (*out)[i] = static_cast<short>(types[i]);
  return true;
}

// The path lengths of the points, in their order; false for no points or a
// point off the path.
bool pathLengths(const gm_model *path, const CGmPointArray &pts, std::vector<double> *out) {
  const int n = pts.length();
  if (n <= 0) return false;
  try {
    out->resize(n);
  } catch (...) {
    return false;
  }
  for (int i = 0; i < n; ++i) {
    // The lengths keep the order of pts, so types[i] later pairs with the i-th point; the kernel
    // returns -1 for a point off the path.
    const double at = gm_polyarc_length_to_point(path, pointsOf(pts) + i);
    if (at == -1) return false;
    (*out)[i] = at;
  }
  return true;
}

}  // namespace

bool CGmModel::cupBuild(const CGmPointArray &pts, const double *radii, double radius,
                        double diameter, short lineAttr, short arcAttr) {
  // The model is emptied before the count check, so fewer than two points leave an empty model.
  // The result is true only on kernel code 0.
  reset();
  if (pts.length() < 2) return false;
  return gm_polyarc_build(this, pointsOf(pts), radii, pts.length(), radius, diameter, lineAttr,
                          arcAttr) == 0;
}

bool CGmModel::cupBuild(const CGmPointArray &pts, double radius, double radius2,
                        const CGmVector &dir, double angleTol, double diameter, short lineAttr,
                        short arcAttr) {
  // This variant takes radius2, a direction and an angle tolerance in place of the per-point radii
  // array.
  reset();
  if (pts.length() < 2) return false;
  return gm_polyarc_build_hv(this, pointsOf(pts), pts.length(), radius, radius2, &dir, angleTol,
                             diameter, lineAttr, arcAttr) == 0;
}

bool CGmModel::cupBuildBevelled(const CGmPointArray &pts, const double *bevels, double bevel,
                                short attr) {
  reset();
  // Like cupBuild, but with bevels instead of radii.
  if (pts.length() < 2) return false;
  return gm_polyarc_build_bevelled(this, pointsOf(pts), bevels, pts.length(), bevel, attr) == 0;
}

bool CGmModel::cupBuildBevelled(const CGmPointArray &pts, double bevel, double bevel2,
                                const CGmVector &dir, double angleTol, short attr) {
  reset();
  if (pts.length() < 2) return false;
  return gm_polyarc_build_bevelled_hv(this, pointsOf(pts), pts.length(), bevel, bevel2, &dir,
                                      angleTol, attr) == 0;
}

double CGmModel::cupLength() const { return gm_polyarc_length(this); }

double CGmModel::cupLengthToPoint(const CGmPoint &p) const {
  return gm_polyarc_length_to_point(this, &p);
}

bool CGmModel::cupGetPointAtLength(double length, CGmPoint &out) const {
  return gm_polyarc_point_at_len(this, &out, length) == 0;
}

void CGmModel::cupAdjustLinetypes(const double *lengths, const short *types, int n) {
  gm_polyarc_adjust_linetype(this, lengths, types, n);
}

void CGmModel::cupAdjustLinetypes(const double *lengths, const int *types, int n) {
  std::vector<short> codes;
  // With n <= 0, null types or failed allocation, this does nothing.
  if (n <= 0 || !types || !shortTypes(types, n, &codes)) return;
  gm_polyarc_adjust_linetype(this, lengths, codes.data(), n);
}

bool CGmModel::cupAdjustLinetypes(const CGmPointArray &pts, const short *types) {
  std::vector<double> lengths;
  // pts.length() is passed as the count, so types must hold that many entries.
  if (!pathLengths(this, pts, &lengths)) return false;
  gm_polyarc_adjust_linetype(this, lengths.data(), types, pts.length());
  return true;
}

bool CGmModel::cupAdjustLinetypes(const CGmPointArray &pts, const int *types) {
  std::vector<double> lengths;
  std::vector<short> codes;
  // Null types are checked first, before any lengths are computed.
  if (!types || !pathLengths(this, pts, &lengths) || !shortTypes(types, pts.length(), &codes))
    return false;
  gm_polyarc_adjust_linetype(this, lengths.data(), codes.data(), pts.length());
  return true;
}

void CGmModel::cupCreateRaster(double width, double spacing, const CGmVector &dir,
                               CGmModel &out) const {
  gm_polyarc_raster(this, &out, width, spacing, &dir);
}

bool CGmModel::cupCutAtLength(double length, bool keepTail) {
  // keepTail is passed to the kernel as 1 or 0.
  return gm_polyarc_cut_at_dist(this, length, keepTail ? 1 : 0) == 0;
}

bool CGmModel::cupCutAtPoint(const CGmPoint &p, bool keepTail) {
  const double at = gm_polyarc_length_to_point(this, &p);
  // Any negative length, including -1 for a point off the path, returns false without cutting.
  if (at < 0) return false;
  return cupCutAtLength(at, keepTail);
}

bool CGmModel::cupGetBasePoints(CGmPointArray &out) const {
  // out is emptied first, so a failure leaves it empty; the kernel returns the corners as nodes,
  // which are then copied as points.
  out.reset();
  CGmModel corners;
  if (gm_polyarc_get_basepoints(this, &corners) != 0) return false;
  gmAppendNodePoints(corners, out);
  return true;
}

bool CGmModel::cupGetBasePointDistances(CGmDoubleArray &out) const {
  out.reset();
  CGmModel lengths;
  if (gm_polyarc_get_basepoints_distances(this, &lengths) != 0) return false;
  // Each distance comes back in the x of a node.
  for (int i = 0; i < lengths.count; ++i) out.append(lengths.nodes[i].x);
  return true;
}
