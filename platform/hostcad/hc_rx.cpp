// Run-time classes, dictionaries, the system registry and services.
#include <map>
#include <string>

#include "hc_session.h"

// Failure throws std::bad_alloc instead of returning null. Blocks come from acad_malloc, so the
// matching deletes use acad_free.
void* AcHeapOperators::operator new(size_t size) {
  void* block = acad_malloc(size);
  if (!block) throw std::bad_alloc();
  return block;
}
void AcHeapOperators::operator delete(void* block) { acad_free(block); }
void* AcHeapOperators::operator new[](size_t size) { return AcHeapOperators::operator new(size); }
void AcHeapOperators::operator delete[](void* block) { acad_free(block); }

AcRxClass::AcRxClass(const ACHAR* name, const AcRxClass* parent) : m_name(name), m_parent(parent) {}

// Walks the parent chain starting at this class, so a class counts as derived from itself.
bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  for (const AcRxClass* c = this; c; c = c->m_parent)
    if (c == other) return true;
  return false;
}

AcRxObject::~AcRxObject() = default;

AcRxClass* AcRxObject::desc() {
  // One static class object per process. isA and isKindOf compare against its address.
  static AcRxClass cls(L"AcRxObject", nullptr);
  return &cls;
}
AcRxClass* AcRxObject::isA() const { return desc(); }
bool AcRxObject::isKindOf(const AcRxClass* cls) const { return isA()->isDerivedFrom(cls); }
AcRxObject* AcRxObject::clone() const { return nullptr; }
Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*) { return Acad::eNotApplicable; }

// ---- dictionary -------------------------------------------------------------

struct AcRxDictionary::Impl {
  std::map<std::wstring, AcRxObject*> entries;  // by upper-case key
};

HC_DEFINE_MEMBERS(AcRxDictionary, AcRxObject)

AcRxDictionary::AcRxDictionary() : m_impl(new Impl) {}

// The dictionary owns its values and deletes any still present. remove and a replacing atPut hand
// the old value back to the caller instead.
AcRxDictionary::~AcRxDictionary() {
  for (auto& entry : m_impl->entries) delete entry.second;
  delete m_impl;
}

AcRxObject* AcRxDictionary::at(const ACHAR* key) const {
  // A null key is looked up as empty, which atPut never stores, so it gives null.
  auto it = m_impl->entries.find(hcUpper(key ? key : L""));
  return it == m_impl->entries.end() ? nullptr : it->second;
}

AcRxObject* AcRxDictionary::atPut(const ACHAR* key, AcRxObject* object) {
  // A null or empty key stores nothing and returns null, and the caller keeps the object.
  if (!key || !*key) return nullptr;
  AcRxObject*& slot = m_impl->entries[hcUpper(key)];
  AcRxObject* previous = slot;
  slot = object;
  return previous;
}

AcRxObject* AcRxDictionary::remove(const ACHAR* key) {
  auto it = m_impl->entries.find(hcUpper(key ? key : L""));
  if (it == m_impl->entries.end()) return nullptr;
  AcRxObject* object = it->second;
  m_impl->entries.erase(it);
  return object;
}

// A key stored with a null value counts as absent.
bool AcRxDictionary::has(const ACHAR* key) const { return at(key) != nullptr; }
Adesk::UInt32 AcRxDictionary::numEntries() const {
  return static_cast<Adesk::UInt32>(m_impl->entries.size());
}

// ---- services and the module linker ----------------------------------------

HC_DEFINE_MEMBERS(AcRxService, AcRxObject)
AcRxService::AcRxService() = default;
AcRxService::~AcRxService() = default;

HC_DEFINE_MEMBERS(AcRxDynamicLinker, AcRxObject)
AcRxDynamicLinker::AcRxDynamicLinker() = default;
AcRxDynamicLinker::~AcRxDynamicLinker() = default;

// An appId with no known module gives false.
bool AcRxDynamicLinker::registerAppMDIAware(void* appId) {
  HcModule* module = hcFindModule(appId);
  if (!module) return false;
  module->mdiAware = true;
  return true;
}

bool AcRxDynamicLinker::isAppMDIAware(void* appId) const {
  HcModule* module = hcFindModule(appId);
  return module && module->mdiAware;
}

AcRxDictionary* acrxSysRegistry() { return hcSession().sysRegistry; }

// A name already registered returns the existing service. A new one is owned by the dictionary.
// Without a "ServiceDictionary" entry in the system registry the call gives null.
AcRxObject* acrxRegisterService(const ACHAR* serviceName) {
  if (!serviceName || !*serviceName) return nullptr;
  AcRxDictionary* services = AcRxDictionary::cast(acrxSysRegistry()->at(L"ServiceDictionary"));
  if (!services) return nullptr;
  if (AcRxObject* existing = services->at(serviceName)) return existing;
  AcRxService* service = new AcRxService;
  services->atPut(serviceName, service);
  return service;
}

// Clearing the locked flag is the whole effect. An unknown appId gives false.
bool acrxUnlockApplication(void* appId) {
  HcModule* module = hcFindModule(appId);
  if (!module) return false;
  module->locked = false;
  return true;
}
