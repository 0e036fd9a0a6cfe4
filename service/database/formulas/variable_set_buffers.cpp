// Variable sets: the reading and writing forms into text buffers and strings.
#include "CQbVariableSet.h"

#include <string>

#include "CByteBuffer.h"
#include "CWsz.h"
#include "variable_set_text.h"

namespace {
// Any value text fits: a symbol has 10 characters, a number is written
// without decimals and a larger one is refused.
const int kValueTextSize = 100;
}  // namespace

int CQbVariableSet::getSmbAt(int i, CChBuffer& out) const {
  out.reset();
  char text[maxTextLen + 1];
  const int sts = getSmbAt(i, text, sizeof text);
  if (sts == 1) out.setText(text);
  return sts;
}

int CQbVariableSet::getSmb(const char* name, CChBuffer& out) const {
  return getSmbAt(indexOf(name), out);
}

int CQbVariableSet::getValueAt(int i, CChBuffer& out) const {
  out.reset();
  char text[kValueTextSize];
  const int sts = getValueAt(i, text, kValueTextSize);
  if (sts == 1) out.setText(text);
  return sts;
}

int CQbVariableSet::getValue(const char* name, CChBuffer& out) const {
  return getValueAt(indexOf(name), out);
}

void CQbVariableSet::writeTo(CChBuffer& out, char separator) const {
  out.reset();
  out.setText(qbVariableSetText(*this, separator).c_str());
}

void CQbVariableSet::writeTo(CWsz& out, wchar_t separator) const {
  const char low = static_cast<char>(separator & 0xFF);
  out = qbVariableSetText(*this, low).c_str();  // from the ANSI code page
}
