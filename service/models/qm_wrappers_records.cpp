// The small classes of the model wrappers: the stream buffer, the tag list
// and the value records that CPemlox fills.
#include <cstdlib>
#include <cstring>

#include "CPemlox.h"
#include "qb_memory.h"
#include "qm_interface.h"
#include "win32.h"

namespace {

// Wide paths are converted into at most kWidePathMax characters; each tag keeps kTagChars
// characters plus a terminating zero.
enum { kWidePathMax = 300, kTagChars = CPxdTagArray::TagSize - 1 };

}  // namespace

// ---- CPemloxStreamBuffer ----

bool CPemloxStreamBuffer::readFile(HWND owner, const wchar_t *path) {
  // Emptied first, so any failure leaves the buffer with no bytes.
  reset();
  long length = 0;
  char *bytes = qm_read_to_streambufw(owner, path, &length);
  // A read of no bytes counts as failure; the bytes are copied into the buffer's own block, so the
  // stream buffer is released on every path.
  const bool read = bytes && length >= 1 && copyDataFrom(bytes, length);
  qbreleasestreambuf(bytes);
  return read;
}

bool CPemloxStreamBuffer::readFile(HWND owner, const char *path) {
  if (!path || !*path) return false;
  wchar_t wide[kWidePathMax + 1] = {};
  // The extra zeroed element keeps a path cut at kWidePathMax characters terminated.
  MultiByteToWideChar(CP_ACP, 0, path, -1, wide, kWidePathMax);
  return readFile(owner, wide);
}

// ---- CPxdTagArray ----

CPxdTagArray::CPxdTagArray() : m_count(0), m_tags(nullptr) {}

// The members start empty because copyFrom resets, and so frees m_tags, before copying.
CPxdTagArray::CPxdTagArray(const CPxdTagArray &other) : m_count(0), m_tags(nullptr) {
  copyFrom(other);
}

CPxdTagArray::~CPxdTagArray() { reset(); }

CPxdTagArray &CPxdTagArray::operator=(const CPxdTagArray &other) {
  copyFrom(other);
  return *this;
}

void CPxdTagArray::reset() {
  std::free(m_tags);
  m_tags = nullptr;
  m_count = 0;
}

bool CPxdTagArray::copyFrom(const CPxdTagArray &other) {
  if (this == &other) return true;  // emptying first would lose the tags
  reset();
  for (int i = 0; i < other.m_count; ++i) {
    // Stops at the first empty tag or failed append and answers false; tags copied before it stay.
    if (!other.m_tags[i][0] || !appendTag(other.m_tags[i])) return false;
  }
  return true;
}

const char *CPxdTagArray::tagAt(int index) const {
  // Out of range gives an empty text, never null.
  if (index < 0 || index >= m_count || !m_tags) return "";
  return m_tags[index];
}

bool CPxdTagArray::appendTag(const char *tag) {
  if (!tag || !*tag) return false;
  // Room for the new entry and one more, as the list has always grown.
  void *grown = std::realloc(m_tags, static_cast<size_t>(m_count + 2) * TagSize);
  // A failed growth drops every tag, not just the new one.
  if (!grown) {
    reset();
    return false;
  }
  m_tags = static_cast<char(*)[TagSize]>(grown);
  // strncpy leaves no terminator when the tag is longer than kTagChars, so the entry is zeroed
  // first; "ABCDEFGHIJKL" keeps only its first kTagChars characters.
  std::memset(m_tags[m_count], 0, TagSize);
  std::strncpy(m_tags[m_count], tag, kTagChars);
  ++m_count;
  return true;
}

// ---- value records ----

CPxdPen::CPxdPen() { reset(); }

void CPxdPen::reset() {
  std::memset(m_name, 0, sizeof m_name);
  m_lineCode = 0;
  m_lineCode2 = 0;
  m_red = m_green = m_blue = 0;
}

CPxdMaterial::CPxdMaterial() { reset(); }

void CPxdMaterial::reset() {
  m_number = 0;
  std::memset(m_name, 0, sizeof m_name);
  m_red = m_green = m_blue = 0;
  m_shininess = 0;
  m_textureScale[0] = m_textureScale[1] = 0;
  m_textureSetting = 0;
  // The image pointer is cleared, not freed: a material only borrows the model's image bytes.
  m_image = nullptr;
  m_imageLength = 0;
}

CPxdLamp::CPxdLamp() { reset(); }

void CPxdLamp::reset() {
  m_kind = 0;
  std::memset(m_position, 0, sizeof m_position);
  std::memset(m_colours, 0, sizeof m_colours);
}

CPxd2dBitmap::CPxd2dBitmap() { reset(); }

void CPxd2dBitmap::reset() {
  m_id = 0;
  m_image = nullptr;
  m_imageLength = 0;
}
