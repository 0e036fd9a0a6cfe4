// The model record: creation, reset, clear and release.
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "gm_model.h"
#include "qm_model.h"
#include "qm_objects.h"
#include "qm_model_internal.h"
#include "qm_record_array.h"

namespace {

// One entry of the colour table: a 1-based pen number and its RGB colour.
struct PenColour {
  int pen;
  unsigned char r, g, b;
};

// Pens not listed are black.
const PenColour kPenColours[] = {
    {1, 255, 0, 0},    {26, 255, 0, 0},     {2, 0, 255, 0},     {3, 0, 0, 255},    {25, 0, 0, 255},
    {16, 255, 0, 255}, {17, 192, 192, 192}, {18, 64, 128, 128}, {19, 128, 128, 0}, {20, 0, 128, 0},
    {24, 0, 128, 0},   {21, 255, 255, 0},   {22, 0, 0, 128},    {23, 255, 128, 0},
};

// The only pen whose line_code2 starts at 3; every other pen starts at 0.
const int kPenWithLineCode3 = 23;

void initPens(pemlox_datatype* m) {
  // Only the line codes are set here. The colours rely on qm_model_init's memset, which makes
  // every pen missing from the table black.
  for (int n = 1; n <= QM_PEN_COUNT; ++n) {
    qm_pen& pen = m->pens[n - 1];
    pen.line_code = -1;
    pen.line_code2 = n == kPenWithLineCode3 ? 3 : 0;
  }
  for (const PenColour& c : kPenColours) {
    // Table entries are addressed by pen number, so pen n is array element n - 1.
    unsigned char* rgb = m->pens[c.pen - 1].colour;
    rgb[0] = c.r;
    rgb[1] = c.g;
    rgb[2] = c.b;
  }
}

void freeObjects(pemlox_datatype* m) {
  while (m->objects) {
    // The next pointer is read before the node is freed.
    qm_object* next = m->objects->next;
    qm_free_object(m->objects);
    m->objects = next;
  }
}

void freeContents(pemlox_datatype* m) {
  // Buffers owned by items are released first. Emptying the arrays first would lose the pointers
  // to them.
  for (int i = 0; i < m->materials.count; ++i) {
    qm_material* mat = static_cast<qm_material*>(qm_record_array_at(&m->materials, i));
    std::free(mat->image);
    mat->image = nullptr;
    mat->image_length = 0;
  }
  for (int i = 0; i < m->variables.count; ++i) {
    qm_variable* v = static_cast<qm_variable*>(qm_record_array_at(&m->variables, i));
    for (int r = 0; r < v->rules.count; ++r) {
      qm_variable_rule* rule = static_cast<qm_variable_rule*>(qm_record_array_at(&v->rules, r));
      qm_fnc_free(&rule->condition);
      qm_fnc_free(&rule->value);
    }
    qm_record_array_free(&v->rules);
    qm_record_array_free(&v->list);
  }
  for (int i = 0; i < m->blocks.count; ++i) {
    gm_model_release(&static_cast<qm_block*>(qm_record_array_at(&m->blocks, i))->drawing);
  }
  for (int i = 0; i < m->params.count; ++i) {
    qm_record_array_free(&static_cast<qm_param_def*>(qm_record_array_at(&m->params, i))->list);
  }
  // The arrays are emptied, not freed, so they keep their item sizes for the next read. Font
  // styles are emptied too, so a reset leaves no default style.
  qm_record_array_empty(&m->materials);
  qm_record_array_empty(&m->variables);
  qm_record_array_empty(&m->blocks);
  qm_record_array_empty(&m->font_styles);
  qm_record_array_empty(&m->params);
}

}  // namespace

void qm_model_add_default_font_style(pemlox_datatype* m) {
  qm_font_style style = {};
  style.number = 1;
  std::wcscpy(style.face, L"Arial");
  std::wcscpy(style.face2, L"Arial");
  style.size = 100;
  qm_record_array_append(&m->font_styles, &style);
}

// Applied by init, by every reset and before every header is read.
void qm_model_view_defaults(pemlox_datatype* m) {
  m->dimtext_height = 30;
  m->dimarrow_length = 15;
  m->dimtext_side_pen = 1;
  m->connpoint_pen = 1;
  m->viewpoint[0] = -0.5;
  m->viewpoint[1] = -1;
  m->viewpoint[2] = 0.5;
  m->top_view = 0;
  m->tolerance = 0.00001;
  m->dimtext_mode = 0;
  m->dim_scale = 1;
  std::memset(m->dimtext_colour, 0, sizeof m->dimtext_colour);
  m->solid_resolution = 16;
  m->hidden_line_mode = 0;
  m->plan_limits[0] = -1000;
  m->plan_limits[1] = -1000;
  m->plan_limits[2] = 1000;
  m->plan_limits[3] = 1000;
}

void qm_model_init(pemlox_datatype* m) {
  if (!m) return;
  // The whole record is zeroed first, so every field not set below, pen colours included, starts
  // at zero.
  std::memset(m, 0, sizeof *m);
  // qm_model_valid accepts a record only with this identity.
  m->identity = QM_IDENTITY;
  qm_record_array_init(&m->materials, sizeof(qm_material));
  qm_record_array_init(&m->blocks, sizeof(qm_block));
  qm_record_array_init(&m->params, sizeof(qm_param_def));
  qm_record_array_init(&m->variables, sizeof(qm_variable));
  qm_record_array_init(&m->font_styles, sizeof(qm_font_style));
  qm_model_view_defaults(m);
  qm_model_add_default_font_style(m);
  initPens(m);
}

void qm_model_reset(pemlox_datatype* m) {
  if (!m) return;
  // Releases objects, then the contents, then the value table. Pens are not touched, so their
  // colours and marker formulas survive a reset.
  freeObjects(m);
  m->identity = QM_IDENTITY;
  m->size_index = 0;
  m->lamp_count = 0;
  freeContents(m);
  std::free(m->values.values);
  m->values.values = nullptr;
  m->values.count = 0;
  qm_model_view_defaults(m);
}

void qm_model_clear(pemlox_datatype* m) {
  if (!m) return;
  qm_model_reset(m);
  // After the reset, the array storage is freed, along with the pens' marker formulas that the
  // reset keeps.
  qm_record_array_free(&m->materials);
  qm_record_array_free(&m->blocks);
  qm_record_array_free(&m->params);
  qm_record_array_free(&m->variables);
  qm_record_array_free(&m->font_styles);
  for (qm_pen& pen : m->pens) qm_fnc_free(&pen.marker_formula);
}

void qm_release(pemlox_datatype* m) {
  // A null record or one without the identity is ignored.
  if (!qm_model_valid(m)) return;
  qm_model_clear(m);
  // The identity is cleared before std::free, so the record must have come from malloc.
  m->identity = 0;
  std::free(m);
}

bool qm_model_valid(const pemlox_datatype* m) { return m && m->identity == QM_IDENTITY; }
