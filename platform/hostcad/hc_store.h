// The object store of a drawing database: ids, handles, open state and the
// undo records of transactions. Internal to the interface DLL.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hc_database.h"

// What an AcDbObjectId points at: one object of one database, by handle.
// A stub lives as long as its database; its object is null once the
// object's creation was rolled back.
struct HcStub {
  AcDbDatabase* database = nullptr;
  Adesk::UInt64 handle = 0;
  AcDbObject* object = nullptr;
};

struct HcIdList {
  std::vector<AcDbObjectId> ids;
};

struct HcTextList {
  std::vector<std::pair<std::wstring, std::wstring>> items;
};

// The state an object had before the first write inside one transaction.
struct HcUndoEntry {
  std::unique_ptr<AcDbObject> saved;  // null for an object created inside
  bool erased = false;
  bool created = false;
};

struct HcUndoLevel {
  std::map<HcStub*, HcUndoEntry> entries;
  std::vector<HcStub*> order;  // first touched first
};

struct HcDatabaseImpl {
  std::map<Adesk::UInt64, std::unique_ptr<HcStub>> stubs;
  Adesk::UInt64 nextHandle = 1;
  AcDbObjectId blockTable, layerTable, linetypeTable, regAppTable, modelSpace, paperSpace;
  AcGeMatrix3d ucs;
  std::vector<HcUndoLevel> undo;
};

// The store's operations; a friend of AcDbObject.
struct HcStore {
  // Gives the new object a handle in the database and lists the owner.
  static Acad::ErrorStatus add(AcDbDatabase* database, AcDbObject* object, AcDbObjectId owner,
                               AcDbObjectId& id);
  // Adds a new object owned by another object (open for write, in a
  // database) and lists it there; the new object stays open for write for
  // its creator.
  static Acad::ErrorStatus addOwned(AcDbObject* owner, AcDbObject* object, HcIdList* list,
                                    AcDbObjectId& id);
  static Acad::ErrorStatus open(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                bool openErased);
  // The object behind an id without opening it (null when gone).
  static AcDbObject* peek(AcDbObjectId id);
  // Keeps the object's state before its first write in the innermost
  // transaction.
  static void recordWrite(AcDbObject* object);
  static void startTransaction(AcDbDatabase* database);
  static void commitTransaction(AcDbDatabase* database);
  static void abortTransaction(AcDbDatabase* database);
  static int transactionDepth(AcDbDatabase* database);
  // Deletes every object of the database (at its end).
  static void destroyAll(AcDbDatabase* database);
  static bool isOpen(const AcDbObject* object) { return object->m_writer || object->m_readers > 0; }
};

// Text helpers shared by the DLL's files.
std::wstring hcUpper(const std::wstring& text);
bool hcSameName(const ACHAR* a, const ACHAR* b);  // case-insensitive, null = empty
// Copies text into a fixed buffer of capacity characters, cut to fit.
void hcCopyText(ACHAR* buffer, size_t capacity, const ACHAR* text);
ACHAR* hcNewString(const ACHAR* text);  // on the host heap (acutDelString)
// Deep copy of a result buffer chain.
resbuf* hcCopyChain(const resbuf* chain);

// Defines the run-time class members declared by HC_DECLARE_MEMBERS.
#define HC_DEFINE_MEMBERS(CLASS, PARENT)              \
  AcRxClass* CLASS::desc() {                          \
    static AcRxClass cls(L## #CLASS, PARENT::desc()); \
    return &cls;                                      \
  }                                                   \
  AcRxClass* CLASS::isA() const { return CLASS::desc(); }
