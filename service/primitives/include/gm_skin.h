// The skin: a surface stretched through an ordered list of cross-section
// profiles (node kind 2611), and the skin along a path, which carries a
// cross-section along a path polyline and blends it from a start into an
// end profile (kinds 2615, 2616).
//
// Contract
// - Skin run: 2611 (attr = skin flags; x = profile count P, y = line type L
//   of the skin's own edges, z = points per profile N, 0 or less: chosen
//   automatically; whole numbers as doubles, never transformed), then P
//   profile runs. A profile run is a polyline (1001 ... first 1003), an
//   ellipse or elliptic arc (1011-1014, as gm_ellipse_ex writes it) or a
//   curve (optional 2070, then 2071, 2072 / 2073 nodes, 2074).
// - Skin-with-path run: 2615 (attr = L), 2616 (attr = skin flags; the start
//   direction d of the cross-section's x axis at length 1), the path (a
//   polyline or curve run), the start and the end profile.
// - Skin flags: 0x01 the seam, 0x02 the inner and 0x04 the last
//   longitudinal edges are no outlines; 0x08 self-hiding against its own
//   faces; 0x10 ring and 0x20 longitudinal silhouettes; 0x40 three-circle
//   bend (three ellipse profiles only); 0x80 triangle mode of the edge
//   picture unless 0x400 (face mode); 0x100 closed ring; 0x200 edges between
//   corner points always drawn. 0x1000-0x8000 are not read.
// - Constructors write the header nodes only (the caller appends the
//   profile runs) and answer 0 in every case.
// - Operations take the node index by address and leave it past the last
//   node they read (also on failure). They answer 0, -1 for a run that
//   cannot be read or drawn (nothing is written for it), -2 out of memory.
//   Header values or profiles beyond the 16-bit limits (more than 32767
//   profiles or points) are refused with -1.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// 2611 (flags; P, L, N, N above 32000 stored as 32000).
KZS_CAPI int gm_skin(gm_model *model, short profiles, short points, short linetype, short flags);
// 2615 (L; 0, 0, 0) and 2616 (flags; the direction at length 1).
KZS_CAPI int gm_skin_with_path(gm_model *model, const gm_vector *direction, short linetype,
                               short flags);

// Edge picture with occluders; hide non-zero with flag 0x08 removes the
// lines hidden by the skin's own faces (hidden parts get hidden_linetype).
KZS_CAPI int gm_skin_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                             gm_model *edges, gm_model *shadow, int flags, int hide,
                             short hidden_linetype, short segments, double step);
// Mesh and surface, cut into pieces at the visible profiles of a skin of
// more than two profiles without bend.
KZS_CAPI int gm_skin_meshmodel(const gm_model *src, int *index, gm_model *out, short segments);
KZS_CAPI int gm_skin_surfacemodel(const gm_model *src, int *index, gm_model *out, short segments);

// The skin along a path: swept into one profile per path point, mitred at
// the corners, then drawn as a skin (mesh and surface in one piece).
KZS_CAPI int gm_skin_with_path_edgepic(const gm_model *src, int *index, const gm_eyeinfo *eye,
                                       gm_model *edges, gm_model *shadow, int flags, int hide,
                                       short hidden_linetype, short segments, double step);
KZS_CAPI int gm_skin_with_path_facemodel(const gm_model *src, int *index, gm_model *out,
                                         short segments);
KZS_CAPI int gm_skin_with_path_meshmodel(const gm_model *src, int *index, gm_model *out,
                                         short segments);
KZS_CAPI int gm_skin_with_path_surfacemodel(const gm_model *src, int *index, gm_model *out,
                                            short segments);
