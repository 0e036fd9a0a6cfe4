// For the tests: a client of the automation server that binds and calls it
// the way the plug-in does (narrow texts in the ANSI code page, BSTRs that
// count the terminator, the binding steps and their messages).
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <string>

#include "kelvcomsrv.h"

namespace ks_test {

using namespace KELVCOMSRVLib;

// A BSTR of strlen + 1 characters holding the text and its terminator; a
// null text gives a null BSTR.
inline BSTR toBSTR(const char* text) {
  if (!text) return nullptr;
  int n = static_cast<int>(strlen(text)) + 1;
  BSTR b = SysAllocStringLen(nullptr, n);
  MultiByteToWideChar(CP_ACP, 0, text, n, b, n);
  return b;
}

inline std::string fromBSTR(BSTR b) {
  int n = static_cast<int>(SysStringLen(b));
  std::string out(n + 1, '\0');
  if (n) WideCharToMultiByte(CP_ACP, 0, b, n, &out[0], n, nullptr, nullptr);
  out.resize(strlen(out.c_str()));
  return out;
}

// One BSTR argument, freed after the call.
class Bstr {
 public:
  explicit Bstr(const char* text) : m_b(toBSTR(text)) {}
  explicit Bstr(const std::string& text) : m_b(toBSTR(text.c_str())) {}
  ~Bstr() { SysFreeString(m_b); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  operator BSTR() const { return m_b; }

 private:
  BSTR m_b;
};

struct Client {
  IDrawing* drawing = nullptr;
  IKelvra200805* kelvra = nullptr;
  IKelvraCalculation* calculation = nullptr;
  IKelvra201011* kelvra201011 = nullptr;

  ~Client() { release(); }
  void release() {
    for (IUnknown** p :
         {reinterpret_cast<IUnknown**>(&drawing), reinterpret_cast<IUnknown**>(&kelvra),
          reinterpret_cast<IUnknown**>(&calculation),
          reinterpret_cast<IUnknown**>(&kelvra201011)}) {
      if (*p) (*p)->Release();
      *p = nullptr;
    }
  }

  // The binding steps; the empty text when bound, else the step's message.
  std::string bind() {
    release();
    CLSID clsid;
    IUnknown* object = nullptr;
    if (FAILED(CLSIDFromProgID(kDrawingProgId, &clsid)))
      return "Could not find KelvComSrv.Drawing installed";
    if (FAILED(GetActiveObject(clsid, nullptr, &object)))
      return "Could not get running instance of KelvComSrv.Drawing";
    HRESULT hr = object->QueryInterface(IID_IDrawing, reinterpret_cast<void**>(&drawing));
    object->Release();
    if (hr != S_OK) return fail("Could not find KELVCOMSRVLib::IID_IDrawing");
    if (FAILED(CLSIDFromProgID(kKelvraProgId, &clsid)))
      return fail("Could not find KelvComSrv.Kelvra installed");
    if (FAILED(GetActiveObject(clsid, nullptr, &object)))
      return fail("Could not get running instance of KelvComSrv.Kelvra");
    if (FAILED(object->QueryInterface(IID_IKelvra200805, reinterpret_cast<void**>(&kelvra)))) {
      object->Release();
      return fail("Could not find KELVCOMSRVLib::IID_IKelvra200805");
    }
    if (FAILED(
            object->QueryInterface(IID_IKelvra201011, reinterpret_cast<void**>(&kelvra201011)))) {
      object->Release();
      return fail("Could not find KELVCOMSRVLib::IID_IKelvra201011");
    }
    object->QueryInterface(IID_IKelvraCalculation, reinterpret_cast<void**>(&calculation));
    object->Release();
    return "";
  }

  // Slot 9 as the client calls it: the result, -2 for a failed COM call.
  int getPartAtt(const char* id, const char* path, std::string& value) {
    Bstr bid(id), bpath(path);
    BSTR out = nullptr;
    int result = 0;
    if (FAILED(kelvra->getPartAtt(bid, bpath, &out, &result))) return -2;
    value = fromBSTR(out);
    SysFreeString(out);
    return result;
  }
  int setPartAtt(const char* id, const char* path, const char* value) {
    Bstr bid(id), bpath(path), bvalue(value);
    int result = 0;
    return FAILED(kelvra->setPartAtt(bid, bpath, bvalue, &result)) ? -2 : result;
  }
  // Slots 15 and 18.
  int createPart(const std::string& command, std::string& id, bool stub = false) {
    Bstr text(command);
    BSTR out = nullptr;
    int result = 0;
    HRESULT hr = stub ? kelvra->createConnectionStub(text, &out, &result)
                      : kelvra->createPart(text, &out, &result);
    if (FAILED(hr)) return -2;
    id = fromBSTR(out);
    SysFreeString(out);
    return result;
  }
  // Slots 22 to 24 and 26, 27: a command text and the result.
  template <class Interface>
  int command(Interface* object, HRESULT (STDMETHODCALLTYPE Interface::*slot)(BSTR, int*),
              const std::string& text) {
    if (!object) return -1;
    Bstr b(text);
    int result = 0;
    return FAILED((object->*slot)(b, &result)) ? -2 : result;
  }
  std::string lastError() {
    BSTR text = nullptr;
    if (FAILED(kelvra->getLastError(&text))) return "";
    std::string out = fromBSTR(text);
    SysFreeString(text);
    return out;
  }

 private:
  std::string fail(const char* message) {
    release();
    return message;
  }
};

}  // namespace ks_test
