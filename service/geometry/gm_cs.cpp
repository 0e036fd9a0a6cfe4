// Coordinate systems: building, combining, inverting and applying gm_cs.
#include "gm_cs.h"

#include <math.h>
#include <string.h>

#include "gm_vector.h"

namespace {

// gm_cs_inverse treats pivots of smaller magnitude than this as zero.
const double kPivotMin = 1e-10;

// Columns 0 to 2 of m hold the x, y and z axes and column 3 the origin; column reads the top three
// rows, while setColumn also writes row 3 (0 for an axis, 1 for the origin).
gm_vector column(const gm_cs &cs, int c) { return gm_vector{cs.m[0][c], cs.m[1][c], cs.m[2][c]}; }

void setColumn(gm_cs *cs, int c, const gm_vector &v, double w) {
  cs->m[0][c] = v.x;
  cs->m[1][c] = v.y;
  cs->m[2][c] = v.z;
  cs->m[3][c] = w;
}

// A given axis at unit length; a missing one from the other two as given.
gm_vector axisOf(const gm_vector *given, const gm_vector *a, const gm_vector *b) {
  // A missing axis is the normalised cross product a × b; the callers pass the other two in cyclic
  // order, so a missing x is y × z, a missing y is z × x and a missing z is x × y.
  gm_vector r;
  if (given)
    gm_vector_normalcopy(&r, given);
  else
    gm_vector_crossproduct_normalized(a, b, &r);
  return r;
}

gm_point fromCs(const gm_point &p, const gm_cs &cs) {
  const double(*m)[4] = cs.m;
  // Maps local to parent coordinates: the origin plus p.x times the x axis, p.y times y and p.z
  // times z.
  return gm_point{m[0][3] + p.x * m[0][0] + p.y * m[0][1] + p.z * m[0][2],
                  m[1][3] + p.x * m[1][0] + p.y * m[1][1] + p.z * m[1][2],
                  m[2][3] + p.x * m[2][0] + p.y * m[2][1] + p.z * m[2][2]};
}

gm_point toCs(const gm_point &p, const gm_cs &cs) {
  const double(*m)[4] = cs.m;
  // Subtracts the origin and projects on each axis column, which applies the transpose; this
  // undoes fromCs only when the axes are unit length and perpendicular.
  const gm_vector d{p.x - m[0][3], p.y - m[1][3], p.z - m[2][3]};
  return gm_point{d.x * m[0][0] + d.y * m[1][0] + d.z * m[2][0],
                  d.x * m[0][1] + d.y * m[1][1] + d.z * m[2][1],
                  d.x * m[0][2] + d.y * m[1][2] + d.z * m[2][2]};
}

void swapRows(double (*m)[4], int i, int j) {
  for (int c = 0; c < 4; ++c) {
    const double t = m[i][c];
    m[i][c] = m[j][c];
    m[j][c] = t;
  }
}

}  // namespace

int gm_cs_init(gm_cs *out, const gm_point *origin, const gm_vector *x, const gm_vector *y,
               const gm_vector *z) {
  // Fewer than two axes leave nothing to derive the missing ones from.
  if (!out || !origin || (x != nullptr) + (y != nullptr) + (z != nullptr) < 2) return -1;
  // A missing axis is built from the two given ones before they are normalised; given axes are
  // normalised but not made perpendicular, and with all three given none is derived. Example: x =
  // (2,0,0) and z = (0,0,5) give y = z × x normalised = (0,1,0).
  const gm_vector ax = axisOf(x, y, z);
  const gm_vector ay = axisOf(y, z, x);
  const gm_vector az = axisOf(z, x, y);
  setColumn(out, 0, ax, 0.0);
  setColumn(out, 1, ay, 0.0);
  setColumn(out, 2, az, 0.0);
  setColumn(out, 3, *origin, 1.0);
  return 0;
}

int gm_cs_identity(gm_cs *out) {
  memset(out, 0, sizeof *out);
  for (int i = 0; i < 4; ++i) out->m[i][i] = 1.0;
  return 0;
}

void gm_cs_copy(gm_cs *out, const gm_cs *in) { *out = *in; }

void gm_cs_multiply(const gm_cs *a, const gm_cs *b, gm_cs *out) {
  // The product goes to a local first, so out may be a or b; applying the result equals applying b
  // and then a.
  gm_cs r;
  memset(&r, 0, sizeof r);
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) r.m[row][c] += a->m[row][k] * b->m[k][c];
  *out = r;
}

int gm_cs_inverse(const gm_cs *in, gm_cs *out) {
  // Gauss-Jordan elimination on a working copy, with inv receiving the same row operations; out is
  // written only at the end, so it may be the input.
  gm_cs w = *in;
  gm_cs inv;
  gm_cs_identity(&inv);
  for (int i = 0; i < 4; ++i) {
    // Rows are swapped only when the pivot is below kPivotMin, taking the first lower row whose
    // entry in this column exceeds it; a pivot of 1e-11 with zeros below gives -1.
    if (fabs(w.m[i][i]) < kPivotMin) {
      int j = i + 1;
      while (j < 4 && !(fabs(w.m[j][i]) > kPivotMin)) ++j;
      if (j == 4) return -1;  // singular: out untouched
      swapRows(w.m, i, j);
      swapRows(inv.m, i, j);
    }
    const double f = 1.0 / w.m[i][i];
    for (int c = 0; c < 4; ++c) {
      w.m[i][c] *= f;
      inv.m[i][c] *= f;
    }
    for (int j = 0; j < 4; ++j) {
      const double g = w.m[j][i];
      // Rows whose factor is not above kPivotMin are left as they are.
      if (j == i || !(fabs(g) > kPivotMin)) continue;
      for (int c = 0; c < 4; ++c) {
        w.m[j][c] -= g * w.m[i][c];
        inv.m[j][c] -= g * inv.m[i][c];
      }
    }
  }
  *out = inv;
  return 0;
}

// No pointer is checked; out may be p because the result is computed before it is stored. The
// point, vector and list transforms all return 0.
int gm_point_trans_to_cs(const gm_point *p, const gm_cs *cs, gm_point *out) {
  *out = toCs(*p, *cs);
  return 0;
}

int gm_point_trans_from_cs(const gm_point *p, const gm_cs *cs, gm_point *out) {
  *out = fromCs(*p, *cs);
  return 0;
}

int gm_vector_trans_to_cs(const gm_vector *v, const gm_cs *cs, gm_vector *out) {
  // Projects on the axis columns like toCs but without the origin, since a direction does not move
  // with it.
  const gm_vector x = column(*cs, 0), y = column(*cs, 1), z = column(*cs, 2);
  *out = gm_vector{gm_vector_dotproduct(v, &x), gm_vector_dotproduct(v, &y),
                   gm_vector_dotproduct(v, &z)};
  return 0;
}

int gm_vector_trans_from_cs(const gm_vector *v, const gm_cs *cs, gm_vector *out) {
  const double(*m)[4] = cs->m;
  *out = gm_vector{v->x * m[0][0] + v->y * m[0][1] + v->z * m[0][2],
                   v->x * m[1][0] + v->y * m[1][1] + v->z * m[1][2],
                   v->x * m[2][0] + v->y * m[2][1] + v->z * m[2][2]};
  return 0;
}

int gm_poly_trans_to_cs(gm_point *points, int count, const gm_cs *cs) {
  // A count of 0 or below changes nothing.
  for (int i = 0; i < count; ++i) points[i] = toCs(points[i], *cs);
  return 0;
}

int gm_poly_trans_from_cs(gm_point *points, int count, const gm_cs *cs) {
  for (int i = 0; i < count; ++i) points[i] = fromCs(points[i], *cs);
  return 0;
}

// The axis is stored as given, without normalising; null leaves cs unchanged.
void gm_cs_set_x(gm_cs *cs, const gm_vector *v) {
  if (v) setColumn(cs, 0, *v, 0.0);
}

void gm_cs_set_y(gm_cs *cs, const gm_vector *v) {
  if (v) setColumn(cs, 1, *v, 0.0);
}

void gm_cs_set_z(gm_cs *cs, const gm_vector *v) {
  if (v) setColumn(cs, 2, *v, 0.0);
}

void gm_cs_get_origo(const gm_cs *cs, gm_point *out) {
  // The origin is read from column 3.
  if (out) *out = column(*cs, 3);
}

void gm_cs_get_x(const gm_cs *cs, gm_vector *out) {
  if (out) *out = column(*cs, 0);
}

void gm_cs_get_y(const gm_cs *cs, gm_vector *out) {
  if (out) *out = column(*cs, 1);
}

void gm_cs_get_z(const gm_cs *cs, gm_vector *out) {
  if (out) *out = column(*cs, 2);
}
