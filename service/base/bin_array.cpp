// CBinArray: fixed-size items copied byte by byte; CZanObjIdArray: object ids over it.
#include <cstdlib>
#include <cstring>

#include "CObjArray.h"

namespace {

// Items are kObjIdChars + 1 bytes wide, so up to 30 characters are kept and always followed by at
// least one zero byte.
constexpr int kObjIdChars = 30;  // stored ids are padded with zero bytes to 31
// Returned by objIdAt for an index with no item, so callers always get a string.
const char kEmptyNarrow[1] = {0};

}  // namespace

CBinArray::CBinArray() : m_itemSize(0) {}

CBinArray::CBinArray(int itemSize) : m_itemSize(itemSize) {}

CBinArray::CBinArray(const CBinArray& other) : CObjArray(other), m_itemSize(other.m_itemSize) {
  append(other);
}

CBinArray::~CBinArray() { reset(); }

// The guard matters: without it, reset would empty the source before copyFrom reads it.
CBinArray& CBinArray::operator=(const CBinArray& other) {
  if (this != &other) {
    reset();
    m_itemSize = other.m_itemSize;
    copyFrom(other);
  }
  return *this;
}

void CBinArray::initObjSize(int itemSize) { m_itemSize = itemSize; }

void CBinArray::hardInit(int itemSize) {
  CObjArray::hardInit();
  m_itemSize = itemSize;
}

// Copies m_itemSize bytes, so out must hold that many. The call fails on a null out or an index
// with no item.
bool CBinArray::getAt(int i, void* out) const {
  const void* item = objAt(i);
  if (!item || !out) return false;
  memcpy(out, item, static_cast<size_t>(m_itemSize));
  return true;
}

// With no item size yet (0 from the default constructor) nothing is allocated and no clone is
// made.
void* CBinArray::objClone(const void* item) const {
  if (!item || m_itemSize <= 0) return nullptr;
  void* copy = malloc(static_cast<size_t>(m_itemSize));
  if (copy) memcpy(copy, item, static_cast<size_t>(m_itemSize));
  return copy;
}

// Items come from malloc in objClone, hence free.
void CBinArray::objDelete(void* item) const { free(item); }

CZanObjIdArray::CZanObjIdArray() : CBinArray(kObjIdChars + 1) {}

bool CZanObjIdArray::append(const char* objId) {
  if (!objId) return false;
  char id[kObjIdChars + 1] = {};
  // At most 30 characters are read, then trailing spaces are cut: "AB  " is stored as "AB"
  // followed by 29 zero bytes.
  size_t n = strnlen(objId, kObjIdChars);
  while (n > 0 && objId[n - 1] == ' ') --n;
  memcpy(id, objId, n);
  return CBinArray::append(static_cast<const void*>(id));
}

int CZanObjIdArray::indexOf(const char* objId) const {
  if (!objId) return -1;
  for (int i = 0; i < length(); ++i)
    if (strncmp(static_cast<const char*>(objAt(i)), objId, kObjIdChars + 1) == 0) return i;
  return -1;
}

const char* CZanObjIdArray::objIdAt(int i) const {
  const void* item = objAt(i);
  return item ? static_cast<const char*>(item) : kEmptyNarrow;
}
