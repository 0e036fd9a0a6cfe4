// CChBuffer: an owning 8-bit text, null for the empty text.
#include <cstdlib>
#include <cstring>

#include "CByteBuffer.h"
#include "win32.h"

namespace {
const char kEmptyNarrow[1] = {0};
}

CChBuffer::CChBuffer() : m_text(nullptr) {}

CChBuffer::CChBuffer(const CChBuffer& other) : m_text(nullptr) { setText(other.m_text); }

CChBuffer::~CChBuffer() { reset(); }

CChBuffer& CChBuffer::operator=(const CChBuffer& other) {
  if (this != &other) setText(other.m_text);
  return *this;
}

void CChBuffer::reset() {
  free(m_text);
  m_text = nullptr;
}

const char* CChBuffer::text() const { return m_text ? m_text : kEmptyNarrow; }

CChBuffer::operator const char*() const { return text(); }

int CChBuffer::length() const { return m_text ? static_cast<int>(strlen(m_text)) : 0; }

bool CChBuffer::setText(const char* text) {
  if (!text || !*text) {
    reset();
    return true;
  }
  size_t n = strlen(text);
  // Copied before the old text goes: text may point into it.
  char* copy = static_cast<char*>(malloc(n + 1));
  if (copy) memcpy(copy, text, n + 1);
  // If malloc failed, copy is null, so the old text is still freed and the buffer ends empty with
  // false returned.
  reset();
  m_text = copy;
  return copy != nullptr;
}

bool CChBuffer::appendText(const char* text) {
  if (!text || !*text) return true;
  if (!m_text) return setText(text);
  size_t have = strlen(m_text), add = strlen(text);
  // Example: "ab" plus "cde" gives have 2 and add 3, so 6 bytes; the second memcpy carries the
  // terminator.
  char* joined = static_cast<char*>(malloc(have + add + 1));
  if (joined) {
    memcpy(joined, m_text, have);
    memcpy(joined + have, text, add + 1);
  }
  // A failed malloc still frees the old text, leaving the empty text and answering false.
  reset();
  m_text = joined;
  return joined != nullptr;
}

char* CChBuffer::alloc(long n) {
  reset();
  // One extra zeroed byte keeps the text terminated even when all n bytes are written; n of 0 or
  // less leaves null.
  if (n > 0) m_text = static_cast<char*>(calloc(static_cast<size_t>(n) + 1, 1));
  return m_text;
}

bool CChBuffer::setMultibyteOf(const wchar_t* text, int codePage) {
  reset();
  if (!text || !*text) return true;
  UINT page = static_cast<UINT>(codePage);
  // A null output with a source length of -1 asks only for the size, terminator included.
  int size = WideCharToMultiByte(page, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size < 1) return false;
  char* converted = static_cast<char*>(malloc(static_cast<size_t>(size)));
  if (!converted) return false;
  // Zero from the filling call means failure; the block is freed and the empty text stays.
  if (WideCharToMultiByte(page, 0, text, -1, converted, size, nullptr, nullptr) == 0) {
    free(converted);
    return false;
  }
  m_text = converted;
  return true;
}
