// CGmEye over the kernel's eye description.
#include "CGmEye.h"

#include <string.h>

#include "CGmCoordSystem.h"
#include "gm_eye.h"
#include "gm_vector.h"

// The default eye looks along -z with up +y.
CGmEye::CGmEye() { set(CGmVector(0.0, 0.0, -1.0), CGmVector(0.0, 1.0, 0.0)); }

// Only the gm_eyeinfo part is overwritten, with a raw byte copy.
CGmEye &CGmEye::operator=(const gm_eyeinfo *eye) {
  memcpy(static_cast<gm_eyeinfo *>(this), eye, sizeof(gm_eyeinfo));
  return *this;
}

CGmEye::operator gm_eyeinfo *() { return this; }

CGmEye::operator const gm_eyeinfo *() const { return this; }

void CGmEye::set(const CGmVector &direction, const CGmVector &up) {
  gm_eyeinfo_init(this, &direction, &up);
}

// The up vector is the direction's default normal: for (1,0,0) that is (0,0,1).
void CGmEye::set(const CGmVector &direction) { set(direction, direction.defaultNormal()); }

// The field is qualified because the member function dir hides it.
CGmVector CGmEye::dir() const {
  return CGmVector(gm_eyeinfo::dir.x, gm_eyeinfo::dir.y, gm_eyeinfo::dir.z);
}

CGmVector CGmEye::normal() const { return CGmVector(up.x, up.y, up.z); }

CGmVector CGmEye::posInCs(const CGmCoordSystem &system) const {
  CGmVector out;
  gm_eyeinfo_pos_in_cs(this, &system, &out);
  return out;
}
