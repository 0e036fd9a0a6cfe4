// The extents of a view after a regeneration: the objects' box and the
// extents box in view coordinates (zoom and scroll bars), the world box, its
// centre and the picture radius (the face picture's projection and lights).
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "gm_cs.h"
#include "gm_dimtext.h"
#include "gm_edge_convert.h"
#include "gm_model.h"
#include "gm_polypoints.h"
#include "gm_settings.h"
#include "gm_transform.h"
#include "qd_regen.h"
#include "qd_regen_seams.h"

namespace {

// Half size of the ±1000 cube used as the world box when no picture has a measured node.
const double kNoPictureBox = 1000.0;
const double kMinRadius = 1.0;
const double kMinRadiusSquare = 1e-10;
// In qd_face_picture_radius a largest square below this is returned without the square root; the
// caller clamps it to kMinRadius anyway.
const double kMinFaceSquare = 1e-8;
// Ellipses are sampled at a step of pi/12 into a buffer of kEllipsePoints; circles always give
// kCirclePoints samples.
const double kEllipseStep = 3.14159265358979 / 12.0;
const int kEllipsePoints = 65;
const int kCirclePoints = 24;
// The attr of a poly start node that marks a dimension line.
const short kDimensionLine = 95;
// Estimated text width: 0.6 times characters times height, e.g. 10 characters at height 2.5 give
// 15.
const double kDimensionWidthShare = 0.6;
const int kDimensionTextChars = 100;
const double kEmpty = 1e300;

void storeBox(double *box, const gm_point &min, const gm_point &max) {
  box[0] = min.x;
  box[1] = min.y;
  box[2] = min.z;
  box[3] = max.x;
  box[4] = max.y;
  box[5] = max.z;
}

// The kernel's box of a model; false when it has no measured node.
bool modelBox(const gm_model *m, gm_point *min, gm_point *max) {
  *min = gm_point{kEmpty, kEmpty, kEmpty};
  *max = gm_point{-kEmpty, -kEmpty, -kEmpty};
  // The box is preset inverted, so if the kernel finds no node, min.x stays 1e300 above max.x at
  // -1e300 and the function answers false.
  gm_model_get_bounding_box(m, min, max);
  return min->x <= max->x;
}

gm_point pointOf(const gm_node &n) { return gm_point{n.x, n.y, n.z}; }

// Extends the box by the text of the dimension line from node i.
void dimensionTextBox(qd_handle_type *h, const gm_model *m, int i, gm_point *min, gm_point *max,
                      int *first) {
  const double height = h->dimension_font.height;
  const gm_point p1 = pointOf(m->nodes[i]), p2 = pointOf(m->nodes[i + 1]);
  // The dimension flags come from the attr of the second node.
  const short flags = m->nodes[i + 1].attr;
  // Zero-filled, so the text is terminated and wcslen gives 0 when qd_dimension_text writes
  // nothing.
  wchar_t text[kDimensionTextChars + 1] = {};
  int index = i;
  qd_dimension_text(h, m, &index, &p1, &p2, flags, text);
  const double width = kDimensionWidthShare * std::wcslen(text) * height;
  // Without a positive arrow length the arrow is half the text height.
  const double arrow = h->arrow_length > 0.0 ? h->arrow_length : height / 2.0;
  const gm_vector normal = {0.0, 0.0, 1.0};
  gm_dimtext layout;
  // A non-zero answer from the layout leaves the box unchanged.
  if (gm_locate_dimtext(&p1, &p2, &normal, height, width, arrow, flags, gm_equpoint_tolerance(),
                        nullptr, &layout) != 0) {
    return;
  }
  gm_point c1, c2, c3, c4;
  gm_get_text_corners(&layout.text_pos, &layout.text_dir, &layout.text_normal, layout.text_width,
                      layout.text_height, layout.align, &c1, &c2, &c3, &c4);
  // Only the text position, both endpoints and corner c4 extend the box.
  const gm_point points[] = {layout.text_pos, p2, p1, c4};
  for (const gm_point &p : points) qd_extend_box(h, &p, min, max, first);
}

// Keeps the largest squared distance; the square root is taken once at the end.
void measure(double *largest, bool *measured, const gm_point &centre, const gm_point &p) {
  const double dx = p.x - centre.x, dy = p.y - centre.y, dz = p.z - centre.z;
  *largest = std::max(*largest, dx * dx + dy * dy + dz * dz);
  *measured = true;
}

}  // namespace

// The first point sets both corners; afterwards each axis widens on its own, e.g. (1,5,0) then
// (3,2,0) give min (1,2,0) and max (3,5,0).
void qd_extend_box(qd_handle_type *, const gm_point *p, gm_point *min, gm_point *max, int *first) {
  if (*first) {
    *min = *max = *p;
    *first = 0;
    return;
  }
  min->x = std::min(min->x, p->x);
  min->y = std::min(min->y, p->y);
  min->z = std::min(min->z, p->z);
  max->x = std::max(max->x, p->x);
  max->y = std::max(max->y, p->y);
  max->z = std::max(max->z, p->z);
}

void qd_limits_view_box(qd_handle_type *h, gm_point *min, gm_point *max) {
  int first = 1;
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of corner choose max or min for x, y and z: corner 5 (binary 101) reads
    // limits[3], limits[1] and limits[5].
    const gm_point p = {h->limits[(corner & 1) ? 3 : 0], h->limits[(corner & 2) ? 4 : 1],
                        h->limits[(corner & 4) ? 5 : 2]};
    gm_point v = p;
    // In plan view the limits corners are used unchanged.
    if (!h->plan_view) gm_point_trans_to_cs(&p, &h->view_cs, &v);
    qd_extend_box(h, &v, min, max, &first);
  }
}

void qd_picture_view_box(qd_handle_type *h, const gm_model *picture, gm_point *min,
                         gm_point *max, int *first) {
  gm_point bmin, bmax;
  if (modelBox(picture, &bmin, &bmax)) {
    qd_extend_box(h, &bmin, min, max, first);
    qd_extend_box(h, &bmax, min, max, first);
  }
  // Dimension texts count only with a defined font; the negated test also rejects a NaN height.
  if (!h->dimension_font.defined || !(h->dimension_font.height > 0.0f)) return;
  // Stops one node early because each match reads node i+1.
  for (int i = 0; i + 1 < picture->count; ++i) {
    const gm_node &n = picture->nodes[i];
    if (n.kind == GM_POLY_START && n.attr == kDimensionLine &&
        picture->nodes[i + 1].kind == GM_POLY_END) {
      dimensionTextBox(h, picture, i, min, max, first);
    }
  }
}

void qd_compute_view_extents(qd_handle_type *h) {
  int first = 1;
  gm_point min = {}, max = {};
  for (qd_object_table &t : h->tables) {
    for (int i = 0; i < t.count; ++i) {
      const gm_model &picture = t.records[i].picture;
      if (picture.count == 0) continue;
      // Face pictures are in world coordinates, so a view-coordinate copy is measured to keep all
      // boxes in view coordinates.
      if (h->picture_mode == 1) {
        gm_model copy = {};
        gm_model_append_model(&copy, &picture);
        gm_model_trans_to_cs(&copy, &h->view_cs);
        qd_picture_view_box(h, &copy, &min, &max, &first);
        gm_model_release(&copy);
      } else {
        qd_picture_view_box(h, &picture, &min, &max, &first);
      }
    }
  }
  gm_point lmin, lmax;
  qd_limits_view_box(h, &lmin, &lmax);
  const bool objects = first == 0;
  // picture_extents is the objects' box, or the limits box when no picture has a node.
  if (!objects) {
    min = lmin;
    max = lmax;
  }
  storeBox(h->picture_extents, min, max);
  // drawing_extents is the union of the objects' box and the limits box.
  if (objects) {
    qd_extend_box(h, &lmin, &min, &max, &first);
    qd_extend_box(h, &lmax, &min, &max, &first);
  }
  storeBox(h->drawing_extents, min, max);
}

void qd_compute_world_extents(qd_handle_type *h) {
  int first = 1;
  gm_point min = {}, max = {};
  for (qd_object_table &t : h->tables) {
    for (int i = 0; i < t.count; ++i) {
      gm_point bmin, bmax;
      if (t.records[i].picture.count == 0 || !modelBox(&t.records[i].picture, &bmin, &bmax)) {
        continue;
      }
      qd_extend_box(h, &bmin, &min, &max, &first);
      qd_extend_box(h, &bmax, &min, &max, &first);
    }
  }
  // With no measured picture the world box is the ±1000 cube.
  if (first) {
    min = gm_point{-kNoPictureBox, -kNoPictureBox, -kNoPictureBox};
    max = gm_point{kNoPictureBox, kNoPictureBox, kNoPictureBox};
  } else if (h->picture_mode != 1) {
    // Line pictures are in view coordinates: both corners go back as they
    // come out, unsorted.
    gm_point wmin, wmax;
    gm_point_trans_from_cs(&min, &h->view_cs, &wmin);
    gm_point_trans_from_cs(&max, &h->view_cs, &wmax);
    min = wmin;
    max = wmax;
  }
  storeBox(h->picture_box, min, max);
  const gm_point centre = {(min.x + max.x) / 2.0, (min.y + max.y) / 2.0, (min.z + max.z) / 2.0};
  h->picture_centre = centre;
  double radius;
  // Face pictures measure the nodes themselves; line pictures take half the box diagonal, e.g. box
  // (0,0,0)-(6,8,0) gives centre (3,4,0) and radius 5.
  if (h->picture_mode == 1) {
    radius = qd_face_picture_radius(h, &centre);
  } else {
    const double dx = max.x - centre.x, dy = max.y - centre.y, dz = max.z - centre.z;
    const double square = dx * dx + dy * dy + dz * dz;
    radius = square > kMinRadiusSquare ? std::sqrt(square) : 0.0;
  }
  // The radius is never below 1; the -1 that qd_face_picture_radius answers with no node also
  // becomes 1.
  h->picture_radius = radius < kMinRadius ? kMinRadius : radius;
}

double qd_face_picture_radius(qd_handle_type *h, const gm_point *centre) {
  double largest = 0.0;
  bool measured = false;
  gm_point points[kEllipsePoints];
  for (qd_object_table &t : h->tables) {
    for (int r = 0; r < t.count; ++r) {
      const gm_model &m = t.records[r].picture;
      for (int i = 0; i < m.count; ++i) {
        const gm_node &n = m.nodes[i];
        // Poly nodes (kinds GM_POLY_START through GM_POLY_END) and surface points are measured
        // directly; ellipses and circles are sampled.
        if ((n.kind >= GM_POLY_START && n.kind <= GM_POLY_END) || n.kind == GM_SURFACE_POINT) {
          measure(&largest, &measured, *centre, pointOf(n));
        } else if (n.kind == GM_ELLIPSE && i + 3 < m.count) {
          const gm_point c = pointOf(n);
          const gm_vector normal = pointOf(m.nodes[i + 1]), major = pointOf(m.nodes[i + 2]);
          const gm_node &a = m.nodes[i + 3];
          const int count = gm_poly_ellipse_nmax(&c, &normal, &major, a.x, a.y, a.z, kEllipseStep,
                                                 points, kEllipsePoints);
          for (int k = 0; k < count; ++k) measure(&largest, &measured, *centre, points[k]);
        } else if (n.kind == GM_CIRCLE && i + 2 < m.count) {
          const gm_point c = pointOf(n);
          const gm_vector normal = pointOf(m.nodes[i + 1]);
          // The circle's radius is the x of node i+2.
          gm_poly_circle(&c, m.nodes[i + 2].x, &normal, nullptr, points, kCirclePoints);
          for (int k = 0; k < kCirclePoints; ++k) measure(&largest, &measured, *centre, points[k]);
        }
      }
    }
  }
  // -1 signals that no node was measured; callers must not take it as a radius.
  if (!measured) return -1.0;
  return largest < kMinFaceSquare ? largest : std::sqrt(largest);
}
