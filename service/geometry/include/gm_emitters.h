// Face, mesh and surface emitters: the node runs that the shape primitives
// and the derived-model builders write into face, mesh and surface models,
// and the converters of a mesh run into polyfaces or into a surface.
//
// Contract
// - Polyface: 2001 first, 2002 middle, 2003 last vertex; each vertex's
//   attribute is the line type of its edge to the next vertex (the last
//   one's closes the face): the caller's line type on outlines, 96 on edges
//   inside a smooth faceted surface, 99 on invisible edges. A 2004 normal may
//   stand right before its face's 2001.
// - Mesh: M rows of N vertices, row by row: 3001 first, 3002 middle, 3003
//   last. The attributes of the first four vertices are the header: line
//   type, M, N, flags (0x20 always; 0x01 first row's edge not drawn, 0x04
//   last row's edge not drawn, 0x18 seams not drawn, 0x40 every row closes
//   on itself); later vertices carry 0.
// - Surface: 3011 header (attribute = type; x, y the counts below; z 0),
//   then 3012 normals and 3013 points. Types 1 and 2: x rows, y columns, a
//   normal before every point; 3 and 4: one normal, then the x y points;
//   5 and 6: x = 2, y rim points, one normal, the centre, the rim. The
//   second type of each pair closes its rows (or its rim).
// - Results: 0, -1 for refused or malformed input (stated per function),
//   or -2 when the output could not grow ("Out of memory" went to the
//   warning path; the emitter goes on appending, so a partial run may
//   remain). Outputs are appended to, never cleared.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// n quadrilaterals between two circles (gm_poly_circle), both starting on
// the same side: face i is (C1[i] type1, C1[i+1] side, C2[i+1] type2,
// C2[i] side), the last one closing to point 0. -1 for n < 1.
KZS_CAPI int gm_faces_between_circles(gm_model *out, const gm_point *c1, const gm_vector *n1,
                                      double r1, short type1, const gm_point *c2,
                                      const gm_vector *n2, double r2, short type2, short side_type,
                                      short n);
// count triangles (rim i with the line type, rim i+1 with 99, centre with
// 99), the last closing to rim point 0: only the rim is drawn. -1 for
// count < 2.
KZS_CAPI int gm_faces_fan(gm_model *out, const gm_point *centre, const gm_point *points, int count,
                          short linetype);
// A 2004 normal (attribute 0) before every polyface, replacing one that is
// already there: from the first vertex, the first middle vertex away from
// it and the first later vertex off that line, so a face running
// counter-clockwise seen from +z gets (0, 0, 1); (0, 0, 1) when all
// vertices lie on one line. 0, or -2 when a normal could not be inserted.
KZS_CAPI int gm_facemodel_add_normals(gm_model *model);
// The closed outline as faces: a last point within the equal-point
// tolerance of the first is dropped; 3 points give one triangle with the
// line type on every edge; more are split into convex faces with the line
// type on outline edges and 99 inside. -1 for fewer than 3 points or when
// the outline cannot be split.
KZS_CAPI int gm_poly_facemodel(const gm_point *points, int count, gm_model *out, short linetype);

// A 2 x 2 mesh: rows (p0, p1) and (p2, p3); attributes linetype, 2, 2, flags.
KZS_CAPI int gm_mesh_quad(gm_model *out, const gm_point *p0, const gm_point *p1, const gm_point *p2,
                          const gm_point *p3, short linetype, short flags);
// A 2-row mesh of the point lists p and q (c points each). Rows closed: N = c;
// otherwise each row repeats its first point at its end (N = c + 1). Flags
// from the four switches as in the header above. -1 for c < 2.
KZS_CAPI int gm_mesh_polygon(gm_model *out, const gm_point *p, const gm_point *q, int c,
                             short linetype, int first_row_visible, int last_row_visible,
                             int seams_visible, int rows_closed);
// A type 5 or 6 surface with the list as rim; a negative count takes the
// list backwards. -1 for any other type.
KZS_CAPI int gm_surface_polygon(gm_model *out, short type, const gm_vector *normal,
                                const gm_point *centre, const gm_point *points, int count);
// A type 3 surface of rows (p0, p3) and (p1, p2).
KZS_CAPI int gm_surface_quad(gm_model *out, const gm_vector *normal, const gm_point *p0,
                             const gm_point *p1, const gm_point *p2, const gm_point *p3);
// A type 5 surface with centre p0 and rim (p1, p2).
KZS_CAPI int gm_surface_triangle(gm_model *out, const gm_vector *normal, const gm_point *p0,
                                 const gm_point *p1, const gm_point *p2);

// The polyfaces of the mesh whose 3001 is at `header`: border edges with
// the mesh's line type, inner edges 96; a cell whose upper (or else lower)
// two vertices coincide becomes a triangle; closed rows get no closing
// column. 0 with *index = header + M N; -1 with the warning "Erroneous
// meshmodel" and *index untouched when the model is shorter than the header
// claims.
KZS_CAPI int gm_mesh_facemodel(const gm_model *src, int *index, gm_model *out, int header);
// The mesh as one surface of type 1 (type 2 for closed rows) with a normal
// per vertex from its neighbours. *index = header + M N at once; -1
// (silently) when the model is shorter than that.
KZS_CAPI int gm_mesh_surfacemodel(const gm_model *src, int *index, gm_model *out, int header);
