// A stand-in for the primitives' constructors in the kernel's own tests:
// while a GmConstructorRecorder lives, every constructor the kernel calls
// through its constructor table records its name and arguments as one text
// ("cduct (5,0,0) (1,0,0) 1 10 3 0": points as (x,y,z), null as "-",
// numbers in %.15g) and appends one node of the primitive's header kind
// with the first point, then answers 0.
#pragma once

#include <string>
#include <vector>

#include "gm_primitive_dispatch.h"

class GmConstructorRecorder {
 public:
  GmConstructorRecorder();
  ~GmConstructorRecorder();
  GmConstructorRecorder(const GmConstructorRecorder &) = delete;
  GmConstructorRecorder &operator=(const GmConstructorRecorder &) = delete;

  // The calls so far, joined by "; ".
  static std::string calls();
  static std::vector<std::string> &log();

 private:
  const GmPrimitiveConstructors *previous_;
};
