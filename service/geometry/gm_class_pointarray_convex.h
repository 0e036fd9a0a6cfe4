// Convex decomposition of a plan polygon (internal to the kernel): the core of
// the point list's convex polygon face model.
#pragma once

#include <vector>

struct GmPlanVertex {
  double x;
  double y;
};

// Splits the counter-clockwise ring (vertex k is number k, the edge from the
// last vertex back to the first implied) into convex pieces, each a list of
// vertex numbers in ring order; t is the tolerance of the cone and crossing
// tests (5 times the equal-point tolerance). A diagonal is used only where it
// lies inside the ring and crosses no edge, so every shared diagonal joins
// two pieces. false with no pieces for fewer than three vertices, when the
// validity matrix (n x n bytes) cannot be allocated, or when the split does
// not finish within 19999 rounds.
bool gmConvexPieces(const std::vector<GmPlanVertex> &ring, double t,
                    std::vector<std::vector<int>> *pieces);
