// The placeholder of the stroke font's conversion (qd_regen_seams.h): no
// stroke geometry until the stroke font arrives.
#include "qd_regen_seams.h"

int qd_text_to_strokes(qd_handle_type *, const gm_model *, gm_model *, int) { return 0; }
