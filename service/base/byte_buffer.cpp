// CByteBuffer: a byte buffer with an item size. Data held with an allocated length of 0 is
// not owned and never freed here; every growing operation resizes to exactly the new length.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "CByteBuffer.h"
#include "win32.h"

namespace {

// The largest file readFile takes: size + 10 must stay a positive 32-bit number.
constexpr long long kMaxFileBytes = 2147483637LL;

// Output is upper case; hexValue reads digits of either case.
const char kHexDigits[] = "0123456789ABCDEF";

// Answers -1 for a character that is not a hexadecimal digit, which makes readHex fail.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Closes the file on every return path of readFile, including the failures after opening it.
struct FileHandle {
  HANDLE h;
  ~FileHandle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

}  // namespace

CByteBuffer::CByteBuffer() : m_data(nullptr), m_allocLen(0), m_dataLen(0), m_itemSize(1) {}

// Only the used bytes are copied, and the item size stays at 1; copyFrom is the call that carries
// the item size over.
CByteBuffer::CByteBuffer(const CByteBuffer& other)
    : m_data(nullptr), m_allocLen(0), m_dataLen(0), m_itemSize(1) {
  set(other.m_data, other.m_dataLen);
}

CByteBuffer::~CByteBuffer() { reset(); }

CByteBuffer& CByteBuffer::operator=(const CByteBuffer& other) {
  copyFrom(other);
  return *this;
}

// Frees only owned blocks (allocated length above 0); borrowed data is simply dropped.
void CByteBuffer::reset() {
  if (m_allocLen > 0) free(m_data);
  m_data = nullptr;
  m_allocLen = 0;
  m_dataLen = 0;
}

void CByteBuffer::copyFrom(const CByteBuffer& other) {
  if (this == &other) return;
  m_itemSize = other.m_itemSize;
  set(other.m_data, other.m_dataLen);  // an empty source empties this buffer
}

// Discards the old content first and leaves the used length at 0. For n <= 0, or a failed
// allocation, the buffer stays empty and null is returned.
unsigned char* CByteBuffer::alloc(long n, bool zero) {
  reset();
  if (n <= 0) return nullptr;
  size_t bytes = static_cast<size_t>(n);
  m_data = static_cast<unsigned char*>(zero ? calloc(bytes, 1) : malloc(bytes));
  if (m_data) m_allocLen = n;
  return m_data;
}

// With no data, this behaves exactly like alloc.
unsigned char* CByteBuffer::reAlloc(long n, bool zeroNew) {
  if (!m_data) return alloc(n, zeroNew);
  if (n <= 0) {
    reset();
    return nullptr;
  }
  unsigned char* resized;
  long kept;  // bytes that carry over
  // realloc keeps the old contents up to the smaller of the old and the new size.
  if (m_allocLen > 0) {
    resized = static_cast<unsigned char*>(realloc(m_data, static_cast<size_t>(n)));
    kept = m_allocLen < n ? m_allocLen : n;
  } else {
    // Not ours: copy the used bytes into a block of our own.
    resized = static_cast<unsigned char*>(malloc(static_cast<size_t>(n)));
    kept = m_dataLen < n ? m_dataLen : n;
    if (resized && kept > 0) memcpy(resized, m_data, static_cast<size_t>(kept));
  }
  // On failure the old owned block is still held, since m_allocLen is unchanged, so reset frees it
  // and the buffer ends empty.
  if (!resized) {
    reset();
    return nullptr;
  }
  // Only bytes past the kept ones are zeroed: growing from 4 to 10 zeroes 6 bytes.
  if (zeroNew && kept < n) memset(resized + kept, 0, static_cast<size_t>(n - kept));
  m_data = resized;
  m_allocLen = n;
  // The used length is cut to the new size: 6 used with reAlloc(4) gives 4/4.
  if (m_dataLen > n) m_dataLen = n;
  return m_data;
}

// A null pointer or a length of 0 or less empties the buffer and returns null.
unsigned char* CByteBuffer::set(const void* p, long n) {
  if (!p || n <= 0) {
    reset();
    return nullptr;
  }
  // Copied before the old data goes: p may point into it.
  auto* copy = static_cast<unsigned char*>(malloc(static_cast<size_t>(n)));
  if (copy) memcpy(copy, p, static_cast<size_t>(n));
  reset();
  if (!copy) return nullptr;
  m_data = copy;
  // The block is exactly n bytes, so the allocated and used lengths match.
  m_allocLen = m_dataLen = n;
  return m_data;
}

unsigned char* CByteBuffer::append(const void* p, long n) {
  // An empty buffer takes the data as set does, including set's handling of null or empty input.
  if (m_dataLen <= 0) return set(p, n);
  if (!p || n <= 0) return nullptr;
  // The sum is computed in long long. A total past LONG_MAX empties the buffer instead of
  // wrapping.
  if (static_cast<long long>(m_dataLen) + n > LONG_MAX) {
    reset();
    return nullptr;
  }
  long total = m_dataLen + n;
  // A new block of exactly the total is filled before the old one is freed.
  auto* joined = static_cast<unsigned char*>(malloc(static_cast<size_t>(total)));
  if (joined) {
    memcpy(joined, m_data, static_cast<size_t>(m_dataLen));
    memcpy(joined + m_dataLen, p, static_cast<size_t>(n));  // p may lie in the old data
  }
  reset();
  if (!joined) return nullptr;
  m_data = joined;
  m_allocLen = m_dataLen = total;
  return m_data;
}

// Clamps to 0..m_allocLen: 20 on an 8-byte block gives 8. Borrowed data, with allocated length 0,
// always gets 0.
void CByteBuffer::setDataLen(long n) {
  if (n < 0) n = 0;
  m_dataLen = n < m_allocLen ? n : m_allocLen;
}

unsigned char* CByteBuffer::data() const { return m_data; }

CByteBuffer::operator unsigned char*() { return m_data; }

CByteBuffer::operator const unsigned char*() const { return m_data; }

// Only positions inside the used length answer; index dataLen itself is null.
unsigned char* CByteBuffer::dataAt(int i) const {
  return (m_data && i >= 0 && i < m_dataLen) ? m_data + i : nullptr;
}

long CByteBuffer::dataLen() const { return m_dataLen; }

long CByteBuffer::allocLen() const { return m_allocLen; }

short CByteBuffer::itemSize() const { return m_itemSize; }

void CByteBuffer::setItemSize(short size) { m_itemSize = size; }

// Item sizes 0 and 1 count bytes. Otherwise the count is whole items only: 10 bytes of 4-byte
// items gives 2.
long CByteBuffer::nItems() const { return m_itemSize < 2 ? m_dataLen : m_dataLen / m_itemSize; }

// Compares used bytes only, ignoring item size and allocated length; two empty buffers are equal.
bool CByteBuffer::isEqualTo(const CByteBuffer& other) const {
  if (m_dataLen != other.m_dataLen) return false;
  return m_dataLen <= 0 || memcmp(m_data, other.m_data, static_cast<size_t>(m_dataLen)) == 0;
}

// An empty buffer still succeeds, with out emptied.
bool CByteBuffer::writeHex(CChBuffer& out) const {
  if (m_dataLen <= 0) {
    out.reset();
    return true;
  }
  // Guards the 2 x length size in long before allocating it.
  if (2LL * m_dataLen + 2 > LONG_MAX) {
    out.reset();
    return false;
  }
  char* text = out.alloc(2 * m_dataLen + 2);  // 2 x used length + 3 bytes
  if (!text) return false;
  // The high nibble comes first: 0x0A gives "0A".
  for (long i = 0; i < m_dataLen; ++i) {
    text[2 * i] = kHexDigits[m_data[i] >> 4];
    text[2 * i + 1] = kHexDigits[m_data[i] & 0x0F];
  }
  return true;
}

// Any earlier content is dropped first, so every failure leaves the buffer empty.
bool CByteBuffer::readHex(const char* hex) {
  reset();
  if (!hex) return false;
  size_t length = strlen(hex);
  if (length / 2 + 10 > static_cast<size_t>(LONG_MAX)) return false;
  if (!alloc(static_cast<long>(length / 2 + 10), true)) return false;
  long bytes = 0;
  // Two characters per byte; a final single character is read alone.
  for (size_t i = 0; i < length; i += 2) {
    bool single = i + 1 >= length;
    int high = single ? 0 : hexValue(hex[i]);
    // Odd lengths: "ABC" gives 0xAB, then 0x0C from the lone "C".
    int low = hexValue(hex[single ? i : i + 1]);
    if (high < 0 || low < 0) {
      reset();  // a text that is not hexadecimal is no data
      return false;
    }
    m_data[bytes++] = static_cast<unsigned char>(high * 16 + low);
  }
  m_dataLen = bytes;
  return true;
}

// Reading shares the file only with other readers, so a writer holding it open makes the open
// fail.
bool CByteBuffer::readFile(const wchar_t* path) {
  reset();
  if (!path) return false;
  FileHandle file{CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_RANDOM_ACCESS, nullptr)};
  if (file.h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  // Empty files fail as well as oversized ones, leaving the buffer empty.
  if (!GetFileSizeEx(file.h, &size) || size.QuadPart <= 0 || size.QuadPart > kMaxFileBytes)
    return false;
  long bytes = static_cast<long>(size.QuadPart);
  // Ten zeroed bytes past the file's end are allocated, but only the file's bytes count as used.
  if (!alloc(bytes + 10, true)) return false;
  DWORD read = 0;
  // A short read is a failure too, and it empties the buffer.
  if (!ReadFile(file.h, m_data, static_cast<DWORD>(bytes), &read, nullptr) ||
      read != static_cast<DWORD>(bytes)) {
    reset();
    return false;
  }
  m_dataLen = bytes;
  return true;
}
