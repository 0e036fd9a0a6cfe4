/*
 * Builds solid-test streams on top of QmStream: qmCornerBytes packs each QmCorner into a
 * fixed-size entry, profile writes a "CU" record whose attribute 1601 carries those entries with
 * their count, and solid writes an "SL" record that lists its profile ids. QmSolidModel updates
 * the model before building one object, and kinds flattens the built nodes into one text that
 * tests compare whole.
 */
#include "qm_solid_testutil.h"

#include <cstdio>
#include <cstring>

#include "gm_model.h"
#include "qm_objects.h"
#include "qm_update.h"

std::vector<unsigned char> qmCornerBytes(const std::vector<QmCorner>& corners) {
  std::vector<unsigned char> out;
  for (const QmCorner& c : corners) {
    // Each entry starts zero-filled, so bytes 1 to 5 and 8 to 9 stay 0: kind at byte 0, material
    // at 6, the doubles x, y, z at 10, 18 and 26, and the float value at 34, 38 bytes in all. This
    // matches userType(1601, 38) in the constructor.
    unsigned char e[38] = {};
    e[0] = c.kind;
    std::memcpy(e + 6, &c.material, 2);
    std::memcpy(e + 10, &c.x, 8);
    std::memcpy(e + 18, &c.y, 8);
    std::memcpy(e + 26, &c.z, 8);
    std::memcpy(e + 34, &c.value, 4);
    out.insert(out.end(), e, e + sizeof e);
  }
  return out;
}

namespace {

std::string id6(int id) {
  char buf[16];
  // Ids are zero-padded to six digits, so 9 becomes "000009" and fills the layout's 6-character
  // object id.
  std::snprintf(buf, sizeof buf, "%06d", id);
  return buf;
}

}  // namespace

QmSolidStream::QmSolidStream() {
  // The header record comes first, and item type 1601 is registered with 38-byte items so that
  // profile can write corners as raw items of that type.
  s.header();
  s.userType(1601, 38);
}

QmRecord& QmSolidStream::profile(int id, const std::vector<QmCorner>& corners, short kind,
                                 short outline, gm_vector normal) {
  // The normal is narrowed to floats for attribute 1466; the item count of 1601 is the number of
  // corners, not the byte length.
  return s.add("CU", id6(id))
      .point(1466, static_cast<float>(normal.x), static_cast<float>(normal.y),
             static_cast<float>(normal.z))
      .i16(1120, kind)
      .i16(1147, outline)
      .raw(1601, static_cast<short>(corners.size()), qmCornerBytes(corners));
}

QmRecord& QmSolidStream::rectangle(int id, double cx, double cy, float w, float h) {
  // A rectangle is two corners: the first holds the centre and the width, the second the height.
  return profile(id, {{2, cx, cy, 0, w, 0}, {2, 0, 0, 0, h, 0}}, 2, 1);
}

QmRecord& QmSolidStream::circle(int id, double cx, double cy, double cz, float r,
                                gm_vector normal) {
  return profile(id, {{2, cx, cy, cz, r, 0}}, 1, 1, normal);
}

QmRecord& QmSolidStream::solid(int id, short kind, const std::vector<int>& profiles) {
  // Attribute 1206 lists the profile ids as 32-bit integers, one item each.
  return s.add("SL", id6(id)).i16(1149, kind).i32(1206, profiles);
}

int QmSolidModel::built(int id, gm_model* out) {
  // The model is updated before each build, so a build always sees the current state of the model.
  qm_update_model(m);
  return qm_build_object_geometry(object(id), out, m);
}

std::string QmSolidModel::kinds(int id) {
  gm_model nodes = {};
  const int rc = built(id, &nodes);
  // The build result leads, so a failed or empty build still gives e.g. "0:"; only headers 2611
  // and 2616 show their attr as 16-bit hex, e.g. " 2611/0x50a".
  std::string out = std::to_string(rc) + ":";
  for (int i = 0; i < nodes.count; ++i) {
    const gm_node& n = nodes.nodes[i];
    char buf[32];
    if (n.kind == 2611 || n.kind == 2616) {
      std::snprintf(buf, sizeof buf, " %d/0x%x", n.kind, static_cast<unsigned short>(n.attr));
    } else {
      std::snprintf(buf, sizeof buf, " %d", n.kind);
    }
    out += buf;
  }
  gm_model_release(&nodes);
  return out;
}

int qmAttrOf(const gm_model& m, int kind, int occurrence) {
  for (int i = 0; i < m.count; ++i) {
    // occurrence counts down on each match, so occurrence 1 skips the first match and returns the
    // second; with fewer matches the result is -1.
    if (m.nodes[i].kind == kind && occurrence-- == 0) return m.nodes[i].attr;
  }
  return -1;
}
