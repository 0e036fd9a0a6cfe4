// The window procedure of every view window (VINTA_WND): painting, keys,
// scroll bars, the hover timer and popup commands; the mouse goes to the
// handlers of qd_mouse.cpp. Also Escape's cancel and the window's cursor.
#include "qd_wndproc.h"

#include "qd_gl.h"
#include "qd_paint.h"
#include "qd_view.h"
#include "qd_commands.h"
#include "qd_seams.h"
#include "qd_window.h"
#include "qd_zoom_internal.h"

namespace {

// Line and page steps for the scroll bars; kDeleteRefused is the selection flag bit that blocks
// the Delete key.
enum { kScrollLine = 50, kScrollPage = 500, kDeleteRefused = 0x10 };
// Cursor resource numbers; h->cursors is indexed from kCursorDefault, so resource 11 uses slot 0.
enum { kCursorDefault = 11, kCursorRotate = 19, kCursorRotating = 20, kCursorTilt = 26,
       kCursorGrip = 27 };

// Resource of each cursor code 1 to 11.
const int kCodeResource[] = {13, 17, 18, 21, 15, 16, 24, 22, 23, 25, 27};

bool keysToHost(const qd_handle_type *h) { return qd_fnc_on(h, QD_FNC_KEYS_TO_HOST); }

void showResource(qd_handle_type *h, int resource) {
  // For kCursorGrip (27), 27 - 11 gives slot 16; an empty slot falls back to the system arrow.
  HCURSOR c = h->cursors[resource - kCursorDefault];
  SetCursor(c ? c : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

void showArrow() { SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW))); }

// The cursor of the running command (or of none).
void commandCursor(qd_handle_type *h) {
  switch (h->running_command) {
    case QD_CMD_NONE:
      // Without a command, a host cursor comes first, then a positive host cursor code, then the
      // default cursor.
      if (h->host_cursor) {
        SetCursor(h->host_cursor);
      } else if (h->host_cursor_mode > 0) {
        qd_set_cursor_code(h, h->host_cursor_mode);
      } else {
        showResource(h, kCursorDefault);
      }
      return;
    case QD_CMD_MOVE: qd_set_cursor_code(h, 8); return;
    case QD_CMD_ROTATE: qd_set_cursor_code(h, 7); return;
    case QD_CMD_COPY: qd_set_cursor_code(h, 9); return;
    case QD_CMD_ZMOVE: qd_set_cursor_code(h, 10); return;
    case QD_CMD_POINT:
      showResource(h, h->mouse.command_drag == 2 ? kCursorGrip : kCursorDefault);
      return;
    case QD_CMD_POLYLINE: {
      // The engine draws its own cross-hair inside the window.
      POINT p = {0, 0};
      RECT r = {0, 0, 0, 0};
      GetCursorPos(&p);
      ScreenToClient(h->window, &p);
      GetClientRect(h->window, &r);
      // Inside the client area, except for a 2-pixel strip at the right and bottom, the cursor is
      // hidden so only the engine's cross-hair shows; elsewhere the arrow is shown.
      if (p.x >= r.left && p.y >= r.top && p.x < r.right - 2 && p.y < r.bottom - 2) {
        SetCursor(nullptr);
      } else {
        showArrow();
      }
      return;
    }
    default: showResource(h, kCursorDefault); return;
  }
}

void onSize(qd_handle_type *h) {
  RECT r;
  GetClientRect(h->window, &r);
  // For a 200 by 200 client area the centre is (100, 100); view coordinates are mapped around this
  // pixel.
  h->screen_centre_x = (r.left + r.right) / 2;
  h->screen_centre_y = (r.top + r.bottom) / 2;
  // The scroll bars and the snap projection depend on the new centre, so they are updated after
  // it.
  qd_update_scroll_bars(h);
  qd_osnap_project(h);
}

void onPaint(qd_handle_type *h) {
  // Stale pictures are rebuilt before painting starts.
  if (!h->pictures_valid) qd_regenerate(h);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h->window, &ps);
  // In picture_mode 1 a GL frame is drawn only when qd_gl_begin_frame returns 0; GDI painting is
  // wrapped in SaveDC and RestoreDC so its DC changes do not persist. EndPaint runs in every case,
  // which validates the window.
  if (dc && h->picture_mode == 1) {
    if (qd_gl_begin_frame(h, dc) == 0) {
      qd_gl_render_frame(h, nullptr, 0);
      qd_gl_release_current();
    }
  } else if (dc) {
    const int saved = SaveDC(dc);
    qd_paint_hdc(h, dc);
    RestoreDC(dc, saved);
  }
  EndPaint(h->window, &ps);
}

void onKeyDown(qd_handle_type *h, WPARAM key) {
  if (key == VK_ESCAPE) {
    // The cursor is updated only when the cancel went through, not while a popup is open (-1).
    if (qd_cancel_interaction(h) == 0) qd_update_cursor(h);
    return;
  }
  if (key == VK_DELETE && qd_fnc_on(h, QD_FNC_DELETE_KEY)) {
    short flags = 0;
    // Delete deletes only outside picture_mode 1, with a non-empty selection whose flags can be
    // read and lack kDeleteRefused; in every case the key is consumed and not passed to the host.
    if (h->picture_mode != 1 && h->selection.count > 0 && qd_selection_flags(h, &flags) == 0 &&
        !(flags & kDeleteRefused)) {
      qd_delete_selection(h);
    }
    return;
  }
  if (keysToHost(h)) qd_host_notify(h, QD_HOST_KEY_DOWN, key);
}

void onKeyUp(qd_handle_type *h, WPARAM key) {
  if (!keysToHost(h)) return;
  // Escape and a handled Delete are not sent on release either, since their presses were not sent.
  if (key == VK_ESCAPE || (key == VK_DELETE && qd_fnc_on(h, QD_FNC_DELETE_KEY))) return;
  qd_host_notify(h, QD_HOST_KEY_UP, key);
}

void onChar(qd_handle_type *h, WPARAM character) {
  // 'z' and 'Z' are not passed to the host, even when keys go to it.
  if (!keysToHost(h) || character == 'z' || character == 'Z') return;
  qd_host_notify(h, QD_HOST_CHAR, character);
}

void onCommand(qd_handle_type *h, int id) {
  // The host sees each popup command first; a nonzero answer means it was handled, skipping the
  // built-in action and the cursor update.
  if (qd_host_notify(h, QD_HOST_POPUP_COMMAND, static_cast<uintptr_t>(id)) != 0) return;
  switch (id) {
    case QD_MENU_MOVE: qd_start_edit_command(h, 111, nullptr, 0); break;
    case QD_MENU_ROTATE: qd_start_rotate_command(h, nullptr); break;
    case QD_MENU_COPY: qd_start_edit_command(h, 117, nullptr, 0); break;
    case QD_MENU_DELETE: qd_delete_selection(h); break;
    case QD_MENU_PROPERTIES:
      // Exactly one selected object sends its id; zero or several send the many-objects code with
      // 0.
      if (h->selection.count == 1) {
        const auto *item = static_cast<qd_selection_item *>(qdarray_at(&h->selection, 0));
        qd_host_notify(h, QD_HOST_PROPERTIES_ONE, static_cast<uintptr_t>(item->id));
      } else {
        qd_host_notify(h, QD_HOST_PROPERTIES_MANY, 0);
      }
      break;
    case QD_MENU_POLY_END: qd_poly_input_finish(h); break;
    case QD_MENU_POLY_CLOSE: qd_poly_input_close(h); break;
    case QD_MENU_POLY_UNDO: qd_poly_input_undo(h); break;
    case QD_MENU_POLY_CANCEL: qd_command_cancel(h); break;
    case QD_MENU_CANCEL: qd_cancel_interaction(h); break;
    case QD_MENU_END_MOVE:
    case QD_MENU_END_ROTATE:
    case QD_MENU_END_COPY: qd_command_button_up(h); break;
    default: break;
  }
  qd_update_cursor(h);
}

void onScroll(qd_handle_type *h, bool vertical, WPARAM wparam) {
  // Scrolling is ignored while window_mode is 2.
  if (h->zoom.window_mode == 2) return;
  HWND w = h->window;
  auto by = vertical ? qd_vscroll_by : qd_hscroll_by;
  auto to = vertical ? qd_vscroll_to : qd_hscroll_to;
  switch (LOWORD(wparam)) {
    case SB_LINEUP: by(w, -kScrollLine); break;
    case SB_LINEDOWN: by(w, kScrollLine); break;
    case SB_PAGEUP: by(w, -kScrollPage); break;
    case SB_PAGEDOWN: by(w, kScrollPage); break;
    // The thumb position is read from HIWORD as a signed short; scroll codes not listed do
    // nothing.
    case SB_THUMBTRACK: to(w, static_cast<short>(HIWORD(wparam))); break;
    default: break;
  }
  // Focus goes back to the view after scroll bar use, so keys keep reaching it.
  if (GetFocus() != w) SetFocus(w);
}

// The button messages: the handler, then the focus and the cursor.
void afterButton(qd_handle_type *h) {
  if (GetFocus() != h->window) SetFocus(h->window);
  qd_update_cursor(h);
}

bool hidesHint(UINT message) {
  switch (message) {
    case WM_PAINT: case WM_SIZE: case WM_COMMAND: case WM_KEYDOWN: case WM_HSCROLL:
    case WM_VSCROLL: case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: case WM_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

LRESULT dispatch(qd_handle_type *h, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Coordinates are read as signed shorts, so positions left of or above the client area come out
  // negative.
  const int x = static_cast<short>(LOWORD(lparam)), y = static_cast<short>(HIWORD(lparam));
  // Mouse moves are excluded here, so moving the pointer does not hide the hint.
  if (hidesHint(message) && message != WM_MOUSEMOVE) qd_hint_hide(window, h);
  // Key releases and characters hide the hint only when keys go to the host.
  if ((message == WM_KEYUP || message == WM_CHAR) && keysToHost(h)) qd_hint_hide(window, h);
  switch (message) {
    case WM_SIZE: onSize(h); return 0;
    case WM_PAINT: onPaint(h); return 0;
    case WM_ERASEBKGND:
      // In picture_mode 1, returning 1 reports the background as erased, so no GDI erase covers
      // the GL frame; other modes go to DefWindowProcW.
      if (h->picture_mode == 1) return 1;
      break;
    case WM_SETCURSOR: qd_update_cursor(h); return 0;
    // DLGC_WANTALLKEYS keeps a parent dialog from taking any key while keys go to the host.
    case WM_GETDLGCODE: return keysToHost(h) ? DLGC_WANTALLKEYS : 0;
    case WM_KEYDOWN: onKeyDown(h, wparam); return 0;
    case WM_KEYUP: onKeyUp(h, wparam); return 0;
    case WM_CHAR: onChar(h, wparam); return 0;
    case WM_COMMAND: onCommand(h, LOWORD(wparam)); return 0;
    case WM_TIMER:
      // Only the hover timer is handled; other timers are answered with 0 and have no effect.
      if (wparam == QD_HOVER_TIMER) qd_hover_timer_tick(h);
      return 0;
    case WM_HSCROLL: onScroll(h, false, wparam); return 0;
    case WM_VSCROLL: onScroll(h, true, wparam); return 0;
    case WM_MOUSEMOVE: qd_on_mouse_move(window, x, y, wparam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      qd_on_left_button_down(window, x, y, wparam, message == WM_LBUTTONDBLCLK);
      afterButton(h);
      return 0;
    case WM_LBUTTONUP: qd_on_left_button_up(window, x, y, wparam); afterButton(h); return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // A right or middle press while the left button is held is dropped: no handler, no focus
      // change and no host call.
      if (wparam & MK_LBUTTON) return 0;
      if (message == WM_RBUTTONDOWN) {
        qd_on_right_button_down(window, x, y, wparam);
      } else {
        qd_on_middle_button_down(window, x, y, wparam);
      }
      afterButton(h);
      return 0;
    case WM_RBUTTONUP: qd_on_right_button_up(window, wparam); afterButton(h); return 0;
    case WM_MBUTTONUP: qd_on_middle_button_up(window, wparam); afterButton(h); return 0;
    case WM_MOUSEWHEEL: qd_on_mouse_wheel(window, wparam, lparam); return 0;
    default: break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int qd_host_notify(qd_handle_type *h, int code, uintptr_t wparam) {
  // Returns the callback's answer, or 0 when the handle has no callback.
  return h->host_callback ? h->host_callback(h, code, wparam, 0) : 0;
}

LRESULT CALLBACK qd_view_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Creation and destruction are handled before the look-up, because the handle does not exist
  // yet, or is about to be freed.
  if (message == WM_CREATE) return qd_window_create(window);
  if (message == WM_DESTROY) {
    qd_window_destroy(window);
    return 0;
  }
  qd_handle_type *h = qd_handle_from_window(window);
  // A window without a handle still validates its paint requests, so WM_PAINT is not sent to it
  // again and again.
  if (!h) {
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return dispatch(h, window, message, wparam, lparam);
}

LRESULT __stdcall qd_wndproc_func(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // A __stdcall entry for hosts that subclass the view and need to call its procedure.
  return qd_view_wndproc(window, message, wparam, lparam);
}

int qd_cancel_interaction(qd_handle_type *h) {
  // While a popup is open nothing changes, not even the hint, and -1 is returned.
  if (h->mouse.popup_open) return -1;
  qd_hint_hide(h->window, h);
  qd_zoom_state &z = h->zoom;
  // Each call ends only the first active mode, in this order: click zoom, pan, drag zoom, rotate,
  // zoom window, running command. With pan_mode 1, code 152 is sent and pan_mode cleared; with
  // nothing active, 161 is sent.
  if (z.click_mode) {
    z.click_mode = 0;
    qd_host_notify(h, QD_HOST_ZOOM_ENDED, 0);
  } else if (z.pan_mode) {
    z.pan_mode = 0;
    qd_host_notify(h, QD_HOST_PAN_ENDED, 0);
  } else if (z.drag_mode) {
    z.drag_mode = 0;
    qd_host_notify(h, QD_HOST_ZOOM_ENDED, 0);
  } else if (z.rotate_mode) {
    qd_end_rotate(h);
  } else if (z.window_mode) {
    // In window_mode 2 the drawn zoom rectangle is erased before the mode is cleared.
    if (z.window_mode == 2) qd_erase_zoom_rect(h);
    z.window_mode = 0;
    qd_host_notify(h, QD_HOST_ZOOM_ENDED, 0);
  } else if (h->running_command) {
    qd_command_cancel(h);
  } else {
    qd_host_notify(h, QD_HOST_NOTHING_TO_CANCEL, 0);
  }
  return 0;
}

void qd_set_cursor_code(qd_handle_type *h, int code) {
  // Codes outside 1 to 11 are ignored; code n uses entry n - 1 of kCodeResource.
  if (code < 1 || code > 11) return;
  showResource(h, kCodeResource[code - 1]);
}

void qd_update_cursor(qd_handle_type *h) {
  // A windowless handle has no cursor to set.
  if (!h->window) return;
  const qd_zoom_state &z = h->zoom;
  // Order of precedence: the arrow while a popup is open, no cursor during a left-button band
  // drag, the zoom and pan modes, rotation, and then the running command.
  if (h->mouse.popup_open) return showArrow();
  if (h->mouse_state_b[0]) return (void)SetCursor(nullptr);
  if (z.click_mode) return qd_set_cursor_code(h, 1);
  // window_mode 1 shows code 2 and window_mode 2 shows code 3.
  if (z.window_mode) return qd_set_cursor_code(h, z.window_mode == 1 ? 2 : 3);
  if (z.pan_mode) return qd_set_cursor_code(h, z.pan_mode == 1 ? 5 : 6);
  if (z.drag_mode) return qd_set_cursor_code(h, 4);
  if (z.rotate_mode == 1) return showResource(h, kCursorRotate);
  if (z.rotate_mode == 2) {
    return showResource(h, z.rotate_lock == 2 ? kCursorTilt : kCursorRotating);
  }
  commandCursor(h);
}
