// Angle constants of the kernel's line, arc and ellipse code.
//
// The kernel compares angles with these truncated decimal values, not with
// full-precision pi: results near the thresholds (a half or quarter arc, a
// full turn) depend on them, so they are kept exactly as written here.
// Pi, its half and its double are the kernel's own (GM_PI, GM_HALF_PI,
// GM_2PI in gm_types.h), named here for the curve code.
#pragma once

#include "gm_types.h"

namespace gm_curve {

constexpr double kPi = GM_PI;
constexpr double kHalfPi = GM_HALF_PI;
constexpr double kTwoPi = GM_2PI;
constexpr double kThreeHalfPi = 4.712388980384685;

// Fixed thresholds written as degrees; constants of the code, not settings.
constexpr double kDeg01 = 0.0017453292519943279;      // 0.1 degree
constexpr double kDeg05 = 0.008726646259971639;       // 0.5 degree
constexpr double kDeg1795 = 3.1328660073298185;       // 179.5 degrees
constexpr double kDeg1799 = 3.139847324337796;        // 179.9 degrees
constexpr double kDefaultStep = 0.39269908169872375;  // pi/8, 22.5 degrees
constexpr double kCosDeg01 = 0.9999984769133;         // cosine of 0.1 degree, fixed

// Cosines and sines of 22.5, 45 and 67.5 degrees to 13 decimals. Quarter
// points are computed from these and mirrored, so 16-point circles and the
// half and quarter arcs at the default step are exactly symmetric.
constexpr double kCos22 = 0.9238795325113;  // = sin 67.5
constexpr double kCos45 = 0.7071067811865;  // = sin 45
constexpr double kCos67 = 0.3826834323651;  // = sin 22.5
constexpr double kTableCos[3] = {kCos22, kCos45, kCos67};
constexpr double kTableSin[3] = {kCos67, kCos45, kCos22};

}  // namespace gm_curve
