// Exports of an evaluated parametric model: an ASCII DXF drawing (one block
// holding the model's picture, inserted once in model space) and an X3D
// scene, bare or embedded in an HTML page.
//
// Contract
// - The model must have been evaluated (qm_update). Every function tests the
//   handle first: null or a wrong identity answers -1 and writes nothing.
// - DXF: 0 written; -1 when the picture cannot be built, the file cannot be
//   created or writing it fails. The writer builds the document beside the
//   target and puts it in place only when it is complete: a failed export
//   leaves no partial file, and an existing file is overwritten only by a
//   complete one. The model's material and dimension-text modes are changed
//   for the picture build only.
//   resolution: 16, 24, 48 or 64 segments for circular shapes, any other
//   value 32. flags 0x01: faces as the writer's face option (and DXF-model
//   builder flag 0x200); 0x02: entity colours BYLAYER, else the colour index
//   nearest to each colour node. layer: the layer of the insert; null or
//   empty: a name made from the model name (A-Z, 0-9 and "_"; "PEMLOX" for an
//   empty name).
// - X3D: the file folder + "\" + name + ".x3d" (".html" with the page flag),
//   at most 299 characters in all. 0 written; -1 no name, a path too long,
//   the file cannot be created or writing it fails (the partial file is
//   removed); -3 the picture cannot be built or is empty; -4 it gives no
//   surfaces. Texture images go through temporary PNG files folder\name_k.png
//   (k = material position + 1); the export removes the ones it wrote, and
//   only those. Width and height above 0 size the scene in pixels.
// - Messages ("Model calculation error - dxf cancelled", "Cannot create
//   file") are task-modal boxes titled "Pemlox" owned by the given window,
//   only while the models' warning mode is on.
// - One thread at a time per model.
#pragma once

#include "KelvZanExport.h"
#include "qm_model.h"

struct HWND__;
typedef HWND__ *HWND;

KZS_CAPI int qm_export_dxf_file(HWND owner, const wchar_t *path, const char *layer,
                                pemlox_datatype *model, short resolution, short flags);
// The path in the ANSI code page (at most 300 wide characters).
KZS_CAPI int qm_export_dxf_file_a(HWND owner, const char *path, const char *layer,
                                  pemlox_datatype *model, short resolution, short flags);
KZS_CAPI int qm_export_dxf(HWND parent, pemlox_datatype *h, const char *path, const char *layer,
                           short resolution, short flags);
KZS_CAPI int qm_export_dxfw(HWND parent, pemlox_datatype *h, const wchar_t *path, const char *layer,
                            short resolution, short flags);

KZS_CAPI int qm_write_x3d_file(pemlox_datatype *model, const wchar_t *folder, const wchar_t *name,
                               int page, int width, int height);
KZS_CAPI int qm_write_x3d(pemlox_datatype *h, const wchar_t *folder, const wchar_t *name, int page,
                          int width, int height);
