// CQbFnc: the formula evaluator. A formula text is parsed once into nodes and
// then calculated (or evaluated to a number or a text) against a
// CQbVariableSet of named number and text variables.
//
// Contract
// - Language: numbers (comma or full stop as decimal separator), text
//   constants "..." of up to 10 characters, variable names (first 10
//   characters significant, case ignored), + - * / \ (whole-number division,
//   downwards) ^, comparisons < <= > >= = <> with a tolerance of 1e-6, & AND
//   | OR, brackets, and the functions SIN( COS( TAN( ASN( ACS( ATN( SQR(
//   INT( with angles in degrees. Every operator is left-associative; a sign
//   binds like the two-operand + and -.
// - Results: fromSz and toSz answer true on success. calc, calcSz and
//   evaluate answer a retSts: 0 a value, 1 no value (empty formula), -1
//   failure; on failure the result is 0 (evaluate: a zeroed value).
// - Errors are reported in message boxes captioned "Pemlox Function
//   Evaluator", only while both the evaluator's warning mode
//   (setWarningMode, off at load) and the engine's warning mode are on.
// - The formula owns its nodes; copies get their own. Nothing throws.
// - calc and evaluate bind the symbols to the given set by name each time, so
//   one parsed formula serves any number of variable sets.
#pragma once

#include "KelvZanExport.h"
#include "CQbVariableSet.h"

#include <stddef.h>

#include "win32_fwd.h"

class CChBuffer;

#pragma pack(push, 4)

class KZS_API CQbFnc {
 public:
  enum retSts { retFailed = -1, retValue = 0, retNoValue = 1 };

  // Node kinds (see the text forms in toSz).
  enum {
    kindAnd = 11,
    kindOr = 12,
    kindLess = 21,
    kindLessEqual = 22,
    kindGreater = 23,
    kindGreaterEqual = 24,
    kindEqual = 25,
    kindNotEqual = 26,
    kindPlus = 41,
    kindMinus = 42,
    kindTimes = 51,
    kindDivide = 52,
    kindWholeDivide = 53,
    kindPower = 61,
    kindOpen = 101,
    kindSin = 102,
    kindCos = 103,
    kindTan = 104,
    kindAsn = 105,
    kindAcs = 106,
    kindAtn = 107,
    kindSqr = 108,
    kindInt = 109,
    kindClose = 199,
    kindText = 998,
    kindNumber = 999,
    kindVariable = 1000,  // 1000 + i: bound to variable i of the last set
    kindSymbol = 1999     // a symbol not bound to a variable
  };

  // One token of the parsed formula.
  struct node {
    short kind;
    union {
      char text[CQbVariableSet::maxTextLen + 1];  // text constants, symbols
      short precedence;                           // operators
      double value;                               // numbers; 0 otherwise
    } payload;
  };

  CQbFnc();
  CQbFnc(const CQbFnc& other);
  CQbFnc& operator=(const CQbFnc& other);
  ~CQbFnc();

  void copyFrom(const CQbFnc& other);
  void reset();
  bool isEmpty() const;

  bool fromSz(HWND owner, const char* text);
  int calc(HWND owner, const CQbVariableSet& vars, double& result);
  int calc(HWND owner, const CQbVariableSet& vars, float& result);
  int calcSz(HWND owner, const char* text, const CQbVariableSet& vars, double& result);
  int calcSz(HWND owner, const char* text, const CQbVariableSet& vars, float& result);
  // A number (type 0) or a text (type 1) result.
  int evaluate(HWND owner, const CQbVariableSet& vars, CQbVariableSet::valueType& value, int& type);

  bool toSz(char* out, int size) const;
  bool toSz(CChBuffer& out) const;

  static bool isReservedName(const char* name);
  static void setWarningMode(bool on);

 protected:
  // Appends a node; 0, or -2 (formula emptied) when out of memory.
  int addNode(short kind, short precedence, double value, const char* text, const char* name);

 private:
  void bind(const CQbVariableSet& vars);
  bool isTextFormula(const CQbVariableSet& vars) const;
  int joinText(const CQbVariableSet& vars, CQbVariableSet::valueType& value) const;

  short m_count;
  node* m_nodes;
};

static_assert(sizeof(CQbFnc::node) == 16, "kind, then an 11-byte payload on a 4-byte boundary");
static_assert(sizeof(CQbFnc) == 4 + sizeof(void*), "count then nodes");

#pragma pack(pop)
