// Benchmark of the polygon-area Boolean operations (not a test): union and
// intersection of two star polygons, the second turned by half a spike (so
// that every edge of one crosses edges of the other), for
// n = 1 000 and n = 100 000 vertices each, printed as operations per second
// with the growth of the cost against n log n. Run it by hand:
// geometry_bench.exe [largest n].
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "CGmPolyArea.h"
#include "bench_clock.h"
#include "win32.h"

namespace {

// CPU seconds (user and kernel) of this process so far: the work done,
// whatever else the machine is running.
double cpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  auto seconds = [](const FILETIME &t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                               t.dwLowDateTime) * 1e-7;
  };
  return seconds(kernel) + seconds(user);
}

// n vertices alternating between radius 10 and a radius smaller by four
// times the spacing of the points, the first at angle turn: every spike has
// the same shape whatever n, so both sizes meet the same local density.
CGmPointArray star(int n, double turn) {
  CGmPointArray pts;
  pts.preAlloc(n);
  const double depth = 4 * 6.283185307179586 * 10.0 / n;
  for (int i = 0; i < n; ++i) {
    const double t = turn + 6.283185307179586 * i / n;
    const double r = i % 2 ? 10.0 - depth : 10.0;
    pts.append(CGmPoint(r * cos(t), r * sin(t), 0));
  }
  return pts;
}

// One operation's cost: the CPU seconds of a run, averaged over runs that
// take at least two CPU seconds together (and at least three runs), so that
// neither the clock's grain nor other programs on the machine decide it;
// *wall is the fastest run's elapsed time.
double timeOperation(const CGmPointArray &a, const CGmPointArray &b, bool unite, int *areas,
                     double *area, double *wall) {
  int runs = 0;
  const double cpuStart = cpuSeconds();
  double cpu = 0;
  *wall = 1e30;
  do {
    const double start = bench_now();
    CGmPolyAreaArray r;
    const int rc = unite ? r.unionOf(a, b, 0) : r.intersectionOf(a, b, 0);
    *areas = rc == 0 ? r.length() : -rc;
    *area = r.areaXy();
    const double once = bench_now() - start;
    *wall = once < *wall ? once : *wall;
    ++runs;
    cpu = cpuSeconds() - cpuStart;
  } while (runs < 3 || cpu < 2.0);
  return cpu / runs;
}

}  // namespace

int main(int argc, char **argv) {
  const int largest = argc > 1 ? atoi(argv[1]) : 100000;
  const int sizes[] = {1000, largest};
  double perOp[2][2];
  printf("polygon-area Boolean operations of two star polygons\n");
  for (int s = 0; s < 2; ++s) {
    const int n = sizes[s];
    const CGmPointArray a = star(n, 0), b = star(n, 3.141592653589793 / n);
    for (int op = 0; op < 2; ++op) {
      int areas = 0;
      double area = 0, wall = 0;
      perOp[s][op] = timeOperation(a, b, op == 0, &areas, &area, &wall);
      printf("  %-12s n = %7d  %10.4f CPU s/op  %10.2f op/s  (fastest %.4f s)  (%d areas, plan area %.6f)\n",
             op == 0 ? "union" : "intersection", n, perOp[s][op], 1.0 / perOp[s][op], wall, areas,
             area);
    }
  }
  const double n0 = sizes[0], n1 = sizes[1];
  const double nlogn = (n1 * log(n1)) / (n0 * log(n0));
  for (int op = 0; op < 2; ++op)
    printf("  %-12s cost grew %.1f times for %.0f times the vertices (n log n: %.1f times)\n",
           op == 0 ? "union" : "intersection", perOp[1][op] / perOp[0][op], n1 / n0, nlogn);
  return 0;
}
