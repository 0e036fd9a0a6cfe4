// Binding formulas to a value table and calculating them.
#include <cstring>

#include "qm_fnc_internal.h"

namespace {

// The stack holds at most this many entries: binary operators still waiting for their right
// operand, plus the open brackets and functions.
const int kMaxPending = 100;  // the calculation stack is fixed: nothing allocates

// A sign ("-" or "+" with no left operand) is an entry 0 - x of the priority
// of "*", "/" and "\": it binds tighter than the binary + and - and the
// comparisons, looser than "^". So -2^2 is -4 and -7\2 is (-7)\2 = -4, while
// for every other operator this gives what a sign of priority 30 gives.
const short kSignPriority = 40;

// One pending step: an operator, or a bracket or function opening, together with the left operand
// it waits to combine.
struct Entry {
  int code;        // a binary operator or an opening code
  short priority;  // binary operators only
  qm_fnc_value left;
};

// Evaluates a compiled node sequence in one pass by operator priority. operand_ holds the current
// value and hasOperand_ whether one has just been read. Operands and operators have to alternate,
// and a step that breaks this reports a syntax error.
class Calculation {
 public:
  Calculation(HWND owner, const qm_value_table* table) : owner_(owner), table_(table) {}

  // 0, -1 (reported), or -2 for a symbol bound outside the table.
  int step(const qm_formula_node& node) {
    // The limit is checked before every node, so a node that finds all kMaxPending entries taken
    // fails, even a closing bracket.
    if (pending_ == kMaxPending) {
      qm_fnc_report(nullptr, "Calculation fnc - too many (..) level", "");
      return -1;
    }
    if (qm_fnc_is_operand(node.code)) return operand(node);
    // A bracket or function must not directly follow an operand; its entry waits at the bottom for
    // the matching close.
    if (qm_fnc_is_opening(node.code)) {
      if (hasOperand_) return fail("Calculation fnc - error before (");
      stack_[pending_++] = Entry{node.code, 0, qm_fnc_number(0)};
      return 0;
    }
    if (node.code == QM_FNC_CLOSE) return close();
    if (qm_fnc_is_binary(node.code)) return binary(node.code, node.v.priority);
    return -1;  // no node of the compiler has another code
  }

  // 0 a number, 1 no value, -1 a text or a failure.
  int finish(double* out) {
    // Folds from the top down. The top entry takes the last operand, and each lower entry takes
    // the result of the entry above. For example, 1+2*3 leaves [1 +][2 *] with operand 3, which
    // gives 6 and then 7.
    qm_fnc_value result = operand_;
    if (pending_ > 0) {
      Entry& top = stack_[pending_ - 1];
      if (hasOperand_ && apply(top.left, top.code, operand_, &top.left) != 0) return -1;
      for (int i = pending_ - 2; i >= 0; --i) {
        if (apply(stack_[i].left, stack_[i].code, stack_[i + 1].left, &stack_[i].left) != 0) {
          return -1;
        }
      }
      result = stack_[0].left;
    } else if (!hasOperand_) {
      return 1;
    }
    // A text result gives -1, and a value that was never set gives 1 (no value).
    if (result.kind == QM_VALUE_TEXT) return -1;
    if (!result.set) return 1;
    *out = result.v.number;
    return 0;
  }

 private:
  int fail(const char* message) {
    qm_fnc_report(owner_, message, "");
    return -1;
  }

  int apply(const qm_fnc_value& l, int op, const qm_fnc_value& r, qm_fnc_value* out) {
    return qm_fnc_binary_op(owner_, l, op, r, out);
  }

  int operand(const qm_formula_node& node) {
    // Two operands in a row are a syntax error.
    if (hasOperand_) return fail("Calculation fnc - syntax error 1");
    if (node.code == QM_FNC_TEXT) {
      operand_ = qm_fnc_value{};
      operand_.kind = QM_VALUE_TEXT;
      operand_.set = 1;
      std::memcpy(operand_.v.text, node.v.text, sizeof operand_.v.text);
      // The text is cut at QM_NAME_LEN, whatever the node holds.
      operand_.v.text[QM_NAME_LEN] = '\0';
    } else if (node.code == QM_FNC_NUMBER) {
      operand_ = qm_fnc_number(node.v.number);
    } else {
      // A bound node's code minus QM_FNC_BOUND is its index in the table. A missing table or an
      // index beyond count gives -2.
      const int i = node.code - QM_FNC_BOUND;
      if (!table_ || !table_->values || i >= table_->count) return -2;  // the table changed
      // The bytes are copied from the table entry's kind field onward, sizeof operand_ of them.
      std::memcpy(&operand_, &table_->values[i].kind, sizeof operand_);
    }
    hasOperand_ = true;
    return 0;
  }

  int binary(int op, short p) {
    // At the bottom, or just after an opening, an operand is pushed with the operator. A leading +
    // or - with no operand becomes the sign entry 0 - x, and any other operator without an operand
    // is an error.
    if (pending_ == 0 || qm_fnc_is_opening(stack_[pending_ - 1].code)) {
      if (hasOperand_) {
        stack_[pending_++] = Entry{op, p, operand_};
      } else if (op == QM_FNC_PLUS || op == QM_FNC_MINUS) {
        stack_[pending_++] = Entry{op, kSignPriority, qm_fnc_number(0)};
      } else {
        return fail("Calculation fnc - syntax error 2");
      }
      hasOperand_ = false;
      return 0;
    }
    if (!hasOperand_) return fail("Calculation fnc - syntax error 3");
    Entry& top = stack_[pending_ - 1];
    // A tighter new operator waits above the top. Otherwise the top is applied now, which makes
    // operators of equal priority go left to right, and the top takes the new operator.
    if (top.priority < p) {
      stack_[pending_++] = Entry{op, p, operand_};
    } else {
      if (apply(top.left, top.code, operand_, &top.left) != 0) return -1;
      const bool higher = top.priority > p;
      top.code = op;
      top.priority = p;
      // Fold finished operators below the top that bind at least as tightly.
      while (higher && pending_ >= 2) {
        Entry& below = stack_[pending_ - 2];
        const Entry& above = stack_[pending_ - 1];
        if (!qm_fnc_is_binary(below.code) || below.priority < p) break;
        if (apply(below.left, below.code, above.left, &below.left) != 0) return -1;
        below.code = above.code;
        below.priority = above.priority;
        --pending_;
      }
    }
    hasOperand_ = false;
    return 0;
  }

  int close() {
    // A close needs an operand and something pending; it folds binary entries into operand_ until
    // it reaches the opening.
    if (!hasOperand_ || pending_ == 0) return fail("Calculation fnc - erroneous )");
    while (qm_fnc_is_binary(stack_[pending_ - 1].code)) {
      // Reaching the bottom entry without meeting an opening means the close has no matching
      // bracket.
      if (pending_ == 1) return fail("Calculation fnc - erroneous )");
      const Entry& top = stack_[pending_ - 1];
      if (apply(top.left, top.code, operand_, &operand_) != 0) return -1;
      --pending_;
    }
    const int opening = stack_[--pending_].code;
    // A plain bracket passes its value through, while a function opening applies its function. In
    // both cases hasOperand_ stays true, so the result counts as an operand.
    if (opening != QM_FNC_OPEN && qm_fnc_apply_function(owner_, opening, &operand_) != 0) {
      return -1;
    }
    return 0;
  }

  HWND owner_;
  const qm_value_table* table_;
  qm_fnc_value operand_ = qm_fnc_number(0);
  bool hasOperand_ = false;
  Entry stack_[kMaxPending];
  int pending_ = 0;
};

}  // namespace

// A negative index is reported as an unknown parameter and passed on to the caller.
int qm_fnc_symbol_index(HWND owner, const qm_value_table* table, const char* name) {
  const int i = qm_param_find(table, name);
  if (i < 0) qm_fnc_report(owner, "Unknown parameter", name);
  return i;
}

// Each node whose code is QM_FNC_BOUND or more holds a parameter name, which is replaced by
// QM_FNC_BOUND plus its table index. At the first unknown name, that node becomes QM_FNC_SYMBOL
// and -1 is returned; nodes bound before it stay bound, and nodes after it are not looked at.
int qm_fnc_precompile(HWND owner, qm_formula_slot* formula, const qm_value_table* table) {
  if (!formula) return -1;
  for (int n = 0; n < formula->count; ++n) {
    qm_formula_node& node = formula->nodes[n];
    if (node.code < QM_FNC_BOUND) continue;
    node.v.text[QM_NAME_LEN] = '\0';
    const int i = qm_fnc_symbol_index(owner, table, node.v.text);
    if (i < 0) {
      node.code = QM_FNC_SYMBOL;
      return -1;
    }
    node.code = static_cast<short>(QM_FNC_BOUND + i);
  }
  return 0;
}

// Returns 0 with the number in *out, 1 when there is no value, -1 on a failure and -2 when the
// formula is not precompiled. *out is set to 0 first and is overwritten only on 0.
int qm_fnc_calc(HWND owner, const qm_formula_slot* formula, const qm_value_table* table,
                double* out) {
  double dummy = 0;
  if (!out) out = &dummy;
  *out = 0;
  if (!formula || formula->count <= 0 || !formula->nodes) return 1;
  // Any node still marked QM_FNC_SYMBOL stops the calculation before it starts.
  for (int n = 0; n < formula->count; ++n) {
    if (formula->nodes[n].code == QM_FNC_SYMBOL) {
      qm_fnc_report(owner, "Calculation function is not precompiled", "");
      return -2;
    }
  }
  Calculation calc(owner, table);
  for (int n = 0; n < formula->count; ++n) {
    const int sts = calc.step(formula->nodes[n]);
    // An index beyond the table, found while calculating, is reported the same way as a formula
    // that was never precompiled.
    if (sts == -2) {
      qm_fnc_report(owner, "Calculation function is not precompiled", "");
      return -2;
    }
    if (sts != 0) return -1;
  }
  double value = 0;
  const int sts = calc.finish(&value);
  if (sts == 0) *out = value;
  return sts;
}
