// Attribute, reference and connection nodes: the writers and the two
// readers (snap point, connection point).
#include "gm_attribute_nodes.h"

#include <stdint.h>
#include <string.h>

#include "gm_model.h"
#include "gm_model_internal.h"
#include "gm_node_io.h"
#include "gm_settings.h"
#include "gm_vector.h"

namespace {

// A colour or texture value: the caller's int taken as a 16-bit value.
double short16(int v) { return static_cast<short>(v); }

// A node whose x holds a 32-bit id in its first four bytes, little-endian,
// and zeros in the other twenty bytes of x, y, z.
gm_node idNode(int kind, int attr, int id) {
  gm_node n;
  gm_node_init(&n, static_cast<short>(kind), static_cast<short>(attr), 0, 0, 0);
  unsigned char bytes[3 * sizeof(double)] = {};
  const uint32_t v = static_cast<uint32_t>(id);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(v >> (8 * i));
  memcpy(&n.x, bytes, sizeof(double));
  return n;
}

// Room for the nodes of a run in one step; a failure is not reported (the
// appends that follow try again and report it).
void reserve(gm_model *model, int n) { gm_model_prealloc(model, n); }

}  // namespace

int gm_filter(gm_model *model, int bits) { return gmAppend(model, GM_FILTER, bits, 0, 0, 0); }

int gm_selfhide_mode(gm_model *model, int mode, const gm_vector *dir) {
  gm_vector d = {0, 0, -1};
  if (dir) {
    d = *dir;
    gm_vector_set_len(&d, 1.0);  // a zero direction stays zero
  }
  return gmAppend(model, GM_SELFHIDE_MODE, mode, d);
}

int gm_surface_color_rgb(gm_model *model, int gloss, int red, int green, int blue) {
  return gmAppend(model, GM_COLOR, gloss, short16(red), short16(green), short16(blue));
}

int gm_texture_info(gm_model *model, short number, short gloss, short red, short green,
                    short blue) {
  const int attr = ((gloss & 0xFF) << 8) | (number & 0xFF);
  return gmAppend(model, GM_TEXTURE_INFO, attr, red, green, blue);
}

int gm_texture_ref(gm_model *model, int id, int gloss, int red, int green, int blue) {
  reserve(model, 2);
  const gm_node ref = idNode(GM_TEXTURE_REF, 0, id);
  gm_model_append_node(model, &ref);
  return gm_texture_info(model, 0, static_cast<short>(gloss), static_cast<short>(red),
                         static_cast<short>(green), static_cast<short>(blue));
}

int gm_material_prop(gm_model *model, int property, double x, double y, double z) {
  return gmAppend(model, GM_MATERIAL, property, x, y, z);
}

int gm_layer_nmb(gm_model *model, int layer) { return gmAppend(model, GM_LAYER, layer, 0, 0, 0); }

int gm_snap_point(gm_model *model, int kind, const gm_point *point) {
  if (!point) return -1;
  return gmAppend(model, kind, 0, *point);
}

int gm_snap_point_get(const gm_model *model, int kind, gm_point *out) {
  if (!gmModelValid(model) || !out) return -1;
  const short k = static_cast<short>(kind);
  for (int i = 0; i < model->count; ++i) {
    const gm_node &n = model->nodes[i];
    if (n.kind != k) continue;
    out->x = n.x;
    out->y = n.y;
    out->z = n.z;
    return 0;
  }
  return -1;
}

int gm_connection_point(gm_model *model, int id, const gm_point *point, const gm_vector *d1,
                        const gm_vector *d2, int code, double v1, double v2, double v3) {
  if (!point || !d1 || !d2) return -1;
  reserve(model, 4);
  gmAppend(model, GM_CONNPOINT, id, *point);
  gmAppend(model, GM_CONNPOINT_DIR, 0, *d1);
  gmAppend(model, GM_CONNPOINT_DIR2, 0, *d2);
  return gmAppend(model, GM_CONNPOINT_VALUES, code, v1, v2, v3);
}

namespace {

void copyXyz(const gm_node &n, gm_point *out) {
  if (!out) return;
  out->x = n.x;
  out->y = n.y;
  out->z = n.z;
}

template <typename T>
void put(T *out, T v) {
  if (out) *out = v;
}

}  // namespace

int gm_connection_point_get(const gm_model *model, int id, gm_point *point, gm_vector *d1,
                            gm_vector *d2, short *code, double *v1, double *v2, double *v3) {
  if (!gmModelValid(model)) return -1;
  const short wanted = static_cast<short>(id);
  int i = 0;
  while (i < model->count &&
         !(model->nodes[i].kind == GM_CONNPOINT && model->nodes[i].attr == wanted))
    ++i;
  if (i == model->count) return -1;
  const gm_node *run = model->nodes + i;
  copyXyz(run[0], point);
  // Directions only from a well-formed run: a cut-off run or one whose next
  // nodes are something else must not hand out that something else.
  if (i + 2 >= model->count) return -1;
  if (run[1].kind != GM_CONNPOINT_DIR || run[2].kind != GM_CONNPOINT_DIR2) return -1;
  copyXyz(run[1], d1);
  copyXyz(run[2], d2);
  if (i + 3 < model->count && run[3].kind == GM_CONNPOINT_VALUES) {
    put(code, run[3].attr);
    put(v1, run[3].x);
    put(v2, run[3].y);
    put(v3, run[3].z);
  } else {
    put(code, static_cast<short>(0));
    put(v1, 0.0);
    put(v2, 0.0);
    put(v3, 0.0);
  }
  return 0;
}

int gm_xref(gm_model *model, int hattr, int id, int pattr, int xattr, const gm_point *point,
            const gm_vector *xdir, const gm_vector *normal, double xscale, double yscale) {
  if (!point || !xdir || !normal) return -1;
  const double tol = gm_equpoint_tolerance();
  reserve(model, 4);
  const gm_node header = idNode(GM_XREF, hattr, id);
  gm_model_append_node(model, &header);
  gmAppend(model, GM_XREF_POINT, pattr, *point);
  gm_vector x = *xdir;
  gm_vector_set_len(&x, xscale > tol ? xscale : 1.0);
  gmAppend(model, GM_XREF_XDIR, xattr, x);
  gm_vector y;
  gm_vector_crossproduct_normalized(normal, xdir, &y);
  if (yscale > tol) gm_vector_set_len(&y, yscale);
  return gmAppend(model, GM_XREF_YDIR, 0, y);
}
