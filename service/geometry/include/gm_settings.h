// Kernel settings, tolerances and warnings of the Ruvek geometry kernel.
//
// Contract: the kernel keeps one process-wide settings record (tolerances,
// hide defaults, plan eye, warning mode and callback). It is filled with its
// defaults when the library loads (Gm::initRuvekModule) and is shared by all
// threads without a lock: set it before drawing starts. None of these
// functions fails.
//
// Defaults: equal-point tolerance 1e-5, equal-angle tolerance
// 0.0017453292519943279 rad (0.1 degree), plane-side tolerance 5e-5, shadow
// margin 1e-5; warning mode 0; no callback.
//
// The warning path (gm_warning): a registered callback receives the text and
// nothing else happens; else, while the warning mode is nonzero, a
// task-modal information message box captioned "Ruvek" shows it; else the
// warning is dropped.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

typedef void (*gm_warning_fn)(const char *text);

// Stores the callback (null removes it).
KZS_CAPI void gm_set_warning_callback_fnc(gm_warning_fn fn);
// Stores the warning mode (as 16 bits): nonzero allows message boxes.
KZS_CAPI void gm_warningmode_set(int mode);
// Zero-fills *out and writes the four tolerances; 0 (-1 for a null record).
KZS_CAPI int gm_tolerances_get(gm_tolerances *out);
// Takes the first four doubles as the equal-point, equal-angle, plane-side
// tolerances and shadow margin and recomputes their squares, the cosine and
// the sine (cos(1.570796326794895 - angle)). A null record changes nothing.
KZS_CAPI void gm_tolerances_set(const gm_tolerances *in);
// The warning path above.
KZS_CAPI void gm_warning(const char *text);

KZS_CAPI double gm_equpoint_tolerance(void);
KZS_CAPI double gm_equangle_tolerance_rad(void);

#ifdef __cplusplus
namespace Gm {
// Zeroes the whole settings record (the callback too) and writes the
// defaults, the plan eye through gm_eyeinfo_init. The library runs it when a
// process loads it; a later call resets everything again.
KZS_API void initRuvekModule();
// Same as gm_warningmode_set.
KZS_API void setWarningMode(int mode);
}  // namespace Gm
#endif
