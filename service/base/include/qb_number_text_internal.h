// Numbers as texts, shared by the formula evaluator and the variable sets.
#pragma once

#include <string>

// Reads a number from a text of 1 to 39 characters. Commas and full stops
// both serve as the decimal separator (product data are written in either
// convention); the text is read as a decimal floating-point number in the
// current locale, and characters after a valid beginning are ignored. False,
// with x = 0, when no number can be read (hexadecimal, INF and NAN texts and
// values out of the double range are no numbers).
bool fncReadNumber(const char* text, double& x);

// x formatted with a printf format of the C runtime taking one double, such
// as "%0.0lf" (whole number, no decimal point) or "%0.6lf".
std::string qbFormatNumber(const char* format, double x);
