// Evaluating a formula to a number or, for joined texts, to a text.
#include "CQbFnc.h"

#include <cstring>
#include <string>

#include "qb_number_text_internal.h"
#include "qbfnc_nodes.h"

namespace {
// Room for any value text of a variable; the joined result is 10 at most.
const int kValueTextSize = 400;
}  // namespace

// Text mode applies when the formula only joins pieces with "+" and at least
// one piece is a text: a constant or a variable of the text type.
bool CQbFnc::isTextFormula(const CQbVariableSet& vars) const {
  bool hasText = false;
  for (int i = 0; i < m_count; ++i) {
    const int kind = m_nodes[i].kind;
    if (kind == kindText) {
      hasText = true;
    } else if (kind >= kindVariable) {
      const int bound = fncBoundIndex(m_nodes[i], vars);
      if (bound >= 0 && vars.typeAt(bound) == 1) hasText = true;
    } else if (kind != kindNumber && kind != kindPlus) {
      return false;
    }
  }
  return hasText;
}

int CQbFnc::joinText(const CQbVariableSet& vars, CQbVariableSet::valueType& value) const {
  std::string joined;
  for (int i = 0; i < m_count; ++i) {
    const node& n = m_nodes[i];
    std::string piece;
    if (n.kind == kindText) {
      piece = n.payload.text;
    } else if (n.kind == kindNumber) {
      piece = qbFormatNumber("%0.0lf", n.payload.value);
    } else if (n.kind >= kindVariable) {
      const int bound = fncBoundIndex(n, vars);
      if (bound < 0) {
        if (n.payload.text[0] != '$') piece = "0";
      } else {
        char text[kValueTextSize];
        if (vars.getValueAt(bound, text, kValueTextSize) < 0) return retFailed;
        piece = text;
      }
    }
    if (!piece.empty() && joined.size() + piece.size() > CQbVariableSet::maxTextLen) {
      return retFailed;
    }
    joined += piece;
  }
  std::memcpy(value.text, joined.c_str(), joined.size() + 1);
  return retValue;
}

int CQbFnc::evaluate(HWND owner, const CQbVariableSet& vars, CQbVariableSet::valueType& value,
                     int& type) {
  std::memset(&value, 0, sizeof value);
  bind(vars);
  if (isTextFormula(vars)) {
    type = 1;
    return joinText(vars, value);
  }
  type = 0;
  double result = 0;
  const int sts = calc(owner, vars, result);
  value.number = result;
  return sts;
}
