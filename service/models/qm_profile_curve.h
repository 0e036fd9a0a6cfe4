// The profile curve (322): a planar outline of corners (sharp, rounded or
// bulging), or a circle, rectangle or regular polygon about a centre. Skins
// and solids take it as a section through its corner list.
#pragma once

#include "qm_objects.h"

enum { QM_PROFILE_NAME = 6 };  // variable names: 5 characters and a zero

// Kinds of a profile: 0 or less a free outline, then these; n >= 3 is a
// regular polygon of n corners.
enum { QM_PROFILE_FREE = 0, QM_PROFILE_CIRCLE = 1, QM_PROFILE_RECTANGLE = 2 };

// Corner kinds of a free outline (other kinds: sharp).
enum { QM_CORNER_ROUNDED = 0, QM_CORNER_BULGE = 1 };

// Kinds of the corner records of a corner list.
enum {
  QM_RECORD_BULGE = 1,   // an arc from this corner to the next
  QM_RECORD_CIRCLE = 2,  // a full circle about the position
  QM_RECORD_STRAIGHT = 10,
  QM_RECORD_ROUNDED = 11
};

// Flags of a corner record.
enum { QM_ARC_CLOCKWISE = 0x02, QM_SMOOTH_START = 0x04, QM_SMOOTH_END = 0x08 };

// Outline flags (1147) and dimension flags (1133).
enum { QM_OUTLINE_CLOSED = 0x01, QM_OUTLINE_FILLED = 0x02 };
enum { QM_DIM_DIAMETER = 0x01, QM_DIM_SUPPRESSED = 0x04 };

#pragma pack(push, 1)

struct qm_profile_corner {
  gm_point position;
  short kind;
  float value;
};

struct qm_profile_stored_corner {
  gm_point position;
  unsigned char kind;
  float value;
  short material;
  short second_value;
  char variable[QM_PROFILE_NAME];
};

struct qm_profile_curve {
  qm_object header;
  gm_vector stored_normal;  // 1466; (1,0,0) when absent
  gm_vector normal;
  float stored_angle;  // 1305 for kinds 1 and up, degrees
  float angle;
  qm_record_array corners;             // qm_profile_corner
  qm_record_array stored_corners;      // qm_profile_stored_corner: 1601 and 1536
  unsigned short outline_flags;        // 1147
  unsigned short dimension_flags;      // 1133
  short kind;                          // 1120
  float width;                         // 1302 of an open outline
  char existence[QM_PROFILE_NAME];     // 1510: suppressed when that parameter is below 0.1
  char pen_variable[QM_PROFILE_NAME];  // 1535
};

// One record of a corner list.
struct qm_corner_record {
  gm_point position;  // the corner; a full circle's centre
  unsigned char kind;
  unsigned char flags;
  float value;     // radius, bulge height, 0 for a straight corner
  short material;  // of the side face a solid builds from this corner
  char variable[QM_PROFILE_NAME];
  gm_point a, b, c;  // start, middle and end of the arc
};

#pragma pack(pop)

// The tolerances of the corner list: the profile's own picture and the
// solids, and the family editor's feature model.
enum { QM_CORNERS_FINE = 0, QM_CORNERS_COARSE = 1 };

// Builds the corner list (qm_corner_record items; emptied first) from the
// profile's current state: 0, or -1 with the list empty.
int qm_profile_corners(const qm_object* profile, qm_record_array* list, int coarse);
// Writes a corner list of at least two records as curve nodes (or one
// circle): 0, or -1 for a shorter list.
int qm_profile_curve_nodes(const qm_record_array* list, const gm_vector* normal,
                           unsigned short outline_flags, short pen, gm_model* model);
// The position of the first and of the last current corner; the origin
// twice without corners.
void qm_profile_ends(const qm_object* profile, gm_point* start, gm_point* end);
// The reference points: a free outline's corners; a rectangle's centre and
// four corners (with two corners or more); a circle's or polygon's centre
// and its 4 or n points on the circle.
void qm_profile_refpoints(const qm_object* profile, qm_point_list* points);
