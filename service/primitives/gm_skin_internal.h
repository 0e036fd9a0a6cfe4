// The skin record and its profiles (internal to the skin operations): the
// node run read into a list of profiles, the profiles' point lists, their
// equalisation to one point count, the three-circle bend, and the record
// operations that draw and model it. A record lives inside one operation
// call: zeroed ({}), read, equalised, optionally bent, drawn, released.
#pragma once

#include <vector>

#include "gm_types.h"

// Point flags of a profile's points.
enum {
  GM_SKIN_CORNER = 1,    // a corner of a polyline or curve
  GM_SKIN_TANGENT = 2,   // a tangent point (and an ellipse's ends)
  GM_SKIN_ARC = 3,       // a point made on an arc or ellipse
  GM_SKIN_INSERTED = 4,  // inserted to equalise or close a profile
};

// Skin flags (attr of the header, or of the path skin's direction node).
enum {
  GM_SKIN_SEAM_HIDDEN = 0x01,
  GM_SKIN_INNER_HIDDEN = 0x02,
  GM_SKIN_LAST_HIDDEN = 0x04,
  GM_SKIN_SELFHIDE = 0x08,
  GM_SKIN_RING_SILHOUETTES = 0x10,
  GM_SKIN_LONG_SILHOUETTES = 0x20,
  GM_SKIN_BEND = 0x40,
  GM_SKIN_TRIANGLES = 0x80,
  GM_SKIN_CLOSED_RING = 0x100,
  GM_SKIN_CORNER_EDGES = 0x200,
  GM_SKIN_FACES = 0x400,
};

// Point indices of the matching map are 16-bit.
const int kSkinMaxPoints = 32767;

struct gm_profile {
  gm_profile *next = nullptr, *previous = nullptr;
  short kind = 0;  // 0 point profile (polyline or curve), 1 ellipse
  short linetype = 0;
  short closed = 0;
  gm_point centre = {0, 0, 0};
  gm_vector normal = {0, 0, 1};
  gm_vector axis = {0, 0, 0};
  double start = 0, end = 0, sweep = 0, ratio = 0;
  std::vector<gm_point> points;
  std::vector<unsigned char> flags;  // one per point

  int count() const { return static_cast<int>(points.size()); }
};

struct gm_skinrec {
  short profiles = 0;  // P
  short linetype = 0;  // L
  short flags = 0;
  int minPoints = 0, maxPoints = 0, requested = 0;
  int n = 0;  // points per profile
  int segments = 0;
  double step = 0;
  bool isPath = false, hasEllipses = false, hasPointProfiles = false, closedRing = false;
  bool automatic = false, bend = false, equalized = false;
  unsigned char planar = 0;  // 0 not tested, 1 planar, 2 not planar
  gm_vector pathDirection = {0, 0, 0};
  gm_profile *path = nullptr;
  gm_profile *first = nullptr;

  int flag(int bit) const { return static_cast<unsigned short>(flags) & bit; }
};

// ---- The record (gm_skin_profiles.cpp)

// Reads the run at *index (kind 2611 or 2615) into a zeroed record: 0, -1
// malformed or beyond the 16-bit limits, -2 out of memory; *index ends past
// the last node read. Counting mode stops after the header (and the path),
// with n = 32.
int gm_skinrec_read(gm_skinrec *rec, const gm_model *src, int *index, short segments, double step,
                    bool counting);
void gm_skinrec_release(gm_skinrec *rec);
// Releases and zeroes all but the path direction and the is-path byte.
void gm_skinrec_clear(gm_skinrec *rec);
gm_profile *gm_skinrec_last_profile(const gm_skinrec *rec);
// A copy of the profile linked at the end (count + 1), or null.
gm_profile *gm_skinrec_append_profile(gm_skinrec *rec, const gm_profile *profile);

// Profiles: 0, -1 refused, -2 out of memory.
gm_profile *gm_profile_new();
void gm_profile_free(gm_profile *p);
int gm_profile_reserve(gm_profile *p, int capacity);
int gm_profile_append_point(gm_profile *p, const gm_point &point, int flag);
// Before the index; an index outside 0 .. count - 1 appends.
int gm_profile_insert_point(gm_profile *p, int index, const gm_point &point, int flag);
int gm_profile_delete_point(gm_profile *p, int index);
int gm_profile_read(gm_profile *p, const gm_model *src, int *index, double step);
int gm_profile_copy(gm_profile *p, const gm_profile *source);
void gm_profile_trans_to_cs(gm_profile *p, const gm_cs *cs);
void gm_profile_trans_from_cs(gm_profile *p, const gm_cs *cs);
void gm_profile_centre_normal(gm_profile *p);
// Ellipse: exactly n points for n > 2, else by step; point profile:
// coincident points removed. -1 when fewer than 2 points remain.
int gm_profile_make_points(gm_profile *p, int n, double step);
// out[k] = unit(p[k+1] - p[k]); for an ellipse out[n-1], out[n] are the
// tangents at the last and first point. Needs room for count + 1.
int gm_profile_edge_directions(const gm_profile *p, gm_vector *out, int capacity);

// ---- Equalisation, bend and plane test (gm_skin_equalize.cpp)

int gm_skinrec_equalize(gm_skinrec *rec);
int gm_profile_densify(gm_profile *p, int n);
int gm_profile_match_points(const gm_skinrec *rec, const gm_profile *richer, gm_profile *poorer);
int gm_skinrec_bend(gm_skinrec *rec);
bool gm_skinrec_is_planar(gm_skinrec *rec);
// Bends when the bend is set: 0 or -1.
int gm_skinrec_apply_bend(gm_skinrec *rec);
// Equalises unless equalized, then bends when the bend is set: 0 or -1.
int gm_skinrec_prepare(gm_skinrec *rec);

// ---- Drawing (gm_skin_edgepic.cpp, gm_skin_models.cpp, gm_skin_path.cpp)

int gm_skinrec_edgepic(gm_skinrec *rec, const gm_eyeinfo *eye, gm_model *edges, gm_model *shadow,
                       int hide, int hidden_linetype);
int gm_skinrec_facemodel(gm_skinrec *rec, gm_model *out);
int gm_skinrec_meshmodel(gm_skinrec *rec, gm_model *out);
int gm_skinrec_surfacemodel(gm_skinrec *rec, gm_model *out);
// 1 end reached, 0 stopped at a visible profile (*last = it), -1 too many.
int gm_skinrec_extract(const gm_skinrec *rec, gm_skinrec *target, const gm_profile *start,
                       const gm_profile *end, const gm_profile **last);
int gm_skinrec_sweep(gm_skinrec *target, gm_skinrec *source);
