// The holder classes of the class interface: a stream in memory, a record
// copy and a record's attribute list. Their blocks come from the engine heap.
#include <cstring>

#include "CByteBuffer.h"
#include "qb_classes.h"
#include "qb_record_internal.h"

// ---- CQbStreamBuffer -----------------------------------------------------------

CQbStreamBuffer::CQbStreamBuffer() : m_length(0), m_data(nullptr) {}

// The copy starts empty and takes bytes only from a source that holds some, so copying an empty
// buffer allocates nothing.
CQbStreamBuffer::CQbStreamBuffer(const CQbStreamBuffer& other) : m_length(0), m_data(nullptr) {
  if (other.m_data && other.m_length > 0) copyDataFrom(other.m_data, other.m_length);
}

CQbStreamBuffer::~CQbStreamBuffer() { reset(); }

// An empty other reaches copyDataFrom with null or 0, which resets this one, so assigning an empty
// buffer empties a full one. Self-assignment is skipped and keeps the bytes.
CQbStreamBuffer& CQbStreamBuffer::operator=(const CQbStreamBuffer& other) {
  if (this != &other) copyDataFrom(other.m_data, other.m_length);
  return *this;
}

// Every refill, failure path and the destructor pass through here, so the held block goes back to
// the engine and the holder ends as null and 0.
void CQbStreamBuffer::reset() {
  qbreleasestreambuf(m_data);
  m_data = nullptr;
  m_length = 0;
}

bool CQbStreamBuffer::copyDataFrom(const void* p, long n) {
  if (!p || n <= 0) {
    reset();
    return false;
  }
  // Copy before releasing the held bytes: the source may lie inside them.
  void* block = qb_alloc_mem(static_cast<unsigned>(n));
  // When allocation fails, the reset below still runs, so a failed copy leaves the holder empty
  // rather than holding its old bytes.
  if (block) std::memcpy(block, p, static_cast<size_t>(n));
  reset();
  if (!block) return false;
  m_data = static_cast<unsigned char*>(block);
  m_length = n;
  return true;
}

void* CQbStreamBuffer::allocBuf(long n) {
  // The reset comes before the size check, so even allocBuf(0) drops the bytes held so far.
  reset();
  if (n <= 0) return nullptr;
  m_data = static_cast<unsigned char*>(qb_alloc_mem(static_cast<unsigned>(n)));
  // m_length is set only after the block exists, so a failed allocation leaves null and 0
  // together.
  if (m_data) m_length = n;
  return m_data;
}

bool CQbStreamBuffer::readFile(const wchar_t* path) {
  reset();
  CByteBuffer bytes;
  if (!path || !bytes.readFile(path) || bytes.dataLen() < 1) return false;
  // The file is read into a CByteBuffer and then copied into an engine-heap block, so m_data
  // always comes from qb_alloc_mem, like the blocks of the other refills.
  return copyDataFrom(bytes.data(), bytes.dataLen());
}

// ---- CQbRec ---------------------------------------------------------------------------

CQbRec::CQbRec() : m_rec(nullptr) {}

CQbRec::CQbRec(const CQbRec& other) : m_rec(nullptr) { copyFrom(other); }

CQbRec::~CQbRec() { reset(); }

CQbRec& CQbRec::operator=(const CQbRec& other) {
  copyFrom(other);
  return *this;
}

void CQbRec::reset() {
  qbreleaserec(m_rec);
  m_rec = nullptr;
}

bool CQbRec::copyFrom(const CQbRec& other) {
  // Without this check, reset would free the source before it is duplicated. Self-copy keeps the
  // record and answers whether one is held.
  if (this == &other) return m_rec != nullptr;
  reset();
  // An empty other yields null here, so the answer is false and this holder stays empty.
  m_rec = qb_dup_rec(other.m_rec);
  return m_rec != nullptr;
}

bool CQbRec::isEqualTo(const CQbRec& other) const {
  // A record is never equal to an empty holder. Two empty holders are not equal either.
  if (!m_rec || !other.m_rec) return false;
  int n = qb_rec_length(m_rec);
  // Lengths are compared first, so memcmp never reads past the shorter record. The whole buffer is
  // compared byte by byte.
  return n == qb_rec_length(other.m_rec) &&
         std::memcmp(m_rec, other.m_rec, static_cast<size_t>(n)) == 0;
}

// ---- CQbAttributeInfo --------------------------------------------------------------------

CQbAttributeInfo::CQbAttributeInfo() : m_count(0), m_items(nullptr) {}

CQbAttributeInfo::CQbAttributeInfo(const CQbAttributeInfo& other) : m_count(0), m_items(nullptr) {
  *this = other;
}

CQbAttributeInfo& CQbAttributeInfo::operator=(const CQbAttributeInfo& other) {
  if (this == &other) return *this;
  reset();
  if (other.m_count <= 0 || !other.m_items) return *this;
  size_t bytes = sizeof(Item) * static_cast<size_t>(other.m_count);
  m_items = static_cast<Item*>(qb_alloc_mem(static_cast<unsigned>(bytes)));
  // m_count is set only after the copy, so a failed allocation leaves 0 items with a null list.
  if (!m_items) return *this;
  std::memcpy(m_items, other.m_items, bytes);
  m_count = other.m_count;
  return *this;
}

CQbAttributeInfo::~CQbAttributeInfo() { reset(); }

void CQbAttributeInfo::reset() {
  qbreleaserec(m_items);
  m_items = nullptr;
  m_count = 0;
}

bool CQbAttributeInfo::addItem(short id, short type, short size, short count) {
  // The list grows to exactly m_count + 1 items. For example, two items of 8 bytes grow to 24
  // bytes. On failure the old list is released and the holder becomes empty.
  void* grown = qb_realloc_mem(
      m_items, static_cast<unsigned>(sizeof(Item) * (static_cast<size_t>(m_count) + 1)));
  if (!grown) {
    reset();
    return false;
  }
  m_items = static_cast<Item*>(grown);
  m_items[m_count] = Item{id, type, size, count};
  ++m_count;
  return true;
}

bool CQbAttributeInfo::getAttInfoAt(int index, short& id, short& type, short& size,
                                    short& count) const {
  if (index < 0 || index >= m_count || !m_items) {
    // All four outputs are zeroed, so a caller never keeps stale values from an earlier call.
    id = type = size = count = 0;
    return false;
  }
  const Item& it = m_items[index];
  id = it.id;
  type = it.type;
  size = it.size;
  count = it.count;
  return true;
}

bool CQbAttributeInfo::getAttIdAt(int index, short& id) const {
  short type, size, count;
  // Only the id is wanted; type, size and count are read and dropped.
  return getAttInfoAt(index, id, type, size, count);
}
