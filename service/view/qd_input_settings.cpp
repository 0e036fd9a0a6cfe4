// The drawing aids of a view: grid, snap step, ortho and limits; the cursor
// position with its display texts; the object-snap settings and searches.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>

#include "qd_input.h"
#include "qd_seams.h"
#include "qd_texts.h"
#include "qd_zoom_internal.h"

namespace {

// Returned when the handle is valid but the value is not accepted; -1 means the handle failed
// qd_check_handle.
enum { kRefused = -3 };
// The smallest width and height the limits keep.
const double kMinLimitSize = 10.0;
// kTipChars characters plus a terminator fill a 100-character tip field. kNumberChars bounds a
// formatted number.
const int kTipChars = 99;
const int kNumberChars = 64;

// Converts a point given as three doubles into the view's pixel coordinates, which is the space
// the snap searches work in.
void toPixel(const qd_handle_type *h, const double *p, int *x, int *y) {
  const gm_point w = {p[0], p[1], p[2]};
  qd_world_to_pixel(h, &w, x, y);
}

// The snap search's points and ids copied out as doubles.
int copyPoints(const gm_point *found, int n, double *points) {
  // A null points array skips the copy, but n is still returned so callers can just count.
  if (points) {
    for (int i = 0; i < n; ++i) {
      points[3 * i] = found[i].x;
      points[3 * i + 1] = found[i].y;
      points[3 * i + 2] = found[i].z;
    }
  }
  return n;
}

void copyTip(wchar_t *out, const wchar_t *text) {
  // The field is emptied first, so a null text leaves an empty tip. wcsncat copies at most 99
  // characters and adds the terminator.
  out[0] = 0;
  if (text) std::wcsncat(out, text, kTipChars);
}

// One coordinate as a display text.
void coordinateText(const qd_handle_type *h, const wchar_t *prefix, double v, wchar_t *out,
                    int capacity) {
  // Below 1 there is not even room for the terminator, so out is left untouched.
  if (capacity < 1) return;
  // Twice kNumberChars leaves room for the unit after a number of up to kNumberChars characters.
  wchar_t text[2 * kNumberChars] = {};
  // Unit system 1 formats the raw value as inches and widens each narrow character. This path uses
  // neither the prefix nor the scale, so a cursor x of 0 reads "0".
  if (h->unit_system == 1) {
    char inches[kNumberChars] = {};
    qd_format_inches(v, inches, sizeof inches);
    for (int k = 0; inches[k] && k < kNumberChars - 1; ++k) text[k] = inches[k];
  } else {
    // Example: x = 1250 with factor 0.001 and 3 decimals gives "X=1.250", followed by " m" when
    // the unit is m.
    _snwprintf(text, kNumberChars, L"%s%0.*lf", prefix, h->dimension_decimals,
               v * h->dimension_factor);
    if (h->unit_text_wide[0]) {
      std::wcsncat(text, L" ", 1);
      std::wcsncat(text, h->unit_text_wide, QD_UNIT_CHARS);
    }
  }
  out[0] = 0;
  // The result is cut to capacity - 1 characters, so capacity 4 keeps "X=1".
  std::wcsncat(out, text, static_cast<size_t>(capacity - 1));
}

}  // namespace

// ---- Grid, snap, ortho, limits.

int qd_grid_set_mode(qd_handle_type *handle, int mode) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // Running view modes and command feedback are dropped before the grid changes, and the view then
  // repaints.
  qd_cancel_view_modes(h);
  qd_hide_command_feedback(h);
  h->grid_mode = static_cast<short>(mode);
  qd_invalidate(h);
  return 0;
}

int qd_grid_get_mode(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  return h ? h->grid_mode : -1;
}

int qd_grid_set_step(qd_handle_type *handle, double step) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // A grid needs a step: 0 or less would never reach the limits' end.
  if (!(step > 0.0)) return kRefused;
  qd_cancel_view_modes(h);
  // A running command is cancelled only when the view has a window.
  if (h->window) qd_command_cancel(h);
  h->grid_step = step;
  qd_invalidate(h);
  return 0;
}

double qd_grid_get_step(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  return h ? h->grid_step : -1.0;
}

int qd_snap_set_step(qd_handle_type *handle, double step) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  h->snap_step = step;
  return 0;
}

double qd_snap_get_step(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  return h ? h->snap_step : -1.0;
}

int qd_ortho_set_mode(qd_handle_type *handle, int mode) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // 0 and 1 set the mode and 2 toggles it. Any other value leaves the mode unchanged but still
  // returns 0.
  if (mode == 0 || mode == 1) {
    h->ortho_mode = static_cast<short>(mode);
  } else if (mode == 2) {
    h->ortho_mode = h->ortho_mode ? 0 : 1;
  }
  return 0;
}

int qd_ortho_get_mode(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  return h ? h->ortho_mode : -1;
}

int qd_limits_set(qd_handle_type *handle, double min_x, double min_y, double max_x, double max_y) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // The limits use indices 0, 1, 3 and 4; indices 2 and 5 are not touched here.
  h->limits[0] = min_x;
  h->limits[1] = min_y;
  // Each maximum is at least its minimum plus 10. (0, 0, 5, 5) stores maxima of 10 and 10, while
  // (-50, 20, 300, 400) keeps 300 and 400.
  h->limits[3] = std::fmax(max_x, min_x + kMinLimitSize);
  h->limits[4] = std::fmax(max_y, min_y + kMinLimitSize);
  // The extents are recomputed from the new limits before the repaint.
  qd_compute_view_extents(h);
  qd_invalidate(h);
  return 0;
}

// ---- Coordinate display and the cursor.

int qd_ucs_scale_set(qd_handle_type *handle, double scale, int decimals, const char *unit) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  h->dimension_factor = scale;
  h->dimension_decimals = decimals;
  // Both unit texts are cleared first, so a null or empty unit removes the unit from the
  // coordinate texts.
  h->unit_text[0] = 0;
  h->unit_text_wide[0] = 0;
  if (unit && *unit) {
    // At most QD_UNIT_CHARS - 1 bytes are copied and then converted with the ANSI code page. The
    // last wide slot is forced to zero in case the conversion fills the field.
    std::strncat(h->unit_text, unit, QD_UNIT_CHARS - 1);
    MultiByteToWideChar(CP_ACP, 0, h->unit_text, -1, h->unit_text_wide, QD_UNIT_CHARS);
    h->unit_text_wide[QD_UNIT_CHARS - 1] = 0;
  }
  return 0;
}

int qd_ucs_set_unitsystem(qd_handle_type *handle, int system) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // Values other than 0 and 1 are ignored without an error.
  if (system == 0 || system == 1) h->unit_system = static_cast<unsigned char>(system);
  return 0;
}

int qd_curpos_get(qd_handle_type *handle, double *x, double *y) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // The cursor position is read from the object-snap state.
  if (x) *x = h->osnap.cursor.x;
  if (y) *y = h->osnap.cursor.y;
  return 0;
}

int qd_curpos_get_3d(qd_handle_type *handle, double *point) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !point) return -1;
  point[0] = h->osnap.cursor.x;
  point[1] = h->osnap.cursor.y;
  point[2] = h->osnap.cursor.z;
  return 0;
}

int qd_curpos_get_ucs(qd_handle_type *handle, wchar_t *x_text, wchar_t *y_text, int capacity) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !x_text || !y_text) return -1;
  coordinateText(h, L"X=", h->osnap.cursor.x, x_text, capacity);
  coordinateText(h, L"Y=", h->osnap.cursor.y, y_text, capacity);
  return 0;
}

int qd_curpos_get_zmove_dz(qd_handle_type *handle, double *dz) {
  // dz is zeroed before the checks, so a refusal (no handle, or no Z-move command running) leaves
  // 0 rather than the caller's value.
  if (dz) *dz = 0.0;
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || h->running_command != QD_CMD_ZMOVE) return -1;
  if (dz) *dz = h->drag.z_offset;
  return 0;
}

// ---- Object snap.

int qd_osnap_enable(qd_handle_type *handle, int mode) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  h->osnap.mode = static_cast<short>(mode);
  h->osnap.on = 1;
  // Enabling switches the snap on with the new mode and calls qd_osnap_rebuild.
  qd_osnap_rebuild(h);
  return 0;
}

int qd_osnap_disable(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  h->osnap.on = 0;
  // Only the candidate count is reset, which drops the snap points found so far.
  h->osnap.candidates.count = 0;
  return 0;
}

int qd_osnap_set_nodetypes(qd_handle_type *handle, const short *kinds, int count) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // A null array or a negative count empties the list. Counts above QD_SNAP_KIND_COUNT are cut, so
  // 25 kinds keep the first 20 in the tests.
  if (!kinds || count < 0) count = 0;
  if (count > QD_SNAP_KIND_COUNT) count = QD_SNAP_KIND_COUNT;
  for (int i = 0; i < count; ++i) h->osnap.node_kinds[i] = kinds[i];
  h->osnap.node_kind_count = static_cast<short>(count);
  qd_osnap_rebuild(h);
  return 0;
}

int qd_osnap_set_searchdist(qd_handle_type *handle, int pixels) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  h->osnap.search_distance = pixels;
  return 0;
}

int qd_osnap_set_size(qd_handle_type *handle, int pixels) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // Integer halving: a size of 7 gives a half size of 3.
  h->osnap.marker_half_size = pixels / 2;
  return 0;
}

int qd_osnap_set_color(qd_handle_type *handle, int red, int green, int blue) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // The marker is drawn with XOR: on the background it shows the colour.
  const COLORREF w = h->window_colour;
  // Example: on a white background, red 255, green 0 and blue 16 are stored as 0, 255 and 239.
  h->snap_marker_pen.red = static_cast<unsigned char>(red ^ GetRValue(w));
  h->snap_marker_pen.green = static_cast<unsigned char>(green ^ GetGValue(w));
  h->snap_marker_pen.blue = static_cast<unsigned char>(blue ^ GetBValue(w));
  qd_pen_realize(h, &h->snap_marker_pen);
  return 0;
}

int qd_osnap_find_nearest(qd_handle_type *handle, const double *point, double *found,
                          int *object_id) {
  // The outputs are zeroed first, so every result other than 1 leaves them at zero.
  if (found) found[0] = found[1] = found[2] = 0.0;
  if (object_id) *object_id = 0;
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !point) return -1;
  // With the snap off, or in picture mode 1, the result is 0: nothing found.
  if (!h->osnap.on || h->picture_mode == 1) return 0;
  int x, y, index = 0, id = 0;
  toPixel(h, point, &x, &y);
  gm_point p = {};
  const int result = qd_osnap_nearest(h, x, y, &p, &id, &index, 0);
  // Only a result of 1 means a point was found, and only then are the point and id copied out.
  if (result == 1) {
    copyPoints(&p, 1, found);
    if (object_id) *object_id = id;
  }
  return result;
}

int qd_osnap_in_searchdist(qd_handle_type *handle, const double *point, double *points,
                           int *object_ids, int capacity) {
  qd_handle_type *h = qd_check_handle(handle);
  // A missing point or a capacity of 0 or less returns 0 for a valid handle and -1 otherwise.
  if (!h || !point || capacity <= 0) return h ? 0 : -1;
  int x, y;
  toPixel(h, point, &x, &y);
  // A scratch array of capacity points for the search; a failed allocation reports nothing found.
  gm_point *found = new (std::nothrow) gm_point[static_cast<size_t>(capacity)];
  if (!found) return 0;
  // object_ids is passed straight to the search, which may write up to capacity ids into it.
  const int n = qd_osnap_near(h, x, y, found, object_ids, capacity);
  copyPoints(found, n, points);
  delete[] found;
  return n;
}

int qd_osnap_in_area(qd_handle_type *handle, const double *a, const double *b, double *points,
                     int *object_ids, int capacity) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !a || !b || capacity <= 0) return h ? 0 : -1;
  int x1, y1, x2, y2;
  toPixel(h, a, &x1, &y1);
  // The two corners are converted to pixels separately and passed on in the order given.
  toPixel(h, b, &x2, &y2);
  gm_point *found = new (std::nothrow) gm_point[static_cast<size_t>(capacity)];
  if (!found) return 0;
  const int n = qd_osnap_in_rect(h, x1, y1, x2, y2, found, object_ids, capacity);
  copyPoints(found, n, points);
  delete[] found;
  return n;
}

int qd_osnap_set_tip(qd_handle_type *handle, const wchar_t *first, const wchar_t *second) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // Each tip is cut to 99 characters; a null pointer leaves that tip empty.
  copyTip(h->snap_tip1, first);
  copyTip(h->snap_tip2, second);
  return 0;
}
