// Picture building: every visible object's geometry wrapped in its flag
// nodes, the copies position vectors ask for, and the pictures of attached
// objects gathered into their bases where copies need them.
#include <cmath>

#include "gm_model.h"
#include "gm_transform.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_position_vector.h"
#include "qm_skin.h"
#include "qm_update.h"

namespace {

// Replication bits set on the object a position vector copies. A vector whose copy_pass is 0 sets
// kReplicateOwn, and its copies are made right after geometry is built. Any other copy_pass sets
// kReplicateGathered, and those copies wait until attached pictures have been merged in
// gatherPictures.
enum { kReplicateOwn = 1, kReplicateGathered = 2 };
const double kMinStepAngle = 0.1;  // degrees

// Callers cast only objects whose type is QM_TYPE_POSITION_VECTOR.
qm_position_vector* asVector(qm_object* o) { return reinterpret_cast<qm_position_vector*>(o); }

// These kinds duplicate the anchor's own picture. Every other kind acts on its target instead.
bool copiesAnchor(short kind) {
  return kind == QM_PV_COPY || kind == QM_PV_COPIES || kind == QM_PV_MIRROR;
}

void appendHiddenLineNode(const pemlox_datatype* m, gm_model* target) {
  // A hidden_line_mode of 0 gives node value 2, 1 gives 1, and any other mode gives 0. The node is
  // appended to target before any object picture, so it leads the built model.
  const short value = m->hidden_line_mode == 0 ? 2 : m->hidden_line_mode == 1 ? 1 : 0;
  gm_node n;
  gm_node_init(&n, 2620, value, 0, 0, -1);
  gm_model_append_node(target, &n);
}

// Marks members, anchors' counters and replication wishes; answers the
// replication bits that were set.
int markObjects(pemlox_datatype* m) {
  int any = 0;
  for (qm_object* o = m->objects; o; o = o->next) {
    // Skins and solids mark their members with 1 before any geometry is built, so buildGeometry
    // leaves those members' pictures empty.
    if (o->type == QM_TYPE_SKIN || o->type == QM_TYPE_SOLID) qm_mark_members(o, 1);
    if (o->type != QM_TYPE_POSITION_VECTOR) continue;
    qm_position_vector* v = asVector(o);
    const unsigned char mark = v->copy_pass == 0 ? kReplicateOwn : kReplicateGathered;
    if (!copiesAnchor(v->kind)) {
      // Non-copy vectors count the objects still to be gathered into their anchor, capped at 127.
      // A vector whose anchor is its own target adds nothing. gatherPictures waits for this count
      // to reach zero.
      if (v->anchor && v->anchor != v->target && v->anchor->pending < 127) ++v->anchor->pending;
      // Of the non-copy kinds only a turned vector replicates, and it marks its target rather than
      // its anchor.
      if (v->kind == QM_PV_TURNED && v->target) {
        v->target->replication |= mark;
        any |= mark;
      }
    } else if (v->anchor) {
      v->anchor->replication |= mark;
      any |= mark;
    }
  }
  return any;
}

void buildGeometry(pemlox_datatype* m) {
  for (qm_object* o = m->objects; o; o = o->next) {
    if (o->type == QM_TYPE_POSITION_VECTOR || o->type == QM_TYPE_COORDINATE_PLANE) continue;
    // Every picture except those of vectors and planes is emptied first, so skipped members,
    // points, coordinate systems and suppressed objects end with no nodes.
    gm_model_reset(&o->picture);
    if (o->member_mark || o->type == QM_TYPE_POINT || o->type == QM_TYPE_COORDINATE_SYSTEM ||
        o->suppressed)
      continue;
    // A nonzero result means flag nodes were opened, and they must be closed after the geometry so
    // the run is wrapped.
    const int opened = qm_open_picture_flags(o, &o->picture);
    qm_build_object_geometry(o, &o->picture, m);  // a failing build is ignored
    if (opened) qm_close_picture_flags(&o->picture);
    // A member drawn by a built skin or solid draws invisibly for the next one.
    if (o->type == QM_TYPE_SKIN || o->type == QM_TYPE_SOLID) qm_mark_members(o, 2);
  }
}

// Each round moves the working copy by offset again, so copy i is shifted i times. For example,
// offset (10,0,0) with 3 copies appends copies at +10, +20 and +30 after the original. Zero or
// negative copies append nothing.
void appendCopies(qm_object* o, const gm_model& copy, const qm_position_vector* v) {
  gm_model moved = {};
  gm_model_append_model(&moved, &copy);
  for (int i = 1; i <= v->copies; ++i) {
    gm_model_move(&moved, v->offset.x, v->offset.y, v->offset.z);
    gm_model_append_model(&o->picture, &moved);
  }
  gm_model_release(&moved);
}

// Mirrors across the plane through the anchor's reference point anchor_index, with the offset
// direction as normal, then shifts like plain copies. When the offset does not normalize, the
// copies are appended unmirrored.
void appendMirrored(qm_object* o, const gm_model& copy, const qm_position_vector* v) {
  gm_model mirrored = {};
  gm_model_append_model(&mirrored, &copy);
  gm_point p;
  qm_get_refpoint(o, v->anchor_index, &p);
  gm_vector normal = v->offset;
  if (gm_vector_normalize(&normal) == 0) gm_model_mirror(&mirrored, &p, &normal);
  appendCopies(o, mirrored, v);
  gm_model_release(&mirrored);
}

gm_vector cross(const gm_vector& a, const gm_vector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Copies turned about the axis through the anchor point along the vector's
// direction, step angle after step angle, right-handed.
void appendTurned(qm_object* o, const gm_model& copy, const qm_position_vector* v) {
  gm_vector a = v->direction;
  // A direction that does not normalize yields no turned copies.
  if (gm_vector_normalize(&a) != 0) return;
  gm_point base = {0, 0, 0};
  if (v->anchor) qm_get_refpoint(v->anchor, v->anchor_index, &base);
  gm_point p;
  // t is the distance of o's reference point along the axis from base, foot is the nearest axis
  // point, and r is the radial part. For example, base at the origin, a=(0,0,1) and p=(3,0,5) give
  // t=5, foot=(0,0,5) and r=(3,0,0).
  qm_get_refpoint(o, v->target_index, &p);
  const gm_vector w = {p.x - base.x, p.y - base.y, p.z - base.z};
  const double t = w.x * a.x + w.y * a.y + w.z * a.z;
  const gm_point foot = {base.x + a.x * t, base.y + a.y * t, base.z + a.z * t};
  gm_vector r = {p.x - foot.x, p.y - foot.y, p.z - foot.z};
  // When the point lies on the axis, r has no direction, so a normal to a is taken to build the
  // frame.
  if (std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z) < 1e-7) {
    gm_vector_default_normal(&a, &r);
  }
  gm_vector_normalize(&r);
  // Completes the right-handed frame (r, q, a). With r=(1,0,0) and a=(0,0,1), q=(0,1,0).
  const gm_vector q = cross(a, r);
  const double pi = std::acos(-1.0);
  for (int i = 1; i <= v->copies; ++i) {
    // Copy i sits at i steps. A step of 90 with 3 copies gives 90, 180 and 270 degrees.
    const double angle = i * v->step_angle * pi / 180;
    const double c = std::cos(angle), s = std::sin(angle);
    // Frame (r, q, a) at the foot, turned by the angle about a.
    const gm_vector r2 = {r.x * c + q.x * s, r.y * c + q.y * s, r.z * c + q.z * s};
    const gm_vector q2 = cross(a, r2);
    // Axes go in the columns and foot in the translation, so the copy turns about the axis through
    // foot rather than through the origin.
    gm_cs from = {}, to = {};
    const gm_vector f1[3] = {r, q, a}, f2[3] = {r2, q2, a};
    for (int k = 0; k < 3; ++k) {
      from.m[0][k] = f1[k].x, from.m[1][k] = f1[k].y, from.m[2][k] = f1[k].z;
      to.m[0][k] = f2[k].x, to.m[1][k] = f2[k].y, to.m[2][k] = f2[k].z;
    }
    from.m[0][3] = to.m[0][3] = foot.x;
    from.m[1][3] = to.m[1][3] = foot.y;
    from.m[2][3] = to.m[2][3] = foot.z;
    from.m[3][3] = to.m[3][3] = 1;
    gm_model turned = {};
    gm_model_append_model(&turned, &copy);
    // The copy must be taken into the unturned frame before it is placed from the turned one.
    gm_model_trans_to_cs(&turned, &from);
    gm_model_trans_from_cs(&turned, &to);
    gm_model_append_model(&o->picture, &turned);
    gm_model_release(&turned);
  }
}

void replicateObject(pemlox_datatype* m, qm_object* o, int pass) {
  gm_model copy = {};
  // This snapshot is taken before any append, so copies made by one vector are not copied again by
  // a later vector of the same pass.
  gm_model_append_model(&copy, &o->picture);
  for (qm_object* x = m->objects; x; x = x->next) {
    if (x->type != QM_TYPE_POSITION_VECTOR) continue;
    const qm_position_vector* v = asVector(x);
    // Pass 0 takes vectors with copy_pass 0, and any other pass takes the rest.
    if ((v->copy_pass != 0) != (pass != 0)) continue;
    if (copiesAnchor(v->kind) && v->anchor == o) {
      if (v->kind == QM_PV_MIRROR) {
        appendMirrored(o, copy, v);
      } else {
        appendCopies(o, copy, v);
      }
    } else if (v->kind == QM_PV_TURNED && v->target == o && v->copies > 0 &&
               std::fabs(v->step_angle) > kMinStepAngle) {
      // A turned copy needs o as target, a positive count and a step above kMinStepAngle.
      appendTurned(o, copy, v);
    }
  }
  gm_model_release(&copy);
}

// Bottom-up: an anchor is gathered only after every object placed on it.
void gatherPictures(pemlox_datatype* m) {
  for (;;) {
    // Each round takes the first non-vector object whose count is zero. Objects whose count never
    // reaches zero are never gathered.
    qm_object* o = m->objects;
    while (o && (o->type == QM_TYPE_POSITION_VECTOR || o->pending != 0)) o = o->next;
    if (!o) return;
    // Gathered replication runs before o moves into its anchor, so the copies include everything
    // already gathered into o.
    if (o->picture.count > 0 && (o->replication & kReplicateGathered)) replicateObject(m, o, 1);
    for (qm_object* x = m->objects; x; x = x->next) {
      if (x->type != QM_TYPE_POSITION_VECTOR) continue;
      qm_position_vector* v = asVector(x);
      if (v->target != o || !v->anchor || v->anchor == o) continue;
      gm_model_append_model(&v->anchor->picture, &o->picture);
      // After the first vector moves o's picture, the picture is empty. Later vectors targeting o
      // still lower their anchor's count.
      gm_model_reset(&o->picture);
      if (v->anchor->pending > 0) --v->anchor->pending;
    }
    // The value -1 keeps o from being picked again.
    o->pending = -1;
  }
}

}  // namespace

// Builds the picture in this order: store the bases, add the hidden-line node, reset counters,
// mark, build geometry, make own copies, then gather. Finally it appends each non-vector picture
// in object order and releases it. Always returns 0.
int qm_build_picture(pemlox_datatype* m, gm_model* target, int optimize, int /*reserved*/,
                     int texture_base, int bitmap_base) {
  m->texture_base = texture_base;
  m->bitmap_base = bitmap_base;
  appendHiddenLineNode(m, target);
  for (qm_object* o = m->objects; o; o = o->next) {
    // Marks and pending counts stay on the objects between calls, and placement also uses pending,
    // so they are cleared here.
    o->member_mark = 0;
    o->replication = 0;
    o->pending = 0;
  }
  const int marks = markObjects(m);
  buildGeometry(m);
  if (marks & kReplicateOwn) {
    for (qm_object* o = m->objects; o; o = o->next) {
      // Own replication requires more than one node, whereas gathered replication requires only
      // one.
      if (o->picture.count > 1 && (o->replication & kReplicateOwn)) replicateObject(m, o, 0);
    }
  }
  if (marks & kReplicateGathered) gatherPictures(m);
  for (qm_object* o = m->objects; o; o = o->next) {
    if (o->type == QM_TYPE_POSITION_VECTOR) continue;
    if (o->picture.count > 0) gm_model_append_model(target, &o->picture);
    // Pictures are released once appended, so objects hold no nodes between builds.
    gm_model_release(&o->picture);
  }
  // Clears the -1 marks left by gathering.
  for (qm_object* o = m->objects; o; o = o->next) o->pending = 0;
  if (optimize) gm_model_optimize_order(target);
  return 0;
}
