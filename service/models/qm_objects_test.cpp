/*
 * Tests the generic object layer against the type table. The tests cover creation defaults, slot
 * layout, formula binding and evaluation, common attribute reading, reference points, picture
 * colour and flag nodes, materials, reference checks and coordinate transforms. Behaviour a real
 * type file would give is stood in for by TestObject and fillTestType. TestTypes installs them on
 * the skin and position vector codes, and restores the previous fills when it goes out of scope.
 * Objects of those types must be created and freed while a TestTypes is alive, because their
 * record size and slot position come from the fill in force at each call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "gm_cs.h"
#include "ddq.h"
#include "gm_model.h"
#include "qb_engine.h"
#include "qb_files.h"
#include "qb_recbuf.h"
#include "qm_object_types.h"
#include "qm_objects.h"
#include "qm_record_array.h"
#include "qm_testutil.h"

namespace qm_objects_test {

// The type codes with their formula slot counts.
const struct {
  // Mirrors kTypes in qm_object_types.cpp. The count check in the first test fails if a row is
  // added to one table and not the other.
  int code;
  int slots;
} kTypes[] = {
    {301, 5}, {302, 4}, {303, 6}, {304, 3}, {305, 4}, {306, 4}, {307, 4}, {308, 5},
    {309, 5}, {310, 5}, {311, 8}, {312, 5}, {313, 5}, {314, 7}, {315, 1}, {316, 4},
    {317, 4}, {318, 5}, {319, 2}, {320, 7}, {321, 5}, {322, 0}, {323, 6}, {324, 4},
    {325, 1}, {326, 2}, {327, 4}, {328, 0}, {330, 0}, {331, 1}, {332, 5}, {340, 3},
    {341, 3}, {342, 0}, {400, 5}, {401, 1}, {402, 0},
};

// Prints the common header fields that the defaults and attribute tests compare.
std::string header(const qm_object* o) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "type %d pen %d/%d colour %d,%d,%d material %d suppressed %d",
                o->type, o->pen, o->effective_pen, o->colour[0], o->colour[1], o->colour[2],
                o->material, o->suppressed);
  return buf;
}

TEST(QmObjectTypes, NewObjectOfEachTypeHasTheDefaults) {
  int count = 0;
  qm_object_types(&count);
  // qm_object_types answers the table itself. Only the count is compared here.
  EXPECT_EQ(static_cast<int>(sizeof kTypes / sizeof *kTypes), count);
  for (const auto& t : kTypes) {
    qm_handler_set ops;
    qm_object_ops(t.code, &ops);
    EXPECT_EQ(t.slots, ops.slot_count) << t.code;
    qm_object* o = qm_new_object(t.code);
    ASSERT_NE(nullptr, o) << t.code;
    EXPECT_EQ("type " + std::to_string(t.code) + " pen 1/1 colour 255,0,0 material 0 suppressed 0",
              header(o));
    EXPECT_EQ(nullptr, o->next);
    for (int i = 0; i < t.slots; ++i) {
      const qm_formula_slot* slot = qm_object_slot(o, i);
      ASSERT_NE(nullptr, slot) << t.code << " slot " << i;
      EXPECT_EQ(0, slot->count);
      EXPECT_EQ(nullptr, slot->nodes);
    }
    // One past the last slot and -1 both answer null.
    EXPECT_EQ(nullptr, qm_object_slot(o, t.slots));
    EXPECT_EQ(nullptr, qm_object_slot(o, -1));
    // Slot 0 is the record's last field.
    if (t.slots > 0) {
      // The end of slot 0 equals the end of the record.
      EXPECT_EQ(reinterpret_cast<char*>(o) + ops.record_size,
                reinterpret_cast<char*>(qm_object_slot(o, 0) + 1));
    }
    qm_free_object(o);
  }
}

TEST(QmObjectTypes, UnknownCodesMakeNoObject) {
  const int codes[] = {0, 300, 329, 333, 343, 399, 403, -301};
  for (int code : codes) {
    QmMessages messages;
    qm_handler_set ops;
    // Filling with 0x55 shows that qm_object_ops clears every field for an unknown code, not just
    // some of them.
    std::memset(&ops, 0x55, sizeof ops);
    qm_object_ops(code, &ops);
    EXPECT_EQ(0, ops.record_size) << code;
    EXPECT_EQ(nullptr, ops.create) << code;
    EXPECT_EQ(nullptr, qm_new_object(code)) << code;
    EXPECT_EQ("Objtype size missing", messages.joined()) << code;
    // The message goes out under the caption "Pemlox".
    EXPECT_EQ("Pemlox", messages.captions()) << code;
  }
  qm_free_object(nullptr);
}

TEST(QmObjectFormulas, BindAndEvaluateTheSlots) {
  QmValues values;
  values.number("W", 300).number("H", 0.05);
  qm_object* box = qm_new_object(301);
  ASSERT_NE(nullptr, box);
  // Slots in record order are 4, 3, 2, 1, 0: the first four sizes, then the
  // condition.
  qm_formula_slot* first = qm_object_slot(box, 4);
  ASSERT_EQ(0, qm_fnc_compile(nullptr, &first[0], "W*2"));
  ASSERT_EQ(0, qm_fnc_compile(nullptr, &first[1], "NOSUCH+1"));
  // first[2] stays empty
  ASSERT_EQ(0, qm_fnc_compile(nullptr, &first[3], "H>0.1"));
  {
    QmMessages messages;
    // Binding stops at no failure: "NOSUCH" is reported, and the other slots are still bound.
    EXPECT_EQ(-1, qm_bind_object_formulas(nullptr, box, values.table()));
    EXPECT_EQ("Unknown parameter|NOSUCH", messages.joined());
  }
  float v[4] = {-1, -1, 7, -1};
  // W*2 with W = 300 gives 600. "H>0.1" with H = 0.05 gives 0.
  EXPECT_EQ(-1, qm_eval_formula_slots(nullptr, 4, first, v, values.table()));
  EXPECT_EQ(600.0f, v[0]);
  EXPECT_EQ(-1.0f, v[1]);  // failed: kept
  EXPECT_EQ(7.0f, v[2]);   // empty: kept
  EXPECT_EQ(0.0f, v[3]);   // the condition is false

  // After recompiling, H*100 = 0.05 × 100 = 5, and every slot binds.
  ASSERT_EQ(0, qm_fnc_compile(nullptr, &first[1], "H*100"));
  EXPECT_EQ(0, qm_bind_object_formulas(nullptr, box, values.table()));
  EXPECT_EQ(0, qm_eval_formula_slots(nullptr, 4, first, v, values.table()));
  EXPECT_EQ(5.0f, v[1]);
  qm_free_object(box);  // frees the formulas too
}

// Operations of a made-up type, standing in for a type's own file: a point
// at the object's position and a second one 10 along x.
struct TestObject {
  // The common header comes first and the single formula slot last, matching slotAt's layout from
  // the record's end.
  qm_object header;
  gm_point origin;
  unsigned short flags;
  qm_formula_slot slots[1];
};
int g_refTest = 0;

// Writes two points, so buffer must hold at least two.
int testRefpoints(const qm_object* o, gm_point* buffer) {
  const gm_point p = reinterpret_cast<const TestObject*>(o)->origin;
  buffer[0] = p;
  buffer[1] = {p.x + 10, p.y, p.z};
  return 2;
}
void testTranslate(qm_object* o, const gm_vector* v) {
  gm_point& p = reinterpret_cast<TestObject*>(o)->origin;
  p = {p.x + v->x, p.y + v->y, p.z + v->z};
}
unsigned short testFlags(const qm_object* o) {
  return reinterpret_cast<const TestObject*>(o)->flags;
}
// Answers g_refTest for every object. The tests set it to make every check pass (0) or fail (1).
int testReferences(qm_object*, pemlox_datatype*) { return g_refTest; }
void fillTestType(qm_handler_set* ops) {
  // Overrides the table's generic size and slot count, as a type's own file may.
  ops->record_size = sizeof(TestObject);
  ops->slot_count = 1;
  ops->refpoints = testRefpoints;
  ops->translate = testTranslate;
  ops->picture_flags = testFlags;
  ops->reference_test = testReferences;
}

// Gives the skin and position vector types the test operations while alive.
class TestTypes {
 public:
  // Keeps the previous fills so the destructor can restore them for later tests.
  TestTypes() {
    previousSkin_ = qm_object_type_set_fill(QM_TYPE_SKIN, fillTestType);
    previousVector_ = qm_object_type_set_fill(QM_TYPE_POSITION_VECTOR, fillTestType);
  }
  ~TestTypes() {
    qm_object_type_set_fill(QM_TYPE_SKIN, previousSkin_);
    qm_object_type_set_fill(QM_TYPE_POSITION_VECTOR, previousVector_);
  }

 private:
  qm_object_fill previousSkin_;
  qm_object_fill previousVector_;
};

// A stream record in a database in memory, as the model reader hands it to
// the types' read operations.
class StreamRecord {
 public:
  // An in-memory database with one "BX" record, used as the record the read operations receive.
  StreamRecord() {
    dict_ = ddq_createdatabase("*.*", 1024, 8, 1, 2, 6, 0);
    db = ddq_initfilew(dict_, nullptr, 2);
    qbcreatefile(db);
    rec = qbcreaterec(db, "BX", "000001");
  }
  ~StreamRecord() {
    qbreleaserec(rec);
    qbclosedatabase(db);
    ddq_releasedatabase(dict_);
  }
  // Adds or replaces attribute id with count short values in the record.
  void put(short id, const short* values, short count) { qbinsertatt(db, &rec, id, values, count); }
  qbhandle db;
  qbrecbuf rec;

 private:
  ddqhandle dict_;
};

TEST(QmObjectRead, CommonAttributes) {
  qm_object* o = qm_new_object(301);
  {
    StreamRecord empty;
    ASSERT_GE(empty.db, 0);
    ASSERT_NE(nullptr, empty.rec);
    o->pen = 5;
    o->material = 2;
    // The record has no pen, so the pen 5 set above becomes 1, while the material 2 stays.
    qm_read_common_attrs(o, empty.db, empty.rec, 0);  // the pen only
    EXPECT_EQ("type 301 pen 1/1 colour 255,0,0 material 2 suppressed 0", header(o));
    // With the colour flag, the missing colour and material become 0,0,0 and 0.
    qm_read_common_attrs(o, empty.db, empty.rec, 1);
    EXPECT_EQ("type 301 pen 1/1 colour 0,0,0 material 0 suppressed 0", header(o));
  }
  StreamRecord r;
  const short pen = 12;
  const short colour[] = {0x1ff, 128, 64};  // the low bytes count
  const short material = 3;
  r.put(1104, &pen, 1);
  r.put(1103, colour, 3);
  r.put(1116, &material, 1);
  qm_read_common_attrs(o, r.db, r.rec, 1);
  // The effective pen is still 1 because reading sets only the pen. 0x1ff keeps its low byte, 255.
  EXPECT_EQ("type 301 pen 12/1 colour 255,128,64 material 3 suppressed 0", header(o));
  qm_free_object(o);
}

std::string pointText(const gm_point& p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g,%g,%g)", p.x, p.y, p.z);
  return buf;
}

TEST(QmObjectRefpoints, GenericOperationsThroughTheHandlerSet) {
  TestTypes types;
  qm_object* o = qm_new_object(QM_TYPE_SKIN);
  ASSERT_NE(nullptr, o);
  reinterpret_cast<TestObject*>(o)->origin = {1, 2, 3};
  gm_point p;
  // Point 1 is the origin moved 10 along x: (1,2,3) gives (11,2,3).
  EXPECT_EQ(0, qm_get_refpoint(o, 1, &p));
  EXPECT_EQ("(11,2,3)", pointText(p));
  EXPECT_EQ(-1, qm_get_refpoint(o, 2, &p));
  // A failing index also zeroes the answer point.
  EXPECT_EQ("(0,0,0)", pointText(p));
  EXPECT_EQ(-1, qm_get_refpoint(nullptr, 0, &p));

  const gm_point target = {20, 0, 0};
  // Point 1 (11,2,3) moves to (20,0,0), a shift of (9,-2,-3), which takes the origin to (10,0,0).
  qm_set_refpoint(o, 1, &target);  // translates by target - point 1
  EXPECT_EQ(0, qm_get_refpoint(o, 0, &p));
  EXPECT_EQ("(10,0,0)", pointText(p));

  const gm_point planePoint = {0, 0, 50};
  const gm_vector normal = {0, 0, 2};
  // Moves the object so point 0 lies on the plane z = 50. The normal need not be of unit length.
  qm_refpoint_onto_plane(o, 0, &planePoint, &normal);
  EXPECT_EQ(0, qm_get_refpoint(o, 1, &p));
  EXPECT_EQ("(20,0,50)", pointText(p));

  qm_point_list all = {};
  // Each call appends instead of replacing, so two calls give 2 + 2 points.
  qm_get_refpoints(o, &all);
  qm_get_refpoints(o, &all);
  EXPECT_EQ(4, all.count);
  // The first growth reserves 101 points.
  EXPECT_EQ(101, all.capacity);
  qm_point_list_release(&all);
  qm_free_object(o);

  // A box has ten reference points (0 .. 9): index 10 is no point; its build
  // needs a picture.
  qm_object* box = qm_new_object(301);
  EXPECT_EQ(-1, qm_get_refpoint(box, 10, &p));
  EXPECT_EQ("(0,0,0)", pointText(p));
  EXPECT_EQ(-1, qm_build_object_geometry(box, nullptr, nullptr));
  qm_free_object(box);
}

// Lists each node as kind/attr (x,y,z), separated by spaces.
std::string nodes(const gm_model& m) {
  std::string out;
  for (int i = 0; i < m.count; ++i) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%d/%d (%g,%g,%g)", out.empty() ? "" : " ", m.nodes[i].kind,
                  m.nodes[i].attr, m.nodes[i].x, m.nodes[i].y, m.nodes[i].z);
    out += buf;
  }
  return out;
}

TEST(QmObjectPicture, ColourAndPictureFlags) {
  TestTypes types;
  qm_object* o = qm_new_object(QM_TYPE_SKIN);
  // With colour 255,128,0, the colour node below is easy to tell apart.
  o->colour[1] = 128;
  gm_model picture = {};
  const struct {
    unsigned short flags;
    const char* opened;
  } cases[] = {
      {0, ""},
      {0x0fff, ""},  // only the four picture bits count
      {0x1000, "1995/1 (0,0,0)"},
      {0x2000, "1995/2 (0,0,0)"},
      {0x3000, "1995/1 (0,0,0)"},
      {0x4000, "1995/4 (0,0,0)"},
      {0x8000, "1995/8 (0,0,0)"},
      {0x5000, "1995/5 (0,0,0)"},
      {0xa000, "1995/10 (0,0,0)"},
      {0xc000, "1995/4 (0,0,0)"},
  };
  for (const auto& c : cases) {
    reinterpret_cast<TestObject*>(o)->flags = c.flags;
    // Each case starts from an empty picture, so the node text shows only that case's flag node.
    gm_model_release(&picture);
    EXPECT_EQ(c.opened[0] ? 1 : 0, qm_open_picture_flags(o, &picture)) << c.flags;
    EXPECT_EQ(c.opened, nodes(picture)) << c.flags;
  }
  gm_model_release(&picture);
  qm_apply_colour(o, &picture, nullptr);
  qm_close_picture_flags(&picture);
  // Without a model, the object's own colour is drawn, and the closing node follows it.
  EXPECT_EQ("1990/50 (255,128,0) 1995/0 (0,0,0)", nodes(picture));
  gm_model_release(&picture);
  qm_free_object(o);
}

// Every test material has colour 10,20,30 and shininess 40. The image length is 8 only when an
// image is given.
qm_material material(short number, unsigned char* image, short transparency) {
  qm_material m = {};
  m.number = number;
  m.colour[0] = 10;
  m.colour[1] = 20;
  m.colour[2] = 30;
  m.shininess = 40;
  m.transparency = transparency;
  m.image = image;
  m.image_length = image ? 8 : 0;
  return m;
}

TEST(QmObjectPicture, MaterialsInPictures) {
  unsigned char png[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  pemlox_datatype model;
  qm_model_init(&model);
  // Two materials share number 3. The textured one comes first in the list.
  const qm_material materials[] = {material(4, nullptr, 25), material(3, png, 0),
                                   material(3, nullptr, 60)};
  for (const qm_material& m : materials) qm_record_array_append(&model.materials, &m);
  model.texture_base = 10;
  qm_object* o = qm_new_object(301);
  gm_model picture = {};

  // The texture id is read from the first node's x bytes as an int.
  o->material = 3;  // textured, the second material: texture 10 + 1 + 1
  qm_apply_colour(o, &picture, &model);
  ASSERT_EQ(2, picture.count);
  EXPECT_EQ(1993, picture.nodes[0].kind);
  int id = 0;
  std::memcpy(&id, &picture.nodes[0].x, sizeof id);
  EXPECT_EQ(12, id);
  // The material's colour follows in a 1991 node after the texture node.
  EXPECT_EQ("1991/10240 (10,20,30)", nodes(picture).substr(nodes(picture).find("1991")));
  gm_model_release(&picture);

  model.material_mode = 1;  // plain colours even where textured
  qm_apply_colour(o, &picture, &model);
  // In mode 1 the textured material is drawn as a plain colour with its shininess as the attr.
  EXPECT_EQ("1990/40 (10,20,30)", nodes(picture));
  gm_model_release(&picture);

  o->material = 4;
  qm_apply_colour(o, &picture, &model);
  // Material 4 has transparency 25, which adds a 1992 node after the colour.
  EXPECT_EQ("1990/40 (10,20,30) 1992/6 (25,0,0)", nodes(picture));
  gm_model_release(&picture);

  o->material = 5;  // no such material: no colour at all
  qm_apply_colour(o, &picture, &model);
  // Materials 0 and -3 add no node.
  qm_apply_material(&picture, &model, 0);
  qm_apply_material(&picture, &model, -3);
  EXPECT_EQ("", nodes(picture));

  model.materials.count = 0;  // the images belong to this test
  qm_free_object(o);
  qm_model_clear(&model);
}

TEST(QmObjectModel, PrepareAndReferenceCheck) {
  TestTypes types;
  pemlox_datatype model;
  qm_model_init(&model);
  const int order[] = {QM_TYPE_POSITION_VECTOR, 301, QM_TYPE_SKIN};
  for (int type : order) {
    qm_object* o = qm_new_object(type);
    o->pen = 7;
    o->effective_pen = 2;
    // Each object is pushed onto the front of the list, so the list order is skin, box, position
    // vector.
    o->next = model.objects;
    model.objects = o;
  }
  qm_prepare_update(&model);
  // prepare replaces the effective pen 2 by each object's pen 7.
  for (qm_object* o = model.objects; o; o = o->next) EXPECT_EQ(7, o->effective_pen);

  g_refTest = 0;
  // With every check passing, no object is removed.
  qm_check_references(nullptr, &model);
  int n = 0;
  for (qm_object* o = model.objects; o; o = o->next) ++n;
  EXPECT_EQ(3, n);

  g_refTest = 1;  // every reference test fails: skins, then position vectors
  {
    QmMessages messages;
    // A non-null owner is passed here. The messages then come in list order, and both failing
    // objects are deleted.
    qm_check_references(reinterpret_cast<HWND>(1), &model);
    EXPECT_EQ(
        "Erroneous references inSkin|It will be deleted / "
        "Erroneous references inPosition vector|It will be deleted",
        messages.joined());
  }
  ASSERT_NE(nullptr, model.objects);
  // The box has no reference test of its own, so it alone stays.
  EXPECT_EQ(301, model.objects->type);
  EXPECT_EQ(nullptr, model.objects->next);
  g_refTest = 0;
  qm_model_clear(&model);
}

// Origin (100,-20,5) with x axis (0,1,0) and z axis (0,0,1), so the y axis is (-1,0,0).
gm_cs turnedSystem() {
  gm_cs cs;
  const gm_point origin = {100, -20, 5};
  const gm_vector x = {0, 1, 0};
  const gm_vector z = {0, 0, 1};
  gm_cs_init(&cs, &origin, &x, nullptr, &z);  // turned 90 degrees about z
  return cs;
}

TEST(QmTransform, InverseUndoesForward) {
  const gm_cs cs = turnedSystem();
  gm_point p = {1, 2, 3};
  // Forward maps local to global: 100 - 2 = 98, -20 + 1 = -19, 5 + 3 = 8.
  qm_transform_point(&p, &cs, 0);
  EXPECT_EQ("(98,-19,8)", pointText(p));
  qm_transform_point(&p, &cs, 1);
  EXPECT_EQ("(1,2,3)", pointText(p));
  gm_vector v = {1, 0, 0};
  // Vectors take the axes but not the origin: (1,0,0) becomes the system's x axis (0,1,0).
  qm_transform_vector(&v, &cs, 0);
  EXPECT_EQ("(0,1,0)", pointText(v));
  qm_transform_vector(&v, &cs, 1);
  EXPECT_EQ("(1,0,0)", pointText(v));
}

TEST(QmTransform, PerpendicularFollowsTheRollConvention) {
  const struct {
    gm_vector axis;
    double angle;
    const char* d;
  } cases[] = {
      {{0, 0, 1}, 0, "(1,0,0)"},   {{1, 0, 0}, 0, "(0,0,1)"}, {{0, 0, 1}, 90, "(0,1,0)"},
      {{1, 0, 0}, 90, "(0,-1,0)"}, {{0, 0, 5}, 0, "(1,0,0)"},
  };
  for (const auto& c : cases) {
    gm_vector d;
    qm_perpendicular(&c.axis, c.angle, &d);
    // Rounds away floating error. Adding 0.0 turns -0 into 0, so the text reads "0" rather than
    // "-0".
    d = {std::round(d.x * 1e9) / 1e9 + 0.0, std::round(d.y * 1e9) / 1e9 + 0.0,
         std::round(d.z * 1e9) / 1e9 + 0.0};
    EXPECT_EQ(c.d, pointText(d)) << pointText(c.axis) << " " << c.angle;
  }
}

TEST(QmTransform, AxisRollKeepsTheRollDirection) {
  const gm_cs cs = turnedSystem();
  const struct {
    gm_vector axis;
    double roll;
  } cases[] = {
      {{0, 0, 1}, 0}, {{0, 0, 1}, 30}, {{1, 0, 0}, 0}, {{1, 1, 0.5}, 45}, {{0, 1, 0}, -120}};
  for (const auto& c : cases) {
    gm_vector d;
    // The roll direction is found two ways: by transforming the direction itself, and by
    // transforming axis and roll and building the direction again. Both must give the same vector.
    qm_perpendicular(&c.axis, c.roll, &d);
    qm_transform_vector(&d, &cs, 0);
    gm_vector axis = c.axis;
    double roll = c.roll;
    qm_transform_axis_roll(&axis, &roll, &cs, 0);
    gm_vector moved;
    qm_perpendicular(&axis, roll, &moved);
    EXPECT_NEAR(d.x, moved.x, 1e-12) << pointText(c.axis);
    EXPECT_NEAR(d.y, moved.y, 1e-12) << pointText(c.axis);
    EXPECT_NEAR(d.z, moved.z, 1e-12) << pointText(c.axis);
    qm_transform_axis_roll(&axis, &roll, &cs, 1);  // and back
    EXPECT_NEAR(c.axis.x, axis.x, 1e-12);
    // Rolls are compared modulo 360, so -120 and 240 count as equal.
    EXPECT_NEAR(std::remainder(c.roll - roll, 360), 0, 1e-9) << pointText(c.axis);
  }
  // A vertical axis turned by 90 degrees about z turns its roll by 90.
  gm_vector axis = {0, 0, 1};
  double roll = 0;
  qm_transform_axis_roll(&axis, &roll, &cs, 0);
  EXPECT_NEAR(90, roll, 1e-9);
}

}  // namespace qm_objects_test
