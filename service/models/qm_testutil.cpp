/*
 * QmMessages installs record as the message sink and switches both warnings on, so every box text
 * and caption lands in the shared lists g_texts and g_captions, which its constructor clears and
 * joined and captions read back. QmValues keeps its own entries and exposes them as a
 * qm_value_table, which qmCalcText hands to compile, precompile and calc in turn. All QmMessages
 * objects share the same two global lists.
 */
#include "qm_testutil.h"

#include <cstdio>
#include <cstring>

#include "qm_warning.h"

namespace qm_testutil {

std::vector<std::string> g_texts;  // what the boxes would have shown
std::vector<std::string> g_captions;

void record(HWND, const char* caption, const char* text) {
  std::string s(text);
  // Every "\r\n" becomes "|", so "a\r\nb" is stored as "a|b" and the joined text stays on one
  // line.
  for (size_t p; (p = s.find("\r\n")) != std::string::npos;) s.replace(p, 2, "|");
  g_texts.push_back(s);
  g_captions.push_back(caption);
}

std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : " / ") + s;
  return out;
}

qm_value entry(const char* name, unsigned char kind, unsigned char set) {
  // The entry is zeroed first, so a name shorter than QM_NAME_LEN stays terminated and unused
  // fields read as 0.
  qm_value e = {};
  std::strncpy(e.name, name, QM_NAME_LEN);
  e.kind = kind;
  e.set = set;
  return e;
}

}  // namespace qm_testutil

using qm_testutil::entry;
using qm_testutil::join;
using qm_testutil::record;

QmMessages::QmMessages() {
  qm_testutil::g_texts.clear();
  qm_testutil::g_captions.clear();
  qm_set_message_sink(record);
  // The sink is set before the switches, so any message they allow already goes to record.
  qm_set_model_warning(1);
  qm_set_fnc_warning(1);
}

QmMessages::~QmMessages() {
  // The switches are set to off, not back to any earlier value.
  qm_set_model_warning(0);
  qm_set_fnc_warning(0);
  qm_set_message_sink(nullptr);
}

std::string QmMessages::joined() const { return join(qm_testutil::g_texts); }
std::string QmMessages::captions() const { return join(qm_testutil::g_captions); }

QmValues& QmValues::number(const char* name, double x) {
  qm_value e = entry(name, QM_VALUE_NUMBER, 1);
  e.v.number = x;
  entries_.push_back(e);
  return *this;
}

QmValues& QmValues::text(const char* name, const char* s) {
  qm_value e = entry(name, QM_VALUE_TEXT, 1);
  std::strncpy(e.v.text, s, QM_NAME_LEN);
  entries_.push_back(e);
  return *this;
}

QmValues& QmValues::undefined(const char* name) {
  entries_.push_back(entry(name, QM_VALUE_NUMBER, 0));
  return *this;
}

const qm_value_table* QmValues::table() {
  // The table points into entries_, so call table again after adding entries, since the vector may
  // have moved; with no entries values is null.
  table_.count = static_cast<short>(entries_.size());
  table_.values = entries_.empty() ? nullptr : entries_.data();
  return &table_;
}

std::string qmCalcText(const char* formula, QmValues& values) {
  qm_formula_slot slot = {};
  char buf[64];
  if (qm_fnc_compile(nullptr, &slot, formula) != 0) {
    std::snprintf(buf, sizeof buf, "compile -1");
  } else if (qm_fnc_precompile(nullptr, &slot, values.table()) != 0) {
    std::snprintf(buf, sizeof buf, "bind -1");
  } else {
    // -99 marks an output calc did not write; %.17g prints the full double so tests compare exact
    // values, e.g. "0 14".
    double out = -99;
    const int sts = qm_fnc_calc(nullptr, &slot, values.table(), &out);
    std::snprintf(buf, sizeof buf, "%d %.17g", sts, out);
  }
  // The slot is freed on every path, including after a failed compile.
  qm_fnc_free(&slot);
  return buf;
}
