// CTilsa: one open Tilsa database with its current record, and typed access to the
// attributes of that record.
//
// Contract
// - A CTilsa holds a qbhandle (negative: none), the status of its last operation, one
//   current record (an engine heap block it owns) and an attachment waiting to be saved with
//   that record. Every operation that answers bool also leaves a status in the object
//   (getStatus): 0 when it succeeded or when the engine simply found nothing, a negative
//   qbstatus when a check failed or the engine reported a failure. The next operation
//   overwrites it. Filter operations keep no status.
// - Common checks: no handle gives -15 ("File not initialized"), no current record where one
//   is needed -24 ("Record not initialized"), a handle that names no database -21. A failed
//   check changes nothing else.
// - Handle sharing: several CTilsa objects may hold one handle (the constructor from a handle,
//   setExternQb). The database counts its extra holders in a signed 8-bit sharer count; the
//   last holder to release the handle closes the database, whichever object opened it. A
//   further share at the count's limit (127) is refused, so the count can never wrap.
// - Objects sharing a handle share the engine's database, its cursor and its quick read or
//   update; they are used on one thread at a time.
// - Copying a CTilsa is not supported: the copy constructor builds an empty object and
//   assignment changes nothing (both show a message in the engine's warning mode).
// - Fetches release the current record first (except where noted); a fetch that finds
//   nothing answers false with status 0 and no current record, while a fetch that fails for
//   a real error (an I/O error, a damaged file) answers false and keeps that negative status
//   (existRec likewise).
// - Typed access checks the attribute's data type (from the attribute id) against the value
//   type asked for and answers -18 on a mismatch; a failed read always leaves its output
//   empty (zero bytes, count 0, an empty container); a failed write leaves the record as it
//   was.
// - Charset arguments of the UTF-16 operations: 0 to 8 name the engine's charsets (code pages
//   1252, 65001, 1253, 1254, 1255, 1256, 1257, 1250, 1251), -1 the charset the dictionary gives
//   the attribute; other ids convert with the ANSI code page (any negative id selects the
//   dictionary's charset for text attributes).
// - Statuses a CTilsa sets itself, besides the common checks above (all other negative
//   statuses are the engine's own, passed on from the operation that failed; qb_engine.h):
//     -2  ("Out of memory") a record, copy or value could not be allocated;
//     -4  a typed write of more items than any record can hold;
//     -5  a narrow stream path that does not fit 300 wide characters or cannot be converted;
//     -8  a handle shared as often as its sharer count allows (constructor, setExternQb);
//     -18 the attribute's data type or the key's form does not match the call;
//     -19 setSz with a null text;
//     -27 getDdqUpdateVersionId when the database has no dictionary left to ask;
//     -29 readStreamBuffer with no bytes;
//     -42 getAttachment into a buffer smaller than the attachment (no message text).
// - Blocks handed out by curRecPtr belong to the object; nothing else is handed out.
// - Nothing throws.
#pragma once

#include <cstddef>

#include "KelvZanExport.h"
#include "qb_engine.h"

class CWsz;
class CWszArray;
class CChBuffer;
class CByteBuffer;
class CInt16Array;
class CInt32Array;
class CFloatArray;
class CDoubleArray;
class CQbRec;
class CQbStreamBuffer;
class CQbAttributeInfo;

#pragma pack(push, 4)

namespace QbDataType {
// The date data type (214): day, month, year.
struct date {
  unsigned char day;
  unsigned char month;
  short year;
};
static_assert(sizeof(date) == 4, "a date item is 4 bytes");
}  // namespace QbDataType

class KZS_API CTilsa {
 public:
  // ---- Construction, copying, handles ----
  CTilsa();
  // Holds h as one more sharer when it names a database; else the object stays empty.
  explicit CTilsa(qbhandle h);
  CTilsa(const CTilsa& other);             // not supported: builds an empty object
  CTilsa& operator=(const CTilsa& other);  // not supported: changes nothing
  ~CTilsa();

  bool setExternQb(qbhandle h);
  bool openDatabase(const char* ddqPath, const char* dataPath, bool create);
  bool openDatabase(const wchar_t* ddqPath, const wchar_t* dataPath, bool create);
  bool closeDatabase();
  bool getQb(short& h);
  short hQb();
  operator short();
  bool getDdq(short& h);
  short hDdq();
  bool isInitialized() const;
  // The status of the last operation (0 on success).
  qbstatus getStatus() const;

  // ---- Data file and quick access ----
  bool createFile();
  bool isFileOpen();
  bool getFileName(char* buffer, int length);
  bool getFileName(wchar_t* buffer, int sizeInBytes);
  bool lockForRead();
  bool lockForUpdate();
  bool endLock();
  bool mergeUserDataInfo(const CTilsa& other);
  bool copyAllDataFrom(CTilsa& source);
  bool getNmbOfRecs(long& count);
  bool getUpdateVersionId(long& version);
  bool setUpdateVersionId(long version);
  bool getDdqUpdateVersionId(long& version);
  long charsetId(short attId);

  // ---- Records ----
  bool fetchFirstRec();
  bool fetchLastRec();
  bool fetchNextRec();
  bool fetchPrevRec();
  bool fetchFirstMember(const char* classId);
  bool fetchLastMember(const char* classId);
  bool fetchNextMember();
  bool fetchPrevMember();
  bool fetchEqualRec(const char* classId, const char* objId);
  bool fetchEqualRec(const char* classId, const wchar_t* objId, int charset);
  bool fetchEqualRec(const char* classId, unsigned long objId);
  bool fetchEqualOrNextRec(const char* classId, const char* objId);
  bool fetchEqualOrNextRec(const char* classId, const wchar_t* objId, int charset);
  bool fetchEqualOrNextRec(const char* classId, unsigned long objId);
  bool existRec(const char* classId, const char* objId);
  bool existRec(const char* classId, const wchar_t* objId, int charset);
  bool existRec(const char* classId, unsigned long objId);
  bool isRecMember(const char* classId);
  bool createRec(const char* classId, const char* objId);
  bool createRec(const char* classId, const wchar_t* objId, int charset);
  bool createRec(const char* classId, unsigned long objId);
  bool deleteRec(const char* classId, const char* objId);
  bool deleteRec(const char* classId, const wchar_t* objId, int charset);
  bool deleteRec(const char* classId, unsigned long objId);
  bool saveRec();
  bool copyRecTo(CQbRec& copy);
  bool copyRecFrom(const CQbRec& copy);
  bool isRecEqualTo(const CQbRec& copy);
  long curRecSize() const;
  qbrecbuf curRecPtr() const;

  // ---- Keys of the current record ----
  // Writes the class-id-length bytes after a leading 0 byte and no terminator: pass a
  // zero-filled buffer of at least 5 bytes.
  bool getClassId(char* classId);
  bool getObjId(char* objId);  // at least 51 bytes
  bool getObjId(CWsz& objId, int charset);
  bool getObjId(unsigned long& objId);
  bool getId(char* classId, char* objId);
  bool getId(char* classId, CWsz& objId, int charset);
  bool getId(char* classId, unsigned long& objId);
  bool setClassId(const char* classId);
  bool setObjId(const char* objId);
  bool setObjId(const wchar_t* objId, int charset);
  bool setObjId(unsigned long objId);
  bool setId(const char* classId, const char* objId);
  bool setId(const char* classId, const wchar_t* objId, int charset);
  bool setId(const char* classId, unsigned long objId);

  // ---- Attachments of the current record ----
  bool getAttachmentLength(unsigned long& length);
  bool getAttachment(void* buffer, long size, long& length);
  bool getAttachment(CByteBuffer& buffer);
  bool setAttachment(const void* bytes, long length);
  bool removeAttachment();

  // ---- Streams ----
  bool readStreamFile(const char* path);
  bool readStreamFile(const wchar_t* path);
  bool readStreamBuffer(const void* bytes, long length);
  bool readStreamBuffer(const CQbStreamBuffer& buffer);
  bool writeStreamFile(const char* path);
  bool writeStreamFile(const wchar_t* path);
  bool writeStreamBuffer(CQbStreamBuffer& buffer);

  // ---- Filters (no status kept) ----
  bool setFilter(short attId, const char* op, const char* value);
  bool setFilter(short attId, const char* op, short value);
  bool setFilter(short attId, const char* op, long value);
  bool setFilter(short attId, const char* op, float value);
  bool setFilter(short attId, const char* op, double value);
  bool setFilter(short attId, const char* op, const wchar_t* value, int charset);
  void resetFilters();

  // ---- Class-id words: character i in bits 8i to 8i+7 ----
  static unsigned long classIdAsDw(const char* classId, int length);
  bool sClassIdToDw(const char* classId, unsigned long& word);
  static void dwClassIdToSz(unsigned long word, char* out);  // at least 5 bytes

  // ---- Typed attribute access on the current record ----
  bool getByte(short id, unsigned char& value);
  bool getByteArray(short id, unsigned char* out, int maxCount, int& count);
  bool getByteArray(short id, CByteBuffer& out);
  bool setByte(short id, unsigned char value);
  bool setByteArray(short id, const unsigned char* values, int n);

  bool getShort(short id, short& value);
  bool getShortArray(short id, short* out, int maxCount, int& count);
  bool getShortArray(short id, CInt16Array& out);
  bool setShort(short id, short value);
  bool setShortArray(short id, const short* values, int n);

  bool getLong(short id, long& value);
  bool getLongArray(short id, long* out, int maxCount, int& count);
  bool getLongArray(short id, CInt32Array& out);
  bool setLong(short id, long value);
  bool setLongArray(short id, const long* values, int n);

  bool getFloat(short id, float& value);
  bool getFloatArray(short id, float* out, int maxCount, int& count);
  bool getFloatArray(short id, CFloatArray& out);
  bool setFloat(short id, float value);
  bool setFloatArray(short id, const float* values, int n);

  bool getDouble(short id, double& value);
  bool getDoubleArray(short id, double* out, int maxCount, int& count);
  bool getDoubleArray(short id, CDoubleArray& out);
  bool setDouble(short id, double value);
  bool setDoubleArray(short id, const double* values, int n);

  bool getPoint(short id, float (&value)[3]);
  bool getPointArray(short id, float (*out)[3], int maxCount, int& count);
  bool setPoint(short id, const float (&value)[3]);
  bool setPointArray(short id, const float (*values)[3], int n);

  bool getDate(short id, QbDataType::date& value);
  bool getDateArray(short id, QbDataType::date* out, int maxCount, int& count);
  bool setDate(short id, const QbDataType::date& value);
  bool setDateArray(short id, const QbDataType::date* values, int n);

  // User types: raw items of the type's size in the dictionary. A size (item size) of 0
  // means unchecked.
  bool getBinary(short id, void* out, int size);
  bool getBinary(short id, void* out);
  bool getBinary(short id, CByteBuffer& out);
  bool getBinaryArray(short id, void* out, int itemSize, int maxCount, int& count);
  bool getBinaryArray(short id, void* out, int maxCount, int& count);
  bool getBinaryArray(short id, CByteBuffer& out, int& count);
  bool setBinary(short id, const void* item);
  bool setBinaryArray(short id, const void* items, int n);

  // Texts. The 8-bit forms are unconverted; the UTF-16 forms convert through a charset. A
  // user-type attribute is read and written as fixed-length texts.
  bool getSz(short id, char* out, int size);
  bool getSz(short id, CChBuffer& out);
  bool getWsz(short id, wchar_t* out, int sizeInBytes, int charset);
  bool getWsz(short id, CWsz& out, int charset);
  bool getWszArray(short id, CWszArray& out, int charset);
  bool setSz(short id, const char* text);
  bool setWsz(short id, const wchar_t* text, int charset);
  bool setWszArray(short id, const CWszArray& texts, int charset);

  // Whole record.
  bool getNmbOfAttItems(short id, int& count);
  bool removeAttribute(short id);
  bool removeAllAttributes();
  bool getAttributeInfo(CQbAttributeInfo& info);

 protected:
  bool initStatus(bool needsRecord);
  void releaseCurRec();
  void releaseAttachment();

 private:
  struct Layout;

  qbhandle m_hQb;
  qbstatus m_status;
  qbrecbuf m_curRec;
  long m_attachmentLength;  // 0 none, > 0 bytes pending, -1 delete at the next save
  void* m_attachment;
};

// Handle, status, current record, pending attachment length and block, 4-byte packed.
struct CTilsa::Layout {
  static constexpr size_t P = sizeof(void*);
  static_assert(offsetof(CTilsa, m_hQb) == 0, "handle first");
  static_assert(offsetof(CTilsa, m_status) == 2, "then the 16-bit status");
  static_assert(offsetof(CTilsa, m_curRec) == 4, "then the current record");
  static_assert(offsetof(CTilsa, m_attachmentLength) == 4 + P, "then the attachment length");
  static_assert(offsetof(CTilsa, m_attachment) == 8 + P, "then the pending attachment");
  static_assert(sizeof(CTilsa) == 8 + 2 * P, "CTilsa layout (4-byte packing)");
};

static_assert(sizeof(long) == 4, "CTilsa's long values are 32-bit");

#pragma pack(pop)
