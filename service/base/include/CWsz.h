// CWsz and CWszArray: the service library's owning UTF-16 text and owning list of texts.
//
// Contract
// - CWsz owns one heap buffer of UTF-16 code units holding a zero-terminated text. After every
//   operation the buffer exists, is terminated and holds at least one unit; only when even a
//   one-unit buffer cannot be allocated is there no buffer (bufLen() 0), and every reader then
//   sees the empty text. A copy always gets a buffer of its own.
// - Buffers grow to exactly the needed length (no growth step). Copying allocates length + 1
//   units (8-bit text: byte length + 4); appending resizes to the joined length + 1 only when
//   the text does not fit.
// - Nothing throws. Failures show as a result (false, an empty text, -1); exhausted memory
//   leaves the empty text. Indexes outside the text or list are never an error: readers give
//   0, the empty text or -1, writers answer false.
// - Two case rules: cmp/ncmp are ordinal; icmp/incmp, ifind, upr and lwr follow the user's
//   Windows locale. CWszArray::sort and ifind fold only the letters A to Z.
// - Formatting (cpyFmt, catFmt) follows the Windows C runtime: "%s" takes a wide text, "%hd" a
//   16-bit integer, "%f" a double. At most 511 code units result.
// - 8-bit texts are converted with the Windows code pages (charset pages 1250 to 1257, UTF-8
//   65001, and the process's ANSI page for the char* members without a code page).
// - CWszArray owns one heap copy per item; wszAt/getAt copy out or point into the list, the
//   pointer being valid until the item changes.
#pragma once

#include <cstddef>

#include "KelvZanExport.h"

#pragma pack(push, 4)

class KZS_API CWsz {
 public:
  CWsz();
  CWsz(const CWsz& other);
  CWsz(const wchar_t* text);
  CWsz(const char* text, int codePage);
  ~CWsz();

  // Access. wsz() never returns null.
  const wchar_t* wsz() const;
  operator const wchar_t*() const;
  wchar_t* pBuf();  // the buffer itself; may be written through within bufLen()
  int len() const;
  int bufLen() const;
  wchar_t chrAt(int i) const;  // any cell of the allocation, 0 outside
  wchar_t operator[](int i) const;
  bool setChrAt(int i, wchar_t c);  // the text stays terminated even in the last cell

  // Setting, appending and formatting; each returns the string itself.
  const CWsz& cpy(const wchar_t* text);
  const CWsz& cpy(const CWsz& other);
  const CWsz& cpy(const char* text, int codePage);
  const CWsz& ncpy(const wchar_t* text, int n);
  const CWsz& ncpy(const CWsz& other, int n);
  const CWsz& operator=(const wchar_t* text);
  const CWsz& operator=(const CWsz& other);
  const CWsz& operator=(const char* text);  // ANSI code page
  const CWsz& operator=(wchar_t c);
  const CWsz& operator=(int value);     // "%d"
  const CWsz& operator=(float value);   // "%0.0f": nearest whole number, no decimal point
  const CWsz& operator=(double value);  // "%0.0lf"
  const CWsz& cpyFmt(const wchar_t* format, ...);  // empty when longer than 511 or bad format
  const CWsz& cat(const wchar_t* text);
  const CWsz& cat(const CWsz& other);
  const CWsz& cat(const char* text);  // ANSI code page
  const CWsz& cat(wchar_t c);
  const CWsz& cat(int value, int width);                   // "%*d"
  const CWsz& cat(float value, int width, int decimals);   // "%*.*f"
  const CWsz& cat(double value, int width, int decimals);  // "%*.*lf"
  const CWsz& operator+=(const wchar_t* text);
  const CWsz& operator+=(const CWsz& other);
  const CWsz& operator+=(const char* text);
  const CWsz& operator+=(wchar_t c);
  const CWsz& operator+=(int value);
  const CWsz& operator+=(float value);
  const CWsz& operator+=(double value);
  const CWsz& catFmt(const wchar_t* format, ...);  // unchanged when longer than 511 or bad format
  const CWsz& reset();
  bool setLen(int n);     // cut, or pad with spaces; allocated size n + 1
  bool setBufLen(int n);  // a new zeroed buffer of max(n, 1) units: the text becomes empty

  // Comparing and searching. cmp/icmp/incmp answer -1, 0 or 1; ncmp the difference of the
  // first differing code units.
  int cmp(const CWsz& other) const;
  int cmp(const wchar_t* text) const;
  int ncmp(const CWsz& other, int n) const;
  int ncmp(const wchar_t* text, int n) const;
  int icmp(const CWsz& other) const;
  int icmp(const wchar_t* text) const;
  int incmp(const CWsz& other, int n) const;
  int incmp(const wchar_t* text, int n) const;
  bool find(wchar_t c) const;
  bool find(wchar_t c, int& pos) const;
  bool find(const wchar_t* text) const;
  bool find(const wchar_t* text, int& pos) const;
  bool find(const CWsz& text) const;
  bool find(const CWsz& text, int& pos) const;
  bool ifind(wchar_t c) const;
  bool ifind(wchar_t c, int& pos) const;
  bool ifind(const wchar_t* text) const;
  bool ifind(const wchar_t* text, int& pos) const;
  bool ifind(const CWsz& text) const;
  bool ifind(const CWsz& text, int& pos) const;

  // Reshaping.
  void upr();
  void lwr();
  void killSpaces(bool leading, bool trailing);  // U+0020 only
  void trim(bool leading, bool trailing);        // every code unit up to U+0020
  void replaceCharacters(wchar_t from, wchar_t to);
  CWsz subStr(int start, int count) const;
  CWsz subStr(int start) const;

  // Columns of a separator-delimited text, numbered from 0.
  bool getColumn(CWsz& out, wchar_t separator, int index) const;
  void updateColumn(const wchar_t* text, wchar_t separator, int index);

  // Paths: only the backslash separates folders; the colon ends a drive.
  CWsz dirNameFromFullPath() const;
  CWsz fileFirstNameFromFullPath() const;
  CWsz shortPathNameFromFullPath() const;
  void setFileNameExtension(const wchar_t* ext);  // ext without the dot
  void setFileNameExtension(const CWsz& ext);

  // Output.
  bool toClipboard() const;
  // Converts into the caller's buffer of size bytes, always terminated; returns buffer.
  char* toMultiByte(char* buffer, int size, int codePage) const;
  char* toAnsi(char* buffer, int size) const;
  char* toUtf8(char* buffer, int size) const;

 private:
  struct Layout;

  void makeEmpty();
  void adopt(wchar_t* text, int units);
  bool growTo(int units);
  void appendUnits(const wchar_t* text, int n);

  int m_bufLen;     // allocated code units, terminator included
  wchar_t* m_text;  // null only when not even one unit could be allocated
};

class KZS_API CWszArray {
 public:
  CWszArray();
  CWszArray(const CWszArray& other);
  ~CWszArray();
  CWszArray& operator=(const CWszArray& other);

  void reset();
  int length() const;
  const wchar_t* wszAt(int index) const;  // static empty text outside the list
  // Copies item index into buffer (bufferBytes bytes), cut to bufferBytes / 2 - 1 units.
  bool getAt(int index, wchar_t* buffer, int bufferBytes) const;
  bool insertAt(int index, const wchar_t* text);  // index >= count or < 0 appends
  bool append(const wchar_t* text);
  bool append(const CWszArray& other);
  bool updateAt(int index, const wchar_t* text);
  bool deleteAt(int index);
  void sort();  // ascending, letters A to Z folded
  int find(const wchar_t* text) const;
  int ifind(const wchar_t* text) const;  // letters A to Z folded
  bool isEqualTo(const CWszArray& other) const;
  // One item per line; lines longer than lineSize - 1 units are wrapped. At most 10,000 lines.
  bool parseMemo(const wchar_t* text, int lineSize);
  // Items joined by "\r\n" into out (outBytes bytes); false when they do not all fit.
  bool writeMemo(wchar_t* out, int outBytes) const;

 private:
  struct Layout;

  int m_count;
  wchar_t** m_items;  // exactly m_count entries, null when empty
};

struct CWsz::Layout {
  static_assert(offsetof(CWsz, m_bufLen) == 0, "allocated size first");
  static_assert(offsetof(CWsz, m_text) == 4, "text pointer right after the 32-bit size");
  static_assert(sizeof(CWsz) == 4 + sizeof(void*), "CWsz layout");
};

struct CWszArray::Layout {
  static_assert(offsetof(CWszArray, m_count) == 0, "count first");
  static_assert(offsetof(CWszArray, m_items) == 4, "item pointer right after the count");
  static_assert(sizeof(CWszArray) == 4 + sizeof(void*), "CWszArray layout");
};

#pragma pack(pop)
