// CPemlox: the model's materials, lamps, pens and bitmap references as
// value records.
#include <cstring>

#include "CPemlox.h"
#include "qm_interface.h"
#include "qm_model_internal.h"
#include "qm_object_types.h"

namespace {

// Characters taken from material names and pen names.
enum { kMaterialNameChars = 19, kPenNameChars = 41 };

// At most n characters of a text into a zeroed field.
void copyText(char *out, const char *text, size_t n) { std::memcpy(out, text, strnlen(text, n)); }

// -1 without a handle, 0 for a wrong identity, else the count.
int countOr(const pemlox_datatype *h, int count) {
  // The count argument is computed before this runs, so the interface's count function is called
  // even with a null handle; only its answer is replaced here.
  if (!h) return -1;
  return qm_model_valid(h) ? count : 0;
}

}  // namespace

// Unlike the other counts, this one is not passed through countOr, so it is whatever
// qm_material_count answers.
int CPemlox::nmbOfMaterials() const { return qm_material_count(m_handle); }

bool CPemlox::getMaterialAt(int index, CPxdMaterial &material) const {
  // Reset first, so a refused index leaves the target in its reset state.
  material.reset();
  qm_material_record record;
  if (qm_material_at(m_handle, index, &record) != 0) return false;
  material.m_number = record.number;
  copyText(material.m_name, record.name, kMaterialNameChars);
  material.m_red = record.colour[0];
  material.m_green = record.colour[1];
  material.m_blue = record.colour[2];
  material.m_shininess = record.shininess;
  material.m_textureScale[0] = record.texture_values[0];
  material.m_textureScale[1] = record.texture_values[1];
  material.m_textureSetting = record.texture_setting;
  material.m_image = record.image;
  material.m_imageLength = record.image_length;
  return true;
}

bool CPemlox::setMaterialColor(short number, unsigned char r, unsigned char g, unsigned char b) {
  return qm_material_set_color(m_handle, number, r, g, b) == 0;
}

bool CPemlox::setMaterialShininess(short number, short shininess) {
  return qm_material_set_shininess(m_handle, number, shininess) == 0;
}

bool CPemlox::setMaterialTransparency(short number, short transparency) {
  return qm_material_set_transparency(m_handle, number, transparency) == 0;
}

int CPemlox::nmbOfLightSources() const { return countOr(m_handle, qm_lamp_count(m_handle)); }

bool CPemlox::getGlobalAmbientLight(float &r, float &g, float &b) const {
  return qm_get_global_ambient_light(m_handle, &r, &g, &b) == 0;
}

bool CPemlox::getLightSourceAt(int index, CPxdLamp &lamp) const {
  lamp.reset();
  qm_lamp record;
  if (qm_lamp_at(m_handle, index, &record) != 0) return false;
  lamp.m_kind = record.kind;
  // Copies as many bytes as the wrapper's own fields hold.
  std::memcpy(lamp.m_position, record.position, sizeof lamp.m_position);
  std::memcpy(lamp.m_colours, record.colours, sizeof lamp.m_colours);
  return true;
}

int CPemlox::nmbOfPenDefinitions() const { return countOr(m_handle, qm_pen_count(m_handle)); }

bool CPemlox::getPenDefinitionAt(int index, CPxdPen &pen) const {
  pen.reset();
  qm_pen_record record;
  if (qm_pen_at(m_handle, index, &record) != 0) return false;
  copyText(pen.m_name, record.name, kPenNameChars);
  pen.m_lineCode = record.line_code;
  pen.m_lineCode2 = record.line_code2;
  pen.m_red = record.colour[0];
  pen.m_green = record.colour[1];
  pen.m_blue = record.colour[2];
  return true;
}

int CPemlox::nmbOf2dBitmaps() const { return countOr(m_handle, qm_2dbmp_count(m_handle)); }

// The object id comes from the list; number and image from the model
// interface, which counts the bitmap references in the same order.
bool CPemlox::get2dBitmapAt(int n, CPxd2dBitmap &bitmap) const {
  bitmap.reset();
  qm_2dbmp_record record;
  if (qm_2dbmp_at(m_handle, n, &record) != 0) return false;
  int index = 0;
  // Counts only bitmap references; the short-circuit keeps index from advancing on other objects.
  // The loop runs to the end of the list, and if there are fewer than n+1 references m_id keeps
  // its reset value.
  for (const qm_object *o = m_handle->objects; o; o = o->next) {
    if (o->type == QM_TYPE_BITMAP_REFERENCE && index++ == n) bitmap.m_id = o->id;
  }
  bitmap.m_image = record.image;
  bitmap.m_imageLength = record.image_length;
  return true;
}
