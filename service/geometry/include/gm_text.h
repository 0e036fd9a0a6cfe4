// Text nodes of a gm_model (geometry kernel, plain C).
//
// Contract
// - Three node runs carry text. The data area of a node is its 24 bytes of
//   x, y, z read as bytes (see gm_types.h); text in a data area is always
//   followed by a zero and the rest of the area is zero.
//     short text    1031 position (attr: caller's first text attribute)
//                   1032 direction, not normalised (attr: second attribute)
//                   1033 data: the first 20 bytes of the 8-bit text
//     text line     1041 insertion point (attr: style flag 1, heavier strokes)
//                   1042 direction, its length the width, at least half the
//                        height (attr: style flag 2)
//                   1043 up direction, its length the height (attr: style 3)
//                   1044 red, green, blue 0..255 (attr: 1 UTF-8 text, 0 ANSI)
//                   1045 data: font name, at most 22 bytes (attr: alignment)
//                   1046 data: 20 bytes of text each, one node per started
//                        20 bytes; the first one's attr is their number
//     wide text     1034 data: 10 UTF-16 units each; attr: the number of
//                        1034 nodes of the same text that still follow
// - Text alignment code (16 bits, bit values): horizontal 0 left, 1 centre,
//   2 right; vertical 0 baseline, 4 bottom, 8 middle, 16 top; 32 lets
//   gm_model_swap_textlines turn the text line over when it reads upside
//   down.
// - Lengths are stored in 16-bit node attributes: a text line holds at most
//   32767 bytes of text (UTF-8 bytes for the wide forms) and a wide text at
//   most 327680 units; a longer text answers -1 and appends nothing.
// - Appending follows the container's rule (gm_model.h): each run first
//   reserves its nodes (a failed reservation is not reported), and a node
//   that cannot be added is reported as "Out of memory" on the warning path
//   while the following nodes are still tried; the functions answer 0.
// - Every model, text and font-name argument must be given (an empty font
//   name for none); a missing one answers -1. The normal of a text line may
//   be null: the text then lies in the plan (normal +z).
#pragma once

#include <wchar.h>

#include "KelvZanExport.h"
#include "gm_types.h"

// Alignment bits of a text line (attr of its 1045 node), shared with the
// dimension-text layout (gm_dimtext.h).
enum {
  GM_ALIGN_LEFT = 0,
  GM_ALIGN_CENTRE = 1,
  GM_ALIGN_RIGHT = 2,
  GM_ALIGN_BASELINE = 0,
  GM_ALIGN_BOTTOM = 4,
  GM_ALIGN_MIDDLE = 8,
  GM_ALIGN_TOP = 16,
  GM_ALIGN_TURNABLE = 32
};

// Appends 1031, 1032 and 1033 (the first 20 bytes of text); 0.
KZS_CAPI int gm_text(gm_model *model, const gm_point *position, const gm_vector *direction,
                     int attr1, int attr2, const char *text);

// Appends a text line of 8-bit ANSI text with alignment 0: 1041 to 1045 and
// the 1046 nodes. The direction is stored at length width (height / 2 when
// width is smaller), the up direction normal x direction at length height.
// 0; an empty text appends nothing and answers 0; -1 for a text longer than
// 32767 bytes.
KZS_CAPI int gm_textline(gm_model *model, const gm_point *point, const gm_vector *direction,
                         const gm_vector *normal, double width, double height, const char *text,
                         int style1, int style2, int style3, const char *font, int red, int green,
                         int blue);

// The same for UTF-16 text and font name, stored as UTF-8 (1044 attr 1),
// with the given alignment code. 0; -1 for an empty text or one longer than
// 32767 UTF-8 bytes; -2 when memory for the conversion is short.
KZS_CAPI int gm_wtextline_a(gm_model *model, const gm_point *point, const gm_vector *direction,
                            const gm_vector *normal, double width, double height,
                            const wchar_t *text, int style1, int style2, int style3,
                            const wchar_t *font, int red, int green, int blue, int alignment);
// gm_wtextline_a with alignment 0.
KZS_CAPI int gm_wtextline(gm_model *model, const gm_point *point, const gm_vector *direction,
                          const gm_vector *normal, double width, double height, const wchar_t *text,
                          int style1, int style2, int style3, const wchar_t *font, int red,
                          int green, int blue);

// Stores a UTF-16 text as 1034 nodes (one node for the empty text); 0, or
// -1 for a text too long for the 16-bit node counts.
KZS_CAPI int gm_wtext_buf(gm_model *model, const wchar_t *text);

// Reads the wide text whose first 1034 node stands at *index into buffer
// (size units, the terminating zero included): at most size - 1 units of
// one run, at most 1000 nodes. *index is first advanced by one; on success
// it is set to the node after the last node read (the middle of the run
// when the buffer filled up first) and 0 is answered, so that texts stored
// one after another are read by calling again. -1 with an empty buffer when
// the node at the old index is not a 1034 node. A size below 1 answers -1
// and touches neither the buffer nor the index.
KZS_CAPI int gm_wtext_read_buf(const gm_model *model, int *index, wchar_t *buffer, int size);

// 1 when a text running along the direction reads upside down in the plan:
// with u the plan part made unit length, u.y < 0 when |u.y| > 0.99, else
// u.x < 0. A direction without a plan part (squared length below 1e-20)
// gives 0.
KZS_CAPI int gm_text_is_upside_down(const gm_vector *direction);

// Mirrors the horizontal alignment in place: right becomes left, left
// becomes right, centre stays; the other bits stay.
KZS_CAPI void gm_text_swap_horiz_alignment(short *code);

// Turns over every text line whose alignment has bit 32 and whose direction
// reads upside down: its direction and up vectors are negated (insertion
// point and alignment stay).
KZS_CAPI void gm_model_swap_textlines(gm_model *model);
