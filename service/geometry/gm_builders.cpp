// Derived-model builders: the common walk over a source model (filter
// groups, copied elements, handed-over runs) and the edge-picture, face,
// mesh, surface and DXF builders.
#include "gm_builders.h"

#include "gm_builders_internal.h"
#include "gm_curves.h"
#include "gm_edge_convert.h"
#include "gm_emitters.h"
#include "gm_model.h"
#include "gm_primitive_dispatch.h"
#include "gm_settings_state.h"

namespace {

// The five derived models. The target picks which primitive operation runs and which kinds are
// copied.
enum Target { kEdges, kFaces, kMesh, kSurface, kDxf };

// Primitives whose DXF form is their face model; the others give a mesh.
bool dxfAsFaces(int kind) {
  switch (kind) {
    case 2001:
    case 2011:
    case 2021:
    case 2031:
    case 2051:
    case 2061:
    case 2501:
    case 2601:
      return true;
    default:
      return false;
  }
}

// Kinds copied unchanged into every model but the edge picture and DXF.
bool attributeKind(int kind) {
  return kind == 1000 || (kind >= 1974 && kind <= 1989) || (kind >= 1991 && kind <= 1994);
}

void copyNode(const gm_model *src, int i, gm_model *out) {
  // out is null when only a shadow is built, so copies are then dropped.
  if (out) gm_model_append_node(out, &src->nodes[i]);
}

// Holds one walk over src for one target. Each handler takes the index by reference and must leave
// it past the nodes it consumed.
struct Builder {
  Target target;
  const gm_model *src;
  const gm_eyeinfo *eye;
  gm_model *out, *shadow;
  int flags;
  GmBuildParams p;

  // A primitive run: its operation for this target moves i past it.
  void primitive(int &i) {
    const int kind = src->nodes[i].kind;
    // A kind with no registered operations is skipped by one node.
    const GmPrimitiveOps *ops = gmFindPrimitive(kind);
    const int before = i;
    if (ops) {
      switch (target) {
        case kEdges:
          if (ops->edgepic) ops->edgepic(src, &i, eye, out, shadow, p.segments, p.step, flags);
          break;
        case kFaces:
          if (ops->facemodel) ops->facemodel(src, &i, out, p.segments, flags);
          break;
        case kMesh:
          if (ops->meshmodel) ops->meshmodel(src, &i, out, p.segments, flags);
          break;
        case kSurface:
          if (ops->surfacemodel) ops->surfacemodel(src, &i, out, p.segments, flags);
          break;
        case kDxf:
          if (dxfAsFaces(kind)) {
            // In DXF, face operations get flags 0 and mesh operations get only
            // GM_BUILD_CLOSED_MESH; the builder test sees flags 0x1224 arrive as 0x1000.
            if (ops->facemodel) ops->facemodel(src, &i, out, p.segments, 0);
          } else if (ops->meshmodel) {
            ops->meshmodel(src, &i, out, p.segments, flags & GM_BUILD_CLOSED_MESH);
          }
          break;
      }
    }
    // Forces progress when an operation fails or consumes nothing, so the walk cannot stall on one
    // node.
    if (i <= before) i = before + 1;
  }

  void curve(int &i) {
    const int start = i;
    // The curve routine starts one node past the head and gets start to find the head.
    i = start + 1;
    // Flag 0x200 asks the DXF build for curves as faces.
    const bool asFace = target == kDxf && (flags & 0x200);
    gm_curve_edgepic(src, &i, out, p.step, asFace ? 1 : 0, gmSettings().equPoint, start);
    if (i <= start) i = start + 1;
  }

  void ellipse(int &i) {
    // An ellipse needs four nodes; a shorter tail skips only its head.
    if (i > src->count - 4) {
      ++i;
      return;
    }
    const bool asFace = target == kDxf && (flags & 0x200);
    gm_ellipse_edgepic(src, &i, out, p.step, asFace ? 1 : 0, i);
  }

  // 1048 dimension: the header, the next two nodes and every 1034 after them.
  void dimension(int &i) {
    // Clamped at count, so a dimension cut short copies only the nodes present.
    int end = i + 3 < src->count ? i + 3 : src->count;
    while (end < src->count && src->nodes[end].kind == GM_WTEXT) ++end;
    for (; i < end; ++i) copyNode(src, i, out);
  }

  void mesh(int &i) {
    const int header = i++;
    // A mesh header needs three more nodes. Other targets just pass the header and walk the rest
    // as ordinary nodes.
    if (header > src->count - 4) return;
    if (target == kFaces) gm_mesh_facemodel(src, &i, out, header);
    if (target == kSurface) gm_mesh_surfacemodel(src, &i, out, header);
  }

  void step(int &i) {
    const int kind = src->nodes[i].kind;
    // In DXF, a polyline goes to its own converter, which consumes the whole run.
    if (kind == GM_POLY_START && target == kDxf) {
      const int before = i;
      gm_poly_dxfmodel(src, &i, out, (flags & 0x200) ? 1 : 0);
      if (i <= before) i = before + 1;
      return;
    }
    if (kind == GM_ELLIPSE && (target == kEdges || target == kDxf)) return ellipse(i);
    if (kind == GM_DIMENSION && target == kDxf) return dimension(i);
    // Plain nodes in 1001..1973 and colours go to every model.
    if (kind >= 1001 && kind <= 1973) return copyNode(src, i++, out);
    if (kind == GM_COLOR) return copyNode(src, i++, out);
    // Attribute kinds, such as material 1992, reach only the face, mesh and surface models. Layer
    // nodes reach only DXF, and the test checks both.
    if (attributeKind(kind)) {
      if (target != kEdges && target != kDxf) copyNode(src, i, out);
      ++i;
      return;
    }
    if (kind == GM_LAYER) {
      if (target == kDxf) copyNode(src, i, out);
      ++i;
      return;
    }
    if (kind == GM_CURVE || kind == GM_CURVE_START) {
      // A shadow-only edge build has no out, so curves are passed over.
      if (target == kEdges && !out) {
        ++i;
        return;
      }
      return curve(i);
    }
    if (kind == GM_PFACE_FIRST || (kind >= GM_PRIMITIVE_FIRST && kind <= GM_PRIMITIVE_LAST))
      return primitive(i);
    if (kind == GM_MESH_FIRST) return mesh(i);
    ++i;
  }

  void walk() {
    // An edge picture drops groups marked not-edges; the others drop groups marked not-faces. The
    // mask adds the variant bit, so with flags 0 a group marked 0x04 is dropped from both.
    const int exclusion = target == kEdges ? GM_FILTER_NOT_EDGES : GM_FILTER_NOT_FACES;
    int i = 0;
    while (i < src->count) {
      if (src->nodes[i].kind == GM_FILTER) {
        // The walk resumes after the filter that closed the group, or at count.
        i = gmBuildSkipFilter(src, i, exclusion, p.mask);
        continue;
      }
      step(i);
    }
  }
};

int build(Target target, const gm_model *src, const gm_eyeinfo *eye, gm_model *out,
          gm_model *shadow, int flags) {
  // A null or empty source builds nothing, leaves out untouched and returns 0.
  if (!src || src->count <= 0 || !src->nodes) return 0;
  Builder b{target, src, eye, out, shadow, flags, gmBuildParams(flags)};
  // Mesh and surface outputs reserve the source size plus 20 up front.
  if (target == kMesh || target == kSurface) gm_model_prealloc(out, src->count + 20);
  b.walk();
  return 0;
}

}  // namespace

GmBuildParams gmBuildParams(int flags) {
  GmBuildParams p;
  // From the builder test: flags 0 give 16 segments, 0x0C give 32, 0x110 give 48 and 0x24 give 64.
  p.segments = gmBuilderSegments(flags);
  p.step = gmBuilderStep(p.segments);
  p.mask = (flags & 0x100) ? GM_FILTER_IN_VARIANT : GM_FILTER_UNLESS_VARIANT;
  return p;
}

int gmBuildSkipFilter(const gm_model *src, int i, int exclusion, int mask) {
  // The scan starts at i itself. If the opening filter passes, the group is kept and the walk goes
  // on at i+1. Otherwise every node is skipped up to and including the next passing filter, which
  // also opens the group after it. Example in an edge build: filter 0x02 at index 0 and filter 0
  // at index 3 return 4.
  for (int k = i; k < src->count; ++k) {
    const gm_node &n = src->nodes[k];
    if (n.kind != GM_FILTER) continue;
    if (n.attr == 0 || !(n.attr & (exclusion | mask))) return k + 1;
  }
  return src->count;
}

int gm_model_create_edgepic_and_shadow(const gm_model *src, const gm_eyeinfo *eye, gm_model *edges,
                                       gm_model *shadow, int flags) {
  // Without an eye, nothing is built.
  if (!eye) return 0;
  return build(kEdges, src, eye, edges, shadow, flags);
}

int gm_model_create_edgepic(const gm_model *src, const gm_eyeinfo *eye, gm_model *edges,
                            int flags) {
  return gm_model_create_edgepic_and_shadow(src, eye, edges, nullptr, flags);
}

int gm_model_create_shadow(const gm_model *src, const gm_eyeinfo *eye, gm_model *shadow,
                           int flags) {
  return gm_model_create_edgepic_and_shadow(src, eye, nullptr, shadow, flags);
}

int gm_model_create_facemodel(const gm_model *src, gm_model *out, int flags) {
  if (!out) return 0;
  build(kFaces, src, nullptr, out, nullptr, flags);
  if (flags & 0x01) {
    // lo and hi start at zero because the box call leaves them unchanged for an empty output.
    gm_point lo = {0, 0, 0}, hi = {0, 0, 0};
    gm_model_get_bounding_box(out, &lo, &hi);
    gm_node n;
    gm_node_init(&n, GM_BBOX_MAX, 0, hi.x, hi.y, hi.z);
    // The max is inserted at 0 first, then the min, so the model starts min, max (1191, 1192 in
    // the test). The box kinds are never box points, so they do not widen later boxes.
    gm_model_insert_node(out, 0, &n);
    gm_node_init(&n, GM_BBOX_MIN, 0, lo.x, lo.y, lo.z);
    gm_model_insert_node(out, 0, &n);
  }
  // Normals are added after the box nodes are in place.
  if (flags & 0x02) gm_facemodel_add_normals(out);
  return 0;
}

int gm_model_create_meshmodel(const gm_model *src, gm_model *out, int flags) {
  if (!out) return 0;
  return build(kMesh, src, nullptr, out, nullptr, flags);
}

int gm_model_create_surfacemodel(const gm_model *src, gm_model *out, int flags) {
  if (!out) return 0;
  return build(kSurface, src, nullptr, out, nullptr, flags);
}

int gm_model_create_dxfmodel(const gm_model *src, gm_model *out, int flags) {
  if (!out) return 0;
  return build(kDxf, src, nullptr, out, nullptr, flags);
}
