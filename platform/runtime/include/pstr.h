// pstr: the runtime library's text that converts between 8-bit texts (ANSI
// code page) and UTF-16 texts.
//
// Contract
// - fromchar / fromwchar_t replace the text (NULL gives ""); tochar and
//   towchar_t answer it in either form, converted on demand, never NULL.
//   The answers stay valid until the text changes or the object goes.
// - A pstr owns its memory; copies are deep.
#pragma once

#include <wchar.h>

#include "selkar_export.h"

class SELKAR_API pstr {
 public:
  pstr();
  explicit pstr(const char* text);
  explicit pstr(const wchar_t* text);
  pstr(const pstr& other);
  pstr& operator=(const pstr& other);
  ~pstr();

  pstr& fromchar(const char* text);
  pstr& fromwchar_t(const wchar_t* text);
  const char* tochar() const;
  const wchar_t* towchar_t() const;

 private:
  void clear();
  // One form is always set; the other is made when first asked for.
  mutable char* m_narrow;
  mutable wchar_t* m_wide;
};
