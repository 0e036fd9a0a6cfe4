// Extrusion up to a target: the plane of a profile curve, or the faceted
// cylinder of another extrusion of a circle. Each point of the profile runs
// along the extrusion direction until it meets the target, never further
// than the solid's depth.
#pragma once

#include "CGmPointArray.h"
#include "CValueArrays.h"
#include "qm_objects.h"
#include "qm_profile_curve.h"

enum { QM_TARGET_FACET_POINTS = 62 };

// Kinds of boundary points: the marks of a sampled profile, and points
// inserted on an edge where the top changes.
enum { QM_BOUNDARY_ARC = 0, QM_BOUNDARY_CORNER = 1, QM_BOUNDARY_INSERTED = 2 };

struct qm_extrusion_target {
  unsigned char kind = 0;  // 0 none, 1 plane, 2 cylinder
  gm_point point = {0, 0, 0};   // plane: a point of it; cylinder: on its axis
  gm_vector axis = {0, 0, 1};   // cylinder: axis direction, length 1
  gm_vector normal = {0, 0, 1}; // plane: its normal; cylinder: the facet-plane normal u
  gm_point facets[QM_TARGET_FACET_POINTS] = {};
  short facet_count = 0;
  double radius = 0;
  gm_vector direction = {0, 0, 1};  // D, length 1
  double depth = 0;
  double minimum = 0;  // 10 x the tolerance
  double tolerance = 0;
};

// The boundary of the side surface: bottom and top points and their kinds.
struct qm_target_boundary {
  CGmPointArray bottom, top;
  CInt16Array kinds;
};

// Sets the target up from the solid's reference: true when it is in use.
bool qm_target_setup(qm_extrusion_target* target, const pemlox_datatype* model,
                     const qm_object* solid, const gm_vector* direction,
                     const qm_record_array* corners);
// The facet points of the cylinder about axis point c, axis a, radius r.
void qm_target_cylinder_points(qm_extrusion_target* target, const gm_point* c,
                               const gm_vector* a, double r, double step);
// The end of the ray from s: true when it lies on the target.
bool qm_target_ray_end(const qm_extrusion_target* target, const gm_point* s, gm_point* e);
// One edge from a (whose ray hit or not) to b with mark b_kind: the points
// inserted where the top changes, then b. Answers whether b's ray hits.
bool qm_target_edge_step(const qm_extrusion_target* target, const gm_point* a, bool a_hit,
                         const gm_point* b, short b_kind, qm_target_boundary* boundary);
// The index of the first smallest value; count - 1 for fewer than two.
int qm_min_index(const double* values, int count);
// The side surface up to the target (the caps are the extrusion's).
void qm_solid_extrude_to_target(pemlox_datatype* model, const qm_extrusion_target* target,
                                const qm_record_array* corners, bool closed, bool circle,
                                qm_object* solid, short pen, bool hide_start, bool hide_end,
                                gm_model* out, int* material);
