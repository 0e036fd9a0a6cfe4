/*
 * Splits an upper-cased formula into tokens, one per call. fncNextToken skips control characters
 * and spaces, then tries a quoted constant, then the fixed table in its order, and otherwise reads
 * a name or number up to a separator. The caller's position moves past each token. The end of the
 * text gives an end token, and a constant or name that is too long is reported through fncMessage
 * and gives an error token.
 */
#include "qbfnc_token.h"

#include <cstring>

#include "CQbFnc.h"
#include "qbfnc_message.h"

namespace {

struct FixedToken {
  const char* text;
  short kind;
  // Comparisons 20, AND/OR 10, plus/minus 30, times/divide 40, power 50; brackets and functions 0.
  short precedence;
};

// Longer matches first, so that "<=" is not read as "<" followed by "=".
// "OR" and "AND" are taken whenever the text starts with them (ORDER reads as
// OR followed by DER); functions only with their opening bracket.
const FixedToken kFixedTokens[] = {
    {"<=", CQbFnc::kindLessEqual, 20},
    {"<>", CQbFnc::kindNotEqual, 20},
    {">=", CQbFnc::kindGreaterEqual, 20},
    {"<", CQbFnc::kindLess, 20},
    {">", CQbFnc::kindGreater, 20},
    {"=", CQbFnc::kindEqual, 20},
    {"&", CQbFnc::kindAnd, 10},
    {"AND", CQbFnc::kindAnd, 10},
    {"|", CQbFnc::kindOr, 10},
    {"OR", CQbFnc::kindOr, 10},
    {"+", CQbFnc::kindPlus, 30},
    {"-", CQbFnc::kindMinus, 30},
    {"*", CQbFnc::kindTimes, 40},
    {"/", CQbFnc::kindDivide, 40},
    {"\\", CQbFnc::kindWholeDivide, 40},
    {"^", CQbFnc::kindPower, 50},
    {"(", CQbFnc::kindOpen, 0},
    {")", CQbFnc::kindClose, 0},
    {"SIN(", CQbFnc::kindSin, 0},
    {"COS(", CQbFnc::kindCos, 0},
    {"TAN(", CQbFnc::kindTan, 0},
    {"ASN(", CQbFnc::kindAsn, 0},
    {"ACS(", CQbFnc::kindAcs, 0},
    {"ATN(", CQbFnc::kindAtn, 0},
    {"SQR(", CQbFnc::kindSqr, 0},
    {"INT(", CQbFnc::kindInt, 0},
};

// Characters allowed between the quotes of a text constant.
const int kMaxConstantLen = 10;

// Characters that end a name; every other character belongs to it ("&", "|",
// comma, full stop and the double quote included).
bool endsName(char c) { return c == '\0' || std::strchr(" ()*+-/<=>\\^", c) != nullptr; }

FncToken errorToken() {
  FncToken t;
  t.kind = fncTokenError;
  return t;
}

FncToken readConstant(HWND owner, const char* upper, int& pos) {
  const int start = pos;
  int end = pos + 1;
  while (upper[end] != '\0' && upper[end] != '"') ++end;
  // The quotes are not counted: "ABCDEFGHIJK" has 11 characters and is refused, while "" gives an
  // empty text.
  if (end - start - 1 > kMaxConstantLen) {
    fncMessage(owner, "Too long constant", upper + start);
    return errorToken();
  }
  FncToken t;
  t.kind = CQbFnc::kindText;
  t.text.assign(upper + start + 1, end - start - 1);
  // The closing quote is skipped only if there is one.
  pos = upper[end] == '"' ? end + 1 : end;
  return t;
}

FncToken readName(HWND owner, const char* upper, int& pos) {
  const int start = pos;
  int end = pos;
  while (!endsName(upper[end])) ++end;
  // The count covers every character up to a separator, so "NAME_LONGER_THAN_TEN" (20) passes and
  // 29 characters fail.
  if (end - start > fncMaxSymbolLen) {
    fncMessage(owner, "Too long symbol", upper + start);
    return errorToken();
  }
  FncToken t;
  // A leading digit makes a number token; its text, such as "1.2.3", is kept unchecked.
  t.kind = upper[start] >= '0' && upper[start] <= '9' ? CQbFnc::kindNumber : CQbFnc::kindSymbol;
  t.text.assign(upper + start, end - start);
  pos = end;
  return t;
}

}  // namespace

FncToken fncNextToken(HWND owner, const char* upper, int& pos) {
  while (upper[pos] >= 1 && upper[pos] <= 32) ++pos;
  if (upper[pos] == '\0') return FncToken();
  if (upper[pos] == '"') return readConstant(owner, upper, pos);
  for (const FixedToken& f : kFixedTokens) {
    const size_t n = std::strlen(f.text);
    // This is a plain prefix compare: "SIN (" is read as the name SIN and then an open bracket.
    if (std::strncmp(upper + pos, f.text, n) == 0) {
      FncToken t;
      t.kind = f.kind;
      t.precedence = f.precedence;
      pos += static_cast<int>(n);
      return t;
    }
  }
  // Every separator is either skipped above or matched in the table, so the name read here always
  // has at least one character.
  return readName(owner, upper, pos);
}
