// The add-on as a module of the host: loading it opens the project named
// by the environment variable KELVRA_PROJECT (if any) and enters the
// automation objects into the running object table; unloading takes them
// out. DllRegisterServer and DllUnregisterServer write and remove the
// programmatic ids (regsvr32 style), so that clients find the objects'
// classes.
#include <windows.h>

#include <string>

#include "hostcad.h"
#include "kelvcomsrv.h"
#include "ks_addon.h"
#include "ks_server.h"
#include "ks_text.h"

namespace {

// regsvr32's "a class could not be registered" (SELFREG_E_CLASS).
const HRESULT kClassNotRegistered = static_cast<HRESULT>(0x80040201L);

struct ProgId {
  const wchar_t* progId;
  const CLSID* clsid;
  const wchar_t* description;
};
const ProgId kProgIds[] = {
    {KELVCOMSRVLib::kDrawingProgId, &KELVCOMSRVLib::CLSID_Drawing, L"Kelvra drawing"},
    {KELVCOMSRVLib::kKelvraProgId, &KELVCOMSRVLib::CLSID_Kelvra, L"Kelvra add-on"},
};

bool setKey(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  LONG status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

std::wstring clsidText(const CLSID& clsid) {
  wchar_t text[40] = L"";
  StringFromGUID2(clsid, text, 40);
  return text;
}

// The project named by KELVRA_PROJECT; true without one.
bool openProjectOfEnvironment() {
  wchar_t path[MAX_PATH] = L"";
  DWORD n = GetEnvironmentVariableW(L"KELVRA_PROJECT", path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) {
    ksAddon().closeProject();
    acutPrintf(L"\nKelvra add-on loaded; no project is open.\n");
    return true;
  }
  KsProject project;
  std::wstring error;
  if (!ksLoadProject(path, project, error)) {
    acutPrintf(L"\nKelvra add-on: %s\n", error.c_str());
    return false;
  }
  ksAddon().openProject(project);
  acutPrintf(L"\nKelvra add-on loaded with the project %s.\n", path);
  return true;
}

}  // namespace

extern "C" __declspec(dllexport) AcRx::AppRetCode
    acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
  if (message == AcRx::kInitAppMsg) {
    if (!openProjectOfEnvironment()) return AcRx::kRetError;
    std::wstring error;
    if (!ksEnterRunningObjects(error)) {
      acutPrintf(L"\nKelvra add-on: %s.\n", error.c_str());
      ksAddon().closeProject();
      return AcRx::kRetError;
    }
    acrxUnlockApplication(appId);
  } else if (message == AcRx::kUnloadAppMsg) {
    ksRevokeRunningObjects();
    ksAddon().closeProject();
  }
  return AcRx::kRetOK;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() {
  for (const ProgId& p : kProgIds) {
    const std::wstring clsid = clsidText(*p.clsid);
    if (!setKey(p.progId, nullptr, p.description) ||
        !setKey(std::wstring(p.progId) + L"\\CLSID", nullptr, clsid) ||
        !setKey(L"CLSID\\" + clsid, nullptr, p.description) ||
        !setKey(L"CLSID\\" + clsid + L"\\ProgID", nullptr, p.progId))
      return kClassNotRegistered;
  }
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() {
  for (const ProgId& p : kProgIds) {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, p.progId);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + clsidText(*p.clsid)).c_str());
  }
  return S_OK;
}
