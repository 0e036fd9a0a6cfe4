// Export control of the KelvZanSrv service library.
//
// KZS_API marks every exported class and function. Inside the library it
// exports; a client that links the DLL imports; the library's own test
// programs link the objects directly (KELVZAN_STATIC) and need neither.
// Function interfaces (qb, ddq_, gm_, qm_, qd_) are exported with plain C
// names through KZS_CAPI.
#pragma once

#if defined(KELVZAN_BUILD)
#define KZS_API __declspec(dllexport)
#elif defined(KELVZAN_STATIC)
#define KZS_API
#else
#define KZS_API __declspec(dllimport)
#endif

#ifdef __cplusplus
#define KZS_CAPI extern "C" KZS_API
#else
#define KZS_CAPI KZS_API
#endif
