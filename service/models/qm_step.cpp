// Parameter value stepping: the next or previous value of one parameter
// along its list, its step width and limits, or a character range.
#include <cctype>
#include <cmath>
#include <cstring>

#include "qm_update.h"

namespace {

// The list items are stored untyped and are read here as qm_param_value.
const qm_param_value* items(const qm_param_def* d) {
  return static_cast<const qm_param_value*>(d->list.items);
}

// item - value: numbers within 0.01 count as equal; texts by 3 characters.
double compare(const qm_param_def* d, const qm_value* e, const qm_param_value& item) {
  if (d->kind == QM_VALUE_TEXT) {
    for (int c = 0; c < 3; ++c) {
      // Texts compare case-insensitively on at most three characters and stop at a shared
      // terminator; "abX" against "ABY" gives 'X' - 'Y' = -1.
      const int a = std::toupper(static_cast<unsigned char>(item.text[c]));
      const int b = std::toupper(static_cast<unsigned char>(e->v.text[c]));
      if (a != b) return a - b;
      if (a == 0) break;
    }
    return 0;
  }
  // The difference is narrowed to float; below 0.01 it counts as equal, otherwise a positive sign
  // means the item lies above the value.
  const float diff = static_cast<float>(item.number - e->v.number);
  return std::fabs(diff) < 0.01f ? 0 : diff;
}

void assign(qm_value* e, const qm_param_def* d, const qm_param_value& item) {
  if (d->kind == QM_VALUE_TEXT) {
    std::memset(e->v.text, 0, sizeof e->v.text);
    std::memcpy(e->v.text, item.text, 3);
  } else {
    e->v.number = item.number;
  }
}

void assignChar(qm_value* e, char c) {
  std::memset(e->v.text, 0, sizeof e->v.text);
  e->v.text[0] = c;
}

// dir +1 steps to the next value, -1 to the previous one. List mode 2
// walks the list in order (next from the last equal item, previous from the
// first); list mode 1 takes the nearest item beyond the value.
int listStep(qm_value* e, const qm_param_def* d, int dir) {
  const int n = d->list.count;
  if (d->list_mode == 2) {
    for (int i = 0; i < n; ++i) {
      // For dir +1 the scan runs from the end so the last equal item is found, for -1 from the
      // start; items 1, 2, 2, 3 with value 2 and dir +1 find k = 2 and step to 3.
      const int k = dir > 0 ? n - 1 - i : i;
      if (compare(d, e, items(d)[k]) != 0) continue;
      const int to = k + dir;
      // Stepping past either end of the list fails and leaves the value unchanged.
      if (to < 0 || to >= n) return -1;
      assign(e, d, items(d)[to]);
      return 0;
    }
    return -1;
  }
  int best = -1;
  double bestDistance = 0;
  for (int k = 0; k < n; ++k) {
    // Multiplying by dir makes items beyond the value in the step direction positive, and the
    // smallest such distance wins; value 5 with items 3, 6, 8 gives 6 for dir +1 and 3 for dir -1.
    const double distance = dir * compare(d, e, items(d)[k]);
    if (distance > 0.01 && (best < 0 || distance < bestDistance)) best = k, bestDistance = distance;
  }
  if (best < 0) return -1;
  assign(e, d, items(d)[best]);
  return 0;
}

unsigned char nextChar(unsigned char b) {
  // Next characters run '0' to '9', then 'A' to 'Z': below '0' jumps to '0', '9' and anything up
  // to '@' give 'A', and 'Z' or higher stays 'Z'.
  if (b < '0') return '0';
  if (b <= '8') return static_cast<unsigned char>(b + 1);
  if (b < 'A') return 'A';
  if (b <= 'Y') return static_cast<unsigned char>(b + 1);
  return 'Z';
}

unsigned char prevChar(unsigned char b) {
  // Previous characters mirror nextChar: 'A' and anything from ':' up give '9', above 'Z' gives
  // 'Z', and at or below '0' stays '0'.
  if (b > 'Z') return 'Z';
  if (b >= 'B') return static_cast<unsigned char>(b - 1);
  if (b >= ':') return '9';
  if (b >= '1') return static_cast<unsigned char>(b - 1);
  return '0';
}

}  // namespace

int qm_step_next(qm_value* e, const qm_param_def* d) {
  if (!e || !d) return -1;
  // In list modes 1 and 2 only the list decides the result; step width and limits are not used.
  if (d->list_mode == 1 || d->list_mode == 2) return listStep(e, d, 1);
  if (d->kind == QM_VALUE_TEXT) {
    const unsigned char b = static_cast<unsigned char>(e->v.text[0]);
    const unsigned char max = static_cast<unsigned char>(d->maximum.text[0]);
    // A value at or above the maximum fails; otherwise the next character is clamped to the
    // maximum.
    if (b >= max) return -1;
    unsigned char c = nextChar(b);
    if (c > max) c = max;
    assignChar(e, static_cast<char>(c));
    return 0;
  }
  // Within 0.01 of the maximum the step fails; otherwise it is clamped, so value 9.5, step 1 and
  // maximum 10 give 10, and the next call fails.
  if (e->v.number > d->maximum.number - 0.01) return -1;
  const double next = e->v.number + d->step;
  e->v.number = next > d->maximum.number ? d->maximum.number : next;
  return 0;
}

int qm_step_prev(qm_value* e, const qm_param_def* d) {
  if (!e || !d) return -1;
  if (d->list_mode == 1 || d->list_mode == 2) return listStep(e, d, -1);
  if (d->kind == QM_VALUE_TEXT) {
    const unsigned char b = static_cast<unsigned char>(e->v.text[0]);
    const unsigned char min = static_cast<unsigned char>(d->minimum.text[0]);
    // A value at or below the minimum fails; otherwise the previous character is clamped to the
    // minimum.
    if (min >= b) return -1;
    unsigned char c = prevChar(b);
    if (c < min) c = min;
    assignChar(e, static_cast<char>(c));
    return 0;
  }
  // Mirrors qm_step_next: value 0.5, step 1 and minimum 0 give 0, and the next call fails.
  if (d->minimum.number + 0.01 > e->v.number) return -1;
  const double prev = e->v.number - d->step;
  e->v.number = prev < d->minimum.number ? d->minimum.number : prev;
  return 0;
}
