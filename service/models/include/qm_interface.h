// The model function interface: read a model into a handle, set its
// parameters, update it, build its picture, read what is needed to show it.
//
// Contract
// - The handle is a pemlox_datatype made by a read function; every function
//   tests it first (null or a wrong identity gets the bad-handle result and
//   no other effect).
// - Results: 0 success; -1 bad handle, bad index, a value that cannot be
//   set or a file that cannot be opened; -2 lack of memory; -3 unknown
//   parameter name, unreadable stream or failed update; -4 format too new.
// - Texts are 8-bit in the ANSI code page, UTF-16 in the w forms. Output
//   records are cleared first; the caller provides the space.
// - Setters change only the value table, except qm_set_params_f,
//   qm_set_params_h, qm_set_params_default and the step functions, which
//   update at once. qm_set_params_h takes at most 40 values.
// - Message boxes ("Pemlox") appear only while the warning mode is on.
// - One thread at a time per handle; the warning mode is one switch.
#pragma once
#include "KelvZanExport.h"
#include "gm_types.h"
#include "qm_model.h"

struct HWND__;
typedef HWND__ *HWND;

#pragma pack(push, 1)
typedef struct qm_material_record {
  short number;
  char name[20];
  unsigned char colour[3];
  short shininess;
  float texture_values[2];
  short texture_setting;
  unsigned char *image;  // owned by the model, lives as long as the handle
  int image_length;
} qm_material_record;

typedef struct qm_pen_record {
  char name[42];
  short line_code;
  int line_code2;
  unsigned char colour[3];
} qm_pen_record;

// A bitmap reference's image: its number, and the image bytes (owned by the
// model, living as long as the handle) when it has an image.
typedef struct qm_2dbmp_record {
  int number;
  unsigned char *image;
  int image_length;
} qm_2dbmp_record;
#pragma pack(pop)

enum { QM_SET_PARAMS_H_MAX = 40 };

KZS_CAPI void qm_set_warningmode(short mode);
KZS_CAPI short qm_get_warningmode(void);

KZS_CAPI pemlox_datatype *qm_readw(HWND parent, const wchar_t *path, short *error);
KZS_CAPI pemlox_datatype *qm_read(HWND parent, const char *path, short *error);
// A heap buffer (freed with qbreleasestreambuf) with the file as stream bytes.
KZS_CAPI char *qm_read_to_streambufw(HWND parent, const wchar_t *path, long *length);
KZS_CAPI char *qm_read_to_streambuf(HWND parent, const char *path, long *length);

KZS_CAPI int qm_get_viewmodes(pemlox_datatype *h, short *modes);
KZS_CAPI int qm_get_model_name(pemlox_datatype *h, char *name);
KZS_CAPI int qm_get_model_namew(pemlox_datatype *h, wchar_t *name, int size);
KZS_CAPI int qm_get_model_desc(pemlox_datatype *h, char *desc);
KZS_CAPI int qm_get_model_descw(pemlox_datatype *h, wchar_t *desc, int size);
KZS_CAPI int qm_get_default_viewpoint(pemlox_datatype *h, double *x, double *y, double *z);
KZS_CAPI int qm_set_default_viewpoint(pemlox_datatype *h, double x, double y, double z);
KZS_CAPI int qm_get_plan_limits(pemlox_datatype *h, double *xmin, double *ymin, double *xmax,
                                double *ymax);
KZS_CAPI short qm_get_hiddenline_mode(pemlox_datatype *h);

KZS_CAPI int qm_get_nparam(pemlox_datatype *h);
KZS_CAPI int qm_get_param_name_at(pemlox_datatype *h, int i, char *name);
KZS_CAPI int qm_get_param_desc_at(pemlox_datatype *h, int i, char *desc);
KZS_CAPI int qm_get_param_value_at(pemlox_datatype *h, int i, double *value);
KZS_CAPI int qm_get_param_valuesz_at(pemlox_datatype *h, int i, char *text);
KZS_CAPI int qm_get_param_value(pemlox_datatype *h, const char *name, double *value);
KZS_CAPI int qm_get_param_valuesz(pemlox_datatype *h, const char *name, char *text);
KZS_CAPI int qm_set_param_value_at(pemlox_datatype *h, int i, double value);
KZS_CAPI int qm_set_param_value(pemlox_datatype *h, const char *name, double value);
KZS_CAPI int qm_set_param_valuesz(pemlox_datatype *h, const char *name, const char *text);
KZS_CAPI int qm_set_params_f(pemlox_datatype *h, const float *values, int n);
KZS_CAPI int qm_set_params_h(pemlox_datatype *h, const short *values, int n);
KZS_CAPI int qm_set_params_default(pemlox_datatype *h);
KZS_CAPI int qm_stepnext_param_at(pemlox_datatype *h, int i);
KZS_CAPI int qm_stepprev_param_at(pemlox_datatype *h, int i);
KZS_CAPI int qm_update(pemlox_datatype *h);

KZS_CAPI int qm_create_pic(pemlox_datatype *h, gm_model *target);
KZS_CAPI int qm_create_pic_ex(pemlox_datatype *h, gm_model *target, int texture_base,
                              int bitmap_base);
KZS_CAPI int qm_set_solid_resolution(pemlox_datatype *h, short resolution);
KZS_CAPI int qm_set_material_mode(pemlox_datatype *h, short mode);
KZS_CAPI int qm_set_dimtext_mode(pemlox_datatype *h, short mode);
KZS_CAPI int qm_set_dimtext_color(pemlox_datatype *h, unsigned char r, unsigned char g,
                                  unsigned char b);
KZS_CAPI int qm_set_dimtext_sidepen(pemlox_datatype *h, short pen);
KZS_CAPI int qm_set_connectionpoint_pen(pemlox_datatype *h, short pen);
KZS_CAPI float qm_get_dimtxt_height(pemlox_datatype *h);
KZS_CAPI float qm_get_dimtxt_nominal_height(pemlox_datatype *h);
KZS_CAPI int qm_set_dimtxt_nominal_height(pemlox_datatype *h, float height);
KZS_CAPI float qm_get_dimarrow_length(pemlox_datatype *h);
KZS_CAPI float qm_get_dimarrow_nominal_length(pemlox_datatype *h);
KZS_CAPI int qm_set_dimarrow_nominal_length(pemlox_datatype *h, float length);

KZS_CAPI int qm_material_count(pemlox_datatype *h);
KZS_CAPI int qm_material_at(pemlox_datatype *h, int i, qm_material_record *out);
KZS_CAPI int qm_material_set_color(pemlox_datatype *h, int number, unsigned char r, unsigned char g,
                                   unsigned char b);
KZS_CAPI int qm_material_set_shininess(pemlox_datatype *h, int number, short shininess);
KZS_CAPI int qm_material_set_transparency(pemlox_datatype *h, int number, short transparency);
KZS_CAPI int qm_lamp_count(pemlox_datatype *h);
KZS_CAPI int qm_lamp_at(pemlox_datatype *h, int i, qm_lamp *out);
KZS_CAPI int qm_get_global_ambient_light(pemlox_datatype *h, float *r, float *g, float *b);
KZS_CAPI int qm_pen_count(pemlox_datatype *h);
KZS_CAPI int qm_pen_at(pemlox_datatype *h, int index, qm_pen_record *out);

// Bitmap references: how many the model has, and the i-th in list order
// (0, or -1 for a bad handle or index; the record is cleared first).
KZS_CAPI int qm_2dbmp_count(pemlox_datatype *h);
KZS_CAPI int qm_2dbmp_at(pemlox_datatype *h, int i, qm_2dbmp_record *out);
