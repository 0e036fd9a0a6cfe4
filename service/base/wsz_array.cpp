// CWszArray: the owning list of texts. Each item is a heap copy owned by the list; the
// pointer array holds exactly one entry per item.
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "CWsz.h"
#include "insertion_sort.h"
#include "text_fold.h"
#include "text_units.h"

CWszArray::CWszArray() : m_count(0), m_items(nullptr) {}

CWszArray::CWszArray(const CWszArray& other) : m_count(0), m_items(nullptr) { append(other); }

CWszArray::~CWszArray() { reset(); }

CWszArray& CWszArray::operator=(const CWszArray& other) {
  if (this != &other) {
    reset();
    append(other);
  }
  return *this;
}

void CWszArray::reset() {
  for (int i = 0; i < m_count; ++i) free(m_items[i]);
  free(m_items);
  m_items = nullptr;
  m_count = 0;
}

int CWszArray::length() const { return m_count; }

const wchar_t* CWszArray::wszAt(int index) const {
  return (index >= 0 && index < m_count) ? m_items[index] : kzs::kEmptyText;
}

bool CWszArray::getAt(int index, wchar_t* buffer, int bufferBytes) const {
  if (!buffer || bufferBytes < 2) return false;
  buffer[0] = 0;
  if (index < 0 || index >= m_count) return false;
  size_t room = static_cast<size_t>(bufferBytes / 2 - 1);
  size_t n = wcsnlen(m_items[index], room);
  wmemcpy(buffer, m_items[index], n);
  buffer[n] = 0;
  return true;
}

bool CWszArray::insertAt(int index, const wchar_t* text) {
  if (!text) return false;
  wchar_t* copy = kzs::dupText(text);
  if (!copy) return false;
  auto** grown = static_cast<wchar_t**>(realloc(m_items, (m_count + 1) * sizeof(wchar_t*)));
  if (!grown) {
    // The list cannot grow: it is left empty rather than half-updated.
    free(copy);
    reset();
    return false;
  }
  m_items = grown;
  // A negative index appends, as for the value arrays.
  if (index < 0 || index > m_count) index = m_count;
  memmove(m_items + index + 1, m_items + index, (m_count - index) * sizeof(wchar_t*));
  m_items[index] = copy;
  ++m_count;
  return true;
}

bool CWszArray::append(const wchar_t* text) { return insertAt(m_count, text); }

bool CWszArray::append(const CWszArray& other) {
  // Counted first, so that a list appended to itself gains each earlier item once.
  int n = other.m_count;
  for (int i = 0; i < n && i < other.m_count; ++i) append(other.m_items[i]);
  return true;
}

bool CWszArray::updateAt(int index, const wchar_t* text) {
  if (!text || index < 0 || index >= m_count) return false;
  wchar_t* copy = kzs::dupText(text);
  if (!copy) return false;
  free(m_items[index]);
  m_items[index] = copy;
  return true;
}

bool CWszArray::deleteAt(int index) {
  if (index < 0 || index >= m_count) return false;
  free(m_items[index]);
  --m_count;
  memmove(m_items + index, m_items + index + 1, (m_count - index) * sizeof(wchar_t*));
  if (m_count == 0) {
    free(m_items);  // the empty list has no pointer array
    m_items = nullptr;
  }
  return true;
}

void CWszArray::sort() { kzs::insertionSort(m_items, m_count, 10, kzs::asciiFoldCmp); }

int CWszArray::find(const wchar_t* text) const {
  if (!text) return -1;
  for (int i = 0; i < m_count; ++i)
    if (wcscmp(m_items[i], text) == 0) return i;
  return -1;
}

int CWszArray::ifind(const wchar_t* text) const {
  if (!text) return -1;
  for (int i = 0; i < m_count; ++i)
    if (kzs::asciiFoldCmp(m_items[i], text) == 0) return i;
  return -1;
}

bool CWszArray::isEqualTo(const CWszArray& other) const {
  if (m_count != other.m_count) return false;
  for (int i = 0; i < m_count; ++i)
    if (wcscmp(m_items[i], other.m_items[i]) != 0) return false;
  return true;
}
