// CGmEye: the kernel's eye description (a gm_eyeinfo) as an exported value
// class.
//
// Contract
// - Exactly a gm_eyeinfo (gm_types.h, gm_eye.h): the eye direction (from the
//   eye into the scene), the up vector and the view system. It derives from
//   gm_eyeinfo and converts to a gm_eyeinfo pointer that is the object
//   itself. A new eye is the plan eye: direction (0, 0, -1), up (0, 1, 0).
// - set stores the direction at length 1 and only the part of the up vector
//   across it; without an up vector it takes the default normal of the
//   direction. An up vector parallel to the direction gives no usable eye.
// - Nothing allocates.
#pragma once

#include "CGmPoint.h"
#include "KelvZanExport.h"
#include "gm_types.h"

#pragma pack(push, 4)

class KZS_API CGmEye : public gm_eyeinfo {
 public:
  CGmEye();
  CGmEye(const CGmEye &other) = default;
  CGmEye &operator=(const CGmEye &other) = default;
  CGmEye &operator=(const gm_eyeinfo *eye);

  operator gm_eyeinfo *();
  operator const gm_eyeinfo *() const;

  void set(const CGmVector &dir, const CGmVector &up);
  void set(const CGmVector &dir);
  CGmVector dir() const;
  CGmVector normal() const;  // the up vector as stored
  // The unit direction towards the viewer in the axes of cs.
  CGmVector posInCs(const CGmCoordSystem &cs) const;
};

#pragma pack(pop)

static_assert(sizeof(CGmEye) == sizeof(gm_eyeinfo), "CGmEye is a gm_eyeinfo");
static_assert(offsetof(CGmEye, up) == 24 && offsetof(CGmEye, cs) == 48, "CGmEye fields");
