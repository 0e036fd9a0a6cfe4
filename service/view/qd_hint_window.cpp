// The hint window class "QDHINT": a borderless popup beside the pointer with
// one or two lines of text, kept in a block of its own extra window bytes.
#include <cstdlib>

#include "qd_module.h"
#include "win32.h"

namespace {

const wchar_t kHintClass[] = L"QDHINT";
// Each of the two lines owns kHintLineChars wide characters of the block, and the second line
// starts at block + kHintLineChars. kMargin is the inset from the client edges.
enum { kHintLineChars = 100, kMargin = 3 };

wchar_t *textBlock(HWND window) {
  // Extra window bytes at offset 0 hold the block pointer, which is null until a block is stored.
  return reinterpret_cast<wchar_t *>(GetWindowLongPtrW(window, 0));
}

void paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  const wchar_t *block = textBlock(window);
  if (dc && block) {
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    // The first line is drawn top-aligned at the top margin. The second line is drawn only when it
    // is non-empty, bottom-aligned at the bottom margin. wcsnlen bounds each line to its 100
    // characters even when no terminator is present.
    const wchar_t *line1 = block, *line2 = block + kHintLineChars;
    TextOutW(dc, kMargin, kMargin, line1, static_cast<int>(wcsnlen(line1, kHintLineChars)));
    if (line2[0]) {
      RECT r;
      GetClientRect(window, &r);
      SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
      TextOutW(dc, kMargin, r.bottom - kMargin, line2,
               static_cast<int>(wcsnlen(line2, kHintLineChars)));
    }
  }
  EndPaint(window, &ps);
}

LRESULT CALLBACK qd_hint_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      // Zeroing the slot means paint and WM_DESTROY see no block until one is stored.
      SetWindowLongPtrW(window, 0, 0);
      return 0;
    case WM_DESTROY:
      // The block is released with free, so it must come from the malloc family. Clearing the slot
      // afterwards stops later messages from reading the freed pointer.
      std::free(textBlock(window));
      SetWindowLongPtrW(window, 0, 0);
      return 0;
    case WM_PAINT:
      paint(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

void qd_hint_register_class(HINSTANCE instance) {
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof existing;
  // Registration is skipped when the class already exists for this instance, so calling this more
  // than once is harmless.
  if (GetClassInfoExW(instance, kHintClass, &existing)) return;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = qd_hint_wndproc;
  // Eight extra bytes are enough room for the block pointer at offset 0.
  wc.cbWndExtra = 8;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // A system colour index plus one is the Win32 form for a background brush of that system colour.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
  wc.lpszClassName = kHintClass;
  RegisterClassExW(&wc);
}
