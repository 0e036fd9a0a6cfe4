/*
 * Test helpers that append object records straight into a view's active table and build box models
 * with gm_box.
 */
#include "qd_regen_testutil.h"

#include <cstdlib>
#include <cstring>

#include "gm_box.h"
#include "gm_model.h"

int qdTestAddObject(qd_handle_type *h, int id, short flags, const gm_model &world) {
  qd_object_table &t = h->tables[h->active_table];
  // Grows the record array by one. If that fails it returns -1 and leaves the table unchanged.
  void *grown = std::realloc(t.records, (t.count + 1) * sizeof(qd_object_record));
  if (!grown) return -1;
  t.records = static_cast<qd_object_record *>(grown);
  qd_object_record &o = t.records[t.count];
  std::memset(&o, 0, sizeof o);
  o.id = id;
  o.flags = flags;
  gm_model_append_model(&o.world, &world);
  // Clears pictures_valid so the next qd_regenerate rebuilds every picture, the new record's
  // included.
  h->pictures_valid = 0;
  return t.count++;
}

gm_model qdTestBoxModel(double cx, double cy, double cz, double lx, double ly, double lz) {
  gm_model m = {};
  const gm_point centre = {cx, cy, cz};
  const gm_vector x = {1.0, 0.0, 0.0}, z = {0.0, 0.0, 1.0};
  gm_box(&m, &centre, &x, &z, lx, ly, lz, 1, 0);
  return m;
}
