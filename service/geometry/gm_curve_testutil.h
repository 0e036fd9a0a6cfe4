// Test helpers for the line, arc and point-list tests: point comparison
// within a stated distance and a check that a list holds only numbers.
#pragma once

#include <gtest/gtest.h>

#include "gm_types.h"

// Success when p and q differ by at most eps in every coordinate; the
// failure message shows both points.
::testing::AssertionResult PointNear(const gm_point& p, const gm_point& q, double eps);

// Success when every coordinate of the n points is a finite number.
::testing::AssertionResult AllFinite(const gm_point* pts, int n);

inline gm_point Pt(double x, double y, double z) { return gm_point{x, y, z}; }
