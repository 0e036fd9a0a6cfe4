// Dimension-text layout (geometry kernel, plain C): where the text, the line
// segments and the two arrows of a dimension line between two measured
// points go, and the corners of a text's box.
//
// Contract
// - gm_dimtext is the caller's result record, 436 bytes with 4-byte packing
//   on both architectures; the parametric models, the view engine and the
//   DXF writer read it by this layout:
//     offset   0  text_pos       point
//     offset  24  text_dir       unit vector; the text reads along it
//     offset  48  text_normal    unit normal of the text's plane
//     offset  72  text_height, text_width, arrow_len   doubles (scaled down
//                                together when the text is shrunk to fit)
//     offset  96  align          16-bit text alignment code (gm_text.h)
//     offset  98  nseg           16-bit number of segments in use, 1 to 3
//     offset 100  seg_start[4], offset 196 seg_end[4]: segment i runs from
//                                seg_start[i] to seg_end[i]
//     offset 292  arrow1[3], offset 364 arrow2[3]: tip, first wing, second
//                                wing of each arrow (a filled triangle)
// - Flags of gm_locate_dimtext: 1 the text sits in a gap of the line; 2 the
//   text stands perpendicular to the line (also in a gap); 4 the text goes
//   outside beyond p1; 8 outside beyond p2; 16 text and arrows may shrink to
//   fit between the points; 32 a text that must go outside goes beyond p1.
// - The text is turned so that it reads from below or from the right: the
//   upside-down test (gm_text_is_upside_down) runs on its direction, carried
//   into the given system first when one is given.
// - When the text goes outside beyond p1 the record is built as for the side
//   beyond p2 with p1 and p2 exchanged: arrow2 and segment 0 then stand at
//   p1, arrow1 at p2.
// - Refused layouts (-1): the points closer than the minimum length, an
//   arrow length below the minimum or below 1e-7, or the line within 5
//   degrees of the normal (either way along it). The record is then cleared
//   except for the normal, the sizes and the count 0.
#pragma once

#include <stddef.h>

#include "KelvZanExport.h"
#include "gm_types.h"

#pragma pack(push, 4)
typedef struct gm_dimtext {
  gm_point text_pos;
  gm_vector text_dir;
  gm_vector text_normal;
  double text_height;
  double text_width;
  double arrow_len;
  short align;
  short nseg;
  gm_point seg_start[4];
  gm_point seg_end[4];
  gm_point arrow1[3];
  gm_point arrow2[3];
} gm_dimtext;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(gm_dimtext) == 436, "gm_dimtext is a 436-byte record");
static_assert(offsetof(gm_dimtext, text_height) == 72, "gm_dimtext sizes at 72");
static_assert(offsetof(gm_dimtext, align) == 96, "gm_dimtext alignment at 96");
static_assert(offsetof(gm_dimtext, nseg) == 98, "gm_dimtext segment count at 98");
static_assert(offsetof(gm_dimtext, seg_start) == 100, "gm_dimtext segments at 100");
static_assert(offsetof(gm_dimtext, seg_end) == 196, "gm_dimtext segment ends at 196");
static_assert(offsetof(gm_dimtext, arrow1) == 292, "gm_dimtext arrows at 292");
static_assert(offsetof(gm_dimtext, arrow2) == 364, "gm_dimtext second arrow at 364");
#endif

// Flags of gm_locate_dimtext.
enum {
  GM_DIMTEXT_INLINE = 1,
  GM_DIMTEXT_PERPENDICULAR = 2,
  GM_DIMTEXT_BEYOND_P1 = 4,
  GM_DIMTEXT_BEYOND_P2 = 8,
  GM_DIMTEXT_SHRINK = 16,
  GM_DIMTEXT_OUTSIDE_AT_P1 = 32
};

// Lays out the dimension from p1 to p2 in the plane of normal n with text
// height h, text width w and arrow length a; cs, when given, is the system
// in which the text must read well. 0, or -1 for the refused layouts above.
KZS_CAPI int gm_locate_dimtext(const gm_point *p1, const gm_point *p2, const gm_vector *n, double h,
                               double w, double a, short flags, double minimum, const gm_cs *cs,
                               gm_dimtext *out);

// The corners of the box of a text at position along direction in the plane
// of normal, placed by its alignment code: c1 the lower left, c2 the lower
// right, c3 the upper right, c4 the upper left. A baseline text (neither 4,
// 8 nor 16) reaches a quarter of the height below its position.
KZS_CAPI void gm_get_text_corners(const gm_point *position, const gm_vector *direction,
                                  const gm_vector *normal, double width, double height,
                                  short alignment, gm_point *c1, gm_point *c2, gm_point *c3,
                                  gm_point *c4);
