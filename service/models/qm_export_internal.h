// Inner steps of the model exports, open to the tests.
#pragma once

#include <stdio.h>

#include <string>

#include "CGmDxf.h"
#include "qm_model.h"

struct HWND__;
typedef HWND__ *HWND;

// ---- DXF ----

// The DXF-model builder's segment bits for a resolution: none for 16, 0x04
// for 24, 0x10 for 48, 0x20 for 64, else 0x08 (32 segments).
int qm_dxf_segment_flags(short resolution);
// The layer of the insert: the given name when not empty, else made from the
// model name (out holds 100 bytes).
void qm_dxf_layer_name(const pemlox_datatype *model, const char *layer, char *out);
// Writes the whole document into a writer whose file is open: settings,
// HEADER, TABLES, the block holding dxfModel, the insert, and closes it. 0,
// or -1 when the document failed (the writer then discards it).
int qm_dxf_write_document(CGmDxf &dxf, pemlox_datatype *model, const char *layer,
                          const gm_model *dxfModel, short flags);

// ---- X3D ----

// The viewpoint orientation for a camera at position v: axis and angle.
void qm_x3d_orientation(const double *v, double *axis, double *angle);
// Writes the scene's shapes for every surface and mesh run of the surface
// model (textured surfaces take their images from base_<n>.png).
void qm_x3d_write_shapes(FILE *file, const gm_model *surfaces, const pemlox_datatype *model,
                         const wchar_t *base);
// The temporary texture file base_<k>.png.
std::wstring qm_x3d_texture_file(const std::wstring &base, int k);
// Closes a written file: 0, or -1 when a write failed or the file could not
// be closed (the file is then removed).
int qm_x3d_close_file(FILE *file, const wchar_t *path);
