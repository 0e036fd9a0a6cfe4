// Writing a GDI+ bitmap as a PNG file that replaces its target only when it
// was saved whole (qd_output_file.cpp): qd_draw_to_png and CQ3dGeometry.
#pragma once

#include "qd_gdiplus_internal.h"

// 0 when the bitmap was saved to a temporary file in the target's folder and
// that file then replaced the target; -1 otherwise (the target stays as it
// was and no temporary file is left).
int qd_save_png_replacing(Gdiplus::Bitmap *bitmap, const wchar_t *target);
