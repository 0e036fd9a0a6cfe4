// Loads the service library the way its clients do (import library, DLL
// beside the program) and calls a few exports of each subsystem, so that a
// missing export or a DLL that fails to load under Windows shows here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CByteBuffer.h"
#include "CGmModel.h"
#include "CGmModelArray.h"
#include "CObjArray.h"
#include "CPemlox.h"
#include "CQ3dGeometry.h"
#include "CTilsa.h"
#include "CValueArrays.h"
#include "CWsz.h"
#include "CYlt.h"
#include "gm_attribute_nodes.h"
#include "gm_dimtext.h"
#include "gm_edge_convert.h"
#include "gm_model.h"
#include "gm_pface.h"
#include "gm_picture.h"
#include "gm_shadow.h"
#include "gm_snap.h"
#include "gm_text.h"
#include "gm_transform.h"
#include "gm_vector.h"
#include "ddq.h"
#include "qb_classes.h"
#include "qb_engine.h"
#include "qb_files.h"
#include "qb_filters.h"
#include "qb_recbuf.h"
#include "qb_records.h"
#include "qb_streams.h"
#include "qm_export.h"
#include "qm_formula.h"
#include "qm_interface.h"
#include "qm_model.h"
#include "qm_objects.h"
#include "qm_read.h"
#include "qd_input.h"
#include "qd_objects.h"
#include "qd_output.h"
#include "qd_settings.h"
#include "qd_text3d.h"
#include "qd_texts.h"
#include "qd_view.h"
#include "qd_zoom.h"
#include "win32.h"

TEST(KelvZanDll, ExportsWideStringClass) {
  CWsz text(L"Radiator");
  // cpyFmt replaces "Radiator" instead of appending to it: "%s %d" with "Talvo" and 22 gives
  // "Talvo 22".
  text.cpyFmt(L"%s %d", L"Talvo", 22);
  EXPECT_STREQ(L"Talvo 22", text.wsz());
}

TEST(KelvZanDll, ExportsValueArrayClass) {
  CInt32Array values;
  values.append(3L);
  values.append(1L);
  EXPECT_EQ(2, values.length());
}

TEST(KelvZanDll, ExportsListAndBufferClasses) {
  CWszArray names;
  names.append(L"Talvo");
  names.append(L"Heliovant");
  // Positions count from zero, so index 1 is the second name appended.
  EXPECT_STREQ(L"Heliovant", names.wszAt(1));

  CByteBuffer bytes;
  // "0AFF" is two hex digits per byte, so two bytes are read. writeHex writes them back in
  // capitals.
  EXPECT_TRUE(bytes.readHex("0AFF"));
  EXPECT_EQ(2, bytes.dataLen());
  CChBuffer hex;
  EXPECT_TRUE(bytes.writeHex(hex));
  EXPECT_STREQ("0AFF", hex.text());

  // Each item is sizeof(int) bytes. The 42 comes back through a separate variable.
  CBinArray pairs(static_cast<int>(sizeof(int)));
  int value = 42;
  EXPECT_TRUE(pairs.append(&value));
  int back = 0;
  EXPECT_TRUE(pairs.getAt(0, &back));
  EXPECT_EQ(42, back);

  CPropertyValueArray properties;
  properties.addItem(7L, 1.5, L"width");
  ASSERT_EQ(1, properties.length());
  EXPECT_STREQ(L"width", properties.objAt(0)->text());
}

TEST(KelvZanDll, ExportsEngineFunctions) {
  void* block = qb_alloc_mem(16);
  ASSERT_NE(nullptr, block);
  // A block from qb_alloc_mem is released through the record release call, which answers 0.
  EXPECT_EQ(0, qbreleaserec(block));
  // Handle -1 names no database.
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbgetlasterror(-1));
}

TEST(KelvZanDll, ExportsKernelFunctions) {
  gm_vector v = {3, 0, 4};
  // (3,0,4) has length 5, so setting length 10 doubles each part and gives (6,0,8).
  EXPECT_EQ(0, gm_vector_set_len(&v, 10.0));
  EXPECT_DOUBLE_EQ(6.0, v.x);
  EXPECT_DOUBLE_EQ(8.0, v.z);
}

// Texts stored in a model, snapping on it and the dimension record the
// clients read by its layout.
TEST(KelvZanDll, ExportsKernelTextAndSnapFunctions) {
  gm_model m = {};
  EXPECT_EQ(0, gm_wtext_buf(&m, L"Heliovant 22"));
  wchar_t text[20];
  int index = 0;
  // Reading starts at index 0 of the model's texts into a buffer of 20 characters.
  EXPECT_EQ(0, gm_wtext_read_buf(&m, &index, text, 20));
  EXPECT_STREQ(L"Heliovant 22", text);

  // A polyline from the origin to x=10. The point on it nearest to (4,3,0) is its foot (4,0,0).
  gm_node ends[2] = {{GM_POLY_START, 0, 0, 0, 0}, {GM_POLY_END, 0, 10, 0, 0}};
  for (const gm_node& n : ends) EXPECT_EQ(0, gm_model_append_node(&m, &n));
  const gm_point q = {4, 3, 0};
  gm_point at;
  EXPECT_EQ(0, gm_edgepic_nearest_point(&m, &q, nullptr, &at, nullptr));
  EXPECT_DOUBLE_EQ(4.0, at.x);
  gm_model_release(&m);

  const gm_point p1 = {0, 0, 0}, p2 = {100, 0, 0};
  const gm_vector n = {0, 0, 1};
  gm_dimtext d;
  EXPECT_EQ(0, gm_locate_dimtext(&p1, &p2, &n, 10, 30, 5, 0, 1e-5, nullptr, &d));
  EXPECT_DOUBLE_EQ(1.0, d.text_pos.y);
  EXPECT_EQ(1, d.nseg);
}

// The parametric models: a formula, a model record and an object.
TEST(KelvZanDll, ExportsModelFunctions) {
  qm_formula_slot f = {};
  // 2.5*(3+4) = 2.5*7 = 17.5. Turning the formula back into text prints each number with two
  // decimals.
  ASSERT_EQ(0, qm_fnc_compile(nullptr, &f, "2.5*(3+4)"));
  double out = 0;
  EXPECT_EQ(0, qm_fnc_calc(nullptr, &f, nullptr, &out));
  EXPECT_DOUBLE_EQ(17.5, out);
  char text[100];
  EXPECT_EQ(0, qm_fnc_to_text(&f, text));
  EXPECT_STREQ("2.50*(3.00+4.00)", text);
  qm_fnc_free(&f);

  // The memory comes uninitialised from malloc, and qm_model_init fills in the model, its pens
  // among the rest.
  pemlox_datatype* m = static_cast<pemlox_datatype*>(malloc(sizeof(pemlox_datatype)));
  qm_model_init(m);
  EXPECT_EQ(255, m->pens[0].colour[0]);
  qm_object* o = qm_new_object(302);
  ASSERT_NE(nullptr, o);
  EXPECT_EQ(1, o->pen);
  // The object is pushed onto the head of the model's object list, so nothing else refers to o
  // after this.
  o->next = m->objects;
  m->objects = o;
  qm_release(m);  // frees the object with the model
}

// The model function interface under its plain C names: bytes that are no
// stream, and every call answering a missing model.
TEST(KelvZanDll, ExportsModelInterfaceFunctions) {
  const char junk[] = "no model stream";
  short error = 0;
  // Bytes that are not a model stream give null and error -3.
  EXPECT_EQ(nullptr, qm_read_streambuf(nullptr, junk, sizeof junk, &error));
  EXPECT_EQ(-3, error);
  qm_set_warningmode(0);
  EXPECT_EQ(0, qm_get_warningmode());
  gm_model picture = {};
  // With a null model, each call answers -1, except the pen and lamp counts (0) and the dimension
  // text height (0.0f).
  EXPECT_EQ(-1, qm_update(nullptr));
  EXPECT_EQ(-1, qm_create_pic(nullptr, &picture));
  EXPECT_EQ(-1, qm_create_pic_ex(nullptr, &picture, 0, 0));
  EXPECT_EQ(-1, qm_set_param_valuesz(nullptr, "D", "125"));
  EXPECT_EQ(-1, qm_set_param_value(nullptr, "D", 125));
  const short values[1] = {1};
  const float floats[1] = {1};
  EXPECT_EQ(-1, qm_set_params_h(nullptr, values, 1));
  EXPECT_EQ(-1, qm_set_params_f(nullptr, floats, 1));
  EXPECT_EQ(-1, qm_set_params_default(nullptr));
  EXPECT_EQ(-1, qm_stepnext_param_at(nullptr, 0));
  EXPECT_EQ(-1, qm_stepprev_param_at(nullptr, 0));
  EXPECT_EQ(-1, qm_get_nparam(nullptr));
  EXPECT_EQ(0, qm_pen_count(nullptr));
  EXPECT_EQ(-1, qm_material_count(nullptr));
  EXPECT_EQ(0, qm_lamp_count(nullptr));
  double x = 0, y = 0, z = 0, w = 0;
  EXPECT_EQ(-1, qm_get_default_viewpoint(nullptr, &x, &y, &z));
  EXPECT_EQ(-1, qm_get_plan_limits(nullptr, &x, &y, &z, &w));
  // The limits call writes -1000 into x even though it fails.
  EXPECT_EQ(-1000.0, x);
  EXPECT_EQ(-1, qm_get_hiddenline_mode(nullptr));
  EXPECT_EQ(0.0f, qm_get_dimtxt_height(nullptr));
  long length = 5;
  // A file that does not exist sets the length to 0 and gives null. qm_readw reports -1 for it,
  // where bad bytes gave -3.
  EXPECT_EQ(nullptr, qm_read_to_streambufw(nullptr, L"no-such-model.pmx", &length));
  EXPECT_EQ(0, length);
  EXPECT_EQ(nullptr, qm_readw(nullptr, L"no-such-model.pmx", &error));
  EXPECT_EQ(-1, error);
  // None of the failed picture calls appended anything to the picture.
  EXPECT_EQ(picture.count, 0);
}

// Picture elements, connection points and the texture node whose export
// carries its argument types (C++ linkage), as the radiator logic reads them.
TEST(KelvZanDll, ExportsPictureAndAttributeNodeFunctions) {
  gm_model m = {};
  const gm_point a = {0, 0, 0}, b = {3, 4, 0};
  const gm_vector z = {0, 0, 1}, x = {1, 0, 0};
  // A line from (0,0,0) to (3,4,0) and a circle of radius 2 around (3,4,0) in the z plane, so the
  // box reaches x = 3+2 = 5.
  EXPECT_EQ(0, gm_line(&m, 1, &a, &b));
  EXPECT_EQ(0, gm_circle(&m, 1, &b, &z, 2));
  EXPECT_EQ(0, gm_connection_point(&m, 6, &b, &z, &x, 2, 15, 0, 0));
  EXPECT_EQ(0, gm_texture_info(&m, 3, 20, 255, 0, 0));
  gm_point p, lo, hi;
  gm_vector d1, d2;
  double v1 = 0;
  // Point 6 comes back at b (y 4), and its first value is the 15 passed when it was made.
  EXPECT_EQ(0, gm_connection_point_get(&m, 6, &p, &d1, &d2, nullptr, &v1, nullptr, nullptr));
  EXPECT_DOUBLE_EQ(4.0, p.y);
  EXPECT_DOUBLE_EQ(15.0, v1);
  EXPECT_EQ(0, gm_model_get_bounding_box(&m, &lo, &hi));
  EXPECT_DOUBLE_EQ(5.0, hi.x);
  // The texture node was appended last, so it is the model's final node.
  EXPECT_EQ(0x1403, m.nodes[m.count - 1].attr);
  gm_model_release(&m);
}

// Every release function of the library frees any block it handed out.
TEST(KelvZanDll, ReleaseFunctionsShareOneHeap) {
  gm_point* points = gm_poly_alloc(4);
  ASSERT_NE(nullptr, points);
  // A polygon block from the kernel is released through the engine's record release.
  EXPECT_EQ(0, qbreleaserec(points));
  void* block = qb_alloc_mem(32);
  ASSERT_NE(nullptr, block);
  qb_free_mem(block);
}

// Records, filters and streams of an in-memory database, and the holder
// classes, through the DLL's exports.
TEST(KelvZanDll, ExportsRecordFilterAndStreamFunctions) {
  ddqhandle d = ddq_createdatabase("*.*", 1024, 10, 1, 2, 8, 0);
  ASSERT_GE(d, 0);
  qbhandle h = ddq_initfile(d, nullptr, 2);
  ASSERT_GE(h, 0);
  ASSERT_EQ(0, qbcreatefile(h));
  for (int32_t v : {1, 2, 1}) {
    // Each record is named by the current record count as one digit ('0', '1', '2'), so every name
    // differs.
    char obj[8] = {static_cast<char>('0' + qbgetnrecs(h)), 0};
    qbrecbuf rec = qbcreaterec(h, "AB", obj);
    // Attribute 1200 takes the values 1, 2 and 1 in turn.
    qbinsertatt(h, &rec, 1200, &v, 1);
    EXPECT_EQ(0, qbsaverec(h, rec));
    qbreleaserec(rec);
  }
  int32_t one = 1;
  // The filter keeps the records whose attribute 1200 equals 1, the first and third, so the stream
  // read back holds 2.
  EXPECT_EQ(0, qbsetfilter(h, 1200, "=", &one, 4));
  CQbStreamBuffer stream;
  long n = 0;
  char* bytes = qbcreatestreambuf(h, &n);
  ASSERT_NE(nullptr, bytes);
  // The bytes are copied into the holder before the engine's buffer is released, and the read
  // below uses that copy.
  EXPECT_TRUE(stream.copyDataFrom(bytes, n));
  qbreleasestreambuf(bytes);
  qbhandle copy = qbreadstreambuf(stream.m_data, stream.m_length);
  ASSERT_GE(copy, 0);
  EXPECT_EQ(2, qbgetnrecs(copy));
  CQbRec first;
  first.m_rec = qbfirstrec(copy);
  ASSERT_NE(nullptr, first.m_rec);
  EXPECT_EQ(1, qbismember(copy, first.m_rec, "AB"));
  // At least h and copy are open; other tests may leave more.
  EXPECT_GE(QbEngine::countOfDatabases(), 2);
  EXPECT_EQ(0, qbclosedatabase(copy));
  EXPECT_EQ(0, qbclosedatabase(h));
  ddq_releasedatabase(d);
}

TEST(KelvZanDll, ExportsDatabaseAndCatalogueClasses) {
  ddqhandle d = ddq_createdatabase("*.*", 1024, 22, 1, 2, 20, 0);
  qbhandle h = ddq_initfilew(d, nullptr, 2);
  {
    // The inner block ends the wrapper before the database is closed.
    CTilsa db(h);
    ASSERT_TRUE(db.createRec("A0", "Panel 22"));
    EXPECT_TRUE(db.setLong(1212, 900L));
    long watts = 0;
    EXPECT_TRUE(db.getLong(1212, watts));
    EXPECT_EQ(900L, watts);
    short wrong = 1;
    // A long attribute read as a short fails, and the wrapper keeps the failing status.
    EXPECT_FALSE(db.getShort(1212, wrong));
    EXPECT_EQ(-18, db.getStatus());
  }
  qbclosedatabase(h);
  ddq_releasedatabase(d);
  CYlt texts;
  // The texts object reports not ok before any folder is set.
  EXPECT_FALSE(texts.ok());
  Ylt_setBinFolder(L"");
  EXPECT_EQ(1512, texts.activeLanguageId());
}

TEST(KelvZanDll, ExportsPolyfaceOccluderAndTransformFunctions) {
  gm_model face = {}, shadow = {}, edges = {};
  const gm_point p0 = {0, 0, 0}, p1 = {2, 0, 0}, p2 = {2, 2, 0}, p3 = {0, 2, 0};
  // A 2 by 2 square in the z=0 plane.
  EXPECT_EQ(0, gm_pface_4(&face, &p0, 1, &p1, 1, &p2, 1, &p3, 1));
  gm_eyeinfo eye = {};
  eye.dir.z = -1;
  int index = 0;
  // Viewed along -z, the outline closes with 5 nodes and the shadow holds 8. Its nodes 4 to 7 form
  // a polygon around (1,1).
  EXPECT_EQ(0, gm_pface_edgepic(&face, &index, &eye, &edges, &shadow));
  EXPECT_EQ(5, edges.count);  // the closed outline
  ASSERT_EQ(8, shadow.count);
  const gm_point inside = {1, 1, 0};
  EXPECT_EQ(1, gm_nodepoly_point_in_area_xy(&inside, shadow.nodes + 4, 4));
  // The corner at (2,2,0) scales to (4,4,0) and moves to (5,4,0), hence x 5.
  EXPECT_EQ(0, gm_model_scale(&face, 2, 2, 2));
  EXPECT_EQ(0, gm_model_move(&face, 1, 0, 0));
  EXPECT_DOUBLE_EQ(5.0, face.nodes[2].x);
  gm_model_release(&face);
  gm_model_release(&shadow);
  gm_model_release(&edges);
}

// The model class reaches the primitives through the library's constructor
// table: a pipe run of ducts and elbows, a torus, a refused duct.
TEST(KelvZanDll, ExportsModelClassWithPrimitives) {
  CGmPointArray route;
  route.append(CGmPoint(0, 0, 0));
  route.append(CGmPoint(10, 0, 0));
  route.append(CGmPoint(10, 10, 0));
  CGmModel pipe;
  // The route has two legs and one corner, so the kinds collected in order are 2521, 2541, 2521.
  ASSERT_TRUE(pipe.cupBuild(route, nullptr, 0, 1, 3, 4));
  std::string kinds;
  for (int i = 0; i < pipe.count; ++i)
    if (pipe.nodes[i].kind == 2521 || pipe.nodes[i].kind == 2541)
      kinds += std::to_string(pipe.nodes[i].kind) + " ";
  EXPECT_EQ("2521 2541 2521 ", kinds);

  CGmModel solids;
  EXPECT_TRUE(solids.addTorus(CGmPoint(0, 0, 0), CGmVector(0, 0, 1), 10, 2, 1, 0));
  EXPECT_EQ(2591, solids.nodes[0].kind);
  const int count = solids.count;
  // A duct from a point to itself has no length: it is refused and adds no nodes.
  EXPECT_FALSE(solids.addDuct(CGmPoint(1, 1, 1), CGmPoint(1, 1, 1), 2, 1, 0));
  EXPECT_EQ(count, solids.count);
  EXPECT_TRUE(solids.generateFaceModel(0));
  EXPECT_GT(solids.count, count);

  CGmModel skin;
  EXPECT_TRUE(skin.addSkinWithPath(CGmVector(0, 3, 0), 2, 0xBA));
  ASSERT_EQ(2, skin.count);
  EXPECT_EQ(2616, skin.nodes[1].kind);
  EXPECT_EQ(1.0, skin.nodes[1].y);

  CGmModelArray models;
  EXPECT_TRUE(models.append(pipe));
  EXPECT_TRUE(models.append(solids));
  // The first model in the array has the same node count as the pipe appended.
  EXPECT_EQ(pipe.count, models.modelAt(0)->count);
}

// The model exports and the wrapper classes, reached through the DLL.
TEST(KelvZanDll, ExportsModelExportsAndWrapperClasses) {
  EXPECT_EQ(-1, qm_export_dxf(nullptr, nullptr, "x.dxf", nullptr, 32, 0));
  EXPECT_EQ(-1, qm_export_dxfw(nullptr, nullptr, L"x.dxf", nullptr, 32, 0));
  EXPECT_EQ(-1, qm_write_x3d(nullptr, L".", L"x", 0, 0, 0));
  CPemlox model;
  EXPECT_TRUE(model.isEmpty());
  // An empty model reports -1 parameters.
  EXPECT_EQ(-1, model.nmbOfParams());
  const char junk[] = "no model stream";
  short error = 0;
  EXPECT_FALSE(
      model.readStream(nullptr, reinterpret_cast<const unsigned char*>(junk), sizeof junk, error));
  EXPECT_EQ(-3, error);
  CPemloxStreamBuffer buffer;
  EXPECT_TRUE(buffer.copyDataFrom(junk, sizeof junk));
  CPxdTagArray tags;
  EXPECT_TRUE(tags.appendTag("TAG"));
  EXPECT_STREQ("TAG", tags.tagAt(0));
  CPxdMaterial material;
  EXPECT_FALSE(model.getMaterialAt(0, material));
}

// The view engine through the library as a client loads it. The load only
// keeps the module: window classes and GDI+ start on first use (never under
// the loader lock), and GDI+ is shut down by qd_close_module.
HINSTANCE kelvZanInstance() {
  HMODULE module = nullptr;
  // Finds the module that holds qd_release, which is the library itself. The unchanged reference
  // count means no FreeLibrary is owed.
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&qd_release), &module);
  return module;
}

bool viewClassRegistered(HINSTANCE instance) {
  WNDCLASSEXW info = {};
  info.cbSize = sizeof info;
  // A class counts as registered only under the library's own instance.
  return GetClassInfoExW(instance, L"VINTA_WND", &info) != 0;
}

TEST(KelvZanDll, ViewClassesAreRegisteredOnFirstUseOnly) {
  const HINSTANCE instance = kelvZanInstance();
  ASSERT_NE(nullptr, instance);
  EXPECT_FALSE(viewClassRegistered(instance));  // the load left them alone
  // The first start registers the view classes.
  EXPECT_EQ(0, qd_module_start());
  EXPECT_TRUE(viewClassRegistered(instance));

  // A second load of the same file only counts up: nothing starts again.
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(instance, path, MAX_PATH);
  // Loading the same file returns the handle already loaded and only raises its count. FreeLibrary
  // lowers it again.
  HMODULE again = LoadLibraryW(path);
  EXPECT_EQ(instance, again);
  FreeLibrary(again);
  EXPECT_TRUE(viewClassRegistered(instance));
}

TEST(KelvZanDll, WindowlessViewThroughTheLibrary) {
  // A view with no window, 201 by 101.
  qd_handle_type* h = qd_create_without_wnd(0, 0, 201, 101);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(0, qd_picmode_get(h));
  EXPECT_EQ(1, qd_create_pen(h, 0, 0, -1, 10, 20, 30));
  // The font is created under the id asked for, 1001.
  EXPECT_EQ(1001, qd_create_font(h, 1001, -12, 255, 0, 0));
  EXPECT_EQ(0, qd_calcresolution_set(h, 1));
  EXPECT_EQ(0, qd_release(h));
  char text[16];
  // 25.4*2.5 = 63.5 mm, which is 2.5 inches, printed as a fraction.
  EXPECT_EQ(0, qd_format_inches(25.4 * 2.5, text, sizeof text));
  EXPECT_STREQ("2 1/2", text);
  EXPECT_EQ(0, qm_get_warningmode());  // switched off by the load
}

// The product picture's road: an object, a view point, a fit, a zoom out,
// the view record and the coordinate texts, all through the library.
TEST(KelvZanDll, ViewObjectsZoomAndInputThroughTheLibrary) {
  qd_handle_type* h = qd_create_without_wnd(0, 0, 201, 101);
  ASSERT_NE(nullptr, h);
  gm_model m = {};
  gm_node n;
  gm_node_init(&n, 1001, 0, 0, 0, 0);
  gm_model_append_node(&m, &n);
  gm_node_init(&n, 1003, 0, 500, 300, 0);
  gm_model_append_node(&m, &n);
  const double origin[3] = {0, 0, 0};
  // A model of two nodes, the second at (500,300,0). It is added as object 1.
  EXPECT_EQ(1, qd_obj_add(h, 1, origin, nullptr, nullptr, &m, 65));
  gm_model_release(&m);
  EXPECT_EQ(0, qd_vpoint_set(h, -0.4, -1, 0.5));
  EXPECT_EQ(0, qd_zoom_all(h));
  EXPECT_EQ(0, qd_zoom_minus(h, 0.8));
  EXPECT_EQ(0, qd_regen(h));
  double record[10];
  EXPECT_EQ(0, qd_viewinfo_get(h, record));
  // After the fit and zoom, the view record's third value is positive.
  EXPECT_GT(record[2], 0.0);
  EXPECT_EQ(0, qd_limits_set(h, 0, 0, 5, 5));
  EXPECT_EQ(0, qd_ucs_scale_set(h, 1.0, 1, "mm"));
  wchar_t x[32], y[32];
  EXPECT_EQ(0, qd_curpos_get_ucs(h, x, y, 32));
  // With scale 1.0 in "mm", the cursor's x text shows one decimal and the unit.
  EXPECT_STREQ(L"X=0.0 mm", x);
  EXPECT_EQ(0, qd_obj_delete_all(h));
  EXPECT_EQ(2, qd_obj_add(h, 0, origin, nullptr, nullptr, &m, 0));
  EXPECT_EQ(0, qd_release(h));
}

TEST(KelvZanDll, ViewWindowThroughTheLibrary) {
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(nullptr, parent);
  HWND window = nullptr;
  qd_handle_type* h = qd_create_wnd(parent, &window, 0, 0, 200, 100, nullptr);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(window, qd_hwnd(h));
  EXPECT_EQ(1, qd_is_vinta_window(window));
  DestroyWindow(parent);  // destroys the view window and its handle
}

TEST(KelvZanDll, OutputStrokeFontAndProductPictureThroughTheLibrary) {
  EXPECT_DOUBLE_EQ(106.5, qd_sysfont_textwidthw(L"Hi", 100));
  wchar_t folder[MAX_PATH + 1];
  GetTempPathW(MAX_PATH, folder);
  const std::wstring png = std::wstring(folder) + L"kelvzan_dll_view.png";
  qd_handle_type* h = qd_create_without_wnd(0, 0, 10, 10);
  // Draws a 10 by 10 view into a PNG file in the temporary folder.
  EXPECT_EQ(0, qd_draw_to_png(h, png.c_str()));
  EXPECT_EQ(0, qd_release(h));
  CByteBuffer bytes;
  EXPECT_TRUE(bytes.readFile(png.c_str()));
  // The file holds more than the 8-byte PNG signature.
  EXPECT_GT(bytes.dataLen(), 8);
  DeleteFileW(png.c_str());
  CQ3dGeometry picture;
  float horizontal = 0, vertical = 0;
  picture.getViewAngle(horizontal, vertical);
  // A new geometry object starts at a horizontal angle of 225.
  EXPECT_EQ(225.0f, horizontal);
  EXPECT_FALSE(picture.drawPng(bytes, 100, 100));  // no model
}

// Last: it ends the process's GDI+ session of the view engine.
TEST(KelvZanDll, ClosingTheViewModuleShutsGdiplusDownForGood) {
  // Start still answers 0 while the module runs, as at the first start.
  EXPECT_EQ(0, qd_module_start());
  qd_close_module();
  // A second close is harmless.
  qd_close_module();
  EXPECT_EQ(-1, qd_module_start());  // started once per process
  qd_init_module(nullptr);           // initialised already: nothing
  EXPECT_EQ(-1, qd_module_start());
}
