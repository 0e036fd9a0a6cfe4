// Kernel settings, tolerances and the warning path.
#include "gm_settings.h"

#include <math.h>
#include <string.h>

#include "gm_eye.h"
#include "gm_settings_state.h"
#include "win32.h"

namespace {

gm_settings g_settings;

// Recomputes the squares, the cosine and the sine from the four tolerances.
void setTolerances(gm_settings &k, double equPoint, double equAngle, double planeSide,
                   double shadowMargin) {
  k.equPoint = equPoint;
  k.equPoint2 = equPoint * equPoint;
  k.equAngle = equAngle;
  k.equAngleCos = cos(equAngle);
  // The sine is taken as the cosine of the complement, with the kernel's
  // truncated pi/2.
  k.equAngleSin = cos(GM_HALF_PI - equAngle);
  k.planeSide = planeSide;
  k.planeSide2 = planeSide * planeSide;
  k.shadowMargin = shadowMargin;
  k.shadowMargin2 = shadowMargin * shadowMargin;
}

// The library's defaults are in place as soon as the module is loaded.
struct LoadTimeDefaults {
  LoadTimeDefaults() { Gm::initRuvekModule(); }
} g_loadTimeDefaults;

}  // namespace

gm_settings &gmSettings() { return g_settings; }

void Gm::initRuvekModule() {
  gm_settings &k = g_settings;
  memset(&k, 0, sizeof k);
  k.warningMode = 0;
  k.origin = gm_point{0.0, 0.0, 0.0};
  k.xAxis = gm_vector{1.0, 0.0, 0.0};
  k.yAxis = gm_vector{0.0, 1.0, 0.0};
  k.zAxis = gm_vector{0.0, 0.0, 1.0};
  k.negXAxis = gm_vector{-1.0, 0.0, 0.0};
  k.negYAxis = gm_vector{0.0, -1.0, 0.0};
  k.negZAxis = gm_vector{0.0, 0.0, -1.0};
  k.circleSegments = 16;
  k.circleStep = 0.39269908169872375;
  setTolerances(k, 1e-5, 0.0017453292519943279, 5e-5, 1e-5);
  // The defaults of the squares are the exact decimal values, not products.
  k.equPoint2 = 1e-10;
  k.planeSide2 = 2.5e-9;
  k.shadowMargin2 = 1e-10;
  k.hiddenLineType = GM_LT_HIDDEN;
  k.gap = 1.0;
  k.minLength = 1.0;
  const gm_vector planDir{0.0, 0.0, -1.0};
  const gm_vector planUp{0.0, 1.0, 0.0};
  gm_eyeinfo_init(&k.planEye, &planDir, &planUp);
  k.warningCallback = nullptr;
}

void Gm::setWarningMode(int mode) { gm_warningmode_set(mode); }

void gm_set_warning_callback_fnc(gm_warning_fn fn) { g_settings.warningCallback = fn; }

void gm_warningmode_set(int mode) { g_settings.warningMode = static_cast<short>(mode); }

int gm_tolerances_get(gm_tolerances *out) {
  if (!out) return -1;
  memset(out, 0, sizeof *out);
  out->equpoint = g_settings.equPoint;
  out->equangle = g_settings.equAngle;
  out->planeside = g_settings.planeSide;
  out->shadow = g_settings.shadowMargin;
  return 0;
}

void gm_tolerances_set(const gm_tolerances *in) {
  if (!in) return;
  setTolerances(g_settings, in->equpoint, in->equangle, in->planeside, in->shadow);
}

void gm_warning(const char *text) {
  if (!text) text = "";
  if (g_settings.warningCallback) {
    g_settings.warningCallback(text);
    return;
  }
  if (g_settings.warningMode != 0)
    MessageBoxA(nullptr, text, "Ruvek", MB_TASKMODAL | MB_ICONINFORMATION);
}

double gm_equpoint_tolerance(void) { return g_settings.equPoint; }

double gm_equangle_tolerance_rad(void) { return g_settings.equAngle; }
