/*
 * Implements the view test fixtures. SetUp starts the engine module for the test program's own
 * instance, empties the shared warning list and sends engine warnings into it. Views made through
 * windowless are remembered and released in TearDown, which also removes the callback and sets
 * warning mode 0. QdParentWindowTest adds a popup parent window after the base set-up and destroys
 * it before the base tear-down. QdBitmap gives a white 100 x 100 memory bitmap for pixel checks.
 */
#include "qd_testutil.h"

#include "gm_model.h"
#include "qd_objects.h"
#include "win32.h"

namespace {

// The callback installed in SetUp; it copies each engine warning into the shared list.
void collectWarning(const char *text) { QdViewTest::warnings().push_back(text); }

}  // namespace

// A function-local static, so the list exists before the first SetUp; SetUp empties it, so it
// holds only the current test's warnings.
std::vector<std::string> &QdViewTest::warnings() {
  static std::vector<std::string> texts;
  return texts;
}

void QdViewTest::SetUp() {
  qd_init_module(GetModuleHandleW(nullptr));
  qd_module_start();  // window classes and GDI+ for the test program
  warnings().clear();
  qd_set_warning_callback_fnc(collectWarning);
}

void QdViewTest::TearDown() {
  // Releases every view made through windowless, including those from unitView.
  for (qd_handle_type *h : handles_) qd_release(h);
  handles_.clear();
  qd_set_warning_callback_fnc(nullptr);
  qd_warningmode_set(0);
}

qd_handle_type *QdViewTest::windowless(int width, int height) {
  qd_handle_type *h = qd_create_without_wnd(0, 0, width, height);
  // Only handles that were created are kept for release.
  if (h) handles_.push_back(h);
  return h;
}

qd_handle_type *QdViewTest::unitView() {
  qd_handle_type *h = windowless(100, 100);
  // View centre at 0 and one view unit per pixel, so view (0, 0) falls on the centre pixel (50,
  // 50) of the 100 x 100 view.
  h->view_centre_x = h->view_centre_y = 0.0;
  h->scale_x = h->scale_y = 1.0;
  return h;
}

QdBitmap::QdBitmap() {
  dc_ = CreateCompatibleDC(nullptr);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 100;
  // A negative height makes the DIB top-down.
  info.bmiHeader.biHeight = -100;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void *bits = nullptr;
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The previous object is kept so the destructor can select it back before deleting the bitmap.
  old_ = SelectObject(dc_, bitmap_);
  RECT all = {0, 0, 100, 100};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

QdBitmap::~QdBitmap() {
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

void qdAppendNode(gm_model *model, short kind, short attr, double x, double y) {
  gm_node n;
  gm_node_init(&n, kind, attr, x, y, 0.0);
  gm_model_append_node(model, &n);
}

int qdAddPicture(qd_handle_type *h, const gm_model *model) {
  const double origin[3] = {0, 0, 0};
  const int id = qd_obj_add(h, 0, origin, nullptr, nullptr, model, 0);
  qd_object_table &t = h->tables[h->active_table];
  // When the add fails or the active table is empty, the id is returned and no record is touched.
  if (id < 0 || t.count == 0) return id;
  // The new object is taken to be the last record of the active table; its picture is released and
  // then filled with the model.
  qd_object_record &record = t.records[t.count - 1];
  gm_model_release(&record.picture);
  gm_model_append_model(&record.picture, model);
  return id;
}

void QdParentWindowTest::SetUp() {
  QdViewTest::SetUp();
  parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(nullptr, parent_);
}

void QdParentWindowTest::TearDown() {
  // Runs in the reverse order of SetUp: the parent goes before the base releases the views.
  DestroyWindow(parent_);
  QdViewTest::TearDown();
}
