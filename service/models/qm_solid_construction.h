// The constructions of solids and the operations they share: loading a
// profile's corner list, sampling it into a polygon with corner marks, the
// material switch, flat caps and a profile's outline as a skin member.
//
// Contract
// - Every construction writes into a scratch model of its own and answers 0
//   or -1; the solid's build operation appends the scratch model only after
//   0 (a failed solid contributes nothing and shows no message).
// - Pen 99 is invisible: caps, inner edges and hidden outlines use it.
// - Current material: the material number last written into the target, -1
//   for none; qm_solid_switch_material writes a material only when it
//   changes.
// - Tolerances: the model's geometric tolerance for lengths; the kernel's
//   point tolerance (squared) for zero directions.
#pragma once

#include "CGmCoordSystem.h"
#include "CGmPointArray.h"
#include "CValueArrays.h"
#include "qm_objects.h"
#include "qm_profile_curve.h"
#include "qm_solid.h"

// What qm_solid_profile_load gives of a profile.
struct qm_solid_section {
  bool closed = false;
  bool circle = false;
  bool rounded = false;  // a corner of kind 1, or of kind 0 with a value above 0.01
  short pen = 1;
  gm_vector normal = {0, 0, 1};  // the current plane normal, not scaled
};

// The corner list of profile reference index (negative: the solid's
// reference object) into list (emptied first): the result of
// qm_profile_corners, -1 when the index is out of range (section as it was)
// or the object is no profile curve (section reset).
int qm_solid_profile_load(const pemlox_datatype* model, const qm_object* solid, int index,
                          qm_solid_section* section, qm_record_array* list);
// The model's solid resolution when it lies in 11..64, else 32.
int qm_solid_segment_count(const pemlox_datatype* model);
// Samples a corner list: corners get mark 1, points inside arcs mark 0; a
// full circle gives n points (n as given) and ends the list. Arcs are
// sampled every 2 pi / n for n in 16..64, else every 2 pi / 32.
void qm_corners_to_polygon(const qm_record_array* list, const gm_vector* normal,
                           CGmPointArray* points, CInt16Array* marks, int n);
// Material m (0 or less: the solid's own colour or material) into the
// target when it differs from *current.
void qm_solid_switch_material(pemlox_datatype* model, int m, int* current, qm_object* solid,
                              gm_model* target);
// A flat face over at least three points in the plane of the normal: 0, or
// -1 when no face can be built.
int qm_polygon_cap(const pemlox_datatype* model, const CGmPointArray* points,
                   const gm_vector* normal, gm_model* out);
// The cap of a corner list: segment faces for a half circle or a lens, else
// the sampled polygon's face: 0 or -1.
int qm_profile_cap(const pemlox_datatype* model, const qm_record_array* list,
                   const gm_vector* normal, gm_model* out);
// The outline as a skin member: the curve run, or a full circle: 0 or -1.
int qm_profile_outline(const qm_record_array* list, const gm_vector* normal, short pen,
                       bool circle, bool closed, gm_model* target);
// The system that carries a model from the start frame onto the end frame
// when the model is transformed into it (gm_model_trans_to_cs,
// CGmPointArray::transTo): start times the inverse of end.
CGmCoordSystem qm_solid_carrier(const gm_cs& start, const gm_cs& end);
// The record i of a corner list (null outside it).
const qm_corner_record* qm_corner_at(const qm_record_array* list, int i);

// A path of a sweep or swept blend: a free outline of at least two stored
// corners, none of them a bulge arc.
bool qm_solid_path_usable(const qm_object* path);

// The constructions (model, solid, scratch model): 0 or -1.
int qm_solid_extrude(pemlox_datatype* model, qm_object* solid, gm_model* target);
int qm_solid_blend(pemlox_datatype* model, qm_object* solid, gm_model* target);
int qm_solid_swept_blend(pemlox_datatype* model, qm_object* solid, gm_model* target);
int qm_solid_revolve(pemlox_datatype* model, qm_object* solid, gm_model* target);
int qm_solid_sweep(pemlox_datatype* model, qm_object* solid, gm_model* target);

// A skin of arcs (full circles for a turn above 352.8 degrees): each point
// turned about the axis by angle radians; mark 0 draws with 99. The turned
// points go to end_points when given. -1 for a point on the axis.
int qm_revolve_polygon_skin(const CGmPointArray* points, const CInt16Array* marks, bool closed,
                            bool rounded, const gm_point* axis_point, const gm_vector* axis,
                            double angle, short pen, bool hide_start, bool hide_end,
                            gm_model* target, double tolerance, CGmPointArray* end_points);

// What a chain of elbows gives back.
struct qm_elbow_chain {
  gm_vector start_direction;  // backwards along the turn at the start
  gm_point end_point;         // the last elbow's end
  gm_vector end_direction;    // forwards along the turn at the end
  int elbows;                 // 0 for a turn of at most 0.1 radian
};
// A circle of radius r about start turned about the axis through centre by
// angle radians, as elbows of at most 90 degrees: 0, or -1 when the kernel
// refuses.
int qm_revolve_circle_elbows(const gm_point* centre, const gm_vector* axis, const gm_point* start,
                             double r, double angle, short pen, bool hide_start, bool hide_end,
                             gm_model* target, qm_elbow_chain* chain);

// Where a sweep's section stands on its path, for the family-editor feature
// model: 0, or -1 with origin (0, 0, 0), normal (1, 0, 0), up (0, 0, 1).
int qm_sweep_section_location(const pemlox_datatype* model, const qm_object* solid,
                              gm_point* origin, gm_vector* normal, gm_vector* up);
