// Text catalogue of the runtime library: the program's user-visible texts by
// number, in the languages 1501 to 1599 (1510 Finnish, 1511 Swedish, 1512
// English), read from a catalogue in the Tilsa engine's formats.
//
// Catalogue files: a data dictionary (.ddq) with a numeric key and a data
// file (the radiator program's "Varno_Text.ddq" and "Varno_Text.db"); one
// record of class "A0" per text id (the 4-byte number as object id), one
// text attribute per language, its id the language id.
//
// Contract
// - TextAPI_OpenCatalogue answers a handle above 0, or 0 when either file is
//   missing or is no catalogue. TextAPI_CloseCatalogue frees it (0; -1 for a
//   handle that names no catalogue). A new catalogue reads the language 1512
//   with the fall-back on.
// - TextAPI_SetMode(handle, option, value), 0 or -1 (bad handle, option or
//   value):
//     TEXTAPI_MODE_MISSING (0): the value is a set of bits:
//       TEXTAPI_FALLBACK (2)  a text missing in the language is taken from
//                             the fall-back language 1512;
//       TEXTAPI_MARK (1)      a text still missing reads "#<id>" (else "").
//     TEXTAPI_MODE_LANGUAGE (1): the current language: a language id 1501
//       to 1599, or TEXTAPI_USER_LANGUAGE (3) for the Windows user's
//       interface language (Finnish 1510, Swedish 1511, any other 1512).
// - TextAPI_Str gives the text of an id in the current language,
//   TextAPI_StrInLanguage and TextAPI_StrInLanguageEx in the given language
//   (a language outside 1501 to 1599 reads 1512). 8-bit texts are in the
//   ANSI code page. The answer is never NULL: an unknown handle or id gives
//   "" (or the "#<id>" mark). The text stays valid until 8 further look-ups
//   of the same catalogue or its close: copy it at once.
// - TextAPI_GetQBCharset(language) answers the engine's charset id (0 to 8,
//   ddq.h) in which product texts of that language are stored.
#pragma once

#include <wchar.h>

#include "selkar_export.h"

enum {
  TEXTAPI_MODE_MISSING = 0,
  TEXTAPI_MODE_LANGUAGE = 1,

  TEXTAPI_MARK = 1,
  TEXTAPI_FALLBACK = 2,

  TEXTAPI_USER_LANGUAGE = 3,

  TEXTAPI_LANGUAGE_FINNISH = 1510,
  TEXTAPI_LANGUAGE_SWEDISH = 1511,
  TEXTAPI_LANGUAGE_ENGLISH = 1512,
  TEXTAPI_LANGUAGE_FALLBACK = 1512
};

SELKAR_CAPI int TextAPI_OpenCatalogue(const char* databasePath, const char* dictionaryPath);
SELKAR_CAPI int TextAPI_CloseCatalogue(int handle);
SELKAR_CAPI int TextAPI_SetMode(int handle, int option, int value);
SELKAR_CAPI const char* TextAPI_Str(int handle, long id);
SELKAR_CAPI const char* TextAPI_StrInLanguage(int handle, int language, long id);
SELKAR_CAPI const wchar_t* TextAPI_StrInLanguageEx(int handle, int language, long id);
SELKAR_CAPI int TextAPI_GetQBCharset(int language);
