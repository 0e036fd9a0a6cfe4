// Formulas and values as texts: printing, parameter look-up, the reporter.
#include <cstdio>
#include <cstring>
#include <string>

#include "qm_fnc_internal.h"
#include "qm_warning.h"

namespace {

const size_t kTextSize = 100;  // printed formulas stay below 100 characters
const size_t kMaxLine = 90;    // characters of each line of a message

// Numbers print with fewer decimals as they grow, so 2.5 gives 2.50, 10 gives 10.0 and 150 gives
// 150; negative numbers always take two decimals.
std::string piece(const qm_formula_node& node) {
  char buf[64];
  if (node.code == QM_FNC_NUMBER) {
    const double x = node.v.number;
    const char* format = x < 10 ? "%0.2f" : x < 100 ? "%0.1f" : "%0.0f";
    std::snprintf(buf, sizeof buf, format, x);
    return buf;
  }
  // Names are copied at their full fixed width and terminated here, since the node's text may fill
  // every byte.
  if (node.code == QM_FNC_TEXT || node.code >= QM_FNC_BOUND) {
    char name[QM_NAME_LEN + 1];
    std::memcpy(name, node.v.text, QM_NAME_LEN);
    name[QM_NAME_LEN] = '\0';
    return node.code == QM_FNC_TEXT ? "\"" + std::string(name) + "\"" : std::string(name);
  }
  const char* op = qm_fnc_operator_text(node.code);
  // Codes with no printed form print as ?.
  return op ? op : "?";
}

}  // namespace

int qm_fnc_to_text(const qm_formula_slot* formula, char* text) {
  if (!text) return -1;
  text[0] = '\0';
  if (!formula || !formula->nodes) return 0;
  size_t len = 0;
  for (int n = 0; n < formula->count; ++n) {
    const std::string p = piece(formula->nodes[n]);
    // A piece that would bring the text to 100 characters or more stops printing with -1, and text
    // keeps the pieces before it.
    if (len + p.size() >= kTextSize) return -1;
    std::memcpy(text + len, p.c_str(), p.size() + 1);
    len += p.size();
  }
  return 0;
}

int qm_param_find(const qm_value_table* table, const char* name) {
  if (!table || !table->values || !name) return -1;
  for (int i = 0; i < table->count; ++i) {
    char entry[QM_NAME_LEN + 1];
    std::memcpy(entry, table->values[i].name, QM_NAME_LEN);
    entry[QM_NAME_LEN] = '\0';
    // The first entry that matches with case ignored wins, so h finds H before h.
    if (qm_fnc_compare_nocase(entry, name) == 0) return i;
  }
  return -1;
}

int qm_param_value_text(const qm_value_table* table, int index, char* text) {
  if (!text) return -1;
  text[0] = '\0';
  if (!table || !table->values || index < 0 || index >= table->count) return -1;
  const qm_value& e = table->values[index];
  // Answers 0 with an empty text for an undefined entry, 1 when text is filled, and -1 for a bad
  // index.
  if (!e.set) return 0;
  if (e.kind == QM_VALUE_TEXT) {
    std::memcpy(text, e.v.text, QM_NAME_LEN);
    text[QM_NAME_LEN] = '\0';
  } else {
    char buf[400];  // "%0.0lf" of a large number is long
    // Rounded to a whole number and cut to 10 characters, so 599.6 gives 600.
    std::snprintf(buf, sizeof buf, "%0.0lf", e.v.number);
    std::strncpy(text, buf, QM_NAME_LEN);
    text[QM_NAME_LEN] = '\0';
  }
  return 1;
}

void qm_fnc_report(HWND owner, const char* message, const char* detail) {
  if (!qm_fnc_warnings_on()) return;
  std::string text(message ? message : "");
  // Message and detail are each cut to 90 characters; an empty detail adds no second line.
  if (text.size() > kMaxLine) text.resize(kMaxLine);
  if (detail && *detail) {
    std::string second(detail);
    if (second.size() > kMaxLine) second.resize(kMaxLine);
    text += "\r\n" + second;
  }
  qm_show_message(owner, "Pemlox Function Evaluator", text.c_str());
}
