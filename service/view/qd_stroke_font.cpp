// The stroke font: looking glyphs up, measuring texts and building a glyph's
// elements into a model.
#include "qd_stroke_font.h"

#include <stdlib.h>
#include <string.h>

#include <vector>

#include "gm_picture.h"
#include "qd_text3d.h"
#include "win32.h"

namespace {

const int kNarrowTextChars = 799;  // qd_sysfont_textwidth measures at most these

// A dot: the closed five-point outline about the centre.
int appendDot(gm_model *model, short pen, double x, double y, double r) {
  const gm_point p[5] = {{x, y - r, 0}, {x + r, y, 0}, {x, y + r, 0}, {x - r, y, 0}, {x, y - r, 0}};
  return gm_poly(model, pen, p, 5);
}

// Reads the numbers of one element ("x,y x,y ..." or "x,y,r") up to '|'.
const char *readNumbers(const char *s, std::vector<double> *out) {
  while (*s && *s != '|') {
    char *end = nullptr;
    double v = strtod(s, &end);
    if (end == s) {  // a separator
      ++s;
      continue;
    }
    out->push_back(v);
    s = end;
  }
  return s;
}

int appendElement(gm_model *model, short pen, char kind, const std::vector<double> &v) {
  static const gm_vector kNormal = {0, 0, 1};
  if (kind == 'C' && v.size() == 3) {
    const gm_point c = {v[0], v[1], 0};
    return gm_circle(model, pen, &c, &kNormal, v[2]);
  }
  if (kind == 'D' && v.size() == 3) return appendDot(model, pen, v[0], v[1], v[2]);
  std::vector<gm_point> points;
  for (size_t i = 0; i + 1 < v.size(); i += 2) points.push_back({v[i], v[i + 1], 0});
  if (kind == 'L' && points.size() == 2) return gm_line(model, pen, &points[0], &points[1]);
  if (kind == 'P') return gm_poly(model, pen, points.data(), (int)points.size());
  return -1;  // a malformed table entry
}

}  // namespace

const qd_glyph *qd_glyph_find(wchar_t code) {
  for (const qd_glyph &glyph : qd_glyph_table)
    if (glyph.code == code) return &glyph;
  return nullptr;
}

double qd_glyph_advance(wchar_t code) {
  if (code == L' ') return QD_SPACE_ADVANCE;
  const qd_glyph *glyph = qd_glyph_find(code);
  return glyph ? (double)glyph->advance : (double)QD_MISSING_ADVANCE;
}

int qd_glyph_build(const qd_glyph *glyph, gm_model *model, short pen) {
  int result = 0;
  std::vector<double> numbers;
  for (const char *s = glyph->strokes; *s;) {
    const char kind = *s++;
    numbers.clear();
    s = readNumbers(s, &numbers);
    result = appendElement(model, pen, kind, numbers);
    if (*s == '|') ++s;
  }
  return result;
}

double qd_sysfont_textwidthw(const wchar_t *text, double height) {
  if (!text) return 0.0;
  double units = 0;
  for (const wchar_t *c = text; *c; ++c) units += qd_glyph_advance(*c);
  return units * height * QD_GLYPH_WIDTH_FACTOR / 100.0;
}

double qd_sysfont_textwidth(const char *text, double height) {
  if (!text || !*text) return 0.0;
  wchar_t wide[kNarrowTextChars + 1];
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kNarrowTextChars + 1);
  if (n <= 0) {  // longer than the buffer: measure the first 799 characters
    n = MultiByteToWideChar(CP_ACP, 0, text, (int)strnlen(text, kNarrowTextChars), wide,
                            kNarrowTextChars);
    if (n < 0) n = 0;
    wide[n] = 0;
  }
  wide[kNarrowTextChars] = 0;
  return qd_sysfont_textwidthw(wide, height);
}
