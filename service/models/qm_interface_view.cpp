// The model interface's information, picture and view settings, and its
// materials, lamps and pens.
#include <cstring>

#include "qm_interface.h"
#include "qm_model_internal.h"
#include "qm_update.h"
#include "win32.h"

namespace {

int toAnsi(const wchar_t* text, char* out, int size) {
  // Zeroes all size bytes and converts into at most size - 1 of them, so the last byte stays zero.
  // The conversion's result is not checked, and the function always returns 0.
  std::memset(out, 0, static_cast<size_t>(size));
  WideCharToMultiByte(CP_ACP, 0, text, -1, out, size - 1, nullptr, nullptr);
  return 0;
}

int copyWide(const wchar_t* text, size_t length, wchar_t* out, int size) {
  if (!out || size <= 0) return -1;
  size_t n = 0;
  // Stops at the source length, at a zero, or at size - 1 characters, then terminates. For
  // example, size 4 with "Model" gives "Mod".
  for (; n < length && text[n] && n + 1 < static_cast<size_t>(size); ++n) out[n] = text[n];
  out[n] = 0;
  return 0;
}

qm_material* materialNumbered(pemlox_datatype* h, int number) {
  qm_material* items = static_cast<qm_material*>(h->materials.items);
  for (int i = 0; i < h->materials.count; ++i) {
    // Matches by the material's number field, not by its position, and returns the first match.
    if (items[i].number == number) return &items[i];
  }
  return nullptr;
}

}  // namespace

int qm_get_viewmodes(pemlox_datatype* h, short* modes) {
  // The output is cleared before the check, so a caller sees 0 on failure.
  if (modes) *modes = 0;
  if (!qm_model_valid(h) || !modes) return -1;
  *modes = h->view_modes;
  return 0;
}

int qm_get_model_name(pemlox_datatype* h, char* name) {
  if (!qm_model_valid(h) || !name) return -1;
  // The name buffer must hold 80 bytes.
  return toAnsi(h->name, name, 80);
}

int qm_get_model_namew(pemlox_datatype* h, wchar_t* name, int size) {
  if (!qm_model_valid(h)) return -1;
  // The source length is the field's capacity, so the copy stops at the field's end even when the
  // field has no terminator.
  return copyWide(h->name, sizeof h->name / sizeof(wchar_t), name, size);
}

int qm_get_model_desc(pemlox_datatype* h, char* desc) {
  if (!qm_model_valid(h) || !desc) return -1;
  return toAnsi(h->description, desc, 80);
}

int qm_get_model_descw(pemlox_datatype* h, wchar_t* desc, int size) {
  if (!qm_model_valid(h)) return -1;
  return copyWide(h->description, sizeof h->description / sizeof(wchar_t), desc, size);
}

int qm_get_default_viewpoint(pemlox_datatype* h, double* x, double* y, double* z) {
  if (!qm_model_valid(h) || !x || !y || !z) return -1;
  *x = h->viewpoint[0], *y = h->viewpoint[1], *z = h->viewpoint[2];
  return 0;
}

int qm_set_default_viewpoint(pemlox_datatype* h, double x, double y, double z) {
  if (!qm_model_valid(h)) return -1;
  h->viewpoint[0] = x, h->viewpoint[1] = y, h->viewpoint[2] = z;
  return 0;
}

int qm_get_plan_limits(pemlox_datatype* h, double* xmin, double* ymin, double* xmax, double* ymax) {
  const bool valid = qm_model_valid(h);
  // An invalid model still yields the default limits of -1000 and 1000, but the call returns -1.
  const double limits[4] = {valid ? h->plan_limits[0] : -1000, valid ? h->plan_limits[1] : -1000,
                            valid ? h->plan_limits[2] : 1000, valid ? h->plan_limits[3] : 1000};
  // Each null pointer is skipped on its own.
  if (xmin) *xmin = limits[0];
  if (ymin) *ymin = limits[1];
  if (xmax) *xmax = limits[2];
  if (ymax) *ymax = limits[3];
  return valid ? 0 : -1;
}

short qm_get_hiddenline_mode(pemlox_datatype* h) {
  return qm_model_valid(h) ? h->hidden_line_mode : -1;
}

int qm_create_pic(pemlox_datatype* h, gm_model* target) {
  return qm_create_pic_ex(h, target, 0, 0);
}

int qm_create_pic_ex(pemlox_datatype* h, gm_model* target, int texture_base, int bitmap_base) {
  if (!qm_model_valid(h) || !target) return -1;
  // qm_create_pic calls this with both bases set to 0.
  return qm_build_picture(h, target, 1, 0, texture_base, bitmap_base);
}

int qm_set_solid_resolution(pemlox_datatype* h, short resolution) {
  if (!qm_model_valid(h)) return -1;
  // Any other resolution is ignored, and the call still returns 0.
  if (resolution == 16 || resolution == 32 || resolution == 64) h->solid_resolution = resolution;
  return 0;
}

int qm_set_material_mode(pemlox_datatype* h, short mode) {
  if (!qm_model_valid(h)) return -1;
  // Every value other than 1 is stored as 0.
  h->material_mode = mode == 1 ? 1 : 0;
  return 0;
}

int qm_set_dimtext_mode(pemlox_datatype* h, short mode) {
  if (!qm_model_valid(h)) return -1;
  // Stored as given, with no range check.
  h->dimtext_mode = mode;
  return 0;
}

int qm_set_dimtext_color(pemlox_datatype* h, unsigned char r, unsigned char g, unsigned char b) {
  if (!qm_model_valid(h)) return -1;
  h->dimtext_colour[0] = r, h->dimtext_colour[1] = g, h->dimtext_colour[2] = b;
  return 0;
}

int qm_set_dimtext_sidepen(pemlox_datatype* h, short pen) {
  if (!qm_model_valid(h)) return -1;
  h->dimtext_side_pen = pen;
  return 0;
}

int qm_set_connectionpoint_pen(pemlox_datatype* h, short pen) {
  if (!qm_model_valid(h)) return -1;
  h->connpoint_pen = pen;
  return 0;
}

float qm_get_dimtxt_height(pemlox_datatype* h) {
  // The nominal height times the dimension scale: the default 30 with dim_scale 3 gives 90. An
  // invalid model gives 0.
  return qm_model_valid(h) ? h->dimtext_height * h->dim_scale : 0;
}
float qm_get_dimtxt_nominal_height(pemlox_datatype* h) {
  return qm_model_valid(h) ? h->dimtext_height : 0;
}

int qm_set_dimtxt_nominal_height(pemlox_datatype* h, float height) {
  if (!qm_model_valid(h)) return -1;
  h->dimtext_height = height;
  return 0;
}

float qm_get_dimarrow_length(pemlox_datatype* h) {
  // Scaled the same way as the text height: the default 15 with dim_scale 3 gives 45.
  return qm_model_valid(h) ? h->dimarrow_length * h->dim_scale : 0;
}
float qm_get_dimarrow_nominal_length(pemlox_datatype* h) {
  return qm_model_valid(h) ? h->dimarrow_length : 0;
}

int qm_set_dimarrow_nominal_length(pemlox_datatype* h, float length) {
  if (!qm_model_valid(h)) return -1;
  h->dimarrow_length = length;
  return 0;
}

int qm_material_count(pemlox_datatype* h) { return qm_model_valid(h) ? h->materials.count : -1; }

int qm_material_at(pemlox_datatype* h, int i, qm_material_record* out) {
  // The record is zeroed first, so every failure leaves a zeroed record.
  if (out) std::memset(out, 0, sizeof *out);
  if (!qm_model_valid(h) || !out || i < 0 || i >= h->materials.count) return -1;
  const qm_material& m = static_cast<const qm_material*>(h->materials.items)[i];
  out->number = static_cast<short>(m.number);
  std::memcpy(out->name, m.name, sizeof m.name);
  std::memcpy(out->colour, m.colour, 3);
  out->shininess = m.shininess;
  std::memcpy(out->texture_values, m.texture_values, sizeof out->texture_values);
  out->texture_setting = m.texture_setting;
  // The image pointer is shared, not duplicated. The model keeps ownership and its reset frees the
  // buffer, so the caller must not free it or use it after a reset.
  if (m.image) {
    out->image = m.image;
    out->image_length = m.image_length;
  }
  return 0;
}

int qm_material_set_color(pemlox_datatype* h, int number, unsigned char r, unsigned char g,
                          unsigned char b) {
  // Materials are addressed by number, as in materialNumbered. An invalid model or an unknown
  // number gives -1.
  qm_material* m = qm_model_valid(h) ? materialNumbered(h, number) : nullptr;
  if (!m) return -1;
  m->colour[0] = r, m->colour[1] = g, m->colour[2] = b;
  return 0;
}

int qm_material_set_shininess(pemlox_datatype* h, int number, short shininess) {
  qm_material* m = qm_model_valid(h) ? materialNumbered(h, number) : nullptr;
  if (!m) return -1;
  m->shininess = shininess;
  return 0;
}

int qm_material_set_transparency(pemlox_datatype* h, int number, short transparency) {
  qm_material* m = qm_model_valid(h) ? materialNumbered(h, number) : nullptr;
  if (!m) return -1;
  m->transparency = transparency;
  return 0;
}

// An invalid model gives 0 here, not -1.
int qm_lamp_count(pemlox_datatype* h) { return qm_model_valid(h) ? h->lamp_count : 0; }

int qm_lamp_at(pemlox_datatype* h, int i, qm_lamp* out) {
  if (out) std::memset(out, 0, sizeof *out);
  // The index is bounded both by the lamp count and by the fixed lamp array.
  if (!qm_model_valid(h) || !out || i < 0 || i >= h->lamp_count || i >= QM_LAMP_COUNT) return -1;
  std::memcpy(out, &h->lamps[i], sizeof *out);
  return 0;
}

int qm_get_global_ambient_light(pemlox_datatype* h, float* r, float* g, float* b) {
  // Ambient light is reported only for a valid model with at least one lamp. Otherwise all three
  // outputs are 0 and the call returns -1.
  const bool lit = qm_model_valid(h) && h->lamp_count > 0;
  if (r) *r = lit ? h->ambient[0] : 0;
  if (g) *g = lit ? h->ambient[1] : 0;
  if (b) *b = lit ? h->ambient[2] : 0;
  return lit ? 0 : -1;
}

// The count covers only the consecutive indexes 0 to 14; qm_pen_at also accepts 95, 97 and 98.
int qm_pen_count(pemlox_datatype* h) { return qm_model_valid(h) ? 15 : 0; }

int qm_pen_at(pemlox_datatype* h, int index, qm_pen_record* out) {
  if (out) std::memset(out, 0, sizeof *out);
  if (!qm_model_valid(h) || !out) return -1;
  int pen = 0;  // 1-based
  // Indexes 0 to 14 map to pens 1 to 15, and the three extra indexes map to pens 16, 23 and 17.
  // Any other index returns -1 with the record zeroed.
  if (index >= 0 && index <= 14) pen = index + 1;
  if (index == 95) pen = 16;
  if (index == 98) pen = 17;
  if (index == 97) pen = 23;
  if (pen == 0) return -1;
  const qm_pen& p = h->pens[pen - 1];
  std::memcpy(out->name, p.name, sizeof p.name);
  out->line_code = p.line_code;
  out->line_code2 = p.line_code2;
  // The record's colour comes from the pen's display_colour, three bytes.
  std::memcpy(out->colour, p.display_colour, 3);
  return 0;
}
