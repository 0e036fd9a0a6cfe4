// GDI+ helpers of the service library: images from bytes in memory, the PNG
// encoder, aligned and turned texts, image bytes drawn into a rectangle.
//
// Contract
// - For the library's own modules that draw with GDI+ or write PNG files.
// - GDI+ is started by the view engine's module (qd_module_start); each
//   helper that needs it starts it on first use.
// - Every failure leaves nothing allocated. Drawing failures are recorded as
//   the graphics object's last status and do not stop a routine.
#pragma once

#include "win32.h"

#include <objidl.h>
#include <gdiplus.h>

// A GDI+ bitmap with the stream over a movable global block that backs it.
// The holder owns both; releaseMemoryImage frees them.
struct MemoryImage {
  Gdiplus::Bitmap *bitmap = nullptr;
  IStream *stream = nullptr;
};

// Alignment flags of drawTextAt: horizontal 4 far (right), 2 centre, else
// near (left); vertical 8 near (top), 0x10 centre, else far (bottom).
enum { QD_ALIGN_CENTRE = 0x2, QD_ALIGN_RIGHT = 0x4, QD_ALIGN_TOP = 0x8, QD_ALIGN_MIDDLE = 0x10 };

// true when the bitmap was made (at least 10 bytes of an image file).
bool loadImageFromBytes(MemoryImage *holder, const unsigned char *bytes, int length);
void releaseMemoryImage(MemoryImage *holder);
// The index of the first encoder of exactly this MIME type ("image/png"),
// its class id in *clsid; -1 when there is none.
int getPngEncoderClsid(const wchar_t *mime, CLSID *clsid);
// Draws text anchored at (x, y), turned by angle degrees (counter-clockwise
// on the screen) when its magnitude exceeds 0.1; font or brush may be null.
// Answers the status of the last clean-up step.
Gdiplus::Status drawTextAt(Gdiplus::Graphics *graphics, const Gdiplus::Font *font,
                           const Gdiplus::Brush *brush, float angle, int alignment, float x,
                           float y, const wchar_t *text);
// Fit 0 or below stretches into the rectangle; 1 keeps x, y, width and takes
// the image's aspect for the height; 2 (and above 3) the largest rectangle of
// the image's aspect inside, centred; 3 as 2 but never above the image's own
// size. 0 when drawn, -1 when the bytes are no image or (fit above 0) the
// image is smaller than 2 x 2 pixels.
int drawImageBytes(Gdiplus::Graphics *graphics, const unsigned char *bytes, int length, int x,
                   int y, int width, int height, int fit);
