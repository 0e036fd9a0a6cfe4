// Vinta view engine: point input requests, the grid, snap, ortho and limits,
// the cursor position with its display texts, and the object-snap settings.
//
// Contract
// - Every function checks the handle first (qd_view.h): a refused handle
//   answers -1 (the getters of doubles -1.0) unless said otherwise.
// - Requests end the armed view modes, fill what they take and start the
//   point input; they answer 0 once started (also when the host refuses the
//   start), -1 for too few given points (line and balls under 1, arc_ex
//   under 2, stretch under 3). Points are three doubles; prompts 8-bit
//   texts with "|" between the two hint lines, or null.
// - A grid step of 0 or less is refused (-3, the step stays), and a grid
//   that would need more than a million dots over the limits is not drawn.
// - Limits: max x and max y are at least min + 10.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"
#include "qd_view.h"

KZS_CAPI int qd_poly_draw(qd_handle_type *handle, int max_points, double width, int open);
KZS_CAPI int qd_poly_get_last(qd_handle_type *handle, double *points, int capacity);
KZS_CAPI int qd_point_ask(qd_handle_type *handle, int flags, const char *prompt);
KZS_CAPI int qd_point_ask_line(qd_handle_type *handle, const double *points, int count,
                               const char *prompt);
KZS_CAPI int qd_point_ask_radius(qd_handle_type *handle, const double *centre,
                                 const double *reference, const char *prompt);
KZS_CAPI int qd_point_ask_rect(qd_handle_type *handle, const double *base, const double *x_axis,
                               const double *y_axis, const char *prompt);
KZS_CAPI int qd_point_ask_winrect(qd_handle_type *handle, const double *base, const char *prompt);
KZS_CAPI int qd_point_ask_arc(qd_handle_type *handle, const double *start, const double *second,
                              const char *prompt);
KZS_CAPI int qd_point_ask_arc_ex(qd_handle_type *handle, const double *points, int count,
                                 const double *second, const char *prompt);
KZS_CAPI int qd_point_ask_stretch(qd_handle_type *handle, const double *points, int count,
                                  const double *base, const char *prompt);
KZS_CAPI int qd_point_ask_pic(qd_handle_type *handle, const gm_model *model, const char *prompt);
KZS_CAPI int qd_point_ask_balls(qd_handle_type *handle, const double *points, int count,
                                short balls, const char *prompt);
KZS_CAPI int qd_point_ask_polygon(qd_handle_type *handle, short sides, const double *centre,
                                  const double *reference, const char *prompt);
KZS_CAPI int qd_point_ask_centered_rect(qd_handle_type *handle, const double *centre,
                                        const double *x_axis, const double *y_axis,
                                        const char *prompt);
KZS_CAPI int qd_point_get_last(qd_handle_type *handle, double *point);

KZS_CAPI int qd_grid_set_mode(qd_handle_type *handle, int mode);
KZS_CAPI int qd_grid_get_mode(qd_handle_type *handle);
KZS_CAPI int qd_grid_set_step(qd_handle_type *handle, double step);
KZS_CAPI double qd_grid_get_step(qd_handle_type *handle);
KZS_CAPI int qd_snap_set_step(qd_handle_type *handle, double step);
KZS_CAPI double qd_snap_get_step(qd_handle_type *handle);
// 0 and 1 are stored, 2 toggles, other values change nothing.
KZS_CAPI int qd_ortho_set_mode(qd_handle_type *handle, int mode);
KZS_CAPI int qd_ortho_get_mode(qd_handle_type *handle);
KZS_CAPI int qd_limits_set(qd_handle_type *handle, double min_x, double min_y, double max_x,
                           double max_y);
// Display scale, decimals and unit text (null or empty: none; at most 39
// characters are kept) of coordinates and dimension values.
KZS_CAPI int qd_ucs_scale_set(qd_handle_type *handle, double scale, int decimals, const char *unit);
// 0 decimal, 1 inches with fractions; other values are not stored.
KZS_CAPI int qd_ucs_set_unitsystem(qd_handle_type *handle, int system);
KZS_CAPI int qd_curpos_get(qd_handle_type *handle, double *x, double *y);
KZS_CAPI int qd_curpos_get_3d(qd_handle_type *handle, double *point);
// "X=..." and "Y=..." (with the unit text), or inches; capacity in wide
// characters.
KZS_CAPI int qd_curpos_get_ucs(qd_handle_type *handle, wchar_t *x_text, wchar_t *y_text,
                               int capacity);
KZS_CAPI int qd_curpos_get_zmove_dz(qd_handle_type *handle, double *dz);

KZS_CAPI int qd_osnap_enable(qd_handle_type *handle, int mode);
KZS_CAPI int qd_osnap_disable(qd_handle_type *handle);
KZS_CAPI int qd_osnap_set_nodetypes(qd_handle_type *handle, const short *kinds, int count);
KZS_CAPI int qd_osnap_set_searchdist(qd_handle_type *handle, int pixels);
KZS_CAPI int qd_osnap_set_size(qd_handle_type *handle, int pixels);
KZS_CAPI int qd_osnap_set_color(qd_handle_type *handle, int red, int green, int blue);
KZS_CAPI int qd_osnap_find_nearest(qd_handle_type *handle, const double *point, double *found,
                                   int *object_id);
KZS_CAPI int qd_osnap_in_searchdist(qd_handle_type *handle, const double *point, double *points,
                                    int *object_ids, int capacity);
KZS_CAPI int qd_osnap_in_area(qd_handle_type *handle, const double *a, const double *b,
                              double *points, int *object_ids, int capacity);
// Hint texts at a snap point (at most 99 characters each; null for none).
KZS_CAPI int qd_osnap_set_tip(qd_handle_type *handle, const wchar_t *first, const wchar_t *second);
