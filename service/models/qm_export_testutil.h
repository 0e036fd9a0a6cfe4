// Test helpers of the model exports and wrappers: a model whose picture is
// one box built by the kernel's box primitive, a BMP texture image, and
// files read back as text.
#pragma once

#include <string>
#include <vector>

#include "qm_object_types.h"
#include "qm_objects.h"
#include "qm_stream_testutil.h"

// While alive, the box type (301) builds a box of 100 x 60 x 40 about the
// origin (x along +x, z along +z) after the object's colour or material.
class QmBoxType {
 public:
  QmBoxType();
  ~QmBoxType();
  QmBoxType(const QmBoxType &) = delete;
  QmBoxType &operator=(const QmBoxType &) = delete;
  // The model's material and dimension-text modes at the last box build.
  static short seenMaterialMode;
  static short seenDimtextMode;

 private:
  qm_object_fill previous_;
};

// Adds a box object (id, material number, colour) to the model.
qm_object *qmAddBox(pemlox_datatype *model, int id, short material = 0);

// A model read from the stream, with one box; released at the end.
struct QmBoxModel {
  explicit QmBoxModel(const QmStream &stream, short material = 0);
  QmBoxModel();  // a header only
  ~QmBoxModel() { qm_release(m); }
  QmBoxModel(const QmBoxModel &) = delete;
  QmBoxModel &operator=(const QmBoxModel &) = delete;
  QmBoxType type;
  pemlox_datatype *m = nullptr;
  short error = 99;
};

// A 2 x 2 24-bit BMP file image with a pattern of the seed.
std::vector<unsigned char> qmExportBmp(int seed);
bool qmExportFileExists(const std::wstring &path);
// Occurrences of a text in another.
int qmCountOf(const std::string &text, const std::string &what);
