// Values of a calculation and the operators and functions applied to them.
#pragma once

#include "CQbVariableSet.h"

struct HWND__;
typedef HWND__* HWND;

// A value during a calculation: a number or a text of up to 10 characters.
struct FncValue {
  bool isText = false;
  double number = 0;
  char text[CQbVariableSet::maxTextLen + 1] = {};

  static FncValue ofNumber(double x);
  static FncValue ofText(const char* s);  // cut to 10 characters
};

// Applies operator kind op to left and right into result. On failure the
// message is shown (owner for the box) and the answer is false.
bool fncApplyOperator(HWND owner, int op, const FncValue& left, const FncValue& right,
                      FncValue& result);

// Applies function kind fn (angles in degrees) to x in place; false, after
// its message, for a text argument.
bool fncApplyFunction(HWND owner, int fn, FncValue& x);
