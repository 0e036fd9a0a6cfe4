// Registry: one key (root, path, access rights) and its values. Every
// operation opens the key afresh and closes it again; writes are flushed.
// Results as in PRegistryApp.h.
#pragma once

#include <string>

#include "selkar_win32.h"

namespace selkar {

enum RegistryResult {
  kRegOk = 0,
  kRegBadParameter = -4002,
  kRegCallFailed = -4003,
  kRegOpenFailed = -4004,
  kRegNoKey = -4005,
  kRegNoValue = -4006
};

class Registry {
 public:
  Registry() { Reset(); }

  int SetRootKey(HKEY root);
  HKEY GetRootKey() const { return m_root; }
  int SetAccess(REGSAM access) {
    m_access = access;
    return kRegOk;
  }
  REGSAM GetAccess() const { return m_access; }
  int SetKeyPath(const char* path, bool create);
  const char* GetKeyPath() const { return m_path.c_str(); }
  bool KeyPathValid();
  bool KeyExists(const char* path = nullptr);
  int CreateKey(const char* path = nullptr);
  int DeleteKey(const char* path = nullptr);
  bool ValueExists(const char* name);
  int DeleteValue(const char* name);
  int GetValueSize(const char* name);
  int GetValueType(const char* name);
  int SetIntValue(const char* name, int value);
  int GetIntValue(const char* name, int* value, int defaultValue);
  int SetStringValue(const char* name, const char* text);
  int GetStringValue(const char* name, char* buffer, int size, const char* defaultText);
  int SetBinaryValue(const char* name, const void* data, int size);
  int GetBinaryValue(const char* name, void* buffer, int size, const void* defaultData);
  int Open(HKEY root, const char* path, REGSAM access, bool create);
  void Reset();

 private:
  // Opens the stored key with the given rights: kRegOk, kRegNoKey or
  // kRegOpenFailed.
  int openKey(REGSAM access, HKEY* key) const;
  // Opens the stored key, runs call(key) and closes it again.
  template <typename Call>
  int onKey(REGSAM access, Call call) const;
  // The size or the type of a value, or a negative result.
  int valueInfo(const char* name, bool wantType);
  int setValue(const char* name, DWORD type, const void* data, DWORD size);

  HKEY m_root;
  std::string m_path;
  REGSAM m_access;
};

}  // namespace selkar
