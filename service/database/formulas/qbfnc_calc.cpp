// Binding a parsed formula to a variable set and calculating it with a
// precedence stack (calc, calcSz).
#include "CQbFnc.h"

#include <climits>
#include <cstring>

#include "qbfnc_message.h"
#include "qbfnc_nodes.h"
#include "qbfnc_operators.h"

namespace {

// The calculation never allocates: one fixed stack, as deep as the parser's
// bracket limit allows.
const int kMaxEntries = 100;

// A pending operator with its left operand, or an open bracket or function.
struct Entry {
  // An operator kind, or an opening kind (kindOpen or a function) that waits for its close.
  int kind;
  int precedence;
  // The operand to the operator's left, which takes in each fold of equal or lower work; openings
  // leave it unused.
  FncValue left;
};

class Calculation {
 public:
  Calculation(HWND owner, const CQbVariableSet& vars) : m_owner(owner), m_vars(vars) {}

  // retSts; result only valid for a value.
  int run(const CQbFnc::node* nodes, int count, double& result);

 private:
  bool openBracket(int kind);
  bool closeBracket();
  bool operand(const CQbFnc::node& n);
  bool applyOperator(int kind, int precedence);
  int finish(double& result);

  bool apply(int op, const FncValue& left, const FncValue& right, FncValue& out) {
    return fncApplyOperator(m_owner, op, left, right, out);
  }
  Entry& top() { return m_stack[m_size - 1]; }
  bool topIsOperator() const { return m_size > 0 && fncIsOperator(m_stack[m_size - 1].kind); }
  void push(int kind, int precedence, const FncValue& left) {
    m_stack[m_size++] = Entry{kind, precedence, left};
  }

  HWND m_owner;
  const CQbVariableSet& m_vars;
  // Between openings, operator entries rise strictly in precedence toward the top, because equal
  // and lower ones are folded before a push; finish relies on this order.
  Entry m_stack[kMaxEntries];
  int m_size = 0;
  // The value just read or folded, waiting for an operator or a close. m_hasCurrent tells whether
  // one is waiting, and that is how the code checks that operands and operators alternate.
  FncValue m_current;
  bool m_hasCurrent = false;
};

int Calculation::run(const CQbFnc::node* nodes, int count, double& result) {
  for (int i = 0; i < count; ++i) {
    // Each node pushes at most once, so checking before every node keeps push inside the 100
    // entries.
    if (m_size > kMaxEntries - 1) {
      fncMessage(nullptr, "Calculation fnc - too many (..) level");
      return CQbFnc::retFailed;
    }
    const CQbFnc::node& n = nodes[i];
    bool ok;
    // Openings are "(" and the function kinds, which carry their own bracket.
    if (fncIsOpening(n.kind)) {
      ok = openBracket(n.kind);
    } else if (n.kind == CQbFnc::kindClose) {
      ok = closeBracket();
    } else if (fncIsOperand(n.kind)) {
      ok = operand(n);
    } else if (fncIsOperator(n.kind)) {
      ok = applyOperator(n.kind, n.payload.precedence);
    } else {
      ok = false;  // a kind no parser writes
    }
    if (!ok) return CQbFnc::retFailed;
  }
  return finish(result);
}

bool Calculation::openBracket(int kind) {
  // A value right before an opening, as in 2(3), fails: there is no implied multiplication.
  if (m_hasCurrent) {
    fncMessage(m_owner, "Calculation fnc - error before (");
    return false;
  }
  push(kind, 0, FncValue());
  return true;
}

bool Calculation::closeBracket() {
  if (!m_hasCurrent || m_size == 0) {
    fncMessage(m_owner, "Calculation fnc - erroneous )");
    return false;
  }
  // Pending operators above the opening fold into m_current from the top down. With * above +,
  // (2+3*4) gives 3*4=12, then 2+12=14.
  while (m_size > 0 && fncIsOperator(top().kind)) {
    if (!apply(top().kind, top().left, m_current, m_current)) return false;
    --m_size;
  }
  if (m_size == 0) {
    fncMessage(m_owner, "Calculation fnc - erroneous )");
    return false;
  }
  const int opening = top().kind;
  --m_size;
  // A function opening works on the bracket's value, which then stays current as an operand.
  if (fncIsFunction(opening) && !fncApplyFunction(m_owner, opening, m_current)) return false;
  return true;
}

bool Calculation::operand(const CQbFnc::node& n) {
  if (m_hasCurrent) {
    fncMessage(m_owner, "Calculation fnc - syntax error 1");
    return false;
  }
  const int bound = fncBoundIndex(n, m_vars);
  if (n.kind == CQbFnc::kindText) {
    m_current = FncValue::ofText(n.payload.text);
  } else if (n.kind == CQbFnc::kindNumber) {
    m_current = FncValue::ofNumber(n.payload.value);
  } else if (bound < 0) {
    // Unknown names count as empty: "$" names as texts, others as numbers.
    m_current = n.payload.text[0] == '$' ? FncValue::ofText("") : FncValue::ofNumber(0);
  } else {
    char type = 0;
    bool set = false;
    CQbVariableSet::valueType value;
    m_vars.getDataAt(bound, type, set, value);  // zeroed unless set
    m_current = type == 1 ? FncValue::ofText(value.text) : FncValue::ofNumber(value.number);
  }
  m_hasCurrent = true;
  return true;
}

// Higher precedence waits on the stack; equal precedence is applied at once
// (left to right, also for "^"); lower precedence folds the waiting entries.
bool Calculation::applyOperator(int kind, int precedence) {
  if (topIsOperator()) {
    // Two operators in a row fail here. A sign right after an operator, as in 2*-3, must therefore
    // be bracketed: 2*(-3) gives -6.
    if (!m_hasCurrent) {
      fncMessage(m_owner, "Calculation fnc - syntax error 3");
      return false;
    }
    Entry& t = top();
    // Equal precedence folds at once: in 8-3-2, the second minus turns 8-3 into 5, and 5-2 then
    // gives 3.
    if (t.precedence == precedence) {
      if (!apply(t.kind, t.left, m_current, t.left)) return false;
      t.kind = kind;
    } else if (t.precedence < precedence) {
      push(kind, precedence, m_current);
    } else {
      // Lower precedence folds the top entry, then every entry below whose precedence is at least
      // the new one. In 2+3*4-1 the minus turns 3*4 into 12, then 2+12 into 14, and the formula
      // ends at 13.
      if (!apply(t.kind, t.left, m_current, t.left)) return false;
      t.kind = kind;
      t.precedence = precedence;
      while (m_size >= 2 && fncIsOperator(m_stack[m_size - 2].kind) &&
             m_stack[m_size - 2].precedence >= precedence) {
        Entry& below = m_stack[m_size - 2];
        if (!apply(below.kind, below.left, top().left, below.left)) return false;
        below.kind = top().kind;
        below.precedence = top().precedence;
        --m_size;
      }
    }
  } else if (m_hasCurrent) {
    push(kind, precedence, m_current);
  } else if (kind == CQbFnc::kindPlus || kind == CQbFnc::kindMinus) {
    push(kind, precedence, FncValue::ofNumber(0));  // a sign
  } else {
    fncMessage(m_owner, "Calculation fnc - syntax error 2");
    return false;
  }
  // The operator used up the current value, so the next node must be an operand or an opening.
  m_hasCurrent = false;
  return true;
}

int Calculation::finish(double& result) {
  if (m_size == 0) {
    // No value was read, so there is nothing to answer. A text result fails because calc answers
    // only numbers.
    if (!m_hasCurrent) return CQbFnc::retNoValue;
    if (m_current.isText) return CQbFnc::retFailed;
    result = m_current.number;
    return CQbFnc::retValue;
  }
  // Only a formula left over from a failed parse can end inside a bracket.
  for (int i = 0; i < m_size; ++i) {
    if (!fncIsOperator(m_stack[i].kind)) return CQbFnc::retFailed;
  }
  if (m_hasCurrent && !apply(top().kind, top().left, m_current, top().left)) {
    return CQbFnc::retFailed;
  }
  // Each lower entry folds with the already combined value above it, from the top down, which
  // follows the rising precedences: 1+2*3 gives 6, then 7.
  for (int i = m_size - 2; i >= 0; --i) {
    Entry& e = m_stack[i];
    if (!apply(e.kind, e.left, m_stack[i + 1].left, e.left)) return CQbFnc::retFailed;
  }
  if (m_stack[0].left.isText) return CQbFnc::retFailed;
  result = m_stack[0].left.number;
  return CQbFnc::retValue;
}

}  // namespace

// Symbols are bound by name on every calculation, so a parsed formula can be
// calculated against different variable sets.
void CQbFnc::bind(const CQbVariableSet& vars) {
  // Nodes are rewritten in place. A name that is found becomes kindVariable plus its index, and
  // any other name becomes kindSymbol; an index too large for a short kind counts as not found.
  for (int i = 0; i < m_count; ++i) {
    node& n = m_nodes[i];
    if (n.kind < kindVariable) continue;
    const int index = vars.indexOf(n.payload.text);
    n.kind = (index >= 0 && index <= SHRT_MAX - kindVariable)
                 ? static_cast<short>(kindVariable + index)
                 : static_cast<short>(kindSymbol);
  }
}

int CQbFnc::calc(HWND owner, const CQbVariableSet& vars, double& result) {
  // Zeroed first, so every failure leaves 0 as the result.
  result = 0;
  bind(vars);
  if (m_count == 0) return retNoValue;
  Calculation calculation(owner, vars);
  double value = 0;
  const int sts = calculation.run(m_nodes, m_count, value);
  // Only a value is written; retNoValue and retFailed leave the 0.
  if (sts == retValue) result = value;
  return sts;
}

int CQbFnc::calc(HWND owner, const CQbVariableSet& vars, float& result) {
  double value = 0;
  const int sts = calc(owner, vars, value);
  // The float form narrows whatever the double form left, which is 0 on failure or when there is
  // no value.
  result = static_cast<float>(value);
  return sts;
}

int CQbFnc::calcSz(HWND owner, const char* text, const CQbVariableSet& vars, double& result) {
  // Resetting first means an empty or failed text never leaves the previous formula behind to be
  // calculated.
  reset();
  result = 0;
  // A lone underscore counts as no formula, the same as a null or empty text.
  if (!text || !*text || std::strcmp(text, "_") == 0) return retNoValue;
  if (!fromSz(owner, text)) return retFailed;
  if (isEmpty()) return retNoValue;
  const int sts = calc(owner, vars, result);
  // On failure, the formula text itself is passed to fncMessage.
  if (sts < 0) fncMessage(owner, text);
  return sts;
}

int CQbFnc::calcSz(HWND owner, const char* text, const CQbVariableSet& vars, float& result) {
  double value = 0;
  const int sts = calcSz(owner, text, vars, value);
  result = static_cast<float>(value);
  return sts;
}
