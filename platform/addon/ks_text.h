// Small text helpers of the add-on: case-insensitive comparison, trimming,
// number texts and UTF-8 conversion.
#pragma once

#include <string>

bool ksSameText(const std::wstring& a, const std::wstring& b);            // case-insensitive
bool ksStartsWith(const std::wstring& text, const std::wstring& prefix);  // case-insensitive
std::wstring ksTrim(const std::wstring& text);
std::wstring ksFormat(const wchar_t* format, ...);
// The three numbers of a point or vector as "%f %f %f".
std::wstring ksTriple(double x, double y, double z);
// Reads up to three numbers separated by blanks; false when fewer than
// three are numbers.
bool ksParseTriple(const std::wstring& text, double& x, double& y, double& z);
// A whole decimal number that fills the text; false otherwise.
bool ksParseInt(const std::wstring& text, int& value);
std::string ksToUtf8(const std::wstring& text);
std::wstring ksFromUtf8(const std::string& text);
