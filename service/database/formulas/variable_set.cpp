// Variable sets: items, look-up, setting and reading values.
#include "CQbVariableSet.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qb_ascii_internal.h"
#include "qb_number_text_internal.h"

namespace {

// The value length of names and symbol texts; every name and text buffer in an item holds kMax
// characters plus a terminator.
const int kMax = CQbVariableSet::maxTextLen;

// Copies at most 10 characters of text (null reads as empty), terminated.
void copyCut(char* dst, const char* text) {
  // Zero-filling all kMax + 1 bytes first supplies the terminator that strncpy leaves out when
  // text has kMax or more characters, so dst must hold at least kMax + 1 bytes.
  std::memset(dst, 0, kMax + 1);
  if (text) std::strncpy(dst, text, kMax);
}

std::string intText(int value) {
  char text[16];
  // Sixteen bytes hold any 32-bit int, for example "-2147483648" needs 12 with its terminator; the
  // explicit terminator covers _snprintf leaving none when it cuts.
  _snprintf(text, sizeof text, "%d", value);
  text[sizeof text - 1] = '\0';
  return text;
}

}  // namespace

CQbVariableSet::CQbVariableSet() : m_count(0), m_items(nullptr) {}

// The members are zeroed before copyFrom because copyFrom starts with reset, which frees m_items.
CQbVariableSet::CQbVariableSet(const CQbVariableSet& other) : m_count(0), m_items(nullptr) {
  copyFrom(other);
}

CQbVariableSet& CQbVariableSet::operator=(const CQbVariableSet& other) {
  copyFrom(other);
  return *this;
}

CQbVariableSet::~CQbVariableSet() { reset(); }

void CQbVariableSet::reset() {
  std::free(m_items);
  m_items = nullptr;
  m_count = 0;
}

// Items are copied byte for byte into one new block. If the allocation fails, the set is left
// empty with count 0 rather than half copied.
void CQbVariableSet::copyFrom(const CQbVariableSet& other) {
  // Copying onto itself must stop here, because reset would otherwise free the very items about to
  // be copied.
  if (&other == this) return;
  reset();
  if (other.m_count == 0) return;
  const size_t bytes = sizeof(item) * static_cast<size_t>(other.m_count);
  m_items = static_cast<item*>(std::malloc(bytes));
  if (!m_items) return;
  std::memcpy(m_items, other.m_items, bytes);
  m_count = other.m_count;
}

int CQbVariableSet::add(const char* name, char type, bool set, double number, const char* text) {
  // The set grows by one item per variable. A full 16-bit count refuses the
  // item but keeps the set; only a failed allocation empties it.
  if (m_count == SHRT_MAX) return -2;
  // On failure realloc leaves the old block in place, so reset frees it and the whole set is
  // emptied, as the comment above says.
  item* grown = static_cast<item*>(std::realloc(m_items, sizeof(item) * (m_count + 1)));
  if (!grown) {
    reset();
    return -2;
  }
  m_items = grown;
  item& it = m_items[m_count++];
  // Zeroing the new item leaves an unset value all zero and keeps the name and text buffers
  // terminated before copyCut fills them.
  std::memset(&it, 0, sizeof it);
  copyCut(it.name, name);
  // Names are stored upper-case. Look-up compares without case, so a caller can use any casing.
  for (char& c : it.name) c = qbAsciiUpper(c);
  it.type = type;
  it.set = set ? 1 : 0;
  if (set) {
    // Type 0 stores a number; any other type stores text, cut to kMax characters.
    if (type == 0) {
      it.value.number = number;
    } else {
      copyCut(it.value.text, text);
    }
  }
  return 0;
}

int CQbVariableSet::count() const { return m_count; }

const CQbVariableSet::item* CQbVariableSet::itemAt(int i) const {
  // An index of -1 from indexOf fails this range check, which is how each by-name call turns an
  // unknown name into a null item. The pointer is invalidated by the next add or delete.
  return (i >= 0 && i < m_count) ? &m_items[i] : nullptr;
}

CQbVariableSet::item* CQbVariableSet::itemAt(int i) {
  return (i >= 0 && i < m_count) ? &m_items[i] : nullptr;
}

const char* CQbVariableSet::nameAt(int i) const {
  const item* it = itemAt(i);
  return it ? it->name : "";
}

// This is a linear search that returns the first match. A name longer than kMax never matches its
// stored, cut form, so setting it again appends a second item.
int CQbVariableSet::indexOf(const char* name) const {
  if (!name) return -1;
  for (int i = 0; i < m_count; ++i) {
    if (qbAsciiCompareNoCase(m_items[i].name, name) == 0) return i;
  }
  return -1;
}

void CQbVariableSet::setNmb(const char* name, bool set, double x) {
  item* it = itemAt(indexOf(name));
  if (!it) {
    // A missing name is appended. A failed add is not reported here.
    add(name, 0, set, x, "");
    return;
  }
  it->type = 0;
  it->set = set ? 1 : 0;
  // Clearing the whole value drops old text bytes when a symbol becomes a number.
  std::memset(&it->value, 0, sizeof it->value);
  if (set) it->value.number = x;
}

void CQbVariableSet::setSmb(const char* name, bool set, const char* text) {
  item* it = itemAt(indexOf(name));
  if (!it) {
    add(name, 1, set, 0, text);
    return;
  }
  it->type = 1;
  it->set = set ? 1 : 0;
  std::memset(&it->value, 0, sizeof it->value);
  if (set) copyCut(it->value.text, text);
}

void CQbVariableSet::setSmb(const char* name, int value) {
  setSmb(name, true, intText(value).c_str());
}

// The item keeps its type. The value is cleared and marked unset first, so empty text or text that
// fncReadNumber rejects leaves the variable without a value. Unknown names are ignored.
void CQbVariableSet::updateValue(const char* name, const char* text) {
  item* it = itemAt(indexOf(name));
  if (!it) return;
  std::memset(&it->value, 0, sizeof it->value);
  it->set = 0;
  if (!text || !*text) return;
  if (it->type == 1) {
    copyCut(it->value.text, text);
    it->set = 1;
  } else {
    double x = 0;
    if (fncReadNumber(text, x)) {
      it->value.number = x;
      it->set = 1;
    }
  }
}

void CQbVariableSet::updateValue(const char* name, int value) {
  updateValue(name, intText(value).c_str());
}

void CQbVariableSet::resetValue(const char* name) {
  item* it = itemAt(indexOf(name));
  if (!it) return;
  it->set = 0;
  std::memset(&it->value, 0, sizeof it->value);
}

bool CQbVariableSet::delVariableAt(int i) {
  if (!itemAt(i)) return false;
  // The items after i move down one place; for example, deleting index 0 of 3 moves 2 items. The
  // block itself is not shrunk.
  std::memmove(&m_items[i], &m_items[i + 1], sizeof(item) * (m_count - i - 1));
  --m_count;
  return true;
}

bool CQbVariableSet::delVariable(const char* name) { return delVariableAt(indexOf(name)); }

// The result is -1 for a missing or non-number item, 0 for an unset number and 1 with the value. x
// is zeroed first, so it reads 0 in every case except 1.
int CQbVariableSet::getNmbAt(int i, double& x) const {
  x = 0;
  const item* it = itemAt(i);
  if (!it || it->type != 0) return -1;
  if (!it->set) return 0;
  x = it->value.number;
  return 1;
}

int CQbVariableSet::getNmb(const char* name, double& x) const { return getNmbAt(indexOf(name), x); }

int CQbVariableSet::getSmbAt(int i, char* out, int size) const {
  // A buffer must hold at least one character plus a terminator. out is emptied before the
  // look-up, so each failure leaves it as "".
  if (!out || size <= 1) return -1;
  out[0] = '\0';
  const item* it = itemAt(i);
  if (!it || it->type != 1) return -1;
  if (!it->set) return 0;
  // Text is cut to size - 1 characters; for example, size 3 yields "HE" from "HELLO".
  std::strncpy(out, it->value.text, static_cast<size_t>(size - 1));
  out[size - 1] = '\0';
  return 1;
}

int CQbVariableSet::getSmb(const char* name, char* out, int size) const {
  return getSmbAt(indexOf(name), out, size);
}

int CQbVariableSet::getValueAt(int i, char* out, int size) const {
  if (!out || size <= 1) return -1;
  out[0] = '\0';
  const item* it = itemAt(i);
  if (!it) return -1;
  if (!it->set) return 0;
  if (it->type == 1) {
    std::strncpy(out, it->value.text, static_cast<size_t>(size - 1));
    out[size - 1] = '\0';
    return 1;
  }
  // Numbers are written with no decimals. If the text and its terminator do not fit, the result is
  // -1 and out stays empty; for example, 100 needs size 4.
  const std::string text = qbFormatNumber("%0.0lf", it->value.number);
  if (text.size() + 1 > static_cast<size_t>(size)) return -1;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 1;
}

int CQbVariableSet::getValue(const char* name, char* out, int size) const {
  return getValueAt(indexOf(name), out, size);
}

int CQbVariableSet::typeAt(int i) const {
  const item* it = itemAt(i);
  return it ? it->type : -1;
}

int CQbVariableSet::typeOf(const char* name) const { return typeAt(indexOf(name)); }

int CQbVariableSet::getDataAt(int i, char& type, bool& set, valueType& value) const {
  // The outputs are zeroed before the look-up, so a missing item or an unset value hands back type
  // 0 or the stored type with an all-zero value. The value is copied only when set.
  std::memset(&value, 0, sizeof value);
  type = 0;
  set = false;
  const item* it = itemAt(i);
  if (!it) return -1;
  type = it->type;
  set = it->set != 0;
  if (set) value = it->value;
  return 0;
}

int CQbVariableSet::getDataOf(const char* name, char& type, bool& set, valueType& value) const {
  return getDataAt(indexOf(name), type, set, value);
}
