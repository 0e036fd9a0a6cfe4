// Whole-model transforms: one walk over the nodes, each node treated by its
// role in the kernel's node catalogue (gm_nodekind.h).
#include "gm_transform.h"

#include "gm_cs.h"
#include "gm_nodekind.h"
#include "gm_node_io.h"
#include "gm_picture.h"
#include "gm_primitive_dispatch.h"
#include "gm_vector.h"

namespace {

const int kEllipseRun = 4;
const int kCircleRun = 3;
enum { kInto = 0, kOutOf = 1 };

bool isShadowKind(int kind) { return kind >= GM_SHADOW_POINT && kind <= GM_SHADOW_VERTEX; }

// The catalogue's role, with occluder faces left alone: only gm_model_move
// touches them.
GmNodeRole roleOutsideShadows(int kind) {
  return isShadowKind(kind) ? GM_ROLE_VALUE : gmNodeRole(kind);
}

bool runFits(const gm_model &m, int i, int length) { return i + length <= m.count; }

// Into or out of a system: points, directions and whole curve runs.
typedef int (*GmPointTransform)(const gm_point *, const gm_cs *, gm_point *);

void transCs(gm_model *model, const gm_cs *cs, int direction) {
  if (!model || !cs) return;
  const bool into = direction == kInto;
  const GmPointTransform point = into ? gm_point_trans_to_cs : gm_point_trans_from_cs;
  const GmPointTransform vector = into ? gm_vector_trans_to_cs : gm_vector_trans_from_cs;
  for (int i = 0; i < model->count;) {
    gm_node &n = model->nodes[i];
    if (n.kind == GM_ELLIPSE || n.kind == GM_CIRCLE) {
      const int length = n.kind == GM_ELLIPSE ? kEllipseRun : kCircleRun;
      if (runFits(*model, i, length)) {
        if (n.kind == GM_ELLIPSE)
          gm_ellipse_trans_cs(cs, direction, &n);
        else
          gm_circle_trans_cs(cs, direction, &n);
      }
      i += length;
      continue;
    }
    const GmNodeRole role = roleOutsideShadows(n.kind);
    if (role == GM_ROLE_POINT || role == GM_ROLE_DIRECTION) {
      gm_point p = gmNodePoint(n);
      (role == GM_ROLE_POINT ? point : vector)(&p, cs, &p);
      gmSetNodePoint(n, p);
    }
    ++i;
  }
}

// Mirror rules.
gm_point mirrorPoint(const gm_point &p, const gm_point &P, const gm_vector &n) {
  const gm_vector d = {p.x - P.x, p.y - P.y, p.z - P.z};
  const double s = 2 * gm_vector_dotproduct(&d, &n);
  return gm_point{p.x - s * n.x, p.y - s * n.y, p.z - s * n.z};
}

// v - 2 (v . n) n, as the mirror of P + v less P.
gm_vector mirrorVector(const gm_vector &v, const gm_point &P, const gm_vector &n) {
  const gm_point tip = {P.x + v.x, P.y + v.y, P.z + v.z};
  const gm_point m = mirrorPoint(tip, P, n);
  return gm_vector{m.x - P.x, m.y - P.y, m.z - P.z};
}

// Normals that must stay consistent with the mirrored in-plane vectors of
// their run: reflected, then reversed.
bool isRunNormal(int kind) {
  return kind == GM_ELLIPSE_NORMAL || kind == 2022 || kind == 2032 || kind == 2042 || kind == 2062;
}

const int kArcFaceNormal = 2042;

void mirrorNode(gm_model *model, int i, const gm_point &P, const gm_vector &n) {
  gm_node &node = model->nodes[i];
  const gm_point p = gmNodePoint(node);
  if (isRunNormal(node.kind)) {
    gm_vector v = mirrorVector(p, P, n);
    gmSetNodePoint(node, gm_vector{-v.x, -v.y, -v.z});
    if (node.kind == kArcFaceNormal && i > 0) {
      // The arc face's two edge attributes change sides with it.
      const short a = node.attr;
      node.attr = model->nodes[i - 1].attr;
      model->nodes[i - 1].attr = a;
    }
    return;
  }
  if (node.kind == GM_ELLIPSE || node.kind == GM_CIRCLE) {
    gmSetNodePoint(node, mirrorPoint(p, P, n));
    return;
  }
  if (node.kind == GM_ELLIPSE_AXIS || node.kind == GM_CIRCLE_NORMAL) {
    gmSetNodePoint(node, mirrorVector(p, P, n));
    return;
  }
  switch (roleOutsideShadows(node.kind)) {
    case GM_ROLE_POINT:
      gmSetNodePoint(node, mirrorPoint(p, P, n));
      break;
    case GM_ROLE_DIRECTION:
      gmSetNodePoint(node, mirrorVector(p, P, n));
      break;
    default:
      break;
  }
}

// Scale: nodes scaled one by one are the positions and directions outside
// primitive runs, and the points of polyarc faces (which have no routine).
const int kPolyarcFirst = 2051, kPolyarcLast = 2054;

bool scaledNodeByNode(int kind) {
  if (isShadowKind(kind) || kind == GM_SELFHIDE_MODE) return false;
  if (gmNodeIsPrimitive(kind) && !(kind >= kPolyarcFirst && kind <= kPolyarcLast)) return false;
  const GmNodeRole r = gmNodeRole(kind);
  return r == GM_ROLE_POINT || r == GM_ROLE_DIRECTION;
}

// The routine and run length of a header the scale builder hands over whole.
bool scaleRoutine(int kind, int *length, GmScaleOp *op) {
  if (kind == GM_ELLIPSE || kind == GM_CIRCLE) {
    *length = kind == GM_ELLIPSE ? kEllipseRun : kCircleRun;
    *op = nullptr;
    return true;
  }
  const GmPrimitiveOps *ops = gmFindPrimitive(kind);
  if (!ops || !ops->scale || ops->run_length < 1) return false;
  *length = ops->run_length;
  *op = ops->scale;
  return true;
}

}  // namespace

int gm_model_trans_to_cs(gm_model *model, const gm_cs *cs) {
  transCs(model, cs, kInto);
  return 0;
}

int gm_model_trans_from_cs(gm_model *model, const gm_cs *cs) {
  transCs(model, cs, kOutOf);
  return 0;
}

int gm_model_move(gm_model *model, double dx, double dy, double dz) {
  if (!model) return 0;
  for (int i = 0; i < model->count; ++i) {
    gm_node &n = model->nodes[i];
    if (n.kind == GM_ELLIPSE || n.kind == GM_CIRCLE || gmNodeRole(n.kind) == GM_ROLE_POINT) {
      n.x += dx;
      n.y += dy;
      n.z += dz;
    }
  }
  return 0;
}

int gm_model_mirror(gm_model *model, const gm_point *point, const gm_vector *normal) {
  if (!model || !point || !normal) return 0;
  gm_vector n = *normal;
  gm_vector_set_len(&n, 1.0);
  for (int i = 0; i < model->count; ++i) mirrorNode(model, i, *point, n);
  return 0;
}

int gm_model_scale(gm_model *model, double sx, double sy, double sz) {
  if (!model) return 0;
  gm_cs S;
  gm_cs_identity(&S);
  S.m[0][0] = sx;
  S.m[1][1] = sy;
  S.m[2][2] = sz;
  for (int i = 0; i < model->count;) {
    gm_node &n = model->nodes[i];
    int length = 1;
    GmScaleOp op = nullptr;
    if (scaleRoutine(n.kind, &length, &op)) {
      if (runFits(*model, i, length)) {
        if (op)
          op(&S, &n);
        else if (n.kind == GM_ELLIPSE)
          gm_ellipse_trans_cs(&S, kOutOf, &n);
        else
          gm_circle_trans_cs(&S, kOutOf, &n);
      }
      i += length;
      continue;
    }
    if (scaledNodeByNode(n.kind)) {
      n.x *= sx;
      n.y *= sy;
      n.z *= sz;
    }
    ++i;
  }
  return 0;
}
