// CPemlox: the model's parameters by index and by name, parameter lists in
// one text, stepping and the defaults.
#include <cstring>
#include <string>

#include "CByteBuffer.h"
#include "CPemlox.h"
#include "CWsz.h"
#include "qm_interface.h"
#include "qm_model_internal.h"
#include "win32.h"

namespace {

// Buffer sizes and caps: names and descriptions are read into kNameBytes, value texts into
// kValueBytes, a list text is read for at most kMaxItems items, and a wide list converts into at
// most kMaxListBytes bytes.
enum { kNameBytes = 40, kValueBytes = 11, kMaxItems = 200, kMaxListBytes = 999 };
// An item longer than kMaxPiece characters is cut to that length before parsing; a name and a
// value are each cut to kMaxField characters.
const size_t kMaxPiece = 99;
const size_t kMaxField = 39;

// A wide text in the ANSI code page; a failed conversion is the empty text.
class Ansi {
 public:
  // Converts once at construction; the pointer from the conversion operator lives only as long as
  // the object, so callers use a temporary within one full expression.
  explicit Ansi(const wchar_t *text) { buffer_.setMultibyteOf(text, CP_ACP); }
  operator const char *() const { return buffer_.text(); }

 private:
  CChBuffer buffer_;
};

// A text result into a CWsz from the ANSI code page; reset when not found.
bool toWsz(bool found, const char *text, CWsz &out) {
  // Both branches reset out, so a failed lookup never leaves an earlier text behind.
  if (!found) {
    out.reset();
    return false;
  }
  out.reset();
  out.cpy(text, 0);
  return true;
}

bool isDefinition(const pemlox_datatype *h, int index) {
  // Only the value getters check the index here; the name and description getters leave the range
  // to the qm calls.
  return qm_model_valid(h) && index >= 0 && index < h->params.count;
}

// The index of the first definition named so, ignoring case; -1 for none.
int definitionNamed(const pemlox_datatype *h, const char *name) {
  if (!qm_model_valid(h) || !name) return -1;
  for (int i = 0; i < h->params.count; ++i) {
    const qm_param_def *d = static_cast<const qm_param_def *>(h->params.items) + i;
    // The name field is copied into a zeroed buffer one byte longer, so the comparison ends even
    // when the field is full.
    char own[sizeof d->name + 1] = {};
    std::memcpy(own, d->name, sizeof d->name);
    // The first match wins, so of two names that differ only in case the lower index is used.
    if (lstrcmpiA(own, name) == 0) return i;
  }
  return -1;
}

// Item i of a separated list: false when the text ends before i separators
// or the item is empty.
bool listItem(const char *text, char separator, int i, std::string &piece) {
  const char *p = text;
  // Skips i separators; for "B=1;;H=2" and i = 1 the scan lands on ";H=2", the item is empty and
  // the caller's list ends there.
  for (int k = 0; k < i; ++k) {
    p = std::strchr(p, separator);
    if (!p) return false;
    ++p;
  }
  const char *end = std::strchr(p, separator);
  size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
  if (length == 0) return false;
  piece.assign(p, length < kMaxPiece ? length : kMaxPiece);
  return true;
}

}  // namespace

int CPemlox::nmbOfParams() const { return qm_get_nparam(m_handle); }

bool CPemlox::getParamNameAt(int index, char *out) const {
  // The output is emptied first so a failed call leaves an empty text; a null buffer answers
  // false.
  if (out) *out = 0;
  return out && qm_get_param_name_at(m_handle, index, out) == 0;
}

bool CPemlox::getParamNameAt(int index, CWsz &out) const {
  // The char overload writes into this kNameBytes buffer, which toWsz then widens or resets.
  char name[kNameBytes] = {};
  return toWsz(getParamNameAt(index, name), name, out);
}

bool CPemlox::getParamDescriptionAt(int index, char *out) const {
  if (out) *out = 0;
  return out && qm_get_param_desc_at(m_handle, index, out) == 0;
}

bool CPemlox::getParamDescriptionAt(int index, CWsz &out) const {
  char description[kNameBytes] = {};
  return toWsz(getParamDescriptionAt(index, description), description, out);
}

// value is zeroed before the range check, so any failure reads as 0.
bool CPemlox::getParamValueAt(int index, double &value) const {
  value = 0;
  return isDefinition(m_handle, index) && qm_get_param_value_at(m_handle, index, &value) == 0;
}

bool CPemlox::getParamValueAt(int index, char *text) const {
  if (text) *text = 0;
  return text && isDefinition(m_handle, index) &&
         qm_get_param_valuesz_at(m_handle, index, text) == 0;
}

bool CPemlox::getParamValueAt(int index, CWsz &text) const {
  char value[kValueBytes] = {};
  return toWsz(getParamValueAt(index, value), value, text);
}

bool CPemlox::getParamValue(const char *name, double &value) const {
  value = 0;
  return qm_get_param_value(m_handle, name, &value) == 0;
}

bool CPemlox::getParamValue(const wchar_t *name, double &value) const {
  // The Ansi temporary lives to the end of this full expression, so the narrowed pointer stays
  // valid during the call.
  return getParamValue(static_cast<const char *>(Ansi(name)), value);
}

bool CPemlox::getParamValue(const char *name, char *text) const {
  if (text) *text = 0;
  return text && qm_get_param_valuesz(m_handle, name, text) == 0;
}

bool CPemlox::getParamValue(const wchar_t *name, CWsz &text) const {
  char value[kValueBytes] = {};
  return toWsz(getParamValue(static_cast<const char *>(Ansi(name)), value), value, text);
}

bool CPemlox::setParamValue(const char *name, double value) {
  return qm_set_param_value(m_handle, name, value) == 0;
}

bool CPemlox::setParamValue(const char *name, const char *value) {
  return qm_set_param_valuesz(m_handle, name, value) == 0;
}

bool CPemlox::setParamValue(const wchar_t *name, double value) {
  return setParamValue(static_cast<const char *>(Ansi(name)), value);
}

bool CPemlox::setParamValue(const wchar_t *name, const wchar_t *value) {
  return setParamValue(static_cast<const char *>(Ansi(name)),
                       static_cast<const char *>(Ansi(value)));
}

bool CPemlox::setParameterValues(const char *text, char separator) {
  // An invalid model answers false, while a null text answers true having set nothing.
  if (!valid()) return false;
  if (!text) return true;
  std::string piece;
  // Items are read until the first missing or empty one, or after kMaxItems items, whichever comes
  // first.
  for (int i = 0; i < kMaxItems && listItem(text, separator, i, piece); ++i) {
    const size_t equals = piece.find('=');
    // Skips an item with no name, no '=' or no value: "=5", "B" and "B=" are all passed over.
    if (equals == 0 || equals == std::string::npos || equals + 1 >= piece.size()) continue;
    const std::string name = piece.substr(0, equals < kMaxField ? equals : kMaxField);
    // The value ends at a second '=', so "B=530=9" sets B to "530".
    size_t valueEnd = piece.find('=', equals + 1);
    if (valueEnd == std::string::npos) valueEnd = piece.size();
    std::string value = piece.substr(equals + 1, valueEnd - equals - 1);
    if (value.size() > kMaxField) value.resize(kMaxField);
    qm_set_param_valuesz(m_handle, name.c_str(), value.c_str());  // a refused item is skipped
  }
  // The answer is true even when every item was refused.
  return true;
}

bool CPemlox::setParameterValues(const wchar_t *text, char separator) {
  // Unlike the char overload, a null or empty wide text answers false.
  if (!text || !*text) return false;
  // One byte more than the conversion may fill, zero-initialised, so the converted list always
  // ends in a zero.
  char list[kMaxListBytes + 1] = {};
  WideCharToMultiByte(CP_ACP, 0, text, -1, list, kMaxListBytes, nullptr, nullptr);
  return setParameterValues(list, separator);
}

bool CPemlox::stepNextParamValue(const char *name) {
  // The name is matched ignoring case; an unknown name gives -1 and answers false without
  // stepping.
  const int index = definitionNamed(m_handle, name);
  return index >= 0 && qm_stepnext_param_at(m_handle, index) == 0;
}

bool CPemlox::stepNextParamValue(const wchar_t *name) {
  return stepNextParamValue(static_cast<const char *>(Ansi(name)));
}

bool CPemlox::stepPrevParamValue(const char *name) {
  const int index = definitionNamed(m_handle, name);
  return index >= 0 && qm_stepprev_param_at(m_handle, index) == 0;
}

bool CPemlox::stepPrevParamValue(const wchar_t *name) {
  return stepPrevParamValue(static_cast<const char *>(Ansi(name)));
}

// Defaults are restored only on a valid model; otherwise the answer is false.
bool CPemlox::setParamDefaults() { return valid() && qm_set_params_default(m_handle) == 0; }
