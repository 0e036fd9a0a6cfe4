// The solid (328): a body made from profile curves by extrusion, blend,
// revolution, sweep or swept blend. It owns no geometry of its own: it names
// its profiles by id, and for revolution, sweep and swept blend one more
// object (the axis or the path); its picture is what the construction of its
// kind makes of them (qm_solid_construction.h).
#pragma once

#include "CValueArrays.h"
#include "qm_objects.h"

enum {
  QM_SOLID_EXTRUSION = 0,
  QM_SOLID_BLEND = 1,
  QM_SOLID_REVOLUTION = 2,
  QM_SOLID_SWEEP = 3,
  QM_SOLID_SWEPT_BLEND = 4
};

// Flags (1105).
enum {
  QM_SOLID_END_CAP = 0x01,
  QM_SOLID_START_CAP = 0x02,
  QM_SOLID_END_HIDDEN = 0x04,
  QM_SOLID_START_HIDDEN = 0x08,
  QM_SOLID_VOID_CUTTER = 0x10,
  QM_SOLID_REVERSED = 0x20,
  QM_SOLID_NOT_HOLLOW = 0x40  // ducts and collars without their flag 0x100
};

// Target kinds of an extrusion: where its reference id came from.
enum { QM_TARGET_NONE = 0, QM_TARGET_PLANE = 1, QM_TARGET_CYLINDER = 2 };

enum { QM_SOLID_NAME = 6 };  // variable names: 5 characters and a zero

#pragma pack(push, 1)

struct qm_solid_profile {
  int id;             // 1206
  qm_object* object;  // set by the reference test
};

struct qm_solid {
  qm_object header;
  short kind;                  // 1149
  unsigned short flags;        // 1105
  short end_cap_material;      // 1151
  short start_cap_material;    // 1152
  short target_kind;           // extrusions: 1208 gives 1, 1209 gives 2
  float stored_value;          // depth 1303 (100) or angle 1310 (360, degrees)
  float value;                 // the depth or angle the construction uses
  qm_record_array profiles;    // qm_solid_profile, in order
  int reference_id;            // 1208 / 1209, 1207; 0 for a blend
  qm_object* reference;        // set by the reference test
  char variable[QM_SOLID_NAME];   // 1513 / 1521: replaces the stored value
  char existence[QM_SOLID_NAME];  // 1510: suppressed when set and below 0.1
};

#pragma pack(pop)

inline qm_solid* qm_as_solid(qm_object* o) { return reinterpret_cast<qm_solid*>(o); }
inline const qm_solid* qm_as_solid(const qm_object* o) {
  return reinterpret_cast<const qm_solid*>(o);
}

// The resolved profile object i, or null.
qm_object* qm_solid_profile_at(const qm_solid* solid, int index);

// Gives the member mark to the solid's resolved profiles, and for kinds 2 to
// 4 to its resolved reference (the axis or the path).
void qm_solid_mark_members(qm_object* solid, unsigned char mark);
// Appends the reference id, then the id of each profile in list order.
void qm_solid_referenced_ids(const qm_object* solid, CInt32Array* ids);
// An extrusion's or blend's direction: the first profile's current plane
// normal, reversed by flag 0x20: 0; otherwise (0, 0, 1) and -1.
int qm_solid_extrusion_direction(const qm_object* solid, gm_vector* direction);
