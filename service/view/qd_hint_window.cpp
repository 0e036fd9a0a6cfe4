// The hint window class "QDHINT". The hint itself (its text, position and
// painting) comes with the pointer hover; until then the class draws its
// background only.
#include "qd_module.h"
#include "win32.h"

namespace {

const wchar_t kHintClass[] = L"QDHINT";

LRESULT CALLBACK qd_hint_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void qd_hint_register_class(HINSTANCE instance) {
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, kHintClass, &existing)) return;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = qd_hint_wndproc;
  wc.cbWndExtra = 8;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
  wc.lpszClassName = kHintClass;
  RegisterClassExW(&wc);
}
