// The preview control "QM_PREVIEW_WND": a window that keeps one edge picture
// with its pens and paints it with qm_draw_edgepic_dc.
#include <cstdlib>
#include <cwchar>

#include "gm_builders.h"
#include "gm_eye.h"
#include "gm_model.h"
#include "gm_transform.h"
#include "gm_vector.h"
#include "qm_interface.h"
#include "qm_model_internal.h"
#include "qm_preview.h"
#include "qm_update.h"
#include "win32.h"

namespace {

const wchar_t kClassName[] = L"QM_PREVIEW_WND";
const float kTextHeight = 50;
const COLORREF kDimColour = 255;  // red
const short kHiddenRemoved = 99;

// Lives in the window's extra bytes at offset 0. It is allocated zeroed, so every pen starts null
// and the picture starts empty.
struct PreviewRecord {
  gm_model picture;            // owned; in eye coordinates
  HPEN pens[QM_PREVIEW_PENS];  // pen n in slot n - 1, owned
  float text_height;
  COLORREF colour;
};

// Null when onCreate could not allocate the record or after onDestroy has cleared it.
PreviewRecord* recordOfWindow(HWND window) {
  return reinterpret_cast<PreviewRecord*>(GetWindowLongPtrW(window, 0));
}

// The control with that id when it is a preview control, else null.
HWND controlOf(HWND dialog, int id) {
  // The class-name check keeps these functions from reading another control's window bytes as a
  // PreviewRecord; the name is compared without regard to case.
  HWND control = dialog ? GetDlgItem(dialog, id) : nullptr;
  if (!control) return nullptr;
  wchar_t name[32];
  if (GetClassNameW(control, name, 32) == 0 || _wcsicmp(name, kClassName) != 0) return nullptr;
  return control;
}

PreviewRecord* recordOf(HWND dialog, int id, HWND* control) {
  *control = controlOf(dialog, id);
  return *control ? recordOfWindow(*control) : nullptr;
}

void repaint(HWND control) { InvalidateRect(control, nullptr, TRUE); }

// The visible edges of a model of primitives seen along the direction, in
// the viewer's coordinates.
void hiddenLinePicture(const gm_model* model, const gm_vector& looking, gm_model* out) {
  gm_vector e = looking;
  // A zero or otherwise unnormalizable direction leaves out untouched. Callers reset it first, so
  // the control then shows nothing.
  if (!model || gm_vector_normalize(&e) != 0) return;
  gm_vector up;
  // An up vector derived from the direction completes the eye. The hidden-line picture is then
  // moved into the eye's coordinate system.
  gm_vector_default_normal(&e, &up);
  gm_eyeinfo eye;
  gm_eyeinfo_init(&eye, &e, &up);
  gm_model_create_selfhided_edgepic_and_shadow(model, &eye, out, nullptr, 0, kHiddenRemoved);
  gm_model_trans_to_cs(out, &eye.cs);
}

// Creation still succeeds when allocation fails; every later call then finds no record and does
// nothing, and each setter reports failure.
LRESULT onCreate(HWND window) {
  PreviewRecord* r = static_cast<PreviewRecord*>(std::calloc(1, sizeof(PreviewRecord)));
  if (r) {
    r->text_height = kTextHeight;
    r->colour = kDimColour;
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(r));
  }
  return 0;
}

LRESULT onDestroy(HWND window) {
  PreviewRecord* r = recordOfWindow(window);
  if (r) {
    for (HPEN pen : r->pens) {
      if (pen) DeleteObject(pen);
    }
    gm_model_release(&r->picture);
    std::free(r);
  }
  // Clearing the slot means any later message finds no record instead of freed memory.
  SetWindowLongPtrW(window, 0, 0);
  return 0;
}

LRESULT onPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  const PreviewRecord* r = recordOfWindow(window);
  // Nothing is drawn for an empty picture, so the class background brush leaves the control blank.
  if (dc && r && r->picture.count > 0) {
    RECT rect;
    GetClientRect(window, &rect);
    // The inset is 3 pixels on the left and top and 4 on the right and bottom, so a 207-pixel
    // control draws into 207 - 7 = 200 pixels.
    rect.left += 3, rect.top += 3, rect.right -= 4, rect.bottom -= 4;
    // Saving and restoring the DC keeps the drawing routine's DC changes from outliving this
    // paint.
    const int saved = SaveDC(dc);
    qm_draw_edgepic_dc(dc, &rect, &r->picture, r->colour, r->text_height, r->pens, QM_PREVIEW_PENS);
    RestoreDC(dc, saved);
  }
  EndPaint(window, &ps);
  return 0;
}

}  // namespace

LRESULT __stdcall qm_preview_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      return onCreate(window);
    case WM_DESTROY:
      return onDestroy(window);
    case WM_PAINT:
      return onPaint(window);
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

ATOM qm_prwcontrol_register_class(HINSTANCE instance) {
  WNDCLASSW wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = qm_preview_wndproc;
  // Eight extra bytes hold the PreviewRecord pointer stored at offset 0.
  wc.cbWndExtra = 8;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kClassName;
  return RegisterClassW(&wc);
}

int qm_prwcontrol_unregister_class(HINSTANCE instance) {
  return UnregisterClassW(kClassName, instance);
}

void qm_prwcontrol_init_pen(HWND dialog, int id, int n, int style, int width, COLORREF colour) {
  // Pen numbers are 1-based, from 1 to QM_PREVIEW_PENS; numbers out of range are ignored.
  if (n < 1 || n > QM_PREVIEW_PENS) return;
  HWND control;
  PreviewRecord* r = recordOf(dialog, id, &control);
  if (!r) return;
  // A replaced pen is deleted first, so calling this repeatedly does not leak GDI pens.
  if (r->pens[n - 1]) DeleteObject(r->pens[n - 1]);
  r->pens[n - 1] = CreatePen(style, width, colour);
}

void qm_prwcontrol_init_dimtextcolor(HWND dialog, int id, COLORREF colour) {
  HWND control;
  PreviewRecord* r = recordOf(dialog, id, &control);
  if (r) r->colour = colour;
}

// Each picture setter returns 1 for a preview control and 0 otherwise; qm_prwcontrol_set_pemlox
// uses 0 and -1 instead.
int qm_prwcontrol_reset_pic(HWND dialog, int id) {
  HWND control;
  PreviewRecord* r = recordOf(dialog, id, &control);
  if (!r) return 0;
  gm_model_reset(&r->picture);
  repaint(control);
  return 1;
}

int qm_prwcontrol_set_edgepic(HWND dialog, int id, const gm_model* picture) {
  HWND control;
  PreviewRecord* r = recordOf(dialog, id, &control);
  if (!r) return 0;
  gm_model_reset(&r->picture);
  // Because the picture is reset first, a null or empty input leaves the control blank.
  if (picture && picture->count > 0) gm_model_append_model(&r->picture, picture);
  repaint(control);
  return 1;
}

int qm_prwcontrol_set_gmmodel(HWND dialog, int id, const gm_model* model,
                              const gm_vector* looking) {
  HWND control;
  PreviewRecord* r = recordOf(dialog, id, &control);
  if (!r) return 0;
  gm_model_reset(&r->picture);
  // Without a viewing direction the picture stays empty, but the call still returns 1.
  if (looking) hiddenLinePicture(model, *looking, &r->picture);
  repaint(control);
  return 1;
}

int qm_prwcontrol_set_pemlox(HWND dialog, int id, pemlox_datatype* model, short update) {
  HWND control;
  PreviewRecord* r = recordOf(dialog, id, &control);
  if (!r) return -1;
  gm_model_reset(&r->picture);
  const bool valid = qm_model_valid(model);
  // With update set, the model's value table is rebuilt and the model updated. An invalid model or
  // a failing update repaints the now empty control and returns -1 before the text height changes.
  if (update) {
    if (valid) qm_build_value_table(model);  // the parameter defaults
    if (!valid || qm_update(model) != 0) {
      repaint(control);  // the control shows its emptied picture
      return -1;
    }
  }
  // The dimension text height scales with the model's dim_scale; an invalid model gives 0.
  r->text_height = valid ? model->dimtext_height * model->dim_scale : 0;
  int result = -1;
  gm_model picture = {};
  if (valid && qm_build_picture(model, &picture, 1, 0, 0, 0) == 0) {
    // The model is viewed from its viewpoint towards the origin, hence the negated viewpoint.
    const gm_vector looking = {-model->viewpoint[0], -model->viewpoint[1], -model->viewpoint[2]};
    hiddenLinePicture(&picture, looking, &r->picture);
    result = 0;
  }
  // The temporary picture is released on both the success and the failure path.
  gm_model_release(&picture);
  repaint(control);
  return result;
}
