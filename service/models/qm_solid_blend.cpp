// Blends (solid kind 1) and swept blends (kind 4): a skin spanned between
// the first two profiles, directly or carried along a path, with flat caps.
#include <cmath>

#include "gm_model.h"
#include "gm_skin.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_record_array.h"
#include "qm_solid_construction.h"
#include "qm_solid_math.h"

namespace {

// Pen 99 draws invisibly: hidden outlines and the path of a swept blend use it.
const short kInvisible = 99;
const double kHalfPi = 1.5707963267948966;
// pi/12 radians around a right angle: a profile is upright to the path when the angle between
// their normals lies from 75 to 105 degrees.
const double kUpright = 0.2617993877991494;  // 15 degrees from perpendicular

// The first two profiles with their corner lists.
struct Pair {
  qm_solid_section section[2];
  qm_record_array list[2];
  Pair() {
    for (qm_record_array& l : list) qm_record_array_init(&l, sizeof(qm_corner_record));
  }
  ~Pair() {
    for (qm_record_array& l : list) qm_record_array_free(&l);
  }
  // Copying is deleted because the destructor frees the lists that a copy would also hold.
  Pair(const Pair&) = delete;
  Pair& operator=(const Pair&) = delete;
  // Both profiles must load, and the second is not tried when the first fails. A solid with fewer
  // than two profiles fails here, because index 1 is then out of range.
  bool load(const pemlox_datatype* model, const qm_object* solid) {
    return qm_solid_profile_load(model, solid, 0, &section[0], &list[0]) == 0 &&
           qm_solid_profile_load(model, solid, 1, &section[1], &list[1]) == 0;
  }
  // The skin is closed when either profile is, so a closed circle blended to an open polyline
  // still counts as closed.
  bool closed() const { return section[0].closed || section[1].closed; }
  // Outline i with its own normal, circle and closed flags.
  int outline(int i, short pen, gm_model* target) const {
    const qm_solid_section& s = section[i];
    return qm_profile_outline(&list[i], &s.normal, pen, s.circle, s.closed, target);
  }
};

short startPen(const qm_object* solid) {
  // The start outline keeps the solid's effective pen unless flag 0x08 hides it, which gives pen
  // 99.
  return (qm_as_solid(solid)->flags & QM_SOLID_START_HIDDEN) ? kInvisible : solid->effective_pen;
}
short endPen(const qm_object* solid) {
  return (qm_as_solid(solid)->flags & QM_SOLID_END_HIDDEN) ? kInvisible : solid->effective_pen;
}

// A cap that cannot be built is left out.
void blendCaps(pemlox_datatype* model, qm_object* solid, const Pair& pair, int* material,
               gm_model* target) {
  const qm_solid* s = qm_as_solid(solid);
  const unsigned short bits[2] = {QM_SOLID_START_CAP, QM_SOLID_END_CAP};
  const short materials[2] = {s->start_cap_material, s->end_cap_material};
  // i = 0 is the start cap (flag 0x02, material 1152) and i = 1 the end cap (flag 0x01, material
  // 1151), each built from its own profile's corners and normal.
  for (int i = 0; i < 2; ++i) {
    if (!(s->flags & bits[i])) continue;
    gm_model cap = {};
    // The material is switched only after the cap builds, so a failed cap writes no material node
    // either. The cap model is released in both cases.
    if (qm_profile_cap(model, &pair.list[i], &pair.section[i].normal, &cap) == 0) {
      qm_solid_switch_material(model, materials[i], material, solid, target);
      gm_model_append_model(target, &cap);
    }
    gm_model_release(&cap);
  }
}

// A swept blend's path: a free outline of at least two stored corners and
// no bulge arcs (the sweep's rule too).
bool isPath(const qm_object* o) {
  if (!o || o->type != QM_TYPE_PROFILE_CURVE) return false;
  const auto* p = reinterpret_cast<const qm_profile_curve*>(o);
  // Kinds above the free kind are refused, and fewer than two stored corners cannot make a path.
  if (p->kind > QM_PROFILE_FREE || p->stored_corners.count < 2) return false;
  for (int i = 0; i < p->stored_corners.count; ++i) {
    const auto* c =
        static_cast<const qm_profile_stored_corner*>(qm_record_array_at(&p->stored_corners, i));
    if (c->kind == QM_CORNER_BULGE) return false;
  }
  return true;
}

bool upright(const gm_vector& normal, const gm_vector& pathNormal) {
  // Example: normals (1,0,0) and (0,0,1) meet at 90 degrees, a difference of 0, so the profile is
  // upright; equal normals meet at 0 degrees, 90 degrees off, and are refused.
  return std::fabs(gm_vector_angle(&normal, &pathNormal) - kHalfPi) <= kUpright;
}

}  // namespace

bool qm_solid_path_usable(const qm_object* path) { return isPath(path); }

int qm_solid_blend(pemlox_datatype* model, qm_object* solid, gm_model* target) {
  Pair pair;
  if (!pair.load(model, solid)) return -1;
  int material = -1;
  // With current at -1, material 0 always writes the solid's own colour first, and the caps
  // compare against it later.
  qm_solid_switch_material(model, 0, &material, solid, target);
  const bool curved = pair.section[0].circle || pair.section[0].rounded ||
                      pair.section[1].circle || pair.section[1].rounded;
  // The two flag words differ only in bit 0x20, which is set when either profile is a circle or
  // rounded; closed profiles add 0x05. Example: a circle to a closed rectangle gives 0x2AF.
  short flags = curved ? 0x2AA : 0x28A;
  if (pair.closed()) flags |= 0x05;
  // The skin header announces two members, and the start outline, then the end outline, follow it
  // directly.
  gm_skin(target, 2, 0, solid->effective_pen, flags);
  // On -1 the header and material already written stay in the scratch target.
  if (pair.outline(0, startPen(solid), target) != 0 || pair.outline(1, endPen(solid), target) != 0)
    return -1;
  blendCaps(model, solid, pair, &material, target);
  return 0;
}

int qm_solid_swept_blend(pemlox_datatype* model, qm_object* solid, gm_model* target) {
  // The path is checked before anything loads, so a solid without a usable reference returns -1
  // with the target untouched.
  if (!isPath(qm_as_solid(solid)->reference)) return -1;
  qm_solid_section path;
  qm_record_array pathList;
  qm_record_array_init(&pathList, sizeof(qm_corner_record));
  gm_model pathModel = {}, start = {}, end = {};
  Pair pair;
  int result = -1;
  // Every step short-circuits. Index -1 loads the reference as the path, which must be open and no
  // circle and must become nodes drawn with pen 99. Both profiles must load and stand upright to
  // the path's plane, and both outlines must build into their own models. Nothing reaches the
  // target until all of these pass.
  if (qm_solid_profile_load(model, solid, -1, &path, &pathList) == 0 && !path.closed &&
      !path.circle &&
      qm_profile_curve_nodes(&pathList, &path.normal, 0, kInvisible, &pathModel) == 0 &&
      pair.load(model, solid) && upright(pair.section[0].normal, path.normal) &&
      upright(pair.section[1].normal, path.normal) &&
      pair.outline(0, startPen(solid), &start) == 0 && pair.outline(1, endPen(solid), &end) == 0) {
    int material = -1;
    qm_solid_switch_material(model, 0, &material, solid, target);
    // The skin's direction is the unit normal of the path's plane.
    const gm_vector direction = qm_vec::unit(path.normal);
    // 0xBF for closed profiles, 0xBA otherwise; the path nodes follow first, then the start and
    // end outlines.
    gm_skin_with_path(target, &direction, solid->effective_pen, pair.closed() ? 0xBF : 0xBA);
    gm_model_append_model(target, &pathModel);
    gm_model_append_model(target, &start);
    gm_model_append_model(target, &end);
    blendCaps(model, solid, pair, &material, target);
    result = 0;
  }
  // The scratch models and the path list are released on success and failure alike.
  gm_model_release(&pathModel);
  gm_model_release(&start);
  gm_model_release(&end);
  qm_record_array_free(&pathList);
  return result;
}
