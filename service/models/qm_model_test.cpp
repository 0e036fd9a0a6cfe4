/*
 * Tests the model record: the defaults set by qm_model_init, what qm_model_reset empties and
 * keeps, and qm_release on null, foreign and filled records. It also checks that a record array
 * reads zeros outside its items. It builds a value table from parameter defaults and reads that
 * table through a compiled formula. Finally it writes a small BMP image out as a PNG texture and
 * checks the refusals.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qm_model.h"
#include "qm_objects.h"
#include "qm_record_array.h"
#include "qm_testutil.h"

namespace qm_model_test {

// Formats three colour bytes as "r,g,b", so a colour compares as one string.
std::string rgb(const unsigned char* c) {
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// A heap record as the read functions make it.
pemlox_datatype* newModel() {
  // The record comes from malloc because qm_release frees it with std::free.
  pemlox_datatype* m = static_cast<pemlox_datatype*>(std::malloc(sizeof(pemlox_datatype)));
  qm_model_init(m);
  return m;
}

TEST(QmModelRecord, NewRecordHasTheDefaults) {
  pemlox_datatype* m = newModel();
  EXPECT_EQ(123456789u, m->identity);
  struct {
    int pen;
    const char* colour;
  } pens[] = {{1, "255,0,0"},    {2, "0,255,0"},      {3, "0,0,255"},     {4, "0,0,0"},
              {16, "255,0,255"}, {17, "192,192,192"}, {18, "64,128,128"}, {19, "128,128,0"},
              {20, "0,128,0"},   {21, "255,255,0"},   {22, "0,0,128"},    {23, "255,128,0"},
              {24, "0,128,0"},   {25, "0,0,255"},     {26, "255,0,0"},    {15, "0,0,0"}};
  // Pens 4 and 15 are missing from the colour table, so they must be black. Pen 23 is the only one
  // with line_code2 3.
  for (const auto& p : pens) {
    EXPECT_EQ(p.colour, rgb(m->pens[p.pen - 1].colour)) << "pen " << p.pen;
    EXPECT_EQ(-1, m->pens[p.pen - 1].line_code) << "pen " << p.pen;
    EXPECT_EQ(p.pen == 23 ? 3 : 0, m->pens[p.pen - 1].line_code2) << "pen " << p.pen;
  }
  EXPECT_EQ(30.0f, m->dimtext_height);
  EXPECT_EQ(15.0f, m->dimarrow_length);
  EXPECT_EQ(1, m->dimtext_side_pen);
  EXPECT_EQ(1, m->connpoint_pen);
  EXPECT_EQ(-0.5, m->viewpoint[0]);
  EXPECT_EQ(-1.0, m->viewpoint[1]);
  EXPECT_EQ(0.5, m->viewpoint[2]);
  EXPECT_EQ(0.00001, m->tolerance);
  EXPECT_EQ(1.0f, m->dim_scale);
  EXPECT_EQ(16, m->solid_resolution);
  EXPECT_EQ(0, m->hidden_line_mode);
  EXPECT_EQ(-1000.0f, m->plan_limits[0]);
  EXPECT_EQ(1000.0f, m->plan_limits[3]);
  EXPECT_EQ(nullptr, m->objects);
  EXPECT_EQ(0, m->values.count);
  EXPECT_EQ(static_cast<int>(sizeof(qm_material)), m->materials.item_size);
  EXPECT_EQ(static_cast<int>(sizeof(qm_variable)), m->variables.item_size);
  // The only font style after init is the default that qm_model_init appends.
  ASSERT_EQ(1, m->font_styles.count);
  const qm_font_style* style =
      static_cast<const qm_font_style*>(qm_record_array_at(&m->font_styles, 0));
  EXPECT_EQ(1, style->number);
  EXPECT_STREQ(L"Arial", style->face);
  EXPECT_STREQ(L"Arial", style->face2);
  EXPECT_EQ(100.0f, style->size);
  EXPECT_EQ("0,0,0", rgb(style->colour));
  qm_release(m);
}

// Fills a model with one of everything it owns, as a read would.
void fill(pemlox_datatype* m) {
  // The image buffer is owned by the material, and reset must free it.
  qm_material mat = {};
  mat.number = 3;
  mat.image_length = 16;
  mat.image = static_cast<unsigned char*>(std::calloc(16, 1));
  qm_record_array_append(&m->materials, &mat);

  qm_variable var = {};
  std::strcpy(var.name, "HEIGHT");
  // The list's items are 4 bytes, the size of one float.
  qm_record_array_init(&var.list, 4);
  const float item = 5;
  qm_record_array_append(&var.list, &item);
  qm_record_array_init(&var.rules, sizeof(qm_variable_rule));
  qm_variable_rule rule = {};
  qm_fnc_compile(nullptr, &rule.condition, "1");
  qm_fnc_compile(nullptr, &rule.value, "2*3");
  qm_record_array_append(&var.rules, &rule);
  qm_record_array_append(&m->variables, &var);

  qm_block block = {};
  gm_node node = {1001, 0, 1, 2, 3};
  block.drawing.nodes = static_cast<gm_node*>(std::malloc(sizeof node));
  block.drawing.nodes[0] = node;
  block.drawing.count = block.drawing.capacity = 1;
  qm_record_array_append(&m->blocks, &block);

  qm_object* box = qm_new_object(301);
  // The object gets a compiled formula in its first slot, so freeing the object has a formula to
  // release.
  qm_fnc_compile(nullptr, qm_object_slot(box, 0), "1");
  box->next = m->objects;
  m->objects = box;
  m->lamp_count = 2;
  m->size_index = 4;
  m->dim_scale = 3;
  m->pens[0].colour[1] = 99;
  // A marker formula on pen 1, which reset must keep and only clear releases.
  qm_fnc_compile(nullptr, &m->pens[0].marker_formula, "5");
}

TEST(QmModelRecord, ResetEmptiesAllButThePens) {
  pemlox_datatype* m = newModel();
  fill(m);
  // The value table is built so that reset has a table to free.
  qm_build_value_table(m);
  qm_model_reset(m);
  EXPECT_EQ(123456789u, m->identity);
  EXPECT_EQ(nullptr, m->objects);
  EXPECT_EQ(0, m->materials.count);
  EXPECT_EQ(0, m->variables.count);
  EXPECT_EQ(0, m->blocks.count);
  EXPECT_EQ(0, m->font_styles.count);
  EXPECT_EQ(0, m->params.count);
  EXPECT_EQ(0, m->values.count);
  EXPECT_EQ(nullptr, m->values.values);
  EXPECT_EQ(0, m->lamp_count);
  EXPECT_EQ(0, m->size_index);
  EXPECT_EQ(1.0f, m->dim_scale);                  // view defaults again
  // Colour byte 1 was set to 99 in fill, and reset must not restore the black and red defaults.
  EXPECT_EQ("255,99,0", rgb(m->pens[0].colour));  // pens as the stream left them
  EXPECT_EQ(1, m->pens[0].marker_formula.count);
  qm_release(m);
}

TEST(QmModelRecord, ReleaseIgnoresNullAndStrangers) {
  qm_release(nullptr);
  pemlox_datatype stranger;
  // The 0x5a filling gives an identity that does not match, so qm_release must neither touch nor
  // free the record.
  std::memset(&stranger, 0x5a, sizeof stranger);
  qm_release(&stranger);  // not ours: untouched, not freed
  EXPECT_EQ(0x5a5a5a5au, stranger.identity);
  pemlox_datatype* m = newModel();
  fill(m);
  qm_release(m);  // frees everything it owns
}

TEST(QmModelRecord, RecordArrayReadsZerosOutside) {
  qm_record_array a;
  qm_record_array_init(&a, sizeof(int));
  const int x = 7;
  ASSERT_EQ(0, qm_record_array_append(&a, &x));
  int out = -1;
  qm_record_array_get(&a, 0, &out);
  EXPECT_EQ(7, out);
  // Index 1 is past the single item and index -1 is before it; both read as zero.
  qm_record_array_get(&a, 1, &out);
  EXPECT_EQ(0, out);
  qm_record_array_get(&a, -1, &out);
  EXPECT_EQ(0, out);
  EXPECT_EQ(nullptr, qm_record_array_at(&a, 1));
  qm_record_array_free(&a);
}

qm_param_def param(const char* name, unsigned char kind, unsigned char listMode) {
  qm_param_def p = {};
  // Copies at most sizeof name - 1 characters into the zeroed record, so the name keeps a final
  // zero.
  std::strncpy(p.name, name, sizeof p.name - 1);
  p.kind = kind;
  p.list_mode = listMode;
  qm_record_array_init(&p.list, 4);
  return p;
}

TEST(QmValueTable, BuiltFromTheDefaults) {
  pemlox_datatype* m = newModel();
  qm_param_def length = param("Length", QM_VALUE_NUMBER, 0);
  length.default_value.number = 600;
  qm_record_array_append(&m->params, &length);
  qm_param_def height = param("height", QM_VALUE_NUMBER, 1);
  const float heights[] = {300, 500};
  for (float h : heights) qm_record_array_append(&height.list, &h);
  qm_record_array_append(&m->params, &height);
  qm_param_def kind = param("kind", QM_VALUE_TEXT, 2);
  qm_record_array_append(&kind.list, "V11");
  qm_record_array_append(&m->params, &kind);
  // List mode 1 with no items: the value comes out as 0, not the default 9.
  qm_param_def empty = param("EMPTY", QM_VALUE_NUMBER, 1);  // a list without items
  empty.default_value.number = 9;
  qm_record_array_append(&m->params, &empty);
  qm_param_def colour = param("COLOUR", QM_VALUE_TEXT, 0);
  // A text default that fills its three characters without a zero must still read back as "RAL".
  std::memcpy(colour.default_value.text, "RAL", 3);  // three characters, no zero
  qm_record_array_append(&m->params, &colour);
  qm_variable var = {};
  std::strcpy(var.name, "widthofvalve");
  qm_record_array_append(&m->variables, &var);
  m->dimtext_mode = 2;
  m->size_index = 3;

  // Building the table also resets size_index to 0.
  qm_build_value_table(m);
  EXPECT_EQ(0, m->size_index);
  // Seven entries: five parameters, one variable, and one entry named $D.
  ASSERT_EQ(7, m->values.count);
  QmValues none;
  char text[11];
  // Names are stored upper-cased and cut to 10 characters, so "widthofvalve" becomes "WIDTHOFVAL".
  const char* names[] = {"LENGTH", "HEIGHT", "KIND", "EMPTY", "COLOUR", "WIDTHOFVAL", "$D"};
  // HEIGHT takes its first list item, 300, and KIND its first item, "V11". $D carries
  // dimtext_mode, 2.
  const char* values[] = {"600", "300", "V11", "0", "RAL", "0", "2"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_STREQ(names[i], m->values.values[i].name) << i;
    EXPECT_EQ(1, m->values.values[i].set) << i;
    EXPECT_EQ(1, qm_param_value_text(&m->values, i, text)) << i;
    EXPECT_STREQ(values[i], text) << i;
  }
  EXPECT_EQ(QM_VALUE_TEXT, m->values.values[2].kind);
  EXPECT_EQ(QM_VALUE_NUMBER, m->values.values[3].kind);

  // Formulas read the table by name.
  qm_formula_slot f = {};
  ASSERT_EQ(0, qm_fnc_compile(nullptr, &f, "length+height*$D"));
  ASSERT_EQ(0, qm_fnc_precompile(nullptr, &f, &m->values));
  double out = 0;
  EXPECT_EQ(0, qm_fnc_calc(nullptr, &f, &m->values, &out));
  // Names match without regard to case: 600 + 300 * 2 = 1200.
  EXPECT_EQ(1200, out);
  qm_fnc_free(&f);
  qm_release(m);
}

// A 2 x 2 24-bit BMP file image, written here field by field.
std::vector<unsigned char> bmpImage() {
  // A 54-byte header followed by 16 pixel bytes.
  std::vector<unsigned char> b(54 + 16, 0);
  // Writes v little-endian: byte i holds bits 8i to 8i + 7.
  auto put32 = [&](size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  // The file size, 70, sits at offset 2 and the pixel data offset, 54, at offset 10.
  put32(2, static_cast<unsigned>(b.size()));
  put32(10, 54);
  put32(14, 40);  // header size
  put32(18, 2);   // width
  put32(22, 2);   // height
  b[26] = 1;      // planes
  b[28] = 24;     // bits per pixel
  put32(34, 16);  // image bytes: two rows of 6 bytes padded to 8
  // The pixel bytes are i * 7 cut to a byte, so the pixels are not uniform.
  for (size_t i = 54; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i * 7);
  return b;
}

TEST(QmTexturePng, WritesAPngFile) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / L"qm_texture_test.png";
  std::filesystem::remove(path);
  std::vector<unsigned char> image = bmpImage();
  qm_material mat = {};
  mat.image = image.data();
  mat.image_length = static_cast<int>(image.size());
  // A successful save returns 1, not 0.
  ASSERT_EQ(1, qm_save_texture_png(path.wstring().c_str(), &mat));
  std::ifstream in(path, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  // The file must begin with the standard eight-byte PNG signature.
  EXPECT_EQ(0, std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8));
  in.close();
  std::filesystem::remove(path);
}

TEST(QmTexturePng, RefusesWhatIsNoImage) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / L"qm_texture_bad.png";
  std::vector<unsigned char> image = bmpImage();
  qm_material mat = {};
  // A material without an image is refused.
  EXPECT_EQ(-1, qm_save_texture_png(path.wstring().c_str(), &mat));  // no image
  mat.image = image.data();
  mat.image_length = 9;  // too short for any image file
  EXPECT_EQ(-1, qm_save_texture_png(path.wstring().c_str(), &mat));
  std::vector<unsigned char> garbage(64, 0x41);
  mat.image = garbage.data();
  mat.image_length = 64;
  // 64 bytes that form no image header are refused.
  EXPECT_EQ(-1, qm_save_texture_png(path.wstring().c_str(), &mat));
  mat.image = image.data();
  mat.image_length = static_cast<int>(image.size());
  // A folder that does not exist and a null path both fail.
  EXPECT_EQ(-1, qm_save_texture_png(L"Z:\\no\\such\\folder\\t.png", &mat));
  EXPECT_EQ(-1, qm_save_texture_png(nullptr, &mat));
  // No refused call may leave the file behind.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace qm_model_test
