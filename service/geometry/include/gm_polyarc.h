// Polyarc paths: a path through corner points whose corners are rounded by
// circular fillets or cut off by straight bevels, built into a gm_model,
// measured, cut, given line types along its length, rastered into a band of
// parallel lines, and taken back to the corner points it was built from.
//
// Contract
// - A path in a model is a run of elements: line elements 1001, any 1002,
//   1003 (attribute of 1001/1002 = line type of the segment that starts
//   there, 1003 attribute 0 or end flags) and arc elements 1011-1014 whose
//   angles run from 0 (the major axis points at the arc's start) to the
//   turn. With a diameter above tol the builds write duct and elbow
//   primitives instead (gm_primitive_dispatch.h: nothing without the
//   primitives), which the other functions do not read.
// - Reading walks any model from node 0: a 1001 opens a line element that
//   ends at the next 1003 (every node between is a point of it, or the
//   model's end); a 1011 with at least 3 nodes after it is an arc element;
//   every other node is skipped.
// - Lengths: a segment's length is the distance of its points (0 when its
//   square is at most 1e-10); an arc's (end - start) * r, with r = 0 when the
//   squared major axis is below 1e-8.
// - tol is the equal-point tolerance (gm_settings.h); points count as on
//   the path within 5 * tol.
// - Results: 0, or -1 for bad input or nothing done; a failed build leaves
//   its output empty. Builds, the raster and the base-point functions empty
//   their output model first (array freed, count and capacity 0), also when
//   they then fail. Running out of memory while appending follows
//   gm_model.h ("Out of memory" warned) and is not reported here.
// - Base-point outputs are nodes of kind 0 and attribute 0 carrying a point,
//   or a path length in x (y = z = 0).
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// The path through count points with fillets of radii[i] at the inner
// points (radius when radii is null; radii[0] and radii[count - 1] are never
// read). A radius below -0.1 asks for the largest fillet that fits in half
// of the shorter leg; between -0.1 and tol a sharp corner. With a diameter
// above tol: ducts and elbows of that diameter (radii raised to 0.6 *
// diameter). -1 for count < 2 or consecutive points within tol.
KZS_CAPI int gm_polyarc_build(gm_model *model, const gm_point *points, const double *radii,
                              int count, double radius, double diameter, short line_attr,
                              short arc_attr);
// The same with radius_across for bends in a plane across dir (the bend's
// normal within angle_tol of dir, either way) and radius_other for the rest.
// -1 without emptying the model for count < 2 or a failed allocation.
KZS_CAPI int gm_polyarc_build_hv(gm_model *model, const gm_point *points, int count,
                                 double radius_across, double radius_other, const gm_vector *dir,
                                 double angle_tol, double diameter, short line_attr,
                                 short arc_attr);
// One line element whose inner corners are cut off at bevels[i] (or bevel)
// along each leg, at most half the leg; a bevel below tol breaks the line
// at the corner into two elements.
KZS_CAPI int gm_polyarc_build_bevelled(gm_model *model, const gm_point *points,
                                       const double *bevels, int count, double bevel, short attr);
KZS_CAPI int gm_polyarc_build_bevelled_hv(gm_model *model, const gm_point *points, int count,
                                          double bevel_across, double bevel_other,
                                          const gm_vector *dir, double angle_tol, short attr);

// Total length of the line and arc elements; 0 without any.
KZS_CAPI double gm_polyarc_length(const gm_model *model);
// Path length from the start to the point, or -1 when it is not on the path.
KZS_CAPI double gm_polyarc_length_to_point(const gm_model *model, const gm_point *point);
// The point at the path length: 0, or -1 with (0, 0, 0) beyond the path or
// for a negative length.
KZS_CAPI int gm_polyarc_point_at_len(const gm_model *model, gm_point *out, double length);

// Rewrites the line types along the path: from lengths[k] (ascending) on,
// type codes types[k] hold (0 invisible = 99, 1 the element's own type,
// others as given); line elements are split at the breakpoints, arcs into
// pieces. n <= 0 does nothing.
KZS_CAPI void gm_polyarc_adjust_linetype(gm_model *model, const double *lengths,
                                         const short *types, int n);
// Cuts the path at the length and keeps the part before it (keep_tail 0)
// or after it; -1 when nothing was cut (a length within tol of either end
// or beyond the path), the model unchanged.
KZS_CAPI int gm_polyarc_cut_at_dist(gm_model *model, double length, int keep_tail);
KZS_CAPI int gm_polyarc_cut_at_point(gm_model *model, const gm_point *point, int keep_tail);

// A band of width across the path of ceil(width / spacing) + 1 evenly spaced
// parallel lines (arcs) into out, lying across dir where it can; joints of
// two segments are mitred on their bisector. A band narrower than tol, or
// of one interval, gives each straight segment one centre line.
KZS_CAPI void gm_polyarc_raster(const gm_model *path, gm_model *out, double width,
                                double spacing, const gm_vector *dir);

// The corner points the path was built from (fillet corners rebuilt from
// the arcs' tangents, bevel corners as the plan crossing of the legs), or
// their path lengths (a corner's length is taken at the middle of its arc
// or bevel). -1 when fewer than 2 points result or a line element holds a
// point that is not part of a bevel.
KZS_CAPI int gm_polyarc_get_basepoints(const gm_model *path, gm_model *out);
KZS_CAPI int gm_polyarc_get_basepoints_distances(const gm_model *path, gm_model *out);
