// Fonts and the picture settings of a view: modes, calculation resolution,
// enable-function switches, cursor, pick point, drag delay and the lights of
// the face picture. Each only stores its values in the handle (a window's
// view is also brought into a state that fits them).
#include <cmath>
#include <cstring>

#include "qd_gl.h"
#include "qd_handle.h"
#include "qd_objects_internal.h"
#include "qd_settings.h"
#include "qd_zoom_internal.h"
#include "win32.h"

namespace {

// setMode's answer for a mode outside its range, kept apart from -1 for a bad handle.
enum { kModeRefused = -3 };
// Dimension fonts with heights at or below this magnitude are hidden; table fonts with heights
// below it are refused.
const float kMinFontHeight = 0.001f;

// The settings of one calculation-resolution level.
struct Resolution {
  double arc_step;
  short segments, edge_flags, surface_resolution;
};
// The levels are indexed by qd_calcresolution_set. arc_step goes to h->arc_step and the three
// shorts go to resolution[0], [1] and [2] in order.
const Resolution kResolutions[] = {{11.25, 16, 0, 8}, {11.25, 32, 8, 16}, {5.625, 64, 32, 32}};

// Every switch that setSwitches knows about; any bit of the argument missing from this list is
// ignored.
const int kFncBitsAll[] = {QD_FNC_PAN_MIDDLE,  QD_FNC_WHEEL_ZOOM,   QD_FNC_DRAG_MOVE,
                           QD_FNC_DRAG_COPY,   QD_FNC_BAND_INSIDE,  QD_FNC_DELETE_KEY,
                           QD_FNC_PERSPECTIVE, QD_FNC_GL_PICK,      QD_FNC_KEYS_TO_HOST,
                           QD_FNC_RUBBER_BAND, QD_FNC_CLICK_SELECT, QD_FNC_PIXEL_FORMAT,
                           QD_FNC_LINE_BLEND,  QD_FNC_HOVER_HINTS,  QD_FNC_GRIPS,
                           QD_FNC_GDIPLUS,     QD_FNC_GL_TEXT};

// Each listed bit set in bits writes value into its own fnc byte; the other bytes keep their
// value.
void setSwitches(qd_handle_type *h, int bits, unsigned char value) {
  for (int bit : kFncBitsAll) {
    if (bits & bit) h->fnc[qd_fnc_index(bit)] = value;
  }
}

// A mode setter of a 16-bit field: -3 outside 0 ... highest; a change of
// the field marks the pictures for rebuilding when it shapes them.
int setMode(qd_handle_type *handle, short qd_handle_type::*field, int mode, int highest,
            bool shapesPictures) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // The handle is checked before the range, so a bad handle answers -1 even for a mode out of
  // range.
  if (mode < 0 || mode > highest) return kModeRefused;
  h->*field = static_cast<short>(mode);
  if (shapesPictures) h->pictures_valid = 0;
  return 0;
}

int getMode(qd_handle_type *handle, short qd_handle_type::*field) {
  qd_handle_type *h = qd_check_handle(handle);
  // A bad handle gives -1. The same getter serves every short field, drag_delay included.
  return h ? h->*field : -1;
}

// Each component keeps only its low byte, so 0x1FF is stored as 0xFF.
void setColour(unsigned char *rgb, int red, int green, int blue) {
  rgb[0] = static_cast<unsigned char>(red);
  rgb[1] = static_cast<unsigned char>(green);
  rgb[2] = static_cast<unsigned char>(blue);
}

}  // namespace

// ---- Fonts.

int qd_create_fontf(qd_handle_type *handle, int id, float height, int red, int green, int blue) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_font_record *font = nullptr;
  // The dimension font always accepts the call. A tiny height only marks the font undefined, and
  // the height is still stored.
  if (id == QD_FONT_DIMENSION) {
    font = &h->dimension_font;
    font->defined = std::fabs(height) > kMinFontHeight ? 1 : 0;  // zero hides dimension texts
  } else {
    // Table ids run from 1 to QD_FONT_COUNT; 0 asks for a free slot.
    if (id > QD_FONT_COUNT || id < 0 || std::fabs(height) < kMinFontHeight) return -1;
    if (id == 0) {
      // Takes the first undefined slot; the loop stops as soon as id is set.
      for (int i = 0; i < QD_FONT_COUNT && id == 0; ++i) {
        if (!h->fonts[i].defined) id = i + 1;
      }
      // All slots are defined: 0 is returned and nothing is written.
      if (id == 0) return 0;
    }
    font = &h->fonts[id - 1];
    font->defined = 1;
  }
  // Writes red and the two bytes after it, so green and blue must follow red in the record.
  setColour(&font->red, red, green, blue);
  font->height = height;
  // The answer is the id actually used, which is the chosen slot when 0 was asked for.
  return id;
}

int qd_create_font(qd_handle_type *handle, int id, int height, int red, int green, int blue) {
  // The int height passes through a short, so values outside the short range wrap; floor(height +
  // 0.1) of an int gives back that int.
  const short whole = static_cast<short>(static_cast<int>(std::floor(height + 0.1)));
  return qd_create_fontf(handle, id, static_cast<float>(whole), red, green, blue);
}

// ---- Picture settings.

int qd_picmode_set(qd_handle_type *handle, int mode) {
  // The mode is checked before the handle, so a bad mode answers -1 even for a handle that is not
  // valid.
  if (mode < 0 || mode > 2) return -1;
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  if (h->window) {
    qd_cancel_view_modes(h);
    // Asking for the current mode returns early, without invalidating the pictures or the window.
    if (mode == h->picture_mode) return 0;
    // The mode cannot change while an edit command runs.
    if (h->running_command != QD_CMD_NONE) return -1;
    qd_selection_clear(h);
    if (mode == 1) {
      // The window DC is released before the result is checked, on failure as well. A failed
      // context leaves the mode unchanged.
      HDC dc = GetDC(h->window);
      const int made = qd_gl_create_context(h, dc);
      ReleaseDC(h->window, dc);
      if (made != 0) return -1;
    } else {
      qd_gl_delete_context(h);
    }
  }
  h->picture_mode = static_cast<short>(mode);
  h->pictures_valid = 0;
  // The background is erased for every mode except 1.
  if (h->window) InvalidateRect(h->window, nullptr, mode != 1);
  return 0;
}

int qd_picmode_get(qd_handle_type *handle) {
  return getMode(handle, &qd_handle_type::picture_mode);
}

int qd_detailmode_set(qd_handle_type *handle, int mode) {
  // This mode answers -1 rather than setMode's -3 when it is out of range.
  if (mode != 0 && mode != 1) return -1;
  return setMode(handle, &qd_handle_type::detail_mode, mode, 1, true);
}
int qd_detailmode_get(qd_handle_type *handle) {
  return getMode(handle, &qd_handle_type::detail_mode);
}

int qd_hidemode_set(qd_handle_type *handle, int mode) {
  return setMode(handle, &qd_handle_type::hide_mode, mode, 1, true);
}
int qd_hidemode_get(qd_handle_type *handle) { return getMode(handle, &qd_handle_type::hide_mode); }

int qd_hiddenlinemode_set(qd_handle_type *handle, int mode) {
  int result = setMode(handle, &qd_handle_type::hiddenline_mode, mode, 2, true);
  if (result == 0) {
    // QD_LINE_HIDDEN for mode 1, or for mode 0 in the top view; QD_LINE_INVISIBLE otherwise, mode
    // 2 included.
    handle->hiddenline_attribute =
        (mode == 1 || (mode == 0 && handle->top_view)) ? QD_LINE_HIDDEN : QD_LINE_INVISIBLE;
  }
  return result;
}
int qd_hiddenlinemode_get(qd_handle_type *handle) {
  return getMode(handle, &qd_handle_type::hiddenline_mode);
}

int qd_selfhidelinemode_set(qd_handle_type *handle, int mode) {
  return setMode(handle, &qd_handle_type::selfhide_mode, mode, 1, true);
}
int qd_selfhidelinemode_get(qd_handle_type *handle) {
  return getMode(handle, &qd_handle_type::selfhide_mode);
}

int qd_dragallowedmode_set(qd_handle_type *handle, int mode) {
  return setMode(handle, &qd_handle_type::dragallowed_mode, mode, 2, false);
}
int qd_dragallowedmode_get(qd_handle_type *handle) {
  return getMode(handle, &qd_handle_type::dragallowed_mode);
}

int qd_set_text3Dmode(qd_handle_type *handle, int mode) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // No range check: any value is stored, cut to 16 bits.
  h->text3d_mode = static_cast<short>(mode);
  h->pictures_valid = 0;
  return 0;
}

int qd_facepicmousemode_set(qd_handle_type *handle, int bits) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  h->facepic_mouse_mode = static_cast<short>(bits);
  return 0;
}

int qd_facepicbkg_set(qd_handle_type *handle, int red, int green, int blue) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  setColour(h->face_background, red, green, blue);
  return 0;
}

int qd_facepichilight_set(qd_handle_type *handle, int red, int green, int blue) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  setColour(h->face_highlight, red, green, blue);
  return 0;
}

int qd_elevation_set(qd_handle_type *handle, double z) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  h->elevation = z;
  return 0;
}

double qd_elevation_get(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  return h ? h->elevation : 0.0;
}

int qd_calcresolution_set(qd_handle_type *handle, int level) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // Only the low 16 bits count: 0x10001 acts as level 1. Levels of zero or less use the first
  // entry, and levels above 1 the last.
  const short lv = static_cast<short>(level);
  const Resolution &r = kResolutions[lv <= 0 ? 0 : (lv == 1 ? 1 : 2)];
  h->arc_step = r.arc_step;
  h->resolution[0] = r.segments;
  h->resolution[1] = r.edge_flags;
  h->resolution[2] = r.surface_resolution;
  h->pictures_valid = 0;
  return 0;
}

int qd_cursor_set(qd_handle_type *handle, HCURSOR cursor, short code) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  h->host_cursor = cursor;
  h->host_cursor_mode = code;
  return 0;
}

int qd_enable_fnc(qd_handle_type *handle, int bits) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  setSwitches(h, bits, 1);
  return 0;
}

int qd_disable_fnc(qd_handle_type *handle, int bits) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  setSwitches(h, bits, 0);
  return 0;
}

int qd_get_p_param(qd_handle_type *handle, double *point) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !point) return -1;
  point[0] = h->last_picked.x;
  point[1] = h->last_picked.y;
  point[2] = h->last_picked.z;
  return 0;
}

int qd_set_p_param(qd_handle_type *handle, const double *point) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !point) return -1;
  h->last_picked = gm_point{point[0], point[1], point[2]};
  return 0;
}

int qd_dragdelay_set(qd_handle_type *handle, int milliseconds) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // The value is cut to a short, so any number of milliseconds above the short range wraps.
  h->drag_delay = static_cast<short>(milliseconds);
  return 0;
}

int qd_dragdelay_get(qd_handle_type *handle) {
  return getMode(handle, &qd_handle_type::drag_delay);
}

int qd_editmode_get(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // The first state that is set wins, in this order; with none set, the running command's own code
  // is the answer.
  if (h->mouse_state_b[0]) return 11;
  if (h->zoom.click_mode) return 13;
  if (h->zoom.window_mode) return 12;
  if (h->zoom.drag_mode) return 14;
  if (h->zoom.pan_mode) return 15;
  if (h->zoom.rotate_mode) return 16;
  return h->running_command;
}

// ---- Lights.

int qd_set_ambient_light(qd_handle_type *, float, float, float) { return -1; }
// These three lamp setters do nothing and always answer -1.
int qd_set_lamp(qd_handle_type *, int, float, float, float, float, float, float, float, float,
                float) {
  return -1;
}
int qd_set_nmb_of_lamps(qd_handle_type *, short) { return -1; }

int qd_set_default_lightning(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_init_lights(h);
  return 0;
}

int qd_get_global_ambient_light(qd_handle_type *handle, float *red, float *green, float *blue) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // Each output pointer is optional; null ones are skipped.
  if (red) *red = h->global_ambient[0];
  if (green) *green = h->global_ambient[1];
  if (blue) *blue = h->global_ambient[2];
  return 0;
}

int qd_set_global_ambient_light(qd_handle_type *handle, float red, float green, float blue) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // Only the first three components are written; the fourth keeps its value.
  h->global_ambient[0] = red;
  h->global_ambient[1] = green;
  h->global_ambient[2] = blue;
  return 0;
}

int qd_get_lampdata(qd_handle_type *handle, int lamp, void *block) {
  qd_handle_type *h = qd_check_handle(handle);
  const bool valid = h && lamp >= 1 && lamp <= QD_LAMP_COUNT;
  // A null block answers -1 before anything else is checked.
  if (!block) return -1;
  // For a bad handle or a lamp outside 1 to QD_LAMP_COUNT, the block is zeroed over one record's
  // size before -1 is returned.
  if (!valid) {
    std::memset(block, 0, sizeof(qd_lamp_record));
    return -1;
  }
  std::memcpy(block, &h->lamps[lamp - 1], sizeof(qd_lamp_record));
  return 0;
}

int qd_set_lampdata(qd_handle_type *handle, int lamp, const void *block) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !block || lamp < 1 || lamp > QD_LAMP_COUNT) return -1;
  // Lamps are numbered from 1, so lamp n is lamps[n - 1]; the whole record is copied as raw bytes.
  std::memcpy(&h->lamps[lamp - 1], block, sizeof(qd_lamp_record));
  return 0;
}
