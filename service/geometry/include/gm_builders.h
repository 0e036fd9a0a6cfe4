// Derived-model builders: from a model of shape primitives, picture elements
// and attribute nodes they derive an edge picture with its shadow model, a
// self-hidden edge picture, a face, mesh, surface or DXF model; and two model
// queries (bulk line-type change, list of face points).
//
// Contract
// - Builder flags: 0x01 face model: bounding box 1191/1192 in front; 0x02
//   face model: a 2004 normal before every polyface; 0x04/0x08/0x10/0x20
//   circle segments 24/32/48/64 (the highest wins; 16 without), step
//   6.28318530717958 / segments; 0x100 filter variant (groups marked 0x08
//   are left out instead of those marked 0x04); 0x200 DXF model: ellipses
//   drawn as polylines, curves and filled closed polylines become faces;
//   0x1000 DXF model: the only bit passed on to mesh operations.
// - Filter groups (node 1995): a group is left out when its bits hold the
//   builder's exclusion bit (0x02 edge pictures, 0x01 face, mesh, surface
//   and DXF models) or the filter mask (0x08 with flag 0x100, else 0x04); it
//   ends at the next filter node that has neither bit (or attr 0). A model
//   ending inside a left-out group ends the walk.
// - Primitive runs (2001 and 2011-2616) go to the operations of the
//   primitive contract (gm_primitive_dispatch.h) by their header kind; a
//   kind without an entry is skipped node by node. Curves, ellipses and
//   polylines go to the handlers of gm_curves.h; plain picture elements are
//   copied.
// - The source is only read. Outputs are appended to, never emptied; an
//   edge picture or shadow model may be null. Out of memory is handled by
//   the node container ("Out of memory"); the builders answer 0 regardless.
// - The self-hidden builders: hide mode >= 0 is the line type of hidden
//   edges (98 hidden, 99 removed); -n removes the hidden edges of the first
//   n primitives and draws later ones' in 98. Self-hide mode nodes (2620)
//   in the source override it: attr 0 -> 99, 1 -> 98, 2 -> 98 when the eye
//   looks along the node's direction (within the equal-angle tolerance),
//   else 99; each sets the count to 0. The last one decides.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

KZS_CAPI int gm_model_create_edgepic_and_shadow(const gm_model *src, const gm_eyeinfo *eye,
                                                gm_model *edges, gm_model *shadow, int flags);
KZS_CAPI int gm_model_create_edgepic(const gm_model *src, const gm_eyeinfo *eye, gm_model *edges,
                                     int flags);
KZS_CAPI int gm_model_create_shadow(const gm_model *src, const gm_eyeinfo *eye, gm_model *shadow,
                                    int flags);
KZS_CAPI int gm_model_create_selfhided_edgepic_and_shadow(const gm_model *src,
                                                          const gm_eyeinfo *eye, gm_model *edges,
                                                          gm_model *shadow, int flags,
                                                          short hide_mode);
KZS_CAPI int gm_model_create_selfhided_edgepic(const gm_model *src, const gm_eyeinfo *eye,
                                               gm_model *edges, int flags, short hide_mode);
KZS_CAPI int gm_model_create_facemodel(const gm_model *src, gm_model *out, int flags);
KZS_CAPI int gm_model_create_meshmodel(const gm_model *src, gm_model *out, int flags);
KZS_CAPI int gm_model_create_surfacemodel(const gm_model *src, gm_model *out, int flags);
KZS_CAPI int gm_model_create_dxfmodel(const gm_model *src, gm_model *out, int flags);

// Every line-type attribute equal to old_type (or, for old_type 0, every
// one below 95) becomes new_type; skin headers keep theirs in y.
KZS_CAPI void gm_model_change_linetype(gm_model *model, short old_type, short new_type);
// The output is emptied and receives every distinct vertex (kinds
// 1001-1003, 2001-2003, 3001-3003, 3013; closer than the equal-point
// tolerance counts as the same) as a node of kind 0. -1 when the model is
// empty or has no vertex, else 0.
KZS_CAPI int gm_model_get_face_points(const gm_model *model, gm_model *out);
