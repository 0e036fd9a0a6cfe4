// Base records of the Ruvek geometry kernel.
//
// Contract: these are plain C records shared by every gm_ function, the
// primitives, the parametric models and the view engine. They are laid out
// with 4-byte packing; sizes that travel in files or cross the library
// boundary are checked at compile time below.
//
// gm_node wire format (28 bytes, no padding; copied byte for byte into files
// and, base64-encoded, into the output exchange XML):
//   offset 0   int16  kind       what the node is (GM_... kinds below)
//   offset 2   int16  attr       per kind: line type, flags, a count, an id
//   offset 4   double x          first coordinate or value
//   offset 12  double y          second coordinate or value
//   offset 20  double z          third coordinate or value
// Some kinds use the 24 bytes of x, y, z as raw storage (texts, small ints).
//
// A drawable element or a solid is a run of consecutive nodes whose first
// node (the header) names what the run is.
#pragma once

#include <stddef.h>

#pragma pack(push, 4)

// A point or a vector: three doubles. The two names are one type, so every
// operation takes either.
typedef struct gm_point {
  double x;
  double y;
  double z;
} gm_point;
typedef gm_point gm_vector;

typedef struct gm_node {
  short kind;
  short attr;
  double x;
  double y;
  double z;
} gm_node;

// The one geometry container. nodes is null exactly when nothing is
// allocated; 0 <= count <= capacity. A zero-filled record is an empty model.
// Whoever initialised a model frees it with gm_model_release.
typedef struct gm_model {
  gm_node *nodes;
  int count;
  int capacity;
} gm_model;

// Compact float form of a model (16-byte nodes).
typedef struct gm_floatnode {
  short kind;
  short attr;
  float x;
  float y;
  float z;
} gm_floatnode;

typedef struct gm_floatmodel {
  gm_floatnode *nodes;
  int count;
  int capacity;
} gm_floatmodel;

// A coordinate system: m[row][column], row-major. Columns 0, 1, 2 hold the x,
// y and z axes in parent coordinates, column 3 the origin; row 3 is
// (0, 0, 0, 1) for systems built by gm_cs_init or gm_cs_identity.
//   into the system:  p' = R^T (p - o)     out of it:  p = R p' + o
// Note "into" uses the transpose: it inverts "out of" only for unit,
// mutually perpendicular axes.
typedef struct gm_cs {
  double m[4][4];
} gm_cs;

// The viewer. dir points from the eye INTO the scene (a face turned to the
// viewer has a negative dot product with it); up is the view's y axis; cs is
// the view system: origin 0, y = up, z = -dir (towards the viewer),
// x = y x z. In view coordinates greater z is nearer to the viewer.
// An eye whose dir.z is below -0.9999 is a plan eye: its system is taken as
// the world system and models are not transformed.
typedef struct gm_eyeinfo {
  gm_vector dir;
  gm_vector up;
  gm_cs cs;
} gm_eyeinfo;

// Exchange record of the tolerance functions: eight doubles, the last four
// reserved (written as 0, ignored when set).
typedef struct gm_tolerances {
  double equpoint;   // two points closer than this are one point
  double equangle;   // radians; two directions closer than this are parallel
  double planeside;  // a point nearer than this to a plane lies in it
  double shadow;     // margin of plan comparisons against occluders
  double reserved[4];
} gm_tolerances;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(gm_point) == 24, "gm_point is three doubles");
static_assert(sizeof(gm_node) == 28, "gm_node is a 28-byte wire record");
static_assert(offsetof(gm_node, attr) == 2, "gm_node.attr at 2");
static_assert(offsetof(gm_node, x) == 4, "gm_node.x at 4");
static_assert(offsetof(gm_node, y) == 12, "gm_node.y at 12");
static_assert(offsetof(gm_node, z) == 20, "gm_node.z at 20");
static_assert(sizeof(gm_floatnode) == 16, "gm_floatnode is 16 bytes");
static_assert(sizeof(gm_cs) == 128, "gm_cs is 16 doubles");
static_assert(sizeof(gm_eyeinfo) == 22 * sizeof(double), "gm_eyeinfo is 22 doubles");
static_assert(offsetof(gm_eyeinfo, cs) == 48, "gm_eyeinfo.cs follows dir and up");
static_assert(sizeof(gm_tolerances) == 64, "gm_tolerances is 8 doubles");
static_assert(sizeof(gm_model) == sizeof(void *) + 8, "gm_model: pointer, count, capacity");
#endif

// ---- Constants the whole kernel compares with (these decimal values, not
// full-precision ones).
#define GM_PI 3.14159265358979
#define GM_2PI 6.28318530717958
#define GM_HALF_PI 1.570796326794895
#define GM_3PI 9.42477796076938

// ---- Node kinds. "point" nodes are translated and rotated by transforms,
// "direction" nodes only rotated, "value" nodes left alone.
enum {
  GM_OWNER_MARKER = 98,  // owner of the following edges/faces (self-hiding)
  GM_SPLIT_POINT = 99,   // split point of a hidden-line working model

  GM_SHADOW_POINT = 501,   // occluder face: plane point, attr = flags
  GM_SHADOW_NORMAL = 502,  // unit normal toward the viewer
  GM_SHADOW_BOXMIN = 503,  // face box
  GM_SHADOW_BOXMAX = 504,
  GM_SHADOW_VERTEX = 505,  // outline vertices

  GM_POLY_START = 1001,  // attr: line type of the segment starting here
  GM_POLY_POINT = 1002,
  GM_POLY_END = 1003,  // attr: flags, 0x200 = fill the closed outline

  GM_ELLIPSE = 1011,         // centre, attr = line type
  GM_ELLIPSE_NORMAL = 1012,  // unit normal, attr 0x01 = draw as polyline
  GM_ELLIPSE_AXIS = 1013,    // major semi-axis vector
  GM_ELLIPSE_ANGLES = 1014,  // start, end (ccw about the normal), ratio

  GM_CIRCLE = 1021,  // centre, attr = line type
  GM_CIRCLE_NORMAL = 1022,
  GM_CIRCLE_RADIUS = 1023,  // x = radius

  GM_TEXT_POS = 1031,
  GM_TEXT_DIR = 1032,
  GM_TEXT_TEXT = 1033,  // up to 20 bytes of text
  GM_WTEXT = 1034,      // up to 10 UTF-16 units; attr = 1034 nodes that follow

  GM_TEXTLINE_POS = 1041,
  GM_TEXTLINE_DIR = 1042,
  GM_TEXTLINE_UP = 1043,
  GM_TEXTLINE_RGB = 1044,
  GM_TEXTLINE_FONT = 1045,  // attr = alignment flags
  GM_TEXTLINE_TEXT = 1046,  // 20-byte pieces; first attr = number of pieces

  GM_DIMENSION = 1048,

  GM_APP_POINT_FIRST = 1101,
  GM_APP_POINT_LAST = 1929,
  GM_BBOX_MIN = 1191,  // bounding box of a face model
  GM_BBOX_MAX = 1192,
  GM_APP_DIR_FIRST = 1930,
  GM_APP_DIR_LAST = 1949,

  GM_XREF = 1970,  // a 32-bit value in the first four bytes of x
  GM_XREF_POINT = 1971,
  GM_XREF_XDIR = 1972,
  GM_XREF_YDIR = 1973,

  GM_CONNPOINT = 1980,  // attr = connection id
  GM_CONNPOINT_DIR = 1981,
  GM_CONNPOINT_DIR2 = 1982,
  GM_CONNPOINT_VALUES = 1983,

  GM_COLOR = 1990,  // red, green, blue as doubles 0-255
  GM_TEXTURE_INFO = 1991,
  GM_MATERIAL = 1992,
  GM_TEXTURE_REF = 1993,
  GM_FILTER = 1995,  // opens a filter group; attr = GM_FILTER_... bits
  GM_LAYER = 1996,

  GM_PFACE_FIRST = 2001,  // attr: line type of the edge to the next vertex
  GM_PFACE_MIDDLE = 2002,
  GM_PFACE_LAST = 2003,    // its edge closes the face
  GM_PFACE_NORMAL = 2004,  // stands directly before its 2001 node

  GM_PRIMITIVE_FIRST = 2011,
  GM_PRIMITIVE_LAST = 2616,
  GM_SKIN = 2611,
  GM_SKIN_PATH = 2615,

  GM_CURVE = 2070,  // attr: 0x01 closed, 0x02 polyline mode
  GM_CURVE_START = 2071,
  GM_CURVE_POINT = 2072,
  GM_CURVE_ARC = 2073,
  GM_CURVE_END = 2074,

  GM_SELFHIDE_MODE = 2620,

  GM_MESH_FIRST = 3001,
  GM_MESH_MIDDLE = 3002,
  GM_MESH_LAST = 3003,
  GM_MESH_HEADER = 3004,

  GM_SURFACE = 3011,
  GM_SURFACE_NORMAL = 3012,
  GM_SURFACE_POINT = 3013
};

// Filter group bits (attr of a GM_FILTER node): which derived models leave
// the group out. 0 closes filtering.
enum {
  GM_FILTER_NOT_FACES = 0x01,       // face, mesh, surface and DXF models
  GM_FILTER_NOT_EDGES = 0x02,       // edge pictures, shadows, self-hidden pictures
  GM_FILTER_UNLESS_VARIANT = 0x04,  // every model unless builder flag 0x100
  GM_FILTER_IN_VARIANT = 0x08       // every model when builder flag 0x100
};

// Line types: 0..94 draw with a pen; 95..99 are reserved.
enum {
  GM_LT_NOT_COMPARED = 95,    // never compared by hidden-line removal
  GM_LT_FACET_EDGE = 96,      // edge between two facets of one surface
  GM_LT_HIDE_INVISIBLE = 97,  // hidden pieces become invisible
  GM_LT_HIDDEN = 98,          // default hidden line type
  GM_LT_INVISIBLE = 99
};
