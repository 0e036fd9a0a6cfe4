// Writing a parsed formula back as text (toSz).
#include "CQbFnc.h"

#include <cstring>
#include <string>
#include <vector>

#include "CByteBuffer.h"

#include "qb_number_text_internal.h"

namespace {

struct TextForm {
  int kind;
  const char* text;
};

const TextForm kTextForms[] = {
    {CQbFnc::kindAnd, " & "},        {CQbFnc::kindOr, " | "},      {CQbFnc::kindLess, "<"},
    {CQbFnc::kindLessEqual, "<="},   {CQbFnc::kindGreater, ">"},   {CQbFnc::kindGreaterEqual, ">="},
    {CQbFnc::kindEqual, "="},        {CQbFnc::kindNotEqual, "<>"}, {CQbFnc::kindPlus, "+"},
    {CQbFnc::kindMinus, "-"},        {CQbFnc::kindTimes, "*"},     {CQbFnc::kindDivide, "/"},
    {CQbFnc::kindWholeDivide, "\\"}, {CQbFnc::kindPower, "^"},     {CQbFnc::kindOpen, "("},
    {CQbFnc::kindSin, "SIN("},       {CQbFnc::kindCos, "COS("},    {CQbFnc::kindTan, "TAN("},
    {CQbFnc::kindAsn, "ASN("},       {CQbFnc::kindAcs, "ACS("},    {CQbFnc::kindAtn, "ATN("},
    {CQbFnc::kindSqr, "SQR("},       {CQbFnc::kindInt, "INT("},    {CQbFnc::kindClose, ")"},
};

// Six decimals, then trailing zeros and a trailing decimal separator (a full
// stop or, in some locales, a comma) removed: 2.50 is written 2.5.
std::string numberText(double x) {
  std::string s = qbFormatNumber("%0.6lf", x);
  while (!s.empty() && s.back() == '0') s.pop_back();
  // Only one separator goes, after the zeros: 100.000000 gives "100." then "100", and 0.000000
  // gives "0".
  if (!s.empty() && (s.back() == '.' || s.back() == ',')) s.pop_back();
  return s;
}

std::string nodeText(const CQbFnc::node& n) {
  if (n.kind == CQbFnc::kindNumber) return numberText(n.payload.value);
  // Text constants are stored without quotes, so they get them back here.
  if (n.kind == CQbFnc::kindText) return std::string("\"") + n.payload.text + "\"";
  // Kinds at or above kindVariable are names and are written from their stored text.
  if (n.kind >= CQbFnc::kindVariable) return n.payload.text;
  for (const TextForm& f : kTextForms) {
    if (f.kind == n.kind) return f.text;
  }
  return "??";
}

}  // namespace

bool CQbFnc::toSz(char* out, int size) const {
  if (!out || size <= 0) return false;
  // An empty formula gives "" and true.
  out[0] = '\0';
  size_t used = 0;
  for (int i = 0; i < m_count; ++i) {
    const std::string piece = nodeText(m_nodes[i]);
    // The check keeps one byte for the terminator. With size 4 and pieces "A", "+", "BC", the
    // third needs 2 + 2 >= 4 and fails. Each copy carries its terminator, so a failed call leaves
    // the pieces written so far, still terminated.
    if (used + piece.size() >= static_cast<size_t>(size)) return false;
    std::memcpy(out + used, piece.c_str(), piece.size() + 1);
    used += piece.size();
  }
  return true;
}

// Formulas are short; the text is tried in growing buffers up to 20000.
bool CQbFnc::toSz(CChBuffer& out) const {
  out.reset();
  // Twenty tries from 1000 to 20000 bytes, each rebuilt from the start; text of 20000 characters
  // or more gives false with out left reset.
  for (int size = 1000; size <= 20000; size += 1000) {
    std::vector<char> text(static_cast<size_t>(size));
    if (toSz(text.data(), size)) return out.setText(text.data());
  }
  return false;
}
