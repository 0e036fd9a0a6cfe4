// The COM objects: typed vtable calls with BSTR, int and double, each
// checked against the project's scripted failures, answered by the add-on
// and written to its log.
#include "ks_server.h"

#include <windows.h>

#include <oleauto.h>

#include <functional>

#include "kelvcomsrv.h"
#include "ks_addon.h"
#include "ks_result.h"
#include "ks_text.h"

using namespace KELVCOMSRVLib;

namespace {

// An in-text up to its first zero character (clients count a terminator
// into the BSTR).
std::wstring in(BSTR text) { return text ? std::wstring(text) : std::wstring(); }

// Arguments and out-texts are quoted in log lines.
std::wstring quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// IUnknown and the IDispatch operations (no type information: clients call
// through the vtable) for one of the add-on's objects.
template <class Interface>
class KsObject : public Interface {
 public:
  // The out-pointer is cleared before the check, so a refused interface leaves null; a granted one
  // is handed out with its own reference.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!answers(iid)) return E_NOINTERFACE;
    *out = static_cast<Interface*>(this);
    this->AddRef();
    return S_OK;
  }
  // Interlocked counting keeps the count right when calls come from more than one thread.
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
  // Returns the count after the decrement; the object deletes itself when it reaches zero.
  ULONG STDMETHODCALLTYPE Release() override {
    LONG n = InterlockedDecrement(&m_references);
    if (n == 0) delete this;
    return n;
  }
  // With zero type infos and E_NOTIMPL for GetIDsOfNames and Invoke, clients can reach the
  // operations only through the vtable.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

 protected:
  // Protected, so only Release deletes, and virtual, so the derived object is destroyed as a
  // whole.
  virtual ~KsObject() = default;
  // Subclasses add their interfaces to these two.
  virtual bool answers(REFIID iid) const {
    return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch);
  }

 private:
  // Starts at 1 for the creator's reference, which ksRevokeRunningObjects releases.
  LONG m_references = 1;
};

class KsDrawing : public KsObject<IDrawing> {
 protected:
  // Checked on every QueryInterface, so the project open at the time decides whether IDrawing is
  // answered.
  bool answers(REFIID iid) const override {
    return KsObject::answers(iid) ||
           (IsEqualIID(iid, IID_IDrawing) && ksAddon().project().offersDrawing);
  }
};

class KsKelvra : public KsObject<IKelvraCalculation> {
 public:
  // Does not go through run, so no scripted failure applies; the call is logged directly.
  HRESULT STDMETHODCALLTYPE getVersion(int* version) override {
    if (!version) return E_POINTER;
    *version = ksAddon().project().version;
    ksAddon().record(ksFormat(L"getVersion() = %d", *version));
    return S_OK;
  }
  // Neither scripted nor logged; the caller frees the returned BSTR.
  HRESULT STDMETHODCALLTYPE getLastError(BSTR* text) override {
    if (!text) return E_POINTER;
    *text = SysAllocString(ksAddon().lastError().c_str());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE getPartAtt(BSTR id, BSTR path, BSTR* value, int* result) override {
    // The lambdas capture by reference, which holds because run calls body before it returns.
    return run(L"getPartAtt", quoted(in(id)) + L", " + quoted(in(path)), result, value,
               [&](std::wstring& out) { return ksAddon().getPartAtt(in(id), in(path), out); });
  }
  HRESULT STDMETHODCALLTYPE setPartAtt(BSTR id, BSTR path, BSTR value, int* result) override {
    return run(L"setPartAtt", quoted(in(id)) + L", " + quoted(in(path)) + L", " + quoted(in(value)),
               result, nullptr,
               [&](std::wstring&) { return ksAddon().setPartAtt(in(id), in(path), in(value)); });
  }
  HRESULT STDMETHODCALLTYPE getPartAttDouble(BSTR id, BSTR path, double* value,
                                             int* result) override {
    // Checked before run because the lambda writes through it; on any failure the value stays
    // unchanged.
    if (!value) return E_POINTER;
    return run(L"getPartAttDouble", quoted(in(id)) + L", " + quoted(in(path)), result, nullptr,
               [&](std::wstring& out) {
                 int r = ksAddon().getPartAtt(in(id), in(path), out);
                 if (r) return r;
                 wchar_t* end = nullptr;
                 // The whole text must be a number apart from trailing white space: "12.5 " is
                 // accepted, while "12.5 m" fails with kKsBadArgument.
                 double number = std::wcstod(out.c_str(), &end);
                 if (end == out.c_str() || !ksTrim(end).empty())
                   return ksAddon().fail(kKsBadArgument, quoted(out) + L" is not a number.");
                 *value = number;
                 return 0;
               });
  }
  HRESULT STDMETHODCALLTYPE setPartAttDouble(BSTR id, BSTR path, double value,
                                             int* result) override {
    // "%f" writes six decimals, so 2.5 is stored as "2.500000".
    std::wstring text = ksFormat(L"%f", value);
    return run(L"setPartAttDouble", quoted(in(id)) + L", " + quoted(in(path)) + L", " + text,
               result, nullptr,
               [&](std::wstring&) { return ksAddon().setPartAtt(in(id), in(path), text); });
  }
  HRESULT STDMETHODCALLTYPE getPartAttPoint(BSTR id, BSTR path, double* x, double* y, double* z,
                                            int* result) override {
    if (!x || !y || !z) return E_POINTER;
    return run(L"getPartAttPoint", quoted(in(id)) + L", " + quoted(in(path)), result, nullptr,
               [&](std::wstring& out) {
                 int r = ksAddon().getPartAtt(in(id), in(path), out);
                 if (r) return r;
                 double px, py, pz;
                 // The out-parameters are written only after all three components have parsed.
                 if (!ksParseTriple(out, px, py, pz))
                   return ksAddon().fail(kKsBadArgument, quoted(out) + L" is not a point.");
                 *x = px, *y = py, *z = pz;
                 return 0;
               });
  }
  HRESULT STDMETHODCALLTYPE setPartAttPoint(BSTR id, BSTR path, double x, double y, double z,
                                            int* result) override {
    std::wstring text = ksTriple(x, y, z);
    return run(L"setPartAttPoint", quoted(in(id)) + L", " + quoted(in(path)) + L", " + text, result,
               nullptr,
               [&](std::wstring&) { return ksAddon().setPartAtt(in(id), in(path), text); });
  }
  HRESULT STDMETHODCALLTYPE createPart(BSTR command, BSTR* id, int* result) override {
    return run(L"createPart", quoted(in(command)), result, id,
               [&](std::wstring& out) { return ksAddon().createPart(in(command), out); });
  }
  HRESULT STDMETHODCALLTYPE selectPart(BSTR text, BSTR* answer, int* result) override {
    // Answers 0 without work, yet it still passes through run, so scripted failures and the log
    // apply to it. An empty out-text is allocated as an empty BSTR.
    return run(L"selectPart", quoted(in(text)), result, answer, [](std::wstring&) { return 0; });
  }
  // Keeps its vtable slot and refuses the call.
  HRESULT STDMETHODCALLTYPE reserved17() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE createConnectionStub(BSTR command, BSTR* id, int* result) override {
    return run(L"createConnectionStub", quoted(in(command)), result, id,
               [&](std::wstring& out) { return ksAddon().createConnectionStub(in(command), out); });
  }
  HRESULT STDMETHODCALLTYPE setBinVariableSize(int variable, int size, int* result) override {
    return run(L"setBinVariableSize", ksFormat(L"%d, %d", variable, size), result, nullptr,
               [&](std::wstring&) { return ksAddon().setBinVariableSize(variable, size); });
  }
  HRESULT STDMETHODCALLTYPE setBinVariableData(int variable, int offset, BSTR hex,
                                               int* result) override {
    std::wstring data = in(hex);
    // The log gives only the number of hexadecimal digits, not the data.
    return run(L"setBinVariableData",
               ksFormat(L"%d, %d, %u hexadecimal digits", variable, offset, unsigned(data.size())),
               result, nullptr,
               [&](std::wstring&) { return ksAddon().setBinVariableData(variable, offset, data); });
  }
  HRESULT STDMETHODCALLTYPE freeBinVariable(int variable, int* result) override {
    // The note is written to the log after the result, unquoted, because the slot has no out-text.
    return run(L"freeBinVariable", ksFormat(L"%d", variable), result, nullptr,
               [&](std::wstring& note) { return ksAddon().freeBinVariable(variable, note); });
  }
  HRESULT STDMETHODCALLTYPE manageProductData(BSTR command, int* result) override {
    return run(L"manageProductData", quoted(in(command)), result, nullptr,
               [&](std::wstring&) { return ksAddon().manageProductData(in(command)); });
  }
  HRESULT STDMETHODCALLTYPE erasePart(BSTR command, int* result) override {
    return run(L"erasePart", quoted(in(command)), result, nullptr,
               [&](std::wstring&) { return ksAddon().erasePart(in(command)); });
  }
  HRESULT STDMETHODCALLTYPE movePart(BSTR command, int* result) override {
    return run(L"movePart", quoted(in(command)), result, nullptr,
               [&](std::wstring&) { return ksAddon().movePart(in(command)); });
  }
  HRESULT STDMETHODCALLTYPE manageCalculationDatabase(BSTR command, BSTR* answer,
                                                      int* result) override {
    return run(L"manageCalculationDatabase", quoted(in(command)), result, answer,
               [](std::wstring&) { return 0; });
  }
  HRESULT STDMETHODCALLTYPE selectProduct(BSTR command, int* result) override {
    return run(L"selectProduct", quoted(in(command)), result, nullptr,
               [](std::wstring&) { return 0; });
  }
  HRESULT STDMETHODCALLTYPE calculate(BSTR command, int* result) override {
    return run(L"calculate", quoted(in(command)), result, nullptr, [](std::wstring&) { return 0; });
  }

 protected:
  bool answers(REFIID iid) const override {
    const KsProject& p = ksAddon().project();
    // IKelvra200805 is always answered; the other two depend on the open project.
    return KsObject::answers(iid) || IsEqualIID(iid, IID_IKelvra200805) ||
           (IsEqualIID(iid, IID_IKelvra201011) && p.offers201011) ||
           (IsEqualIID(iid, IID_IKelvraCalculation) && p.offersCalculation);
  }

 private:
  // One call: the scripted failure or the add-on's answer, the out-text
  // (when the slot has one) and the log line "name(arguments) = result
  // [out-value] [last error]".
  HRESULT run(const wchar_t* name, const std::wstring& arguments, int* result, BSTR* outText,
              const std::function<int(std::wstring&)>& body) {
    // The result pointer is checked first; the out-text is then cleared so that every later path
    // leaves it null unless the call succeeds.
    if (!result) return E_POINTER;
    if (outText) *outText = nullptr;
    KsAddon& addon = ksAddon();
    std::wstring line = std::wstring(name) + L"(" + arguments + L") = ";
    const KsFailure* failure = addon.scripted(name);
    // A scripted COM failure returns E_FAIL before the result is written and before body runs.
    if (failure && failure->com) {
      addon.record(line + L"COM failure (scripted)");
      return E_FAIL;
    }
    std::wstring out;
    int r = 0;
    try {
      // A scripted failure replaces the body entirely; the value fail returns becomes the result.
      r = failure ? addon.fail(failure->result, failure->text) : body(out);
    } catch (...) {  // nothing crosses the COM boundary: out of memory here
      out.clear();
      r = addon.fail(kKsHostFailed, L"The add-on ran out of memory.");
    }
    *result = r;
    line += ksFormat(L"%d", r);
    // An out-text is quoted in the log; a note from a slot without an out-text is added as it is.
    if (!out.empty()) line += L" " + (outText ? quoted(out) : out);
    // The last error text is appended only for a non-zero result and is marked when the failure
    // was scripted.
    if (r != 0) line += L" " + quoted(addon.lastError()) + (failure ? L" (scripted)" : L"");
    addon.record(line);
    // The out-text is allocated only on success; otherwise it stays null.
    if (outText && r == 0) *outText = SysAllocString(out.c_str());
    // S_OK whenever the add-on answered; the outcome is in the result.
    return S_OK;
  }
};

// A cookie of 0 means the object is not registered.
DWORD g_drawingCookie = 0, g_kelvraCookie = 0;
IUnknown* g_drawing = nullptr;
IUnknown* g_kelvra = nullptr;

}  // namespace

bool ksEnterRunningObjects(std::wstring& error) {
  // Revoking first lets a repeated call replace the objects instead of registering them twice.
  ksRevokeRunningObjects();
  g_drawing = new KsDrawing;
  g_kelvra = new KsKelvra;
  // A strong registration makes the table hold its own reference, apart from the creator's.
  HRESULT hr =
      RegisterActiveObject(g_drawing, CLSID_Drawing, ACTIVEOBJECT_STRONG, &g_drawingCookie);
  if (SUCCEEDED(hr))
    hr = RegisterActiveObject(g_kelvra, CLSID_Kelvra, ACTIVEOBJECT_STRONG, &g_kelvraCookie);
  if (SUCCEEDED(hr)) return true;
  error = ksFormat(L"the running object table refused the add-on (0x%08lX)",
                   static_cast<unsigned long>(hr));
  // Releases both objects and any registration that succeeded before the failure.
  ksRevokeRunningObjects();
  return false;
}

void ksRevokeRunningObjects() {
  // Only registered objects are revoked.
  if (g_drawingCookie) RevokeActiveObject(g_drawingCookie, nullptr);
  if (g_kelvraCookie) RevokeActiveObject(g_kelvraCookie, nullptr);
  g_drawingCookie = g_kelvraCookie = 0;
  // Clients that still hold the objects keep them alive; the stub manager
  // of the table lets go of them here.
  for (IUnknown** object : {&g_drawing, &g_kelvra}) {
    if (!*object) continue;
    // Cuts off outside clients' connections before the creator's reference is released.
    CoDisconnectObject(*object, 0);
    (*object)->Release();
    *object = nullptr;
  }
}
