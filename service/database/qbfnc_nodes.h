// Node classes of the formula evaluator, shared by the parser, the
// calculation and the text form.
#pragma once

#include "CQbFnc.h"

inline bool fncIsOperand(int kind) { return kind >= CQbFnc::kindText; }
inline bool fncIsOperator(int kind) {
  return kind >= CQbFnc::kindAnd && kind <= CQbFnc::kindPower;
}
// "(" and the functions, which open a bracket.
inline bool fncIsOpening(int kind) {
  return kind >= CQbFnc::kindOpen && kind <= CQbFnc::kindInt;
}
inline bool fncIsFunction(int kind) {
  return kind > CQbFnc::kindOpen && kind <= CQbFnc::kindInt;
}
