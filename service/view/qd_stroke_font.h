// The stroke font inside the view engine (qd_stroke_font.cpp,
// qd_stroke_glyphs.cpp) and the conversion of text-line runs into stroke
// geometry (qd_text3d.cpp). The exported measuring functions are in
// qd_text3d.h.
#pragma once

#include "gm_types.h"
#include "qd_handle.h"

enum { QD_GLYPH_COUNT = 80, QD_SPACE_ADVANCE = 38, QD_MISSING_ADVANCE = 95 };

// Glyph x per glyph y: the font is drawn and measured at this width.
const double QD_GLYPH_WIDTH_FACTOR = 0.75;

// One glyph: its character, its advance in font units and its strokes.
// Strokes are elements separated by '|': "P x,y x,y ..." a polyline, "L x,y
// x,y" a line, "C x,y,r" a circle about (0, 0, 1), "D x,y,r" a dot.
typedef struct qd_glyph {
  wchar_t code;
  float advance;
  const char *strokes;
} qd_glyph;

// The glyph table in its fixed order (qd_stroke_glyphs.cpp).
extern const qd_glyph qd_glyph_table[QD_GLYPH_COUNT];

// The first glyph of that character, null when the font has none.
const qd_glyph *qd_glyph_find(wchar_t code);
// The advance of a character in font units (space 38, missing 95).
double qd_glyph_advance(wchar_t code);
// Appends the glyph's elements to the model with the pen id as their line
// type; the result of the last element appended (0 for a glyph without).
int qd_glyph_build(const qd_glyph *glyph, gm_model *model, short pen);

// Appends the stroke geometry of the source's text-line runs to the target:
// every run with all set, else only the stroke texts (face name beginning
// with '*'). The source is not changed. 0.
int qd_text_to_strokes(qd_handle_type *handle, const gm_model *source, gm_model *target, int all);
