// Internal plan tests of the kernel's polygon-area engine, triangulation,
// hatching and hidden-line code (not exported).
#pragma once

#include "gm_types.h"

// Plan crossing of segment ab with segment cd, in ab's frame.
// Returns 0 when they cross within both segments (within tol), 1 when the
// crossing lies beyond ab, 2 when it lies beyond cd or cd lies wholly on one
// side of ab, -1 when either is degenerate in plan or they are parallel.
// x is the plan crossing on ab's line with z interpolated along ab. With flag
// set, a non-zero code returns at once, x is not cleared first and its z is
// not written. end_ab / end_cd (may be null) receive 1 or 2 when x lies at
// the start or the end of ab, or within tol of c or d.
int gm_lineseg_intersection_xy_ex(const gm_point* a, const gm_point* b, const gm_point* c,
                                  const gm_point* d, gm_point* x, int flag, short* end_ab,
                                  short* end_cd);

// Plan position of p against segment ab: 2 at a, 3 at b, 1 on the segment,
// 0 elsewhere (all within tol).
int gm_lineseg_p_position_xy(const gm_point* a, const gm_point* b, const gm_point* p);

// 1 when p lies in plan within tol of the segment from s to s + len * v (v a
// unit plan direction), else 0. The second point is not read.
int gm_dirseg_contains_p_xy(const gm_point* s, const gm_point* unused, const gm_point* p,
                            const gm_vector* v, double len);
