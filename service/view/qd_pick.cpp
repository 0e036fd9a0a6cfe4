// Picking: the object under a point of the view, the objects in or across
// the window-selection rectangle, and a snap point offered to the host.
// Pictures are in view coordinates (x, y in the view plane, z towards the
// eye); hits are handed out in world coordinates.
#include <cmath>
#include <vector>

#include "gm_lines.h"
#include "gm_plan_polygon.h"
#include "qd_gl.h"
#include "qd_paint.h"
#include "qd_seams.h"
#include "qd_zoom_internal.h"

namespace {

// Node kinds in a picture. A polyline runs from a 1001 node to the next 1003 and a face from 2001
// to 2003. 1041 starts a five-node text line and 1970 a four-node bitmap reference.
enum { kPolylineFirst = 1001, kPolylineLast = 1003, kFaceFirst = 2001, kFaceLast = 2003,
       kTextLine = 1041, kBitmapReference = 1970 };
// Records with the 0x40 flag are always skipped by window selection, and by picking unless
// pick_all is set. 135 is the host callback code for a snap point. 6 is the search distance used
// while picking one.
enum { kIncludeFlag = 0x40, kHostSnapPoint = 135, kGripAperture = 6 };

// The table that picking, id lookup and window selection all read.
qd_object_table &active(qd_handle_type *h) { return h->tables[h->active_table]; }


// The segment attribute that picking and window selection pass over besides
// invisible edges: hidden edges, unless the view shows hidden lines.
int ignoredAttribute(const qd_handle_type *h) {
  // When hidden lines are shown, -1 stands for no further attribute, so only invisible edges are
  // passed over.
  return h->hiddenline_attribute == QD_LINE_HIDDEN ? -1 : QD_LINE_HIDDEN;
}

bool visible(const qd_handle_type *h, short attribute) {
  return attribute != QD_LINE_INVISIBLE && attribute != ignoredAttribute(h);
}

// Row i of view_cs gives world component i as its fourth column plus the first three columns
// weighted by the view x, y and z.
gm_point viewToWorld(const qd_handle_type *h, const gm_point &v) {
  gm_point w;
  double *out[3] = {&w.x, &w.y, &w.z};
  for (int i = 0; i < 3; ++i) {
    *out[i] = h->view_cs.m[i][3] + v.x * h->view_cs.m[i][0] + v.y * h->view_cs.m[i][1] +
              v.z * h->view_cs.m[i][2];
  }
  return w;
}

gm_point nodePoint(const gm_node &n) { return gm_point{n.x, n.y, n.z}; }

// The end of one figure (polyline or face) that starts at first.
int figureEnd(const gm_model &m, int first, short lastKind) {
  // Stops at the first node of lastKind from first on, or at the model's last node when none
  // follows, so an unclosed figure runs to the end.
  int i = first;
  while (i + 1 < m.count && m.nodes[i].kind != lastKind) ++i;
  return i;
}

// Works in the view plane only. A segment shorter than r / 4 on both axes counts as a point: a
// pick within r of either end hits it and gives the end with the larger z, the one nearer the eye.
// Otherwise the pick must lie less than r from the line and nearer than the segment's length to
// both ends. The hit is the foot of the perpendicular, with z interpolated. Example: a (0, 0), b
// (10, 0), r 1 and p (5, 0.5) hit at (5, 0), while p (11, 0) lies 11 from a and misses.
bool segmentHit(const gm_point &p, const gm_point &a, const gm_point &b, double r, gm_point *at) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (std::fabs(dx) < r / 4 && std::fabs(dy) < r / 4) {
    if (std::hypot(p.x - b.x, p.y - b.y) >= r && std::hypot(p.x - a.x, p.y - a.y) >= r) {
      return false;
    }
    *at = a.z > b.z ? a : b;
    return true;
  }
  const double length = std::hypot(dx, dy);
  const double across = std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
  if (across >= r) return false;
  if (length <= std::hypot(p.x - b.x, p.y - b.y) || length <= std::hypot(p.x - a.x, p.y - a.y)) {
    return false;
  }
  const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (length * length);
  *at = gm_point{a.x + t * dx, a.y + t * dy, a.z + t * (b.z - a.z)};
  return true;
}

// Where the view ray through p meets the plane of the face's first three
// nodes (its first node's depth when they span no plane).
gm_point facePoint(const gm_point &p, const gm_node *n) {
  // c is the plane's normal, and solving c · (q - n0) = 0 for q's z at the pick's x and y gives
  // the depth. A near-zero c.z means the plane is edge-on to the view.
  const gm_vector u = {n[1].x - n[0].x, n[1].y - n[0].y, n[1].z - n[0].z};
  const gm_vector v = {n[2].x - n[0].x, n[2].y - n[0].y, n[2].z - n[0].z};
  const gm_vector c = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  if (std::fabs(c.z) < 1e-12) return gm_point{p.x, p.y, n[0].z};
  const double z = n[0].z - (c.x * (p.x - n[0].x) + c.y * (p.y - n[0].y)) / c.z;
  return gm_point{p.x, p.y, z};
}

// The box of a text line or a bitmap reference at i (view plane); false
// when the picture lacks its nodes or the node is neither.
bool boxAt(const gm_model &m, int i, gm_point corner[4], int *last) {
  const short kind = m.nodes[i].kind;
  // last is the box's final node, so callers step past all its nodes.
  if (kind == kTextLine && i + 4 < m.count) {
    qd_textline_box(&m, i, corner, nullptr);
    *last = i + 4;
    return true;
  }
  if (kind == kBitmapReference && i + 3 < m.count) {
    qd_bitmap_ref_box(&m, i, corner);
    *last = i + 3;
    return true;
  }
  return false;
}

// The first hit in node order wins, and r is the aperture in view-plane units. A polyline segment
// takes the attribute of its first node. A face needs three or more nodes and is hit through its
// area, not its edges, and only a positive inside result counts. Text and bitmap boxes give the
// pick point at their first node's depth.
bool pictureHit(const qd_handle_type *h, const gm_model &m, const gm_point &p, gm_point *at) {
  const double r = h->pick_aperture_world;
  for (int i = 0; i < m.count; ++i) {
    const short kind = m.nodes[i].kind;
    if (kind == kPolylineFirst) {
      const int end = figureEnd(m, i, kPolylineLast);
      for (int j = i; j < end; ++j) {
        if (!visible(h, m.nodes[j].attr)) continue;
        if (segmentHit(p, nodePoint(m.nodes[j]), nodePoint(m.nodes[j + 1]), r, at)) return true;
      }
      i = end;
    } else if (kind == kFaceFirst) {
      const int end = figureEnd(m, i, kFaceLast);
      const int n = end - i + 1;
      if (n >= 3) {
        std::vector<gm_point> corners;
        for (int j = i; j <= end; ++j) corners.push_back(nodePoint(m.nodes[j]));
        if (gm_poly_point_inside_xy(&p, corners.data(), n) > 0) {
          *at = facePoint(p, &m.nodes[i]);
          return true;
        }
      }
      i = end;
    } else {
      gm_point corner[4];
      int last = i;
      // A node that starts no figure or box is stepped over on its own.
      if (!boxAt(m, i, corner, &last)) continue;
      if (gm_poly_point_inside_xy(&p, corner, 4) > 0) {
        *at = gm_point{p.x, p.y, m.nodes[i].z};
        return true;
      }
      i = last;
    }
  }
  return false;
}

// The visible segments of a picture (polylines, and faces with their
// closing edge) and the sides of its text and bitmap boxes.
std::vector<std::pair<gm_point, gm_point>> visibleSegments(const qd_handle_type *h,
                                                           const gm_model &m) {
  // A face's closing edge, from its last node back to its first, uses the last node's attribute.
  // Boxes always give all four sides, whatever their attributes.
  std::vector<std::pair<gm_point, gm_point>> out;
  for (int i = 0; i < m.count; ++i) {
    const short kind = m.nodes[i].kind;
    gm_point corner[4];
    int last = i;
    if (boxAt(m, i, corner, &last)) {
      for (int k = 0; k < 4; ++k) out.emplace_back(corner[k], corner[(k + 1) % 4]);
      i = last;
      continue;
    }
    if (kind != kPolylineFirst && kind != kFaceFirst) continue;
    const bool face = kind == kFaceFirst;
    const int end = figureEnd(m, i, face ? kFaceLast : kPolylineLast);
    for (int j = i; j < end; ++j) {
      if (visible(h, m.nodes[j].attr)) {
        out.emplace_back(nodePoint(m.nodes[j]), nodePoint(m.nodes[j + 1]));
      }
    }
    if (face && end > i && visible(h, m.nodes[end].attr)) {
      out.emplace_back(nodePoint(m.nodes[end]), nodePoint(m.nodes[i]));
    }
    i = end;
  }
  return out;
}

// The test is inclusive, and the two corners may come in either order.
bool insideBox(const gm_point &p, double x1, double y1, double x2, double y2) {
  return p.x >= std::fmin(x1, x2) && p.x <= std::fmax(x1, x2) && p.y >= std::fmin(y1, y2) &&
         p.y <= std::fmax(y1, y2);
}

// Needs at least one visible segment, so a face whose edges are all hidden or invisible is never
// selected. In crossing mode, any segment meeting a side of the window (the intersection call
// giving 0) selects at once. Otherwise, or when nothing crosses, every segment's ends must lie in
// the box spanned by opposite corners 0 and 2.
bool selectedByWindow(const qd_handle_type *h, const gm_model &m, const gm_point corner[4],
                      bool crossing) {
  const auto segments = visibleSegments(h, m);
  if (segments.empty()) return false;
  if (crossing) {
    for (const auto &s : segments) {
      for (int k = 0; k < 4; ++k) {
        gm_point x;
        if (gm_lineseg_intersection_xy(&s.first, &s.second, &corner[k], &corner[(k + 1) % 4],
                                       &x) == 0) {
          return true;
        }
      }
    }
  }
  for (const auto &s : segments) {
    if (!insideBox(s.first, corner[0].x, corner[0].y, corner[2].x, corner[2].y) ||
        !insideBox(s.second, corner[0].x, corner[0].y, corner[2].x, corner[2].y)) {
      return false;
    }
  }
  return true;
}

// The face picture: an OpenGL frame in selection mode at the point.
int glPick(qd_handle_type *h, double x, double y, int option, int pick_all,
           qd_object_record *record) {
  // Returns -1 without the GL pick function, a window or a device context, or when the GL context
  // cannot be made current. The DC is released on every later path. option 1 and a non-zero
  // pick_all become the request's two flags, and only a frame result of 1 leads to a lookup of
  // picked_id.
  if (!qd_fnc_on(h, QD_FNC_GL_PICK) || !h->window) return -1;
  HDC dc = GetDC(h->window);
  if (!dc) return -1;
  if (qd_gl_make_current(h, dc) != 0) {
    ReleaseDC(h->window, dc);
    return -1;
  }
  qd_gl_pick_request pick = {x, y, static_cast<short>(option == 1),
                             static_cast<short>(pick_all != 0), 0};
  const int found = qd_gl_render_frame(h, &pick, 0);
  qd_gl_release_current();
  ReleaseDC(h->window, dc);
  return found == 1 ? qd_find_object_by_id(h, pick.picked_id, record) : -1;
}

}  // namespace

// Uses n[0] as the insertion point, n[1]'s x and y as the direction, n[2] as the height vector and
// n[4]'s attribute as the alignment bits. Centre shifts the box back by half the width and right
// by all of it. Top, middle and bottom shift it down by the height, half of it or nothing, and no
// vertical bit shifts it by a fifth. Example: insertion (0, 0), direction (4, 0), height 1, centre
// and middle give corners from (-2, -0.5) to (2, 0.5).
int qd_textline_box(const gm_model *m, int i, gm_point corner[4], const double *width) {
  const gm_node *n = m->nodes + i;
  gm_vector d = {n[1].x, n[1].y, 0.0};
  const double length = std::hypot(d.x, d.y);
  const double w = width ? *width : length;
  const double height = std::sqrt(n[2].x * n[2].x + n[2].y * n[2].y + n[2].z * n[2].z);
  // A zero direction stays zero, and so does the up direction, so all four corners fall on the
  // insertion point.
  if (length > 0) d = gm_vector{d.x / length, d.y / length, 0.0};
  int a = n[4].attr;
  // qd_text_make_readable gets both the direction and the attribute bits by pointer.
  if (a & QD_TEXT_READABLE) qd_text_make_readable(&d, &a);
  // Up is the direction turned a right angle in the view plane.
  const double ux = -d.y, uy = d.x;
  const double along = (a & QD_TEXT_CENTRE) ? -w / 2 : (a & QD_TEXT_RIGHT) ? -w : 0.0;
  const double across = (a & QD_TEXT_TOP)      ? -height
                        : (a & QD_TEXT_MIDDLE) ? -height / 2
                        : (a & QD_TEXT_BOTTOM) ? 0.0
                                               : -height / 5;
  const double cx = n[0].x + along * d.x + across * ux, cy = n[0].y + along * d.y + across * uy;
  corner[0] = gm_point{cx, cy, n[0].z};
  corner[1] = gm_point{cx + w * d.x, cy + w * d.y, n[0].z};
  corner[2] = gm_point{cx + w * d.x + height * ux, cy + w * d.y + height * uy, n[0].z};
  corner[3] = gm_point{cx + height * ux, cy + height * uy, n[0].z};
  return 0;
}

// n[1] is the first corner and n[2], n[3] are the x and y edge vectors. Unlike the text box, whose
// corners all take n[0]'s z, these corners keep the depth the vectors give.
int qd_bitmap_ref_box(const gm_model *m, int i, gm_point corner[4]) {
  const gm_node *n = m->nodes + i;
  const gm_point c = {n[1].x, n[1].y, n[1].z};
  const gm_vector x = {n[2].x, n[2].y, n[2].z}, y = {n[3].x, n[3].y, n[3].z};
  corner[0] = c;
  corner[1] = gm_point{c.x + x.x, c.y + x.y, c.z + x.z};
  corner[2] = gm_point{c.x + x.x + y.x, c.y + x.y + y.y, c.z + x.z + y.z};
  corner[3] = gm_point{c.x + y.x, c.y + y.y, c.z + y.z};
  return 0;
}

// The pick is taken at depth 0. hit is written even on a miss, as the origin.
int qd_object_hit(qd_handle_type *h, const qd_object_record *record, double x, double y,
                  gm_point *hit) {
  gm_point at = {};
  const bool found = pictureHit(h, record->picture, gm_point{x, y, 0.0}, &at);
  if (hit) *hit = found ? viewToWorld(h, at) : gm_point{0.0, 0.0, 0.0};
  return found ? 1 : 0;
}

// Searches from the end, so with duplicate ids the newest record is returned.
int qd_find_object_by_id(qd_handle_type *h, int id, qd_object_record *record) {
  qd_object_table &t = active(h);
  for (int i = t.count - 1; i >= 0; --i) {
    if (t.records[i].id != id) continue;
    if (record) *record = t.records[i];
    return i;
  }
  return -1;
}

// In picture mode 1 the answer comes from the OpenGL pick and hit stays at the origin. Otherwise
// records are tried from newest to oldest, and the first whose picture is hit wins.
int qd_pick_object(qd_handle_type *h, double x, double y, int option, int pick_all,
                   qd_object_record *record, gm_point *hit) {
  if (hit) *hit = gm_point{0.0, 0.0, 0.0};
  if (h->picture_mode == 1) return glPick(h, x, y, option, pick_all, record);
  qd_object_table &t = active(h);
  for (int i = t.count - 1; i >= 0; --i) {
    const qd_object_record &r = t.records[i];
    if ((r.flags & kIncludeFlag) && !pick_all) continue;
    if (qd_object_hit(h, &r, x, y, hit)) {
      if (record) *record = r;
      return i;
    }
  }
  return -1;
}

// The corners run (x1, y1), (x1, y2), (x2, y2), (x2, y1), so corners 0 and 2 are opposite. Always
// returns 0.
int qd_select_by_window(qd_handle_type *h) {
  const int *r = h->drag.select_rect;
  double x1, y1, x2, y2;
  qd_pixel_to_view(h, r[0], r[1], &x1, &y1);
  qd_pixel_to_view(h, r[2], r[3], &x2, &y2);
  const gm_point corner[4] = {{x1, y1, 0.0}, {x1, y2, 0.0}, {x2, y2, 0.0}, {x2, y1, 0.0}};
  // Inside-only selection needs QD_FNC_BAND_INSIDE and a drag from left to right. A drag from
  // pixel x 10 to 200 takes whole objects only, while one from 200 to 10 also takes crossing ones.
  const bool crossing = !(qd_fnc_on(h, QD_FNC_BAND_INSIDE) && r[0] < r[2]);
  qd_object_table &t = active(h);
  for (int i = 0; i < t.count; ++i) {
    const qd_object_record &rec = t.records[i];
    if (rec.flags & kIncludeFlag) continue;
    if (selectedByWindow(h, rec.picture, corner, crossing)) qd_select_object(h, i, 1);
  }
  return 0;
}

// The search distance is narrowed for this one search and restored before any return, and only a
// search over all points is made. The point found is kept in last_picked even without a host
// callback. The result is 1 only when the host answers code 135 with a positive number.
int qd_pick_snap_point(qd_handle_type *h, int x, int y) {
  const int saved = h->osnap.search_distance;
  h->osnap.search_distance = kGripAperture;
  gm_point point = {};
  int id = 0, index = -1;
  const int found = h->osnap.on ? qd_osnap_nearest(h, x, y, &point, &id, &index, 0) : 0;
  h->osnap.search_distance = saved;
  if (!found) return 0;
  h->last_picked = point;
  const int answer =
      h->host_callback ? h->host_callback(h, kHostSnapPoint, static_cast<uintptr_t>(id), 0) : 0;
  return answer > 0 ? 1 : 0;
}

// Returns 0 without searching when object snap is off.
int qd_grip_hit(qd_handle_type *h, int x, int y) {
  return h->osnap.on ? qd_pick_snap_point(h, x, y) : 0;
}
