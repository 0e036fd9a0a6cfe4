// One operation of a calculation: binary operators and functions.
#include <cmath>
#include <cstring>

#include "qm_fnc_internal.h"

namespace {

// The evaluator's tolerances: stored models are written against them.
const double kZero = 1e-6;         // comparisons, logic, power base
const double kDivisorZero = 1e-8;  // "/" and "\"
const double kSqrZero = 1e-12;     // SQR( of smaller arguments gives 0
const double kDegToRad = 0.017453292519943295;
const double kRadToDeg = 57.29577951308232;

// A value counts as true when it lies more than 1e-6 from zero, so 0.0000005 is false.
bool truth(double x) { return std::fabs(x) > kZero; }

// A base within the zero tolerance, and a negative base with a fractional
// exponent (no real result), give 0. A negative base with a whole-number
// exponent has a real power and gets it: (-2)^2 is 4, as in the engine's
// own evaluator.
double power(double a, double b) {
  if (a >= kZero) return std::pow(a, b);
  if (a <= -kZero && b == std::floor(b)) return std::pow(a, b);
  // Reached for bases strictly between -1e-6 and 1e-6 and for negative bases with fractional
  // exponents: 0^0 and (-2)^0.5 both give 0.
  return 0;
}

// Takes the codes from QM_FNC_PLUS to QM_FNC_POWER as the arithmetic ones; logic and comparison
// codes lie outside that range.
bool isArithmetic(int op) { return op >= QM_FNC_PLUS && op <= QM_FNC_POWER; }

qm_fnc_value defined(bool b) { return qm_fnc_number(b ? 1 : 0); }

int numbers(HWND owner, const qm_fnc_value& l, int op, const qm_fnc_value& r,
            qm_fnc_value* result) {
  const double a = l.v.number;
  const double b = r.v.number;
  if (isArithmetic(op)) {
    // An undefined operand gives an undefined 0 with status 0, before the divisor test, so P/0
    // with P undefined is no error.
    if (!l.set || !r.set) {
      *result = qm_fnc_number(0);
      result->set = 0;
      return 0;
    }
    double x = 0;
    switch (op) {
      case QM_FNC_PLUS:
        x = a + b;
        break;
      case QM_FNC_MINUS:
        x = a - b;
        break;
      case QM_FNC_TIMES:
        x = a * b;
        break;
      case QM_FNC_DIVIDE:
      case QM_FNC_WHOLE_DIVIDE:
        // Divisors under 1e-8 in size are refused, so 7\0.000000001 fails too.
        if (std::fabs(b) < kDivisorZero) {
          qm_fnc_report(owner, "Devide by zero", "");
          return -1;
        }
        // Whole division floors toward minus infinity: -7\2 is floor(-3.5), which is -4, and 10\4
        // is 2.
        x = op == QM_FNC_DIVIDE ? a / b : std::floor(a / b);
        break;
      default:
        x = power(a, b);
        break;
    }
    *result = qm_fnc_number(x);
    return 0;
  }
  // Logic and comparisons read an undefined number as 0.
  const double la = l.set ? a : 0;
  const double rb = r.set ? b : 0;
  switch (op) {
    case QM_FNC_AND:
      *result = defined(truth(la) && truth(rb));
      return 0;
    case QM_FNC_OR:
      *result = defined(truth(la) || truth(rb));
      return 0;
    // Each comparison allows 1e-6: 1 = 1.0000005 is true since they differ by 5e-7, and 1 <
    // 1.0000005 is false since 1 is not below 0.9999995.
    case QM_FNC_LESS:
      *result = defined(la < rb - kZero);
      return 0;
    case QM_FNC_LESS_EQUAL:
      *result = defined(la <= rb + kZero);
      return 0;
    case QM_FNC_GREATER:
      *result = defined(la > rb + kZero);
      return 0;
    case QM_FNC_GREATER_EQUAL:
      *result = defined(la >= rb - kZero);
      return 0;
    case QM_FNC_EQUAL:
      *result = defined(std::fabs(la - rb) < kZero);
      return 0;
    case QM_FNC_NOT_EQUAL:
      *result = defined(std::fabs(la - rb) > kZero);
      return 0;
    default:
      return -1;  // not an operator
  }
}

// An undefined text sorts before every defined one and equals another undefined one; AND needs two
// defined non-empty texts, OR needs one, and case is ignored only between two defined texts.
int texts(HWND owner, const qm_fnc_value& l, int op, const qm_fnc_value& r, qm_fnc_value* result) {
  const bool ls = l.set != 0;
  const bool rs = r.set != 0;
  const int c = ls && rs ? qm_fnc_compare_nocase(l.v.text, r.v.text) : 0;
  switch (op) {
    case QM_FNC_AND:
      *result = defined(ls && rs && *l.v.text && *r.v.text);
      return 0;
    case QM_FNC_OR:
      *result = defined((ls && *l.v.text) || (rs && *r.v.text));
      return 0;
    case QM_FNC_LESS:
      *result = defined((!ls && rs) || (ls && rs && c < 0));
      return 0;
    case QM_FNC_LESS_EQUAL:
      *result = defined((!ls && rs) || (ls && rs && c <= 0));
      return 0;
    case QM_FNC_GREATER:
      *result = defined((ls && !rs) || (ls && rs && c > 0));
      return 0;
    case QM_FNC_GREATER_EQUAL:
      *result = defined((ls && !rs) || (ls && rs && c >= 0));
      return 0;
    case QM_FNC_EQUAL:
      *result = defined((!ls && !rs) || (ls && rs && c == 0));
      return 0;
    case QM_FNC_NOT_EQUAL:
      *result = defined(ls != rs || (ls && rs && c != 0));
      return 0;
    default:
      // Arithmetic on texts is reported; any other unknown code returns -1 without a message.
      if (isArithmetic(op)) {
        qm_fnc_report(owner, "Only comparing operators can", "be used with symbol variables");
      }
      return -1;
  }
}

}  // namespace

qm_fnc_value qm_fnc_number(double x) {
  qm_fnc_value v = {};
  v.kind = QM_VALUE_NUMBER;
  v.set = 1;
  v.v.number = x;
  return v;
}

int qm_fnc_compare_nocase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    // Only a to z are folded; other bytes compare by unsigned value, so "ab" against "AC" differs
    // at B and C and gives -1.
    char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 'a' + 'A') : *a;
    char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 'a' + 'A') : *b;
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    if (!x) return 0;
  }
}

// Both operands must be of the same kind; texts and numbers each go to their own helper, and on
// any failure result becomes a defined 0.
int qm_fnc_binary_op(HWND owner, const qm_fnc_value& left, int op, const qm_fnc_value& right,
                     qm_fnc_value* result) {
  // result may be one of the operands: work on a copy.
  qm_fnc_value r = qm_fnc_number(0);
  int sts = -1;
  if (left.kind != right.kind) {
    qm_fnc_report(owner, "Numbers and symbols cannot be mixed", "");
  } else {
    sts = left.kind == QM_VALUE_TEXT ? texts(owner, left, op, right, &r)
                                     : numbers(owner, left, op, right, &r);
  }
  *result = sts == 0 ? r : qm_fnc_number(0);
  return sts;
}

int qm_fnc_apply_function(HWND owner, int function, qm_fnc_value* x) {
  // Every function needs a number, INT and SQR included, whatever the message names.
  if (x->kind != QM_VALUE_NUMBER) {
    qm_fnc_report(owner, "Argument of trigonometric function", "must be a number");
    return -1;
  }
  const double a = x->v.number;  // used whether defined or not
  double r = a;
  switch (function) {
    case QM_FNC_SIN:
      // Arguments are degrees, converted to radians before the call: SIN(30) is about 0.5.
      r = std::sin(a * kDegToRad);
      break;
    case QM_FNC_COS:
      r = std::cos(a * kDegToRad);
      break;
    case QM_FNC_TAN:
      r = std::tan(a * kDegToRad);
      break;
    case QM_FNC_ASN:
      // Arguments outside -1 to 1 give fixed angles: ASN(2) is 90 and ASN(-2) is 270, ACS(2) is 0
      // and ACS(-2) is 180.
      r = a > 1 ? 90 : a < -1 ? 270 : std::asin(a) * kRadToDeg;
      break;
    case QM_FNC_ACS:
      r = a > 1 ? 0 : a < -1 ? 180 : std::acos(a) * kRadToDeg;
      break;
    case QM_FNC_ATN:
      r = std::atan(a) * kRadToDeg;
      break;
    case QM_FNC_SQR:
      // Arguments up to 1e-12, negative ones included, give 0, so SQR(-4) is 0.
      r = a <= kSqrZero ? 0 : std::sqrt(a);
      break;
    case QM_FNC_INT:
      r = std::floor(a);
      break;
    // Any other code leaves the value as it was, with status 0.
    default:
      break;
  }
  *x = qm_fnc_number(r);
  return 0;
}
