/*
 * Test helpers for the export tests: a box builder for object type 301, a way to add box objects
 * to a model, a small BMP byte image and a text counter. QmBoxType swaps buildBox in as the fill
 * for type 301 when it is constructed and puts the previous fill back when it is destroyed.
 * QmBoxModel holds a QmBoxType as its first member, so every picture built from its model during
 * its life uses buildBox. buildBox records the model's material and dimension-text modes in the
 * static fields, which tests read after an export.
 */
#include "qm_export_testutil.h"

#include <cstdio>

#include "gm_box.h"
#include "qm_object_types.h"

namespace qm_export_testutil {

// The modes are recorded before anything is built, so the statics show exactly what
// qm_build_picture passed on. The object's colour is applied first, then a box of 100 x 60 x 40 is
// built about the origin with x along +x and z along +z.
int buildBox(qm_object *o, gm_model *picture, pemlox_datatype *m) {
  QmBoxType::seenMaterialMode = m->material_mode;
  QmBoxType::seenDimtextMode = m->dimtext_mode;
  qm_apply_colour(o, picture, m);
  const gm_point centre = {0, 0, 0};
  const gm_vector x = {1, 0, 0}, z = {0, 0, 1};
  return gm_box(picture, &centre, &x, &z, 100, 60, 40, 1, 0);
}

void fillBox(qm_handler_set *ops) { ops->build = buildBox; }

}  // namespace qm_export_testutil

// -1 shows that no box has been built yet.
short QmBoxType::seenMaterialMode = -1;
short QmBoxType::seenDimtextMode = -1;

// The fill that was registered before is kept in previous_ so the destructor can restore it.
QmBoxType::QmBoxType() : previous_(qm_object_type_set_fill(301, qm_export_testutil::fillBox)) {}
QmBoxType::~QmBoxType() { qm_object_type_set_fill(301, previous_); }

qm_object *qmAddBox(pemlox_datatype *model, int id, short material) {
  qm_object *o = qm_new_object(301);
  if (!o) return nullptr;
  o->id = id;
  o->material = material;
  // The new object goes to the front of the model's object list.
  o->next = model->objects;
  model->objects = o;
  return o;
}

QmBoxModel::QmBoxModel(const QmStream &stream, short material) {
  m = stream.read(&error);
  if (m) qmAddBox(m, 900001, material);
}

QmBoxModel::QmBoxModel() {
  QmStream s;
  s.header();
  m = s.read(&error);
  if (m) qmAddBox(m, 900001);
}

std::vector<unsigned char> qmExportBmp(int seed) {
  // 54 header bytes plus 16 pixel bytes, all zero until they are filled in.
  std::vector<unsigned char> b(54 + 16, 0);
  auto put32 = [&](size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, static_cast<unsigned>(b.size()));
  put32(10, 54);  // pixel data offset
  put32(14, 40);  // info header size
  put32(18, 2);   // width
  put32(22, 2);   // height
  b[26] = 1;      // planes
  b[28] = 24;     // bits per pixel
  put32(34, 16);  // two rows of 6 bytes padded to 8
  // Each pixel byte is i * 7 + seed cut to one byte, so different seeds give different images.
  for (size_t i = 54; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i * 7 + seed);
  return b;
}

bool qmExportFileExists(const std::wstring &path) {
  FILE *f = _wfopen(path.c_str(), L"rb");
  if (f) fclose(f);
  // Existence is tested only by opening the file for reading; the pointer is compared after the
  // file is closed.
  return f != nullptr;
}

int qmCountOf(const std::string &text, const std::string &what) {
  int n = 0;
  // Each search resumes after the end of the last match, so overlaps count once: "aaaa" holds "aa"
  // twice.
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size()))
    ++n;
  return n;
}
