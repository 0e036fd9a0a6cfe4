// The torus's inner routines (internal to the torus): reading the run,
// setting up a view and the outline of the oblique view.
#pragma once

#include "gm_torus.h"

// The record from the run at *index (moved on by 3): 0, or -1 for an
// incomplete run or a null argument.
int gm_torus_read(const gm_model *src, int *index, gm_torus_rec *rec);
// The view frame of the eye direction e (up vector U for the facing view).
void gm_torus_view_init(gm_torus_rec *rec, const gm_vector *e, const gm_vector *up);
// The outline point at screen angle t: the ring point, the outer point, the
// outline's screen direction w and the ring angle.
void gm_torus_outline_point(const gm_torus_rec *rec, double t, gm_point *ring, gm_point *outer,
                            gm_vector *w, double *angle);

// The outline lists of the oblique view. outer holds 72 points and a copy
// of its first one; the inner lists at most 37.
struct GmTorusOutline {
  enum { kOuterRoom = 73, kInnerRoom = 37 };
  gm_point outer[kOuterRoom];
  gm_point nearInner[kInnerRoom];
  gm_point farInner[kInnerRoom];
  int outerCount, nearCount, farCount;
  bool farHidden;  // r >= Rm: the far inner outline is not drawn
  bool folding;    // r > the smallest radius of curvature of the projected ring
};
void gm_torus_outline(const gm_torus_rec *rec, double step, GmTorusOutline *o);
