// Vinta view engine: the built-in stroke font, by which texts become part of
// the 3D geometry of a picture (they turn with the model and appear in face
// pictures).
//
// Contract
// - Glyphs lie in a fixed grid: capitals and digits run from y = 0 to 100,
//   the lower-case x-height is 67, descenders reach -33, brackets and the
//   slash run from -30 to 119. A text of height h is drawn with glyph x
//   scaled by 0.75 * h / 100 and glyph y by h / 100.
// - The font holds 80 glyphs: digits, A to Z, Å Ä Ö, a to z, å ä ö and
//   - + / * = ( ) . , : ; %. The space advances 38 units and draws nothing;
//   any other character outside the font advances 95 units and draws nothing.
// - No function here keeps state; texts are measured, never changed.
#pragma once

#include <wchar.h>

#include "KelvZanExport.h"

// The width of the text at that height: the sum of the advances times
// height * 0.75 / 100. 0 for a null text.
KZS_CAPI double qd_sysfont_textwidthw(const wchar_t *text, double height);
// The same for an 8-bit text in the system's ANSI code page (at most 799
// characters are measured); 0 for a null or empty text.
KZS_CAPI double qd_sysfont_textwidth(const char *text, double height);
