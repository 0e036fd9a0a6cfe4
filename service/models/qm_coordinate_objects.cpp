// Coordinate systems (342) and coordinate planes (402).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CGmCoordSystem.h"
#include "gm_cs.h"
#include "gm_model.h"
#include "qb_recbuf.h"
#include "gm_vector.h"
#include "qm_object_types.h"
#include "qm_read_attrs.h"
#include "qm_reference_objects.h"

namespace {

const double kMinRotation = 0.1;  // degrees; smaller rotations are not applied
const double kMaxAngle = 360;
// Largest number of base links followed when locating a plane; a longer chain gives -1.
const int kMaxPlaneSteps = 999;
// Entries added to the id array each time it is full.
const int kIdGrowth = 50;

// ---- coordinate system ----

qm_coordinate_system* cs(qm_object* o) { return reinterpret_cast<qm_coordinate_system*>(o); }
const qm_coordinate_system* cs(const qm_object* o) {
  return reinterpret_cast<const qm_coordinate_system*>(o);
}

void csRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_coordinate_system* c = cs(o);
  qm_read_common_attrs(o, db, rec, 0);
  gm_point p;
  qm_read_point_attr(db, rec, 1451, &p);
  // The read origin is kept as stored_origin; origin, which locating and frames use, is not set
  // here.
  c->stored_origin = p;
  qm_read_direction_attr(db, rec, 1461, &p);
  c->x_direction = p;
  qm_read_direction_attr(db, rec, 1462, &p);
  c->y_direction = p;
  const short attrs[3] = {1514, 1515, 1516};
  for (int i = 0; i < 3; ++i)
    qm_read_text_attr(db, rec, attrs[i], c->angle_texts[i], QM_ANGLE_TEXT);
}

// A numeric, set entry of the value table by name.
bool parameterValue(const qm_value_table* table, const char* name, double* out) {
  const int i = qm_param_find(table, name);
  // Any index outside the table counts as not found.
  if (i < 0 || i >= table->count) return false;
  const qm_value& e = table->values[i];
  // Only a number that has been set counts; texts and unset entries fail.
  if (e.kind != QM_VALUE_NUMBER || !e.set) return false;
  *out = e.v.number;
  return true;
}

// A text beginning with a digit or '-' is one number within -360 and 360;
// any other names a parameter.
bool angleOf(const char* text, const qm_value_table* table, double* out) {
  // A leading digit or '-' makes the text a literal: "45" gives 45, "400" fails the range, and "-"
  // alone fails the scan. Anything else, "+5" included, is looked up as a parameter name.
  if ((text[0] >= '0' && text[0] <= '9') || text[0] == '-') {
    if (std::sscanf(text, "%lf", out) != 1) return false;
    return *out >= -kMaxAngle && *out <= kMaxAngle;
  }
  return parameterValue(table, text, out);
}

int csEvaluate(HWND, qm_object* o, const qm_value_table* table) {
  qm_coordinate_system* c = cs(o);
  // All three rotations start at zero, so an empty text means no turn about that axis. On a
  // failing text the earlier axes keep their values and -1 is returned.
  for (int i = 0; i < 3; ++i) c->rotations[i] = 0;
  for (int i = 0; i < 3; ++i) {
    char text[QM_ANGLE_TEXT];
    // Copied and terminated so an unterminated stored text is not read past its field.
    std::memcpy(text, c->angle_texts[i], sizeof text);
    text[QM_ANGLE_TEXT - 1] = '\0';
    if (!text[0]) continue;
    double angle = 0;
    if (!angleOf(text, table, &angle)) return -1;
    c->rotations[i] = static_cast<float>(angle);
  }
  return 0;
}

// ---- coordinate plane ----

qm_coordinate_plane* plane(qm_object* o) { return reinterpret_cast<qm_coordinate_plane*>(o); }
const qm_coordinate_plane* plane(const qm_object* o) {
  return reinterpret_cast<const qm_coordinate_plane*>(o);
}

void planeFree(qm_object* o) {
  // Frees the pinned array, the picture, then the record itself.
  std::free(plane(o)->pinned);
  gm_model_release(&o->picture);
  std::free(o);
}

void planeCopy(qm_object* dest, const qm_object* source) {
  const qm_coordinate_plane* s = plane(source);
  qm_coordinate_plane* d = plane(dest);
  std::free(d->pinned);
  // memcpy overwrites the whole record, so the destination's own picture is saved and put back;
  // its old pinned array was freed first.
  const gm_model picture = dest->picture;
  std::memcpy(d, s, sizeof *d);
  dest->picture = picture;
  // The copied pointer would share the source's array, so a fresh copy is made. On a failed malloc
  // the count drops to zero, keeping count and array in agreement.
  d->pinned = nullptr;
  if (s->pinned && s->pinned_count > 0) {
    d->pinned = static_cast<qm_pinned_point*>(
        std::malloc(sizeof(qm_pinned_point) * static_cast<size_t>(s->pinned_count)));
    if (d->pinned)
      std::memcpy(d->pinned, s->pinned,
                  sizeof(qm_pinned_point) * static_cast<size_t>(s->pinned_count));
  }
  d->pinned_count = d->pinned ? s->pinned_count : 0;
}

// Pinned points: the ids (1202) and indexes (1102) must both be there with
// one count.
void readPinned(qm_coordinate_plane* p, qbhandle db, qbrecbuf rec) {
  short idCount = 0;
  short indexCount = 0;
  int* ids = static_cast<int*>(qbcopyatt(db, rec, 1202, &idCount, nullptr, 0));
  short* indexes = static_cast<short*>(qbcopyatt(db, rec, 1102, &indexCount, nullptr, 0));
  // Both arrays must exist with the same positive count, otherwise no pinned points are kept. The
  // caller has already freed and cleared any earlier array.
  if (ids && indexes && idCount > 0 && idCount == indexCount) {
    p->pinned = static_cast<qm_pinned_point*>(
        std::calloc(static_cast<size_t>(idCount), sizeof(qm_pinned_point)));
    if (p->pinned) {
      for (int i = 0; i < idCount; ++i) {
        // Element-wise memcpy moves each id and index out of the record buffers into its pair.
        std::memcpy(&p->pinned[i].object_id, ids + i, sizeof(int));
        std::memcpy(&p->pinned[i].index, indexes + i, sizeof(short));
      }
      p->pinned_count = idCount;
    }
  }
  // Both buffers are released whether or not they were used.
  qbreleaseatt(ids);
  qbreleaseatt(indexes);
}

qm_object* planeNew() {
  qm_object* o = qm_alloc_object(QM_TYPE_COORDINATE_PLANE, sizeof(qm_coordinate_plane));
  // Records the element size of the pinned array.
  if (o) plane(o)->pinned_size = sizeof(qm_pinned_point);
  return o;
}

void planeRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_coordinate_plane* p = plane(o);
  qm_read_common_attrs(o, db, rec, 0);
  // A base id of 0 means the plane has no base.
  p->base_id = qm_read_long_attr(db, rec, 1201, 0);
  gm_point grip;
  qm_read_point_attr(db, rec, 1451, &grip);
  p->grip = grip;
  std::free(p->pinned);
  p->pinned = nullptr;
  p->pinned_count = 0;
  readPinned(p, db, rec);
  p->axis = qm_read_short_attr(db, rec, 1150, 0);
  p->stored_distance = qm_read_float_attr(db, rec, 1304, 0);
  qm_read_text_attr(db, rec, 1537, p->distance_param, QM_PLANE_PARAM);
}

void planeRefpointsArray(const qm_object* o, qm_point_list* points) {
  qm_point_list_append(points, plane(o)->grip);
}

int planeEvaluate(HWND, qm_object* o, const qm_value_table* table) {
  qm_coordinate_plane* p = plane(o);
  // The stored distance is the default and stays when the name is empty or the parameter is
  // missing. A leading '-' negates: "-d" with d = 5 gives -5.
  p->distance = p->stored_distance;
  char name[QM_PLANE_PARAM];
  std::memcpy(name, p->distance_param, sizeof name);
  name[QM_PLANE_PARAM - 1] = '\0';
  if (!name[0]) return 0;
  const bool negated = name[0] == '-';
  double value = 0;
  if (!parameterValue(table, negated ? name + 1 : name, &value)) return -1;
  p->distance = static_cast<float>(negated ? -value : value);
  return 0;
}

int planeReferenceTest(qm_object* o, pemlox_datatype* model) {
  qm_coordinate_plane* p = plane(o);
  int result = 0;
  // Resolves the base and every pinned id to object pointers. The loop goes on after a miss so
  // every pointer is refreshed, and any miss makes the answer -1.
  p->base = p->base_id != 0 ? qm_find_object(model, p->base_id) : nullptr;
  if (p->base_id != 0 && !p->base) result = -1;
  for (int i = 0; i < p->pinned_count; ++i) {
    p->pinned[i].object = qm_find_object(model, p->pinned[i].object_id);
    if (!p->pinned[i].object) result = -1;
  }
  return result;
}

gm_vector axisOf(short selector, const gm_vector& x, const gm_vector& y) {
  // Selector 0 takes the x direction, 1 the y direction, and any other value their cross product.
  // The result is normalized.
  gm_vector n = selector == 0 ? x : selector == 1 ? y : gm_vector{0, 0, 0};
  if (selector != 0 && selector != 1) gm_vector_crossproduct(&x, &y, &n);
  gm_vector_normalize(&n);
  return n;
}

}  // namespace

// Walks the chain of base planes from o, adding each base plane's distance. It stops at a plane
// with no base (a global axis) or at a coordinate system (its origin and one of its axes). The
// axis is always o's own selector. E.g. plane A (axis 2, distance 5) on plane B (distance 3, no
// base) gives normal (0, 0, 1) and point (0, 0, 8). A missing base, another object type or more
// than 1000 links gives -1 with the origin and (1, 0, 0).
int qm_coordplane_locate(const qm_object* o, gm_point* point, gm_vector* normal) {
  gm_point base = {0, 0, 0};
  gm_vector n = {1, 0, 0};
  int result = -1;
  if (o && o->type == QM_TYPE_COORDINATE_PLANE) {
    const short selector = plane(o)->axis;
    double distance = plane(o)->distance;
    const qm_object* current = o;
    for (int step = 0; step <= kMaxPlaneSteps; ++step) {
      const qm_coordinate_plane* p = plane(current);
      if (p->base_id <= 0) {
        const gm_vector axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        n = axes[selector == 0 ? 0 : selector == 1 ? 1 : 2];
        result = 0;
        break;
      }
      const qm_object* b = p->base;
      if (!b) break;
      if (b->type == QM_TYPE_COORDINATE_PLANE) {
        distance += plane(b)->distance;
        current = b;
        continue;
      }
      if (b->type == QM_TYPE_COORDINATE_SYSTEM) {
        n = axisOf(selector, cs(b)->x_direction, cs(b)->y_direction);
        base = cs(b)->origin;
        result = 0;
      }
      break;
    }
    // The point lies distance along the normal from the base point.
    if (result == 0)
      base = {base.x + distance * n.x, base.y + distance * n.y, base.z + distance * n.z};
  }
  if (result != 0) {
    base = {0, 0, 0};
    n = {1, 0, 0};
  }
  if (point) *point = base;
  if (normal) *normal = n;
  return result;
}

bool qm_coordplane_referenced_ids(const qm_object* o, int** ids, int* count, int* capacity) {
  // Appends the base id first, then each pinned id, so count grows by pinned_count + 1. capacity
  // must match the allocated size of *ids.
  if (!o || o->type != QM_TYPE_COORDINATE_PLANE || !ids || !count || !capacity) return false;
  const qm_coordinate_plane* p = plane(o);
  for (int i = -1; i < p->pinned_count; ++i) {
    if (*count >= *capacity) {
      const int grown = *capacity + kIdGrowth;
      void* block = std::realloc(*ids, static_cast<size_t>(grown) * sizeof(int));
      // On a failed realloc the array keeps what was appended so far and false is returned.
      if (!block) return false;
      *ids = static_cast<int*>(block);
      *capacity = grown;
    }
    (*ids)[(*count)++] = i < 0 ? p->base_id : p->pinned[i].object_id;
  }
  return true;
}

bool qm_coordsys_frame(const qm_object* o, gm_cs* out) {
  // Expects a coordinate system record; no type check is made.
  const qm_coordinate_system* c = cs(o);
  const gm_point origin = c->origin;
  const gm_vector x = c->x_direction;
  const gm_vector y = c->y_direction;
  CGmCoordSystem frame;
  gm_cs_init(&frame, &origin, &x, &y, nullptr);
  // Rotations go about X, then Y, then Z, each only when larger than 0.1 degrees. The answer tells
  // whether any was applied.
  bool rotated = false;
  if (std::fabs(c->rotations[0]) > kMinRotation) {
    frame.rotateByX(c->rotations[0]);
    rotated = true;
  }
  if (std::fabs(c->rotations[1]) > kMinRotation) {
    frame.rotateByY(c->rotations[1]);
    rotated = true;
  }
  if (std::fabs(c->rotations[2]) > kMinRotation) {
    frame.rotateByZ(c->rotations[2]);
    rotated = true;
  }
  *out = frame;
  return rotated;
}

void qm_fill_coordinate_system(qm_handler_set* ops) {
  // Coordinate systems use the shared one-reference-point handlers; no create, free, copy or
  // reference test is assigned here.
  ops->record_size = sizeof(qm_coordinate_system);
  ops->slot_count = 0;
  ops->read = csRead;
  ops->refpoint_count = qm_one_refpoint_count;
  ops->refpoints = qm_one_refpoint;
  ops->prepare = qm_one_refpoint_prepare;
  ops->translate = qm_one_refpoint_translate;
  ops->evaluate = csEvaluate;
}

void qm_fill_coordinate_plane(qm_handler_set* ops) {
  ops->record_size = sizeof(qm_coordinate_plane);
  ops->slot_count = 0;
  // Planes have their own create, free and copy because of the pinned array. They list their grip
  // as their one reference point.
  ops->create = planeNew;
  ops->free = planeFree;
  ops->copy = planeCopy;
  ops->read = planeRead;
  ops->refpoint_count = qm_one_refpoint_count;
  ops->refpoints_array = planeRefpointsArray;
  ops->evaluate = planeEvaluate;
  ops->reference_test = planeReferenceTest;
}
