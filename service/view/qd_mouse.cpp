// Mouse input of a view window: the button, move and wheel handlers that
// advance the armed view modes, give running commands their points, select
// by click and rubber band, start drags and open the popup menus.
#include <cmath>
#include <cstdlib>

#include "qd_commands.h"
#include "qd_objects_internal.h"
#include "qd_seams.h"
#include "qd_window.h"
#include "qd_wndproc.h"
#include "qd_zoom_internal.h"

namespace {

// Face-picture mouse mode bits.
enum { kFaceLeft = 0x1, kFaceRight = 0x2, kFaceDouble = 0x4, kFaceMiddle = 0x8 };
// Flags of the armed view modes.
enum { kEndOnRelease = 0x2, kLeftZooms = 0x8, kRightPans = 0x8, kMiddlePans = 0x10,
       // Some flags share a value: 0x8 is both kLeftZooms and kRightPans, and 0x1 is both
       // kLeftPans and kFreeTurn. Which meaning applies depends on which mode the handler is
       // testing at that point.
       kLeftPans = 0x1, kFreeTurn = 0x1 };
// Selection flags that refuse a move or a copy.
enum { kMoveRefused = 0x2, kCopyRefused = 0x8 };
// One wheel notch in WM_MOUSEWHEEL delta units. Smaller deltas are collected in wheel_accumulator
// until a full notch has built up.
const int kWheelNotch = 120;
// A pixel position far outside any client area. It is given to qd_osnap_mark when a rubber band
// starts.
const int kFarAway = -999999;

// The button-down handlers act only on a window that has a view handle and a host callback, with
// no popup open. Otherwise this returns null and the event is dropped.
qd_handle_type *usable(HWND window) {
  qd_handle_type *h = qd_handle_from_window(window);
  return (h && h->host_callback && !h->mouse.popup_open) ? h : nullptr;
}

// A button callback: always in picture modes 0 and 2, in mode 1 only with
// the face-picture mouse bit.
int buttonNotice(qd_handle_type *h, int code, int bit) {
  // In picture mode 1 the host hears of a button only when that button's bit is set in
  // facepic_mouse_mode. For example, with mode 0x5 a right-button notice (bit 0x2) returns 0
  // without notifying.
  if (h->picture_mode == 1 && !(h->facepic_mouse_mode & bit)) return 0;
  return qd_host_notify(h, code, 0);
}

// Click selection needs QD_FNC_CLICK_SELECT. In picture mode 1 it also needs QD_FNC_GL_PICK.
bool clickSelection(const qd_handle_type *h) {
  if (!qd_fnc_on(h, QD_FNC_CLICK_SELECT)) return false;
  return h->picture_mode != 1 || qd_fnc_on(h, QD_FNC_GL_PICK);
}

// The right and bottom edges are excluded. For a client area 200 pixels wide, x = 199 is inside
// and x = 200 is not.
bool inClient(HWND window, int x, int y) {
  RECT r;
  GetClientRect(window, &r);
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Converts the pixel to view coordinates and picks there. The result is the record index of the
// object hit, or a negative value for a miss.
int pickAt(qd_handle_type *h, int x, int y) {
  double vx, vy;
  qd_pixel_to_view(h, x, y, &vx, &vy);
  return qd_pick_object(h, vx, vy, 1, 0, nullptr, nullptr);
}

// A linear search of the selection for a record index. The result is the position in the
// selection, or -1 when that object is not selected.
int selectionPosition(qd_handle_type *h, int index) {
  for (int i = 0; i < h->selection.count; ++i) {
    if (static_cast<qd_selection_item *>(qdarray_at(&h->selection, i))->index == index) return i;
  }
  return -1;
}

void clearSelection(qd_handle_type *h) {
  qd_selection_clear(h);
}

// The selection flags: the OR of the selected objects' flags.
int selectionFlags(qd_handle_type *h) {
  short flags = 0;
  qd_selection_flags(h, &flags);
  return flags;
}

// A non-zero host answer to the left-down notice consumes the click. With Shift, the hit object's
// selection is toggled and a miss changes nothing. Without Shift, a hit on an already selected
// object keeps the whole selection; otherwise the selection is replaced by the hit, or emptied on
// a miss.
void singleClick(qd_handle_type *h, int x, int y, WPARAM keys) {
  if (buttonNotice(h, QD_HOST_LEFT_DOWN, kFaceLeft) != 0) return;
  if (!clickSelection(h)) return;
  const int hit = pickAt(h, x, y);
  const bool selected = hit >= 0 && selectionPosition(h, hit) >= 0;
  if (keys & MK_SHIFT) {
    if (hit < 0) return;
    if (selected) {
      qd_deselect_object(h, hit);
    } else {
      qd_select_object(h, hit, 1);
    }
  } else {
    // This early return also skips the CLICK_SELECTED notice, because the selection did not
    // change.
    if (selected) return;
    clearSelection(h);
    if (hit >= 0) qd_select_object(h, hit, 1);
  }
  qd_host_notify(h, QD_HOST_CLICK_SELECTED, 0);
}

// With click selection on, the selection becomes just the object hit, or empty on a miss. A
// non-zero host answer to CLICK_SELECTED then suppresses the double-click notice.
void doubleClick(qd_handle_type *h, int x, int y) {
  if (clickSelection(h)) {
    const int hit = pickAt(h, x, y);
    clearSelection(h);
    if (hit >= 0) qd_select_object(h, hit, 1);
    if (qd_host_notify(h, QD_HOST_CLICK_SELECTED, 0) != 0) return;
  }
  buttonNotice(h, QD_HOST_DOUBLE_CLICK, kFaceDouble);
}

// A release of an armed mode's button: with flag 0x2 the mode ends (the
// host told), else it waits armed again.
void releaseMode(qd_handle_type *h, short *state, int code) {
  if (h->zoom.flags & kEndOnRelease) {
    *state = 0;
    qd_host_notify(h, code, 0);
  } else {
    *state = 1;
  }
}

// Stores the press point in view coordinates and the view centre at that moment, then sets
// pan_mode 2. Later moves with pan_mode 2 are passed to qd_pan_to.
void storePanStart(qd_handle_type *h, int x, int y) {
  qd_zoom_state &z = h->zoom;
  qd_pixel_to_view(h, x, y, &z.start_values[0], &z.start_values[1]);
  z.start_values[2] = h->view_centre_x;
  z.start_values[3] = h->view_centre_y;
  z.pan_mode = 2;
}

// Stores the press y, the viewport height and scale_x. The drag-zoom branch of qd_on_mouse_move
// computes each zoom step from these three values.
void storeZoomStart(qd_handle_type *h, int y) {
  qd_zoom_state &z = h->zoom;
  const RECT r = qd_viewport_rect(h);
  z.start_y = y;
  z.start_values[0] = r.bottom - r.top;
  z.start_values[1] = h->scale_x;
  z.drag_mode = 2;
}

void endZoomWindow(qd_handle_type *h) {
  // In mode 2 the rectangle is on screen as an XOR drawing. Drawing it once more erases it before
  // the mode is reset.
  if (h->zoom.window_mode == 2) qd_xor_zoom_window(h);
  h->zoom.window_mode = 0;
}

// The zoom window takes two clicks. The first click (mode 1) anchors both corners at the pointer
// and draws the rectangle. The second click (mode 2) erases it, stores the opposite corner and
// zooms to the rectangle. Clicks outside the client area are ignored.
void zoomWindowClick(qd_handle_type *h, int x, int y, int double_click) {
  qd_zoom_state &z = h->zoom;
  if (!inClient(h->window, x, y)) return;
  if (z.window_mode == 1) {
    // A double click cannot anchor a new rectangle.
    if (double_click) return;
    z.rect[0] = z.rect[2] = x;
    z.rect[1] = z.rect[3] = y;
    qd_xor_zoom_window(h);
    z.window_mode = 2;
    qd_update_cursor(h);
    return;
  }
  qd_xor_zoom_window(h);
  z.rect[2] = x;
  z.rect[3] = y;
  z.window_mode = 0;
  // Marks the press as consumed, so the matching left-button-up returns early.
  h->mouse.button_handled = 1;
  qd_zoom_to_rect(h);
  qd_update_cursor(h);
  qd_host_notify(h, QD_HOST_ZOOM_ENDED, 0);
}

// Starts a drag of the selection from the press position once the drag
// delay has passed; true when the drag conditions held (whether or not a
// drag started), so that no rubber band starts instead.
bool dragStart(qd_handle_type *h, WPARAM keys) {
  const bool copyOn = qd_fnc_on(h, QD_FNC_DRAG_COPY);
  // Shift, a left button that is not held, or a press already given to a running command rules out
  // a drag. Returning false lets a rubber band start instead.
  if ((keys & MK_SHIFT) || !(keys & MK_LBUTTON) || h->mouse.command_point) return false;
  if (!(qd_fnc_on(h, QD_FNC_DRAG_MOVE) || copyOn) || h->selection.count == 0) return false;
  // The unsigned subtraction stays correct across the tick counter's wrap. For example, a press at
  // 0xFFFFFF00 and now 0x100 gives 0x200 ms.
  const DWORD elapsed = GetTickCount() - static_cast<DWORD>(h->button_down_time);
  // Until the drag delay has passed, the press counts as a pending drag. Returning true blocks a
  // rubber band without starting anything.
  if (elapsed < static_cast<DWORD>(h->drag_delay)) return true;
  gm_point base = {};
  double vx, vy;
  // The drag's base point is the press position, not the current pointer position.
  qd_pixel_to_view(h, h->drag.down_x, h->drag.down_y, &vx, &vy);
  qd_view_to_plane(h, vx, vy, &base);
  const int flags = selectionFlags(h);
  const bool plan = h->plan_view != 0;
  // A negative GetKeyState value means the Z key is down. A move command is then started with the
  // last argument 1, but only if moves are not refused, dragallowed_mode is 1 and the view is not
  // a plan view.
  if (GetKeyState('Z') < 0) {
    if (!(flags & kMoveRefused) && h->dragallowed_mode == 1 && !plan &&
        qd_start_edit_command(h, QD_HOST_MOVE_START, &base, 1) == 0) {
      h->mouse.command_drag = 1;
    }
    return true;
  }
  // Otherwise dragging needs dragallowed_mode 1, or dragallowed_mode 0 in a plan view.
  if (!(h->dragallowed_mode == 1 || (h->dragallowed_mode == 0 && plan))) return true;
  int started = -1;
  // With Ctrl held and drag copy enabled, the selection is copied. A grip under the press point
  // sets command_drag 2 instead of starting a command. In all other cases the selection is moved.
  if ((keys & MK_CONTROL) && copyOn) {
    if (!(flags & kCopyRefused)) started = qd_start_edit_command(h, QD_HOST_COPY_START, &base, 0);
  } else if (qd_grip_hit(h, h->drag.down_x, h->drag.down_y)) {
    h->mouse.command_drag = 2;
    qd_update_cursor(h);
    return true;
  } else if (!(flags & kMoveRefused)) {
    started = qd_start_edit_command(h, QD_HOST_MOVE_START, &base, 0);
  }
  // command_drag 1 marks a started command, so the left-button-up passes the release to
  // qd_command_button_up.
  if (started == 0) h->mouse.command_drag = 1;
  return true;
}

void updateCursorPoint(qd_handle_type *h, int x, int y) {
  gm_point &c = h->osnap.cursor;
  // During QD_CMD_ZMOVE the cursor point is pinned to the base point, raised by z_offset.
  // Otherwise the pixel is projected to the plane, snapped if snapping is on, and given the
  // current elevation as z.
  if (h->running_command == QD_CMD_ZMOVE) {
    c = h->drag.base_point;
    c.z += h->drag.z_offset;
    return;
  }
  double vx, vy;
  qd_pixel_to_view(h, x, y, &vx, &vy);
  qd_view_to_plane(h, vx, vy, &c);
  if (h->snap_on) qd_snap_point(h, &c);
  c.z = h->elevation;
}

// Step 9 of a move: snap marks, then the command, a drag, a rubber band or
// the hover timer.
void idleMove(qd_handle_type *h, int x, int y, WPARAM keys) {
  qd_osnap_mark(h, x, y);
  if (h->running_command) {
    // Running commands with codes from QD_CMD_MOVE to QD_CMD_ZMOVE receive the move. Any other
    // running command only clears feedback_suspended.
    if (h->running_command >= QD_CMD_MOVE && h->running_command <= QD_CMD_ZMOVE) {
      qd_command_mouse_move(h, x, y);
    } else {
      h->feedback_suspended = 0;
    }
    return;
  }
  // No drags start in picture mode 1.
  if (h->picture_mode != 1 && dragStart(h, keys)) return;
  if (qd_fnc_on(h, QD_FNC_RUBBER_BAND) && (keys & MK_LBUTTON) && !h->mouse.command_point) {
    // The snap marks are moved off screen, and the band rectangle collapses to the current point.
    qd_osnap_mark(h, kFarAway, kFarAway);
    int *r = h->drag.select_rect;
    r[0] = r[2] = x;
    r[1] = r[3] = y;
    // mouse_state_b[0] = 1 marks the band as active for the move, button-up and right-button
    // handlers. The capture keeps moves arriving when the pointer leaves the window.
    h->mouse_state_b[0] = 1;
    SetCapture(h->window);
    qd_xor_select_window(h);
    return;
  }
  // The hover timer starts only when no hint window is shown and no timer is already running.
  if (qd_fnc_on(h, QD_FNC_HOVER_HINTS) && !h->hint_window && !h->hover_timer_running) {
    qd_hover_timer_start(h);
  }
}

}  // namespace

// The order of the checks sets the priority: click zoom, then pan, drag zoom, rotate, zoom window,
// a running command, and finally selection. The press time and position are stored first so that
// dragStart can use them.
void qd_on_left_button_down(HWND window, int x, int y, WPARAM keys, int double_click) {
  qd_handle_type *h = usable(window);
  if (!h) return;
  h->button_down_time = static_cast<int>(GetTickCount());
  h->drag.down_x = x;
  h->drag.down_y = y;
  h->mouse.button_handled = 0;
  double vx, vy;
  qd_pixel_to_view(h, x, y, &vx, &vy);
  qd_zoom_state &z = h->zoom;
  if (z.click_mode) {
    // Click zoom zooms about the pointer by zoom.factor on each press. The mode stays armed.
    qd_zoom_about(h, vx, vy, z.factor);
  } else if (z.pan_mode > 0 && (z.flags & kLeftPans)) {
    if (double_click) return;
    // pan_mode 1 (armed) becomes 2 (panning). If the mode is already 2, only the cursor is
    // updated.
    if (z.pan_mode == 1) storePanStart(h, x, y);
    qd_update_cursor(h);
  } else if (z.drag_mode > 0 && (z.flags & kLeftZooms)) {
    if (double_click) return;
    if (z.drag_mode == 1) storeZoomStart(h, y);
    qd_update_cursor(h);
  } else if (z.rotate_mode > 0) {
    if (double_click) return;
    if (z.rotate_mode == 1) {
      z.start_x = x;
      z.start_y = y;
      // When kFreeTurn is clear, the rotation is locked (rotate_lock 1).
      z.rotate_lock = (z.flags & kFreeTurn) ? 0 : 1;
      z.rotate_mode = 2;
    }
    qd_update_cursor(h);
  } else if (z.window_mode > 0) {
    zoomWindowClick(h, x, y, double_click);
  } else if (h->running_command) {
    // In picture mode 1 a running command gets no points from the mouse.
    if (h->picture_mode == 1) return;
    qd_command_button_up(h);
    // command_point blocks drags and rubber bands until the button is released. button_handled
    // makes that release return early.
    h->mouse.command_point = 1;
    h->mouse.button_handled = 1;
  } else if (double_click) {
    doubleClick(h, x, y);
  } else {
    singleClick(h, x, y, keys);
  }
}

// A right press cancels the first armed mode it finds, in the order click zoom, zoom window, drag
// zoom, pan, rotate. An exception is a pan with kRightPans, where the press starts panning
// instead. During a rubber band the press is ignored.
void qd_on_right_button_down(HWND window, int x, int y, WPARAM) {
  qd_handle_type *h = usable(window);
  if (!h) return;
  qd_zoom_state &z = h->zoom;
  if (z.click_mode) {
    z.click_mode = 0;
    qd_update_cursor(h);
    qd_host_notify(h, QD_HOST_ZOOM_ENDED, 0);
  } else if (z.window_mode) {
    endZoomWindow(h);
    qd_update_cursor(h);
    qd_host_notify(h, QD_HOST_ZOOM_ENDED, 0);
  } else if (z.drag_mode) {
    z.drag_mode = 0;
    qd_update_cursor(h);
    qd_host_notify(h, QD_HOST_ZOOM_ENDED, 0);
  } else if (z.pan_mode) {
    if (!(z.flags & kRightPans)) {
      z.pan_mode = 0;
      qd_host_notify(h, QD_HOST_PAN_ENDED, 0);
    } else if (z.pan_mode == 1) {
      storePanStart(h, x, y);
    }
    qd_update_cursor(h);
  } else if (z.rotate_mode) {
    qd_end_rotate(h);
    qd_update_cursor(h);
  } else if (h->mouse_state_b[0]) {
    return;
  } else if (h->running_command && h->picture_mode != 1) {
    // popup_open is set around the host call so the mouse handlers ignore input meanwhile. An
    // answer below 0 cancels the interaction, 0 shows the command popup, and a positive answer
    // leaves everything to the host.
    h->mouse.popup_open = 1;
    const int answer = qd_host_notify(h, QD_HOST_COMMAND_RIGHT, 0);
    h->mouse.popup_open = 0;
    if (answer < 0) {
      qd_cancel_interaction(h);
    } else if (answer == 0) {
      qd_command_popup(window, h);
    }
  } else {
    // In picture mode 1 the right-button notice needs the kFaceRight bit. In other modes the
    // notice is always allowed.
    const bool mayNotify = h->picture_mode != 1 || (h->facepic_mouse_mode & kFaceRight);
    auto notify = [&]() {
      if (!mayNotify) return 0;
      h->mouse.popup_open = 1;
      const int answer = qd_host_notify(h, QD_HOST_RIGHT_DOWN, 0);
      h->mouse.popup_open = 0;
      return answer;
    };
    // Without click selection, only picture mode 1 notifies the host. Other picture modes get no
    // notice and no popup.
    if (!clickSelection(h)) {
      if (h->picture_mode == 1) notify();
      return;
    }
    const int hit = pickAt(h, x, y);
    // A miss clears the selection. No popup follows.
    if (hit < 0) {
      clearSelection(h);
      if (h->picture_mode == 1) notify();
      return;
    }
    // A hit outside the selection replaces it. A hit inside keeps the whole selection for the
    // popup. A non-zero notice answer suppresses the object popup.
    if (selectionPosition(h, hit) < 0) {
      clearSelection(h);
      qd_select_object(h, hit, 1);
    }
    if (notify() != 0) return;
    qd_object_popup(window, h);
  }
}

void qd_on_middle_button_down(HWND window, int x, int y, WPARAM) {
  qd_handle_type *h = usable(window);
  if (!h) return;
  qd_zoom_state &z = h->zoom;
  const bool middlePan = qd_fnc_on(h, QD_FNC_PAN_MIDDLE);
  const bool armedPan = z.pan_mode == 1 && (z.flags & kMiddlePans);
  // When neither the middle-pan function nor a middle-button pan mode applies, a drag zoom armed
  // for the middle button (kLeftZooms clear) starts zooming. Otherwise the host gets the
  // middle-down notice.
  if (!middlePan && !(z.pan_mode > 0 && (z.flags & kMiddlePans))) {
    if (z.drag_mode > 0 && !(z.flags & kLeftZooms)) {
      if (z.drag_mode == 1) storeZoomStart(h, y);
    } else {
      buttonNotice(h, QD_HOST_MIDDLE_DOWN, kFaceMiddle);
      return;
    }
  } else if ((middlePan && z.pan_mode != 2) || armedPan) {
    qd_hide_command_feedback(h);
    storePanStart(h, x, y);
  } else {
    z.pan_mode = 0;
    qd_host_notify(h, QD_HOST_PAN_ENDED, 0);
  }
  qd_update_cursor(h);
}

void qd_on_mouse_move(HWND window, int x, int y, WPARAM keys) {
  qd_handle_type *h = qd_handle_from_window(window);
  if (!h || h->mouse.popup_open) return;
  POINT screen = {x, y};
  ClientToScreen(window, &screen);
  // While a hint window is shown, a move to the same screen position is dropped, so that the hint
  // is not hidden by it.
  if (h->hint_window && screen.x == h->mouse.last_move_x && screen.y == h->mouse.last_move_y) {
    return;
  }
  h->mouse.last_move_x = screen.x;
  h->mouse.last_move_y = screen.y;
  qd_hint_hide(window, h);
  qd_zoom_state &z = h->zoom;
  // Outside the client area the host is told with argument 1. Command feedback is hidden unless a
  // rubber band, click zoom or zoom window is active.
  if (!inClient(window, x, y)) {
    qd_host_notify(h, QD_HOST_MOUSE_MOVE, 1);
    if (!h->mouse_state_b[0] && !z.click_mode && !z.window_mode && h->running_command) {
      qd_hide_command_feedback(h);
    }
    return;
  }
  updateCursorPoint(h, x, y);
  qd_host_notify(h, QD_HOST_MOUSE_MOVE, 0);
  // The old band is erased by drawing it again, its corner is updated, and the new band is drawn.
  if (h->mouse_state_b[0]) {
    qd_xor_select_window(h);
    h->drag.select_rect[2] = x;
    h->drag.select_rect[3] = y;
    qd_xor_select_window(h);
    return;
  }
  // Click zoom and a zoom window that is not yet anchored take nothing from moves.
  if (z.click_mode || z.window_mode == 1) return;
  if (z.window_mode == 2) {
    qd_xor_zoom_window(h);
    z.rect[2] = x;
    z.rect[3] = y;
    qd_xor_zoom_window(h);
    return;
  }
  if (z.pan_mode == 2) {
    // A move with no button held ends the pan and tells the host.
    if (!(keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
      z.pan_mode = 0;
      qd_host_notify(h, QD_HOST_PAN_ENDED, 0);
    } else {
      qd_pan_to(h, x, y);
    }
    return;
  }
  if (z.drag_mode == 2) {
    if (!(keys & (MK_LBUTTON | MK_MBUTTON))) {
      z.drag_mode = 0;
      qd_host_notify(h, QD_HOST_ZOOM_ENDED, 0);
      return;
    }
    // Moving up zooms in by 4.0 per viewport height, and moving down zooms out by 0.75 per height.
    // For example, with height 400 and start_y 100, y = 50 gives f = 1.5 and y = 300 gives f =
    // 0.625. A stored height of 0 is treated as 1.
    const double height = z.start_values[0] > 0 ? z.start_values[0] : 1.0;
    const double f = y > z.start_y ? 1.0 - (y - z.start_y) * 0.75 / height
                                   : 1.0 + (z.start_y - y) * 4.0 / height;
    // Dividing by the current scale makes f relative to the scale at the press. Each step
    // therefore sets the total zoom rather than compounding on the last step.
    qd_zoom_by(h, f * z.start_values[1] / h->scale_x);
    qd_invalidate(h);
    return;
  }
  if (z.rotate_mode == 2) {
    // When the left button is no longer held, the rotation returns to armed (mode 1).
    if (!(keys & MK_LBUTTON)) {
      z.rotate_mode = 1;
    } else {
      qd_rotate_drag_step(h, x, y);
    }
    return;
  }
  idleMove(h, x, y, keys);
}

void qd_on_left_button_up(HWND window, int, int, WPARAM) {
  qd_handle_type *h = qd_handle_from_window(window);
  if (!h || h->mouse.popup_open) return;
  // The command-point block ends on every release, including a release that is otherwise ignored.
  h->mouse.command_point = 0;
  if (h->mouse.button_handled) {
    h->mouse.button_handled = 0;
    return;
  }
  qd_zoom_state &z = h->zoom;
  if (z.pan_mode) {
    releaseMode(h, &z.pan_mode, QD_HOST_PAN_ENDED);
    qd_update_cursor(h);
  } else if (z.drag_mode && (z.flags & kLeftZooms)) {
    releaseMode(h, &z.drag_mode, QD_HOST_ZOOM_ENDED);
    qd_update_cursor(h);
  } else if (z.rotate_mode) {
    if (z.flags & kEndOnRelease) {
      qd_end_rotate(h);
    } else {
      z.rotate_mode = 1;
    }
    qd_update_cursor(h);
  } else if (h->running_command && h->mouse.command_drag) {
    h->mouse.command_drag = 0;
    qd_command_button_up(h);
  } else if (h->mouse_state_b[0]) {
    ReleaseCapture();
    qd_xor_select_window(h);
    h->mouse_state_b[0] = 0;
    SetCursor(h->cursors[0]);
    qd_select_by_window(h);
  } else if (!z.click_mode && !z.window_mode) {
    buttonNotice(h, QD_HOST_LEFT_UP, kFaceLeft);
  }
}

void qd_on_right_button_up(HWND window, WPARAM) {
  qd_handle_type *h = qd_handle_from_window(window);
  if (!h || h->mouse.popup_open) return;
  qd_zoom_state &z = h->zoom;
  // Only a pan that uses the right button ends or re-arms on a right release.
  if (z.pan_mode && (z.flags & kRightPans)) {
    releaseMode(h, &z.pan_mode, QD_HOST_PAN_ENDED);
    qd_update_cursor(h);
    return;
  }
  buttonNotice(h, QD_HOST_RIGHT_UP, kFaceRight);
}

void qd_on_middle_button_up(HWND window, WPARAM) {
  qd_handle_type *h = qd_handle_from_window(window);
  if (!h || h->mouse.popup_open) return;
  qd_zoom_state &z = h->zoom;
  if (z.pan_mode) {
    // With the middle-pan function on, a pan always ends on release. With only kMiddlePans set,
    // releaseMode decides whether the pan ends or re-arms.
    if (qd_fnc_on(h, QD_FNC_PAN_MIDDLE)) {
      z.pan_mode = 0;
      qd_host_notify(h, QD_HOST_PAN_ENDED, 0);
    } else if (z.flags & kMiddlePans) {
      releaseMode(h, &z.pan_mode, QD_HOST_PAN_ENDED);
    }
    qd_update_cursor(h);
  } else if (z.drag_mode && !(z.flags & kLeftZooms)) {
    releaseMode(h, &z.drag_mode, QD_HOST_ZOOM_ENDED);
    qd_update_cursor(h);
  } else {
    buttonNotice(h, QD_HOST_MIDDLE_UP, kFaceMiddle);
  }
}

double qd_wheel_factor(int delta) {
  // Integer division counts whole notches. Each notch adds 10 percent, capped at 2.0. For example,
  // a delta of 240 gives 1.2, 200 gives 1.1, and 1320 gives 2.1, which is capped to 2.0.
  const double f = std::abs(delta / kWheelNotch) * 0.1 + 1.0;
  return f > 2.0 ? 2.0 : f;
}

void qd_on_mouse_wheel(HWND window, WPARAM wparam, LPARAM lparam) {
  qd_handle_type *h = qd_handle_from_window(window);
  if (!h || !qd_fnc_on(h, QD_FNC_WHEEL_ZOOM)) return;
  // Small deltas add up across messages. For example, three messages of 40 reach 120 and zoom
  // once.
  const int delta = h->wheel_accumulator + static_cast<short>(HIWORD(wparam));
  if (std::abs(delta) < kWheelNotch) {
    h->wheel_accumulator = static_cast<short>(delta);
    return;
  }
  const double f = qd_wheel_factor(delta);
  // The remainder beyond whole notches is dropped. For example, a delta of 200 zooms by 1.1 and
  // its extra 80 is lost.
  h->wheel_accumulator = 0;
  // Armed view modes are cancelled before the wheel zooms.
  qd_cancel_view_modes(h);
  qd_hide_command_feedback(h);
  // The wheel's position comes in screen coordinates.
  POINT p = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  ScreenToClient(window, &p);
  double vx, vy;
  qd_pixel_to_view(h, p.x, p.y, &vx, &vy);
  // A positive delta zooms by f, and a negative delta by 1/f, about the point under the pointer.
  qd_zoom_about(h, vx, vy, delta > 0 ? f : 1.0 / f);
  // With a command running, the window is painted at once and the command then receives the
  // pointer position at the new scale. Unlike idleMove, this test accepts every command code up to
  // QD_CMD_ZMOVE.
  if (!h->running_command) return;
  UpdateWindow(window);
  if (inClient(window, p.x, p.y) && h->running_command <= QD_CMD_ZMOVE) {
    qd_command_mouse_move(h, p.x, p.y);
  } else {
    h->feedback_suspended = 0;
  }
}
