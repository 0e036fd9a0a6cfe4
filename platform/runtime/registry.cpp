// Registry: one key of the Windows registry and its values.
#include "registry.h"

#include <string.h>

#include <vector>

#include "PDebug.h"

namespace selkar {
namespace {

// A break without a debugger would end the process: only a debugger gets it.
void report(const char* message, int line, const char* function) {
  // The report line goes to the debug log. Only the returned word's Break bit decides whether to
  // break.
  if ((PDebug::Error(message, __FILE__, line, function) & PDebug::Break) && IsDebuggerPresent())
    DebugBreak();
}

bool empty(const char* text) { return !text || !*text; }

const char* or_null(const char* text) { return text ? text : "NULL"; }

// Copies at most size - 1 characters of text and terminates.
void copy_cut(char* buffer, int size, const char* text) {
  size_t n = strlen(text ? text : "");
  if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
  memcpy(buffer, text ? text : "", n);
  buffer[n] = 0;
}

}  // namespace

// The defaults read from the current user's root with query rights only. Until SetAccess, a key
// opened later can be queried but not written through m_access.
void Registry::Reset() {
  m_root = HKEY_CURRENT_USER;
  m_path.clear();
  m_access = KEY_QUERY_VALUE;
}

// Only the four predefined roots are accepted. Any other root is reported and refused, and m_root
// stays as it was.
int Registry::SetRootKey(HKEY root) {
  if (root != HKEY_CLASSES_ROOT && root != HKEY_CURRENT_USER && root != HKEY_LOCAL_MACHINE &&
      root != HKEY_USERS) {
    report(PDebug::FormatOutputString("Registry::SetRootKey _RootKey = %d",
                                      static_cast<int>(reinterpret_cast<INT_PTR>(root))),
           __LINE__, "Registry::SetRootKey");
    return kRegBadParameter;
  }
  m_root = root;
  return kRegOk;
}

int Registry::openKey(REGSAM access, HKEY* key) const {
  // An empty path would make Windows open the root itself, so it counts as no key without any
  // call.
  if (m_path.empty()) return kRegNoKey;
  LONG rc = RegOpenKeyExA(m_root, m_path.c_str(), 0, access, key);
  if (rc == ERROR_SUCCESS) return kRegOk;
  return rc == ERROR_FILE_NOT_FOUND ? kRegNoKey : kRegOpenFailed;
}

// The key is opened or created with m_access only to prove it is usable, and then closed. The path
// is stored only on success, so a failure keeps the previous path.
int Registry::SetKeyPath(const char* path, bool create) {
  if (empty(path)) {
    report("Registry::SetKeyPath _KeyPath == NULL", __LINE__, "Registry::SetKeyPath");
    return kRegBadParameter;
  }
  HKEY key = nullptr;
  if (create) {
    if (RegCreateKeyExA(m_root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, m_access, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
      report(PDebug::FormatOutputString("Registry::SetKeyPath can't create key \"%s\"", path),
             __LINE__, "Registry::SetKeyPath");
      return kRegCallFailed;
    }
  } else if (RegOpenKeyExA(m_root, path, 0, m_access, &key) != ERROR_SUCCESS) {
    // A failed open is returned without a report, unlike a failed create.
    return kRegOpenFailed;
  }
  RegCloseKey(key);
  m_path = path;
  return kRegOk;
}

bool Registry::KeyPathValid() { return !m_path.empty() && KeyExists(); }

// A null path means the stored path. Existence here means the key opens with m_access, so a key
// with stricter rights counts as missing.
bool Registry::KeyExists(const char* path) {
  const char* p = path ? path : m_path.c_str();
  if (empty(p)) return false;
  HKEY key = nullptr;
  if (RegOpenKeyExA(m_root, p, 0, m_access, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Always creates with full rights, whatever m_access holds. The path is stored only when one was
// passed, so CreateKey() with no argument leaves m_path alone.
int Registry::CreateKey(const char* path) {
  const char* p = path ? path : m_path.c_str();
  if (empty(p)) {
    report("Registry::CreateKey path == NULL", __LINE__, "Registry::CreateKey");
    return kRegBadParameter;
  }
  HKEY key = nullptr;
  if (RegCreateKeyExA(m_root, p, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    report(PDebug::FormatOutputString("Registry::CreateKey can't create key \"%s\"", p), __LINE__,
           "Registry::CreateKey");
    return kRegCallFailed;
  }
  RegCloseKey(key);
  if (path) m_path = path;
  return kRegOk;
}

int Registry::DeleteKey(const char* path) {
  // A copy, because m_path may be cleared at the end while p is still compared.
  std::string p = path ? path : m_path;
  if (p.empty()) {
    report("Registry::DeleteKey path == NULL", __LINE__, "Registry::DeleteKey");
    return kRegBadParameter;
  }
  HKEY probe = nullptr;
  // The probe tells a missing key (kRegNoKey, not reported) from a failed delete.
  if (RegOpenKeyExA(m_root, p.c_str(), 0, KEY_READ, &probe) != ERROR_SUCCESS) return kRegNoKey;
  RegCloseKey(probe);
  // The key goes with everything below it.
  if (RegDeleteTreeA(m_root, p.c_str()) != ERROR_SUCCESS) {
    report(PDebug::FormatOutputString("Registry::DeleteKey can't delete key \"%s\"", p.c_str()),
           __LINE__, "Registry::DeleteKey");
    return kRegCallFailed;
  }
  // Only an exact match of the stored path empties it; the registry test relies on this after
  // DeleteKey().
  if (p == m_path) m_path.clear();
  return kRegOk;
}

// Runs one registry call on the opened key; its Windows result becomes ours.
template <typename Call>
int Registry::onKey(REGSAM access, Call call) const {
  HKEY key = nullptr;
  int rc = openKey(access, &key);
  if (rc != kRegOk) return rc;
  LONG result = call(key);
  RegCloseKey(key);
  if (result == ERROR_FILE_NOT_FOUND) return kRegNoValue;
  return result == ERROR_SUCCESS ? kRegOk : kRegCallFailed;
}

// Queries with no data buffer, so only type and byte size come back. A string's size counts its
// terminator: "HHR" gives 4. Registry types are small non-negative numbers, which keeps every
// success at 0 or above and apart from the negative results.
int Registry::valueInfo(const char* name, bool wantType) {
  DWORD type = 0;
  DWORD size = 0;
  int rc = onKey(KEY_QUERY_VALUE, [&](HKEY key) {
    return RegQueryValueExA(key, name ? name : "", nullptr, &type, nullptr, &size);
  });
  if (rc != kRegOk) return rc;
  return static_cast<int>(wantType ? type : size);
}

bool Registry::ValueExists(const char* name) { return valueInfo(name, false) >= 0; }

// A value that is already gone gives kRegNoValue through onKey.
int Registry::DeleteValue(const char* name) {
  return onKey(KEY_SET_VALUE | KEY_QUERY_VALUE,
               [&](HKEY key) { return RegDeleteValueA(key, name ? name : ""); });
}

int Registry::GetValueSize(const char* name) { return valueInfo(name, false); }

int Registry::GetValueType(const char* name) { return valueInfo(name, true); }

// Each successful write is flushed at once.
int Registry::setValue(const char* name, DWORD type, const void* data, DWORD size) {
  return onKey(KEY_SET_VALUE, [&](HKEY key) {
    LONG rc = RegSetValueExA(key, name ? name : "", 0, type, static_cast<const BYTE*>(data), size);
    if (rc == ERROR_SUCCESS) RegFlushKey(key);
    return rc;
  });
}

// Stored as the DWORD bit pattern, so -100 comes back as -100 through the cast in GetIntValue.
int Registry::SetIntValue(const char* name, int value) {
  DWORD dword = static_cast<DWORD>(value);
  return setValue(name, REG_DWORD, &dword, sizeof dword);
}

// A null output pointer is refused without a report. A missing key stores the default, but a key
// that fails to open for another reason leaves *value untouched.
int Registry::GetIntValue(const char* name, int* value, int defaultValue) {
  if (!value) return kRegBadParameter;
  HKEY key = nullptr;
  int rc = openKey(KEY_QUERY_VALUE, &key);
  if (rc == kRegNoKey) *value = defaultValue;
  if (rc != kRegOk) return rc;
  DWORD type = 0;
  DWORD dword = 0;
  DWORD size = sizeof dword;
  LONG q = RegQueryValueExA(key, name ? name : "", nullptr, &type, reinterpret_cast<BYTE*>(&dword),
                            &size);
  RegCloseKey(key);
  // A value of another type or size, for example a string, counts as missing and gives the
  // default.
  if (q != ERROR_SUCCESS || type != REG_DWORD || size != sizeof dword) {
    *value = defaultValue;
    return kRegNoValue;
  }
  *value = static_cast<int>(dword);
  return kRegOk;
}

// The stored size counts the terminator. A null text is stored as an empty string.
int Registry::SetStringValue(const char* name, const char* text) {
  const char* t = text ? text : "";
  return setValue(name, REG_SZ, t, static_cast<DWORD>(strlen(t) + 1));
}

int Registry::GetStringValue(const char* name, char* buffer, int size, const char* defaultText) {
  // Unlike the other readers, an empty or null name is refused here instead of meaning the key's
  // unnamed value.
  if (empty(name) || !buffer || size <= 0) {
    report(PDebug::FormatOutputString("Registry::GetStringValue ValueName=\"%s\", Value=\"%s\", "
                                      "ValueSize=%d, DefaultValue=\"%s\"",
                                      or_null(name), buffer ? "buffer" : "NULL", size,
                                      or_null(defaultText)),
           __LINE__, "Registry::GetStringValue");
    return kRegBadParameter;
  }
  HKEY key = nullptr;
  int rc = openKey(KEY_QUERY_VALUE, &key);
  if (rc != kRegOk) {
    copy_cut(buffer, size, defaultText);
    return rc;
  }
  DWORD type = 0;
  DWORD bytes = 0;
  LONG q = RegQueryValueExA(key, name, nullptr, &type, nullptr, &bytes);
  // One byte more than the reported size leaves room for a terminator that the stored data may
  // lack.
  std::vector<char> value(bytes + 1, 0);
  if (q == ERROR_SUCCESS) {
    q = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes);
  }
  RegCloseKey(key);
  if (q != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
    copy_cut(buffer, size, defaultText);
    return kRegNoValue;
  }
  // For example, "1234567890" is stored as 11 bytes. It is terminated here and then cut to 7
  // characters for an 8-byte buffer.
  value[bytes < value.size() ? bytes : value.size() - 1] =
      0;  // a stored text need not end with a zero
  copy_cut(buffer, size, value.data());
  return kRegOk;
}

int Registry::SetBinaryValue(const char* name, const void* data, int size) {
  // Zero-length data is refused, so an empty binary value cannot be written.
  if (empty(name) || !data || size <= 0) {
    report(PDebug::FormatOutputString(
               "Registry::SetBinaryValue ValueName=\"%s\", Value=\"%p\", ValueSize=%d",
               or_null(name), data, size),
           __LINE__, "Registry::SetBinaryValue");
    return kRegBadParameter;
  }
  return setValue(name, REG_BINARY, data, static_cast<DWORD>(size));
}

int Registry::GetBinaryValue(const char* name, void* buffer, int size, const void* defaultData) {
  if (empty(name) || !buffer || size <= 0) {
    report(PDebug::FormatOutputString("Registry::GetBinaryValue ValueName=\"%s\", Value=\"%p\", "
                                      "ValueSize=%d, DefaultValue=\"%p\"",
                                      or_null(name), buffer, size, defaultData),
           __LINE__, "Registry::GetBinaryValue");
    return kRegBadParameter;
  }
  // With no default data, the buffer is left untouched on failure.
  auto take_default = [&](int rc) {
    if (defaultData) memcpy(buffer, defaultData, static_cast<size_t>(size));
    return rc;
  };
  HKEY key = nullptr;
  int rc = openKey(KEY_QUERY_VALUE, &key);
  if (rc != kRegOk) return take_default(rc);
  DWORD type = 0;
  DWORD bytes = 0;
  LONG q = RegQueryValueExA(key, name, nullptr, &type, nullptr, &bytes);
  // A stored value of 4 bytes read with size 3 takes the default, so the buffer is never partly
  // filled.
  if (q == ERROR_SUCCESS && bytes == static_cast<DWORD>(size)) {
    q = RegQueryValueExA(key, name, nullptr, &type, static_cast<BYTE*>(buffer), &bytes);
  } else {
    q = ERROR_FILE_NOT_FOUND;  // only a value of exactly this size is read
  }
  RegCloseKey(key);
  return q == ERROR_SUCCESS ? kRegOk : take_default(kRegNoValue);
}

int Registry::Open(HKEY root, const char* path, REGSAM access, bool create) {
  // Reset comes first, so a failed Open leaves the default root and an empty path, not the former
  // key.
  Reset();
  int rc = SetRootKey(root);
  if (rc != kRegOk) return rc;
  // The access must be set before SetKeyPath, which opens or creates the key with m_access.
  SetAccess(access);
  return SetKeyPath(path, create);
}

}  // namespace selkar
