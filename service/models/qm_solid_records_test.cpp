/*
 * Tests the solid record's handlers through streamed models. It checks which attributes each kind
 * reads, how evaluation applies the depth and existence variables, and how references and profiles
 * are resolved or cause the reader to delete the solid. It also checks what the build reports,
 * which reference points come out and what a copy owns. Most tests read a stream into a
 * QmSolidModel and look up solids by id; the evaluation tests call qm_prepare_update before
 * evaluating.
 */
#include <gtest/gtest.h>

#include <string>

#include "gm_model.h"
#include "gm_solid_testutil.h"
#include "qm_object_types.h"
#include "qm_read.h"
#include "qm_solid.h"
#include "qm_solid_testutil.h"
#include "qm_testutil.h"
#include "qm_update.h"

namespace qm_solid_records_test {

// The solid record of the object with this id, as qm_as_solid views it.
const qm_solid* solidOf(const QmSolidModel& model, int id) {
  return qm_as_solid(model.object(id));
}

TEST(QmSolidRecords, StoredValuesAndTheirVariables) {
  QmSolidStream s;
  s.rectangle(1, 0, 0, 40, 20);
  s.solid(2, QM_SOLID_EXTRUSION, {1}).text(1513, "D");
  s.solid(3, QM_SOLID_REVOLUTION, {1}).i32(1207, 1);
  s.solid(4, QM_SOLID_BLEND, {1}).f32(1303, 7).text(1513, "D");  // not read by a blend
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  // One profile object and three solids of type 328.
  EXPECT_EQ("322:1 328:3", qmObjectTypes(model.m));
  EXPECT_FLOAT_EQ(100, solidOf(model, 2)->stored_value);
  EXPECT_FLOAT_EQ(360, solidOf(model, 3)->stored_value);
  // A blend reads neither a depth nor a variable, so the 7 and "D" streamed for it are ignored.
  EXPECT_FLOAT_EQ(0, solidOf(model, 4)->stored_value);
  EXPECT_STREQ("", solidOf(model, 4)->variable);
  // An extrusion with no plane or cylinder target keeps no target.
  EXPECT_EQ(QM_TARGET_NONE, solidOf(model, 2)->target_kind);

  qm_prepare_update(model.m);
  QmValues set, unset, none;
  set.number("D", 250);
  unset.undefined("D");
  EXPECT_EQ(0, model.evaluate(2, set.table()));
  EXPECT_FLOAT_EQ(250, solidOf(model, 2)->value);
  // Unset or unknown: the evaluation fails and the stored depth stays.
  EXPECT_EQ(-1, model.evaluate(2, unset.table()));
  EXPECT_FLOAT_EQ(100, solidOf(model, 2)->value);
  EXPECT_EQ(-1, model.evaluate(2, none.table()));
  // The revolution names no variable, so even an empty table succeeds with the default angle of
  // 360.
  EXPECT_EQ(0, model.evaluate(3, none.table()));
  EXPECT_FLOAT_EQ(360, solidOf(model, 3)->value);
  // A blend has no value, so evaluation returns 0 before it looks at the variable.
  EXPECT_EQ(0, model.evaluate(4, set.table()));
}

TEST(QmSolidRecords, TargetsAndReferences) {
  QmSolidStream s;
  s.rectangle(1, 0, 0, 40, 20);
  s.rectangle(2, 0, 0, 40, 20);
  // Plane 2 and cylinder 4 are both given, and the plane wins.
  s.solid(3, QM_SOLID_EXTRUSION, {1}).i32(1208, 2).i32(1209, 4);
  // Plane 0 falls back to cylinder 3, which resolves to the solid with id 3.
  s.solid(4, QM_SOLID_EXTRUSION, {1}).i32(1208, 0).i32(1209, 3);
  // A sweep ignores the plane target and takes its reference from the path, 2.
  s.solid(5, QM_SOLID_SWEEP, {1, 2}).i32(1207, 2).i32(1208, 3);
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ(QM_TARGET_PLANE, solidOf(model, 3)->target_kind);
  EXPECT_EQ(model.object(2), solidOf(model, 3)->reference);
  EXPECT_EQ(QM_TARGET_CYLINDER, solidOf(model, 4)->target_kind);
  EXPECT_EQ(model.object(3), solidOf(model, 4)->reference);
  EXPECT_EQ(QM_TARGET_NONE, solidOf(model, 5)->target_kind);
  EXPECT_EQ(model.object(2), solidOf(model, 5)->reference);
  EXPECT_EQ(model.object(2), qm_solid_profile_at(solidOf(model, 5), 1));

  CInt32Array ids;
  qm_solid_referenced_ids(model.object(5), &ids);
  // The reference id, then the two profile ids.
  ASSERT_EQ(3, ids.length());
  EXPECT_EQ(2, ids.valueAt(0));
  EXPECT_EQ(1, ids.valueAt(1));
  EXPECT_EQ(2, ids.valueAt(2));
}

TEST(QmSolidRecords, UnresolvedReferencesRemoveTheSolid) {
  const struct {
    const char* name;
    std::vector<int> profiles;
    int path;
    const char* types;
  } cases[] = {
      {"a polyline as second profile", {1, 2}, 0, "319:1 322:1"},
      {"no such profile", {1, 9}, 0, "319:1 322:1"},
      {"no such path", {1}, 9, "319:1 322:1"},
      {"a polyline as path is resolved", {1}, 2, "319:1 322:1 328:1"},
  };
  // The second profile must be a profile curve, so polyline 2 fails, as do a missing profile or a
  // missing path. The path may be any object, so the polyline is accepted there.
  for (const auto& c : cases) {
    QmSolidStream s;
    s.rectangle(1, 0, 0, 40, 20);
    s.s.add("PL", "000002").points(1452, {0, 0, 0, 1, 0, 0});
    s.solid(3, QM_SOLID_SWEEP, c.profiles).i32(1207, c.path);
    QmMessages messages;
    short error = 0;
    // Reading reports the erroneous references and drops the solid, leaving only the rectangle and
    // the polyline.
    pemlox_datatype* m = s.s.readWarning(&error);
    ASSERT_NE(nullptr, m) << c.name;
    EXPECT_EQ(c.types, qmObjectTypes(m)) << c.name;
    // The solid survives exactly when type 328 is still listed, and only then are no messages
    // expected.
    const bool kept = std::string(c.types).find("328") != std::string::npos;
    EXPECT_EQ(kept ? "" : "Erroneous references inSolid|It will be deleted", messages.joined())
        << c.name;
    qm_release(m);
  }
}

TEST(QmSolidRecords, WhatTheBuildReports) {
  const struct {
    const char* name;
    short kind;
    std::vector<int> profiles;
    const char* result;
  } cases[] = {
      {"a solid without a profile", QM_SOLID_EXTRUSION, {}, "-1:"},
      {"a blend of one profile builds nothing", QM_SOLID_BLEND, {1}, "0:"},
      {"a swept blend of one profile builds nothing", QM_SOLID_SWEPT_BLEND, {1}, "0:"},
      {"kind 5 builds nothing", 5, {1}, "0:"},
      {"a revolution without its axis fails quietly", QM_SOLID_REVOLUTION, {1}, "0:"},
      {"a sweep without its path fails quietly", QM_SOLID_SWEEP, {1}, "0:"},
  };
  for (const auto& c : cases) {
    QmSolidStream s;
    s.rectangle(1, 0, 0, 40, 20);
    // No depth is streamed. The kinds text starts with the build's result: -1 only without a
    // profile, and 0 when a construction fails and adds nothing.
    s.solid(2, c.kind, c.profiles);
    QmSolidModel model(s.s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(c.result, model.kinds(2)) << c.name;
  }
}

TEST(QmSolidRecords, ProfilesDrawOnlyInsideTheSolid) {
  QmSolidStream s;
  s.rectangle(1, 0, 0, 40, 20);
  s.rectangle(2, 100, 0, 40, 20);
  s.solid(3, QM_SOLID_EXTRUSION, {1});
  // The void cutter is suppressed on evaluation and so draws nothing; the first solid's four sides
  // make up the whole picture.
  s.solid(4, QM_SOLID_EXTRUSION, {2}).i16(1105, QM_SOLID_VOID_CUTTER);
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  gm_model picture = {};
  // The model is updated first so the solids are evaluated and built before the picture is
  // gathered.
  qm_update_model(model.m);
  qm_build_picture(model.m, &picture, 0, 0, 0, 0);
  // Four side faces of the first solid; no curve of either profile.
  EXPECT_EQ(4, gmCountNodes(picture, 2001));
  EXPECT_EQ(0, gmCountNodes(picture, 2070));
  EXPECT_EQ(1, model.object(4)->suppressed);
  gm_model_release(&picture);
}

TEST(QmSolidRecords, ExistenceVariableSuppresses) {
  QmSolidStream s;
  s.rectangle(1, 0, 0, 40, 20);
  s.solid(2, QM_SOLID_EXTRUSION, {1}).text(1510, "E");
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  qm_prepare_update(model.m);
  QmValues on, off;
  on.number("E", 1);
  // 0.05 is below the limit of 0.1, so this value suppresses the solid, while 1 does not.
  off.number("E", 0.05);
  EXPECT_EQ(0, model.evaluate(2, on.table()));
  EXPECT_EQ(0, model.object(2)->suppressed);
  EXPECT_EQ(0, model.evaluate(2, off.table()));
  EXPECT_EQ(1, model.object(2)->suppressed);
}

// The reference points are the first profile's, at the far end.
TEST(QmSolidRecords, ReferencePointsAtTheFarEnd) {
  QmSolidStream s;
  s.rectangle(1, 0, 0, 40, 20);
  s.solid(2, QM_SOLID_EXTRUSION, {1}).f32(1303, 30);
  s.solid(3, QM_SOLID_EXTRUSION, {1}).f32(1303, 30).i16(1105, QM_SOLID_REVERSED);
  s.solid(4, QM_SOLID_BLEND, {1, 1});
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  qm_update_model(model.m);
  // Five points: the centre and the four corners of the rectangle, each at z = 30.
  EXPECT_EQ(5, qm_handler_set_of(model.object(2)).refpoint_count(model.object(2)));
  EXPECT_EQ("(0,0,30) (20,10,30) (-20,10,30) (-20,-10,30) (20,-10,30)",
            qmRefpointsText(model.object(2)));
  // A reversed extrusion moves the same points to z = -30.
  EXPECT_EQ(0, qmRefpointsText(model.object(3)).find("(0,0,-30) (20,10,-30)"));
  // A blend has no reference points, yet its direction still comes from its first profile's
  // normal.
  EXPECT_EQ(0, qm_handler_set_of(model.object(4)).refpoint_count(model.object(4)));
  EXPECT_EQ("", qmRefpointsText(model.object(4)));
  gm_vector d;
  EXPECT_EQ(0, qm_solid_extrusion_direction(model.object(4), &d));
  EXPECT_EQ("(0,0,1)", qmPointText(d));
}

TEST(QmSolidRecords, ACopyOwnsItsProfileList) {
  QmSolidStream s;
  s.rectangle(1, 0, 0, 40, 20);
  // Giving the same profile twice makes a list of two entries.
  s.solid(2, QM_SOLID_EXTRUSION, {1, 1});
  QmSolidModel model(s.s);
  ASSERT_NE(nullptr, model.m);
  qm_object* copy = qm_new_object(QM_TYPE_SOLID);
  ASSERT_NE(nullptr, copy);
  qm_handler_set_of(copy).copy(copy, model.object(2));
  const qm_solid* c = qm_as_solid(copy);
  ASSERT_EQ(2, c->profiles.count);
  // The copy has its own storage for the list.
  EXPECT_NE(solidOf(model, 2)->profiles.items, c->profiles.items);
  // Its entries still point at the source model's profile object.
  EXPECT_EQ(model.object(1), qm_solid_profile_at(c, 1));
  qm_free_object(copy);
  // Freeing the copy leaves the source's list intact.
  EXPECT_EQ(model.object(1), qm_solid_profile_at(solidOf(model, 2), 0));
}

}  // namespace qm_solid_records_test
