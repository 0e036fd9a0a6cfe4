// Host CAD stand-in: run-time classes, the system registry and services.
//
// Contract
// - Every host object derives from `AcRxObject`, which is allocated on the
//   host's heap (`AcHeapOperators`), so that an object made by a plug-in can
//   be deleted by the host and the other way round.
// - `T::cast(p)` answers p as a T when p's class is T or derives from it,
//   else null; `isKindOf` answers the same test.
// - The system registry (`acrxSysRegistry`) is a dictionary of the host's
//   named objects: "DynamicLinker" (the module linker), "ServiceDictionary"
//   (a dictionary of services) and "ACAD_REGISTERED_COMMANDS" (the command
//   stack). The registry owns what it holds; `AcRxDictionary::remove` hands
//   the removed object to the caller, who deletes it.
// - A module's application id is the packet its entry point receives.
#pragma once

#include "hc_types.h"

class HC_API AcHeapOperators {
 public:
  static void* operator new(size_t size);
  static void operator delete(void* block);
  static void* operator new[](size_t size);
  static void operator delete[](void* block);
};

class HC_API AcRxClass {
 public:
  AcRxClass(const ACHAR* name, const AcRxClass* parent);
  const ACHAR* name() const { return m_name; }
  const AcRxClass* myParent() const { return m_parent; }
  bool isDerivedFrom(const AcRxClass* other) const;

 private:
  const ACHAR* m_name;
  const AcRxClass* m_parent;
};

// Declares the run-time class members of a host class.
#define HC_DECLARE_MEMBERS(CLASS)                                      \
 public:                                                               \
  static AcRxClass* desc();                                            \
  static CLASS* cast(const AcRxObject* object) {                       \
    return object && object->isKindOf(CLASS::desc())                   \
               ? const_cast<CLASS*>(static_cast<const CLASS*>(object)) \
               : nullptr;                                              \
  }                                                                    \
  AcRxClass* isA() const override

class HC_API AcRxObject : public AcHeapOperators {
 public:
  virtual ~AcRxObject();
  static AcRxClass* desc();
  static AcRxObject* cast(const AcRxObject* object) { return const_cast<AcRxObject*>(object); }
  virtual AcRxClass* isA() const;
  bool isKindOf(const AcRxClass* cls) const;
  // A new object of the same class with the same data (not in a database);
  // null for classes that cannot be copied.
  virtual AcRxObject* clone() const;
  // Copies the data of another object of the same class into this one.
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
};

// A dictionary of named objects; keys compare without regard to case.
class HC_API AcRxDictionary : public AcRxObject {
  HC_DECLARE_MEMBERS(AcRxDictionary);

 public:
  AcRxDictionary();
  ~AcRxDictionary() override;  // deletes the objects it holds
  AcRxObject* at(const ACHAR* key) const;
  // Puts the object under the key and answers the object that was there
  // before (now the caller's), or null.
  AcRxObject* atPut(const ACHAR* key, AcRxObject* object);
  // Takes the object out; the caller owns it. Null when there is none.
  AcRxObject* remove(const ACHAR* key);
  bool has(const ACHAR* key) const;
  Adesk::UInt32 numEntries() const;

 private:
  struct Impl;
  Impl* m_impl;
};

class HC_API AcRxService : public AcRxObject {
  HC_DECLARE_MEMBERS(AcRxService);

 public:
  AcRxService();
  ~AcRxService() override;
};

// The module linker: which loaded modules are document-aware.
class HC_API AcRxDynamicLinker : public AcRxObject {
  HC_DECLARE_MEMBERS(AcRxDynamicLinker);

 public:
  AcRxDynamicLinker();
  ~AcRxDynamicLinker() override;
  // Marks the module of the application id as document-aware; false for an
  // id that names no loaded module.
  virtual bool registerAppMDIAware(void* appId);
  virtual bool isAppMDIAware(void* appId) const;
};

HC_API AcRxDictionary* acrxSysRegistry();
// Registers the service under the name in "ServiceDictionary" (an existing
// one is answered as it is).
HC_API AcRxObject* acrxRegisterService(const ACHAR* serviceName);
// Allows the host to unload the module of the application id; false for an
// unknown id.
HC_API bool acrxUnlockApplication(void* appId);
