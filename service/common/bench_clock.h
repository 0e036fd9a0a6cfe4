// The benchmarks' wall clock (programs run by hand, never by ctest): seconds
// from the performance counter, for differences between two readings.
#pragma once

#include "win32.h"

inline double bench_now() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}
