// Eye descriptions: the viewer's direction, up vector and view system.
#include "gm_eye.h"

#include "gm_cs.h"
#include "gm_vector.h"

void gm_eyeinfo_init(gm_eyeinfo *eye, const gm_vector *dir, const gm_vector *up) {
  gm_vector_normalcopy(&eye->dir, dir);
  gm_vector z;
  gm_vector_negacopy(&z, &eye->dir);  // the view's z axis looks at the viewer
  gm_vector u;
  if (up)
    gm_vector_normalcopy(&u, up);
  else
    gm_vector_default_normal(&eye->dir, &u);
  // Straighten up: keep only its part across the direction.
  gm_vector x;
  gm_vector_crossproduct(&u, &z, &x);
  gm_vector_crossproduct(&z, &x, &eye->up);
  gm_vector_normalize(&eye->up);
  const gm_point origin{0.0, 0.0, 0.0};
  gm_cs_init(&eye->cs, &origin, nullptr, &eye->up, &z);
}

int gm_eyeinfo_pos_in_cs(const gm_eyeinfo *eye, const gm_cs *cs, gm_point *out) {
  gm_vector d;
  gm_vector_trans_to_cs(&eye->dir, cs, &d);
  const int rc = gm_vector_set_len(&d, 1.0);
  gm_vector_negacopy(out, &d);
  return rc == 0 ? 0 : -1;
}
