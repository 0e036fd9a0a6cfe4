// Inner steps of the formula evaluator, shared by its files and tests.
#pragma once

#include "qm_formula.h"

// Token codes besides the node codes.
enum {
  QM_TOKEN_END = -99,     // end of the text
  QM_TOKEN_ERROR = -999,  // a too long constant or symbol (reported)
  QM_TOKEN_NAME = 1000    // a name (becomes a QM_FNC_SYMBOL node)
};

enum { QM_TOKEN_MAX = 28 };  // characters of a symbol token

struct qm_token {
  int code = QM_TOKEN_END;
  short priority = 0;                // binary operators only
  char text[QM_TOKEN_MAX + 1] = {};  // the token's characters
};

// The next token of an upper-cased text from pos; answers the position after
// it.
const char* qm_fnc_tokenize(const char* pos, qm_token* token);
// Appends one node (the array grows by exactly one); -1 after reporting
// "Out of memory in function initialization" with the list emptied.
int qm_fnc_add_node(qm_formula_slot* formula, const qm_formula_node& node);
// The index of name in the table, or -1 after reporting "Unknown parameter".
int qm_fnc_symbol_index(HWND owner, const qm_value_table* table, const char* name);
// result := left op right; 0, or -1 after reporting why.
int qm_fnc_binary_op(HWND owner, const qm_fnc_value& left, int op, const qm_fnc_value& right,
                     qm_fnc_value* result);
// x := function(x) for the codes 102 to 109; 0, or -1 after reporting.
int qm_fnc_apply_function(HWND owner, int function, qm_fnc_value* x);
// The printed form of an operator, bracket or function code; null for others.
const char* qm_fnc_operator_text(int code);

// Kinds of node, as the compile and calculation steps tell them apart.
inline bool qm_fnc_is_operand(int code) { return code >= QM_FNC_TEXT; }
inline bool qm_fnc_is_opening(int code) { return code >= 101 && code <= 190; }
inline bool qm_fnc_is_binary(int code) { return code >= QM_FNC_AND && code <= QM_FNC_POWER; }
// Case-insensitive comparison over the letters a to z.
int qm_fnc_compare_nocase(const char* a, const char* b);

qm_fnc_value qm_fnc_number(double x);
