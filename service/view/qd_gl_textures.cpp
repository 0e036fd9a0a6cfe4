// The textures of a view: images registered by id (24-bit bitmaps and PNG
// images with power-of-two sides), kept as RGBA texels, and their binding
// and texture-coordinate factors while faces are drawn.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "qd_gdiplus_internal.h"
#include "qd_gl.h"
#include "qd_textures.h"

namespace {

const int kMinImageBytes = 10;
const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Offsets into a bitmap: the 14-byte file header comes first only when the data starts with "BM";
// a 12-byte header is the core form with 16-bit sizes; any other header must reach at least the
// bit count at offset 14, and holds a colours-used count only when it reaches byte 36.
const int kFileHeaderBytes = 14;
const int kCoreHeaderBytes = 12;
const int kInfoHeaderMinimum = 16;  // up to the bit count
const int kColoursUsedEnd = 36;
// Lengths and extents below kMinLength count as zero in the factor helpers and in
// qd_gl_texture_factors.
const double kMinLength = 0.001;
const double kMinRepeats = 0.99;
// qd_gl_bind_texture treats a colour whose x is not above this as no colour at all.
const double kNoColour = -1e-6;

// Results of the image checks. kOutOfMemory shares -2 with kNot24Bits, but qd_create_texture turns
// any failed bitmap check into -1 before it reads result codes, so the two never meet.
enum { kUnsuitable = -1, kNot24Bits = -2, kBadPixelBytes = -3, kPngUnreadable = -4 };
enum { kOutOfMemory = -2 };

// Accepts 4, 8, 16 and so on up to 1024; 2, 12, 2048 and negative sides fail.
bool textureSide(long long side) {
  for (int s = 4; s <= 1024; s *= 2) {
    if (side == s) return true;
  }
  return false;
}

bool isPng(const unsigned char *bytes, int length) {
  return length >= 8 && std::memcmp(bytes, kPngSignature, 8) == 0;
}

// Little-endian reads; the top byte is cast before shifting so bit 31 is set within unsigned.
unsigned readU16(const unsigned char *p) { return p[0] | (p[1] << 8); }
unsigned readU32(const unsigned char *p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned>(p[3]) << 24);
}

// A checked bitmap: size and where its bottom-up BGR rows start.
struct BitmapInfo {
  int width = 0, height = 0;
  const unsigned char *pixels = nullptr;
};

// Returns 0 and fills out, or kUnsuitable, kNot24Bits or kBadPixelBytes, tested in that order, so
// a 60 by 64 image of 8 bits reports its side and not its depth.
int checkBitmap(const unsigned char *bytes, int length, BitmapInfo *out) {
  const bool file = length >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
  const unsigned char *h = bytes + (file ? kFileHeaderBytes : 0);
  const long long available = static_cast<long long>(length) - (file ? kFileHeaderBytes : 0);
  // Needs the four-byte header size; a "BM" input under 18 bytes has available below 4 and stops
  // here.
  if (available < 4) return kUnsuitable;
  const unsigned long long headerSize = readU32(h);
  long long width, height;
  unsigned bits;
  long long paletteBytes = 0;
  if (headerSize == kCoreHeaderBytes) {
    if (available < kCoreHeaderBytes) return kUnsuitable;
    width = readU16(h + 4);
    height = readU16(h + 6);
    bits = readU16(h + 10);
  } else {
    // The whole header must lie inside the data, so the reads at offsets up to 14, and at 32 when
    // the header reaches 36, stay within it.
    if (headerSize < kInfoHeaderMinimum || static_cast<long long>(headerSize) > available) {
      return kUnsuitable;
    }
    width = static_cast<int>(readU32(h + 4));
    height = static_cast<int>(readU32(h + 8));
    bits = readU16(h + 14);
    if (headerSize >= kColoursUsedEnd) paletteBytes = 4LL * readU32(h + 32);
  }
  if (!textureSide(width) || !textureSide(height)) return kUnsuitable;
  if (bits != 24) return kNot24Bits;
  // Rows need no padding: a side of at least 4 makes width * 3 a multiple of 4. A 64 by 32 file
  // with 14- and 40-byte headers is 6198 bytes, leaving 6144 = 64 * 32 * 3.
  const long long pixelBytes = available - static_cast<long long>(headerSize) - paletteBytes;
  if (pixelBytes != width * height * 3) return kBadPixelBytes;
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->pixels = h + headerSize + paletteBytes;
  return 0;
}

// Four bytes per texel; the block goes to the caller, who frees it with free.
unsigned char *allocateTexels(int width, int height) {
  return static_cast<unsigned char *>(std::malloc(static_cast<size_t>(width) * height * 4));
}

// RGBA texels of a checked bitmap, its rows bottom first as they come.
int bitmapTexels(const BitmapInfo &b, unsigned char **out) {
  unsigned char *texels = allocateTexels(b.width, b.height);
  if (!texels) return kOutOfMemory;
  const int n = b.width * b.height;
  // Bitmap pixels are blue, green, red; each becomes red, green, blue, opaque, texel k taken from
  // pixel k.
  for (int k = 0; k < n; ++k) {
    texels[4 * k] = b.pixels[3 * k + 2];
    texels[4 * k + 1] = b.pixels[3 * k + 1];
    texels[4 * k + 2] = b.pixels[3 * k];
    texels[4 * k + 3] = 255;
  }
  *out = texels;
  return 0;
}

// RGBA texels of a PNG image, stored like a bitmap's: rows bottom first. A
// texel that cannot be read repeats the one before (opaque black first).
int pngTexels(const unsigned char *bytes, int length, int *width, int *height,
              unsigned char **out) {
  MemoryImage image;
  if (!loadImageFromBytes(&image, bytes, length)) return kUnsuitable;
  const int w = static_cast<int>(image.bitmap->GetWidth());
  const int h = static_cast<int>(image.bitmap->GetHeight());
  if (!textureSide(w) || !textureSide(h)) {
    releaseMemoryImage(&image);
    return kUnsuitable;
  }
  unsigned char *texels = allocateTexels(w, h);
  if (!texels) {
    releaseMemoryImage(&image);
    return kOutOfMemory;
  }
  // Starts as opaque black, so a failed first read gives black; later failures repeat the last
  // colour read, even across columns.
  Gdiplus::Color previous(255, 0, 0, 0);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      Gdiplus::Color c;
      if (image.bitmap->GetPixel(x, y, &c) == Gdiplus::Ok) previous = c;
      // Image row y goes to texel row h - 1 - y: in an 8-row image the top row lands in row 7.
      unsigned char *t = texels + 4 * (static_cast<size_t>(h - 1 - y) * w + x);
      t[0] = previous.GetR();
      t[1] = previous.GetG();
      t[2] = previous.GetB();
      t[3] = previous.GetA();
    }
  }
  releaseMemoryImage(&image);
  *width = w;
  *height = h;
  *out = texels;
  return 0;
}

// Largest registered id plus one: 1 for an empty list, 6 when ids 1 and 5 exist.
int nextTextureId(qd_handle_type *h) {
  int largest = 0;
  for (int i = 0; i < h->textures.count; ++i) {
    const int id = static_cast<qd_texture_record *>(qdarray_at(&h->textures, i))->id;
    if (id > largest) largest = id;
  }
  return largest + 1;
}

// Fits a whole number of repeats of length into extent: extent 400, length 150 gives ceil(2.67) =
// 3, factor 3 / 400. An extent at or below kMinLength gives one repeat per length.
double repeatFactor(double extent, double length) {
  if (extent > kMinLength) {
    double n = std::ceil(extent / length);
    if (n < kMinRepeats) n = 1.0;
    return n / extent;
  }
  return 1.0 / length;
}

// Maps the whole extent onto one texture span; a near-zero extent gives 1.0 instead of a division
// by it.
double stretchFactor(double extent) { return extent < kMinLength ? 1.0 : 1.0 / extent; }

}  // namespace

int qd_check_texture_dib(const unsigned char *image, int length) {
  // Returns 0 when usable; -1 for null or empty input or a wrong side; -4 for an unreadable PNG;
  // otherwise checkBitmap's codes.
  if (!image || length < 1) return kUnsuitable;
  if (isPng(image, length)) {
    MemoryImage png;
    if (!loadImageFromBytes(&png, image, length)) return kPngUnreadable;
    const bool sides = textureSide(png.bitmap->GetWidth()) && textureSide(png.bitmap->GetHeight());
    releaseMemoryImage(&png);
    return sides ? 0 : kUnsuitable;
  }
  BitmapInfo info;
  return checkBitmap(image, length, &info);
}

int qd_create_texture(qd_handle_type *handle, int id, const unsigned char *image, int length,
                      short mapping_flags, double u_length, double v_length) {
  // Id 0 asks for the next free id; negative ids are refused, like data under kMinImageBytes.
  if (!image || length < kMinImageBytes || id < 0) return -1;
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_texture_record entry = {};
  int width = 0, height = 0;
  int result;
  if (isPng(image, length)) {
    result = pngTexels(image, length, &width, &height, &entry.pixels);
  } else {
    BitmapInfo info;
    if (checkBitmap(image, length, &info) != 0) return -1;
    width = info.width;
    height = info.height;
    result = bitmapTexels(info, &entry.pixels);
  }
  // Only a failed allocation is reported as out of memory; any other PNG failure returns -1.
  if (result == kOutOfMemory) {
    qd_warning("Out of memory (5)");
    return kOutOfMemory;
  }
  if (result != 0) return -1;
  entry.id = id == 0 ? nextTextureId(h) : id;
  // Sides are at most 1024, so they fit the short fields.
  entry.width = static_cast<short>(width);
  entry.height = static_cast<short>(height);
  entry.scale_u = u_length;
  entry.scale_v = v_length;
  entry.setting = mapping_flags;
  qd_texture_record old = {};
  // An entry with this id is replaced in place: its old texels are freed and the new record copied
  // over it, so the count stays the same.
  const int at = qd_texture_index(h, entry.id, &old);
  if (at >= 0) {
    std::free(old.pixels);
    std::memcpy(qdarray_at(&h->textures, at), &entry, sizeof entry);
    return entry.id;
  }
  if (qdarray_append(&h->textures, &entry) != 0) {
    // The list is lost with the failed growth (qdarray's rule); so are its
    // texels, which nothing refers to any more.
    std::free(entry.pixels);
    return kOutOfMemory;
  }
  return entry.id;
}

// Returns -1 for a null or untagged handle, else frees every texture and returns 0.
int qd_release_textures(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_textures_free(h);
  return 0;
}

// Stretch (0x04) wins and is also used when scale_u is below kMinLength; 0x01 repeats every
// scale_u units; 0x02 fits whole repeats; no bit leaves 1.0. For v, 0x40 copies u, and 0x20, 0x08
// and 0x10 play the roles of 0x04, 0x01 and 0x02.
void qd_gl_texture_factors(const qd_texture_record *t, double a, double b, double *u_factor,
                           double *v_factor) {
  const int flags = t->setting;
  double u = 1.0;
  if ((flags & 0x04) || t->scale_u < kMinLength) {
    u = stretchFactor(a);
  } else if (flags & 0x01) {
    u = 1.0 / t->scale_u;
  } else if (flags & 0x02) {
    u = repeatFactor(a, t->scale_u);
  }
  double v = 1.0;
  if (flags & 0x40) {
    v = u;
  } else if ((flags & 0x20) || t->scale_v < kMinLength) {
    v = stretchFactor(b);
  } else if (flags & 0x08) {
    v = 1.0 / t->scale_v;
  } else if (flags & 0x10) {
    v = repeatFactor(b, t->scale_v);
  }
  *u_factor = u;
  *v_factor = v;
}

void qd_gl_bind_texture(qd_handle_type *h, int id, const gm_node *colour, float alpha,
                        qd_texture_record *out, int highlight) {
  const QdGl *gl = qd_gl();
  // A colour counts only when its x is not below zero beyond rounding; its attr's high byte
  // becomes the attr handed to qd_gl_colour_material.
  if (colour->x > kNoColour) {
    gm_node c = *colour;
    c.kind = GM_COLOR;
    c.attr = static_cast<short>((static_cast<unsigned short>(colour->attr) >> 8) & 0xFF);
    qd_gl_colour_material(h, &c, alpha, highlight);
  }
  qd_texture_record found = {};
  // No texture with this id: texturing goes off and out is zeroed, so its width reads 0.
  if (qd_texture_index(h, id, &found) < 0) {
    gl->Disable(GL_TEXTURE_2D);
    h->texture_on = 0;
    *out = qd_texture_record{};
    return;
  }
  gl->Enable(GL_TEXTURE_2D);
  h->texture_on = 1;
  // Texels are uploaded at level 0 on each bind; GL_MODULATE multiplies them with the lit material
  // colour.
  gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, found.width, found.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, found.pixels);
  gl->TexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  *out = found;
}
