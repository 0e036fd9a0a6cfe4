// CPropertyValue and CPropertyValueArray: the list of properties (id, integer value, number,
// text, description) shared by the data model, the calculators and the catalogue.
#include <new>

#include "CObjArray.h"

// --- CPropertyValue --------------------------------------------------------------------------

CPropertyValue::CPropertyValue() : m_id(0), m_iValue(0), m_value(0) {}

// Copies every field; the two CWsz members are copy-constructed from the source's.
CPropertyValue::CPropertyValue(const CPropertyValue& other)
    : m_id(other.m_id),
      m_iValue(other.m_iValue),
      m_value(other.m_value),
      m_text(other.m_text),
      m_desc(other.m_desc) {}

CPropertyValue::~CPropertyValue() {}

CPropertyValue& CPropertyValue::operator=(const CPropertyValue& other) {
  copyFrom(other);
  return *this;
}

// Field by field, the texts through CWsz::cpy, so assignment and the copy constructor leave the
// same five values.
void CPropertyValue::copyFrom(const CPropertyValue& other) {
  m_id = other.m_id;
  m_iValue = other.m_iValue;
  m_value = other.m_value;
  m_text.cpy(other.m_text);
  m_desc.cpy(other.m_desc);
}

// Zeroes the numbers and empties both texts; the test shows the dump then reads as a new item's.
void CPropertyValue::reset() {
  m_id = 0;
  m_iValue = 0;
  m_value = 0;
  m_text.reset();
  m_desc.reset();
}

long CPropertyValue::id() const { return m_id; }
void CPropertyValue::setId(long id) { m_id = id; }
long CPropertyValue::iValue() const { return m_iValue; }
void CPropertyValue::setIValue(long iValue) { m_iValue = iValue; }
double CPropertyValue::value() const { return m_value; }
void CPropertyValue::setValue(double value) { m_value = value; }
const wchar_t* CPropertyValue::text() const { return m_text.wsz(); }
void CPropertyValue::setText(const wchar_t* text) { m_text.cpy(text); }
const wchar_t* CPropertyValue::desc() const { return m_desc.wsz(); }
void CPropertyValue::setDesc(const wchar_t* desc) { m_desc.cpy(desc); }

// --- CPropertyValueArray -----------------------------------------------------------------------

CPropertyValueArray::CPropertyValueArray() {}

// The base copy constructor builds an empty list, since this class's objClone is not reachable
// while the base is built; the items are cloned in here afterwards.
CPropertyValueArray::CPropertyValueArray(const CPropertyValueArray& other) : CObjArray(other) {
  append(other);
}

// The items must be freed here, while objDelete still resolves to this class.
CPropertyValueArray::~CPropertyValueArray() { reset(); }

CPropertyValueArray& CPropertyValueArray::operator=(const CPropertyValueArray& other) {
  copyFrom(other);
  return *this;
}

// Clones through objClone into the base array; a null item answers false.
bool CPropertyValueArray::append(const CPropertyValue* item) {
  return CObjArray::append(static_cast<const void*>(item));
}

bool CPropertyValueArray::append(const CPropertyValueArray& other) {
  return CObjArray::append(static_cast<const CObjArray&>(other));
}

// A null pointer outside 0..length-1. The const is cast away, so callers such as resetValues and
// setText can edit the list's own item in place.
CPropertyValue* CPropertyValueArray::objAt(int i) const {
  return static_cast<CPropertyValue*>(const_cast<void*>(CObjArray::objAt(i)));
}

// Fills a temporary item; append stores a clone of it, and the temporary goes when the function
// returns.
void CPropertyValueArray::addItemWithDesc(long id, const wchar_t* desc, long iValue, double value,
                                          const wchar_t* text) {
  CPropertyValue item;
  item.setId(id);
  item.setDesc(desc);
  item.setIValue(iValue);
  item.setValue(value);
  item.setText(text);
  append(&item);
}

// Every shorter form ends in the full addItemWithDesc, passing 0, 0.0 or L"" for each absent
// field. An int argument would match the long and the double forms equally, so callers write 5L or
// 6.5.
void CPropertyValueArray::addItem(long id, long iValue, double value, const wchar_t* text) {
  addItemWithDesc(id, L"", iValue, value, text);
}

void CPropertyValueArray::addItem(long id, double value, const wchar_t* text) {
  addItem(id, 0L, value, text);
}

void CPropertyValueArray::addItem(long id, long iValue) { addItem(id, iValue, 0.0, L""); }

void CPropertyValueArray::addItem(long id, double value) { addItem(id, 0L, value, L""); }

void CPropertyValueArray::addItem(long id, const wchar_t* text) { addItem(id, 0L, 0.0, text); }

void CPropertyValueArray::addItem(long id, long iValue, const wchar_t* text) {
  addItem(id, iValue, 0.0, text);
}

void CPropertyValueArray::addItemWithDesc(long id, const wchar_t* desc, long iValue) {
  addItemWithDesc(id, desc, iValue, 0.0, L"");
}

void CPropertyValueArray::addItemWithDesc(long id, const wchar_t* desc, double value) {
  addItemWithDesc(id, desc, 0L, value, L"");
}

void CPropertyValueArray::addItemWithDesc(long id, const wchar_t* desc, const wchar_t* text) {
  addItemWithDesc(id, desc, 0L, 0.0, text);
}

void CPropertyValueArray::addItemWithDesc(long id, const wchar_t* desc, long iValue, double value) {
  addItemWithDesc(id, desc, iValue, value, L"");
}

void CPropertyValueArray::addItemWithDesc(long id, const wchar_t* desc, double value,
                                          const wchar_t* text) {
  addItemWithDesc(id, desc, 0L, value, text);
}

// Clears value, number, text and description of every item, but keeps the ids and the item count.
void CPropertyValueArray::resetValues() {
  for (int i = 0; i < length(); ++i) {
    CPropertyValue* item = objAt(i);
    item->setIValue(0);
    item->setValue(0);
    item->setText(L"");
    item->setDesc(L"");
  }
}

// Linear scan that answers the first item with this id, or -1.
int CPropertyValueArray::indexOf(long id) const {
  for (int i = 0; i < length(); ++i)
    if (objAt(i)->id() == id) return i;
  return -1;
}

// Both the id and the integer value must match; this is what lets one id carry several entries.
int CPropertyValueArray::indexOf(long id, long iValue) const {
  for (int i = 0; i < length(); ++i)
    if (objAt(i)->id() == id && objAt(i)->iValue() == iValue) return i;
  return -1;
}

CPropertyValue* CPropertyValueArray::findObj(long id) const { return objAt(indexOf(id)); }

// On a miss, out is set to 0 rather than left unchanged.
bool CPropertyValueArray::findValue(long id, double& out) const {
  const CPropertyValue* item = findObj(id);
  out = item ? item->value() : 0;
  return item != nullptr;
}

// On a miss, out becomes the empty text.
bool CPropertyValueArray::findText(long id, CWsz& out) const {
  const CPropertyValue* item = findObj(id);
  out.cpy(item ? item->text() : L"");
  return item != nullptr;
}

bool CPropertyValueArray::findText(long id, long iValue, CWsz& out) const {
  const CPropertyValue* item = objAt(indexOf(id, iValue));
  out.cpy(item ? item->text() : L"");
  return item != nullptr;
}

// Changes only the first item with this id.
bool CPropertyValueArray::setText(long id, const wchar_t* text) {
  CPropertyValue* item = findObj(id);
  if (!item) return false;
  item->setText(text);
  return true;
}

// The nothrow new answers null when memory is short, and insertAt then returns false.
void* CPropertyValueArray::objClone(const void* item) const {
  return new (std::nothrow) CPropertyValue(*static_cast<const CPropertyValue*>(item));
}

void CPropertyValueArray::objDelete(void* item) const { delete static_cast<CPropertyValue*>(item); }
