// For the tests: this test program as the host. It starts a host session,
// writes a project file, loads KelvComSrv.arx as the host program does and
// binds it with the test client.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hc_host.h"
#include "ks_test_client.h"

namespace ks_test {

inline std::string readFile(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const std::wstring& path, const std::string& text) {
  std::ofstream out(path.c_str(), std::ios::binary);
  out << text;
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

inline std::string narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());  // the tests' texts are ASCII
}

// Calls DllRegisterServer or DllUnregisterServer of the add-on module.
inline HRESULT registerAddon(bool on) {
  HMODULE module = LoadLibraryW(L"KelvComSrv.arx");
  if (!module) return E_FAIL;
  auto entry = reinterpret_cast<HRESULT(__stdcall*)()>(reinterpret_cast<void*>(
      GetProcAddress(module, on ? "DllRegisterServer" : "DllUnregisterServer")));
  HRESULT hr = entry ? entry() : E_FAIL;
  FreeLibrary(module);
  return hr;
}

class AddonHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(S_OK, registerAddon(true)); }

  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    project =
        std::wstring(folder) + L"ks_" + std::to_wstring(GetCurrentProcessId()) + L"_project.txt";
    log = project + L".log";
    ASSERT_EQ(0, hcHostStart(20));
    hcHostSetOutput(&AddonHost::sink, &console);
  }
  void TearDown() override {
    client.release();
    hcHostStop();
    SetEnvironmentVariableW(L"KELVRA_PROJECT", nullptr);
    for (const std::wstring& file :
         {project, log, log + L".binvar0-1.bin", log + L".binvar1-1.bin"})
      DeleteFileW(file.c_str());
    CoUninitialize();
  }

  // Writes the project, loads the add-on with it and binds the client.
  void start(const std::string& projectText) {
    writeFile(project, projectText);
    SetEnvironmentVariableW(L"KELVRA_PROJECT", project.c_str());
    ASSERT_EQ(RTNORM, hcHostLoadModule(L"KelvComSrv.arx")) << narrow(console);
    ASSERT_EQ("", client.bind());
  }
  std::string logText() const { return readFile(log); }
  std::string dump() {
    std::wstring path = project + L".dump";
    hcHostWriteDump(path.c_str());
    std::string text = readFile(path);
    DeleteFileW(path.c_str());
    return text;
  }

  static void sink(const ACHAR* text, void* context) {
    *static_cast<std::wstring*>(context) += text;
  }

  std::wstring project, log, console;
  Client client;
};

}  // namespace ks_test
