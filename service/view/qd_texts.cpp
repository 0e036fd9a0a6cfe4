// The engine's own texts, replaceable by key, and lengths written as inches
// with a fraction.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "qd_text_table.h"
#include "qd_texts.h"

namespace {

// The capacity of each replaceable text; qd_txt_init cuts longer texts to this length.
const int kTextChars = 60;
const int kLookupChars = 100;

struct EngineText {
  int key;
  char text[kTextChars + 1];
};

// A mutable table searched linearly by key; qd_txt_init overwrites entries in place, so
// replacements last for the rest of the process.
EngineText g_texts[] = {{11, "Ok"},         {12, "Cancel"},
                        {21, "Move"},       {22, "Rotate"},
                        {23, "Copy"},       {24, "Delete"},
                        {25, "Properties"}, {51, "Show first point|of the polyline"},
                        {61, "End poly"},   {62, "Close poly"},
                        {63, "Undo point"}, {64, "Cancel poly"},
                        {71, "End move"},   {72, "End rotate"},
                        {73, "End copy"}};

// The single buffer that qd_txt_get returns; each call overwrites it.
char g_lookup[kLookupChars];

EngineText *find(int key) {
  for (EngineText &t : g_texts) {
    if (t.key == key) return &t;
  }
  return nullptr;
}

// The fraction n/d (d 2 to 8) nearest to rest (0 <= rest < 1); d = 1 when
// no fraction is nearer than 0. The smallest denominator wins a tie, so the
// fraction comes out in lowest terms.
void nearestFraction(double rest, int *n, int *d) {
  *n = 0;
  *d = 1;
  // Because best starts at rest, 0/1 wins unless some fraction is strictly nearer. The 1e-12
  // margin keeps the earlier, smaller denominator on a tie: for rest 0.5, 1/2 is found first and
  // the later 2/4 only ties it.
  double best = rest;
  for (int den = 2; den <= 8; ++den) {
    // num can equal den, so the result can be 1; qd_format_inches turns that case into a rounded
    // whole number.
    for (int num = 1; num <= den; ++num) {
      const double error = std::fabs(rest - static_cast<double>(num) / den);
      if (error < best - 1e-12) {
        best = error;
        *n = num;
        *d = den;
      }
    }
  }
}

void append(char *out, int capacity, const char *piece) {
  const size_t used = std::strlen(out);
  // Nothing is added once the buffer is full; otherwise as much of piece as fits is copied and the
  // result is terminated.
  if (capacity <= 0 || used + 1 >= static_cast<size_t>(capacity)) return;
  std::strncat(out, piece, static_cast<size_t>(capacity) - used - 1);
}

}  // namespace

void qd_txt_init(int key, const char *text) {
  EngineText *t = find(key);
  if (!t || !text) return;
  std::strncpy(t->text, text, kTextChars);
  t->text[kTextChars] = 0;
}

const char *qd_txt_get(int key) {
  const EngineText *t = find(key);
  std::snprintf(g_lookup, sizeof g_lookup, "%s", t ? t->text : "");
  return g_lookup;
}

int qd_format_inches(double millimetres, char *out, int capacity) {
  if (!out) return -1;
  if (capacity > 0) out[0] = 0;
  const double inches = millimetres / 25.4;
  // Values under 0.0001 inch are written as 0.
  if (std::fabs(inches) < 0.0001) {
    append(out, capacity, "0");
    return 0;
  }
  int whole = static_cast<int>(inches);  // toward zero
  int n = 0, d = 1;
  // Example: -31.75 mm is -1.25 in. whole is -1, the rest 0.25 gives 1/4, and the output is "-1
  // 1/4", with the sign carried by whole.
  nearestFraction(std::fabs(inches - whole), &n, &d);
  // A rest nearest a whole number: for 0.97 in, 2/2 is found first, and the value is rounded to 1.
  if (d >= 2 && n == d) {
    whole = static_cast<int>(std::round(inches));  // half away from zero
    d = 1;
  }
  char piece[40];
  if (whole != 0) {
    std::snprintf(piece, sizeof piece, "%d", whole);
    append(out, capacity, piece);
    if (d >= 2) {
      std::snprintf(piece, sizeof piece, " %d/%d", n, d);
      append(out, capacity, piece);
    }
  } else if (d == 1) {
    append(out, capacity, "0");
  } else {
    // With no whole part, the sign goes on the numerator, as in "-1/4".
    std::snprintf(piece, sizeof piece, "%d/%d", inches < 0.0 ? -n : n, d);
    append(out, capacity, piece);
  }
  return 0;
}
