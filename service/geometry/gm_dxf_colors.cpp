// AutoCAD colour indexes and RGB, and the object coordinate system (OCS) of
// planar DXF entities.
#include <math.h>
#include <stdlib.h>

#include <algorithm>

#include "CGmDxf.h"
#include "gm_vector.h"

namespace {

struct DxfRgb {
  double r, g, b;
};

// Colour index to unit RGB.
DxfRgb dxfIndexColour(int index) {
  static const DxfRgb kFirst[10] = {{0, 0, 0},       {1, 0, 0},         {1, 1, 0}, {0, 1, 0},
                                    {0, 1, 1},       {0, 0, 1},         {1, 0, 1}, {0, 0, 0},
                                    {0.5, 0.5, 0.5}, {0.75, 0.75, 0.75}};
  if (index >= 256) return {1, 1, 1};
  if (index >= 0 && index < 10) return kFirst[index];
  if (index >= 10 && index <= 249) {
    // 24 hue steps of 10 indexes: even indexes full, odd ones half
    // saturated, brightness falling by pairs.
    static const double kBrightness[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
    const int h = (index - 10) / 10;
    const int s = static_cast<int>(floor(h * 0.25));
    const double f = h * 0.25 - s;
    const double d = (index % 2) ? 0.5 : 1.0;
    const double e = 1 - d;
    const double a = kBrightness[(index % 10) / 2];
    DxfRgb c;
    switch (s) {
      case 0:
        c = {1, 1 - (1 - f) * d, e};
        break;
      case 1:
        c = {1 - f * d, 1, e};
        break;
      case 2:
        c = {e, 1, 1 - (1 - f) * d};
        break;
      case 3:
        c = {e, 1 - f * d, 1};
        break;
      case 4:
        c = {1 - (1 - f) * d, e, 1};
        break;
      default:
        c = {1, e, 1 - f * d};
        break;
    }
    return {c.r * a, c.g * a, c.b * a};
  }
  const double grey = (index - 250) * 0.134 + 0.33;
  return {grey, grey, grey};
}

short dxfByte(double unit) { return static_cast<short>(floor(unit * 255 + 0.5)); }

gm_vector dxfUnit(const double *v) {
  gm_vector u = {v[0], v[1], v[2]};
  gm_vector_normalize(&u);
  return u;
}

// The rotation of a direction against the axes x and y in degrees, worked
// in single precision and snapped onto the quarter turns.
double dxfRotationDeg(const gm_vector &direction, const gm_vector &x, const gm_vector &y) {
  const double kDegrees = 57.29577951308238;
  float angle = static_cast<float>(gm_vector_angle(&direction, &x) * kDegrees);
  if (static_cast<float>(gm_vector_angle(&direction, &y) * kDegrees) > 90.0f) angle = -angle;
  static const float kSnaps[] = {0.0f, 90.0f, -90.0f, 180.0f, -180.0f};
  for (float snap : kSnaps)
    if (fabsf(angle - snap) < 0.01f) angle = snap;
  return angle;
}

}  // namespace

void CGmDxf::acadColorToRgb(int index, short *red, short *green, short *blue) {
  const DxfRgb c = index < 0 ? DxfRgb{1, 1, 1} : dxfIndexColour(index);
  if (red) *red = dxfByte(c.r);
  if (green) *green = dxfByte(c.g);
  if (blue) *blue = dxfByte(c.b);
}

short CGmDxf::nearestAcadColor(short red, short green, short blue) {
  short best = 1;
  int bestDifference = 0x7FFFFFFF;
  for (int index = 1; index <= 255; ++index) {
    short r, g, b;
    acadColorToRgb(index, &r, &g, &b);
    const int difference = std::max(abs(r - red), std::max(abs(g - green), abs(b - blue)));
    if (difference < bestDifference) {
      bestDifference = difference;
      best = static_cast<short>(index);
    }
  }
  return best;
}

// DXF's arbitrary-axis rule: a normal within 1/64 of the z axis takes its x
// axis from the world y axis, every other one from the world z axis. Any
// other rule puts points where no reader looks for them.
void CGmDxf::acadLocalCsAxis(const double *normal, double *xAxis, double *yAxis) {
  const gm_vector n = dxfUnit(normal);
  const double kNearZ = 1.0 / 64.0;
  const gm_vector world =
      (fabs(n.x) < kNearZ && fabs(n.y) < kNearZ) ? gm_vector{0, 1, 0} : gm_vector{0, 0, 1};
  gm_vector x, y;
  gm_vector_crossproduct(&world, &n, &x);
  gm_vector_normalize(&x);
  gm_vector_crossproduct(&n, &x, &y);
  gm_vector_normalize(&y);
  xAxis[0] = x.x, xAxis[1] = x.y, xAxis[2] = x.z;
  yAxis[0] = y.x, yAxis[1] = y.y, yAxis[2] = y.z;
}

void CGmDxf::acadLocalPosition(const double *point, const double *direction, const double *normal,
                               double *localPoint, double *unitNormal, double &angleDeg) {
  static const double kUp[3] = {0, 0, 1};
  const gm_vector n = dxfUnit(normal ? normal : kUp);
  const double nn[3] = {n.x, n.y, n.z};
  double x[3], y[3];
  acadLocalCsAxis(nn, x, y);
  const gm_vector ax = {x[0], x[1], x[2]}, ay = {y[0], y[1], y[2]};
  const gm_point p = {point[0], point[1], point[2]};
  localPoint[0] = gm_vector_dotproduct(&p, &ax);
  localPoint[1] = gm_vector_dotproduct(&p, &ay);
  localPoint[2] = gm_vector_dotproduct(&p, &n);
  unitNormal[0] = n.x, unitNormal[1] = n.y, unitNormal[2] = n.z;
  angleDeg = 0;
  if (direction) {
    const gm_vector d = {direction[0], direction[1], direction[2]};
    angleDeg = dxfRotationDeg(d, ax, ay);
  }
}

double CGmDxf::acad2dRotationAngleDeg(const double *direction, const double *normal) {
  double x[3], y[3];
  acadLocalCsAxis(normal, x, y);
  const gm_vector d = {direction[0], direction[1], direction[2]};
  return dxfRotationDeg(d, gm_vector{x[0], x[1], x[2]}, gm_vector{y[0], y[1], y[2]});
}
