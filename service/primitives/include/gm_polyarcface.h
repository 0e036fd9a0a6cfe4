// The polyarc face (node kind 2051): a planar face whose closed outline is a
// chain of straight segments and circular arcs.
//
// Contract
// - Run: 2051 first corner, 2052 further corners, 2053 arc points, 2054
//   last corner; it ends at the first 2054 after its 2051, or at the
//   model's last node. A corner's attr is the line type of the element that
//   starts there (99: not drawn): the arc through the arc point that follows
//   it, or else the straight segment to the next node; the last corner's
//   closes the face back to the first. Arc points carry 0. The arcs are
//   solved through their three points (gm_arc_solve_3p); all points lie in
//   one plane (not checked).
// - The node writers append one node each, check nothing and answer 0 (-2
//   when the model cannot grow, nothing appended).
// - Operations move the node index past the run and answer -1 without
//   output for a run of fewer than three nodes. The edge picture draws the
//   straight elements as polylines and the arcs as true arcs in every view
//   (also edge-on); an arc whose points define no circle is drawn as its
//   chord. Occluders, faces, meshes and surfaces come from the face turned
//   into a polyface (gm_paface_to_pface), each arc a chain of chords, and
//   the polyface's operations (gm_pface.h), whose results they pass on.
// - No scale routine: the scale builder moves the nodes as points.
// - Out of memory: -2 with every output model as it was before the call.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

KZS_CAPI int gm_paface_startpoint(gm_model *model, const gm_point *p, int linetype);
KZS_CAPI int gm_paface_midpoint(gm_model *model, const gm_point *p, int linetype);
KZS_CAPI int gm_paface_arcpoint(gm_model *model, const gm_point *p);
KZS_CAPI int gm_paface_endpoint(gm_model *model, const gm_point *p, int linetype);

// Edges; occluders of the polyface in triangles (gm_pface_shadow mode 1),
// its arcs sampled at the angle step.
KZS_CAPI int gm_paface_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                               gm_model *edges, gm_model *shadow, short segments, double step);
KZS_CAPI int gm_paface_facemodel(const gm_model *src, int *index, gm_model *out, short segments);
KZS_CAPI int gm_paface_meshmodel(const gm_model *src, int *index, gm_model *out, short segments);
KZS_CAPI int gm_paface_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments);

// Empties the target and fills it with the polyface run of the `count`
// nodes from run[0] (`arcs` of them arc points): corners as they are, each
// arc as its points at the angle step (its chord when it cannot be solved),
// every chord with the arc's line type. 0, or -2 with the target empty.
KZS_CAPI int gm_paface_to_pface(const gm_node *run, int count, int arcs, gm_model *target,
                                double step);
