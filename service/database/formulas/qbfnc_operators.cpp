/*
 * Applies the evaluator's operators and functions to calculation values, each either a number or a
 * text. fncApplyOperator first requires both sides to be of the same kind, then hands texts to
 * case-insensitive comparisons and numbers to arithmetic, comparison and logic. fncApplyFunction
 * rewrites its argument in place, taking and giving angles in degrees. Every result is a number,
 * text comparisons included, and any failure shows its message through fncMessage.
 */
#include "qbfnc_operators.h"

#include <cmath>
#include <cstring>

#include "CQbFnc.h"
#include "qb_ascii_internal.h"
#include "qbfnc_message.h"

namespace {

// The evaluator's tolerances: product rules are written against them.
const double kZero = 1e-6;         // comparisons, logic, power base
const double kDivisorZero = 1e-8;  // "/" and the whole-number division
const double kSqrZero = 1e-12;     // SQR( of smaller arguments gives 0
const double kDegToRad = 0.017453292519943295;
const double kRadToDeg = 57.29577951308232;

bool truth(double x) { return std::fabs(x) > kZero; }

// Power: a base within the zero tolerance gives 0, as do negative bases with
// a fractional exponent (no real result). A negative base with a whole-number
// exponent has a real power and gets it, so (-2)^2 is 4.
double power(double a, double b) {
  // Bases within 1e-6 of zero pass neither test and give 0, so 0.0000001 ^ 2 is 0; the floor test
  // lets (-2) ^ 3 give -8 while (-2) ^ 0.5 gives 0.
  if (a >= kZero) return std::pow(a, b);
  if (a <= -kZero && b == std::floor(b)) return std::pow(a, b);
  return 0;
}

bool applyToTexts(HWND owner, int op, const char* a, const char* b, double& r) {
  // The comparison is worked out once for all cases and ignores case, so "ABC" = "abc" gives 1;
  // "&" and "|" only test whether each text is non-empty.
  const int c = qbAsciiCompareNoCase(a, b);
  switch (op) {
    case CQbFnc::kindAnd:
      r = (*a && *b) ? 1 : 0;
      return true;
    case CQbFnc::kindOr:
      r = (*a || *b) ? 1 : 0;
      return true;
    case CQbFnc::kindLess:
      r = c < 0;
      return true;
    case CQbFnc::kindLessEqual:
      r = c <= 0;
      return true;
    case CQbFnc::kindGreater:
      r = c > 0;
      return true;
    case CQbFnc::kindGreaterEqual:
      r = c >= 0;
      return true;
    case CQbFnc::kindEqual:
      r = c == 0;
      return true;
    case CQbFnc::kindNotEqual:
      r = c != 0;
      return true;
    // Arithmetic on texts ends here; joining texts with "+" is handled by joinText in text mode,
    // before any calculation.
    default:
      fncMessage(owner, "Only comparing operators can", "be used with symbol variables");
      return false;
  }
}

bool applyToNumbers(HWND owner, int op, double a, double b, double& r) {
  switch (op) {
    case CQbFnc::kindPlus:
      r = a + b;
      return true;
    case CQbFnc::kindMinus:
      r = a - b;
      return true;
    case CQbFnc::kindTimes:
      r = a * b;
      return true;
    case CQbFnc::kindDivide:
    case CQbFnc::kindWholeDivide:
      if (std::fabs(b) < kDivisorZero) {
        fncMessage(owner, "Devide by zero");
        return false;
      }
      r = op == CQbFnc::kindDivide ? a / b : std::floor(a / b);
      return true;
    case CQbFnc::kindPower:
      r = power(a, b);
      return true;
    case CQbFnc::kindAnd:
      r = truth(a) && truth(b);
      return true;
    case CQbFnc::kindOr:
      r = truth(a) || truth(b);
      return true;
    case CQbFnc::kindLess:
      // Each comparison is widened by 1e-6: 1 < 1.0000005 gives 0, 1.0000005 <= 1 gives 1, and the
      // two count as equal.
      r = a < b - kZero;
      return true;
    case CQbFnc::kindLessEqual:
      r = a <= b + kZero;
      return true;
    case CQbFnc::kindGreater:
      r = a > b + kZero;
      return true;
    case CQbFnc::kindGreaterEqual:
      r = a >= b - kZero;
      return true;
    case CQbFnc::kindEqual:
      r = std::fabs(a - b) < kZero;
      return true;
    case CQbFnc::kindNotEqual:
      r = std::fabs(a - b) > kZero;
      return true;
    default:
      return false;  // not an operator: a bracket left open
  }
}

}  // namespace

FncValue FncValue::ofNumber(double x) {
  FncValue v;
  v.number = x;
  return v;
}

FncValue FncValue::ofText(const char* s) {
  FncValue v;
  v.isText = true;
  // The text array is one longer than maxTextLen and starts zeroed, so a longer source is cut to
  // 10 characters and still ends in a terminator; null gives an empty text.
  std::strncpy(v.text, s ? s : "", CQbVariableSet::maxTextLen);
  return v;
}

bool fncApplyOperator(HWND owner, int op, const FncValue& left, const FncValue& right,
                      FncValue& result) {
  double r = 0;
  bool ok;
  // Mixing is checked before the operator, so "A" = 1 fails even though "=" suits both kinds.
  if (left.isText != right.isText) {
    fncMessage(owner, "Numbers and symbols cannot be mixed");
    ok = false;
  } else if (left.isText) {
    ok = applyToTexts(owner, op, left.text, right.text, r);
  } else {
    ok = applyToNumbers(owner, op, left.number, right.number, r);
  }
  // A failed operation leaves the number 0 in result, never a partial value.
  result = FncValue::ofNumber(ok ? r : 0);
  return ok;
}

bool fncApplyFunction(HWND owner, int fn, FncValue& x) {
  // Every function refuses a text, INT included, with the same message.
  if (x.isText) {
    fncMessage(owner, "Argument of trigonometric function", "must be a number");
    return false;
  }
  const double a = x.number;
  double r = 0;
  switch (fn) {
    case CQbFnc::kindSin:
      r = std::sin(a * kDegToRad);
      break;
    case CQbFnc::kindCos:
      r = std::cos(a * kDegToRad);
      break;
    case CQbFnc::kindTan:
      r = std::tan(a * kDegToRad);
      break;
    case CQbFnc::kindAsn:
      // Arguments beyond -1 to 1 are clamped instead of passed to asin or acos: ASN(2) gives 90,
      // ASN(-2) 270, ACS(2) 0, ACS(-2) 180.
      r = a > 1 ? 90 : a < -1 ? 270 : std::asin(a) * kRadToDeg;
      break;
    case CQbFnc::kindAcs:
      r = a > 1 ? 0 : a < -1 ? 180 : std::acos(a) * kRadToDeg;
      break;
    case CQbFnc::kindAtn:
      r = std::atan(a) * kRadToDeg;
      break;
    case CQbFnc::kindSqr:
      // Negative arguments and those up to 1e-12 give 0.
      r = a <= kSqrZero ? 0 : std::sqrt(a);
      break;
    case CQbFnc::kindInt:
      r = std::floor(a);
      break;
    default:
      r = a;
      break;  // a plain bracket
  }
  x = FncValue::ofNumber(r);
  return true;
}
