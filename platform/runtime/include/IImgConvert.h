// Bitmap object of the runtime library: a memory bitmap to draw into with
// GDI, saved as a Windows bitmap (".bmp") file.
//
// Contract
// - IImgConvert::get() makes a new object that the caller deletes.
// - CreateBitmap(width, height) makes a 24-bit bitmap of that size (any
//   earlier one is dropped), selects it into a memory device context and
//   answers that context, or NULL for a side below 1 or above 32767, or a
//   GDI failure. The
//   context belongs to the object; GetDC answers it (NULL before).
// - SaveBmp(path) writes the bitmap as an uncompressed 24-bit bottom-up
//   ".bmp" file: 0, or -1 without a bitmap or when the file cannot be
//   written (no partial file is left).
#pragma once

#include "selkar_export.h"
#include "selkar_win32.h"

class SELKAR_API IImgConvert {
 public:
  static IImgConvert* get();
  virtual ~IImgConvert();

  virtual HDC CreateBitmap(int width, int height) = 0;
  virtual HDC GetDC() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int SaveBmp(const char* path) = 0;

 protected:
  IImgConvert() {}

 private:
  IImgConvert(const IImgConvert&);
  IImgConvert& operator=(const IImgConvert&);
};
