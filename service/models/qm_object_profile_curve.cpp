// The profile curve (322): reading, evaluation by parameter names, its
// placement operations and its own picture. The corner list is in
// qm_profile_corners.cpp.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gm_model.h"
#include "gm_vector.h"
#include "qb_recbuf.h"
#include "qm_object_steps.h"
#include "qm_object_types.h"
#include "qm_profile_curve.h"
#include "qm_read_attrs.h"
#include "qm_record_array.h"

namespace {

const short kNormalAttr = 1466;
const short kAngleAttr = 1305;
const short kCornersAttr = 1601;
const short kNamesAttr = 1536;
const short kOutlineAttr = 1147;
const short kDimensionAttr = 1133;
const short kKindAttr = 1120;
const short kWidthAttr = 1302;
const short kExistenceAttr = 1510;
const short kPenVariableAttr = 1535;
// Each entry holds the kind at byte 0, second_value at 2, material at 6, x, y and z doubles at 10,
// 18 and 26, and the value float at 34. 3 entries take 114 bytes.
const int kStoredCornerBytes = 38;  // one entry of 1601 in the stream
const int kNameItemMax = 104;       // characters of one item of 1536
const int kNamePartMax = 14;        // characters of either side of its '='
// A named existence value below this suppresses the curve.
const double kConditionLimit = 0.1;
const double kNormalKept = 0.5235987755982984;      // 30 degrees
const double kNormalReversed = 2.6179938779914917;  // 150 degrees
const short kMemberPen = 99;

qm_profile_curve* curve(qm_object* o) { return reinterpret_cast<qm_profile_curve*>(o); }
const qm_profile_curve* curve(const qm_object* o) {
  return reinterpret_cast<const qm_profile_curve*>(o);
}

qm_profile_corner* cornerAt(const qm_profile_curve* p, int i) {
  return static_cast<qm_profile_corner*>(qm_record_array_at(&p->corners, i));
}
qm_profile_stored_corner* storedAt(const qm_profile_curve* p, int i) {
  return static_cast<qm_profile_stored_corner*>(qm_record_array_at(&p->stored_corners, i));
}

// Free outlines move every corner, the other kinds only their centre.
int movedCorners(const qm_profile_curve* p) {
  // Example: a free outline with 6 corners moves all 6. Any other kind moves only corner 0, or
  // nothing when it has no corners.
  return p->kind <= QM_PROFILE_FREE ? p->corners.count : (p->corners.count > 0 ? 1 : 0);
}

qm_object* profileNew() {
  qm_object* o = qm_alloc_object(QM_TYPE_PROFILE_CURVE, sizeof(qm_profile_curve));
  if (!o) return nullptr;
  qm_profile_curve* p = curve(o);
  // The normal starts along +z in both the stored and the working copy.
  p->stored_normal = {0, 0, 1};
  p->normal = {0, 0, 1};
  qm_record_array_init(&p->corners, sizeof(qm_profile_corner));
  qm_record_array_init(&p->stored_corners, sizeof(qm_profile_stored_corner));
  return o;
}

void profileFree(qm_object* o) {
  qm_record_array_free(&curve(o)->corners);
  qm_record_array_free(&curve(o)->stored_corners);
  gm_model_release(&o->picture);
  std::free(o);
}

// As in lineCopy, the memcpy copies array handles too. Both arrays are re-initialised and
// deep-copied, and the picture is cleared so dest does not hold source's picture.
void profileCopy(qm_object* dest, const qm_object* source) {
  qm_profile_curve* d = curve(dest);
  qm_record_array_free(&d->corners);
  qm_record_array_free(&d->stored_corners);
  std::memcpy(d, curve(source), sizeof *d);
  d->header.picture = {};
  qm_record_array_init(&d->corners, sizeof(qm_profile_corner));
  qm_record_array_init(&d->stored_corners, sizeof(qm_profile_stored_corner));
  qm_record_array_copy(&d->corners, &curve(source)->corners);
  qm_record_array_copy(&d->stored_corners, &curve(source)->stored_corners);
}

// A variable name of at most 5 characters; a longer one is no name (it
// would name another parameter cut short).
void copyName(char* out, const char* name) {
  // A name of QM_PROFILE_NAME characters or more leaves out empty. A shorter one fits together
  // with its terminator.
  out[0] = '\0';
  if (std::strlen(name) < QM_PROFILE_NAME) std::memcpy(out, name, std::strlen(name) + 1);
}

// The existence and pen variables: at most 5 characters are kept.
void readName(qbhandle db, qbrecbuf rec, short attr, char* out) {
  qm_read_text_attr(db, rec, attr, out, QM_PROFILE_NAME);
}

// Values within 1e-12 of zero become exactly 0, for example 3e-15.
double cleanDouble(double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; }

template <typename T>
T at(const unsigned char* b, int offset) {
  // memcpy reads a value at any byte offset, so the entries need no alignment.
  T v;
  std::memcpy(&v, b + offset, sizeof v);
  return v;
}

// The stored corners from the 38-byte entries of 1601; none when the
// attribute cannot be read.
void readCorners(qm_profile_curve* p, qbhandle db, qbrecbuf rec) {
  qm_record_array_empty(&p->stored_corners);
  short count = 0;
  // The first call, with no buffer, yields the entry count and a copy that is released at once. A
  // null copy or a count of 0 or less leaves no stored corners.
  void* copy = qbcopyatt(db, rec, kCornersAttr, &count, nullptr, 0);
  qbreleaseatt(copy);
  if (!copy || count <= 0) return;
  std::vector<unsigned char> bytes(static_cast<size_t>(count) * kStoredCornerBytes, 0);
  if (!qbcopyatt(db, rec, kCornersAttr, nullptr, bytes.data(), static_cast<int>(bytes.size())))
    return;
  for (int i = 0; i < count; ++i) {
    const unsigned char* e = bytes.data() + i * kStoredCornerBytes;
    qm_profile_stored_corner c = {};
    c.kind = e[0];
    c.second_value = at<short>(e, 2);
    c.material = at<short>(e, 6);
    c.position = {cleanDouble(at<double>(e, 10)), cleanDouble(at<double>(e, 18)),
                  cleanDouble(at<double>(e, 26))};
    c.value = at<float>(e, 34);
    // When an append fails, the corners read so far are kept.
    if (qm_record_array_append(&p->stored_corners, &c) != 0) return;
  }
}

// "k=name" items of 1536: k = 0 names every corner, 1 .. n corner k.
void readCornerNames(qm_profile_curve* p, qbhandle db, qbrecbuf rec) {
  // Example with 3 corners: "0=W,2=H" names every corner W, then names corner 2 (index 1) H. Only
  // the first n items are looked at.
  short length = 0;
  char* text = static_cast<char*>(qbcopyatt(db, rec, kNamesAttr, &length, nullptr, 0));
  if (!text) return;
  const int n = p->stored_corners.count;
  for (int i = 0; i < n; ++i) {
    char item[kNameItemMax + 1];
    if (!qm_text_field(text, ',', i, item, sizeof item)) break;
    char* equals = std::strchr(item, '=');
    if (!equals) continue;
    *equals = '\0';
    char number[kNamePartMax + 1], name[kNamePartMax + 1];
    // The number is cut to 14 characters, and the name is the text up to any second '='.
    std::snprintf(number, sizeof number, "%s", item);
    qm_text_field(equals + 1, '=', 0, name, sizeof name);
    int k = -1;
    // An item is skipped when it lacks a number or a name, or when k is outside 0..n. %d also
    // takes a leading integer such as the 2 of "2x".
    if (!number[0] || !name[0] || std::sscanf(number, "%d", &k) != 1 || k < 0 || k > n) continue;
    for (int c = 0; c < n; ++c) {
      if (k == 0 || c == k - 1) copyName(storedAt(p, c)->variable, name);
    }
  }
  qbreleaseatt(text);
}

void profileRead(qm_object* o, qbhandle db, qbrecbuf rec) {
  qm_profile_curve* p = curve(o);
  qm_read_common_attrs(o, db, rec, 0);
  gm_vector normal;
  qm_read_direction_attr(db, rec, kNormalAttr, &normal);
  p->stored_normal = normal;
  p->kind = qm_read_short_attr(db, rec, kKindAttr, 0);
  // Only kinds 1 and up read an angle, so other kinds keep 0.
  p->stored_angle = p->kind >= 1 ? qm_read_float_attr(db, rec, kAngleAttr, 0) : 0.0f;
  p->outline_flags = static_cast<unsigned short>(qm_read_short_attr(db, rec, kOutlineAttr, 0));
  p->dimension_flags = static_cast<unsigned short>(qm_read_short_attr(db, rec, kDimensionAttr, 0));
  // Closed outlines get width 0 whatever 1302 holds.
  p->width =
      (p->outline_flags & QM_OUTLINE_CLOSED) ? 0.0f : qm_read_float_attr(db, rec, kWidthAttr, 0);
  readName(db, rec, kExistenceAttr, p->existence);
  readName(db, rec, kPenVariableAttr, p->pen_variable);
  readCorners(p, db, rec);
  // Names must follow the corners, because the item count and the corners named come from
  // stored_corners.count.
  readCornerNames(p, db, rec);
}

int profileRefpointCount(const qm_object* o) {
  const qm_profile_curve* p = curve(o);
  // Circles and rectangles report 5 points. Another kind of 3 or more reports kind + 1, and any
  // other kind reports its working corner count.
  if (p->kind == QM_PROFILE_CIRCLE || p->kind == QM_PROFILE_RECTANGLE) return 5;
  if (p->kind >= 3) return p->kind + 1;
  return p->corners.count;
}

// The working corners are rebuilt on every update. Each one takes only position, kind and value
// from its stored corner, and evaluate overwrites the value later.
void profilePrepare(qm_object* o) {
  qm_profile_curve* p = curve(o);
  p->normal = p->stored_normal;
  p->angle = p->stored_angle;
  qm_record_array_empty(&p->corners);
  for (int i = 0; i < p->stored_corners.count; ++i) {
    const qm_profile_stored_corner* s = storedAt(p, i);
    const qm_profile_corner c = {s->position, s->kind, s->value};
    if (qm_record_array_append(&p->corners, &c) != 0) return;
  }
}

void profileTranslate(qm_object* o, const gm_vector* v) {
  const qm_profile_curve* p = curve(o);
  for (int i = 0; i < movedCorners(p); ++i) {
    gm_point& q = cornerAt(p, i)->position;
    q = {q.x + v->x, q.y + v->y, q.z + v->z};
  }
}

void profileSetRefpoint(qm_object* o, int index, const gm_point* point) {
  const qm_profile_curve* p = curve(o);
  // Rectangles accept only index 0. cornerAt gives null for an index outside the corners, and then
  // nothing changes.
  if (p->kind == QM_PROFILE_RECTANGLE && index != 0) return;
  qm_profile_corner* c = cornerAt(p, index);
  if (c) c->position = *point;
}

void profileTransform(qm_object* o, const gm_cs* cs, int inverse) {
  qm_profile_curve* p = curve(o);
  gm_vector normal = p->normal;
  // Free outlines turn the normal as a plain vector. Other kinds turn it together with their roll
  // angle.
  if (p->kind <= QM_PROFILE_FREE) {
    qm_transform_vector(&normal, cs, inverse);
  } else {
    double angle = p->angle;
    qm_transform_axis_roll(&normal, &angle, cs, inverse);
    p->angle = static_cast<float>(angle);
  }
  p->normal = normal;
  for (int i = 0; i < movedCorners(p); ++i)
    qm_transform_point(&cornerAt(p, i)->position, cs, inverse);
}

void profileOntoPlane(qm_object* o, int index, const gm_point* planePoint, const gm_vector* m) {
  qm_profile_curve* p = curve(o);
  gm_vector unit = *m;
  if (gm_vector_normalize(&unit) != 0) return;
  const int n = movedCorners(p);
  if (index >= n) return;
  if (index < 0) {
    const gm_vector normal = p->normal;
    const double angle = gm_vector_angle(&normal, m);
    // Only for index -1: a normal within 30 degrees of m becomes m as given, not its normalised
    // copy, and one beyond 150 degrees becomes -m. Otherwise the normal stays as it is.
    if (angle < kNormalKept) p->normal = *m;
    if (angle > kNormalReversed) p->normal = {-m->x, -m->y, -m->z};
  }
  for (int i = index < 0 ? 0 : index; i < (index < 0 ? n : index + 1); ++i)
    qm_point_onto_plane(&cornerAt(p, i)->position, planePoint, &unit);
}

int profileEvaluate(HWND, qm_object* o, const qm_value_table* table) {
  qm_profile_curve* p = curve(o);
  const qm_value* exists = qm_number_named(table, p->existence);
  // A name missing from the table adds no suppression, and the QM_DIM_SUPPRESSED flag suppresses
  // on its own.
  o->suppressed = (exists && exists->v.number < kConditionLimit) ||
                  (p->dimension_flags & QM_DIM_SUPPRESSED) != 0;
  if (const qm_value* pen = qm_number_named(table, p->pen_variable)) {
    // Rounded to nearest and clamped to 1..32767, so 0.4 gives 1 and 7.5 gives 8.
    const double v = std::floor(pen->v.number + 0.5);
    o->effective_pen = static_cast<short>(v <= 0 ? 1 : (v > 32767 ? 32767 : v));
  }
  // Returns -1 when the working corners are fewer than the stored ones, as before any prepare that
  // filled them.
  if (p->corners.count < p->stored_corners.count) return -1;
  // Free outlines take values for every corner, rectangles for 2 and other kinds for 1, never more
  // than there are stored corners.
  int m = p->kind <= QM_PROFILE_FREE ? p->stored_corners.count
                                     : (p->kind == QM_PROFILE_RECTANGLE ? 2 : 1);
  if (m > p->stored_corners.count) m = p->stored_corners.count;  // values it lacks stay
  for (int i = 0; i < m; ++i) {
    const qm_profile_stored_corner* s = storedAt(p, i);
    float value = s->value;
    if (const qm_value* e = qm_number_named(table, s->variable))
      value = static_cast<float>(s->value < 0 ? -e->v.number : e->v.number);
    cornerAt(p, i)->value = value;
  }
  return 0;
}

int profileBuild(qm_object* o, gm_model* picture, pemlox_datatype*) {
  const qm_profile_curve* p = curve(o);
  if (p->corners.count < 1) return -1;
  const short pen = o->member_mark == 2 ? kMemberPen : o->effective_pen;
  qm_record_array list;
  qm_record_array_init(&list, sizeof(qm_corner_record));
  int result = -1;
  // Result becomes 0 only when the fine corner list has at least two entries, the nodes are made
  // and non-empty, and they are appended to the picture.
  if (qm_profile_corners(o, &list, QM_CORNERS_FINE) == 0 && list.count >= 2) {
    gm_model nodes = {};
    const gm_vector normal = p->normal;
    if (qm_profile_curve_nodes(&list, &normal, p->outline_flags, pen, &nodes) == 0 &&
        nodes.count > 0 && gm_model_append_model(picture, &nodes) == 0)
      result = 0;
    // The temporary nodes and corner list are released on every path.
    gm_model_release(&nodes);
  }
  qm_record_array_free(&list);
  return result;
}

unsigned short profileFlags(const qm_object*) { return 0; }

}  // namespace

void qm_fill_profile_curve(qm_handler_set* ops) {
  ops->record_size = sizeof(qm_profile_curve);
  // Evaluation looks values up by name in the table, so no formula slots are kept.
  ops->slot_count = 0;
  ops->create = profileNew;
  ops->free = profileFree;
  ops->copy = profileCopy;
  ops->refpoint_count = profileRefpointCount;
  ops->refpoints_array = qm_profile_refpoints;
  ops->prepare = profilePrepare;
  ops->translate = profileTranslate;
  ops->set_refpoint = profileSetRefpoint;
  ops->transform = profileTransform;
  ops->refpoint_onto_plane = profileOntoPlane;
  ops->read = profileRead;
  ops->evaluate = profileEvaluate;
  ops->build = profileBuild;
  ops->picture_flags = profileFlags;
}
