// Node classes of the formula evaluator, shared by the parser, the
// calculation and the text form.
#pragma once

#include "CQbFnc.h"

inline bool fncIsOperand(int kind) { return kind >= CQbFnc::kindText; }
inline bool fncIsOperator(int kind) { return kind >= CQbFnc::kindAnd && kind <= CQbFnc::kindPower; }
// "(" and the functions, which open a bracket.
inline bool fncIsOpening(int kind) { return kind >= CQbFnc::kindOpen && kind <= CQbFnc::kindInt; }
inline bool fncIsFunction(int kind) { return kind > CQbFnc::kindOpen && kind <= CQbFnc::kindInt; }

// The variable that a symbol node is bound to, or -1 when it is not bound.
// Kind 1000 + i names variable i, which makes variable 999 the kind of an
// unbound symbol (1999); in a set that large such a node is looked up again.
inline int fncBoundIndex(const CQbFnc::node& n, const CQbVariableSet& vars) {
  if (n.kind < CQbFnc::kindVariable) return -1;
  if (n.kind != CQbFnc::kindSymbol) return n.kind - CQbFnc::kindVariable;
  const int sharedIndex = CQbFnc::kindSymbol - CQbFnc::kindVariable;
  return vars.count() > sharedIndex && vars.indexOf(n.payload.text) == sharedIndex ? sharedIndex
                                                                                   : -1;
}
