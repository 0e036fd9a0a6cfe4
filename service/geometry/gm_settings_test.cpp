/*
 * Tests the kernel settings record through its public getters and setters and by reading the
 * record directly. Each test runs under the GmKernelTest fixture, which installs a warning
 * callback whose texts warnings() reads back. The tests check the defaults, that setting
 * tolerances recomputes the squares and trig values, and how gm_warning chooses between the
 * callback, a message box and dropping the text. Calling Gm::initRuvekModule inside a test clears
 * the fixture's callback, so later warnings in that test are dropped while the mode is 0.
 */
#include <math.h>

#include "gm_model.h"
#include "gm_settings.h"
#include "gm_settings_state.h"
#include "gm_testutil.h"

namespace {

class GmSettings : public GmKernelTest {};

std::string tolerancesText() {
  gm_tolerances t;
  // Filling reserved with 99 first shows whether gm_tolerances_get zeroes it, and %.17g prints
  // enough digits to tell each double apart exactly.
  for (double &r : t.reserved) r = 99;
  EXPECT_EQ(gm_tolerances_get(&t), 0);
  char buf[200];
  snprintf(buf, sizeof buf, "%.17g %.17g %.17g %.17g | %g %g %g %g", t.equpoint, t.equangle,
           t.planeside, t.shadow, t.reserved[0], t.reserved[1], t.reserved[2], t.reserved[3]);
  return buf;
}

TEST_F(GmSettings, Defaults) {
  gm_tolerances t;
  ASSERT_EQ(gm_tolerances_get(&t), 0);
  EXPECT_EQ(t.equpoint, 1e-5);
  EXPECT_EQ(t.equangle, 0.0017453292519943279);
  EXPECT_EQ(t.planeside, 5e-5);
  EXPECT_EQ(t.shadow, 1e-5);
  for (double r : t.reserved) EXPECT_EQ(r, 0.0);
  EXPECT_EQ(gm_equpoint_tolerance(), 1e-5);
  EXPECT_EQ(gm_equangle_tolerance_rad(), 0.0017453292519943279);

  const gm_settings &k = gmSettings();
  EXPECT_EQ(k.warningMode, 0);
  EXPECT_NE(k.warningCallback, nullptr);  // the fixture's
  Gm::initRuvekModule();                  // the fixture's callback is gone again
  EXPECT_EQ(k.warningCallback, nullptr);
  EXPECT_EQ(k.equPoint2, 1e-10);
  EXPECT_DOUBLE_EQ(k.equAngleCos, 0.9999984769132877);
  EXPECT_DOUBLE_EQ(k.equAngleSin, 0.0017453283658998159);
  EXPECT_EQ(k.planeSide2, 2.5e-9);
  EXPECT_EQ(k.shadowMargin2, 1e-10);
  EXPECT_EQ(k.circleSegments, 16);
  EXPECT_EQ(k.circleStep, 0.39269908169872375);
  EXPECT_EQ(k.hiddenLineType, 98);
  EXPECT_EQ(k.gap, 1.0);
  EXPECT_EQ(k.minLength, 1.0);
  EXPECT_EQ(gmPointText(k.negYAxis), "(0,-1,0)");
  EXPECT_EQ(gmPointText(k.planEye.dir), "(0,0,-1)");
  EXPECT_EQ(gmPointText(k.planEye.up), "(0,1,0)");
  EXPECT_EQ(gmCsText(k.planEye.cs), "x(1,0,0) y(0,1,0) z(0,0,1) o(0,0,0) w(0,0,0,1)");
}

TEST_F(GmSettings, SetRecomputesDerivedValues) {
  gm_tolerances t = {2e-4, 0.0, 1e-3, 3e-6, {5, 6, 7, 8}};  // reserved ignored
  gm_tolerances_set(&t);
  // The reserved 5..8 read back as 0 because the setter never reads them and the getter clears the
  // whole struct before filling it.
  EXPECT_EQ(tolerancesText(), "0.00020000000000000001 0 0.001 3.0000000000000001e-06 | 0 0 0 0");
  const gm_settings &k = gmSettings();
  EXPECT_EQ(k.equPoint2, 2e-4 * 2e-4);
  EXPECT_EQ(k.equAngleCos, 1.0);
  EXPECT_NEAR(k.equAngleSin, 1.6e-15, 0.05e-15);  // cos of the truncated pi/2, not 0
  EXPECT_EQ(k.planeSide2, 1e-3 * 1e-3);
  EXPECT_EQ(k.shadowMargin2, 3e-6 * 3e-6);

  t.equangle = 0.0017453292519943279;
  gm_tolerances_set(&t);
  EXPECT_DOUBLE_EQ(k.equAngleCos, 0.9999984769132877);
  EXPECT_DOUBLE_EQ(k.equAngleSin, 0.0017453283658998159);

  gm_tolerances_set(nullptr);  // nothing to take
  // The null set leaves the 2e-4 from the earlier set in place.
  EXPECT_EQ(gm_equpoint_tolerance(), 2e-4);
  EXPECT_EQ(gm_tolerances_get(nullptr), -1);
}

TEST_F(GmSettings, WarningsGoToTheCallbackEvenWithTheModeOn) {
  gm_warningmode_set(1);
  Gm::setWarningMode(1);
  gm_model full = {};
  // Preallocating one node and appending one fills the model, so the later INT_MAX prealloc fails
  // and its "Out of memory" warning reaches the callback even with the mode on, since gm_warning
  // checks the callback first.
  gm_model_prealloc(&full, 1);
  const gm_node n = gmNode(GM_POLY_START, 0);
  gm_model_append_node(&full, &n);
  // Growing past INT_MAX nodes cannot succeed.
  EXPECT_EQ(gm_model_prealloc(&full, INT_MAX), -2);
  gm_warning("Missing bounding boxes");
  EXPECT_EQ(warnings(), (std::vector<std::string>{"Out of memory", "Missing bounding boxes"}));
  gm_model_release(&full);
}

// Without a callback and with the mode off a warning is dropped at once (a
// message box would stop the test).
TEST_F(GmSettings, SilentWithoutCallbackAndMode) {
  gm_set_warning_callback_fnc(nullptr);
  gm_warning("Erroneous meshmodel");
  // A null text is replaced by "" and then dropped like the others.
  gm_warning(nullptr);
  // The mode is kept as 16 bits: 0x10000 is off.
  gm_warningmode_set(0x10000);
  EXPECT_EQ(gmSettings().warningMode, 0);
  gm_warning("Out of memory");
  EXPECT_TRUE(warnings().empty());
}

TEST_F(GmSettings, InitResetsTheCallback) {
  gm_warningmode_set(3);
  // Init clears the whole record with memset, so both the mode 3 and the fixture's callback go
  // back to zero.
  Gm::initRuvekModule();
  EXPECT_EQ(gmSettings().warningMode, 0);
  gm_warning("Polyface startpoint excepted(1)");  // dropped: no callback, mode 0
  EXPECT_TRUE(warnings().empty());
}

}  // namespace
