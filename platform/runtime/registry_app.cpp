// PRegistryApp: the user's key over the machine-wide key; reads fall back
// to the machine key, writes go to the user's key only.
#include "PRegistryApp.h"

#include <new>

#include "registry.h"

namespace selkar {
namespace {

class RegistryApp : public PRegistryApp {
 public:
  ~RegistryApp() override { Reset(); }

  int SetKeyPath(const char* path, bool create) override {
    m_machine.SetKeyPath(path, false);
    return m_user.SetKeyPath(path, create);
  }
  // The user key always has the path; the machine key only when it exists.
  const char* GetKeyPath() const override { return m_user.GetKeyPath(); }
  bool KeyPathValid() override { return m_user.KeyPathValid() || m_machine.KeyPathValid(); }
  bool KeyExists(const char* path) override {
    return m_user.KeyExists(path) || m_machine.KeyExists(path);
  }
  bool ValueExists(const char* name) override {
    return m_user.ValueExists(name) || m_machine.ValueExists(name);
  }
  bool UserKeyExists(const char* path) override { return m_user.KeyExists(path); }

  int DeleteKey(const char* path) override { return m_user.DeleteKey(path); }
  int DeleteValue(const char* name) override { return m_user.DeleteValue(name); }
  int SetIntValue(const char* name, int value) override { return m_user.SetIntValue(name, value); }
  int SetStringValue(const char* name, const char* text) override {
    return m_user.SetStringValue(name, text);
  }
  int SetBinaryValue(const char* name, const void* data, int size) override {
    return m_user.SetBinaryValue(name, data, size);
  }

  int GetValueSize(const char* name) override {
    return fallBack([&](Registry& r) { return r.GetValueSize(name); });
  }
  int GetValueType(const char* name) override {
    return fallBack([&](Registry& r) { return r.GetValueType(name); });
  }
  int GetIntValue(const char* name, int* value, int defaultValue) override {
    return fallBack([&](Registry& r) { return r.GetIntValue(name, value, defaultValue); });
  }
  int GetStringValue(const char* name, char* buffer, int size, const char* defaultText) override {
    return fallBack([&](Registry& r) { return r.GetStringValue(name, buffer, size, defaultText); });
  }
  int GetBinaryValue(const char* name, void* buffer, int size, const void* defaultData) override {
    return fallBack([&](Registry& r) { return r.GetBinaryValue(name, buffer, size, defaultData); });
  }

  int Open(const char* path) override {
    Reset();
    m_machine.Open(HKEY_LOCAL_MACHINE, path, KEY_QUERY_VALUE, false);
    return m_user.Open(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, true);
  }
  void Reset() override {
    m_machine.Reset();
    m_user.Reset();
  }

 private:
  // The user key's answer, or the machine key's when the user key has
  // nothing; when neither has it, the user key's reason.
  template <typename Read>
  int fallBack(Read read) {
    int rc = read(m_user);
    if (rc >= 0 || rc == kRegBadParameter) return rc;
    int machine = read(m_machine);
    return machine >= 0 ? machine : rc;
  }

  Registry m_machine;
  Registry m_user;
};

}  // namespace
}  // namespace selkar

PRegistryApp::~PRegistryApp() {}

PRegistryApp* PRegistryApp::Get() { return new (std::nothrow) selkar::RegistryApp; }
