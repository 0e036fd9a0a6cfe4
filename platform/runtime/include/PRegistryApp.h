// Registry accessor of the runtime library: an application's settings key,
// read from the user's key (HKEY_CURRENT_USER) with the machine-wide key
// (HKEY_LOCAL_MACHINE) as fall-back, written to the user's key only.
//
// Contract
// - PRegistryApp::Get() makes a new accessor that the caller deletes.
// - Open(path) opens the machine key for reading (when it exists) and the
//   user key with all rights, creating it when needed; it answers the user
//   key's result. Every later operation opens the key afresh and closes it
//   again; writes are flushed.
// - Results: 0 success; -4002 bad parameter; -4003 a registry call failed;
//   -4004 opening the key failed; -4005 the key does not exist; -4006 the
//   value does not exist or could not be read. Sizes and types are answered
//   as non-negative numbers. Bad parameters and failed key creation are
//   also reported to the debug log (PDebug::Error).
// - Reads ask the user key first and the machine key when the user key's
//   result is negative. Texts are 8-bit (REG_SZ); whole numbers REG_DWORD;
//   binary values REG_BINARY.
// - GetStringValue(name, buffer, size, default): size is the buffer's size
//   in bytes; a longer text is cut to size - 1 characters; when the value
//   is missing the default (or "" for NULL) is copied, cut the same way.
//   GetIntValue puts the default in place of a missing value.
//   GetBinaryValue reads only a value of exactly `size` bytes and copies the
//   default data (when given) otherwise.
// - UserKeyExists answers whether the key exists under the user key alone.
#pragma once

#include <string>

#include "selkar_export.h"
#include "selkar_win32.h"

class SELKAR_API PRegistryApp {
 public:
  static PRegistryApp* Get();
  virtual ~PRegistryApp();

  virtual int SetKeyPath(const char* path, bool create) = 0;
  virtual const char* GetKeyPath() const = 0;
  virtual bool KeyPathValid() = 0;
  virtual bool KeyExists(const char* path = NULL) = 0;
  virtual bool ValueExists(const char* name) = 0;
  virtual bool UserKeyExists(const char* path = NULL) = 0;
  virtual int DeleteKey(const char* path = NULL) = 0;
  virtual int DeleteValue(const char* name) = 0;
  virtual int SetIntValue(const char* name, int value) = 0;
  virtual int SetStringValue(const char* name, const char* text) = 0;
  virtual int SetBinaryValue(const char* name, const void* data, int size) = 0;
  virtual int GetValueSize(const char* name) = 0;
  virtual int GetValueType(const char* name) = 0;
  virtual int GetIntValue(const char* name, int* value, int defaultValue = 0) = 0;
  virtual int GetStringValue(const char* name, char* buffer, int size,
                             const char* defaultText = NULL) = 0;
  virtual int GetBinaryValue(const char* name, void* buffer, int size,
                             const void* defaultData = NULL) = 0;
  virtual int Open(const char* path) = 0;
  virtual void Reset() = 0;

  // The string forms, over the text forms above.
  int SetStringValue(const char* name, const std::string& text) {
    return SetStringValue(name, text.c_str());
  }
  int GetStringValue(const char* name, std::string& text, const char* defaultText = NULL) {
    int size = GetValueSize(name);
    if (size < 0)
      size = defaultText ? static_cast<int>(std::char_traits<char>::length(defaultText)) : 0;
    std::string buffer(static_cast<size_t>(size) + 1, '\0');
    int rc = GetStringValue(name, &buffer[0], static_cast<int>(buffer.size()), defaultText);
    text = buffer.c_str();
    return rc;
  }

 protected:
  PRegistryApp() {}

 private:
  PRegistryApp(const PRegistryApp&);
  PRegistryApp& operator=(const PRegistryApp&);
};
