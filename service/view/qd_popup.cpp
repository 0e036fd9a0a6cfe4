// The popup menus of a view window: the object menu (right click on an
// object) and the command menu (right click while a command runs). Chosen
// items come back to the window procedure as WM_COMMAND.
#include "qd_seams.h"
#include "qd_text_table.h"
#include "qd_wndproc.h"

namespace {

// Selection flags that refuse an item.
enum { kNoMove = 0x2, kNoRotate = 0x4, kNoCopy = 0x8, kNoDelete = 0x10, kNoProperties = 0x20 };
enum { kDefaultCursorResource = 11 };

void addItem(HMENU menu, int id, int key, bool greyed) {
  AppendMenuA(menu, MF_STRING | (greyed ? MF_GRAYED : MF_ENABLED), static_cast<UINT_PTR>(id),
              qd_txt_get(key));
}

void addSeparator(HMENU menu) { AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); }

// The selection flags: the OR of the selected objects' flags.
int selectionFlags(qd_handle_type *h) {
  short flags = 0;
  qd_selection_flags(h, &flags);
  return flags;
}

void track(HWND window, qd_handle_type *h, HMENU menu) {
  POINT p = {0, 0};
  GetCursorPos(&p);
  h->mouse.popup_open = 1;
  TrackPopupMenu(menu, TPM_LEFTBUTTON, p.x, p.y, 0, window, nullptr);
  h->mouse.popup_open = 0;
  DestroyMenu(menu);
}

}  // namespace

HMENU qd_object_popup_menu(qd_handle_type *h) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  const bool allowed = h->dragallowed_mode == 1 || (h->dragallowed_mode == 0 && h->plan_view);
  const int flags = selectionFlags(h);
  addItem(menu, QD_MENU_MOVE, 21, (flags & kNoMove) || !allowed);
  addItem(menu, QD_MENU_ROTATE, 22, (flags & kNoRotate) || !allowed);
  addSeparator(menu);
  addItem(menu, QD_MENU_COPY, 23, (flags & kNoCopy) || !allowed);
  addSeparator(menu);
  addItem(menu, QD_MENU_DELETE, 24, (flags & kNoDelete) != 0);
  addSeparator(menu);
  addItem(menu, QD_MENU_PROPERTIES, 25, h->selection.count > 1 || (flags & kNoProperties));
  return menu;
}

HMENU qd_command_popup_menu(qd_handle_type *h) {
  const int command = h->running_command;
  if (command < QD_CMD_MOVE || command > QD_CMD_ZMOVE || command == QD_CMD_POINT) return nullptr;
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  switch (command) {
    case QD_CMD_MOVE:
    case QD_CMD_ZMOVE: addItem(menu, QD_MENU_END_MOVE, 71, false); break;
    case QD_CMD_ROTATE: addItem(menu, QD_MENU_END_ROTATE, 72, false); break;
    case QD_CMD_COPY: addItem(menu, QD_MENU_END_COPY, 73, false); break;
    default: {
      // Polyline input: a closed figure ends by closing (three points), an
      // open one by finishing (two points).
      const int points = h->input_points.count;
      const bool closing = h->polyline.no_close == 0;
      addItem(menu, QD_MENU_POLY_END, 61, closing || points < 2);
      addItem(menu, QD_MENU_POLY_CLOSE, 62, !(points >= 3 && closing));
      addSeparator(menu);
      addItem(menu, QD_MENU_POLY_UNDO, 63, points == 0);
      addSeparator(menu);
      addItem(menu, QD_MENU_POLY_CANCEL, 64, false);
      return menu;
    }
  }
  addSeparator(menu);
  addItem(menu, QD_MENU_CANCEL, 12, false);
  return menu;
}

void qd_object_popup(HWND window, qd_handle_type *h) {
  HMENU menu = qd_object_popup_menu(h);
  if (menu) track(window, h, menu);
}

void qd_command_popup(HWND window, qd_handle_type *h) {
  HMENU menu = qd_command_popup_menu(h);
  if (!menu) return;
  const bool captured = GetCapture() == window;
  if (captured) ReleaseCapture();
  track(window, h, menu);
  if (captured) SetCapture(window);
  HCURSOR c = h->cursors[kDefaultCursorResource - 11];
  if (c) SetCursor(c);
}
