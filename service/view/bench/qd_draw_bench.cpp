// Benchmark of the product picture's road through the view engine: the
// hand-built radiator drawn with qd_draw_to_png at 400 x 300, as a face
// picture (OpenGL) and as a line picture with hidden lines removed. Prints
// pictures per second. Built, never run by ctest:
//   scripts/wine-run build/x64/bin/view_bench.exe
#include <stdio.h>
#include <windows.h>

#include "gm_model.h"
#include "qd_objects.h"
#include "qd_output.h"
#include "qd_radiator_picture.h"
#include "qd_settings.h"
#include "qd_zoom.h"

namespace {

const int kWidth = 400, kHeight = 300;
const double kSeconds = 3.0;  // measured time per picture mode

double now() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return (double)count.QuadPart / (double)frequency.QuadPart;
}

// Pictures per second of one picture mode; -1 when a picture fails.
double picturesPerSecond(const gm_model &radiator, int pictureMode, const wchar_t *file) {
  qd_handle_type *view = qd_create_without_wnd(0, 0, kWidth, kHeight);
  if (!view) return -1;
  const double origin[3] = {0, 0, 0};
  const double direction[3] = {0.5, 0.5, -0.70710678}, up[3] = {0, 0, 1};
  qd_obj_add_ex(view, 1, origin, nullptr, nullptr, &radiator, 1, 0);
  qd_picmode_set(view, pictureMode);
  qd_viewdir_set(view, direction, up);
  qd_zoom_extents(view);
  int pictures = 0;
  const double start = now();
  double elapsed = 0;
  while (elapsed < kSeconds) {
    // Each picture is a new one: the view's pictures are rebuilt as for a
    // product whose parameters changed.
    qd_force_regen(view);
    if (qd_draw_to_png(view, file) != 0) {
      qd_release(view);
      return -1;
    }
    ++pictures;
    elapsed = now() - start;
  }
  qd_release(view);
  return pictures / elapsed;
}

}  // namespace

int main() {
  qd_module_start();
  gm_model radiator{};
  qdBuildRadiatorPicture(&radiator);
  wchar_t folder[MAX_PATH + 1], file[MAX_PATH + 1];
  GetTempPathW(MAX_PATH, folder);
  _snwprintf(file, MAX_PATH, L"%sqd_draw_bench.png", folder);
  file[MAX_PATH] = 0;
  const struct {
    int mode;
    const char *name;
  } modes[] = {{1, "face picture (OpenGL)"}, {0, "line picture, hidden lines removed"}};
  printf("radiator picture, %d nodes, qd_draw_to_png at %d x %d\n", radiator.count, kWidth,
         kHeight);
  int failed = 0;
  for (const auto &m : modes) {
    const double rate = picturesPerSecond(radiator, m.mode, file);
    if (rate < 0) {
      printf("  %-36s failed\n", m.name);
      failed = 1;
    } else {
      printf("  %-36s %8.1f pictures/s\n", m.name, rate);
    }
  }
  DeleteFileW(file);
  gm_model_release(&radiator);
  qd_close_module();
  return failed;
}
