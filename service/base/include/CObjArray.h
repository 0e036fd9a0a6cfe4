// CObjArray and its lists: CBinArray, CZanObjIdArray, CPropertyValue and CPropertyValueArray.
//
// Contract
// - CObjArray is the abstract owning list of item pointers from which the service library's
//   record lists derive. It owns its items: it copies items in through objClone, frees them
//   through objDelete, and finds and sorts them through idAt, nameAt and sortCmp, which each
//   derived list supplies. The virtual operations occupy the table slots in the order
//   idAt, nameAt, descriptionAt, objClone, objDelete, sortCmp; there is no virtual destructor.
// - ~CObjArray frees nothing: every concrete list's destructor calls reset() while its own
//   objDelete is still in place. Likewise CObjArray's copy constructor copies nothing: a
//   derived copy constructor starts empty (sort id 0) and appends clones of the source's items.
//   operator= takes the source's sort id as well.
// - Insertion clones first and then grows the pointer array to exactly count + 1 entries. A
//   clone that cannot be made answers false with the list unchanged; a pointer array that
//   cannot grow leaves the list empty and answers false.
// - Name look-ups fold only the letters A to Z ("pipe" finds "PIPE", not "Pïpe").
// - Indexes outside the list are never an error: readers give null, -1 or the static empty
//   text, writers answer false. insertAt with a negative index appends. Nothing throws.
#pragma once

#include <cstddef>

#include "CValueArrays.h"
#include "CWsz.h"
#include "KelvZanExport.h"

#pragma pack(push, 4)

class KZS_API CObjArray {
 public:
  CObjArray();
  CObjArray(const CObjArray& other);  // copies nothing (see above)
  ~CObjArray();                       // frees nothing (see above)
  CObjArray& operator=(const CObjArray& other);
  void copyFrom(const CObjArray& other);

  void reset();
  int length() const;
  const void* objAt(int i) const;
  bool insertAt(int i, const void* item);
  bool append(const void* item);
  bool append(const CObjArray& other);  // clones of every non-null item; answers true
  bool updateAt(int i, const void* item);
  bool deleteAt(int i);
  // Deletes several items, highest index first; false (nothing deleted) when an index repeats.
  bool deleteAt(const CInt32Array& indexes);
  bool swapAt(int i, int j);
  void sort(int mode);  // ascending by sortCmp(mode, ...); records mode as the sort id
  int sortId() const;
  void setSortId(int id);
  long nextId(long from, long to) const;  // a free id in from..to, 0 when there is none
  int indexOfId(long id) const;
  const void* findId(long id) const;
  int indexOfName(const wchar_t* name) const;
  const void* findName(const wchar_t* name) const;
  static const wchar_t* emptyWsz();

  // The list's virtual operations, in slot order.
  virtual long idAt(int index) const;                     // 0 by default
  virtual const wchar_t* nameAt(int index) const;         // emptyWsz() by default
  virtual const wchar_t* descriptionAt(int index) const;  // emptyWsz() by default
  virtual void* objClone(const void* item) const = 0;     // a new heap copy, or null
  virtual void objDelete(void* item) const = 0;           // frees an objClone result
  // Negative, 0 or positive for a before, equal to or after b; all equal by default.
  virtual int sortCmp(int mode, const void* a, const void* b) const;

 protected:
  void hardInit();  // empty, sort id 0, without freeing anything

 private:
  struct Layout;

  int m_count;
  int m_sortId;
  void** m_items;  // exactly m_count entries, null when empty
};

// A list of items of one fixed byte size, copied byte by byte.
class KZS_API CBinArray : public CObjArray {
 public:
  CBinArray();  // the item size is set afterwards with initObjSize
  explicit CBinArray(int itemSize);
  CBinArray(const CBinArray& other);
  ~CBinArray();
  CBinArray& operator=(const CBinArray& other);

  void initObjSize(int itemSize);
  bool getAt(int i, void* out) const;  // copies item-size bytes of item i

  void* objClone(const void* item) const override;
  void objDelete(void* item) const override;

 protected:
  void hardInit(int itemSize);

 private:
  struct Layout;

  int m_itemSize;
};

// Database object ids of at most 30 8-bit characters, stored without trailing blanks and
// padded with zero bytes to 31.
class KZS_API CZanObjIdArray : public CBinArray {
 public:
  CZanObjIdArray();

  bool append(const char* objId);
  int indexOf(const char* objId) const;  // byte-for-byte equal to the stored id, else -1
  const char* objIdAt(int i) const;      // a static empty text outside the list
};

// One property: id, integer value (also a second key), number, text and description.
class KZS_API CPropertyValue {
 public:
  CPropertyValue();
  CPropertyValue(const CPropertyValue& other);
  ~CPropertyValue();
  CPropertyValue& operator=(const CPropertyValue& other);
  void copyFrom(const CPropertyValue& other);
  void reset();

  long id() const;
  void setId(long id);
  long iValue() const;
  void setIValue(long iValue);
  double value() const;
  void setValue(double value);
  const wchar_t* text() const;  // never null
  void setText(const wchar_t* text);
  const wchar_t* desc() const;  // never null
  void setDesc(const wchar_t* desc);

 private:
  struct Layout;

  long m_id;
  long m_iValue;
  double m_value;
  CWsz m_text;
  CWsz m_desc;
};

// The list of CPropertyValue items. Its look-ups take the first matching item in list order;
// it keeps the default id, name and comparison operations, so sort() leaves it unchanged.
class KZS_API CPropertyValueArray : public CObjArray {
 public:
  CPropertyValueArray();
  CPropertyValueArray(const CPropertyValueArray& other);
  ~CPropertyValueArray();
  CPropertyValueArray& operator=(const CPropertyValueArray& other);

  bool append(const CPropertyValue* item);
  bool append(const CPropertyValueArray& other);
  CPropertyValue* objAt(int i) const;  // null outside the list

  void addItem(long id, long iValue, double value, const wchar_t* text);
  void addItem(long id, double value, const wchar_t* text);
  void addItem(long id, long iValue);
  void addItem(long id, double value);
  void addItem(long id, const wchar_t* text);
  void addItem(long id, long iValue, const wchar_t* text);
  void addItemWithDesc(long id, const wchar_t* desc, long iValue, double value,
                       const wchar_t* text);
  void addItemWithDesc(long id, const wchar_t* desc, long iValue);
  void addItemWithDesc(long id, const wchar_t* desc, double value);
  void addItemWithDesc(long id, const wchar_t* desc, const wchar_t* text);
  void addItemWithDesc(long id, const wchar_t* desc, long iValue, double value);
  void addItemWithDesc(long id, const wchar_t* desc, double value, const wchar_t* text);
  void resetValues();  // integer values and numbers 0, texts empty; ids stay

  int indexOf(long id) const;
  int indexOf(long id, long iValue) const;
  CPropertyValue* findObj(long id) const;
  bool findValue(long id, double& out) const;  // absent: out 0 and false
  bool findText(long id, CWsz& out) const;     // absent: out emptied and false
  bool findText(long id, long iValue, CWsz& out) const;
  bool setText(long id, const wchar_t* text);

  void* objClone(const void* item) const override;
  void objDelete(void* item) const override;
};

// Layouts with 4-byte packing on both architectures: the table pointer, then the fields.
// The classes are polymorphic, so offsetof is a compiler extension here; g++ gives the
// offsets for single inheritance, which is all these classes use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct CObjArray::Layout {
  static constexpr size_t P = sizeof(void*);
  static_assert(offsetof(CObjArray, m_count) == P, "count after the table pointer");
  static_assert(offsetof(CObjArray, m_sortId) == P + 4, "then the sort id");
  static_assert(offsetof(CObjArray, m_items) == P + 8, "then the item pointers");
  static_assert(sizeof(CObjArray) == 2 * P + 8, "CObjArray layout");
};
struct CBinArray::Layout {
  static constexpr size_t P = sizeof(void*);
  static_assert(offsetof(CBinArray, m_itemSize) == 2 * P + 8, "item size after the list");
  static_assert(sizeof(CBinArray) == 2 * P + 12, "CBinArray layout");
};
#pragma GCC diagnostic pop
static_assert(sizeof(CZanObjIdArray) == sizeof(CBinArray), "CZanObjIdArray adds no field");
static_assert(sizeof(CPropertyValueArray) == sizeof(CObjArray), "no field of its own");

struct CPropertyValue::Layout {
  static_assert(offsetof(CPropertyValue, m_id) == 0, "id");
  static_assert(offsetof(CPropertyValue, m_iValue) == 4, "integer value");
  static_assert(offsetof(CPropertyValue, m_value) == 8, "number");
  static_assert(offsetof(CPropertyValue, m_text) == 16, "text");
  static_assert(offsetof(CPropertyValue, m_desc) == 16 + sizeof(CWsz), "description");
  static_assert(sizeof(CPropertyValue) == 16 + 2 * sizeof(CWsz), "CPropertyValue layout");
};

#pragma pack(pop)
