// Symbol tables and their records: blocks, layers, linetypes, applications.
#include "hc_session.h"

// Names of the model and paper space block records, as they appear in the dump.
const ACHAR* const ACDB_MODEL_SPACE = L"*Model_Space";
const ACHAR* const ACDB_PAPER_SPACE = L"*Paper_Space";

// ---- records ----------------------------------------------------------------

HC_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject)

AcDbSymbolTableRecord::AcDbSymbolTableRecord() { m_name[0] = 0; }

// The copy lives on the host heap, and the caller frees it with acutDelString. A null copy is
// reported as eOutOfMemory.
Acad::ErrorStatus AcDbSymbolTableRecord::getName(ACHAR*& name) const {
  name = hcNewString(m_name);
  return name ? Acad::eOk : Acad::eOutOfMemory;
}

// Points into the record's own buffer, so it holds only while the record lives and its name is
// unchanged.
Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& name) const {
  name = m_name;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* name) {
  // The write check comes first, so a record open for read gets that error even for a bad name. A
  // new record not yet in a database passes, as the tests rely on.
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  // Takes 1 to 255 characters; the 256-character buffer leaves room for the terminator. Duplicates
  // are checked by the table on add, not here.
  if (!name || !*name || wcslen(name) > 255) return Acad::eInvalidName;
  hcCopyText(m_name, 256, name);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::copyFrom(const AcRxObject* other) {
  const AcDbSymbolTableRecord* source = cast(other);
  // The classes must match exactly; a record of a derived class is refused.
  if (!source || source->isA() != isA()) return Acad::eWrongObjectType;
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  *this = *source;
  return Acad::eOk;
}

HC_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord)

AcDbBlockTableRecord::AcDbBlockTableRecord() : m_entities(new HcIdList) {}
// The copy gets its own id list holding the same entity ids, so a clone can change its list
// without touching the source's.
AcDbBlockTableRecord::AcDbBlockTableRecord(const AcDbBlockTableRecord& other)
    : AcDbSymbolTableRecord(other), m_entities(new HcIdList(*other.m_entities)) {}
// Copies the ids into the existing list, so the owned pointer and its single delete in the
// destructor stay paired.
AcDbBlockTableRecord& AcDbBlockTableRecord::operator=(const AcDbBlockTableRecord& other) {
  AcDbSymbolTableRecord::operator=(other);
  *m_entities = *other.m_entities;
  return *this;
}
AcDbBlockTableRecord::~AcDbBlockTableRecord() { delete m_entities; }

// addOwned needs this record open for write and in a database. The entity stays open for write
// afterwards, so the caller must close it.
Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity) {
  return HcStore::addOwned(this, entity, m_entities, id);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
  AcDbObjectId id;
  return appendAcDbEntity(id, entity);
}

Adesk::UInt32 AcDbBlockTableRecord::numEntities() const {
  return static_cast<Adesk::UInt32>(m_entities->ids.size());
}

AcDbObjectId AcDbBlockTableRecord::entityAt(Adesk::UInt32 index) const {
  // An index past the end gives a null id instead of failing.
  return index < m_entities->ids.size() ? m_entities->ids[index] : AcDbObjectId();
}

AcRxObject* AcDbBlockTableRecord::clone() const { return new AcDbBlockTableRecord(*this); }

Acad::ErrorStatus AcDbBlockTableRecord::copyFrom(const AcRxObject* other) {
  const AcDbBlockTableRecord* source = cast(other);
  // Unlike the base record, any object that casts to a block record is taken.
  if (!source) return Acad::eWrongObjectType;
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  *this = *source;
  return Acad::eOk;
}

HC_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord)

AcDbLayerTableRecord::AcDbLayerTableRecord()
    : m_frozen(false), m_off(false), m_vpdflt(false), m_locked(false) {
  // A new layer has color index 7, every flag false and a null linetype id.
  m_color.setColorIndex(7);
}
Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen) {
  // Only this setter reports a failed write check; the void setters below silently do nothing when
  // the record is not write-enabled.
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  m_frozen = frozen;
  return Acad::eOk;
}
void AcDbLayerTableRecord::setIsOff(bool off) {
  if (assertWriteEnabled() == Acad::eOk) m_off = off;
}
void AcDbLayerTableRecord::setVPDFLT(bool frozen) {
  if (assertWriteEnabled() == Acad::eOk) m_vpdflt = frozen;
}
void AcDbLayerTableRecord::setIsLocked(bool locked) {
  if (assertWriteEnabled() == Acad::eOk) m_locked = locked;
}
void AcDbLayerTableRecord::setColor(const AcCmColor& color) {
  if (assertWriteEnabled() == Acad::eOk) m_color = color;
}
void AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id) {
  if (assertWriteEnabled() == Acad::eOk) m_linetype = id;
}
AcRxObject* AcDbLayerTableRecord::clone() const { return new AcDbLayerTableRecord(*this); }
Acad::ErrorStatus AcDbLayerTableRecord::copyFrom(const AcRxObject* other) {
  const AcDbLayerTableRecord* source = cast(other);
  if (!source) return Acad::eWrongObjectType;
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  *this = *source;
  return Acad::eOk;
}

HC_DEFINE_MEMBERS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord)
AcDbLinetypeTableRecord::AcDbLinetypeTableRecord() = default;
// Linetype and application records add no fields of their own; cloning copies the base record.
AcRxObject* AcDbLinetypeTableRecord::clone() const { return new AcDbLinetypeTableRecord(*this); }

HC_DEFINE_MEMBERS(AcDbRegAppTableRecord, AcDbSymbolTableRecord)
AcDbRegAppTableRecord::AcDbRegAppTableRecord() = default;
AcRxObject* AcDbRegAppTableRecord::clone() const { return new AcDbRegAppTableRecord(*this); }

// ---- tables -----------------------------------------------------------------

HC_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject)

AcDbSymbolTable::AcDbSymbolTable() : m_records(new HcIdList) {}
// Deep copy of the record id list, the same as for block records.
AcDbSymbolTable::AcDbSymbolTable(const AcDbSymbolTable& other)
    : AcDbObject(other), m_records(new HcIdList(*other.m_records)) {}
AcDbSymbolTable& AcDbSymbolTable::operator=(const AcDbSymbolTable& other) {
  AcDbObject::operator=(other);
  *m_records = *other.m_records;
  return *this;
}
AcDbSymbolTable::~AcDbSymbolTable() { delete m_records; }

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbObjectId& id,
                                         bool getErased) const {
  // The id is nulled first, so every failure leaves a null id.
  id.setNull();
  if (!name || !*name) return Acad::eInvalidInput;
  // Linear search in listing order. Records whose object is gone are skipped, and so are erased
  // ones unless getErased is set. Names compare without regard to case.
  for (AcDbObjectId candidate : m_records->ids) {
    AcDbSymbolTableRecord* record = AcDbSymbolTableRecord::cast(HcStore::peek(candidate));
    if (!record || (record->isErased() && !getErased)) continue;
    if (hcSameName(record->name(), name)) {
      id = candidate;
      return Acad::eOk;
    }
  }
  return Acad::eKeyNotFound;
}

bool AcDbSymbolTable::has(const ACHAR* name) const {
  AcDbObjectId id;
  return getAt(name, id) == Acad::eOk;
}

// The id must be listed in this table and its object still present and not erased.
bool AcDbSymbolTable::has(AcDbObjectId id) const {
  for (AcDbObjectId candidate : m_records->ids)
    if (candidate == id && HcStore::peek(id) && !HcStore::peek(id)->isErased()) return true;
  return false;
}

Adesk::UInt32 AcDbSymbolTable::numRecords() const {
  // Counts every listed id, erased or rolled-back records included, so recordAt can return ids
  // that getAt would skip.
  return static_cast<Adesk::UInt32>(m_records->ids.size());
}

AcDbObjectId AcDbSymbolTable::recordAt(Adesk::UInt32 index) const {
  return index < m_records->ids.size() ? m_records->ids[index] : AcDbObjectId();
}

Acad::ErrorStatus AcDbSymbolTable::copyFrom(const AcRxObject* other) {
  const AcDbSymbolTable* source = cast(other);
  if (!source || source->isA() != isA()) return Acad::eWrongObjectType;
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  *this = *source;
  return Acad::eOk;
}

// The checks run in a fixed order: null, record class (derived classes pass), database,
// write-enabled table, record not already in a database, non-empty name, and a name not already
// present ignoring case. On any failure the record stays outside the drawing, and its caller still
// owns it.
Acad::ErrorStatus AcDbSymbolTable::addRecord(AcDbObjectId& id, AcDbSymbolTableRecord* record,
                                             const AcRxClass* recordClass) {
  id.setNull();
  if (!record) return Acad::eNullObjectPointer;
  if (!record->isKindOf(recordClass)) return Acad::eWrongObjectType;
  if (!database()) return Acad::eNoDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!record->isNewObject()) return Acad::eAlreadyInDb;
  if (!*record->name()) return Acad::eInvalidName;
  if (has(record->name())) return Acad::eDuplicateRecordName;
  return HcStore::addOwned(this, record, m_records, id);
}

// openErased is passed to both the lookup and the open, so an erased record can be both found and
// opened.
Acad::ErrorStatus AcDbSymbolTable::openRecord(const ACHAR* name, AcDbObject*& record,
                                              AcDb::OpenMode mode, bool openErased) const {
  record = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(name, id, openErased);
  if (es != Acad::eOk) return es;
  return HcStore::open(record, id, mode, openErased);
}

// Typed wrappers over openRecord and addRecord. Both add forms check the record against
// RECORD::desc().
#define HC_DEFINE_TABLE(TABLE, RECORD)                                                    \
  HC_DEFINE_MEMBERS(TABLE, AcDbSymbolTable)                                               \
  TABLE::TABLE() = default;                                                               \
  Acad::ErrorStatus TABLE::getAt(const ACHAR* name, RECORD*& record, AcDb::OpenMode mode, \
                                 bool openErased) const {                                 \
    AcDbObject* object = nullptr;                                                         \
    Acad::ErrorStatus es = openRecord(name, object, mode, openErased);                    \
    record = RECORD::cast(object);                                                        \
    return es;                                                                            \
  }                                                                                       \
  Acad::ErrorStatus TABLE::add(RECORD* record) {                                          \
    AcDbObjectId id;                                                                      \
    return addRecord(id, record, RECORD::desc());                                         \
  }                                                                                       \
  Acad::ErrorStatus TABLE::add(AcDbObjectId& id, RECORD* record) {                        \
    return addRecord(id, record, RECORD::desc());                                         \
  }                                                                                       \
  AcRxObject* TABLE::clone() const { return new TABLE(*this); }

// The four tables of a drawing, each bound to its record class.
HC_DEFINE_TABLE(AcDbBlockTable, AcDbBlockTableRecord)
HC_DEFINE_TABLE(AcDbLayerTable, AcDbLayerTableRecord)
HC_DEFINE_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord)
HC_DEFINE_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord)
