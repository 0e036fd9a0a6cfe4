// Tokenizer of the formula evaluator: reads one token at a time from an
// upper-cased formula text.
#pragma once

#include <string>

struct HWND__;
typedef HWND__* HWND;

// Token kinds besides the node kinds of CQbFnc (operators, brackets,
// functions, kindText, kindNumber, kindSymbol).
enum { fncTokenEnd = 0, fncTokenError = -1 };

// Longest name token; its first 10 characters are kept in the node.
const int fncMaxSymbolLen = 28;

struct FncToken {
  short kind = fncTokenEnd;
  short precedence = 0;  // operators only
  std::string text;      // text constants (without quotes), names, numbers
};

// Reads the token at pos in the upper-cased text and moves pos past it. Too
// long constants and names are reported (owner for the box) and give
// fncTokenError.
FncToken fncNextToken(HWND owner, const char* upper, int& pos);
