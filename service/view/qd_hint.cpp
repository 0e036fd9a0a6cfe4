// The hint beside the pointer: shown after the pointer has rested for the
// hover timer, with the host's tip for the snap point under it, the prompt of
// point input with live measurements, or polyline input's offsets.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "qd_module.h"
#include "qd_seams.h"
#include "qd_text_table.h"
#include "qd_wndproc.h"

namespace {

// Sizes in characters except kBlockBytes: with two-byte wchar_t the hint's two 100-character lines
// take 400 of its 420 bytes. kPolyTextKey selects the text shown before the first polyline point.
enum { kLineChars = 100, kBlockBytes = 420, kPolyTextKey = 51, kPolyLineChars = 80,
       kOffsetChars = 40, kExpandChars = 200, kNumberChars = 60, kMeasureChars = 296 };

gm_vector sub(const gm_point &a, const gm_point &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// Squared lengths under 1e-10 count as zero, so vectors shorter than 1e-5 measure 0.
double length(const gm_vector &v) {
  const double q = v.x * v.x + v.y * v.y + v.z * v.z;
  return q > 1e-10 ? std::sqrt(q) : 0.0;
}

// Copies src into a field of n characters, cut to fit and terminated.
void copyCut(wchar_t *out, const std::wstring &src, size_t n) {
  // Keeps at most n - 1 characters, so n must be at least 1; a 50-character text in a 40-character
  // field keeps 39.
  const size_t len = src.size() < n - 1 ? src.size() : n - 1;
  src.copy(out, len);
  out[len] = 0;
}

// A number as the coordinate display writes it, with the unit text.
std::wstring number(const qd_handle_type *h, double value) {
  wchar_t text[kNumberChars] = {};
  // _snwprintf writes no terminator when it fills the count, so the last character stays from the
  // zero fill. With 2 decimals and unit mm, 3.14159 reads "3.14 mm".
  _snwprintf(text, kNumberChars - 1, L"%0.*lf", h->dimension_decimals, value);
  std::wstring out(text);
  if (h->unit_text_wide[0]) {
    out += L' ';
    // The unit field may be full without a terminator, hence the bounded length.
    out.append(h->unit_text_wide, wcsnlen(h->unit_text_wide, QD_UNIT_CHARS));
  }
  return out;
}

gm_point planePoint(const qd_handle_type *h, const gm_point &view) {
  gm_point p = {};
  qd_view_to_plane(h, view.x, view.y, &p);
  return p;
}

// The arc height of B, C, S; false without a circle through them.
bool arcHeight(const gm_point &b, const gm_point &c, const gm_point &s, double *out) {
  const gm_vector u = sub(c, b), v = sub(s, b);
  const gm_vector n = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const double nn = n.x * n.x + n.y * n.y + n.z * n.z;
  if (nn < 1e-18) return false;
  const gm_vector t = {n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
  const gm_vector w = {v.y * n.z - v.z * n.y, v.z * n.x - v.x * n.z, v.x * n.y - v.y * n.x};
  const double uu = u.x * u.x + u.y * u.y + u.z * u.z, vv = v.x * v.x + v.y * v.y + v.z * v.z;
  const gm_point m = {b.x + (uu * w.x + vv * t.x) / (2 * nn), b.y + (uu * w.y + vv * t.y) / (2 * nn),
                      b.z + (uu * w.z + vv * t.z) / (2 * nn)};
  const gm_point q = {(b.x + s.x) / 2, (b.y + s.y) / 2, (b.z + s.z) / 2};
  const gm_vector qc = sub(c, q), qm = sub(m, q);
  const double r = length(sub(b, m)), d = length(qm);
  const bool away = qc.x * qm.x + qc.y * qm.y + qc.z * qm.z < 0;
  *out = away ? r - d : r + d;
  return true;
}

// Reads one code after '%', matched without case, and sets used to its length. Values use the
// cursor on the plane minus the base point, times dimension_factor: L the distance, D twice it, 2X
// and 2Y twice the absolute offsets. An unknown code gives used 0, so its letters are copied as
// text; AH without a circle consumes two letters and writes nothing.
bool measure(const qd_handle_type *h, const wchar_t *code, size_t *used, double *value) {
  const gm_point b = h->point_input.base, s = h->point_input.second;
  const gm_point c = planePoint(h, h->point_input.cursor);
  const gm_vector d = sub(c, b);
  const double f = h->dimension_factor;
  auto is = [&](const wchar_t *name) {
    const size_t n = std::wcslen(name);
    if (_wcsnicmp(code, name, n) != 0) return false;
    *used = n;
    return true;
  };
  if (is(L"AH")) {
    double height;
    if (!arcHeight(b, c, s, &height)) {
      *used = 2;
      return false;
    }
    *value = height * f;
  } else if (is(L"2X")) {
    *value = std::fabs(d.x) * 2 * f;
  } else if (is(L"2Y")) {
    *value = std::fabs(d.y) * 2 * f;
  } else if (is(L"D")) {
    *value = 2 * length(d) * f;
  } else if (is(L"L")) {
    *value = length(d) * f;
  } else if (is(L"X")) {
    *value = d.x * f;
  } else if (is(L"Y")) {
    *value = d.y * f;
  } else if (is(L"Z")) {
    *value = d.z * f;
  } else {
    *used = 0;
    return false;
  }
  return true;
}

// The size of a hint text, its digits measured as the letter C.
BOOL textExtent(HDC dc, const wchar_t *text, SIZE *size) {
  // Digits are measured as C so the width does not vary with the digits shown; the copy is cut to
  // kMeasureChars and stays terminated.
  wchar_t copy[kMeasureChars + 1] = {};
  std::wcsncpy(copy, text, kMeasureChars);
  for (wchar_t *p = copy; *p; ++p) {
    if (*p >= L'0' && *p <= L'9') *p = L'C';
  }
  return GetTextExtentPoint32W(dc, copy, static_cast<int>(std::wcslen(copy)), size);
}

SIZE hintSize(qd_handle_type *h, const wchar_t *line1, const wchar_t *line2) {
  // An empty first line gives a fixed 20 by 20 box. Without a DC or an extent, width is two thirds
  // of the dialog base width per character of line1, height 20; otherwise the line with more
  // characters is measured.
  if (!line1[0]) return SIZE{20, 20};
  const int fallback =
      static_cast<int>(std::wcslen(line1)) * LOWORD(GetDialogBaseUnits()) * 2 / 3;
  SIZE out = {fallback, 20};
  HDC dc = GetDC(h->window);
  if (!dc) return out;
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  const wchar_t *longer = std::wcslen(line2) < std::wcslen(line1) ? line1 : line2;
  SIZE text;
  if (textExtent(dc, longer, &text)) {
    out.cx = text.cx + 8;
    // Two lines take twice the text height plus 10, one line its height plus 8.
    out.cy = line2[0] ? 2 * text.cy + 10 : text.cy + 8;
  }
  SelectObject(dc, old);
  ReleaseDC(h->window, dc);
  return out;
}

bool snapHover(qd_handle_type *h) {
  // Only with hover hints enabled, snapping on, candidates present and picture mode other than 1.
  if (!qd_fnc_on(h, QD_FNC_HOVER_HINTS) || h->osnap.candidates.count == 0 || !h->osnap.on ||
      h->picture_mode == 1) {
    return false;
  }
  POINT p = {0, 0};
  GetCursorPos(&p);
  ScreenToClient(h->window, &p);
  const int d = h->osnap.search_distance;
  int best = -1;
  long long bestDistance = 0;
  // Picks the nearest marked candidate inside a square of search_distance pixels around the
  // pointer, by squared distance; on a tie the earlier one stays.
  for (int i = 0; i < h->osnap.candidates.count; ++i) {
    const auto *c = static_cast<qd_snap_candidate *>(qdarray_at(&h->osnap.candidates, i));
    if (!c->marked || c->duplicate || std::abs(c->x - p.x) >= d || std::abs(c->y - p.y) >= d) continue;
    const long long dx = c->x - p.x, dy = c->y - p.y, q = dx * dx + dy * dy;
    if (best < 0 || q < bestDistance) {
      best = i;
      bestDistance = q;
    }
  }
  if (best < 0) return false;
  const auto *c = static_cast<qd_snap_candidate *>(qdarray_at(&h->osnap.candidates, best));
  h->last_picked = c->point;
  // Tips are cleared before the host is told, so a host that writes no first tip leaves it empty
  // and no hint is shown.
  h->snap_tip1[0] = h->snap_tip2[0] = 0;
  qd_host_notify(h, QD_HOST_SNAP_HOVER, static_cast<uintptr_t>(c->object_id));
  if (!h->snap_tip1[0]) return false;
  // The host's tips may fill their fields: show them terminated.
  h->snap_tip1[QD_PROMPT_CHARS - 1] = h->snap_tip2[QD_PROMPT_CHARS - 1] = 0;
  qd_hint_show(h, h->snap_tip1, h->snap_tip2, 1, -1);
  return true;
}

void polylineHint(qd_handle_type *h) {
  wchar_t line1[kLineChars] = {}, line2[kLineChars] = {};
  int horizontal = 1, vertical = 1;
  // With points: dX and dY from the last point to the cursor on the plane. The hint sits right of
  // the pointer when the cursor x exceeds the last x, and above it when the cursor y does.
  if (h->input_points.count > 0) {
    const gm_point last =
        *static_cast<gm_point *>(qdarray_at(&h->input_points, h->input_points.count - 1));
    const gm_point c = planePoint(h, h->polyline.cursor);
    const double f = h->dimension_factor;
    copyCut(line1, L"dX=" + number(h, (c.x - last.x) * f), kOffsetChars);
    copyCut(line2, L"dY=" + number(h, (c.y - last.y) * f), kOffsetChars);
    horizontal = c.x > last.x ? 1 : -1;
    vertical = c.y > last.y ? -1 : 1;
  } else {
    // Before the first point the text is split at the first '|'; with no bar the second line is
    // empty. Characters are widened one by one.
    const std::string text = qd_txt_get(kPolyTextKey);
    const size_t bar = text.find('|');
    const std::string a = text.substr(0, bar), b = bar == std::string::npos ? "" : text.substr(bar + 1);
    copyCut(line1, std::wstring(a.begin(), a.end()), kPolyLineChars);
    copyCut(line2, std::wstring(b.begin(), b.end()), kPolyLineChars);
  }
  qd_hint_show(h, line1, line2, horizontal, vertical);
}

void pointHint(qd_handle_type *h) {
  // No hint without a first prompt line.
  if (!h->prompt1[0]) return;
  wchar_t line1[kExpandChars] = {}, line2[kExpandChars] = {};
  const wchar_t *prompts[2] = {h->prompt1, h->prompt2};
  wchar_t *lines[2] = {line1, line2};
  for (int i = 0; i < 2; ++i) {
    const std::wstring prompt(prompts[i], wcsnlen(prompts[i], QD_PROMPT_CHARS));
    if (prompt.find(L'%') != std::wstring::npos) {
      // The expansion appends to what the line holds; lines start zero-filled, so only the
      // expanded prompt results.
      qd_hint_expand_codes(h, prompt.c_str(), lines[i], kExpandChars);
    } else {
      copyCut(lines[i], prompt, kExpandChars);
    }
  }
  qd_hint_show(h, line1, line2, 1, 1);
}

}  // namespace

void qd_hint_expand_codes(qd_handle_type *h, const wchar_t *text, wchar_t *out, int capacity) {
  if (!out || capacity <= 0) return;
  // Text already in out stays as a prefix; the expansion follows and the whole is cut to capacity
  // - 1 characters.
  std::wstring result(out, wcsnlen(out, static_cast<size_t>(capacity)));
  for (const wchar_t *p = text; p && *p;) {
    if (*p != L'%') {
      result += *p++;
      continue;
    }
    // The '%' itself is never copied.
    ++p;
    size_t used = 0;
    double value = 0;
    if (measure(h, p, &used, &value)) result += number(h, value);
    p += used;
  }
  copyCut(out, result, static_cast<size_t>(capacity));
}

void qd_hint_show(qd_handle_type *h, const wchar_t *line1, const wchar_t *line2,
                  int horizontal_side, int vertical_side) {
  if (!h->window) return;
  const SIZE size = hintSize(h, line1, line2);
  POINT p = {0, 0};
  GetCursorPos(&p);
  // A negative side puts the box left of or above the pointer; otherwise it starts at the pointer.
  const int left = horizontal_side < 0 ? p.x - size.cx : p.x;
  const int top = vertical_side < 0 ? p.y - size.cy : p.y;
  HWND hint = CreateWindowExW(0, L"QDHINT", L"", WS_POPUP | WS_DISABLED | WS_BORDER, left, top,
                              size.cx, size.cy, h->window, nullptr, qd_module_instance(), nullptr);
  if (!hint) return;
  h->hint_window = hint;
  // Zeroed so both lines end terminated, the second at kLineChars, each kept to 99 characters. The
  // block goes to window slot 0; if it cannot be had the window is still shown, without it.
  auto *block = static_cast<wchar_t *>(std::calloc(1, kBlockBytes));
  if (!block) {
    qd_warning("Out of memory (1)");
  } else {
    copyCut(block, std::wstring(line1, wcsnlen(line1, kLineChars)), kLineChars);
    if (line2 && line2[0]) {
      copyCut(block + kLineChars, std::wstring(line2, wcsnlen(line2, kLineChars)), kLineChars);
    }
    SetWindowLongPtrW(hint, 0, reinterpret_cast<LONG_PTR>(block));
  }
  ShowWindow(hint, SW_SHOWNOACTIVATE);
}

void qd_hover_timer_stop(qd_handle_type *h) {
  // The flag makes a repeated stop do nothing.
  if (!h->hover_timer_running) return;
  if (h->window) KillTimer(h->window, QD_HOVER_TIMER);
  h->hover_timer_running = 0;
}

void qd_hint_hide(HWND window, qd_handle_type *h) {
  // Without a handle, the one stored at the window's slot 0 is used.
  if (!h) h = reinterpret_cast<qd_handle_type *>(GetWindowLongPtrW(window, 0));
  if (!h) return;
  qd_hover_timer_stop(h);
  if (h->hint_window) {
    DestroyWindow(h->hint_window);
    h->hint_window = nullptr;
  }
}

void qd_hover_timer_start(qd_handle_type *h) {
  // Not started while a hint is shown or the timer runs, so one hint shows at a time.
  if (h->hint_window || h->hover_timer_running || !h->window) return;
  SetTimer(h->window, QD_HOVER_TIMER, QD_HOVER_MS, nullptr);
  h->hover_timer_running = 1;
}

void qd_hover_timer_tick(qd_handle_type *h) {
  // The timer stops first, so each rest shows at most one hint; a snap tip takes precedence over
  // the command hints.
  qd_hover_timer_stop(h);
  if (snapHover(h)) return;
  if (h->running_command == QD_CMD_POLYLINE) {
    polylineHint(h);
  } else if (h->running_command == QD_CMD_POINT) {
    pointHint(h);
  }
}
