// Hidden-line removal, last stage: polylines cut into visible and hidden
// pieces with a gap between them, short pieces dropped, partly hidden
// curves rebuilt as elliptic arcs from their point lists.
#include <cmath>
#include <new>
#include <vector>

#include "gm_hide.h"
#include "gm_lines.h"
#include "gm_model.h"
#include "gm_node_io.h"
#include "gm_picture.h"
#include "gm_settings_state.h"
#include "gm_vector.h"

namespace {

const short kPartlyHidden = -97;

struct Stage {
  gm_hide_context *c;
  gm_model &m;
  double L;  // gap + minimum length
  double tol;
  bool gapped() const { return c->gap > tol; }
  bool hiddenType(int t) const { return t == c->hidden_linetype || t == GM_LT_INVISIBLE; }
};

double distance(const gm_node &a, const gm_node &b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  const double s = dx * dx + dy * dy + dz * dz;
  return s <= 1e-10 ? 0.0 : std::sqrt(s);
}

void setKind(gm_node &n, int kind, int attr) {
  n.kind = static_cast<short>(kind);
  n.attr = static_cast<short>(attr);
}

// A visible piece from v meets the hidden piece starting at split point j.
// Answers the index of the next node to look at; v receives the node that
// precedes it.
int visibleMeetsHidden(Stage &s, int &v, int j) {
  gm_model &m = s.m;
  if (distance(m.nodes[v], m.nodes[j]) >= s.L) {
    if (!s.gapped()) {
      m.nodes[j].kind = GM_POLY_POINT;
      v = j;
      return j + 1;
    }
    gm_point p;
    const gm_point from = gmNodePoint(m.nodes[j]), to = gmNodePoint(m.nodes[v]);
    gm_point_move_p(&p, &from, &to, s.c->gap);
    m.nodes[j].kind = GM_POLY_START;
    gm_node end;
    gm_node_init(&end, GM_POLY_END, 0, p.x, p.y, p.z);
    gm_model_insert_node(&m, j, &end);
    v = j + 1;
    return j + 2;
  }
  // Too short to keep: the piece from v to j goes.
  if (m.nodes[v].kind == GM_POLY_START) {
    gm_model_delete_node(&m, v);
    m.nodes[v].kind = GM_POLY_START;
    return v + 1;
  }
  m.nodes[v].kind = GM_POLY_END;
  m.nodes[j].kind = GM_POLY_START;
  v = j;
  return j + 1;
}

// A hidden piece meets the visible piece starting at split point j. Answers
// the next index, or -1 when the polyline ended here (after j).
int hiddenMeetsVisible(Stage &s, int &v, int j, short &T) {
  gm_model &m = s.m;
  if (j + 1 >= m.count) {
    m.nodes[j].kind = GM_POLY_POINT;
    T = m.nodes[j].attr;
    v = j;
    return j + 1;
  }
  const double d = distance(m.nodes[j], m.nodes[j + 1]);
  const short a = m.nodes[j].attr;
  if (d >= s.L) {
    if (!s.gapped()) {
      m.nodes[j].kind = GM_POLY_POINT;
      T = a;
      v = j;
      return j + 1;
    }
    gm_point p;
    const gm_point from = gmNodePoint(m.nodes[j]), to = gmNodePoint(m.nodes[j + 1]);
    gm_point_move_p(&p, &from, &to, s.c->gap);
    setKind(m.nodes[j], GM_POLY_END, 0);
    gm_node start;
    gm_node_init(&start, GM_POLY_START, a, p.x, p.y, p.z);
    gm_model_insert_node(&m, j + 1, &start);
    T = a;
    v = j + 1;
    return j + 2;
  }
  setKind(m.nodes[j], GM_POLY_END, 0);
  if (m.nodes[j + 1].kind == GM_POLY_END) {
    gm_model_delete_node(&m, j + 1);
    return -1;
  }
  m.nodes[j + 1].kind = GM_POLY_START;
  T = m.nodes[j + 1].attr;
  v = j + 1;
  return j + 2;
}

// The polyline whose start is at i; answers the index after it.
int polyline(Stage &s, int i) {
  gm_model &m = s.m;
  short T = m.nodes[i].attr;
  int v = i, j = i + 1;
  while (j < m.count) {
    gm_node &n = m.nodes[j];
    if (n.kind == GM_SPLIT_POINT) {
      if (n.attr == T) {
        gm_model_delete_node(&m, j);
      } else if (s.hiddenType(n.attr) && !s.hiddenType(T)) {
        const short a = n.attr;
        j = visibleMeetsHidden(s, v, j);
        T = a;
      } else if (s.hiddenType(T) && !s.hiddenType(n.attr)) {
        const int next = hiddenMeetsVisible(s, v, j, T);
        if (next < 0) return j + 1;
        j = next;
      } else {
        n.kind = GM_POLY_POINT;
        T = n.attr;
        v = j++;
      }
      continue;
    }
    if (n.kind == GM_POLY_POINT) {
      T = n.attr;
      v = j++;
      continue;
    }
    return n.kind == GM_POLY_END ? j + 1 : j;
  }
  return j;
}

// Number of split points after the run that starts at `list`.
int pointListLength(const gm_model &m, int list) {
  int k = list;
  while (k < m.count && m.nodes[k].kind == GM_SPLIT_POINT) {
    ++k;
    if (m.nodes[k - 1].attr == 0) break;
  }
  return k - list;
}

struct Arc {
  short type;
  double J, I;
};

// Rebuilds the curve at i from its point list; answers the index after the
// emitted arcs.
int rebuildCurve(Stage &s, int i) {
  gm_model &m = s.m;
  const bool circle = m.nodes[i].kind == GM_CIRCLE;
  const int run = circle ? 3 : 4;
  if (i + run > m.count) return m.count;
  const int list = i + run, n = pointListLength(m, list);
  const gm_point C = gmNodePoint(m.nodes[i]);
  const gm_vector normal = gmNodePoint(m.nodes[i + 1]);
  gm_vector a;
  double r, ratio;
  if (circle) {
    r = std::fmax(m.nodes[i + 2].x, 0.1);
    ratio = 1.0;
    a = n > 0 ? gm_vector{m.nodes[list].x - C.x, m.nodes[list].y - C.y, m.nodes[list].z - C.z}
              : gm_vector{r, 0, 0};
  } else {
    a = gmNodePoint(m.nodes[i + 2]);
    const double a2 = a.x * a.x + a.y * a.y + a.z * a.z;
    r = a2 < 1e-8 ? 0.1 : std::sqrt(a2);
    ratio = m.nodes[i + 3].z;
  }
  gm_vector b;
  gm_vector_crossproduct(&normal, &a, &b);
  gm_vector_normalize(&b);
  auto angle = [&](int k) {
    const gm_node &p = m.nodes[list + k];
    const gm_vector d = {p.x - C.x, p.y - C.y, p.z - C.z};
    const double f = gm_vector_angle(&d, &a);
    return gm_vector_angle(&d, &b) > GM_HALF_PI ? GM_2PI - f : f;
  };
  const double gapAngle = s.c->gap / r, minAngle = s.c->min_length / r;

  // Runs of one line type along the list, each with its shortened angles.
  std::vector<Arc> arcs;
  int k = 0;
  while (k < n - 1) {
    const short type = m.nodes[list + k].attr;
    int e = k + 1;
    while (e < n - 1 && m.nodes[list + e].attr == type) ++e;
    Arc arc = {type, angle(k), angle(e)};
    while (arc.I < arc.J) arc.I += GM_2PI;
    if (type != s.c->hidden_linetype && type != GM_LT_INVISIBLE) {
      if (circle || k != 0) arc.J += gapAngle;
      if (circle || e != n - 1) arc.I -= gapAngle;
    }
    arcs.push_back(arc);
    k = e;
  }

  gm_model emitted = {};
  auto emit = [&](const Arc &arc) {
    if (arc.type == GM_LT_INVISIBLE || arc.I - arc.J <= minAngle) return;
    gm_ellipse_ex(&emitted, arc.type, &C, &normal, &a, arc.J, arc.I, ratio, 0);
  };
  if (!circle || arcs.size() < 2) {
    for (const Arc &arc : arcs) emit(arc);
  } else {
    const Arc &first = arcs.front(), &last = arcs.back();
    for (size_t q = 1; q + 1 < arcs.size(); ++q) emit(arcs[q]);
    if (last.type == first.type) {
      Arc joined = {last.type, last.J, first.I};
      while (joined.I < joined.J) joined.I += GM_2PI;
      emit(joined);
    } else {
      emit(last);
      emit(Arc{first.type, 0.0, first.I});
    }
  }
  for (int q = 0; q < run + n; ++q) gm_model_delete_node(&m, i);
  for (int q = 0; q < emitted.count; ++q) gm_model_insert_node(&m, i + q, &emitted.nodes[q]);
  const int next = i + emitted.count;
  gm_model_release(&emitted);
  return next;
}

// A curve that stays whole loses the split points behind its run.
int keepCurve(gm_model &m, int i) {
  const int run = m.nodes[i].kind == GM_CIRCLE ? 3 : 4;
  if (i + run > m.count) return m.count;
  const int n = pointListLength(m, i + run);
  for (int q = 0; q < n; ++q) gm_model_delete_node(&m, i + run);
  return i + run;
}

}  // namespace

void gm_hide_context_result(gm_hide_context *context) {
  if (!context) return;
  Stage s = {context, context->model, context->gap + context->min_length, gmSettings().equPoint};
  gm_model &m = context->model;
  int i = 0;
  while (i < m.count) {
    const gm_node &n = m.nodes[i];
    if (n.kind == GM_OWNER_MARKER) {
      gm_model_delete_node(&m, i);
    } else if (n.kind == GM_POLY_START) {
      i = polyline(s, i);
    } else if (n.kind == GM_ELLIPSE || n.kind == GM_CIRCLE) {
      try {
        i = n.attr == kPartlyHidden ? rebuildCurve(s, i) : keepCurve(m, i);
      } catch (const std::bad_alloc &) {
        i = keepCurve(m, i);  // no room to rebuild: the curve stays whole
      }
    } else {
      ++i;
    }
  }
}
