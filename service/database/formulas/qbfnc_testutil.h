// Test helpers of the formula evaluator: evaluator messages recorded instead
// of shown, and calculations as one-line results.
#pragma once

#include <string>
#include <vector>

#include "CQbFnc.h"

// While alive, both warning modes are on and every message the evaluator
// would show is recorded (no box ever opens). Restores both modes to off.
class FncMessages {
 public:
  FncMessages();
  ~FncMessages();
  // The recorded messages joined by " / ", each with its "\r\n" shown as "|".
  std::string joined() const;
  const std::vector<std::string>& all() const;
};

// Turns the engine's warning mode on or off (the evaluator's own mode is
// separate: CQbFnc::setWarningMode).
void setEngineWarnings(bool on);
