// Internals of the text nodes: the shared body of the text-line functions and
// the byte access to a node's data area.
#pragma once

#include <stddef.h>

#include "gm_types.h"

// The 24 bytes of x, y, z that text nodes use as raw storage.
const size_t kGmNodeDataBytes = 3 * sizeof(double);

// Zero-fills the node's data area and copies n bytes (at most 24) into it.
void gmNodeDataWrite(gm_node *node, const void *bytes, size_t n);
// Copies the node's 24 data bytes out.
void gmNodeDataRead(const gm_node &node, void *bytes);

// The body of gm_textline (code-page flag 0, ANSI text) and gm_wtextline_a
// (flag 1, UTF-8 text): appends 1041 to 1045 and the 1046 nodes. 0; nothing
// appended for an empty text; -1 for a text longer than 32767 bytes.
int gm_textline_ex(int codePageFlag, gm_model *model, const gm_point *point,
                   const gm_vector *direction, const gm_vector *normal, double width, double height,
                   const char *text, int style1, int style2, int style3, const char *font, int red,
                   int green, int blue, int alignment);
