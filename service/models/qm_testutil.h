// Test helpers of the parametric models: messages recorded instead of shown,
// and a value table built from a short list.
#pragma once

#include <string>
#include <vector>

#include "qm_formula.h"

// While alive, both warning switches are on and every box the models would
// show is recorded (no window opens). Restores both switches to off.
class QmMessages {
 public:
  QmMessages();
  ~QmMessages();
  // The recorded texts joined by " / ", each "\r\n" shown as "|".
  std::string joined() const;
  // The recorded captions joined by " / ".
  std::string captions() const;
};

// A value table that owns its entries.
class QmValues {
 public:
  QmValues& number(const char* name, double x);
  QmValues& text(const char* name, const char* s);
  QmValues& undefined(const char* name);
  const qm_value_table* table();

 private:
  std::vector<qm_value> entries_;
  qm_value_table table_ = {};
};

// The formula compiled, bound and calculated: "sts value" such as "0 14",
// or "compile -1" / "bind -1" when that step failed.
std::string qmCalcText(const char* formula, QmValues& values);
