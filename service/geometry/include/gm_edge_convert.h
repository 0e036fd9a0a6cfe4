// Edge-picture conversions, in place: flattening onto the plan, removing
// one line type, turning curves into polylines, putting hidden lines first;
// and the bounding box of any model.
//
// Contract
// - An edge picture holds polylines (1001-1003), circles (1021-1023),
//   ellipses and elliptic arcs (1011-1014), polyfaces (2001-2003) and texts.
//   Every function here changes the model passed; nodes of other kinds stay
//   as they are unless a function says otherwise.
// - "tol" is the kernel's equal-point tolerance (gm_settings.h).
// - Out of memory: gm_edgepic_to_polypic and gm_edgepic_order_by_hidden
//   build their result apart and leave the picture unchanged when they
//   cannot (-2 from gm_edgepic_to_polypic, "Out of memory" warned).
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// Flattens the picture onto z = 0: points get z 0, points that fall within
// tol of the previous one are removed (a polyline or face that collapses to
// one point vanishes, a face that collapses to two becomes a line), a circle
// or ellipse not in plan becomes the ellipse or polyline it projects to, or
// a line when seen edge-on (|n.z| < 0.008). 0; -1 when a circle or ellipse
// run is cut off by the end of the model, -2 when a circle or ellipse could
// not be rewritten for want of memory (converted up to that run).
KZS_CAPI int gm_edgepic_to_planpic(gm_model *model);
// Removes every piece of that line type: polylines are cut where the type
// begins and ends, circles and ellipses of the type are deleted whole.
KZS_CAPI void gm_edgepic_remove_lines(gm_model *model, short linetype);
// Turns every circle into a closed polyline of floor(360 / w + 0.1) points
// and every ellipse into a polyline at w degrees per point (a fifth of the
// sweep for sweeps below 5 w), w clamped to 2..45; the polylines carry the
// element's line type on every node. Runs cut off by the end of the model
// are stepped over. 0, or -2 (picture unchanged) when memory runs out.
KZS_CAPI int gm_edgepic_to_polypic(gm_model *model, double step_degrees);
// Puts every piece of line type 98 first (polylines split where the type
// changes), the rest after it in their order. A polyline interrupted by
// another kind or a cut-off circle or ellipse leaves the picture unchanged.
KZS_CAPI void gm_edgepic_order_by_hidden(gm_model *model);

// Smallest and largest corner over the model's points (polylines, faces,
// meshes, surfaces, curves, connection points, application points except
// the face-model box 1191/1192, the point nodes of polyarc faces, torus and
// nut), ellipses and circles (their point lists or exact boxes), text lines
// (their four corners) and external references (insertion point and axis
// corners). An empty model, or one without such nodes, leaves min and max
// untouched. Answers 0 (-1 for a null argument).
KZS_CAPI int gm_model_get_bounding_box(const gm_model *model, gm_point *min, gm_point *max);
KZS_CAPI int gm_edgepic_get_bounding_box(const gm_model *model, gm_point *min, gm_point *max);
