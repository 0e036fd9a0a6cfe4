// Arc solver and ellipse mathematics (geometry kernel, plain C).
//
// Contract
// - Functions answer 0 on success and -1 for degenerate input; a failing
//   function still writes a defined output (stated at each function).
// - One orientation rule for every arc: for start A, a point M on the arc and
//   end B the normal is unit((M - A) x (B - A)); the arc runs from A through
//   M to B counter-clockwise seen from the side the normal points to.
// - Angles are radians; the kernel's pi is 3.14159265358979. Fixed
//   thresholds (0.1, 0.5, 179.5 and 179.9 degrees, the 0.01 on-ellipse band)
//   are constants, not settings; "tol" is the kernel's equal-point tolerance.
// - The ellipse record is caller-owned; nothing here allocates.
#pragma once

#include <stddef.h>

#include "KelvZanExport.h"
#include "gm_types.h"

#pragma pack(push, 4)
// An ellipse in space: the point at parameter angle t is
// centre + a cos t major + b sin t minor. Its polar angle theta (seen from the
// centre, from major toward minor) satisfies tan t = (a / b) tan theta; the
// normal angle of a point is the direction of the outward normal there.
typedef struct gm_ellipse_record {
  gm_point centre;
  gm_vector major;  // unit direction of the major axis
  gm_vector minor;  // unit direction of the minor axis, perpendicular to major
  double a;         // semi-major length
  double b;         // semi-minor length
} gm_ellipse_record;
#pragma pack(pop)
// The kernel's short name of the same record.
typedef gm_ellipse_record gm_ellipse_rec;

#ifdef __cplusplus
static_assert(sizeof(gm_ellipse_record) == 88, "ellipse record is 88 bytes");
static_assert(offsetof(gm_ellipse_record, major) == 24, "major axis at 24");
static_assert(offsetof(gm_ellipse_record, minor) == 48, "minor axis at 48");
static_assert(offsetof(gm_ellipse_record, a) == 72, "semi-major at 72");
static_assert(offsetof(gm_ellipse_record, b) == 80, "semi-minor at 80");
#endif

// Centre (and, when normal is not null, normal) of the circle through A, M
// and B. -1 with centre = A when A and B are within tol; -1 with centre = the
// midpoint of A and B when M lies within tol of the line AB; every failure
// sets the normal to (0, 0, 1).
KZS_CAPI int gm_arc_circlecenter(const gm_point* a, const gm_point* m, const gm_point* b,
                                 gm_point* centre, gm_vector* normal);

// The arc normal of A, M, B: 0, or -1 with (0, 0, 1) in the cases where
// gm_arc_circlecenter fails.
KZS_CAPI int gm_arc_normal(const gm_point* a, const gm_point* m, const gm_point* b,
                           gm_vector* normal);

// Centre and normal of an arc from A to B: through M when M is given (the
// known centre is then not used), else about the known centre the shorter
// way. -1 with normal (0, 0, 1) when A and B coincide (centre = A), when A or
// B lies on the known centre, when the opening exceeds 179.9 degrees, or when
// neither a centre nor a middle point is given (centre = A).
KZS_CAPI int gm_arc_solve_3p(const gm_point* known_centre, const gm_point* a, const gm_point* m,
                             const gm_point* b, gm_point* centre, gm_vector* normal);

// The point of the ellipse at polar angle theta.
KZS_CAPI void gm_ellipse_point_at_polar_angle(const gm_ellipse_record* e, double theta,
                                              gm_point* out);

// The point whose outward normal has angle phi: 0, or -1 (out unchanged)
// when no point results.
KZS_CAPI int gm_ellipse_point_at_angle(const gm_ellipse_record* e, double phi, gm_point* out);

// 0 when the point lies more than 0.01 beyond the ellipse, 1 when on it or up
// to 0.01 beyond, 2 when inside.
KZS_CAPI int gm_ellipse_classify_point(const gm_ellipse_record* e, const gm_point* p);

// The parameter angle atan(tan alpha / k) placed in alpha's quadrant, in
// [0, 2 pi); alpha unchanged when k < 1e-7 or cos alpha is within 1e-7 of 0.
KZS_CAPI double gm_ellipse_quadrant_angle(double alpha, double k);
// The same operation under its other exported name.
KZS_CAPI double gm_ellipse_param_of_angle(double alpha, double k);

// The two outer common tangents of two ellipses with parallel axes in one
// plane (pass the larger as e1): t1/u1 are the first tangent's points on e1
// and e2, t2/u2 the second's. 0, or -1 when e2 does not reach outside e1 or
// the iteration fails (outputs then partly written).
KZS_CAPI int gm_ellipse_common_tangent(const gm_ellipse_record* e1, const gm_ellipse_record* e2,
                                       gm_point* t1, gm_point* u1, gm_point* t2, gm_point* u2);

// Moves the ellipse point t (in/out) to where the line from the outside point
// q touches the ellipse, in at most 500 steps; t is left alone when it lies
// within 0.5 degree of the line of sight from q through the centre.
KZS_CAPI void gm_ellipse_tangent_from_point(const gm_ellipse_record* e, const gm_point* q,
                                            gm_point* t);

// Radius of curvature of the ellipse with semi-axes a and b at parameter t;
// 0 when (a sin t)^2 + (b cos t)^2 is below 1e-14.
KZS_CAPI double gm_ellipse_curvature_radius(double a, double b, double t);
