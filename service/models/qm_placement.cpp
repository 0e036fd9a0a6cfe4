// Placement after evaluation: position vectors move their targets onto
// their anchors, coordinate planes pin reference points, coordinate systems
// turn what is attached to them.
#include <cmath>
#include <vector>

#include "gm_settings.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_position_vector.h"
#include "qm_reference_objects.h"
#include "qm_update.h"

namespace {

// An object pinned to a plane at reference point index. An index of -1 pins the whole object and
// is applied after the point pins.
struct Attachment {
  qm_coordinate_plane* plane;
  qm_object* object;
  short index;
};

qm_position_vector* asVector(qm_object* o) { return reinterpret_cast<qm_position_vector*>(o); }
qm_coordinate_plane* asPlane(qm_object* o) { return reinterpret_cast<qm_coordinate_plane*>(o); }

// Copy kinds leave their target where it is, and every other kind places it.
bool placesTarget(const qm_position_vector* v) {
  return v->kind != QM_PV_COPY && v->kind != QM_PV_COPIES && v->kind != QM_PV_MIRROR;
}

// pending stays within 0..127. raise and lower ignore null.
void raise(qm_object* o) {
  if (o && o->pending < 127) ++o->pending;
}
void lower(qm_object* o) {
  if (o && o->pending > 0) --o->pending;
}

// The objects being placed are marked pending by the vectors and planes
// that place them; the vectors and planes themselves carry a flag here.
struct Sources {
  std::vector<qm_object*> vectors;  // pending position vectors
  std::vector<qm_object*> planes;   // pending coordinate planes
  std::vector<Attachment> attachments;
};

// Each placing vector raises its target once and each non-null pin raises its object once. An
// object's pending is therefore the number of placements it still awaits.
Sources markSources(pemlox_datatype* m) {
  Sources s;
  for (qm_object* o = m->objects; o; o = o->next) {
    if (o->type == QM_TYPE_POSITION_VECTOR && placesTarget(asVector(o))) {
      s.vectors.push_back(o);
      raise(asVector(o)->target);
    } else if (o->type == QM_TYPE_COORDINATE_PLANE) {
      s.planes.push_back(o);
      qm_coordinate_plane* p = asPlane(o);
      for (int i = 0; i < p->pinned_count; ++i) {
        qm_object* pinned = p->pinned[i].object;
        if (!pinned) continue;
        raise(pinned);
        s.attachments.push_back({p, pinned, p->pinned[i].index});
      }
    }
  }
  return s;
}

bool contains(std::vector<qm_object*>& list, qm_object* o) {
  for (qm_object* x : list) {
    if (x == o) return true;
  }
  return false;
}
// Removes only the first occurrence.
void erase(std::vector<qm_object*>& list, qm_object* o) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == o) {
      list.erase(list.begin() + static_cast<long>(i));
      return;
    }
  }
}

// The goal is the anchor's reference point (the origin without an anchor) plus offset. SET_POINT
// moves only that reference point. Other kinds translate the whole target: goal (5,0,0) with point
// (2,1,0) gives move (3,-1,0). A target with no translate handler stays put, but its count is
// still lowered.
void applyVector(qm_position_vector* v) {
  gm_point anchorPoint = {0, 0, 0};
  if (v->anchor) qm_get_refpoint(v->anchor, v->anchor_index, &anchorPoint);
  const gm_point goal = {anchorPoint.x + v->offset.x, anchorPoint.y + v->offset.y,
                         anchorPoint.z + v->offset.z};
  if (v->kind == QM_PV_SET_POINT) {
    qm_set_refpoint(v->target, v->target_index, &goal);
  } else {
    gm_point p;
    qm_get_refpoint(v->target, v->target_index, &p);
    const gm_vector move = {goal.x - p.x, goal.y - p.y, goal.z - p.z};
    const qm_handler_set ops = qm_handler_set_of(v->target);
    if (ops.translate) ops.translate(v->target, &move);
  }
  lower(v->target);
}

gm_vector cross(const gm_vector& a, const gm_vector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const gm_vector& a, const gm_vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
gm_point along(const gm_point& p, const gm_vector& d, double t) {
  return {p.x + d.x * t, p.y + d.y * t, p.z + d.z * t};
}

struct Plane {
  gm_point point;
  gm_vector normal;
};

// The line of two planes: a point on it and its unit direction.
bool intersectPlanes(const Plane& a, const Plane& b, gm_point* on, gm_vector* dir) {
  // Parallel planes within the angle tolerance have no line.
  if (gm_vector_are_parallel(&a.normal, &b.normal, gm_equangle_tolerance_rad())) return false;
  gm_vector d = cross(a.normal, b.normal);
  const double dd = dot(d, d);
  const double da = dot(a.normal, a.point);
  const double db = dot(b.normal, b.point);
  // p = ((da n2 - db n1) x ... ) the standard two-plane form
  const gm_vector t1 = cross(b.normal, d);
  const gm_vector t2 = cross(d, a.normal);
  *on = {(da * t1.x + db * t2.x) / dd, (da * t1.y + db * t2.y) / dd, (da * t1.z + db * t2.z) / dd};
  // d is normalized only after the point, because the point formula divides by the unnormalized
  // length squared.
  gm_vector_normalize(&d);
  *dir = d;
  return true;
}

void placeOnPlanes(qm_object* o, std::vector<Attachment>& attachments) {
  std::vector<Attachment> mine;
  // Taking o's pins out of the shared list means a later pass cannot apply them again.
  for (size_t i = 0; i < attachments.size();) {
    if (attachments[i].object == o) {
      mine.push_back(attachments[i]);
      attachments.erase(attachments.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  std::vector<short> done;
  for (const Attachment& a : mine) {
    if (a.index < 0) continue;
    bool seen = false;
    for (short d : done) seen = seen || d == a.index;
    if (seen) continue;
    done.push_back(a.index);
    std::vector<Plane> planes;
    std::vector<qm_coordinate_plane*> used;
    for (const Attachment& b : mine) {
      // At most three distinct planes are used per point. A plane that fails to locate still
      // counts as used.
      if (b.index != a.index || planes.size() == 3) continue;
      bool twice = false;
      for (qm_coordinate_plane* u : used) twice = twice || u == b.plane;
      if (twice) continue;
      used.push_back(b.plane);
      Plane p;
      if (qm_coordplane_locate(&b.plane->header, &p.point, &p.normal) == 0) planes.push_back(p);
    }
    if (planes.size() == 1) {
      qm_refpoint_onto_plane(o, a.index, &planes[0].point, &planes[0].normal);
      continue;
    }
    if (planes.size() < 2) continue;
    gm_point on;
    gm_vector dir;
    // When the first two planes are parallel, the point is left unchanged, even if there is a
    // third plane.
    if (!intersectPlanes(planes[0], planes[1], &on, &dir)) continue;
    gm_point target;
    if (planes.size() == 3) {
      const double denom = dot(dir, planes[2].normal);
      if (std::fabs(denom) < 1e-9) continue;  // the third plane runs along the line
      const gm_vector w = {planes[2].point.x - on.x, planes[2].point.y - on.y,
                           planes[2].point.z - on.z};
      // The point where the line meets the third plane has t=(w·n3)/(dir·n3).
      target = along(on, dir, dot(w, planes[2].normal) / denom);
    } else {
      gm_point current;
      qm_get_refpoint(o, a.index, &current);
      const gm_vector w = {current.x - on.x, current.y - on.y, current.z - on.z};
      // Projects the current point onto the line. For a line through (2,3,0) along z, the point
      // (5,5,7) gives t=7 and target (2,3,7).
      target = along(on, dir, dot(w, dir));
    }
    qm_set_refpoint(o, a.index, &target);
  }
  for (const Attachment& a : mine) {
    // Negative indices other than -1 are ignored everywhere.
    if (a.index != -1) continue;
    gm_point p;
    gm_vector n;
    if (qm_coordplane_locate(&a.plane->header, &p, &n) == 0) qm_refpoint_onto_plane(o, -1, &p, &n);
  }
  // Zero stops placementPass from placing o again.
  o->pending = 0;
}

// Each sweep runs in object order and reports whether anything happened. A vector waits until its
// anchor has nothing pending, and a plane waits for its base.
bool placementPass(pemlox_datatype* m, Sources& s) {
  bool placed = false;
  for (qm_object* o = m->objects; o; o = o->next) {
    if (o->type == QM_TYPE_POSITION_VECTOR && contains(s.vectors, o)) {
      qm_position_vector* v = asVector(o);
      if (v->target && (!v->anchor || v->anchor->pending == 0)) {
        applyVector(v);
        erase(s.vectors, o);
        placed = true;
      }
    } else if (o->type == QM_TYPE_COORDINATE_PLANE && contains(s.planes, o)) {
      qm_coordinate_plane* p = asPlane(o);
      if (!p->base || p->base->pending == 0) {
        for (int i = 0; i < p->pinned_count; ++i) {
          qm_object* pinned = p->pinned[i].object;
          if (!pinned) continue;
          lower(pinned);
          // Once its last pin is released, an object is marked -1. If a vector still targets it,
          // the object keeps a positive count and waits.
          if (pinned->pending < 1) pinned->pending = -1;
        }
        erase(s.planes, o);
        placed = true;
      }
    } else if (o->pending < 0) {
      placeOnPlanes(o, s.attachments);
      placed = true;
    }
  }
  return placed;
}

// The frame of a system's unrotated axes: origin, x and y directions.
gm_cs unrotatedFrame(const qm_coordinate_system* cs) {
  gm_vector x = cs->x_direction;
  gm_vector y = cs->y_direction;
  gm_vector_normalize(&x);
  gm_vector z = cross(x, y);
  gm_vector_normalize(&z);
  // Recomputing y makes the axes orthonormal. For example, x=(2,0,0) and y=(1,1,0) give x=(1,0,0),
  // z=(0,0,1) and y=(0,1,0).
  y = cross(z, x);
  gm_cs f = {};
  const gm_vector axes[3] = {x, y, z};
  for (int c = 0; c < 3; ++c) {
    f.m[0][c] = axes[c].x;
    f.m[1][c] = axes[c].y;
    f.m[2][c] = axes[c].z;
  }
  f.m[0][3] = cs->origin.x;
  f.m[1][3] = cs->origin.y;
  f.m[2][3] = cs->origin.z;
  f.m[3][3] = 1;
  return f;
}

bool chainReaches(qm_coordinate_plane* p, const qm_object* system) {
  // Follows the chain of plane bases for up to 999 steps, which ends any cycle. It answers whether
  // some plane in the chain is based on the system's id.
  for (int steps = 0; p && steps < 999; ++steps) {
    if (p->base_id == system->id) return true;
    if (!p->base || p->base->type != QM_TYPE_COORDINATE_PLANE) return false;
    p = asPlane(p->base);
  }
  return false;
}

void turnOnce(qm_object* o, const gm_cs& from, const gm_cs& to) {
  // Here pending means already turned, so an object reached by several systems or routes turns
  // once, under the first system in object order.
  if (!o || o->pending != 0) return;
  const qm_handler_set ops = qm_handler_set_of(o);
  if (ops.transform) {
    ops.transform(o, &from, 1);
    ops.transform(o, &to, 0);
  }
  o->pending = 1;  // turned
}

void turnWithSystems(pemlox_datatype* m) {
  // pending is borrowed as the turned flag and cleared before and after use.
  for (qm_object* o = m->objects; o; o = o->next) o->pending = 0;
  for (qm_object* system = m->objects; system; system = system->next) {
    if (system->type != QM_TYPE_COORDINATE_SYSTEM) continue;
    const qm_coordinate_system* cs = reinterpret_cast<const qm_coordinate_system*>(system);
    const gm_cs from = unrotatedFrame(cs);
    gm_cs to;
    // A system whose frame cannot be obtained turns nothing.
    if (!qm_coordsys_frame(system, &to)) continue;
    for (qm_object* o = m->objects; o; o = o->next) {
      if (o->type == QM_TYPE_POSITION_VECTOR) {
        qm_position_vector* v = asVector(o);
        if ((v->kind == QM_PV_PLACE || v->kind == QM_PV_SET_POINT) && v->anchor_id == system->id &&
            v->anchor)
          turnOnce(v->target, from, to);
      } else if (o->type == QM_TYPE_COORDINATE_PLANE && chainReaches(asPlane(o), system)) {
        qm_coordinate_plane* p = asPlane(o);
        for (int i = 0; i < p->pinned_count; ++i) turnOnce(p->pinned[i].object, from, to);
      }
    }
  }
  for (qm_object* o = m->objects; o; o = o->next) o->pending = 0;
}

}  // namespace

// Evaluates, discards the error list, places until a sweep changes nothing, then turns. Turning
// runs only after all placement is done. Returns the evaluation result whatever placement did.
int qm_evaluate(pemlox_datatype* m) {
  qm_error_list errors = {};
  const int result = qm_eval_objects(m, &errors);
  qm_error_list_release(&errors);
  Sources s = markSources(m);
  // Every sweep that reports progress removes a vector or plane or clears a -1 mark, so the loop
  // ends. Vectors whose anchor stays pending are never applied.
  while (placementPass(m, s)) {
  }
  turnWithSystems(m);
  return result;
}
