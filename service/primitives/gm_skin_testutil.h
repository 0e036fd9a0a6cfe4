// Test helpers of the skins: a fixture that writes skin runs (header,
// polyline, ellipse and curve profiles) into its source model, and a skin
// record that releases itself.
#pragma once

#include <vector>

#include "gm_skin_internal.h"
#include "gm_solid_testutil.h"
#include "gm_types.h"

// A skin record released when it goes out of scope.
struct GmSkinRecord {
  gm_skinrec rec;
  GmSkinRecord() = default;
  GmSkinRecord(const GmSkinRecord &) = delete;
  GmSkinRecord &operator=(const GmSkinRecord &) = delete;
  ~GmSkinRecord() { gm_skinrec_release(&rec); }
  gm_skinrec *operator->() { return &rec; }
  // The k-th profile of the list (from 0), or null.
  gm_profile *profile(int k) const;
};

class GmSkinTest : public GmSolidTest {
 protected:
  // Appends to the source model.
  void header(double profiles, double points, short linetype, short flags);
  void polyline(const std::vector<gm_point> &pts, short linetype);
  // A circle (or circular arc from start to end) of radius r about c.
  void circle(const gm_point &c, const gm_vector &n, double r, short linetype, double start = 0,
              double end = GM_2PI);
  // A skin of two full circles about +z: radius 1 at z = 0, r2 at z = 1.
  void twoCircles(double r2);
  // Reads the source model's run at 0 into the record: the read's result.
  int read(GmSkinRecord &r, double step = GM_2PI / 16, short segments = 16);
  // n points along x from 0, 1 apart, at the given y and z.
  static std::vector<gm_point> row(int n, double y, double z);
};

// Distance of p from the segment a-b.
double gmSegmentDistance(const gm_point &p, const gm_point &a, const gm_point &b);
