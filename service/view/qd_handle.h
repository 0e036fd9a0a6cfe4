// The view handle qd_handle_type and the records it holds, with the core
// operations on them (qd_core.cpp, qd_transform.cpp, qd_pens.cpp,
// qd_array.cpp).
//
// Every record is byte-packed: fields follow each other in the order below
// without gaps. The whole handle is zeroed before qd_init_handle; fields not
// set there start at 0. Sizes: negative pen widths, font heights and arrow
// lengths are pixels (absolute value), positive ones world units.
#pragma once

#include <stddef.h>
#include <wchar.h>

#include "gm_types.h"
#include "qd_view.h"
#include "win32_fwd.h"

#define QD_HANDLE_TAG 671961

enum {
  QD_PEN_COUNT = 90,
  QD_FONT_COUNT = 100,
  QD_TABLE_COUNT = 10,
  QD_CURSOR_COUNT = 17,
  QD_FNC_COUNT = 17,
  QD_LAMP_COUNT = 8,
  QD_PROMPT_CHARS = 100,
  QD_UNIT_CHARS = 40,
  QD_SNAP_KIND_COUNT = 20
};

// Ids of the special pens and the dimension font.
enum {
  QD_PEN_DIMENSION = 1001,
  QD_PEN_HIDDEN = 1002,
  QD_PEN_HIGHLIGHT = 1003,
  QD_PEN_DASHDOT = 1004,
  QD_FONT_DIMENSION = 1001,
  QD_MODEL_PEN_BASE = 1000
};

// Picture pen numbers of segments: dash-dot, hidden, invisible.
enum { QD_LINE_DASHDOT = 97, QD_LINE_HIDDEN = 98, QD_LINE_INVISIBLE = 99 };

// The interactive commands (running command field).
enum {
  QD_CMD_NONE = 0,
  QD_CMD_MOVE = 1,
  QD_CMD_ROTATE = 2,
  QD_CMD_COPY = 3,
  QD_CMD_POLYLINE = 4,
  QD_CMD_POINT = 5,
  QD_CMD_ZMOVE = 6
};

// Enable-function bits (qd_enable_fnc / qd_disable_fnc).
enum {
  QD_FNC_PAN_MIDDLE = 0x1,
  QD_FNC_WHEEL_ZOOM = 0x2,
  QD_FNC_DRAG_MOVE = 0x4,
  QD_FNC_DRAG_COPY = 0x8,
  QD_FNC_BAND_INSIDE = 0x10,
  QD_FNC_DELETE_KEY = 0x20,
  QD_FNC_PERSPECTIVE = 0x40,
  QD_FNC_GL_PICK = 0x80,
  QD_FNC_KEYS_TO_HOST = 0x100,
  QD_FNC_RUBBER_BAND = 0x200,
  QD_FNC_CLICK_SELECT = 0x400,
  QD_FNC_PIXEL_FORMAT = 0x800,
  QD_FNC_LINE_BLEND = 0x1000,
  QD_FNC_HOVER_HINTS = 0x2000,
  QD_FNC_GRIPS = 0x4000,
  QD_FNC_GDIPLUS = 0x8000,
  QD_FNC_GL_TEXT = 0x10000
};

#pragma pack(push, 1)

// A growable array of fixed-size records, copied in and out by value; its
// memory never shrinks.
typedef struct qdarray {
  void *items;
  int count;
  int record_size;
} qdarray;

typedef struct qd_pen_record {
  unsigned char red, green, blue;
  // GDI style when 0 or above; -1 to -8 line-end styles (a solid GDI pen),
  // below -8 a dotted GDI pen.
  int style;
  float width;
  float arrow_length;  // 0: the handle's arrow length
  HPEN gdi_pen;        // null marks a free pen among pens 1 to 90
} qd_pen_record;

typedef struct qd_font_record {
  unsigned char red, green, blue;
  unsigned char defined;  // dimension font: whether dimension values are written
  float height;
} qd_font_record;

typedef struct qd_object_record {
  int id;
  short flags;  // 0x40: out of picking and window selection unless asked
  unsigned char highlight;
  unsigned char hidden;
  unsigned char frame_marks[2];  // face picture, per frame: has lines, has transparent faces
  gm_model world;    // the caller's model in world coordinates
  gm_model picture;  // built by the regeneration
  gm_model picture2;
} qd_object_record;

typedef struct qd_object_table {
  int next_id;
  qd_object_record *records;
  int count;
  int record_size;
} qd_object_table;

// One lamp of the face picture, exchanged whole (94 bytes).
typedef struct qd_lamp_record {
  unsigned char on;
  // 2 directional in world coordinates; 3 and 5 relative to the view; 4
  // positional in world coordinates with a spot direction; 6 positional
  // relative to the picture centre scaled by the picture radius; other
  // values directional relative to the view.
  unsigned char kind;
  float position[3];
  float spot_direction[3];
  float ambient[4];
  float diffuse[4];
  float specular[4];
  float attenuation[3];  // constant, linear, quadratic
  float spot_cutoff;
  float spot_exponent;
} qd_lamp_record;

// An item of the selection set.
typedef struct qd_selection_item {
  int id;
  int index;  // record index in the active table
} qd_selection_item;

// A snap candidate near the pointer (filled by the object snap).
typedef struct qd_snap_candidate {
  gm_point point;
  int object_id;
  int index;
  short code;
  unsigned char marked;
} qd_snap_candidate;

typedef struct qd_object_snap {
  short on;
  short mode;
  short node_kinds[QD_SNAP_KIND_COUNT];
  short node_kind_count;
  int search_distance;   // pixels, 20
  int marker_half_size;  // pixels, 2
  qdarray candidates;    // qd_snap_candidate
  gm_point cursor;
} qd_object_snap;

typedef struct qd_drag_state {
  int down_x, down_y;  // pointer pixel at the button-down
  int select_rect[4];  // window selection: left, top, right, bottom
  gm_point base_point;
  gm_vector displacement;
  gm_point rotation_centre;
  double angle, angle_cos, angle_sin;
  short rotation_changed;
  double z_offset;
  gm_point host_cursor;  // given by qd_selset_set_cursor_pos
  short host_cursor_set;
} qd_drag_state;

typedef struct qd_point_input {
  short mode;  // 0 to 10
  short polygon_sides;
  gm_point base;
  double base_view[2];
  gm_point last;
  gm_point cursor;
  gm_point second;
  gm_vector normal;
  gm_vector side1, side2;
  double ball_radius;
} qd_point_input;

typedef struct qd_polyline_input {
  gm_point last;
  gm_point cursor;
  int max_points;
  short band_on;
  double band_width;
  short no_close;
  short closing;
} qd_polyline_input;

typedef struct qd_zoom_state {
  short window_mode;  // zoom window armed or running
  short click_mode;   // zoom at the next click
  double factor;
  int rect[4];
  short drag_mode;  // zoom by dragging
  short pan_mode;
  short rotate_mode;
  int start_x, start_y;
  double start_values[4];
  short flags;        // of the armed zoom-by-dragging, pan or rotation
  short rotate_lock;  // 0 free, 1 horizontal only, 2 vertical only
  gm_point rotate_centre;
} qd_zoom_state;

typedef struct qd_texture_record {
  int id;
  short width, height;  // pixels
  double scale_u, scale_v;
  short setting;
  unsigned char *pixels;  // RGBA, owned
} qd_texture_record;

typedef struct qd_bitmap_record {
  int id;
  int width, height;
  int length;
  unsigned char *data;  // owned, length + 10 bytes
  unsigned char type;   // 0 or 1
} qd_bitmap_record;

struct qd_handle_type {
  int tag;
  HWND window;
  HWND hint_window;
  qd_object_record temporary_figure;
  int viewport_x, viewport_y, viewport_width, viewport_height;
  double clip_left, clip_top, clip_right, clip_bottom;
  unsigned char hscroll, vscroll;
  unsigned char fnc[QD_FNC_COUNT];  // in the order of qd_fnc_index
  int button_down_time;
  short drag_delay;
  short wheel_accumulator;
  short picture_mode;
  short detail_mode;
  short hide_mode;
  short hiddenline_mode;
  short selfhide_mode;
  short dragallowed_mode;
  short command_substate;
  short mouse_state_a;  // a button went down while a command runs
  short running_command;
  short feedback_suspended;
  short mouse_state_b[3];  // [0] rubber band (editmode 11), [1] ignore button-downs
  short pictures_valid;
  short hiddenline_attribute;  // 98 draw hidden segments, 99 skip them
  double arc_step;
  short resolution[3];  // segment count, edge-picture flags, surface resolution
  gm_eyeinfo eye;
  gm_vector sight;
  gm_cs view_cs;
  gm_vector view_point;
  gm_vector up;
  short top_view;
  short plan_view;
  qd_pen_record pens[QD_PEN_COUNT];
  qd_font_record fonts[QD_FONT_COUNT];
  qd_pen_record dimension_pen;
  qd_pen_record hidden_pen;
  qd_pen_record highlight_pen;
  qd_pen_record dashdot_pen;
  qd_pen_record origin_pen;
  qd_pen_record erase_pen;
  qd_pen_record drag_pen;
  qd_pen_record rubber_pen;
  qd_pen_record snap_marker_pen;
  qd_pen_record marker_pen_b;
  qd_pen_record marker_pen_c;
  qd_pen_record frame_pen;
  qd_font_record dimension_font;
  double arrow_length;
  short model_pen_count;
  qd_pen_record *model_pens;
  HBRUSH erase_brush, highlight_brush, marker_brush_b;
  COLORREF window_colour;
  int active_table;
  qd_object_table tables[QD_TABLE_COUNT];
  double view_centre_x, view_centre_y;
  int screen_centre_x, screen_centre_y;
  double scale_x, scale_y;
  double limits[6];           // min x, y, z; max x, y, z
  double drawing_extents[6];  // view-plane coordinates
  double picture_extents[6];
  double scroll_area[6];
  double picture_box[6];
  gm_point picture_centre;
  double picture_radius;
  int change_count;
  int pick_aperture;
  double pick_aperture_world;
  qd_host_callback host_callback;
  gm_point last_picked;
  HCURSOR cursors[QD_CURSOR_COUNT];
  HCURSOR host_cursor;
  short host_cursor_mode;
  double snap_step;
  short snap_on;
  double rotation_step;
  short grid_mode;
  double grid_step;
  short ortho_mode;
  double elevation;
  qdarray selection;      // qd_selection_item
  qdarray saved_objects;  // qd_object_record
  qd_object_snap osnap;
  qd_drag_state drag;
  gm_model drag_pictures[3];
  gm_cs last_edit_cs;
  qd_point_input point_input;
  wchar_t prompt1[QD_PROMPT_CHARS], prompt2[QD_PROMPT_CHARS];
  wchar_t snap_tip1[QD_PROMPT_CHARS], snap_tip2[QD_PROMPT_CHARS];
  qdarray input_points;  // gm_point
  qd_polyline_input polyline;
  qd_zoom_state zoom;
  double dimension_factor;
  int dimension_decimals;
  char unit_text[QD_UNIT_CHARS];
  wchar_t unit_text_wide[QD_UNIT_CHARS];
  unsigned char hover_timer_running;
  short text3d_mode;
  short facepic_mouse_mode;
  short origin_icon_on;
  float origin_icon_size;
  unsigned char unit_system;
  unsigned char face_background[3];
  unsigned char face_highlight[3];
  short texture_on;
  HGLRC gl_context;
  float default_material[17];  // shininess, ambient, diffuse, specular, emission
  float global_ambient[4];
  qd_lamp_record lamps[QD_LAMP_COUNT];
  qdarray bitmaps;   // qd_bitmap_record
  qdarray textures;  // qd_texture_record
};

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(qd_lamp_record) == 94, "a lamp record is exchanged as 94 bytes");
static_assert(offsetof(qd_handle_type, tag) == 0, "the tag is the first field");
static_assert(sizeof(qd_pen_record) == 15 + sizeof(void *), "pen record: packed");
#endif

// ---- Handle checks and warnings (qd_module.cpp).
// The handle, or null: silently for null, after "Invalid interface handle"
// for a pointer without the tag.
qd_handle_type *qd_check_handle(qd_handle_type *handle);
// The engine's warning path: callback, else a "Vinta" box while the warning
// mode is on, else nowhere.
void qd_warning(const char *text);

// ---- Life of a handle (qd_core.cpp).
// Flags bit 0 and 1: horizontal and vertical scroll bar.
void qd_init_handle(HWND window, qd_handle_type *handle, int x, int y, int width, int height,
                    int flags);
void qd_free_handle(qd_handle_type *handle);
// The index of a switch byte in fnc for one bit, -1 for another value.
int qd_fnc_index(int bit);
bool qd_fnc_on(const qd_handle_type *handle, int bit);
int qd_new_object_id(qd_handle_type *handle);
int qd_obj_remove_at(qd_handle_type *handle, int index);
void qd_obj_record_free(qd_object_record *record);
void qd_obj_table_free(qd_object_table *table);
int qd_bitmap_index(qd_handle_type *handle, int id, qd_bitmap_record *out);
int qd_texture_index(qd_handle_type *handle, int id, qd_texture_record *out);
void qd_bitmaps_free(qd_handle_type *handle);
void qd_textures_free(qd_handle_type *handle);
void qd_init_lights(qd_handle_type *handle);

// ---- Pens (qd_pens.cpp).
void qd_pen_realize(qd_handle_type *handle, qd_pen_record *pen);
void qd_pens_rescale(qd_handle_type *handle);
// 1000 + the index of the model pen of that colour and width (within
// 0.001), made when missing; 0 when the array cannot grow.
short qd_model_pen_get(qd_handle_type *handle, float width, int red, int green, int blue);
void qd_model_pens_free(qd_handle_type *handle);
// The record of pens 1 to 90 and 1001 to 1004, null for other ids.
qd_pen_record *qd_pen_by_id(qd_handle_type *handle, int id);

// ---- Transforms (qd_transform.cpp).
void qd_snap_point(const qd_handle_type *handle, gm_point *point);
int qd_view_to_plane(const qd_handle_type *handle, double x, double y, gm_point *out);
void qd_snap_view_point(const qd_handle_type *handle, double *x, double *y);
void qd_snap_view_point_ortho(const qd_handle_type *handle, const gm_point *reference, double *x,
                              double *y);
void qd_world_to_view(const qd_handle_type *handle, const gm_point *point, double *x, double *y);
void qd_world_to_pixel(const qd_handle_type *handle, const gm_point *point, int *px, int *py);
void qd_set_view_direction(qd_handle_type *handle, const gm_vector *view_point,
                           const gm_vector *up);
int qd_rotate_view_about(qd_handle_type *handle, const gm_point *point, double horizontal,
                         double vertical);

// ---- Arrays and small helpers (qd_array.cpp).
void qdarray_init(qdarray *array, int record_size);
// 0, or -2 (array emptied, "qdarray out of memory (1)") when memory runs out.
int qdarray_append(qdarray *array, const void *record);
// 0, or -1 when index is not below the count.
int qdarray_remove(qdarray *array, int index);
void *qdarray_at(const qdarray *array, int index);
void qdarray_free(qdarray *array);
void qd_draw_rect_outline(HDC dc, int left, int top, int right, int bottom);
// Line index of a '|'-separated text into out (at most n - 1 characters): 1,
// or 0 and an empty out for a missing or empty line.
int qd_prompt_line(wchar_t *out, const char *text, int index, int n);
