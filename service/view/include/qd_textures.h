// Vinta view engine: the textures of face pictures.
//
// Contract
// - A texture is an image the host registers under an id above 0: a 24-bit
//   bitmap (a ".bmp" file, or a bare bitmap header with its pixels) or a PNG
//   image, each side one of 4, 8, 16, 32, 64, 128, 256, 512 or 1024 pixels.
//   The view keeps its own RGBA copy; the caller's bytes are only read.
// - Faces of a picture refer to a texture by id (picture nodes 1991 and
//   1993); a missing id draws the face untextured.
// - Mapping flags: 0x01 repeat every u length; 0x02 a whole number of
//   repeats, each close to the u length; 0x04 stretch once across the face in
//   u; 0x08, 0x10, 0x20 the same in v; 0x40 v uses the u factor. Without a
//   u (v) bit the texture coordinates are model units.
// - Every function that takes a handle checks it first (qd_view.h).
#pragma once

#include "KelvZanExport.h"
#include "qd_view.h"

// The id used: id 0 asks for one more than the largest registered id (at
// least 1); an existing id is replaced. -1 for a refused handle, a negative
// id, no bytes, fewer than 10 bytes or an image that is unreadable or not a
// texture; -2 ("Out of memory (5)") when the pixels cannot be kept.
KZS_CAPI int qd_create_texture(qd_handle_type *handle, int id, const unsigned char *image,
                               int length, short mapping_flags, double u_length, double v_length);
// 0 when the image would be accepted; -1 a side is not a power of two from 4
// to 1024 (or the header is unreadable); -2 a bitmap is not 24 bits per
// pixel; -3 a bitmap's pixel data is not exactly width x height x 3 bytes;
// -4 a PNG image cannot be opened.
KZS_CAPI int qd_check_texture_dib(const unsigned char *image, int length);
// 0: every texture freed, the list empty.
KZS_CAPI int qd_release_textures(qd_handle_type *handle);
