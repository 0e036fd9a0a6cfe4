// CYlt's texts into strings and buffers, with defaults, and prompt texts
// split into prompt and hint.
#include <cwchar>

#include "CWsz.h"
#include "CYlt.h"

namespace {

// Prompt and hint limits of the buffer form of getPrompt, in characters.
constexpr int kPromptChars = 197;
constexpr int kHintChars = 97;

// Copies text into out (size characters with the terminator), cut to fit.
void copy_cut(wchar_t* out, int size, const wchar_t* text) {
  if (!out || size < 1) return;
  int n = 0;
  while (text && text[n] && n < size - 1) ++n;
  wmemcpy(out, text ? text : L"", static_cast<size_t>(n));
  out[n] = 0;
}

// The prompt is the text up to the first "|", the hint the text after it up
// to the second "|" or the end.
void split_prompt(const wchar_t* text, CWsz& prompt, CWsz& hint) {
  prompt.reset();
  hint.reset();
  if (!text) return;
  const wchar_t* bar = wcschr(text, L'|');
  if (!bar) {
    prompt.cpy(text);
    return;
  }
  prompt.ncpy(text, static_cast<int>(bar - text));
  const wchar_t* rest = bar + 1;
  const wchar_t* second = wcschr(rest, L'|');
  if (second) {
    hint.ncpy(rest, static_cast<int>(second - rest));
  } else {
    hint.cpy(rest);
  }
}

}  // namespace

bool CYlt::getText(long textId, wchar_t* text, int size) {
  copy_cut(text, size, L"");
  CWsz found;
  if (!lookUp(textId, found)) return false;
  copy_cut(text, size, found.wsz());
  return true;
}

bool CYlt::getText(long textId, CWsz& text) { return lookUp(textId, text); }

bool CYlt::getText(long textId, wchar_t* text, int size, const wchar_t* defaultText) {
  if (textId != 0 && getText(textId, text, size)) return true;
  copy_cut(text, size, defaultText);
  return false;
}

bool CYlt::getText(long textId, CWsz& text, const wchar_t* defaultText) {
  if (textId != 0 && lookUp(textId, text)) return true;
  text.cpy(defaultText ? defaultText : L"");
  return false;
}

bool CYlt::getPrompt(long textId, CWsz& prompt, CWsz& hint) {
  CWsz text;
  bool found = lookUp(textId, text);
  split_prompt(found ? text.wsz() : L"", prompt, hint);
  return found;
}

bool CYlt::getPrompt(long textId, CWsz& prompt, CWsz& hint, const wchar_t* defaultText) {
  CWsz text;
  bool found = textId != 0 && lookUp(textId, text);
  split_prompt(found ? text.wsz() : defaultText, prompt, hint);
  return found;
}

bool CYlt::getPrompt(long textId, wchar_t* prompt, wchar_t* hint, const wchar_t* defaultText) {
  CWsz p;
  CWsz h;
  bool found = defaultText ? getPrompt(textId, p, h, defaultText) : getPrompt(textId, p, h);
  copy_cut(prompt, kPromptChars + 1, p.wsz());
  copy_cut(hint, kHintChars + 1, h.wsz());
  return found;
}
