#include "qd_testutil.h"

#include "win32.h"

namespace {

void collectWarning(const char *text) { QdViewTest::warnings().push_back(text); }

}  // namespace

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
  for (qd_handle_type *h : handles_) qd_release(h);
  handles_.clear();
  qd_set_warning_callback_fnc(nullptr);
  qd_warningmode_set(0);
}

qd_handle_type *QdViewTest::windowless(int width, int height) {
  qd_handle_type *h = qd_create_without_wnd(0, 0, width, height);
  if (h) handles_.push_back(h);
  return h;
}
