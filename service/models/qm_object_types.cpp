/*
 * Holds the table of object types, keyed by code, and turns an entry into a handler set.
 * qm_object_ops zeroes the set, writes the generic record size and slot count from the table, and
 * then lets the type's fill function add or override fields. Each lookup is a linear scan of the
 * table, and qm_handler_set_of repeats it on every call. A fill replaced with
 * qm_object_type_set_fill therefore affects every later call, including calls for objects made
 * earlier. An unknown code leaves the whole set zero.
 */
#include "qm_object_types.h"

#include <cstring>

namespace {

// The types' own fields and operations are added by their own files, which
// set the fill function of their row; until then a type's record is the
// common header and its formula slots, and all its operations are absent.
qm_object_type kTypes[] = {
    {301, "BX", "Box", 5, qm_fill_box},
    {302, "CY", "Circular duct", 4, qm_fill_circular_duct},
    {303, "CO", "Circular reduction", 6, qm_fill_circular_reduction},
    {304, "BA", "Ball", 3, qm_fill_ball},
    {305, "CF", "Circular face", 4, qm_fill_circular_face},
    {306, "SF", "Sector face", 4, qm_fill_sector_face},
    {307, "SE", "Segment face", 4, qm_fill_segment_face},
    {308, "AF", "Arc face", 5, qm_fill_arc_face},
    {309, "RS", "Ring-sector face", 5, qm_fill_ringsector_face},
    {310, "BS", "Ball segment", 5, qm_fill_ball_segment},
    {311, "RC", "Rectangular-round reduction", 8, qm_fill_rc_reduction},
    {312, "EL", "Elbow", 5, qm_fill_elbow},
    {313, "CP", "Collar on a plane", 5, qm_fill_plane_collar},
    {314, "CC", "Collar on a circular duct", 7, qm_fill_duct_collar},
    {315, "PF", "Polygon face", 1, qm_fill_polygon_face},
    {316, "RF", "Rectangular face", 4, qm_fill_rect_face},
    {317, "CR", "Circle", 4, qm_fill_circle},
    {318, "AR", "Arc", 5, qm_fill_arc},
    {319, "PL", "Polyline", 2, qm_fill_polyline},
    {320, "EP", "Elliptic arc", 7, qm_fill_elliptic_arc},
    {321, "PA", "Arc corner face", 5, qm_fill_arc_corner_face},
    {322, "CU", "Profile curve", 0, qm_fill_profile_curve},
    {323, "BR", "Block reference", 6, qm_fill_block_reference},
    {324, "NU", "Nut", 4, qm_fill_nut},
    {325, "SK", "Skin", 1, qm_fill_skin},
    {326, "A3", "3-point arc", 2, qm_fill_arc_3p},
    {327, "TR", "Torus", 4, qm_fill_torus},
    {328, "SL", "Solid", 0, qm_fill_solid},
    {330, "PO", "Point", 0, qm_fill_point},
    {331, "PS", "Point node", 1, qm_fill_point_node},
    {332, "PC", "Connection point", 5, qm_fill_connection_point},
    {340, "TE", "Text line", 3, qm_fill_text_line},
    {341, "BM", "Bitmap reference", 3, qm_fill_bitmap_reference},
    {342, "CS", "Coordinate system", 0, qm_fill_coordinate_system},
    {400, "PV", "Position vector", 5, qm_fill_position_vector},
    {401, "DT", "Dimension text", 1, qm_fill_dimension_text},
    {402, "DV", "Coordinate plane", 0, qm_fill_coordinate_plane},
};

}  // namespace

const qm_object_type* qm_object_type_find(int code) {
  // Linear scan. Codes are unique in the table, so the first match is the only one.
  for (const qm_object_type& t : kTypes) {
    if (t.code == code) return &t;
  }
  return nullptr;
}

const qm_object_type* qm_object_types(int* count) {
  *count = static_cast<int>(sizeof kTypes / sizeof *kTypes);
  return kTypes;
}

void qm_object_ops(int type, qm_handler_set* ops) {
  // A null set is ignored. Otherwise the set is zeroed first, so an unknown code answers all-null
  // operations and record size 0.
  if (!ops) return;
  std::memset(ops, 0, sizeof *ops);
  const qm_object_type* t = qm_object_type_find(type);
  if (!t) return;
  ops->slot_count = t->slots;
  // Formula slots follow the common header. For a text line with 3 slots the size is
  // sizeof(qm_object) + 3 × sizeof(qm_formula_slot).
  ops->record_size = static_cast<int>(sizeof(qm_object) + t->slots * sizeof(qm_formula_slot));
  // Runs last, so a fill may replace the generic size and slot count (the tests' fillTestType
  // does).
  if (t->fill) t->fill(ops);
}

// Answers null both for an unknown code and for a type that had no fill before.
qm_object_fill qm_object_type_set_fill(int code, qm_object_fill fill) {
  for (qm_object_type& t : kTypes) {
    if (t.code != code) continue;
    qm_object_fill previous = t.fill;
    t.fill = fill;
    return previous;
  }
  return nullptr;
}

// Rebuilt from the table on each call and returned by value, so callers never share or keep a
// stale set.
qm_handler_set qm_handler_set_of(const qm_object* object) {
  qm_handler_set ops;
  qm_object_ops(object->type, &ops);
  return ops;
}
