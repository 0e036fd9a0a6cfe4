// CGmModel element methods: snap and connection points, references,
// filters, display properties and texts.
#include <string.h>
#include <wchar.h>

#include "CGmModel.h"
#include "gm_attribute_nodes.h"
#include "gm_text.h"

namespace {

// A text line's width from its height and length in characters.
double textWidth(double height, size_t length) { return 0.7 * height * static_cast<double>(length); }

}  // namespace

bool CGmModel::addSnapPoint(snapPointCode code, const CGmPoint &p) {
  // Snap points are stored and read back by their code.
  return gm_snap_point(this, code, &p) == 0;
}

bool CGmModel::getSnapPoint(snapPointCode code, CGmPoint &p) const {
  return gm_snap_point_get(this, code, &p) == 0;
}

bool CGmModel::addConnectionPoint(short id, const CGmPoint &p, const CGmVector &dir,
                                  const CGmVector &w, short type, double a, double b, double c) {
  return gm_connection_point(this, id, &p, &dir, &w, type, a, b, c) == 0;
}

bool CGmModel::getConnectionPoint(short id, CGmPoint &p) const {
  CGmVector dir, w;
  // Short form: the direction and second vector are read into locals and discarded.
  return getConnectionPoint(id, p, dir, w);
}

bool CGmModel::getConnectionPoint(short id, CGmPoint &p, CGmVector &dir, CGmVector &w) const {
  // Scans the nodes directly for the first connection node whose attribute equals id. Its
  // direction and second vector sit in the next two nodes.
  for (int i = 0; i < count; ++i) {
    const gm_node &n = nodes[i];
    if (n.kind != GM_CONNPOINT || n.attr != id) continue;
    p.set(n.x, n.y, n.z);
    // p is set before these checks, so a connection node at the end of the list yields false with
    // p already written. Only the first match is tried; a later node with the same id is never
    // reached.
    if (i + 1 >= count) return false;
    dir.set(nodes[i + 1].x, nodes[i + 1].y, nodes[i + 1].z);
    if (i + 2 >= count) return false;
    w.set(nodes[i + 2].x, nodes[i + 2].y, nodes[i + 2].z);
    return true;
  }
  return false;
}

bool CGmModel::getConnectionPoint(short id, CGmPoint &p, CGmVector &dir, CGmVector &w,
                                  short &type, double &a, double &b, double &c) const {
  // The full form goes through the kernel and also reads the type and the three scalars.
  return gm_connection_point_get(this, id, &p, &dir, &w, &type, &a, &b, &c) == 0;
}

bool CGmModel::addXref(short s1, long ref, short s2, short s3, const CGmPoint &p,
                       const CGmVector &v, const CGmVector &w, double a, double b) {
  // ref is narrowed to int before it reaches the kernel, so a value outside int's range does not
  // survive the cast.
  return gm_xref(this, s1, static_cast<int>(ref), s2, s3, &p, &v, &w, a, b) == 0;
}

bool CGmModel::addFilter(int bits) { return gm_filter(this, bits) == 0; }

bool CGmModel::addSelfhideProperties(int mode, const CGmVector &v) {
  return gm_selfhide_mode(this, mode, &v) == 0;
}

bool CGmModel::addSurfaceColor(const CGmColor &c, short attr) {
  // Colours reach the kernel as separate red, green and blue components.
  return gm_surface_color_rgb(this, attr, c.red(), c.green(), c.blue()) == 0;
}

bool CGmModel::addTextureRef(long ref, const CGmColor &c, short s) {
  return gm_texture_ref(this, static_cast<int>(ref), s, c.red(), c.green(), c.blue()) == 0;
}

bool CGmModel::addMaterialProperty(short attr, double a, double b, double c) {
  return gm_material_prop(this, attr, a, b, c) == 0;
}

bool CGmModel::addLayerNmb(short n) { return gm_layer_nmb(this, n) == 0; }

bool CGmModel::addText(const CGmPoint &p, const CGmVector &dir, short s1, short s2,
                       const char *text) {
  return gm_text(this, &p, &dir, s1, s2, text) == 0;
}

bool CGmModel::addTextLine(const CGmPoint &p, const CGmVector &dir, const CGmVector &normal,
                           double height, const char *text, const char *font, const CGmColor &c,
                           bool f1, bool f2, bool f3) {
  // Width is estimated from the text rather than measured: 0.7 × height per character. Height 2
  // with five characters gives 7, and a null text gives width 0.
  const double width = textWidth(height, text ? strlen(text) : 0);
  return gm_textline(this, &p, &dir, &normal, width, height, text, f1, f2, f3, font, c.red(),
                     c.green(), c.blue()) == 0;
}

bool CGmModel::addWtextLine(const CGmPoint &p, const CGmVector &dir, const CGmVector &normal,
                            double height, const wchar_t *text, const wchar_t *font,
                            const CGmColor &c, bool f1, bool f2, bool f3) {
  // The plain wide version is the aligned one with alignment 0.
  return addWtextLineAf(p, dir, normal, height, text, font, c, f1, f2, f3, 0);
}

bool CGmModel::addWtextLineAf(const CGmPoint &p, const CGmVector &dir, const CGmVector &normal,
                              double height, const wchar_t *text, const wchar_t *font,
                              const CGmColor &c, bool f1, bool f2, bool f3, short align) {
  // wcslen counts wide characters, so the 0.7 factor applies to each wide character.
  const double width = textWidth(height, text ? wcslen(text) : 0);
  return gm_wtextline_a(this, &p, &dir, &normal, width, height, text, f1, f2, f3, font, c.red(),
                        c.green(), c.blue(), align) == 0;
}

void CGmModel::swapTextLinesIfRequired() { gm_model_swap_textlines(this); }

bool CGmModel::addWtextBuf(const wchar_t *text) { return gm_wtext_buf(this, text) == 0; }

bool CGmModel::getWtextBuf(int &index, wchar_t *buf, int size) const {
  return gm_wtext_read_buf(this, &index, buf, size) == 0;
}
