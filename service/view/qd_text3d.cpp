// 3D text: the text-line runs of a model (nodes 1041 to 1046) turned into
// stroke-font geometry, so that texts turn with the model and appear in face
// pictures. The regeneration calls it while it builds object pictures.
#include <math.h>
#include <string.h>

#include <string>

#include "gm_model.h"
#include "gm_transform.h"
#include "qd_stroke_font.h"
#include "qd_text3d.h"
#include "win32.h"

namespace {

enum {
  kHeadNodes = 5,       // 1041 to 1045 before the text pieces
  kFaceBytes = 22,      // face name in the 1045 node
  kPieceBytes = 20,     // text bytes of one 1046 node
  kLastPieceStart = 770,
  kTextBytes = 800,
  kTextChars = 800
};

// One text-line run as this conversion reads it.
struct TextRun {
  bool bold = false;
  gm_point at{};
  gm_vector x{};   // writing direction, unit
  gm_vector up{};  // its length is the height
  double height = 0;
  int red = 0, green = 0, blue = 0;
  bool utf8 = false;
  int alignment = 0;
  char face[kFaceBytes + 1] = {};
  std::wstring text;
  int end = 0;  // the node after the run's last text piece
};

double length(const gm_vector &v) { return sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

void moveAlong(gm_point *p, const gm_vector &v, double f) {
  p->x += v.x * f;
  p->y += v.y * f;
  p->z += v.z * f;
}

// The text pieces from node first on: at most the count the first names and
// the model holds, none starting at byte 770 or later, at most 800 bytes.
std::wstring readText(const gm_model &m, int first, int *end, bool utf8) {
  std::string bytes;
  const int count = m.nodes[first].attr;
  int i = first;
  for (; i < m.count && i - first < count && m.nodes[i].kind == 1046; ++i) {
    if (bytes.size() >= kLastPieceStart) continue;  // read past, not added
    const char *data = reinterpret_cast<const char *>(&m.nodes[i].x);
    bytes.append(data, strnlen(data, kPieceBytes));
  }
  *end = i;
  if (bytes.size() > kTextBytes) bytes.resize(kTextBytes);
  if (bytes.empty()) return std::wstring();
  wchar_t wide[kTextChars + 1];
  int n = MultiByteToWideChar(utf8 ? CP_UTF8 : CP_ACP, 0, bytes.data(), (int)bytes.size(), wide,
                              kTextChars);
  if (n < 0) n = 0;
  return std::wstring(wide, n);
}

void readRun(const gm_model &m, int first, TextRun *run) {
  const gm_node *n = m.nodes + first;
  run->bold = n[0].attr != 0;
  run->at = {n[0].x, n[0].y, n[0].z};
  run->x = {n[1].x, n[1].y, n[1].z};
  const double lx = length(run->x);
  if (lx > 0) run->x = {run->x.x / lx, run->x.y / lx, run->x.z / lx};
  run->up = {n[2].x, n[2].y, n[2].z};
  const double u2 = run->up.x * run->up.x + run->up.y * run->up.y + run->up.z * run->up.z;
  run->height = u2 < 1e-8 ? 0.0 : sqrt(u2);
  run->red = (int)n[3].x;
  run->green = (int)n[3].y;
  run->blue = (int)n[3].z;
  run->utf8 = n[3].attr != 0;
  run->alignment = n[4].attr;
  memcpy(run->face, &n[4].x, kFaceBytes);
  run->face[kFaceBytes] = 0;
}

bool isStrokeText(const TextRun &run) { return run.face[0] == '*'; }

// Moves the insertion point by the run's alignment.
void align(TextRun *run) {
  const double h = run->height;
  gm_vector up_unit{};
  if (h > 0) up_unit = {run->up.x / h, run->up.y / h, run->up.z / h};
  bool right = false, centre = false;
  if (isStrokeText(*run)) {
    right = strcmp(run->face, "*R") == 0;
    centre = strcmp(run->face, "*C") == 0;
  } else {
    const int a = run->alignment;
    const double shift = (a & 0x10) ? -h : (a & 0x8) ? -h / 2 : (a & 0x4) ? 0.0 : -h / 5;
    moveAlong(&run->at, up_unit, shift);
    right = (a & 0x2) != 0;
    centre = !right && (a & 0x1) != 0;
  }
  const double w = qd_sysfont_textwidthw(run->text.c_str(), h);
  if (right) moveAlong(&run->at, run->x, -w);
  if (centre) moveAlong(&run->at, run->x, -w / 2);
}

// Glyph x along the writing direction at 0.75 h / 100, glyph y along the up
// vector at h / 100, glyph z the unit normal.
gm_cs glyphTransform(const TextRun &run) {
  const double sx = QD_GLYPH_WIDTH_FACTOR * run.height / 100.0;
  const gm_vector gx = {run.x.x * sx, run.x.y * sx, run.x.z * sx};
  const gm_vector gy = {run.up.x / 100.0, run.up.y / 100.0, run.up.z / 100.0};
  gm_vector gz = {run.x.y * run.up.z - run.x.z * run.up.y, run.x.z * run.up.x - run.x.x * run.up.z,
                  run.x.x * run.up.y - run.x.y * run.up.x};
  const double lz = length(gz);
  if (lz > 0) gz = {gz.x / lz, gz.y / lz, gz.z / lz};
  gm_cs cs{};
  const gm_vector *axes[3] = {&gx, &gy, &gz};
  for (int c = 0; c < 3; ++c) {
    cs.m[0][c] = axes[c]->x;
    cs.m[1][c] = axes[c]->y;
    cs.m[2][c] = axes[c]->z;
  }
  cs.m[0][3] = run.at.x;
  cs.m[1][3] = run.at.y;
  cs.m[2][3] = run.at.z;
  cs.m[3][3] = 1;
  return cs;
}

void strokeRun(qd_handle_type *handle, const TextRun &run, gm_model *scratch, gm_model *target) {
  const float width = (float)(run.bold ? run.height / 6 : run.height / 10);
  const short pen = handle ? qd_model_pen_get(handle, width, run.red, run.green, run.blue) : 0;
  gm_cs cs = glyphTransform(run);
  const double step = QD_GLYPH_WIDTH_FACTOR * run.height / 100.0;
  for (wchar_t c : run.text) {
    if (const qd_glyph *glyph = qd_glyph_find(c)) {
      scratch->count = 0;  // emptied and reused for every glyph
      qd_glyph_build(glyph, scratch, pen);
      gm_model_trans_from_cs(scratch, &cs);
      gm_model_append_model(target, scratch);
    }
    const double advance = step * qd_glyph_advance(c);
    cs.m[0][3] += run.x.x * advance;
    cs.m[1][3] += run.x.y * advance;
    cs.m[2][3] += run.x.z * advance;
  }
}

}  // namespace

int qd_text_to_strokes(qd_handle_type *handle, const gm_model *source, gm_model *target, int all) {
  if (!source || !target || !source->nodes) return 0;
  gm_model scratch{};
  int i = 0;
  while (i < source->count) {
    if (source->nodes[i].kind != 1041 || i + kHeadNodes >= source->count) {
      ++i;
      continue;
    }
    TextRun run;
    readRun(*source, i, &run);
    if (!isStrokeText(run) && !all) {
      ++i;
      continue;
    }
    run.text = readText(*source, i + kHeadNodes, &run.end, run.utf8);
    align(&run);
    strokeRun(handle, run, &scratch, target);
    i = run.end > i ? run.end : i + 1;
  }
  gm_model_release(&scratch);
  return 0;
}
