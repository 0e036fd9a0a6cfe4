// The life of a view handle: its initialisation with every default, its
// release, the function switches, the object tables with their ids, the
// bitmap and texture stores, the default lighting and the initial fit.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gm_cs.h"
#include "gm_eye.h"
#include "gm_model.h"
#include "qd_handle.h"
#include "qd_module.h"
#include "qd_seams.h"
#include "qd_zoom_internal.h"
#include "win32.h"

namespace {

// The function-switch bytes in their stored order, by the bit that sets one.
const int kFncBits[QD_FNC_COUNT] = {QD_FNC_GDIPLUS,      QD_FNC_PAN_MIDDLE,  QD_FNC_WHEEL_ZOOM,
                                    QD_FNC_DRAG_MOVE,    QD_FNC_DRAG_COPY,   QD_FNC_BAND_INSIDE,
                                    QD_FNC_DELETE_KEY,   QD_FNC_RUBBER_BAND, QD_FNC_CLICK_SELECT,
                                    QD_FNC_PERSPECTIVE,  QD_FNC_GL_PICK,     QD_FNC_KEYS_TO_HOST,
                                    QD_FNC_PIXEL_FORMAT, QD_FNC_LINE_BLEND,  QD_FNC_HOVER_HINTS,
                                    QD_FNC_GRIPS,        QD_FNC_GL_TEXT};

// The switches that qd_init_handle turns on.
const int kFncOnAtStart[] = {QD_FNC_RUBBER_BAND, QD_FNC_CLICK_SELECT, QD_FNC_PIXEL_FORMAT,
                             QD_FNC_LINE_BLEND};

// The index of the record with the id in a store of Record, copied to out
// when found; -1 when missing.
template <typename Record>
int indexById(const qdarray &store, int id, Record *out) {
  // Linear search; the first record with the id wins.
  for (int i = 0; i < store.count; ++i) {
    const auto *r = static_cast<const Record *>(qdarray_at(&store, i));
    if (r->id == id) {
      if (out) *out = *r;
      return i;
    }
  }
  return -1;
}

// One cursor resource per cursor slot, numbered consecutively from here.
const int kFirstCursorResource = 11;

void setPen(qd_pen_record *pen, COLORREF colour, int style) {
  pen->red = GetRValue(colour);
  pen->green = GetGValue(colour);
  pen->blue = GetBValue(colour);
  pen->style = style;
  pen->width = -1.0f;  // one pixel
  pen->arrow_length = 0.0f;
}

void initBuiltInPens(qd_handle_type *h) {
  const COLORREF black = RGB(0, 0, 0), green = RGB(0, 255, 0), cyan = RGB(0, 255, 255);
  const COLORREF silver = RGB(192, 192, 192), darkBlue = RGB(0, 0, 64);
  const COLORREF window = h->window_colour;
  // The snap marker shows on the background: red and green inverted.
  const COLORREF snap = RGB(255 - GetRValue(window), 255 - GetGValue(window), GetBValue(window));
  setPen(&h->dimension_pen, black, PS_SOLID);
  setPen(&h->hidden_pen, black, PS_SOLID);
  setPen(&h->highlight_pen, green, PS_SOLID);
  setPen(&h->dashdot_pen, black, PS_DASHDOT);
  setPen(&h->origin_pen, RGB(128, 0, 128), PS_SOLID);
  setPen(&h->erase_pen, window, PS_SOLID);
  setPen(&h->drag_pen, cyan, PS_DOT);
  setPen(&h->rubber_pen, cyan, PS_DOT);
  setPen(&h->snap_marker_pen, snap, PS_SOLID);
  setPen(&h->marker_pen_b, darkBlue, PS_SOLID);
  setPen(&h->marker_pen_c, silver, PS_SOLID);
  setPen(&h->frame_pen, silver, PS_DOT);
  // The same twelve pens are listed again in qd_free_handle; a new built-in pen needs to be added
  // to both lists.
  qd_pen_record *builtIn[] = {&h->dimension_pen, &h->hidden_pen,   &h->highlight_pen,
                              &h->dashdot_pen,   &h->origin_pen,   &h->erase_pen,
                              &h->drag_pen,      &h->rubber_pen,   &h->snap_marker_pen,
                              &h->marker_pen_b,  &h->marker_pen_c, &h->frame_pen};
  for (qd_pen_record *pen : builtIn) qd_pen_realize(h, pen);
  h->erase_brush = CreateSolidBrush(window);
  h->highlight_brush = CreateSolidBrush(green);
  h->marker_brush_b = CreateSolidBrush(darkBlue);
}

void deletePen(qd_pen_record *pen) {
  if (pen->gdi_pen) DeleteObject(pen->gdi_pen);
  pen->gdi_pen = nullptr;
}

// Uses the centre of the client rectangle with a window, and the viewport's centre without one.
// Example: x=100 and width 401 give 300.
void screenCentre(qd_handle_type *h) {
  if (h->window) {
    RECT r = {};
    GetClientRect(h->window, &r);
    h->screen_centre_x = (r.left + r.right) / 2;
    h->screen_centre_y = (r.top + r.bottom) / 2;
  } else {
    h->screen_centre_x = h->viewport_x + h->viewport_width / 2;
    h->screen_centre_y = h->viewport_y + h->viewport_height / 2;
  }
}

void initArrays(qd_handle_type *h) {
  qdarray_init(&h->bitmaps, sizeof(qd_bitmap_record));
  qdarray_init(&h->textures, sizeof(qd_texture_record));
  qdarray_init(&h->selection, sizeof(qd_selection_item));
  qdarray_init(&h->saved_objects, sizeof(qd_object_record));
  qdarray_init(&h->osnap.candidates, sizeof(qd_snap_candidate));
  qdarray_init(&h->input_points, sizeof(gm_point));
}

void setLamp(qd_lamp_record *lamp, float x, float y, float z) {
  lamp->on = 1;
  lamp->kind = 2;  // directional in world coordinates
  lamp->position[0] = x;
  lamp->position[1] = y;
  lamp->position[2] = z;
  for (int k = 0; k < 3; ++k) {
    lamp->ambient[k] = 0.2f;
    lamp->diffuse[k] = 1.0f;
    lamp->specular[k] = 1.0f;
  }
  lamp->ambient[3] = lamp->diffuse[3] = lamp->specular[3] = 1.0f;
}

qd_object_table *activeTable(qd_handle_type *h) {
  if (h->active_table < 0 || h->active_table >= QD_TABLE_COUNT) return nullptr;
  return &h->tables[h->active_table];
}

}  // namespace

int qd_fnc_index(int bit) {
  for (int i = 0; i < QD_FNC_COUNT; ++i) {
    if (kFncBits[i] == bit) return i;
  }
  return -1;
}

bool qd_fnc_on(const qd_handle_type *handle, int bit) {
  int i = qd_fnc_index(bit);
  return i >= 0 && handle->fnc[i] != 0;
}

void qd_init_handle(HWND window, qd_handle_type *h, int x, int y, int width, int height,
                    int flags) {
  // Every field not set below stays zero. Flag bit 0 turns on the horizontal scroll bar and bit 1
  // the vertical one.
  std::memset(h, 0, sizeof *h);
  h->tag = QD_HANDLE_TAG;
  h->hscroll = (flags & 1) ? 1 : 0;
  h->vscroll = (flags & 2) ? 1 : 0;
  for (int bit : kFncOnAtStart) h->fnc[qd_fnc_index(bit)] = 1;
  h->window = window;
  // The viewport rectangle is kept only for a handle with no window.
  if (!window) {
    h->viewport_x = x;
    h->viewport_y = y;
    h->viewport_width = width;
    h->viewport_height = height;
  }
  h->drag_delay = 250;

  h->window_colour = GetSysColor(COLOR_WINDOW);
  for (int k = 0; k < 3; ++k) h->face_background[k] = 128;
  h->face_highlight[0] = 255;
  initBuiltInPens(h);
  h->dimension_font.defined = 1;  // black, 100 world units
  h->dimension_font.height = 100.0f;
  h->arrow_length = -8.0;
  h->origin_icon_size = 40.0f;

  if (window) {
    for (int i = 0; i < QD_CURSOR_COUNT; ++i) {
      h->cursors[i] = LoadCursorW(qd_module_instance(), MAKEINTRESOURCEW(kFirstCursorResource + i));
    }
  }
  for (qd_object_table &t : h->tables) {
    t.next_id = 1;
    t.record_size = sizeof(qd_object_record);
  }

  h->hiddenline_attribute = QD_LINE_HIDDEN;
  h->top_view = h->plan_view = 1;
  gm_cs_identity(&h->view_cs);
  h->view_point = gm_vector{0.0, 0.0, 1.0};
  h->up = gm_vector{0.0, 1.0, 0.0};
  h->sight = gm_vector{0.0, 0.0, -1.0};
  gm_eyeinfo_init(&h->eye, &h->sight, &h->up);
  gm_cs_identity(&h->last_edit_cs);

  h->dimension_factor = 1.0;
  h->resolution[0] = 16;
  h->resolution[1] = 0;
  h->resolution[2] = 8;
  h->arc_step = 11.25;

  initArrays(h);
  h->osnap.search_distance = 20;
  h->osnap.marker_half_size = 2;

  // The limits span 0 to 10000 in x and y, and the view centre of 5000 is their middle.
  const double limits[6] = {0.0, 0.0, 0.0, 10000.0, 10000.0, 0.0};
  std::memcpy(h->limits, limits, sizeof limits);
  h->grid_step = 1000.0;
  h->snap_step = 50.0;
  h->rotation_step = 5.0;
  h->pick_aperture = 5;
  h->pick_aperture_world = 5.0;
  h->view_centre_x = h->view_centre_y = 5000.0;
  h->grid_mode = 1;
  h->snap_on = 1;
  h->scale_x = h->scale_y = 1.0;
  screenCentre(h);

  qd_compute_view_extents(h);
  qd_compute_world_extents(h);
  // Fits the extents at 0.8 of the view. With a window, the screen centre is then read again from
  // the client rectangle.
  qd_fit_box(h, 0.8, QD_BOX_EXTENTS);
  h->pictures_valid = 0;  // a new view has no pictures built yet
  if (window) screenCentre(h);
  qd_init_lights(h);
}

void qd_free_handle(qd_handle_type *h) {
  // The GL context is deleted only in picture mode 1.
  if (h->picture_mode == 1 && h->gl_context) wglDeleteContext(h->gl_context);
  for (qd_object_table &t : h->tables) qd_obj_table_free(&t);
  for (qd_pen_record &pen : h->pens) deletePen(&pen);
  qd_model_pens_free(h);
  qd_pen_record *builtIn[] = {&h->dimension_pen, &h->hidden_pen,   &h->highlight_pen,
                              &h->dashdot_pen,   &h->origin_pen,   &h->erase_pen,
                              &h->drag_pen,      &h->rubber_pen,   &h->snap_marker_pen,
                              &h->marker_pen_b,  &h->marker_pen_c, &h->frame_pen};
  for (qd_pen_record *pen : builtIn) deletePen(pen);
  HBRUSH brushes[] = {h->erase_brush, h->highlight_brush, h->marker_brush_b};
  for (HBRUSH b : brushes) {
    if (b) DeleteObject(b);
  }
  for (HCURSOR c : h->cursors) {
    if (c) DestroyCursor(c);
  }
  qdarray_free(&h->selection);
  qdarray_free(&h->saved_objects);
  qdarray_free(&h->input_points);
  qdarray_free(&h->osnap.candidates);
  for (gm_model &m : h->drag_pictures) gm_model_release(&m);
  qd_obj_record_free(&h->temporary_figure);
  qd_textures_free(h);
  qd_bitmaps_free(h);
  // Zeroing the handle also clears its tag.
  std::memset(h, 0, sizeof *h);
}

int qd_new_object_id(qd_handle_type *h) {
  qd_object_table *t = activeTable(h);
  if (!t) return -1;
  // While next_id is non-negative it is handed out and incremented; the unsigned step avoids
  // signed overflow. After the wrap, ids come from the search below.
  if (t->next_id >= 0) {
    int id = t->next_id;
    t->next_id = static_cast<int>(static_cast<unsigned>(id) + 1u);  // wraps past INT_MAX
    return id;
  }
  std::vector<int> used;
  used.reserve(static_cast<size_t>(t->count));
  for (int i = 0; i < t->count; ++i) {
    if (t->records[i].id > 0) used.push_back(t->records[i].id);
  }
  std::sort(used.begin(), used.end());
  // Finds the smallest positive id not in use. Example: used ids {1,2,4} give 3. Returns −1 when
  // every id up to INT_MAX is taken or there is no active table.
  int candidate = 1;
  for (int id : used) {
    if (id > candidate) break;
    if (id == candidate) {
      if (candidate == INT_MAX) {
        qd_warning("ERROR: Drawing objectID table is full");
        return -1;
      }
      ++candidate;
    }
  }
  return candidate;
}

void qd_obj_record_free(qd_object_record *record) {
  gm_model_release(&record->world);
  gm_model_release(&record->picture);
  gm_model_release(&record->picture2);
  // The models are left zeroed, matching the empty slots that restoreSaved and deepCopy produce.
  std::memset(&record->world, 0, sizeof record->world);
  std::memset(&record->picture, 0, sizeof record->picture);
  std::memset(&record->picture2, 0, sizeof record->picture2);
}

void qd_obj_table_free(qd_object_table *table) {
  for (int i = 0; i < table->count; ++i) qd_obj_record_free(&table->records[i]);
  std::free(table->records);
  table->records = nullptr;
  table->next_id = 1;
  table->count = 0;
}

int qd_obj_remove_at(qd_handle_type *h, int index) {
  qd_object_table *t = activeTable(h);
  if (!t) return -1;
  // An index out of range is ignored and returns 0; −1 means only that there is no active table.
  // The tail moves down one place and the allocation is not shrunk.
  if (index < 0 || index >= t->count) return 0;
  qd_obj_record_free(&t->records[index]);
  std::memmove(&t->records[index], &t->records[index + 1],
               static_cast<size_t>(t->count - index - 1) * sizeof(qd_object_record));
  --t->count;
  return 0;
}

int qd_bitmap_index(qd_handle_type *h, int id, qd_bitmap_record *out) {
  return indexById(h->bitmaps, id, out);
}

int qd_texture_index(qd_handle_type *h, int id, qd_texture_record *out) {
  return indexById(h->textures, id, out);
}

void qd_bitmaps_free(qd_handle_type *h) {
  for (int i = 0; i < h->bitmaps.count; ++i) {
    // Frees each record's data buffer before the array itself.
    std::free(static_cast<qd_bitmap_record *>(qdarray_at(&h->bitmaps, i))->data);
  }
  qdarray_free(&h->bitmaps);
}

void qd_textures_free(qd_handle_type *h) {
  for (int i = 0; i < h->textures.count; ++i) {
    std::free(static_cast<qd_texture_record *>(qdarray_at(&h->textures, i))->pixels);
  }
  qdarray_free(&h->textures);
}

void qd_init_lights(qd_handle_type *h) {
  const float ambient[4] = {0.7f, 0.7f, 0.7f, 1.0f};
  std::memcpy(h->global_ambient, ambient, sizeof ambient);
  std::memset(h->lamps, 0, sizeof h->lamps);
  // Two directional lamps, set on roughly opposite sides, over a 0.7 global ambient.
  setLamp(&h->lamps[0], 2.0f, 1.0f, 0.5f);
  setLamp(&h->lamps[1], -1.5f, -0.5f, -0.5f);
}
