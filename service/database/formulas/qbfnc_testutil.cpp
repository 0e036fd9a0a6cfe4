/*
 * Records every evaluator message in one shared list while a FncMessages is alive: construction
 * empties the list, routes the message sink to record and turns both warning modes on, and
 * destruction undoes each step, so instances share one list.
 */
#include "qbfnc_testutil.h"

#include "qb_engine.h"
#include "qbfnc_message.h"

namespace {

std::vector<std::string> g_recorded;

void record(HWND, const char* text) { g_recorded.push_back(text); }

}  // namespace

void setEngineWarnings(bool on) { qbsetwarningmode(on ? 1 : 0); }

FncMessages::FncMessages() {
  g_recorded.clear();
  fncSetMessageSink(record);
  CQbFnc::setWarningMode(true);
  setEngineWarnings(true);
}

FncMessages::~FncMessages() {
  CQbFnc::setWarningMode(false);
  setEngineWarnings(false);
  fncSetMessageSink(nullptr);
  g_recorded.clear();
}

const std::vector<std::string>& FncMessages::all() const { return g_recorded; }

std::string FncMessages::joined() const {
  std::string out;
  for (const std::string& m : g_recorded) {
    if (!out.empty()) out += " / ";
    for (size_t i = 0; i < m.size(); ++i) {
      // Each CR LF pair becomes one "|" and the index skips the LF: "a\r\nb" gives "a|b"; a lone
      // CR or LF is copied unchanged.
      if (m.compare(i, 2, "\r\n") == 0) {
        out += '|';
        ++i;
      } else {
        out += m[i];
      }
    }
  }
  return out;
}
