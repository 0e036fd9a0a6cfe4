// The drawing database: its standard contents, table access and settings.
#include "hc_session.h"

HC_DEFINE_MEMBERS(AcDbDatabase, AcRxObject)

namespace {

// Creates an empty table of the given class and adds it to the store with a null owner id. It
// returns the table's new id.
template <class Table>
AcDbObjectId addTable(AcDbDatabase* db) {
  AcDbObjectId id;
  Table* table = new Table;
  HcStore::add(db, table, AcDbObjectId(), id);
  return id;
}

// Adds a named record to a table while the database is being built.
template <class Table, class Record>
AcDbObjectId addRecord(AcDbObjectId tableId, Record* record, const ACHAR* name) {
  // The name is set before the record is added, so the table receives it already named.
  record->setName(name);
  Table* table = nullptr;
  AcDbObjectId id;
  // If the table cannot be opened for write, a null id is returned and the record is not added.
  if (acdbOpenObject(table, tableId, AcDb::kForWrite) != Acad::eOk) return id;
  // The record is closed only when the table accepted it.
  if (table->add(id, record) == Acad::eOk) record->close();
  table->close();
  return id;
}

template <class Table>
Acad::ErrorStatus openTable(AcDbObjectId id, Table*& table, AcDb::OpenMode mode) {
  return acdbOpenObject(table, id, mode);
}

}  // namespace

AcDbDatabase::AcDbDatabase() : m_impl(new HcDatabaseImpl) {
  // The four tables are created first because every record below needs its table's id.
  m_impl->blockTable = addTable<AcDbBlockTable>(this);
  m_impl->layerTable = addTable<AcDbLayerTable>(this);
  m_impl->linetypeTable = addTable<AcDbLinetypeTable>(this);
  m_impl->regAppTable = addTable<AcDbRegAppTable>(this);
  // Model space and paper space are block records under the block table; their ids are kept in
  // m_impl for currentSpaceId.
  m_impl->modelSpace =
      addRecord<AcDbBlockTable>(m_impl->blockTable, new AcDbBlockTableRecord, ACDB_MODEL_SPACE);
  m_impl->paperSpace =
      addRecord<AcDbBlockTable>(m_impl->blockTable, new AcDbBlockTableRecord, ACDB_PAPER_SPACE);
  addRecord<AcDbLinetypeTable>(m_impl->linetypeTable, new AcDbLinetypeTableRecord, L"BYBLOCK");
  addRecord<AcDbLinetypeTable>(m_impl->linetypeTable, new AcDbLinetypeTableRecord, L"BYLAYER");
  // CONTINUOUS is added before layer "0" so that its id exists when the layer takes it as its
  // linetype.
  AcDbObjectId continuous = addRecord<AcDbLinetypeTable>(
      m_impl->linetypeTable, new AcDbLinetypeTableRecord, L"CONTINUOUS");
  AcDbLayerTableRecord* layer0 = new AcDbLayerTableRecord;
  layer0->setLinetypeObjectId(continuous);
  // Layer "0" and linetype BYLAYER must exist, because every new entity starts on them and
  // setLayer and setLinetype only accept names found in these tables.
  addRecord<AcDbLayerTable>(m_impl->layerTable, layer0, L"0");
}

AcDbDatabase::~AcDbDatabase() {
  // The objects the store holds for this database are destroyed first, then the implementation
  // data.
  HcStore::destroyAll(this);
  delete m_impl;
}

// Each table getter opens the stored table by its id through acdbOpenObject in the requested mode,
// and the caller closes it.
Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
  return openTable(m_impl->blockTable, table, mode);
}
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode) {
  return openTable(m_impl->layerTable, table, mode);
}
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) {
  return openTable(m_impl->linetypeTable, table, mode);
}
Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode) {
  return openTable(m_impl->regAppTable, table, mode);
}
AcDbObjectId AcDbDatabase::blockTableId() const { return m_impl->blockTable; }
AcDbObjectId AcDbDatabase::layerTableId() const { return m_impl->layerTable; }
AcDbObjectId AcDbDatabase::linetypeTableId() const { return m_impl->linetypeTable; }
AcDbObjectId AcDbDatabase::regAppTableId() const { return m_impl->regAppTable; }
// Always model space, which agrees with tilemode answering true.
AcDbObjectId AcDbDatabase::currentSpaceId() const { return m_impl->modelSpace; }

// Looks up the stub by the handle's value. The id stays null and eKeyNotFound is returned when
// there is no stub or the stub has no object. The bool and count arguments are not used.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool, const AcDbHandle& handle,
                                                Adesk::UInt32) {
  id.setNull();
  auto it = m_impl->stubs.find(handle.value());
  if (it == m_impl->stubs.end() || !it->second->object) return Acad::eKeyNotFound;
  id = AcDbObjectId(it->second.get());
  return Acad::eOk;
}

// The object is added with a null owner id, the same way the constructor adds its tables.
Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* object) {
  return HcStore::add(this, object, AcDbObjectId(), id);
}

bool AcDbDatabase::tilemode() const { return true; }  // model space is current

// The three UCS readers split the stored matrix with getCoordSystem and return one part each. With
// a default matrix they give the origin, (1,0,0) and (0,1,0).
AcGePoint3d AcDbDatabase::ucsorg() const {
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  m_impl->ucs.getCoordSystem(origin, x, y, z);
  return origin;
}

AcGeVector3d AcDbDatabase::ucsxdir() const {
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  m_impl->ucs.getCoordSystem(origin, x, y, z);
  return x;
}

AcGeVector3d AcDbDatabase::ucsydir() const {
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  m_impl->ucs.getCoordSystem(origin, x, y, z);
  return y;
}

AcGeMatrix3d AcDbDatabase::currentUcs() const { return m_impl->ucs; }
// Stores the matrix as given, with no check here.
void AcDbDatabase::setCurrentUcs(const AcGeMatrix3d& ucs) { m_impl->ucs = ucs; }

// ---- host application services ----------------------------------------------

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const { return hcSession().working; }
// The working database is held by the session, not by this object.
void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* database) {
  hcSession().working = database;
}
// The release numbers come from the session, which hcHostStart fills.
int AcDbHostApplicationServices::releaseMajorVersion() const { return hcSession().releaseMajor; }
int AcDbHostApplicationServices::releaseMinorVersion() const { return hcSession().releaseMinor; }

// There is one function-static instance, and every call returns its address.
AcDbHostApplicationServices* acdbHostApplicationServices() {
  static AcDbHostApplicationServices services;
  return &services;
}
