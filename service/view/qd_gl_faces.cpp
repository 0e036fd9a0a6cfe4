// The faces of one picture in the current OpenGL context: colour, material
// and texture nodes set the material, surface runs (3011) become quad
// strips, quads and fans, in the opaque or the transparent pass.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "qd_gl.h"

namespace {

const double kNoColour = -1e-6;  // a colour x at or below this means no colour
// A texture plane whose x axis is shorter than this has no direction and is invalid.
const double kMinAxis = 1e-6;
// Used when the picture is small, so that no quad side is longer than the step and quads are never
// split.
const double kNoSubdivision = 999999999.9;
const double kMinSubdivision = 0.1;
// The number of points along one quad side, 2 (no split) up to 20.
const int kMinSplit = 2, kMaxSplit = 20;
// The share of a colour node's colour that goes into the ambient term.
const float kAmbientShare = 0.7f;

// One surface run: its header and its nodes.
struct Surface {
  // type comes from the header's attribute, rows and columns from its x and y.
  int type, rows, columns;
  const gm_node *nodes;  // the header
};

gm_point pointOf(const gm_node &n) { return gm_point{n.x, n.y, n.z}; }

double distance(const gm_point &a, const gm_point &b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

gm_point lerp(const gm_point &a, const gm_point &b, double t) {
  return gm_point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

const double kMaxCount = 1e7;  // rows or columns beyond this are no surface

// A row or column count of a header: floor(value + 0.1), -1 when out of reach.
int wholeCount(double value) {
  if (!(value > -0.1 && value < kMaxCount)) return -1;
  return static_cast<int>(std::floor(value + 0.1));
}

// The number of nodes a run spans, header included. Types 1 and 2 hold a normal and a point per
// cell, so 3 rows by 4 columns give 25. Types 3 and 4 hold one normal, then the points. Types 5
// and 6 hold a normal, a centre and columns rim points. The product is taken in long long, so huge
// counts cannot overflow before the size check.
long long surfaceNodes(const Surface &s) {
  const long long cells = static_cast<long long>(s.rows) * s.columns;
  switch (s.type) {
    case 1:
    case 2:
      return 2 * cells + 1;
    case 3:
    case 4:
      return cells + 2;
    case 5:
    case 6:
      return static_cast<long long>(s.columns) + 3;
    default:
      return 1;
  }
}

// A plane system for texture coordinates: origin, x towards a point, z the
// normal; coordinates by projection on its x and y axes.
struct PlaneSystem {
  gm_point origin;
  gm_vector x, y;
  bool valid;
};

// y is the normal crossed with the unit x axis, normalised when non-zero. The plane is valid only
// when towards lies at least kMinAxis from origin.
PlaneSystem planeSystem(const gm_point &origin, const gm_point &towards, const gm_node &normal) {
  PlaneSystem p = {origin, {}, {}, false};
  gm_vector x = {towards.x - origin.x, towards.y - origin.y, towards.z - origin.z};
  const double length = std::sqrt(x.x * x.x + x.y * x.y + x.z * x.z);
  if (length < kMinAxis) return p;
  x = gm_vector{x.x / length, x.y / length, x.z / length};
  gm_vector z = {normal.x, normal.y, normal.z};
  gm_vector y = {z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x};
  const double ly = std::sqrt(y.x * y.x + y.y * y.y + y.z * y.z);
  if (ly > 0.0) y = gm_vector{y.x / ly, y.y / ly, y.z / ly};
  p.x = x;
  p.y = y;
  p.valid = true;
  return p;
}

// Draws the vertices with texture coordinates from the plane system when a
// texture is bound.
class FaceDrawer {
 public:
  FaceDrawer(qd_handle_type *h, const qd_texture_record *texture)
      : h_(h), gl_(qd_gl()), texture_(texture) {}

  bool textured() const { return texture_ && texture_->id > 0; }

  // The texture coordinate must be set before Vertex3dv, since OpenGL attaches the current
  // coordinate to the vertex when it is issued.
  void planeVertex(const gm_point &p) {
    if (textured()) {
      const gm_vector d = {p.x - plane_.origin.x, p.y - plane_.origin.y, p.z - plane_.origin.z};
      gl_->TexCoord2d((d.x * plane_.x.x + d.y * plane_.x.y + d.z * plane_.x.z) * uf_,
                      (d.x * plane_.y.x + d.y * plane_.y.y + d.z * plane_.y.z) * vf_);
    }
    gl_->Vertex3dv(&p.x);
  }

  // The factors of the plane system over the two extents; false when the
  // textured surface has no direction for its x axis.
  bool setPlane(const PlaneSystem &plane, double u_extent, double v_extent) {
    plane_ = plane;
    if (!textured()) return true;
    if (!plane.valid) return false;
    qd_gl_texture_factors(texture_, u_extent, v_extent, &uf_, &vf_);
    return true;
  }

  void grid(const Surface &s);
  void flatGrid(const Surface &s, double subdivision);
  void fan(const Surface &s);
  void quad(const gm_point corners[4], const gm_node &normal, double subdivision);

 private:
  qd_handle_type *h_;
  const QdGl *gl_;
  const qd_texture_record *texture_;
  PlaneSystem plane_ = {};
  double uf_ = 1.0, vf_ = 1.0;
};

// The nodes alternate normal and point, row after row. Texture extents are measured on row k+1
// between columns 0 and 1, and from row k+1 back to row k, where k is the middle row (0 for 2
// rows). u grows with the column index and v falls with the row. With too few rows or columns, ue
// and ve stay 0, so every texture coordinate is 0.
void FaceDrawer::grid(const Surface &s) {
  const gm_node *n = s.nodes + 1;
  auto normalAt = [&](int i, int j) { return &n[2 * (i * s.columns + j)].x; };
  auto pointAt = [&](int i, int j) { return &n[2 * (i * s.columns + j) + 1].x; };
  double ue = 0.0, ve = 0.0;
  if (textured() && s.columns > 1 && s.rows > 1) {
    const int k = s.rows > 2 ? s.rows / 2 : 0;
    const gm_point a = pointOf(n[2 * ((k + 1) * s.columns) + 1]);
    const gm_point b = pointOf(n[2 * ((k + 1) * s.columns + 1) + 1]);
    const gm_point c = pointOf(n[2 * (k * s.columns) + 1]);
    ue = distance(a, b);
    ve = distance(a, c);
    qd_gl_texture_factors(texture_, ue, ve, &uf_, &vf_);
  }
  // Type 2 repeats column 0 at the end, which closes the strip around the surface.
  const int extra = s.type == 2 ? 1 : 0;
  for (int i = 0; i + 1 < s.rows; ++i) {
    gl_->Begin(GL_QUAD_STRIP);
    for (int jj = 0; jj < s.columns + extra; ++jj) {
      const int j = jj % s.columns;
      for (int row = i; row <= i + 1; ++row) {
        gl_->Normal3dv(normalAt(row, j));
        if (textured()) gl_->TexCoord2d(jj * ue * uf_, -(row * ve) * vf_);
        gl_->Vertex3dv(pointAt(row, j));
      }
    }
    gl_->End();
  }
}

// The run holds one shared normal and then the points only. A textured run needs at least 2x2
// points, else nothing is drawn. Its plane runs from point (0,0) towards (0,1).
void FaceDrawer::flatGrid(const Surface &s, double subdivision) {
  const gm_node &normal = s.nodes[1];
  const gm_node *p = s.nodes + 2;
  auto pointAt = [&](int i, int j) { return pointOf(p[i * s.columns + j]); };
  if (s.rows < 1 || s.columns < 1) return;
  if (textured()) {
    if (s.columns < 2 || s.rows < 2) return;
    const PlaneSystem plane = planeSystem(pointAt(0, 0), pointAt(0, 1), normal);
    if (!setPlane(plane, distance(pointAt(0, 0), pointAt(0, 1)),
                  distance(pointAt(0, 0), pointAt(1, 0)))) {
      return;
    }
  }
  if (s.rows == 2 && s.columns == 2) {
    // Corners in order around the quad, (0,0), (1,0), (1,1), (0,1), as quad and its interpolation
    // expect.
    const gm_point corners[4] = {pointAt(0, 0), pointAt(1, 0), pointAt(1, 1), pointAt(0, 1)};
    quad(corners, normal, subdivision);
    return;
  }
  // Type 4 closes the strip like type 2.
  const int extra = s.type == 4 ? 1 : 0;
  for (int i = 0; i + 1 < s.rows; ++i) {
    gl_->Begin(GL_QUAD_STRIP);
    gl_->Normal3dv(&normal.x);
    for (int jj = 0; jj < s.columns + extra; ++jj) {
      const int j = jj % s.columns;
      planeVertex(pointAt(i, j));
      planeVertex(pointAt(i + 1, j));
    }
    gl_->End();
  }
}

// The count comes from side a alone, once both sides exceed the step. Example: a = 25, b = 30,
// step 10 gives ceil(2.5) = 3 points; a side of 10 or less gives 2.
int splitCount(double a, double b, double subdivision) {
  if (a <= subdivision || b <= subdivision) return kMinSplit;
  const int n = static_cast<int>(std::ceil(a / subdivision));
  return std::min(kMaxSplit, std::max(kMinSplit, n));
}

void FaceDrawer::quad(const gm_point c[4], const gm_node &normal, double subdivision) {
  const int first = splitCount(distance(c[1], c[0]), distance(c[3], c[2]), subdivision);
  const int second = splitCount(distance(c[2], c[1]), distance(c[3], c[0]), subdivision);
  // Two points along each direction means no split, so the quad is drawn as one polygon.
  if (first == kMinSplit && second == kMinSplit) {
    gl_->Begin(GL_POLYGON);
    gl_->Normal3dv(&normal.x);
    for (int k = 0; k < 4; ++k) planeVertex(c[k]);
    gl_->End();
    return;
  }
  // Points along p0-p1 and p3-p2 (first count), then between them (second).
  auto at = [&](int i, int j) {
    // first is at least 2 here, so the divisor is never zero.
    const double t = static_cast<double>(i) / (first - 1);
    return lerp(lerp(c[0], c[1], t), lerp(c[3], c[2], t), static_cast<double>(j) / (second - 1));
  };
  for (int i = 0; i + 1 < first; ++i) {
    gl_->Begin(GL_QUAD_STRIP);
    gl_->Normal3dv(&normal.x);
    for (int j = 0; j < second; ++j) {
      planeVertex(at(i, j));
      planeVertex(at(i + 1, j));
    }
    gl_->End();
  }
}

// The centre comes first, then the rim points in order. Type 6 repeats the first rim point to
// close the fan. A texture plane runs from the centre towards the first rim point and spans twice
// that radius both ways.
void FaceDrawer::fan(const Surface &s) {
  const gm_node &normal = s.nodes[1];
  const gm_point centre = pointOf(s.nodes[2]);
  const gm_node *rim = s.nodes + 3;
  if (s.columns < 1) return;
  if (textured()) {
    const double d = 2.0 * distance(centre, pointOf(rim[0]));
    if (!setPlane(planeSystem(centre, pointOf(rim[0]), normal), d, d)) return;
  }
  gl_->Begin(GL_TRIANGLE_FAN);
  gl_->Normal3dv(&normal.x);
  planeVertex(centre);
  for (int j = 0; j < s.columns; ++j) planeVertex(pointOf(rim[j]));
  if (s.type == 6) planeVertex(pointOf(rim[0]));
  gl_->End();
}

// The percentage is turned into alpha: 30 gives 0.7. It is floored at 0.01, so 100 never makes a
// face fully invisible, and capped at 1 for negative input.
float clampAlpha(double transparency) {
  const double alpha = (100.0 - transparency) / 100.0;
  return static_cast<float>(std::min(1.0, std::max(0.01, alpha)));
}

// A colour node made from a texture node's colour, its brightness in the
// high attribute byte.
gm_node colourOf(const gm_node &n) {
  gm_node c = n;
  c.kind = GM_COLOR;
  // For example, an attribute of 50 << 8 (12800) becomes 50.
  c.attr = static_cast<short>((static_cast<unsigned short>(n.attr) >> 8) & 0xFF);
  return c;
}

}  // namespace

// The brightness d is the colour's attribute over 100, capped at 1. A highlight uses the handle's
// highlight colour with d 1. The diffuse share e is 0.8d below 0.5 and 0.4 from there on. Example:
// white with attribute 25 gives d 0.25 and e 0.2, so ambient 0.7, diffuse 0.2 and specular (1 -
// 0.9) * 0.25 = 0.025. Only the diffuse alpha changes; shininess is reset to 10 and emission to
// zero.
void qd_gl_colour_material(qd_handle_type *h, const gm_node *colour, float alpha, int highlight) {
  float c[3];
  float d;
  if (highlight) {
    for (int k = 0; k < 3; ++k) c[k] = h->face_highlight[k] / 255.0f;
    d = 1.0f;
  } else {
    c[0] = static_cast<float>(colour->x / 255.0);
    c[1] = static_cast<float>(colour->y / 255.0);
    c[2] = static_cast<float>(colour->z / 255.0);
    d = std::min(1.0f, colour->attr / 100.0f);
  }
  float m[17];
  std::copy(h->default_material, h->default_material + 17, m);
  const float e = d < 0.5f ? 0.8f * d : 0.4f;
  for (int k = 0; k < 3; ++k) {
    m[QD_MAT_AMBIENT + k] = kAmbientShare * c[k];
    m[QD_MAT_DIFFUSE + k] = e * c[k];
    m[QD_MAT_SPECULAR + k] = (1.0f - (e + kAmbientShare) * c[k]) * d;
    m[QD_MAT_EMISSION + k] = 0.0f;
  }
  m[QD_MAT_DIFFUSE + 3] = alpha;
  m[QD_MAT_SHININESS] = 10.0f;
  qd_gl_apply_material(h, m);
}

// Attributes 1 to 4 replace the red, green and blue of ambient, diffuse, specular or emission,
// keeping that colour's alpha. Attribute 5 sets shininess to x * 128, so 0.5 gives 64. Any other
// attribute changes nothing and applies no material. slots[0] is never read.
void qd_gl_material_node(qd_handle_type *h, const gm_node *n) {
  float m[17];
  std::copy(h->default_material, h->default_material + 17, m);
  const int slots[] = {-1, QD_MAT_AMBIENT, QD_MAT_DIFFUSE, QD_MAT_SPECULAR, QD_MAT_EMISSION};
  if (n->attr >= 1 && n->attr <= 4) {
    const int at = slots[n->attr];
    m[at] = static_cast<float>(n->x);
    m[at + 1] = static_cast<float>(n->y);
    m[at + 2] = static_cast<float>(n->z);
  } else if (n->attr == 5) {
    m[QD_MAT_SHININESS] = static_cast<float>(n->x * 128.0);
  } else {
    return;
  }
  qd_gl_apply_material(h, m);
}

// Walks every node once per pass, setting materials as it goes. A material node with attribute 6
// marks the following surfaces transparent; colour and texture nodes clear the mark. A surface is
// drawn only when its mark equals the pass. In pass 0, transparency just sets has_transparent, so
// the caller knows to run pass 1. Line nodes are only reported, and skipped by their fixed sizes.
void qd_gl_draw_faces(qd_handle_type *h, const gm_model *picture, int pass, int *has_lines,
                      int *has_transparent, int highlight) {
  const QdGl *gl = qd_gl();
  // For example, a radius of 50 gives a step of 5, so flat quads with sides longer than 5 are
  // split.
  double subdivision = h->picture_radius / 10.0;
  if (subdivision < kMinSubdivision) subdivision = kNoSubdivision;
  *has_lines = *has_transparent = 0;
  qd_texture_record texture = {};
  int transparent = 0;
  // Black with attribute 0 until a colour node appears, so a transparency before any colour starts
  // from black.
  gm_node current = {GM_COLOR, 0, 0.0, 0.0, 0.0};
  const gm_node *nodes = picture->nodes;
  const int count = picture->count;
  int i = 0;
  while (i < count) {
    const gm_node &n = nodes[i];
    switch (n.kind) {
      case GM_COLOR:
        gl->Disable(GL_TEXTURE_2D);
        h->texture_on = 0;
        texture = qd_texture_record{};
        transparent = 0;
        qd_gl_colour_material(h, &n, 1.0f, highlight);
        current = n;
        ++i;
        break;
      case GM_TEXTURE_INFO:
      case GM_TEXTURE_REF: {
        const bool reference = n.kind == GM_TEXTURE_REF;
        // A reference needs its colour node right after it; without one the walk stops.
        if (reference && i + 1 >= count) {
          i = count;
          break;
        }
        // An info node carries its id in the attribute's low byte; a reference node carries an int
        // id in the bytes of x.
        int id = n.attr & 0xFF;
        if (reference) std::memcpy(&id, &n.x, sizeof id);
        const gm_node &colour = reference ? nodes[i + 1] : n;
        qd_texture_record bound = {};
        qd_gl_bind_texture(h, id, &colour, 1.0f, &bound, highlight);
        // A texture node with a colour becomes the colour that a later transparency material is
        // built on.
        if (colour.x > kNoColour) current = colourOf(colour);
        texture = bound.id > 0 ? bound : qd_texture_record{};
        transparent = 0;
        i += reference ? 2 : 1;
        break;
      }
      case GM_MATERIAL:
        if (n.attr == 6) {
          if (pass == 1) {
            // Pass 1 rebuilds the material from the current colour with the transparency as
            // diffuse alpha.
            qd_gl_colour_material(h, &current, clampAlpha(n.x), highlight);
          } else {
            *has_transparent = 1;
          }
          transparent = 1;
        } else {
          qd_gl_material_node(h, &n);
        }
        ++i;
        break;
      case GM_SURFACE: {
        // A count that wholeCount rejects gives -1 and fails the rows and columns checks below.
        Surface s = {n.attr, wholeCount(n.x), wholeCount(n.y), &n};
        const long long size = surfaceNodes(s);
        if (transparent != pass || s.type < 1 || s.type > 6 || s.rows < 0 || s.columns < 0 ||
            size > count - i) {
          ++i;  // not this pass (or not whole): its nodes are passed one by one
          break;
        }
        FaceDrawer drawer(h, &texture);
        if (s.type <= 2) {
          drawer.grid(s);
        } else if (s.type <= 4) {
          drawer.flatGrid(s, subdivision);
        } else {
          drawer.fan(s);
        }
        i += static_cast<int>(size);
        break;
      }
      case GM_POLY_START:
        *has_lines = 1;
        ++i;
        break;
      case GM_ELLIPSE:
        *has_lines = 1;
        i += 4;
        break;
      case GM_CIRCLE:
        *has_lines = 1;
        i += 3;
        break;
      default:
        ++i;
        break;
    }
  }
  // Texturing is left off, so the lines drawn after the faces are never textured.
  gl->Disable(GL_TEXTURE_2D);
  h->texture_on = 0;
}
