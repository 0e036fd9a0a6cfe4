// The record of one parametric product model, pemlox_datatype, behind the
// opaque model handle of the qm_ functions.
//
// Contract
// - Identity: a live record holds QM_IDENTITY (123456789) in its first 32
//   bits; every qm_ function treats any other record as no model, and
//   qm_release of a null pointer or a wrong identity does nothing.
// - Lifecycle: qm_model_init fills a new record (defaults below);
//   qm_model_reset frees the objects and empties the arrays (the pens are
//   kept); qm_model_clear also frees the arrays' item blocks, the value table
//   and the pens' formulas, after which the record may be freed. A handle is a
//   heap record (malloc) made by the read functions and freed by qm_release.
// - Ownership: the record owns its objects, the items of its arrays, each
//   material's texture image, each block's drawing, the lists and rules of
//   parameters and variables, the value table and the pens' formulas.
// - Growth failures leave the affected array empty (count 0); the model goes
//   on in that reduced state. The value table reports "Out of memory in
//   parameter initialization" through the formula evaluator's reporter.
// - One thread at a time per record; records are independent. Records are
//   byte-packed; the fields follow in the order the stored layout gives.
#pragma once

#include <stddef.h>
#include <wchar.h>

#include "KelvZanExport.h"
#include "gm_types.h"
#include "qm_formula.h"

#define QM_IDENTITY 123456789u

struct qm_object;

#pragma pack(push, 1)

// A growable array of fixed-size records. An index outside 0 .. count-1
// reads as an all-zero item.
typedef struct qm_record_array {
  void *items;
  int count;
  int item_size;
} qm_record_array;

// A 4-byte value of a parameter: a number, or a text of up to 3 characters.
typedef union qm_param_value {
  float number;
  char text[4];
} qm_param_value;

typedef struct qm_param_def {
  char name[11];
  char description[31];
  unsigned char kind;       // QM_VALUE_NUMBER or QM_VALUE_TEXT
  unsigned char flag_a;     // attribute 1153
  unsigned char list_mode;  // 0 no list, 1 picked by value, 2 stepped in order
  unsigned char flag_b;     // attribute 1133
  qm_record_array list;     // qm_param_value items (item size 4)
  qm_param_value minimum;
  qm_param_value maximum;
  qm_param_value default_value;
  float step;
} qm_param_def;

// A rule of a variable: when the condition holds, the value applies.
typedef struct qm_variable_rule {
  qm_formula_slot condition;
  qm_formula_slot value;
} qm_variable_rule;

typedef struct qm_variable {
  char name[11];
  char description[31];
  unsigned char flag_a;      // attribute 1153
  unsigned char table_flag;  // 1: the value comes from the list by size index
  unsigned char visible;     // 1: clients may read it by name
  qm_record_array list;      // float items (item size 4)
  qm_record_array rules;     // qm_variable_rule items
} qm_variable;

typedef struct qm_pen {
  char name[41];
  short line_code;     // handed to clients as it is; -1 by default
  int line_code2;      // 0 by default, 3 for pen 23
  short start_marker;  // above 0: polylines end in an arrow at that end
  short end_marker;
  unsigned char colour[3];
  unsigned char display_colour[3];  // what clients are told
  float marker_nominal;
  float marker_length;  // the marker formula's last value, else the nominal
  qm_formula_slot marker_formula;
} qm_pen;

typedef struct qm_lamp {
  short kind;  // 2 by default
  float position[3];
  float colours[3][3];  // ambient first
} qm_lamp;

typedef struct qm_material {
  int number;  // the record id (all 32 bits, so that ids never collide)
  char name[17];
  unsigned char colour[3];
  short shininess;     // 50 by default
  short transparency;  // 0 by default
  float texture_values[2];
  short texture_setting;  // 36 for a texture the stream gives none for
  unsigned char *image;   // PNG or BMP file image, owned
  int image_length;
} qm_material;

typedef struct qm_block {
  int number;  // the record id
  wchar_t name[31];
  gm_model drawing;  // owned
} qm_block;

typedef struct qm_font_style {
  int number;  // the record id
  wchar_t face[41];
  wchar_t face2[41];
  float size;  // percent
  unsigned char colour[3];
} qm_font_style;

enum { QM_PEN_COUNT = 26, QM_LAMP_COUNT = 5, QM_MAX_PARAMS = 500 };

typedef struct pemlox_datatype {
  unsigned int identity;
  int format_version;  // YYYYMMN, such as 2013060
  short view_modes;    // bit set of offered views; 7 when the stream gives none
  wchar_t name[31];
  wchar_t author[31];
  wchar_t description[81];
  char date[11];
  qm_value_table values;      // parameters, variables, "$D"
  struct qm_object *objects;  // newest first
  short size_index;
  short material_mode;   // 1: plain material colours even where textured
  int texture_base;      // material k is texture texture_base + k + 1
  int bitmap_base;       // added to bitmap-reference numbers
  float plan_limits[4];  // xmin, ymin, xmax, ymax
  double viewpoint[3];
  short hidden_line_mode;
  short dimtext_mode;    // "$D" of the formulas
  float dimtext_height;  // nominal; times dim_scale when used
  float dimarrow_length;
  short dimtext_side_pen;
  float dim_scale;  // "$DS" at each evaluation
  unsigned char dimtext_colour[3];
  short connpoint_pen;  // 0 after a read: markers off
  short top_view;       // attribute 1144
  double tolerance;
  short solid_resolution;  // 16, 32 or 64 facets
  short lamp_count;
  qm_lamp lamps[QM_LAMP_COUNT];
  float ambient[3];
  qm_pen pens[QM_PEN_COUNT];
  qm_record_array materials;    // qm_material
  qm_record_array blocks;       // qm_block
  qm_record_array params;       // qm_param_def, at most 500
  qm_record_array variables;    // qm_variable
  qm_record_array font_styles;  // qm_font_style
} pemlox_datatype;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(qm_param_value) == 4, "a parameter value is 4 bytes");
static_assert(sizeof(qm_record_array) == sizeof(void *) + 8, "items, count, item size");
static_assert(offsetof(pemlox_datatype, format_version) == 4, "identity comes first");
static_assert(offsetof(pemlox_datatype, name) == 10, "packed: no gap after the view modes");
static_assert(sizeof(qm_lamp) == 50, "kind, position, three colours");
#endif

// Fills a new record: zeros, the identity, empty arrays with their item
// sizes, the view defaults, one default font style (1, "Arial", 100, black)
// and the 26 pens with their default colours.
KZS_CAPI void qm_model_init(pemlox_datatype *model);
// Frees the objects and empties the arrays and the value table; applies the
// view defaults; keeps the pens.
KZS_CAPI void qm_model_reset(pemlox_datatype *model);
// A reset, then frees the arrays' blocks and the pens' formulas.
KZS_CAPI void qm_model_clear(pemlox_datatype *model);
// Tests the identity, clears the record and frees it (a heap record).
KZS_CAPI void qm_release(pemlox_datatype *model);
// Rebuilds the value table from the parameters' defaults, the variables (0)
// and "$D"; the size index becomes 0.
KZS_CAPI void qm_build_value_table(pemlox_datatype *model);
// Writes the material's texture image to path as a PNG file: 1, or -1 when
// the image cannot be loaded or written.
KZS_CAPI int qm_save_texture_png(const wchar_t *path, const qm_material *material);
