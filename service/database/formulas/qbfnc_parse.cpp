// Parsing a formula text into nodes (fromSz).
#include "CQbFnc.h"

#include <cctype>
#include <cstring>
#include <string>

#include "qb_number_text_internal.h"
#include "qbfnc_message.h"
#include "qbfnc_nodes.h"
#include "qbfnc_token.h"

namespace {

// A text longer than 398 characters is refused before parsing, so 399 characters fail; openings
// nested more than 100 deep are refused as they are read.
const size_t kMaxFormulaLen = 398;
const int kMaxDepth = 100;

// Formulas are upper-cased whole, text constants included, so that names and
// keywords match in any case; then trailing control characters and blanks go.
std::string upperTrimmed(const char* text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  while (!s.empty() && s.back() >= 1 && s.back() <= 32) s.pop_back();
  return s;
}

bool isNumberText(const std::string& s) {
  // Only digits, "." and "," pass, so "1A" and "2E5" are erroneous symbols; how the separators
  // read is left to fncReadNumber.
  return s.find_first_not_of("0123456789.,") == std::string::npos;
}

}  // namespace

bool CQbFnc::fromSz(HWND owner, const char* text) {
  // The nodes are cleared first but not on failure, so a failed parse leaves the nodes read so
  // far; a null text gives an empty formula and true.
  reset();
  if (!text) return true;
  if (std::strlen(text) > kMaxFormulaLen) {
    fncMessage(owner, "Too long function");
    return false;
  }
  const std::string upper = upperTrimmed(text);
  const char* formula = upper.c_str();

  int pos = 0;
  int depth = 0;
  for (;;) {
    const FncToken token = fncNextToken(owner, formula, pos);
    if (token.kind == fncTokenEnd) break;
    if (token.kind == fncTokenError) return false;

    // What the previous node allows: "operand" covers constants, numbers and
    // symbols; an absent previous node is the start of the formula.
    const int previous = m_count > 0 ? m_nodes[m_count - 1].kind : 0;
    // A value ends with an operand or ")"; what may follow depends on it.
    const bool afterValue = fncIsOperand(previous) || previous == kindClose;
    bool wrong = false;
    int added = 0;

    if (fncIsOpening(token.kind)) {
      // "(" and functions may not follow a value, so "2 (3)" fails.
      wrong = afterValue;
      if (!wrong) {
        added = addNode(token.kind, 0, 0, nullptr, nullptr);
        if (added == 0 && ++depth > kMaxDepth) {
          fncMessage(owner, "Too many (", formula);
          return false;
        }
      }
    } else if (token.kind == kindClose) {
      // ")" needs an open bracket and a value before it, so "()" and "1 + 2)" fail.
      wrong = depth == 0 || !afterValue;
      if (!wrong) {
        added = addNode(kindClose, 0, 0, nullptr, nullptr);
        --depth;
      }
    } else if (token.kind == kindNumber) {
      wrong = afterValue;
      if (!wrong) {
        double value = 0;
        if (!isNumberText(token.text) || !fncReadNumber(token.text.c_str(), value)) {
          fncMessage(owner, "Erroneous symbol", token.text.c_str());
          return false;
        }
        added = addNode(kindNumber, 0, value, nullptr, nullptr);
      }
    } else if (token.kind == kindText) {
      // Text constants are not checked against the previous node, so "A" "B" parses and fails only
      // in the calculation.
      added = addNode(kindText, 0, 0, token.text.c_str(), nullptr);
    } else if (token.kind == kindPlus || token.kind == kindMinus) {
      // Signs may open the formula or follow "(", but not another operator, so "2 * -3" fails.
      wrong = fncIsOperator(previous);
      if (!wrong) added = addNode(token.kind, token.precedence, 0, nullptr, nullptr);
    } else if (fncIsOperator(token.kind)) {
      // Other operators may also open the formula, so "* 2" parses and fails only in the
      // calculation.
      wrong = previous != 0 && !afterValue;
      if (!wrong) added = addNode(token.kind, token.precedence, 0, nullptr, nullptr);
    } else {  // a symbol
      wrong = afterValue;
      if (!wrong) added = addNode(kindSymbol, 0, 0, nullptr, token.text.c_str());
    }

    if (wrong) {
      fncMessage(owner, "Syntax error", formula);
      return false;
    }
    if (added != 0) return false;  // out of memory, already reported
  }

  // Brackets still open at the end fail, as in "((1)".
  if (depth > 0) {
    fncMessage(owner, ") expected", formula);
    return false;
  }
  return true;
}
