// View handles with and without a window: creation, adoption, look-up and
// release, and the part of the view window procedure that owns the handle.
#include "qd_window.h"

#include <cstdlib>
#include <cwchar>

#include "qd_module.h"
#include "qd_wndproc.h"

namespace {

// The view class name, used to create view windows and matched as a substring by
// qd_handle_from_window, so a superclass whose name contains it, such as "MY_VINTA_WND_PANE", also
// counts as a view window.
const wchar_t kViewClass[] = L"VINTA_WND";
const int kHostDestroyCode = 999;
// GetClassNameW gets one more character than this for the terminator; a longer class name is cut
// there, and only the cut text is searched.
const int kClassNameChars = 100;

// calloc zero-fills the record, so every field is 0 before qd_init_handle sets it up; the record
// is released with std::free after qd_free_handle.
qd_handle_type *newHandleRecord() {
  return static_cast<qd_handle_type *>(std::calloc(1, sizeof(qd_handle_type)));
}

qd_handle_type *storedHandle(HWND window) {
  // The handle pointer sits at offset 0 of the window's extra bytes; 0 means the window has no
  // handle.
  return reinterpret_cast<qd_handle_type *>(GetWindowLongPtrW(window, 0));
}

}  // namespace

// Creation of a view window: the handle is made and kept in the window; a
// window without one ignores its messages.
LRESULT qd_window_create(HWND window) {
  qd_handle_type *h = newHandleRecord();
  // When allocation fails nothing is stored, so the window keeps no handle and qd_view_wndproc
  // passes its later messages to DefWindowProcW.
  if (!h) {
    qd_warning("Out of memory (4)");
    return 0;
  }
  LONG style = GetWindowLongW(window, GWL_STYLE);
  // Maps the scroll bar styles to bit 1 for horizontal and bit 2 for vertical, the same bits
  // qd_create_wnd_ex reads; WS_VSCROLL alone gives 2.
  int flags = ((style & WS_HSCROLL) ? 1 : 0) | ((style & WS_VSCROLL) ? 2 : 0);
  qd_init_handle(window, h, 0, 0, 0, 0, flags);
  SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(h));
  return 0;
}

void qd_window_destroy(HWND window) {
  qd_handle_type *h = storedHandle(window);
  if (!h) return;
  // The host's destroy call comes before the slot is cleared and the record freed, and only for a
  // handle carrying the valid tag.
  if (h->tag == QD_HANDLE_TAG && h->host_callback) h->host_callback(h, kHostDestroyCode, 0, 0);
  // The slot is cleared first, so the window no longer points at the record once it is freed.
  SetWindowLongPtrW(window, 0, 0);
  qd_free_handle(h);
  std::free(h);
}

namespace {

qd_handle_type *adopt(HWND window, qd_host_callback callback) {
  qd_handle_type *h = qd_handle_from_window(window);
  if (!h) return nullptr;
  h->host_callback = callback;
  // Adopting a control turns off its rubber-band selection and replaces any host callback.
  h->fnc[qd_fnc_index(QD_FNC_RUBBER_BAND)] = 0;
  return h;
}

}  // namespace

qd_handle_type *qd_handle_from_window(HWND window) {
  if (!window) return nullptr;
  qd_handle_type *h = storedHandle(window);
  if (!h) return nullptr;
  wchar_t name[kClassNameChars + 1] = {};
  // A zero return means the class name could not be read, so the window is not treated as a view.
  if (GetClassNameW(window, name, kClassNameChars + 1) == 0) return nullptr;
  return std::wcsstr(name, kViewClass) ? h : nullptr;
}

qd_handle_type *qd_create_without_wnd(int x, int y, int width, int height) {
  qd_module_ensure_started();
  qd_handle_type *h = newHandleRecord();
  if (!h) {
    qd_warning("Out of memory (3)");
    return nullptr;
  }
  qd_init_handle(nullptr, h, x, y, width, height, 0);
  // Windowless handles have grid_mode 0, while window views keep grid_mode 1.
  h->grid_mode = 0;
  return h;
}

int qd_release(qd_handle_type *handle) {
  // qd_check_handle rejects a record without a valid handle (and warns); the caller then gets -1
  // and nothing is freed.
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_free_handle(h);
  std::free(h);
  return 0;
}

qd_handle_type *qd_create_wnd_ex(HWND parent, HWND *out_window, int x, int y, int width, int height,
                                 qd_host_callback callback, short flags) {
  qd_module_ensure_started();
  // The window classes are registered once per module, on the first window creation.
  if (!qd_classes_registered()) {
    qd_register_wndclasses(qd_module_instance());
    qd_set_classes_registered();
  }
  // out_window is cleared first, so each failing return leaves it null.
  if (out_window) *out_window = nullptr;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (flags & 1) style |= WS_HSCROLL;
  if (flags & 2) style |= WS_VSCROLL;
  // CreateWindowExW sends WM_CREATE, which runs qd_window_create, so the handle is already stored
  // in the window when this call returns.
  HWND window = CreateWindowExW(0, kViewClass, L"", style, x, y, width, height, parent, nullptr,
                                qd_module_instance(), nullptr);
  if (!window) return nullptr;
  qd_handle_type *h = storedHandle(window);
  // The stored handle is null when qd_window_create could not allocate one.
  if (!h) return nullptr;
  // The callback is set only after creation, so the host gets no calls during WM_CREATE.
  h->host_callback = callback;
  if (out_window) *out_window = window;
  return h;
}

qd_handle_type *qd_create_wnd(HWND parent, HWND *out_window, int x, int y, int width, int height,
                              qd_host_callback callback) {
  // Flags 3 give both scroll bars.
  return qd_create_wnd_ex(parent, out_window, x, y, width, height, callback, 3);
}

qd_handle_type *qd_init_ctrl(HWND dialog, int item_id, qd_host_callback callback) {
  // GetDlgItem gives null for an unknown item id, and adopt then returns null.
  return adopt(GetDlgItem(dialog, item_id), callback);
}

qd_handle_type *qd_init_qd_ctrl(HWND window, qd_host_callback callback) {
  return adopt(window, callback);
}

qd_handle_type *qd_get_hqd(HWND dialog, int item_id) {
  return qd_handle_from_window(GetDlgItem(dialog, item_id));
}

HWND qd_hwnd(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  return h ? h->window : nullptr;
}

int qd_is_vinta_window(HWND window) { return qd_handle_from_window(window) ? 1 : 0; }

int qd_cancel(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  return qd_cancel_interaction(h);
}

int qd_invapic(qd_handle_type *handle) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // The background is erased except in picture_mode 1, where WM_ERASEBKGND claims the erase
  // itself.
  if (h->window) InvalidateRect(h->window, nullptr, h->picture_mode != 1);
  return 0;
}
