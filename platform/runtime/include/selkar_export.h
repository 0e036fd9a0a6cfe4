// Export control of the runtime library SelkarLib176_10.
//
// SELKAR_API marks every exported class, function and constant: inside the
// library (SELKAR_BUILD) it exports, in every client it imports. Plain
// functions are exported with C names through SELKAR_CAPI.
#pragma once

#if defined(SELKAR_BUILD)
#define SELKAR_API __declspec(dllexport)
#else
#define SELKAR_API __declspec(dllimport)
#endif

#ifdef __cplusplus
#define SELKAR_CAPI extern "C" SELKAR_API
#else
#define SELKAR_CAPI SELKAR_API
#endif
