// CByteBuffer and CChBuffer: the service library's byte buffer and owning 8-bit text.
//
// Contract
// - CByteBuffer holds data, an allocated length, a used length and an item size (1 after
//   construction). It releases its data only while the allocated length is above 0: data held
//   with an allocated length of 0 belongs to someone else and is never freed here.
// - Both buffers grow to exactly the needed length; there is no growth step.
// - Nothing throws. Out of memory: alloc, set and append answer null and leave the buffer
//   empty; reAlloc leaves it empty and answers null; the text buffer answers false, empty.
// - readHex answers false (buffer empty) when the text holds a character that is not a
//   hexadecimal digit: a bad text is never reported as read.
// - readFile reads a whole file (at most 2,147,483,637 bytes) in one go; an empty or unreadable
//   file answers false and leaves the buffer empty.
// - CChBuffer holds a heap copy of a zero-terminated 8-bit text in whatever code page its
//   writer chose, or null for the empty text; text() never returns null.
#pragma once

#include <cstddef>

#include "KelvZanExport.h"

#pragma pack(push, 4)

class KZS_API CChBuffer {
 public:
  CChBuffer();
  CChBuffer(const CChBuffer& other);
  ~CChBuffer();
  CChBuffer& operator=(const CChBuffer& other);

  void reset();
  const char* text() const;  // a static empty text when null
  operator const char*() const;
  int length() const;
  bool setText(const char* text);     // null or empty: null text and true
  bool appendText(const char* text);  // null or empty: unchanged and true
  char* alloc(long n);                // n + 1 zeroed bytes for n > 0; null otherwise
  // The UTF-16 text converted to codePage; null or empty text gives the null text and true.
  bool setMultibyteOf(const wchar_t* text, int codePage);

 private:
  struct Layout;

  char* m_text;
};

class KZS_API CByteBuffer {
 public:
  CByteBuffer();
  CByteBuffer(const CByteBuffer& other);  // copies the used bytes; the item size stays 1
  ~CByteBuffer();
  CByteBuffer& operator=(const CByteBuffer& other);  // takes the item size too

  void reset();
  void copyFrom(const CByteBuffer& other);
  unsigned char* alloc(long n, bool zero);
  unsigned char* reAlloc(long n, bool zeroNew);
  unsigned char* set(const void* p, long n);
  unsigned char* append(const void* p, long n);
  void setDataLen(long n);  // capped at the allocated length; negative gives 0

  unsigned char* data() const;
  operator unsigned char*();
  operator const unsigned char*() const;
  unsigned char* dataAt(int i) const;  // null outside the used bytes
  long dataLen() const;
  long allocLen() const;
  short itemSize() const;
  void setItemSize(short size);
  long nItems() const;

  bool isEqualTo(const CByteBuffer& other) const;
  bool writeHex(CChBuffer& out) const;  // two upper-case hex digits per used byte
  bool readHex(const char* hex);        // false for any non-hex character
  bool readFile(const wchar_t* path);

 private:
  struct Layout;

  unsigned char* m_data;
  long m_allocLen;
  long m_dataLen;
  short m_itemSize;
};

struct CChBuffer::Layout {
  static_assert(offsetof(CChBuffer, m_text) == 0, "one text pointer");
  static_assert(sizeof(CChBuffer) == sizeof(void*), "CChBuffer layout");
};

struct CByteBuffer::Layout {
  static constexpr size_t P = sizeof(void*);
  static_assert(offsetof(CByteBuffer, m_data) == 0, "data pointer first");
  static_assert(offsetof(CByteBuffer, m_allocLen) == P, "then the allocated length");
  static_assert(offsetof(CByteBuffer, m_dataLen) == P + 4, "then the used length");
  static_assert(offsetof(CByteBuffer, m_itemSize) == P + 8, "then the 16-bit item size");
  static_assert(sizeof(CByteBuffer) == P + 12, "CByteBuffer layout (4-byte packing)");
};

static_assert(sizeof(long) == 4, "the buffer lengths are 32-bit");

#pragma pack(pop)
