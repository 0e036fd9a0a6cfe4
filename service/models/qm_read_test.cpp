/*
 * Tests the model reader end to end on streams built with QmStream, and tests qm_block_drawing and
 * qm_text_field directly. Each test writes records with typed attributes, reads them through
 * QmReadModel or qm_read_streambuf, and checks the model's fields, lists and error codes. The
 * version test first installs a replacement skin handler set through SkinWithFlags; that object
 * must outlive the read, and it restores the previous set when it goes. Table-driven cases carry a
 * name so that a failing expectation reports which input failed. The corruption test cuts and
 * flips a valid stream byte by byte and accepts only a model with error 0 or no model with -3 or
 * -4.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>

#include "gm_model.h"
#include "qb_records.h"
#include "qm_object_types.h"
#include "qm_read.h"
#include "qm_read_attrs.h"
#include "qm_read_internal.h"
#include "qm_record_array.h"
#include "qm_stream_testutil.h"
#include "qm_testutil.h"

namespace qm_read_test {

// A skin with its flag word, standing in for the skin's own file.
#pragma pack(push, 1)
struct TestSkin {
  // Packed with no padding; the size of this struct becomes the skin type's record_size below.
  qm_skin_fields fields;
  qm_formula_slot condition;
};
#pragma pack(pop)

// Stores only the flags attribute, default 0, so the version cases can compare the stored and the
// read flags.
void readTestSkin(qm_object* o, qbhandle db, qbrecbuf rec) {
  reinterpret_cast<TestSkin*>(o)->fields.flags =
      static_cast<unsigned short>(qm_read_short_attr(db, rec, 1105, 0));
}
void fillTestSkin(qm_handler_set* ops) {
  ops->record_size = sizeof(TestSkin);
  ops->slot_count = 1;
  ops->read = readTestSkin;
}

class SkinWithFlags {
 public:
  // Installs fillTestSkin for skins and keeps the fill it replaces; the destructor puts that fill
  // back, so later tests see the usual skin handlers.
  SkinWithFlags() : previous_(qm_object_type_set_fill(QM_TYPE_SKIN, fillTestSkin)) {}
  ~SkinWithFlags() { qm_object_type_set_fill(QM_TYPE_SKIN, previous_); }

 private:
  qm_object_fill previous_;
};

// The flags of the first skin in the object list, or 0xffff, which no case expects, when there is
// none.
unsigned short skinFlags(const pemlox_datatype* m) {
  for (const qm_object* o = m->objects; o; o = o->next) {
    if (o->type == QM_TYPE_SKIN) return reinterpret_cast<const TestSkin*>(o)->fields.flags;
  }
  return 0xffff;
}

using Model = QmReadModel;

TEST(QmReadVersion, VersionRulesAndSkinFlags) {
  SkinWithFlags skins;
  const struct {
    const char* name;
    int version;  // 0: no attribute 1204
    unsigned short stored;
    short error;
    int read;
    unsigned short flags;
  } cases[] = {
      {"no version attribute", 0, 0x0001, 0, 2003100, 0x0039},
      {"oldest, 0x10 set is cleared", 2003100, 0x1013, 0, 2003100, 0x100b},
      {"last before the rewrite", 2003109, 0x0000, 0, 2003109, 0x0038},
      {"first without the rewrite", 2003110, 0x0001, 0, 2003110, 0x0001},
      {"newest read", 2013060, 0x0010, 0, 2013060, 0x0010},
      {"one above: refused", 2013061, 0x0010, -4, 0, 0},
  };
  // Below 2003110 the stored flags come back changed (for example, 0x0000 reads as 0x0038 at
  // 2003109); from 2003110 on they are kept; above 2013060 the read fails with -4 and gives no
  // model.
  for (const auto& c : cases) {
    QmStream s;
    // The header record, with the version written only when the case has one.
    QmRecord& h = s.add("00", "000000");
    if (c.version) h.i32(1204, c.version);
    s.add("SK", "000001").i16(1105, static_cast<short>(c.stored));
    Model model(s);
    EXPECT_EQ(c.error, model.error) << c.name;
    if (c.error != 0) {
      EXPECT_EQ(nullptr, model.m) << c.name;
      continue;
    }
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(c.read, model.m->format_version) << c.name;
    EXPECT_EQ(c.flags, skinFlags(model.m)) << c.name;
  }
}

TEST(QmReadVersion, BytesThatAreNoModel) {
  short error = 0;
  // Plain text, a null buffer with a length, and a zero length each give -3.
  const unsigned char junk[] = "this is no stream at all";
  EXPECT_EQ(nullptr, qm_read_streambuf(nullptr, junk, sizeof junk, &error));
  EXPECT_EQ(-3, error);
  error = 0;
  EXPECT_EQ(nullptr, qm_read_streambuf(nullptr, nullptr, 100, &error));
  EXPECT_EQ(-3, error);
  error = 0;
  EXPECT_EQ(nullptr, qm_read_streambuf(nullptr, junk, 0, &error));
  EXPECT_EQ(-3, error);
  QmStream noHeader;
  noHeader.add("PO", "000001");
  error = 0;
  EXPECT_EQ(nullptr, noHeader.read(&error));
  EXPECT_EQ(-3, error);
  // qm_read_records refuses a model whose identity is 0 with -3.
  pemlox_datatype model;
  qm_model_init(&model);
  model.identity = 0;
  EXPECT_EQ(-3, qm_read_records(nullptr, &model, 0, 1));  // no model
}

// Text height and arrow length are formatted with %g, so 4.8 prints as 4.8.
std::string dims(const pemlox_datatype* m) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g %g", m->dimtext_height, m->dimarrow_length);
  return buf;
}

TEST(QmReadHeader, DimensionDefaults) {
  const struct {
    const char* name;
    std::function<void(QmRecord&)> attrs;
    const char* expected;
  } cases[] = {
      {"1334 = 0 with 1113 = 8", [](QmRecord& h) { h.f32(1334, 0).i16(1113, 8); }, "8 4.8"},
      {"1334 = 0 without 1113", [](QmRecord& h) { h.f32(1334, 0); }, "20 12"},
      {"neither", [](QmRecord&) {}, "20 12"},
      {"1334 given", [](QmRecord& h) { h.f32(1334, 25); }, "25 15"},
      {"both given", [](QmRecord& h) { h.f32(1334, 25).f32(1335, 7); }, "25 7"},
      {"small text: arrow at least 1", [](QmRecord& h) { h.f32(1334, 1); }, "1 1"},
  };
  // Defaults are a height of 20 and an arrow of 0.6 times the height, so 25 gives 15 and 8 gives
  // 4.8. A zero 1334 takes its height from 1113 when that is present, a given 1335 is kept, and
  // the arrow is raised to at least 1, so a height of 1 gives an arrow of 1.
  for (const auto& c : cases) {
    QmStream s;
    c.attrs(s.header());
    Model model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(c.expected, dims(model.m)) << c.name;
  }
}

TEST(QmReadHeader, ViewpointTextsAndViewModes) {
  QmStream s;
  // Version 2013050 is below 2013060, so the empty UTF-8 name falls back to the 1252 text 1501,
  // while the non-empty UTF-8 description 1506 wins over 1502.
  s.header(2013050)
      .point(1466, 0.05f, 0, 0.05f)
      .i16(1144, 1)
      .utf8(1505, L"")
      .text(1501, "Radiator \xe9")  // 1252
      .utf8(1506, L"Kuvaus \x00e4")
      .text(1502, "not this")
      .text(1504, "2011.04.15 and more")
      .f32(1321, -500);
  Model model(s);
  ASSERT_NE(nullptr, model.m);
  pemlox_datatype* m = model.m;
  EXPECT_EQ(0, m->viewpoint[0]);
  EXPECT_EQ(1, m->viewpoint[2]);
  EXPECT_EQ(std::wstring(L"Radiator \x00e9"), m->name);
  EXPECT_EQ(std::wstring(L"Kuvaus \x00e4"), m->description);
  EXPECT_EQ(std::string("2011.04.15"), m->date);  // cut to its field
  // 1144 = 1 gives view modes 7 and hidden line mode 1.
  EXPECT_EQ(7, m->view_modes);
  EXPECT_EQ(1, m->hidden_line_mode);
  EXPECT_EQ(-500, m->plan_limits[0]);
  // plan_limits[2] keeps its default of 1000, since only [0] was given.
  EXPECT_EQ(1000, m->plan_limits[2]);
  EXPECT_EQ(0, m->connpoint_pen);
  ASSERT_EQ(1, m->font_styles.count);  // the default style
  EXPECT_EQ(std::wstring(L"Arial"),
            static_cast<qm_font_style*>(qm_record_array_at(&m->font_styles, 0))->face);

  // From 2013060 on only the UTF-8 texts count.
  QmStream newer;
  // At 2013060 the 1252 name is ignored, and 1132 sets view_modes directly.
  newer.header(2013060).text(1501, "Old").i16(1132, 3).point(1466, 1, 2, 3);
  Model n(newer);
  ASSERT_NE(nullptr, n.m);
  EXPECT_EQ(std::wstring(L""), n.m->name);
  EXPECT_EQ(3, n.m->view_modes);
  EXPECT_EQ(2, n.m->viewpoint[1]);
}

// Each variable as name:rule count, separated by spaces, for example "V001001:1 V002001:2".
std::string variables(const pemlox_datatype* m) {
  std::string out;
  for (int i = 0; i < m->variables.count; ++i) {
    const qm_variable* v = static_cast<const qm_variable*>(qm_record_array_at(&m->variables, i));
    out += (out.empty() ? "" : " ") + std::string(v->name) + ":" + std::to_string(v->rules.count);
  }
  return out;
}

TEST(QmReadVariables, NumberedWithoutGaps) {
  const struct {
    const char* name;
    std::vector<const char*> ids;
    const char* expected;
  } cases[] = {
      {"two variables, the second with two rules",
       {"001001", "002001", "002002"},
       "V001001:1 V002001:2"},
      {"a lone later rule is skipped", {"001001", "003002", "003001"}, "V001001:1"},
      {"a rule of a variable not the latest", {"001001", "002002"}, "V001001:1"},
      {"a gap in the numbers", {"002001"}, ""},
      {"number 0 and rule 0", {"000001", "001000", "001001"}, "V001001:1"},
      {"not a number", {"00A001", "001001"}, "V001001:1"},
  };
  // Each record carries a condition and a value formula, so a variable taken as rule 1 counts one
  // rule. 003002 before 003001 drops both, 000001 has number 0 and 001000 has rule 0, and 00A001
  // adds nothing.
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    for (const char* id : c.ids) {
      s.add("VR", id).text(1501, std::string("V") + id).text(1510, "1").text(1525, "2*3");
    }
    Model model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    EXPECT_EQ(c.expected, variables(model.m)) << c.name;
  }
}

TEST(QmReadVariables, TableVariablesAndParameters) {
  QmStream s;
  s.header();
  // A numeric parameter with only a default, so step and maximum fall back to 10 and 2000.
  s.add("AP", "000001").text(1501, "LENGTHLONGNAME").i16(1127, 0).f32(1304, 600);
  s.add("AP", "000002").text(1501, "D").i16(1127, 0).i16(1128, 1).f32(1329, {15, 20, 25});
  // Items "ABCD,E,,F": the list stops at the empty third field, and the first item keeps 3
  // characters.
  s.add("AP", "000003").text(1501, "T").i16(1127, 1).i16(1128, 2).text(1529, "ABCD,E,,F");
  // The text default "xyz9" is cut to 3 characters.
  s.add("AP", "000004").text(1501, "S").i16(1127, 1).text(1526, "xyz9");
  // A table variable with two list floats and no rule.
  s.add("VR", "001001").text(1501, "TAB").i16(1128, 1).f32(1329, {1, 2});
  Model model(s);
  ASSERT_NE(nullptr, model.m);
  pemlox_datatype* m = model.m;
  ASSERT_EQ(4, m->params.count);
  qm_param_def p[4];
  for (int i = 0; i < 4; ++i) qm_record_array_get(&m->params, i, &p[i]);
  EXPECT_EQ(std::string("LENGTHLONG"), p[0].name);  // cut to 10 characters
  EXPECT_EQ(600, p[0].default_value.number);
  EXPECT_EQ(10, p[0].step);
  EXPECT_EQ(2000, p[0].maximum.number);
  EXPECT_EQ(3, p[1].list.count);
  EXPECT_EQ(2, p[2].list.count);  // up to the first empty item
  qm_param_value item;
  qm_record_array_get(&p[2].list, 0, &item);
  EXPECT_EQ(std::string("ABC"), std::string(item.text, strnlen(item.text, 4)));
  EXPECT_EQ(std::string("xyz"), p[3].default_value.text);
  const qm_variable* v = static_cast<const qm_variable*>(qm_record_array_at(&m->variables, 0));
  EXPECT_EQ(2, v->list.count);
  EXPECT_EQ(0, v->rules.count);
  EXPECT_EQ(6, m->values.count);  // 4 parameters, 1 variable, "$D"
}

TEST(QmReadObjects, PointRecordsByTheirVariant) {
  QmStream s;
  s.header();
  // Four point records give four objects of three types, so the record without 1115 shares a type
  // with one of the variants.
  s.add("PO", "000001").i16(1115, 3);
  s.add("PO", "000002").i16(1115, 2);
  s.add("PO", "000003").i16(1115, 1);
  s.add("PO", "000004");
  s.add("TY", "000005");  // no class of a model
  s.add("ZZ", "000006");
  Model model(s);
  ASSERT_NE(nullptr, model.m);
  EXPECT_EQ("330:2 331:1 332:1", qmObjectTypes(model.m));
  // Newest first: the list runs against the reading order.
  ASSERT_NE(nullptr, model.m->objects);
  EXPECT_EQ(4, model.m->objects->id);
}

// Begins with the 8 bytes that isImage compares and is 12 bytes in all, the expected image_length.
const std::vector<unsigned char> kPng = {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13};

TEST(QmReadData, MaterialsPensLampsFonts) {
  QmStream s;
  s.header();
  // The name is cut to 16 characters; the attachment is an image and 1119 is absent, so
  // texture_setting takes its default of 36.
  s.add("MA", "000003").text(1501, "Chrome and a very long name").i16(1126, 70).attach(kPng);
  s.add("MA", "070000").i16(1103, {1, 2, 3});
  // The attachment is not an image, so no image is kept, but its texture values are still read.
  s.add("MA", "004464")
      .attach({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0})
      .f32(1302, 2.5f)
      .i16(1119, 5);
  s.add("PE", "000002").text(1501, "Pen").i16(1103, {10, 20, 30}).i16(1112, 7);
  // Pen ids 0 and 27 lie outside 1..QM_PEN_COUNT and are skipped.
  s.add("PE", "000000").text(1501, "Skipped");
  s.add("PE", "000027").text(1501, "Skipped");
  // Lamp 0 sets the ambient colour; lamp 6 is skipped, so lamp_count is 3, from lamp 3.
  s.add("QL", "000000").point(1468, 0.1f, 0.2f, 0.3f);
  s.add("QL", "000003").point(1451, 1, 2, 3);
  s.add("QL", "000006").point(1451, 1, 2, 3);
  s.add("FS", "000005").utf8(1533, L"Courier").f32(1303, 80);
  Model model(s);
  ASSERT_NE(nullptr, model.m);
  pemlox_datatype* m = model.m;
  ASSERT_EQ(3, m->materials.count);
  const qm_material* mat = static_cast<const qm_material*>(qm_record_array_at(&m->materials, 0));
  EXPECT_EQ(3, mat->number);
  EXPECT_EQ(std::string("Chrome and a ver"), mat->name);
  EXPECT_EQ(12, mat->image_length);
  EXPECT_EQ(36, mat->texture_setting);
  mat = static_cast<const qm_material*>(qm_record_array_at(&m->materials, 1));  // key order
  EXPECT_EQ(4464, mat->number);
  EXPECT_EQ(nullptr, mat->image);  // not a PNG or BMP image
  EXPECT_EQ(2.5f, mat->texture_values[0]);
  EXPECT_EQ(5, mat->texture_setting);
  mat = static_cast<const qm_material*>(qm_record_array_at(&m->materials, 2));
  EXPECT_EQ(70000, mat->number);       // all 32 bits: no collision with 4464
  EXPECT_EQ(0, mat->texture_setting);  // no attachment
  EXPECT_EQ(std::string("Pen"), m->pens[1].name);
  EXPECT_EQ(20, m->pens[1].colour[1]);
  EXPECT_EQ(7, m->pens[1].line_code2);
  // An absent 1111 gives the default -1.
  EXPECT_EQ(-1, m->pens[1].line_code);
  EXPECT_EQ(3, m->lamp_count);
  // An absent 1115 gives kind 2.
  EXPECT_EQ(2, m->lamps[2].kind);
  EXPECT_FLOAT_EQ(0.2f, m->ambient[1]);
  ASSERT_EQ(1, m->font_styles.count);
  const qm_font_style* f =
      static_cast<const qm_font_style*>(qm_record_array_at(&m->font_styles, 0));
  EXPECT_EQ(5, f->number);
  EXPECT_EQ(std::wstring(L"Courier"), f->face);
  EXPECT_EQ(80, f->size);
}

// Drops the last byte, so the length no longer equals 4 + item size x count.
std::vector<unsigned char> cut(std::vector<unsigned char> b) {
  b.pop_back();
  return b;
}

// Writes count into the first 4 bytes regardless of the items written, so cases can make the two
// disagree. Each item gets kind 1001 and x = 1.5(i + 1) as a float or 2.5(i + 1) as a double, in
// host byte order.
std::vector<unsigned char> drawing(int count, int itemSize, int items) {
  std::vector<unsigned char> b(4 + static_cast<size_t>(itemSize) * items, 0);
  std::memcpy(b.data(), &count, 4);
  for (int i = 0; i < items; ++i) {
    unsigned char* p = b.data() + 4 + itemSize * i;
    const short kind = 1001;
    std::memcpy(p, &kind, 2);
    if (itemSize == 16) {
      const float x = 1.5f * (i + 1);
      std::memcpy(p + 4, &x, 4);
    } else {
      const double x = 2.5 * (i + 1);
      std::memcpy(p + 4, &x, 8);
    }
  }
  return b;
}

TEST(QmReadData, BlockDrawingsChecked) {
  const struct {
    const char* name;
    short form;
    std::vector<unsigned char> attachment;
    int nodes;
  } cases[] = {
      {"form 1, two items", 1, drawing(2, 16, 2), 2},
      {"form 0, three nodes", 0, drawing(3, 28, 3), 3},
      {"form 1, one byte short", 1, cut(drawing(2, 16, 2)), 0},
      {"form 1, count above the items", 1, drawing(3, 16, 2), 0},
      {"form 0 with 16-byte items", 0, drawing(2, 16, 2), 0},
      {"negative count", 1, drawing(-1, 16, 0), 0},
      {"count whose 32-bit length wraps to 4", 1, drawing(0x10000000, 16, 0), 0},
      {"count whose 32-bit length wraps for form 0", 0, drawing(0x49249250, 28, 0), 0},
      {"unknown form", 2, drawing(1, 16, 1), 0},
      {"too short for a count", 1, {1, 0}, 0},
  };
  // Wrap example: 0x10000000 x 16 = 2^32, which is 0 in 32 bits, so 4 + 0 would equal the 4-byte
  // attachment; the 64-bit check refuses it. Every refused case still keeps the block, with no
  // nodes.
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    s.add("BD", "000007")
        .i16(1125, c.form)
        .utf8(1505, L"A block name longer than thirty characters")
        .attach(c.attachment);
    Model model(s);
    ASSERT_NE(nullptr, model.m) << c.name;
    ASSERT_EQ(1, model.m->blocks.count) << c.name;
    const qm_block* b = static_cast<const qm_block*>(qm_record_array_at(&model.m->blocks, 0));
    EXPECT_EQ(7, b->number);
    // The long name is cut to 30 characters.
    EXPECT_EQ(30u, std::wcslen(b->name)) << c.name;
    EXPECT_EQ(c.nodes, b->drawing.count) << c.name;
  }
  // Direct call: item 2 of form 1 holds kind 1001 and x = 1.5 x 2 = 3.0.
  gm_model m = {};
  const std::vector<unsigned char> two = drawing(2, 16, 2);
  ASSERT_TRUE(qm_block_drawing(two.data(), static_cast<long>(two.size()), 1, &m));
  EXPECT_EQ(1001, m.nodes[1].kind);
  EXPECT_EQ(3.0, m.nodes[1].x);
  gm_model_release(&m);
}

TEST(QmReadObjects, NutSideCountsOutsideThePrimitiveRefused) {
  const struct {
    int sides;  // 0: no attribute
    const char* types;
  } cases[] = {{0, "324:1"}, {5, "324:1"}, {20, "324:1"}, {4, ""}, {21, ""}, {1000, ""}, {-6, ""}};
  // An absent side count or 5 to 20 sides give one 324 object; 4, 21, 1000 and -6 give none.
  for (const auto& c : cases) {
    QmStream s;
    s.header();
    QmRecord& r = s.add("NU", "000001");
    if (c.sides) r.i16(1120, static_cast<short>(c.sides));
    Model model(s);
    ASSERT_NE(nullptr, model.m);
    EXPECT_EQ(c.types, qmObjectTypes(model.m)) << c.sides;
  }
}

TEST(QmReadAttrs, TextFields) {
  char out[4];
  // Field 1, "cdef", is cut to 3 characters by the 4-byte buffer.
  EXPECT_TRUE(qm_text_field("ab,cdef,,g", ',', 1, out, sizeof out));
  EXPECT_EQ(std::string("cde"), out);
  // An empty field between two separators still exists and answers true.
  EXPECT_TRUE(qm_text_field("ab,cdef,,g", ',', 2, out, sizeof out));
  EXPECT_EQ(std::string(""), out);
  EXPECT_TRUE(qm_text_field("ab,cdef,,g", ',', 3, out, sizeof out));
  EXPECT_EQ(std::string("g"), out);
  // There are only 4 fields, so index 4 answers false, as does a null text.
  EXPECT_FALSE(qm_text_field("ab,cdef,,g", ',', 4, out, sizeof out));
  EXPECT_FALSE(qm_text_field(nullptr, ',', 0, out, sizeof out));
}

// A good stream cut short or with bytes flipped: a model or a clean -3,
// never a crash.
TEST(QmReadCorruption, DamagedStreams) {
  // A stream with several record kinds, including an unbalanced formula "(((", serialized once as
  // the good bytes.
  QmStream s;
  s.header().f32(1334, 12).utf8(1505, L"Name");
  s.add("AP", "000001").text(1501, "L").f32(1304, 100);
  s.add("AR", "000002").point(1451, 1, 2, 3).text(1519, "L/2");
  s.add("BD", "000003").i16(1125, 1).attach(drawing(2, 16, 2));
  s.add("PV", "000004").i32(1201, 2).i32(1202, 2).text(1514, "L*");
  s.add("VR", "001001").text(1501, "V").text(1525, "(((");
  const std::vector<unsigned char> good = s.bytes();
  ASSERT_GT(good.size(), 100u);
  {
    short error = 99;
    pemlox_datatype* m =
        qm_read_streambuf(nullptr, good.data(), static_cast<long>(good.size()), &error);
    EXPECT_EQ(0, error);
    EXPECT_NE(nullptr, m);
    qm_release(m);
  }
  // Every 7th prefix length from 0 upward must give either a model with error 0 or no model with
  // -3.
  for (size_t cut = 0; cut < good.size(); cut += 7) {
    short error = 99;
    pemlox_datatype* m = qm_read_streambuf(nullptr, good.data(), static_cast<long>(cut), &error);
    EXPECT_TRUE((m && error == 0) || (!m && error == -3)) << "cut at " << cut << ": " << error;
    qm_release(m);
  }
  for (size_t at = 0; at < good.size(); ++at) {
    // Each byte is flipped with three masks; -4 is also accepted for these flips.
    for (unsigned char x : {0x01, 0x80, 0xff}) {
      std::vector<unsigned char> bad = good;
      bad[at] ^= x;
      short error = 99;
      pemlox_datatype* m =
          qm_read_streambuf(nullptr, bad.data(), static_cast<long>(bad.size()), &error);
      EXPECT_TRUE((m && error == 0) || (!m && (error == -3 || error == -4)))
          << "flip at " << at << ": " << error;
      qm_release(m);
    }
  }
}

}  // namespace qm_read_test
