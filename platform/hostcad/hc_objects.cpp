// Database objects: handles and ids, open and close, the store with its
// transaction records, and extended data.
#include <cwchar>

#include "hc_session.h"

// ---- handles and ids --------------------------------------------------------

AcDbHandle::AcDbHandle(const ACHAR* hexText) : m_value(0) {
  // Parses hexadecimal of either case. A null or empty text, any non-hex character, or an overflow
  // leaves the handle at 0. For example, "2a" gives 42.
  if (!hexText || !*hexText) return;
  Adesk::UInt64 value = 0;
  for (const ACHAR* p = hexText; *p; ++p) {
    int digit;
    if (*p >= L'0' && *p <= L'9')
      digit = *p - L'0';
    else if (*p >= L'A' && *p <= L'F')
      digit = *p - L'A' + 10;
    else if (*p >= L'a' && *p <= L'f')
      digit = *p - L'a' + 10;
    else
      return;                 // not a handle
    // Checked before the shift: a digit is rejected when the top four bits already hold a set bit
    // that the shift would push out of 64 bits.
    if (value >> 60) return;  // more than 16 digits
    value = value << 4 | static_cast<Adesk::UInt64>(digit);
  }
  m_value = value;
}

// Writes uppercase hex without leading zeros. It fails when the buffer is null or too short for
// the text plus its terminator. For example, 255 becomes "FF" and needs a length of 3.
bool AcDbHandle::getIntoAsciiBuffer(ACHAR* buffer, size_t bufferLength) const {
  ACHAR text[20];
  _snwprintf(text, 20, L"%llX", m_value);
  text[19] = 0;
  if (!buffer || std::wcslen(text) + 1 > bufferLength) return false;
  std::wcscpy(buffer, text);
  return true;
}

const AcDbObjectId AcDbObjectId::kNull;

// An id is invalid once its stub lost its object, as abortTransaction does for undone creations.
// isErased counts such ids, and null ids, as erased.
bool AcDbObjectId::isValid() const { return m_stub && m_stub->object; }
bool AcDbObjectId::isErased() const {
  return !m_stub || !m_stub->object || m_stub->object->isErased();
}
AcDbHandle AcDbObjectId::handle() const {
  return m_stub ? AcDbHandle(m_stub->handle) : AcDbHandle();
}
AcDbDatabase* AcDbObjectId::database() const { return m_stub ? m_stub->database : nullptr; }

Acad::ErrorStatus AcCmColor::setColorIndex(Adesk::UInt16 index) {
  // Indexes 0 through 256 are accepted; anything above is refused and the color is unchanged.
  if (index > 256) return Acad::eInvalidInput;
  m_index = index;
  return Acad::eOk;
}

// ---- objects ----------------------------------------------------------------

HC_DEFINE_MEMBERS(AcDbObject, AcRxObject)

AcDbObject::AcDbObject()
    : m_stub(nullptr),
      m_readers(0),
      m_writer(false),
      m_erased(false),
      m_dropOnClose(false),
      m_xdata(nullptr) {}

// The copy starts default-constructed: no stub, no readers or writer, not erased. Only the
// extended data is deep-copied.
AcDbObject::AcDbObject(const AcDbObject& other) : AcDbObject() {
  m_xdata = hcCopyChain(other.m_xdata);
}

// Only the extended data is replaced; the target's stub, open state and erased flag stay. The
// self-check keeps the chain from being freed before it is copied.
AcDbObject& AcDbObject::operator=(const AcDbObject& other) {
  if (this != &other) {
    acutRelRb(m_xdata);
    m_xdata = hcCopyChain(other.m_xdata);
  }
  return *this;
}

AcDbObject::~AcDbObject() { acutRelRb(m_xdata); }

AcDbObjectId AcDbObject::objectId() const { return AcDbObjectId(m_stub); }
AcDbHandle AcDbObject::objectHandle() const { return objectId().handle(); }
AcDbDatabase* AcDbObject::database() const { return m_stub ? m_stub->database : nullptr; }
// A null stub means the object has not been added to a database, or abortTransaction detached it.
bool AcDbObject::isNewObject() const { return m_stub == nullptr; }

Acad::ErrorStatus AcDbObject::assertWriteEnabled() const {
  // An object outside any database may always be changed. One in a database must be open for
  // write.
  if (m_stub && !m_writer) return Acad::eNotOpenForWrite;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  m_erased = erasing;
  return Acad::eOk;
}

// Upgrading needs exactly one reader, the caller. The write is then recorded so a transaction can
// undo it.
Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (m_writer) return Acad::eWasOpenForWrite;
  if (m_readers != 1) return Acad::eWasOpenForRead;
  m_readers = 0;
  m_writer = true;
  HcStore::recordWrite(this);
  return Acad::eOk;
}

// The writer becomes the single reader, mirroring upgradeOpen.
Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (!m_writer) return Acad::eNotOpenForWrite;
  m_writer = false;
  m_readers = 1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::close() {
  // A stubless object is deleted here. This is how an object whose creation was aborted while it
  // was open finally goes away.
  if (m_stub == nullptr) {
    delete this;  // never joined a database, or its creation was undone
    return Acad::eOk;
  }
  // Closes the writer first, otherwise one reader. If neither is open, the close is refused.
  if (m_writer)
    m_writer = false;
  else if (m_readers > 0)
    --m_readers;
  else
    return Acad::eNotApplicable;
  return Acad::eOk;
}

// Returning null here means recordWrite keeps no snapshot for a class that does not provide a
// clone.
AcRxObject* AcDbObject::clone() const { return nullptr; }

// abortTransaction restores objects through this method from their saved clones. Here it copies
// the extended data through operator=.
Acad::ErrorStatus AcDbObject::copyFrom(const AcRxObject* other) {
  const AcDbObject* source = AcDbObject::cast(other);
  if (!source) return Acad::eWrongObjectType;
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  *this = *source;
  return Acad::eOk;
}

// ---- extended data ----------------------------------------------------------

namespace {

// The links of one application's group: from its 1001 entry up to (not
// including) the next 1001 entry.
bool isAppStart(const resbuf* rb) { return rb && rb->restype == 1001; }

// Reads the registered-application table through peek, so no open count changes.
bool isRegistered(AcDbDatabase* database, const ACHAR* name) {
  if (!database) return false;
  AcDbSymbolTable* table = AcDbSymbolTable::cast(HcStore::peek(database->regAppTableId()));
  return table && table->has(name);
}

// Entities on a locked layer stay as they are.
bool onLockedLayer(const AcDbObject* object) {
  // Uses peek throughout, so nothing is left open. A non-entity, an object outside a database, or
  // an unknown layer counts as unlocked.
  const AcDbEntity* entity = AcDbEntity::cast(object);
  AcDbDatabase* db = object->database();
  if (!entity || !db) return false;
  AcDbSymbolTable* layers = AcDbSymbolTable::cast(HcStore::peek(db->layerTableId()));
  AcDbObjectId layerId;
  if (!layers || layers->getAt(entity->layerName(), layerId) != Acad::eOk) return false;
  AcDbLayerTableRecord* layer = AcDbLayerTableRecord::cast(HcStore::peek(layerId));
  return layer && layer->isLocked();
}

}  // namespace

// A null name returns a copy of all the data. Otherwise the name matches case-insensitively. Null
// is returned when no group matches. The caller owns the result and releases it with acutRelRb.
resbuf* AcDbObject::xData(const ACHAR* applicationName) const {
  if (!applicationName) return hcCopyChain(m_xdata);
  for (const resbuf* rb = m_xdata; rb; rb = rb->rbnext) {
    if (!isAppStart(rb) || !hcSameName(rb->resval.rstring, applicationName)) continue;
    // Copy this group alone.
    const resbuf* end = rb->rbnext;
    while (end && !isAppStart(end)) end = end->rbnext;
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (const resbuf* at = rb; at != end; at = at->rbnext) {
      // hcCopyChain copies a whole chain, so each link is cut loose on the stack to copy it alone.
      resbuf single = *at;
      single.rbnext = nullptr;
      *tail = hcCopyChain(&single);
      if (*tail) tail = &(*tail)->rbnext;
    }
    return head;
  }
  return nullptr;
}

// All checks run before anything changes, so a failure leaves the data as it was: write access, a
// leading 1001 entry, and every application registered in the object's database (or the working
// one for an object outside any database).
Acad::ErrorStatus AcDbObject::setXData(const resbuf* chain) {
  if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
  if (chain && !isAppStart(chain)) return Acad::eInvalidInput;
  AcDbDatabase* db = database() ? database() : acdbHostApplicationServices()->workingDatabase();
  for (const resbuf* rb = chain; rb; rb = rb->rbnext)
    if (isAppStart(rb) && !isRegistered(db, rb->resval.rstring)) return Acad::eRegappIdNotFound;

  // Each group replaces the application's old group. A group that is only its 1001 entry deletes
  // the application's data. For example, setting [1001 A] on [1001 A, 1000 x, 1001 B, 1070 5]
  // leaves [1001 B, 1070 5].
  for (const resbuf* group = chain; group;) {
    const resbuf* end = group->rbnext;
    while (end && !isAppStart(end)) end = end->rbnext;
    // Drop the application's old group.
    resbuf** link = &m_xdata;
    while (*link) {
      if (isAppStart(*link) && hcSameName((*link)->resval.rstring, group->resval.rstring)) {
        // last walks to the group's final link. Cutting it off before acutRelRb frees this group
        // alone, while *link rejoins the rest.
        resbuf* first = *link;
        resbuf* last = first;
        while (last->rbnext && !isAppStart(last->rbnext)) last = last->rbnext;
        *link = last->rbnext;
        last->rbnext = nullptr;
        acutRelRb(first);
        break;
      }
      link = &(*link)->rbnext;
    }
    // Append the new group unless it is only its 1001 entry.
    if (group->rbnext != end) {
      // New groups go at the end, so a replaced application's group moves after the others.
      resbuf** tail = &m_xdata;
      while (*tail) tail = &(*tail)->rbnext;
      for (const resbuf* at = group; at != end; at = at->rbnext) {
        resbuf single = *at;
        single.rbnext = nullptr;
        *tail = hcCopyChain(&single);
        if (*tail) tail = &(*tail)->rbnext;
      }
    }
    group = end;
  }
  return Acad::eOk;
}

// ---- the store --------------------------------------------------------------

Acad::ErrorStatus HcStore::add(AcDbDatabase* database, AcDbObject* object, AcDbObjectId owner,
                               AcDbObjectId& id) {
  // Handles come from a per-database counter that only increases. The stub is owned by the
  // database's map, keyed by handle.
  if (!database) return Acad::eNoDatabase;
  if (!object) return Acad::eNullObjectPointer;
  if (object->m_stub) return Acad::eAlreadyInDb;
  HcDatabaseImpl* impl = database->impl();
  std::unique_ptr<HcStub> stub(new HcStub);
  stub->database = database;
  stub->handle = impl->nextHandle++;
  stub->object = object;
  object->m_stub = stub.get();
  object->m_owner = owner;
  id = AcDbObjectId(stub.get());
  // Inside a transaction the new object is marked as created, so aborting that level takes it out
  // again.
  if (!impl->undo.empty()) {
    HcUndoLevel& level = impl->undo.back();
    HcUndoEntry& entry = level.entries[stub.get()];
    entry.created = true;
    level.order.push_back(stub.get());
  }
  impl->stubs[stub->handle] = std::move(stub);
  return Acad::eOk;
}

// The owner must be in a database and open for write. On success the new object is left open for
// write, so the caller must close it. id is null after any failure.
Acad::ErrorStatus HcStore::addOwned(AcDbObject* owner, AcDbObject* object, HcIdList* list,
                                    AcDbObjectId& id) {
  id.setNull();
  if (!object) return Acad::eNullObjectPointer;
  if (!owner->database()) return Acad::eNoDatabase;
  if (Acad::ErrorStatus es = owner->assertWriteEnabled()) return es;
  Acad::ErrorStatus es = add(owner->database(), object, owner->objectId(), id);
  if (es != Acad::eOk) return es;
  list->ids.push_back(id);
  object->m_writer = true;
  return Acad::eOk;
}

// Returns the object without opening it, so no reader or writer is counted.
AcDbObject* HcStore::peek(AcDbObjectId id) { return id.stub() ? id.stub()->object : nullptr; }

// Any open writer blocks every open. A write open needs no readers and an unlocked layer. Erased
// objects open only with openErased. Reads stop at 256. For example, a read while a writer holds
// the object fails with eWasOpenForWrite.
Acad::ErrorStatus HcStore::open(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                bool openErased) {
  object = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbObject* target = id.stub()->object;
  if (!target) return Acad::eWasErased;
  if (target->m_erased && !openErased) return Acad::eWasErased;
  if (target->m_writer) return Acad::eWasOpenForWrite;
  if (mode == AcDb::kForWrite) {
    if (target->m_readers > 0) return Acad::eWasOpenForRead;
    if (onLockedLayer(target)) return Acad::eOnLockedLayer;
    target->m_writer = true;
    recordWrite(target);
  } else if (mode == AcDb::kForRead) {
    if (target->m_readers >= 256) return Acad::eAtMaxReaders;
    ++target->m_readers;
  } else {
    return Acad::eInvalidInput;
  }
  object = target;
  return Acad::eOk;
}

// Only the first write in a transaction level keeps a snapshot. Later writes in that level leave
// it alone, so an abort returns to the state at the level's start.
void HcStore::recordWrite(AcDbObject* object) {
  if (!object->m_stub) return;
  HcDatabaseImpl* impl = object->m_stub->database->impl();
  if (impl->undo.empty()) return;
  HcUndoLevel& level = impl->undo.back();
  if (level.entries.count(object->m_stub)) return;
  AcDbObject* saved = AcDbObject::cast(object->clone());
  if (!saved) return;  // a class that cannot be copied is not undone
  HcUndoEntry& entry = level.entries[object->m_stub];
  entry.saved.reset(saved);
  entry.erased = object->m_erased;
  level.order.push_back(object->m_stub);
}

// Each call pushes a nested level; the depth is the number of open levels.
void HcStore::startTransaction(AcDbDatabase* database) { database->impl()->undo.emplace_back(); }

int HcStore::transactionDepth(AcDbDatabase* database) {
  return static_cast<int>(database->impl()->undo.size());
}

// Committing the outermost level keeps all changes and drops the snapshots. An inner level hands
// its entries to the outer one only where the outer has none. For example, an object written in
// both levels keeps the outer, older snapshot.
void HcStore::commitTransaction(AcDbDatabase* database) {
  HcDatabaseImpl* impl = database->impl();
  HcUndoLevel inner = std::move(impl->undo.back());
  impl->undo.pop_back();
  if (impl->undo.empty()) return;  // the outermost: the changes stay
  // The outer transaction keeps the older state of each object.
  HcUndoLevel& outer = impl->undo.back();
  for (HcStub* stub : inner.order) {
    if (outer.entries.count(stub)) continue;
    outer.entries[stub] = std::move(inner.entries[stub]);
    outer.order.push_back(stub);
  }
}

void HcStore::abortTransaction(AcDbDatabase* database) {
  HcDatabaseImpl* impl = database->impl();
  HcUndoLevel level = std::move(impl->undo.back());
  impl->undo.pop_back();
  // Entries are undone in the reverse order they were recorded.
  for (auto it = level.order.rbegin(); it != level.order.rend(); ++it) {
    HcStub* stub = *it;
    HcUndoEntry& entry = level.entries[stub];
    AcDbObject* live = stub->object;
    if (!live) continue;
    if (entry.created) {
      // The object leaves the database; an opener still holding it deletes
      // it with its close.
      stub->object = nullptr;
      live->m_stub = nullptr;
      // An object that is still open is only detached. Its final close deletes it because its stub
      // is now null.
      bool open = live->m_writer || live->m_readers > 0;
      live->m_writer = false;
      live->m_readers = 0;
      if (!open) delete live;
      continue;
    }
    bool writer = live->m_writer;
    // copyFrom requires write access, so access is granted for the copy and the old flag is put
    // back afterwards.
    live->m_writer = true;  // restoring needs write access
    live->copyFrom(entry.saved.get());
    live->m_writer = writer;
    live->m_erased = entry.erased;
  }
}

void HcStore::destroyAll(AcDbDatabase* database) {
  // Snapshots are cleared before the objects. Every live object is then deleted whatever its open
  // state, with its stub cleared first.
  HcDatabaseImpl* impl = database->impl();
  impl->undo.clear();
  for (auto& entry : impl->stubs) {
    AcDbObject* object = entry.second->object;
    if (!object) continue;
    object->m_stub = nullptr;
    entry.second->object = nullptr;
    delete object;
  }
  impl->stubs.clear();
}

// ---- opening by id ----------------------------------------------------------

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
  return HcStore::open(object, id, mode, openErased);
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
  // The type is checked through peek before opening, so a non-entity is never left open. A missing
  // object falls through to open, which reports the error.
  entity = nullptr;
  AcDbObject* target = HcStore::peek(id);
  if (target && !AcDbEntity::cast(target)) return Acad::eNotAnEntity;
  AcDbObject* object = nullptr;
  Acad::ErrorStatus es = HcStore::open(object, id, mode, openErased);
  if (es == Acad::eOk) entity = AcDbEntity::cast(object);
  return es;
}

// An entity name is the id's stub, as a number.
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name entityName) {
  // The first element of an entity name holds the stub pointer and the second is unused.
  // acdbGetAdsName writes the same pair.
  id = AcDbObjectId(reinterpret_cast<HcStub*>(entityName[0]));
  return id.isNull() ? Acad::eNullObjectId : Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name entityName, AcDbObjectId id) {
  entityName[0] = reinterpret_cast<Adesk::LongPtr>(id.stub());
  entityName[1] = 0;
  return id.isNull() ? Acad::eNullObjectId : Acad::eOk;
}

// An application that is already registered gives RTNORM without a change. A new record is closed
// once added, or deleted if the add fails. The table is closed in either case.
int acdbRegApp(const ACHAR* applicationName) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db || !applicationName || !*applicationName) return RTERROR;
  AcDbRegAppTable* table = nullptr;
  if (db->getRegAppTable(table, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  int result = RTNORM;
  if (!table->has(applicationName)) {
    AcDbRegAppTableRecord* record = new AcDbRegAppTableRecord;
    record->setName(applicationName);
    if (table->add(record) == Acad::eOk)
      record->close();
    else {
      delete record;
      result = RTERROR;
    }
  }
  table->close();
  return result;
}
