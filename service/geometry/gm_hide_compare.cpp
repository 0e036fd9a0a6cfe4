// Hidden-line comparison of a context with a shadow model: the walk over
// the faces, and per face the walk over every polyline segment and curve
// point list, with the rim shortcuts for circles behind discs and rings.
#include <cmath>

#include "gm_hide.h"
#include "gm_hide_internal.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_node_io.h"
#include "gm_settings_state.h"
#include "gm_shadow.h"

namespace {

// Head attribute that curve() writes when a curve is only partly visible. The result stage
// rebuilds only curves whose head carries this value from their point lists; it keeps all other
// curves whole.
const short kPartlyHidden = -97;
const short kInvisible = GM_LT_INVISIBLE;

// What is known of one end point against the current face.
struct End {
  // These are cache flags: side() and position() compute their value at most once per End. An End
  // handed on from one segment to the next (a = b) therefore keeps its side and position.
  bool hasSide = false, hasPos = false;
  // pos and the two element indices come from gm_nodepoly_point_position_xy. alongBorder reads pos
  // == 1 together with a shared element as lying on the face outline.
  int side = 0, pos = 0, primary = 0, secondary = 0;
};

// Holds the state for comparing the working model with one shadow face. f and n give the face
// plane, boxMin and boxMax its box, and v and count its vertex list. visible and changed collect
// results over the whole walk, and gm_hide_context_face turns them into the context status.
struct FaceWalk {
  gm_hide_context *c;
  short flags;
  gm_point f;
  gm_vector n;
  gm_point boxMin, boxMax;
  const gm_node *v;
  int count;
  // Taken from GM_SHADOW_IN_PLANE. It changes untouched() so that points lying in the plane can be
  // hidden, and it is passed on to gm_hide_segment_face.
  bool inPlane;
  bool visible = false, changed = false;

  void side(End &e, const gm_node &p) {
    if (!e.hasSide) e.side = gmHideSide(gmNodePoint(p), f, n);
    e.hasSide = true;
  }
  void position(End &e, const gm_node &p) {
    if (e.hasPos) return;
    e.hasPos = true;
    e.primary = e.secondary = 0;
    const gm_point q = gmNodePoint(p);
    // A face with fewer than three vertices has no polygon to test against, so pos stays 0 and
    // both element indices stay 0.
    e.pos = count < 3 ? 0 : gm_nodepoly_point_position_xy(&q, v, count, &e.primary, &e.secondary);
  }
  bool behind(int s) const { return s < 0; }
  // Rejects a segment only when both ends lie beyond the same x or y edge of the face box. A
  // segment that crosses past the box diagonally still gets the full test, and z is not checked
  // here.
  bool outsideBox(const gm_node &a, const gm_node &b) const {
    return (a.x > boxMax.x && b.x > boxMax.x) || (a.x < boxMin.x && b.x < boxMin.x) ||
           (a.y > boxMax.y && b.y > boxMax.y) || (a.y < boxMin.y && b.y < boxMin.y);
  }
  // Example: with inPlane false, sides 0 and 1 leave the segment untouched. With inPlane true the
  // same pair is compared, because only side 1 counts as clear.
  bool untouched(const End &a, const End &b) const {
    return inPlane ? (a.side == 1 && b.side == 1) : (a.side >= 0 && b.side >= 0);
  }
  // A secondary of 0 never matches. Ends that carry only primaries therefore share an element only
  // when their primaries are equal.
  static bool sameElement(const End &a, const End &b) {
    if (a.primary == b.primary) return true;
    if (a.secondary && (a.secondary == b.primary || a.secondary == b.secondary)) return true;
    if (b.secondary && (b.secondary == a.primary || b.secondary == a.secondary)) return true;
    return false;
  }
  static bool alongBorder(const End &a, const End &b) {
    return a.side < 0 && b.side < 0 && a.pos == 1 && b.pos == 1 && sameElement(a, b);
  }

  // One segment from node i to node i + 1 (types already checked). Answers
  // the number of nodes inserted between them; `visibleHere` is set when a
  // visible part is kept. border: mark pieces along the outline (polylines).
  int segment(int i, End &a, End &b, bool border, bool &visibleHere, bool &marked);
  int polyline(int i);
  int curve(int i);
  int rimShortcut(int i, bool &handled);
};

// Reads node i + 1, so the caller must make sure i + 1 < m.count. The cheap side and box tests run
// first, and positions are computed only for segments that pass them.
int FaceWalk::segment(int i, End &a, End &b, bool border, bool &visibleHere, bool &marked) {
  gm_model &m = c->model;
  side(a, m.nodes[i]);
  side(b, m.nodes[i + 1]);
  if (untouched(a, b) || outsideBox(m.nodes[i], m.nodes[i + 1])) {
    visibleHere = true;
    return 0;
  }
  position(a, m.nodes[i]);
  position(b, m.nodes[i + 1]);
  if (border && alongBorder(a, b)) {
    m.nodes[i].attr = GM_LT_INVISIBLE;
    marked = true;
    return 0;
  }
  const short t = m.nodes[i].attr;
  // Hidden pieces of type GM_LT_HIDE_INVISIBLE become invisible. Every other type takes the
  // context's hidden line type.
  const short h = t == GM_LT_HIDE_INVISIBLE ? kInvisible : c->hidden_linetype;
  // start is a copy, so gm_hide_segment_face and the outline checks can change its attribute
  // before it is written back to node i. splits receives at most two split points.
  gm_node start = m.nodes[i], splits[2];
  int result = 0;
  const int ns = gm_hide_segment_face(c, &start, &m.nodes[i + 1], a.side, b.side, a.pos, b.pos, &f,
                                      &n, v, count, inPlane ? 1 : 0, h, &result, splits);
  // Refines the outline only when the segment was split and hidden pieces are drawn at all. It
  // also needs two splits or an end on the outline. Each sub-piece that runs along the outline
  // then becomes invisible instead of hidden.
  if (border && ns > 0 && c->hidden_linetype != GM_LT_INVISIBLE &&
      (ns == 2 || a.pos == 1 || b.pos == 1)) {
    End s1, s2;
    side(s1, splits[0]);
    position(s1, splits[0]);
    if (alongBorder(a, s1)) start.attr = GM_LT_INVISIBLE;
    if (ns == 2) {
      side(s2, splits[1]);
      position(s2, splits[1]);
      // The piece between the two splits and the last piece are checked only when b and the first
      // split both lie behind the plane and on the outline.
      if (b.side < 0 && s1.side < 0 && b.pos == 1 && s1.pos == 1) {
        if (alongBorder(s1, s2)) splits[0].attr = GM_LT_INVISIBLE;
        if (alongBorder(s2, b)) splits[1].attr = GM_LT_INVISIBLE;
      }
    }
  }
  m.nodes[i].attr = start.attr;
  int inserted = 0;
  // A split point with the same attribute as the piece before it changes nothing, so it is not
  // inserted. Example: start is hidden and the splits come back hidden, then visible; only the
  // visible split is inserted, so inserted = 1.
  short before = start.attr;
  for (int k = 0; k < ns; ++k) {
    if (splits[k].attr == before) continue;
    before = splits[k].attr;
    // Each split goes in after node i and after the splits already inserted. The count returned
    // tells the caller how far the old node i + 1 has moved.
    gm_model_insert_node(&m, i + 1 + inserted, &splits[k]);
    ++inserted;
  }
  if (result > 0) marked = true;
  if (result < 2) visibleHere = true;
  return inserted;
}

// Answers the index after the polyline's end node. When a node of another kind ends the walk, that
// node is not consumed, and its index is answered.
int FaceWalk::polyline(int i) {
  gm_model &m = c->model;
  End a;
  while (i < m.count) {
    const gm_node &s = m.nodes[i];
    if (s.kind == GM_POLY_END) return i + 1;
    if (s.kind != GM_POLY_START && s.kind != GM_POLY_POINT && s.kind != GM_SPLIT_POINT) return i;
    // A start or point at the last index has no following node to form a segment with.
    if (i + 1 >= m.count) return i + 1;
    End b;
    // A piece that is not compared breaks the chain, so the next segment's first end starts with
    // nothing cached.
    if (!gmHideCompared(c, s.attr)) {
      a = End();
      ++i;
      continue;
    }
    bool vis = false, marked = false;
    const int inserted = segment(i, a, b, true, vis, marked);
    visible = visible || vis;
    changed = changed || marked;
    // Stepping over the inserted splits lands on the old node i + 1. b was computed for that node,
    // so it is reused as the next a.
    i += 1 + inserted;
    a = b;
  }
  return i;
}

// Rim shortcuts of a circle or round ellipse against a disc or ring face;
// handled is set when one applied (the point list is then not compared).
int FaceWalk::rimShortcut(int i, bool &handled) {
  handled = false;
  gm_model &m = c->model;
  const gm_settings &k = gmSettings();
  // With two arcs, the first and the last vertex each give a rim radius. With one arc only the
  // first vertex does. With none, no shortcut applies.
  const int rims = (flags & GM_SHADOW_TWO_ARCS) ? 2 : (flags & GM_SHADOW_ARC) ? 1 : 0;
  if (rims == 0 || count < 1) return 0;
  const bool circle = m.nodes[i].kind == GM_CIRCLE;
  double r2;
  if (circle) {
    // For a circle the radius is the x of node i + 2. An ellipse qualifies only when its ratio
    // lies in [0.999, 1.001); its radius is then the length of the axis vector.
    r2 = m.nodes[i + 2].x * m.nodes[i + 2].x;
  } else {
    const double ratio = m.nodes[i + 3].z;
    if (ratio < 0.999 || ratio >= 1.001) return 0;
    const gm_node &a = m.nodes[i + 2];
    r2 = a.x * a.x + a.y * a.y + a.z * a.z;
  }
  auto d2 = [&](const gm_node &p) {
    return (p.x - f.x) * (p.x - f.x) + (p.y - f.y) * (p.y - f.y) + (p.z - f.z) * (p.z - f.z);
  };
  // These are squared distances from the face point to the first and last vertex. With one rim rD2
  // is 0, so the outside test below can only fire beyond rB2.
  const double rB2 = d2(v[0]), rD2 = rims == 2 ? d2(v[count - 1]) : 0.0;
  const gm_point C = gmNodePoint(m.nodes[i]);
  const gm_vector cn = gmNodePoint(m.nodes[i + 1]);
  const bool wholeRim = (flags & GM_SHADOW_FULL_CIRCLE) != 0;
  gm_node &head = m.nodes[i];
  auto stays = [&]() {
    visible = true;
    handled = true;
  };
  auto becomes = [&](short t) {
    head.attr = t;
    changed = true;
    handled = true;
  };
  // The first shortcut applies to a whole-rim face when the face normal and the curve normal both
  // lie within equAngleCos of the z axis. The curve centre must also lie within equPoint of the
  // face's normal line, and its z must be below the face point's z plus equPoint.
  if (wholeRim && C.z < f.z + k.equPoint && std::fabs(n.z) > k.equAngleCos &&
      std::fabs(cn.z) > k.equAngleCos && gm_distance_p_line(&C, &f, &n) < k.equPoint) {
    const bool rim =
        std::fabs(r2 - rB2) < k.equPoint2 || (rims == 2 && std::fabs(r2 - rD2) < k.equPoint2);
    const bool coplanar = std::fabs(C.z - f.z) <= k.planeSide;
    const bool outside = r2 < rD2 - k.equPoint2 || r2 > rB2 + k.equPoint2;
    // When the curve is not coplanar with the face, a curve outside the radii stays visible.
    // Inside the radii, a curve on a rim becomes invisible and any other becomes hidden. Example:
    // rB2 = 100, rD2 = 25 and r2 = 49 give the hidden line type.
    if (!coplanar) {
      if (outside)
        stays();
      else
        becomes(rim ? kInvisible : c->hidden_linetype);
    } else if (rim || !inPlane) {
      stays();
    } else if (outside) {
      stays();
    } else {
      becomes(c->hidden_linetype);
    }
    return 0;
  }
  // The second shortcut needs the centre at the face point and the two normals parallel; z is not
  // checked. When neither branch below applies, handled stays false and the point list is compared
  // as usual.
  const double fc2 =
      (f.x - C.x) * (f.x - C.x) + (f.y - C.y) * (f.y - C.y) + (f.z - C.z) * (f.z - C.z);
  if (fc2 <= k.equPoint2 && std::fabs(cn.x * n.x + cn.y * n.y + cn.z * n.z) > k.equAngleCos) {
    const bool rim =
        std::fabs(r2 - rB2) <= k.equPoint2 || (rims == 2 && std::fabs(r2 - rD2) <= k.equPoint2);
    if (rim)
      stays();
    else if (inPlane && wholeRim && rD2 < r2 && r2 < rB2)
      becomes(c->hidden_linetype);
  }
  return 0;
}

// The run is the head plus two data nodes for a circle or three for an ellipse. splitCurves
// appended the split-point list behind it, and the list ends on the point whose attr is 0.
int FaceWalk::curve(int i) {
  gm_model &m = c->model;
  const int run = m.nodes[i].kind == GM_CIRCLE ? 3 : 4;
  if (i + run > m.count) return m.count;
  const short t = m.nodes[i].attr;
  int list = i + run;
  // For a curve type that is not compared, every split point directly after the run is deleted.
  if (!gmHideCompared(c, t)) {
    while (list < m.count && m.nodes[list].kind == GM_SPLIT_POINT) gm_model_delete_node(&m, list);
    return list;
  }
  bool handled = false;
  rimShortcut(i, handled);
  int k = list;
  auto lastPoint = [&](int q) { return m.nodes[q].attr == 0; };
  // When a shortcut applied, the walk skips the whole list, including its final point.
  if (handled) {
    while (k < m.count && m.nodes[k].kind == GM_SPLIT_POINT && !lastPoint(k)) ++k;
    return k < m.count && m.nodes[k].kind == GM_SPLIT_POINT ? k + 1 : k;
  }
  bool anyVisible = false, anyMarked = false, anySkipped = false;
  End a;
  // Each segment pairs two consecutive split points. The walk stops on the list's final point,
  // because no segment starts there.
  while (k + 1 < m.count && m.nodes[k].kind == GM_SPLIT_POINT && !lastPoint(k) &&
         m.nodes[k + 1].kind == GM_SPLIT_POINT) {
    End b;
    if (!gmHideCompared(c, m.nodes[k].attr)) {
      anySkipped = true;
      a = End();
      ++k;
      continue;
    }
    bool vis = false, marked = false;
    const int inserted = segment(k, a, b, false, vis, marked);
    anyVisible = anyVisible || vis;
    anyMarked = anyMarked || marked;
    k += 1 + inserted;
    a = b;
  }
  // Steps over the list's final point, so the answer lies after the list.
  if (k < m.count && m.nodes[k].kind == GM_SPLIT_POINT) ++k;
  visible = visible || anyVisible;
  changed = changed || anyMarked;
  // The head changes only when some piece was hidden or skipped. If any piece stayed visible, the
  // head becomes kPartlyHidden. Otherwise it takes the hidden or invisible type, chosen as in
  // segment().
  if (anyMarked || anySkipped) {
    if (anyVisible)
      m.nodes[i].attr = kPartlyHidden;
    else
      m.nodes[i].attr = t == GM_LT_HIDE_INVISIBLE ? kInvisible : c->hidden_linetype;
  }
  return k;
}

}  // namespace

void gm_hide_context_face(gm_hide_context *context, short flags, const gm_point *point,
                          const gm_vector *normal, const gm_point *box_min, const gm_point *box_max,
                          const gm_node *vertices, int n) {
  // A null input pointer returns without touching the status. The vertices pointer itself is not
  // checked.
  if (!context || !point || !normal || !box_min || !box_max) return;
  FaceWalk w{context,  flags,    *point,
             *normal,  *box_min, *box_max,
             vertices, n,        (flags & GM_SHADOW_IN_PLANE) != 0};
  gm_model &m = context->model;
  // Fewer than two nodes can hold no segment, so the status is set to 2, just as when nothing is
  // visible.
  if (m.count < 2) {
    context->status = 2;
    return;
  }
  int i = 0;
  while (i < m.count - 1) {
    const short kind = m.nodes[i].kind;
    if (kind == GM_POLY_START)
      i = w.polyline(i);
    else if (kind == GM_ELLIPSE || kind == GM_CIRCLE)
      i = w.curve(i);
    else
      ++i;
  }
  // When no compared segment was found visible against this face, the status becomes 2. Otherwise
  // a change raises status 0 to 1 and never overwrites a nonzero status.
  if (!w.visible)
    context->status = 2;
  else if (w.changed && context->status == 0)
    context->status = 1;
}

int gm_edgepic_hide_cmp(gm_hide_context *context, const gm_model *shadow) {
  if (!context) return -1;
  // A null context answers -1. A null shadow answers the current status unchanged.
  if (!shadow) return context->status;
  short owner = 0;
  int i = 0;
  const gm_hide_context &c = *context;
  while (i < shadow->count) {
    // Status 2 or -1 ends the walk early; faces after that point are not compared.
    if (c.status == 2 || c.status == -1) return c.status;
    while (i < shadow->count && shadow->nodes[i].kind != GM_SHADOW_POINT) {
      // An owner marker sets the owner for the faces that follow it. When owner_id is nonzero,
      // faces of either owner id are skipped.
      if (shadow->nodes[i].kind == GM_OWNER_MARKER) owner = shadow->nodes[i].attr;
      ++i;
    }
    if (i >= shadow->count) break;
    if (c.owner_id != 0 && (owner == c.owner_id || owner == c.second_owner_id)) {
      ++i;
      continue;
    }
    // A face needs its point, normal, two box nodes and at least one vertex. With fewer than seven
    // nodes left, the walk ends.
    if (shadow->count - i < 7) break;
    const gm_node *face = shadow->nodes + i;
    // face[4] is taken as the first vertex without a check. Further nodes are counted while their
    // kind is GM_SHADOW_VERTEX.
    int nv = 1;
    while (i + 4 + nv < shadow->count && face[4 + nv].kind == GM_SHADOW_VERTEX) ++nv;
    const gm_point f = gmNodePoint(face[0]), fn = gmNodePoint(face[1]);
    const gm_point lo = gmNodePoint(face[2]), hi = gmNodePoint(face[3]);
    // Requires overlap with the picture box in x and y, and the face box's top z must not be below
    // the picture's lowest z. A face that fails is still stepped over by its full length.
    if (hi.x >= c.box_min.x && c.box_max.x >= lo.x && hi.y >= c.box_min.y && c.box_max.y >= lo.y &&
        hi.z >= c.box_min.z)
      gm_hide_context_face(context, face[0].attr, &f, &fn, &lo, &hi, face + 4, nv);
    i += 4 + nv;
  }
  return c.status;
}
