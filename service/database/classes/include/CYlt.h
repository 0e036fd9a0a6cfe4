// CYlt: the multilingual text catalogue. Texts live in a Tilsa database of
// their own (a dictionary and a data file): one record of class "A0" per text
// id (a numeric key), one text attribute per language id 1501 to 1599, each
// stored in the attribute's charset and read as UTF-16. The record of text
// id 0 holds the 8-bit names of the languages.
//
// Contract
// - A text is looked up in the active language (1512 at construction) and,
//   when that has none, in the fallback language 1512.
// - A prompt text holds "prompt|hint": the part before the first "|" is the
//   prompt, the part up to the second "|" (or the end) the hint.
// - getText and getPrompt answer true when the text was found; outputs are
//   emptied first, and forms with a default text copy the default (and answer
//   false) when the id is 0 or the text is missing. Buffer forms cut texts to
//   fit with their terminator.
// - The window, dialog and menu operations change nothing but the text of the
//   window or item, and only when the text was found (setWndHeader sets the
//   prefix alone otherwise). They work on an unopened catalogue too, which
//   finds nothing.
// - File names given without a folder (no backslash) are taken from the
//   catalogue folder set with Ylt_setBinFolder (process-wide, empty at load,
//   at most 299 characters; a longer folder is refused).
// - Texts can be read without openDiskfile (each look-up then opens and
//   closes the data file); openDiskfile / closeDiskfile keep a quick read open
//   across many look-ups and nest.
// - The engine's status of the last database operation stays in qb().
// - Nothing throws.
#pragma once

#include <cstddef>

#include "CTilsa.h"
#include "KelvZanExport.h"
#include "win32_fwd.h"

class CWsz;

#pragma pack(push, 4)

class KZS_API CYlt {
 public:
  // One dialog item and the text id of its text.
  struct idPairType {
    long itemId;
    long textId;
  };

  CYlt();
  CYlt(const CYlt& other);  // an empty catalogue: nothing is copied
  ~CYlt();

  bool init(const wchar_t* ddqPath, const wchar_t* dataPath);
  bool ok() const;
  CTilsa& qb();

  bool openDiskfile();
  void closeDiskfile();

  short activeLanguageId() const;
  bool setActiveLanguage(short languageId);          // 1501 to 1599
  bool setActiveLanguage(const char* languageName);  // by the names of text id 0, ignoring case

  bool fetchTextObject(long textId);
  bool getCurrentTextInLng(short languageId, CWsz& text);

  bool getText(long textId, wchar_t* text, int size);
  bool getText(long textId, CWsz& text);
  bool getText(long textId, wchar_t* text, int size, const wchar_t* defaultText);
  bool getText(long textId, CWsz& text, const wchar_t* defaultText);

  bool getPrompt(long textId, CWsz& prompt, CWsz& hint);
  bool getPrompt(long textId, CWsz& prompt, CWsz& hint, const wchar_t* defaultText);
  // prompt holds at least 199 characters (cut to 197), hint at least 99 (cut to 97).
  bool getPrompt(long textId, wchar_t* prompt, wchar_t* hint, const wchar_t* defaultText = nullptr);

  bool setWndHeader(HWND window, const wchar_t* prefix, long textId);
  bool setDlgItemText(HWND dialog, int itemId, long textId);
  bool setDlgItemTexts(HWND dialog, const idPairType* pairs, int count);
  bool setMenuItemText(HMENU menu, UINT commandId, long textId);
  bool setSubMenuText(HMENU menu, int position, long textId);
  bool setSubSubMenuText(HMENU menu, int position, int subPosition, long textId);

 private:
  struct Layout;

  CYlt& operator=(const CYlt&) = delete;
  // The text in the active or the fallback language; false when not found.
  bool lookUp(long textId, CWsz& text);

  bool m_ok;
  short m_openCount;
  short m_activeLanguage;
  short m_fallbackLanguage;
  CTilsa m_db;
};

// Flag, open count, the two languages, then the database, 4-byte packed.
struct CYlt::Layout {
  static_assert(offsetof(CYlt, m_ok) == 0, "ok flag first");
  static_assert(offsetof(CYlt, m_openCount) == 2, "then the open count");
  static_assert(offsetof(CYlt, m_activeLanguage) == 4, "then the active language");
  static_assert(offsetof(CYlt, m_fallbackLanguage) == 6, "then the fallback language");
  static_assert(offsetof(CYlt, m_db) == 8, "then the database");
  static_assert(sizeof(CYlt) == 8 + sizeof(CTilsa), "CYlt layout (4-byte packing)");
  static_assert(sizeof(idPairType) == 8, "two 32-bit ids");
};

// Sets the catalogue folder for files given without a folder.
KZS_API void Ylt_setBinFolder(const wchar_t* folder);

#pragma pack(pop)
