// Tilsa database engine: the engine namespace and the small holder classes
// of its class interface.
//
// Contract
// - QbEngine gathers the engine-wide switches and queries: the thread check,
//   the warning mode (off: no message box is ever shown), the number of open
//   databases and the kind of a file.
// - CQbStreamBuffer owns one TILSAOSTREAM stream in memory (m_data, m_length
//   bytes; null and 0 when empty). Callers read both fields directly, for
//   example to hand them to qbreadstreambuf.
// - CQbRec owns a heap copy of one record buffer (m_rec, null when empty).
// - CQbAttributeInfo owns the list of a record's attributes (m_count items
//   of id, data type, item size, item count) that CTilsa fills.
// - Blocks are freed by the holders themselves (reset, destructor, a new
//   copy). Nothing throws: failures answer false or null and leave the
//   holder empty.
#pragma once

#include <cstddef>
#include <wchar.h>

#include "KelvZanExport.h"
#include "qb_engine.h"

namespace QbEngine {

// Kinds of files, from their first bytes.
enum filetypeId {
  filetypeUnknown = 0,
  filetypeDatafile = 101,
  filetypeStream = 201,
  filetypeDictionary = 302
};

// Frees the databases of threads that have ended (qbcheckthreads).
KZS_API void checkThreads();
// enableThreadCheck() is declared with qbenablethreadcheck in qb_engine.h.
// Turns the engine's warning mode on or off (qbsetwarningmode 1 or 0).
KZS_API void enableWarningMessages();
KZS_API void disableWarningMessages();
// Number of open databases.
KZS_API long countOfDatabases();
// The kind of a file from its first 12 bytes; filetypeUnknown for a missing
// or shorter file. The narrow form takes a path in the ANSI code page.
KZS_API filetypeId getFiletypeId(const wchar_t* path);
KZS_API filetypeId getFiletypeId(const char* path);

}  // namespace QbEngine

class CTilsa;

#pragma pack(push, 4)

class KZS_API CQbStreamBuffer {
 public:
  CQbStreamBuffer();
  CQbStreamBuffer(const CQbStreamBuffer& other);
  ~CQbStreamBuffer();
  // Copies the other's bytes; an empty other leaves this one empty.
  CQbStreamBuffer& operator=(const CQbStreamBuffer& other);

  // Frees the held bytes, then copies n bytes from p; false (empty) for a
  // null p, n below 1 or no memory.
  bool copyDataFrom(const void* p, long n);
  // Frees the held bytes, then holds n new bytes (contents undefined); null
  // (empty) for n below 1 or no memory.
  void* allocBuf(long n);
  // Frees the held bytes, then reads the whole file; false (empty) for an
  // empty or unreadable file.
  bool readFile(const wchar_t* path);
  void reset();

  long m_length;
  unsigned char* m_data;

 private:
  struct Layout;
};

class KZS_API CQbRec {
 public:
  CQbRec();
  // Takes its own copy of the other's record.
  CQbRec(const CQbRec& other);
  ~CQbRec();
  // As copyFrom.
  CQbRec& operator=(const CQbRec& other);

  void reset();
  // Frees the record, then copies the other's; false for an empty other or
  // no memory.
  bool copyFrom(const CQbRec& other);
  // True when both hold a record of the same length and bytes.
  bool isEqualTo(const CQbRec& other) const;

  qbrecbuf m_rec;

 private:
  struct Layout;
};

class KZS_API CQbAttributeInfo {
 public:
  struct Item {
    short id;
    short type;  // data type; 220 for a user type
    short size;  // item size in bytes
    short count;
  };

  CQbAttributeInfo();
  // Copies take their own items (an allocation failure leaves the copy empty).
  CQbAttributeInfo(const CQbAttributeInfo& other);
  CQbAttributeInfo& operator=(const CQbAttributeInfo& other);
  ~CQbAttributeInfo();

  void reset();
  // The item at index; false with four zeros for an index outside the list.
  bool getAttInfoAt(int index, short& id, short& type, short& size, short& count) const;
  bool getAttIdAt(int index, short& id) const;

  int m_count;
  Item* m_items;

 protected:
  friend class CTilsa;
  // Appends one item, growing the list by exactly one; when the list cannot
  // grow it becomes empty and the answer is false.
  bool addItem(short id, short type, short size, short count);

 private:
  struct Layout;
};

struct CQbStreamBuffer::Layout {
  static_assert(offsetof(CQbStreamBuffer, m_length) == 0, "length first");
  static_assert(offsetof(CQbStreamBuffer, m_data) == 4, "then the data (4-byte packing)");
  static_assert(sizeof(CQbStreamBuffer) == 4 + sizeof(void*), "CQbStreamBuffer layout");
};

struct CQbRec::Layout {
  static_assert(sizeof(CQbRec) == sizeof(void*), "one record pointer");
};

struct CQbAttributeInfo::Layout {
  static_assert(sizeof(Item) == 8, "four shorts per item");
  static_assert(offsetof(CQbAttributeInfo, m_count) == 0, "count first");
  static_assert(offsetof(CQbAttributeInfo, m_items) == 4, "then the items (4-byte packing)");
  static_assert(sizeof(CQbAttributeInfo) == 4 + sizeof(void*), "CQbAttributeInfo layout");
};

#pragma pack(pop)
