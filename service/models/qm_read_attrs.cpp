/*
 * Typed readers for record attributes, built on qbcopyatt. Each copies into a local buffer and
 * returns either the value or a fallback when the attribute is absent. Floats of magnitude below
 * 1e-12 read as exactly 0, and texts end with a zero even when cut. qm_text_field splits a text
 * once it is read.
 */
#include "qm_read_attrs.h"

#include <cmath>
#include <cstring>

#include "qb_recbuf.h"

namespace {

const double kZero = 1e-12;  // smaller magnitudes read as 0

double cleaned(float v) { return std::fabs(v) < kZero ? 0.0 : static_cast<double>(v); }

bool readPoint(qbhandle db, qbrecbuf record, short id, gm_point* out) {
  float xyz[3] = {0, 0, 0};
  if (!qbcopyatt(db, record, id, nullptr, xyz, sizeof xyz)) return false;
  *out = {cleaned(xyz[0]), cleaned(xyz[1]), cleaned(xyz[2])};
  return true;
}

}  // namespace

// Asks for a copy with no buffer and releases it at once; only the pointer tells whether the
// attribute is present.
bool qm_has_attr(qbhandle db, qbrecbuf record, short id) {
  void* copy = qbcopyatt(db, record, id, nullptr, nullptr, 0);
  qbreleaseatt(copy);
  return copy != nullptr;
}

short qm_read_short_attr(qbhandle db, qbrecbuf record, short id, short fallback) {
  short v = 0;
  return qbcopyatt(db, record, id, nullptr, &v, sizeof v) ? v : fallback;
}

int qm_read_long_attr(qbhandle db, qbrecbuf record, short id, int fallback) {
  int v = 0;
  return qbcopyatt(db, record, id, nullptr, &v, sizeof v) ? v : fallback;
}

float qm_read_float_attr(qbhandle db, qbrecbuf record, short id, float fallback) {
  float v = 0;
  if (!qbcopyatt(db, record, id, nullptr, &v, sizeof v)) return fallback;
  return static_cast<float>(cleaned(v));
}

// An absent point reads as the origin, while an absent direction below reads as (1,0,0).
bool qm_read_point_attr(qbhandle db, qbrecbuf record, short id, gm_point* out) {
  if (readPoint(db, record, id, out)) return true;
  *out = {0, 0, 0};
  return false;
}

bool qm_read_direction_attr(qbhandle db, qbrecbuf record, short id, gm_vector* out) {
  if (readPoint(db, record, id, out)) return true;
  *out = {1, 0, 0};
  return false;
}

// Each channel is stored as a short and keeps its low byte, so 300 becomes 44. An absent colour
// reads as black.
bool qm_read_colour_attr(qbhandle db, qbrecbuf record, short id, unsigned char rgb[3]) {
  short values[3] = {0, 0, 0};
  const bool found = qbcopyatt(db, record, id, nullptr, values, sizeof values) != nullptr;
  if (!found) std::memset(values, 0, sizeof values);
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<unsigned char>(values[i] & 0xff);
  return found;
}

// max is clamped to QM_POINT_LIST_MAX before the stack buffer is used, and the count read is
// clamped to 0..max.
int qm_read_point_list_attr(qbhandle db, qbrecbuf record, short id, gm_point* out, int max) {
  if (max > QM_POINT_LIST_MAX) max = QM_POINT_LIST_MAX;
  if (max <= 0) return 0;
  float xyz[QM_POINT_LIST_MAX][3];
  short count = 0;
  if (!qbcopyatt(db, record, id, &count, xyz, static_cast<int>(sizeof(xyz[0]) * max))) return 0;
  const int n = count < 0 ? 0 : (count > max ? max : count);
  for (int i = 0; i < n; ++i) out[i] = {cleaned(xyz[i][0]), cleaned(xyz[i][1]), cleaned(xyz[i][2])};
  return n;
}

// Asks once for the count alone, then copies with a buffer of that size. Only the points that both
// counts cover are returned.
std::vector<gm_point> qm_read_point_array_attr(qbhandle db, qbrecbuf record, short id) {
  std::vector<gm_point> points;
  short count = 0;
  void* copy = qbcopyatt(db, record, id, &count, nullptr, 0);
  qbreleaseatt(copy);
  if (!copy || count <= 0) return points;
  std::vector<float> xyz(static_cast<size_t>(count) * 3, 0.0f);
  short copied = 0;
  if (!qbcopyatt(db, record, id, &copied, xyz.data(), static_cast<int>(xyz.size() * sizeof(float))))
    return points;
  for (int i = 0; i < count && i < copied; ++i)
    points.push_back({cleaned(xyz[3 * i]), cleaned(xyz[3 * i + 1]), cleaned(xyz[3 * i + 2])});
  return points;
}

// An empty or absent text frees the slot and returns 0; otherwise the compile result is returned.
int qm_read_formula_attr(qbhandle db, qbrecbuf record, short id, qm_formula_slot* slot) {
  char text[QM_FORMULA_TEXT_MAX + 1];
  qm_read_text_attr(db, record, id, text, sizeof text);
  if (!text[0]) {
    qm_fnc_free(slot);
    return 0;
  }
  return qm_fnc_compile(nullptr, slot, text);
}

bool qm_read_text_attr(qbhandle db, qbrecbuf record, short id, char* out, int size) {
  if (!out || size <= 0) return false;
  out[0] = '\0';
  // A one-byte buffer can hold only the zero, so the call reports presence alone.
  if (size == 1) return qm_has_attr(db, record, id);
  const bool found = qbcopyatt(db, record, id, nullptr, out, size) != nullptr;
  if (!found) out[0] = '\0';
  // The last place is forced to zero, so a cut text still ends.
  out[size - 1] = '\0';
  return found;
}

bool qm_read_wtext_attr(qbhandle db, qbrecbuf record, short id, wchar_t* out, int chars,
                        int charset) {
  if (!out || chars <= 0) return false;
  out[0] = L'\0';
  const int bytes = chars * static_cast<int>(sizeof(wchar_t));
  const bool found = qbcopywsz(db, record, id, out, bytes, charset) != nullptr;
  if (!found) out[0] = L'\0';
  out[chars - 1] = L'\0';
  return found;
}

// Returns the attribute copy itself, not released here, and its count. Absence or a count of 0 or
// less gives null and 0.
float* qm_read_float_array_attr(qbhandle db, qbrecbuf record, short id, int* count) {
  short n = 0;
  void* copy = qbcopyatt(db, record, id, &n, nullptr, 0);
  if (!copy || n <= 0) {
    qbreleaseatt(copy);
    *count = 0;
    return nullptr;
  }
  *count = n;
  return static_cast<float*>(copy);
}

// Gives field n, counted from 0, between separators. For "a,b,c" with ',', n = 1 gives "b", and n
// = 3 returns false. The output is cleared first, even on failure, and cut to size − 1 characters.
bool qm_text_field(const char* text, char sep, int n, char* out, int size) {
  if (out && size > 0) out[0] = '\0';
  if (!text || n < 0) return false;
  const char* p = text;
  for (int i = 0; i < n; ++i) {
    p = std::strchr(p, sep);
    if (!p) return false;
    ++p;
  }
  const char* end = std::strchr(p, sep);
  size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
  if (out && size > 0) {
    if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
    std::memcpy(out, p, length);
    out[length] = '\0';
  }
  return true;
}
