// Attribute, reference and connection nodes of a gm_model: nodes that carry
// no geometry of their own but qualify the nodes after them (filter,
// self-hide mode, colour, texture, material, layer) or mark places in the
// model (snap points, connection points, external references).
//
// Contract
// - The appending functions answer the result of their last node append: 0,
//   or -2 when the model could not grow ("Out of memory" went to the warning
//   path, gm_settings.h); -1 for a null model or a missing required point.
//   gm_texture_ref, gm_connection_point and gm_xref first reserve room for
//   their 2, 4 or 4 nodes in one step; a failure there is not reported and
//   the appends still try.
// - Only the low 16 bits of an int attribute are stored; colour values are
//   taken as 16-bit values and stored as doubles (red 70000 is stored as
//   4464). A 1991 node keeps the texture number in the low byte and the
//   gloss in the high byte of its attribute (8 bits each).
// - A 32-bit id (texture reference 1993, external reference 1970) occupies
//   the first four bytes of x, little-endian; the other 20 bytes of x, y, z
//   are zero: 123456 is stored as the bytes 40 E2 01 00.
// - Runs: a connection point is always 1980, 1981, 1982, 1983 (position with
//   the id as attribute, first direction, second direction, the caller's
//   code with three values); an external reference 1970, 1971, 1972, 1973;
//   a texture reference 1993 followed by its 1991. Directions are stored
//   as given unless a function says otherwise.
// - The readers never change the model. Every out argument of
//   gm_connection_point_get may be null.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

// 1995 with the filter bits (GM_FILTER_...); 0 ends a filtered stretch.
KZS_CAPI int gm_filter(gm_model *model, int bits);
// 2620 with the mode (0: hidden edges invisible, 1: hidden line type,
// 2: hidden line type only when the eye looks along the direction) and the
// unit direction; (0, 0, -1) when dir is null; a zero dir stays zero.
KZS_CAPI int gm_selfhide_mode(gm_model *model, int mode, const gm_vector *dir);
// 1990: the gloss in percent as attribute, red, green, blue (0 to 255).
KZS_CAPI int gm_surface_color_rgb(gm_model *model, int gloss, int red, int green, int blue);
// 1991: texture number (low byte) and gloss (high byte), the colour under
// the texture (a red below -1e-6 means none). Exported with its argument
// types in the symbol (C++ linkage), unlike the plain names of the others.
KZS_API int gm_texture_info(gm_model *model, short number, short gloss, short red, short green,
                            short blue);
// 1993 with the 32-bit texture id in x, then its 1991 with number 0 and the
// gloss and colour; answers the second append's result.
KZS_CAPI int gm_texture_ref(gm_model *model, int id, int gloss, int red, int green, int blue);
// 1992: property 1 ambient, 2 diffuse, 3 specular, 4 emission (red, green,
// blue 0 to 1), 5 shininess (x 0 to 1), 6 transparency (x in percent).
KZS_CAPI int gm_material_prop(gm_model *model, int property, double x, double y, double z);
// 1996 with the layer number as attribute.
KZS_CAPI int gm_layer_nmb(gm_model *model, int layer);

// A snap point: one node of the caller's kind number (attribute 0).
KZS_CAPI int gm_snap_point(gm_model *model, int kind, const gm_point *point);
// The point of the first node of that kind (low 16 bits); 0, or -1 with out
// unchanged when there is none.
KZS_CAPI int gm_snap_point_get(const gm_model *model, int kind, gm_point *out);

// The run 1980 (id, point), 1981 (d1), 1982 (d2), 1983 (code; v1, v2, v3);
// neither direction is normalised. Answers the fourth append's result.
KZS_CAPI int gm_connection_point(gm_model *model, int id, const gm_point *point,
                                 const gm_vector *d1, const gm_vector *d2, int code, double v1,
                                 double v2, double v3);
// Reads the first connection point whose 1980 attribute is the low 16 bits
// of id: 0 with the point and both directions, and the code and values of a
// following 1983 node (all 0 when the fourth node is not a 1983).
// -1 when there is no such 1980 node (nothing written), or when the run is
// malformed: the model ends before the 1982, or the nodes after the 1980
// are not 1981 and 1982 (the point is then written, the directions not).
KZS_CAPI int gm_connection_point_get(const gm_model *model, int id, gm_point *point, gm_vector *d1,
                                     gm_vector *d2, short *code, double *v1, double *v2,
                                     double *v3);

// The run 1970 (hattr; the reference id in x), 1971 (pattr; insertion
// point), 1972 (xattr; xdir at the length xscale, or 1 when xscale is not
// above the equal-point tolerance), 1973 (0; unit(normal x xdir) at the
// length yscale when yscale is above that tolerance). Answers the fourth
// append's result.
KZS_CAPI int gm_xref(gm_model *model, int hattr, int id, int pattr, int xattr,
                     const gm_point *point, const gm_vector *xdir, const gm_vector *normal,
                     double xscale, double yscale);
