// The case folding of list look-ups and sorts by name: only the letters A to Z are folded to
// a to z, then code units compare as unsigned numbers. So "_" sorts before "A" and "a", and
// non-ASCII letters such as "Ä" and "ä" stay different. Independent of any locale.
#pragma once

namespace kzs {

// -1, 0 or 1; a null text counts as the empty text.
int asciiFoldCmp(const wchar_t* a, const wchar_t* b);

}  // namespace kzs
