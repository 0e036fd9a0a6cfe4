// Reference points of objects: collecting them, and moving an object by one.
#include <cstdlib>

#include "gm_lines.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_objects.h"

namespace {

// With a fixed step, an empty list (count 0, capacity 0) gets room for 101 points on its first
// append, and a full list of 101 grows to 202.
const int kGrowth = 101;  // points added to a full list at a time

}  // namespace

// Appends p and grows the buffer by kGrowth only when count has reached capacity. When realloc
// fails it returns false and leaves points, count and capacity as they were, because realloc keeps
// the old block on failure.
bool qm_point_list_append(qm_point_list* list, const gm_point& p) {
  if (list->count >= list->capacity) {
    const int capacity = list->capacity + kGrowth;
    // The capacity is converted to size_t before the multiply, so the byte count is computed in
    // size_t.
    void* grown = std::realloc(list->points, static_cast<size_t>(capacity) * sizeof(gm_point));
    if (!grown) return false;
    list->points = static_cast<gm_point*>(grown);
    list->capacity = capacity;
  }
  list->points[list->count++] = p;
  return true;
}

// Resets the list to empty after freeing, so the same list can be appended to again or released
// twice; a null list is ignored.
void qm_point_list_release(qm_point_list* points) {
  if (!points) return;
  std::free(points->points);
  points->points = nullptr;
  points->count = 0;
  points->capacity = 0;
}

// Appends the object's points to whatever the list already holds; it does not clear the list
// first. A type's refpoints_array handler fills the list itself. Otherwise the fixed-buffer
// handler is used, and the copying stops at the first failed append, keeping the points added so
// far.
void qm_get_refpoints(qm_object* object, qm_point_list* points) {
  if (!object || !points) return;
  const qm_handler_set ops = qm_handler_set_of(object);
  if (ops.refpoints_array) {
    ops.refpoints_array(object, points);
    return;
  }
  if (!ops.refpoints) return;
  gm_point buffer[QM_REFPOINT_BUFFER];
  int n = ops.refpoints(object, buffer);
  // A larger reported count is cut to the buffer size, so the loop never reads past buffer.
  if (n > QM_REFPOINT_BUFFER) n = QM_REFPOINT_BUFFER;
  for (int i = 0; i < n; ++i) {
    if (!qm_point_list_append(points, buffer[i])) return;
  }
}

// Gathers all points into a temporary list, takes the one at index and releases the list. It
// returns 0, or -1 for a null object, a negative index or an index past the last point. In the -1
// case a non-null out still receives the origin.
int qm_get_refpoint(qm_object* object, int index, gm_point* out) {
  gm_point p = {0, 0, 0};
  int result = -1;
  if (object && index >= 0) {
    qm_point_list points = {};
    qm_get_refpoints(object, &points);
    if (index < points.count) {
      p = points.points[index];
      result = 0;
    }
    qm_point_list_release(&points);
  }
  if (out) *out = p;
  return result;
}

// A type without a set_refpoint handler is moved as a whole by translate. Example: refpoint
// (1,2,0) and p (4,2,0) give a move of (3,0,0). Nothing changes when the index is out of range or
// the type has no translate handler.
void qm_set_refpoint(qm_object* object, int index, const gm_point* p) {
  if (!object || !p) return;
  const qm_handler_set ops = qm_handler_set_of(object);
  if (ops.set_refpoint) {
    ops.set_refpoint(object, index, p);
    return;
  }
  gm_point r;
  if (qm_get_refpoint(object, index, &r) != 0 || !ops.translate) return;
  const gm_vector v = {p->x - r.x, p->y - r.y, p->z - r.z};
  ops.translate(object, &v);
}

// Falls back to moving reference point index to its perpendicular foot on the plane. It does
// nothing if the normal cannot be normalised or no intersection is found.
void qm_refpoint_onto_plane(qm_object* object, int index, const gm_point* plane_point,
                            const gm_vector* plane_normal) {
  if (!object || !plane_point || !plane_normal) return;
  const qm_handler_set ops = qm_handler_set_of(object);
  if (ops.refpoint_onto_plane) {
    ops.refpoint_onto_plane(object, index, plane_point, plane_normal);
    return;
  }
  gm_point r;
  if (qm_get_refpoint(object, index, &r) != 0) return;
  // The kernel's intersection takes unit directions.
  gm_vector n = *plane_normal;
  if (gm_vector_normalize(&n) != 0) return;
  gm_point onto;
  // The same unit vector is the line's direction and the plane's normal, so onto is the foot of
  // the perpendicular from r.
  if (gm_line_plane_intersection(&r, &n, plane_point, &n, &onto) != 0) return;
  qm_set_refpoint(object, index, &onto);
}
