// The automation server of the building-services add-on: its objects, their
// programmatic ids and the interfaces a client binds.
//
// Contract
// - Two objects run inside the host program while the add-on is loaded:
//   "KelvComSrv.Drawing" (IDrawing) and "KelvComSrv.Kelvra" (IKelvra200805,
//   IKelvra201011 and IKelvraCalculation on one object). The add-on enters
//   both in the running object table when the host loads it and takes them
//   out when it is unloaded; a client binds them with CLSIDFromProgID,
//   GetActiveObject and QueryInterface, from the host's main thread, and
//   releases them before the host unloads the add-on. DllRegisterServer of
//   the add-on module writes the programmatic ids into the registry.
// - Every operation answers a COM status; a negative status means the call
//   itself failed and its out-values are untouched. From getPartAtt on, the
//   add-on's own result comes in the last out-parameter: 0 done, any other
//   number failed, with the reason in getLastError.
// - Texts go in and out as BSTR; an in-text is read up to its first zero
//   character (clients send a terminator inside the BSTR's length). An
//   out-BSTR is the caller's, freed with SysFreeString.
// - Part ids are the upper-case hexadecimal handles of the parts' drawing
//   objects; attribute paths and command texts are described in
//   ks_addon.h.
#pragma once

#include <oaidl.h>
#include <objbase.h>

namespace KELVCOMSRVLib {

constexpr const wchar_t* kDrawingProgId = L"KelvComSrv.Drawing";
constexpr const wchar_t* kKelvraProgId = L"KelvComSrv.Kelvra";

// {00D0781F-F309-4A56-AD2A-9B8B3E9BBAF0}
inline const CLSID CLSID_Drawing = {
    0x00d0781f, 0xf309, 0x4a56, {0xad, 0x2a, 0x9b, 0x8b, 0x3e, 0x9b, 0xba, 0xf0}};
// {20FC7CD5-F118-4FA1-90FE-D64C88296910}
inline const CLSID CLSID_Kelvra = {
    0x20fc7cd5, 0xf118, 0x4fa1, {0x90, 0xfe, 0xd6, 0x4c, 0x88, 0x29, 0x69, 0x10}};
// {DD02CA85-5383-46CA-A096-9155EB453C17}
inline const IID IID_IDrawing = {
    0xdd02ca85, 0x5383, 0x46ca, {0xa0, 0x96, 0x91, 0x55, 0xeb, 0x45, 0x3c, 0x17}};
// {F09EABFB-6022-40B4-A502-8382A019607F}
inline const IID IID_IKelvra200805 = {
    0xf09eabfb, 0x6022, 0x40b4, {0xa5, 0x02, 0x83, 0x82, 0xa0, 0x19, 0x60, 0x7f}};
// {612DECCB-D067-4574-81B5-7D0F846B1E44}
inline const IID IID_IKelvra201011 = {
    0x612deccb, 0xd067, 0x4574, {0x81, 0xb5, 0x7d, 0x0f, 0x84, 0x6b, 0x1e, 0x44}};
// {21FCBEB6-9A89-405E-B88B-370B31C60A46}
inline const IID IID_IKelvraCalculation = {
    0x21fcbeb6, 0x9a89, 0x405e, {0xb8, 0x8b, 0x37, 0x0b, 0x31, 0xc6, 0x0a, 0x46}};

// The drawing object; clients hold it while they work and call nothing on it.
struct IDrawing : public IDispatch {};

// The add-on object. The comment before each operation is its vtable slot
// (0-2 IUnknown, 3-6 IDispatch).
struct IKelvra200805 : public IDispatch {
  /* 7 */ virtual HRESULT STDMETHODCALLTYPE getVersion(int* version) = 0;
  /* 8 */ virtual HRESULT STDMETHODCALLTYPE getLastError(BSTR* text) = 0;
  /* 9 */ virtual HRESULT STDMETHODCALLTYPE getPartAtt(BSTR partId, BSTR path, BSTR* value,
                                                       int* result) = 0;
  /* 10 */ virtual HRESULT STDMETHODCALLTYPE setPartAtt(BSTR partId, BSTR path, BSTR value,
                                                        int* result) = 0;
  /* 11 */ virtual HRESULT STDMETHODCALLTYPE getPartAttDouble(BSTR partId, BSTR path, double* value,
                                                              int* result) = 0;
  /* 12 */ virtual HRESULT STDMETHODCALLTYPE setPartAttDouble(BSTR partId, BSTR path, double value,
                                                              int* result) = 0;
  /* 13 */ virtual HRESULT STDMETHODCALLTYPE getPartAttPoint(BSTR partId, BSTR path, double* x,
                                                             double* y, double* z, int* result) = 0;
  /* 14 */ virtual HRESULT STDMETHODCALLTYPE setPartAttPoint(BSTR partId, BSTR path, double x,
                                                             double y, double z, int* result) = 0;
  /* 15 */ virtual HRESULT STDMETHODCALLTYPE createPart(BSTR command, BSTR* partId,
                                                        int* result) = 0;
  /* 16 */ virtual HRESULT STDMETHODCALLTYPE selectPart(BSTR text, BSTR* answer, int* result) = 0;
  /* 17 */ virtual HRESULT STDMETHODCALLTYPE reserved17() = 0;  // answers E_NOTIMPL
  /* 18 */ virtual HRESULT STDMETHODCALLTYPE createConnectionStub(BSTR command, BSTR* partId,
                                                                  int* result) = 0;
  /* 19 */ virtual HRESULT STDMETHODCALLTYPE setBinVariableSize(int variable, int size,
                                                                int* result) = 0;
  /* 20 */ virtual HRESULT STDMETHODCALLTYPE setBinVariableData(int variable, int offset,
                                                                BSTR hexData, int* result) = 0;
  /* 21 */ virtual HRESULT STDMETHODCALLTYPE freeBinVariable(int variable, int* result) = 0;
  /* 22 */ virtual HRESULT STDMETHODCALLTYPE manageProductData(BSTR command, int* result) = 0;
  /* 23 */ virtual HRESULT STDMETHODCALLTYPE erasePart(BSTR command, int* result) = 0;
  /* 24 */ virtual HRESULT STDMETHODCALLTYPE movePart(BSTR command, int* result) = 0;
};

struct IKelvra201011 : public IKelvra200805 {
  /* 25 */ virtual HRESULT STDMETHODCALLTYPE manageCalculationDatabase(BSTR command, BSTR* answer,
                                                                       int* result) = 0;
  /* 26 */ virtual HRESULT STDMETHODCALLTYPE selectProduct(BSTR command, int* result) = 0;
};

struct IKelvraCalculation : public IKelvra201011 {
  /* 27 */ virtual HRESULT STDMETHODCALLTYPE calculate(BSTR command, int* result) = 0;
};

}  // namespace KELVCOMSRVLib
