// Host CAD stand-in: the basic types, codes and result buffers of its
// plug-in interface.
//
// Contract
// - Texts of the interface are wide (ACHAR = wchar_t, UTF-16).
// - Object functions answer an `Acad::ErrorStatus`: `Acad::eOk` (0) is done,
//   anything else says why not.
// - Command-line functions (aced..., acut..., acdbRegApp) answer the result
//   codes below: RTNORM (5100) is done, RTERROR, RTCAN, RTKWORD ... say what
//   happened instead.
// - A result buffer chain (`resbuf`) handed out by the host belongs to the
//   caller, who frees it with acutRelRb. Texts inside a chain are allocated
//   with acad_malloc and freed with it.
// - HC_API marks everything exported by the interface DLL: the DLL itself
//   exports (HC_BUILD), its own test program links the objects (HC_STATIC),
//   a plug-in imports.
#pragma once

#include <stddef.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>  // HWND and HINSTANCE of the interface

#if defined(HC_BUILD)
#define HC_API __declspec(dllexport)
#elif defined(HC_STATIC)
#define HC_API
#else
#define HC_API __declspec(dllimport)
#endif

#ifdef __cplusplus
#define HC_CAPI extern "C" HC_API
#else
#define HC_CAPI HC_API
#endif

typedef wchar_t ACHAR;

namespace Adesk {
typedef signed char Int8;
typedef unsigned char UInt8;
typedef short Int16;
typedef unsigned short UInt16;
typedef int Int32;
typedef unsigned int UInt32;
typedef long long Int64;
typedef unsigned long long UInt64;
typedef long long LongPtr;
typedef unsigned long long ULongPtr;
typedef bool Boolean;
}  // namespace Adesk

namespace Acad {
// Status of object and database operations; 0 is success.
enum ErrorStatus {
  eOk = 0,
  eNotApplicable,
  eInvalidInput,
  eKeyNotFound,
  eDuplicateKey,
  eDuplicateRecordName,
  eNullObjectId,
  eNullObjectPointer,
  eWasErased,
  eWasOpenForRead,
  eWasOpenForWrite,
  eNotOpenForWrite,
  eNotAnEntity,
  eWrongObjectType,
  eNoDatabase,
  eAlreadyInDb,
  eNotInDatabase,
  eNoActiveTransactions,
  eAtMaxReaders,
  eInvalidIndex,
  eRegappIdNotFound,
  eOutOfMemory,
  eInvalidName,
  eLockViolation,
  eOnLockedLayer,
};
}  // namespace Acad

namespace AcDb {
enum OpenMode { kNotOpen = -1, kForRead = 0, kForWrite = 1 };
enum Visibility { kVisible = 0, kInvisible = 1 };
}  // namespace AcDb

namespace AcRx {
// Messages of the module entry point and its answers.
enum AppMsgCode { kNullMsg = 0, kInitAppMsg = 1, kUnloadAppMsg = 2 };
enum AppRetCode { kRetOK = 0, kRetError = 3 };
}  // namespace AcRx

// Result and value type codes of the command-line functions.
enum {
  RTNONE = 5000,
  RTREAL = 5001,
  RTPOINT = 5002,
  RTSHORT = 5003,
  RTANG = 5004,
  RTSTR = 5005,
  RTENAME = 5006,
  RT3DPOINT = 5009,
  RTLONG = 5010,
  RTNORM = 5100,
  RTERROR = -5001,
  RTCAN = -5002,
  RTREJ = -5003,
  RTFAIL = -5004,
  RTKWORD = -5005,
};

typedef double ads_real;
typedef ads_real ads_point[3];
typedef ads_real ads_matrix[4][4];
typedef Adesk::LongPtr ads_name[2];

union ads_u_val {
  ads_real rreal;
  ads_real rpoint[3];
  short rint;
  ACHAR* rstring;
  Adesk::Int32 rlong;
  Adesk::LongPtr rlname[2];
  struct ads_binary {
    short clen;
    char* buf;
  } rbinary;
};

// One link of a result buffer chain. Extended data uses the group codes
// 1000 (text), 1001 (application name), 1002 (control text), 1003 (layer
// name), 1004 (bytes), 1005 (handle text), 1010-1013 (points), 1040-1042
// (reals), 1070 (short) and 1071 (long).
struct resbuf {
  struct resbuf* rbnext;
  short restype;
  union ads_u_val resval;
};

// The host's allocator: every block of a result buffer chain and every text
// that the host hands out (acutDelString frees such a text and nulls it).
HC_CAPI void* acad_malloc(size_t size);
HC_CAPI void* acad_realloc(void* block, size_t size);
HC_CAPI void acad_free(void* block);
HC_API void acutDelString(ACHAR*& text);
// A new chain link of the given type, zero-filled; null when out of memory.
HC_CAPI struct resbuf* acutNewRb(int type);
// Frees a whole chain with its texts and bytes; RTNORM.
HC_CAPI int acutRelRb(struct resbuf* chain);
