// Life cycle of a parsed formula: construction, copies and node storage.
#include "CQbFnc.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "qb_ascii_internal.h"
#include "qbfnc_message.h"

CQbFnc::CQbFnc() : m_count(0), m_nodes(nullptr) {}

// Starting empty lets the reset inside copyFrom run without freeing anything.
CQbFnc::CQbFnc(const CQbFnc& other) : m_count(0), m_nodes(nullptr) { copyFrom(other); }

CQbFnc& CQbFnc::operator=(const CQbFnc& other) {
  copyFrom(other);
  return *this;
}

CQbFnc::~CQbFnc() { reset(); }

void CQbFnc::reset() {
  std::free(m_nodes);
  m_nodes = nullptr;
  m_count = 0;
}

bool CQbFnc::isEmpty() const { return m_count == 0; }

void CQbFnc::copyFrom(const CQbFnc& other) {
  // Without this guard, reset would free the source's own nodes before they are copied.
  if (&other == this) return;
  reset();
  if (other.m_count == 0) return;
  const size_t bytes = sizeof(node) * static_cast<size_t>(other.m_count);
  m_nodes = static_cast<node*>(std::malloc(bytes));
  // The copy is then left empty with count 0, so calculating it answers retNoValue.
  if (!m_nodes) {
    fncMessage(nullptr, "Out of memory in function copy");
    return;
  }
  std::memcpy(m_nodes, other.m_nodes, bytes);
  m_count = other.m_count;
}

int CQbFnc::addNode(short kind, short precedence, double value, const char* text,
                    const char* name) {
  // The array grows by exactly one node: formulas are short and parsed once.
  node* grown = m_count < SHRT_MAX
                    ? static_cast<node*>(std::realloc(m_nodes, sizeof(node) * (m_count + 1)))
                    : nullptr;
  // m_count is a short, so growth past SHRT_MAX is handled like a failed allocation.
  if (!grown) {
    // The whole formula is dropped, not just the new node, so a half-built formula is never
    // calculated.
    reset();
    fncMessage(nullptr, "Out of memory in function initialization");
    return -2;
  }
  m_nodes = grown;
  node& n = m_nodes[m_count++];
  // Zeroing gives text payloads their terminator, since strncpy copies at most 10 of the 11 bytes,
  // and it clears the unused part of the union.
  std::memset(&n, 0, sizeof n);
  n.kind = kind;
  // Symbol nodes keep their name for bind. Operators keep only a precedence, so a text or number
  // payload is written only when the precedence is not positive.
  if (kind >= kindVariable) {
    std::strncpy(n.payload.text, name ? name : "", CQbVariableSet::maxTextLen);
  } else if (precedence > 0) {
    n.payload.precedence = precedence;
  } else if (kind == kindText) {
    std::strncpy(n.payload.text, text ? text : "", CQbVariableSet::maxTextLen);
  } else {
    n.payload.value = value;
  }
  return 0;
}

bool CQbFnc::isReservedName(const char* name) {
  static const char* const kReserved[] = {"OR",  "AND", "SIN", "COS", "TAN",
                                          "ASN", "ACS", "ATN", "SQR", "INT"};
  // A null name is not reserved; any other name is compared through qbAsciiCompareNoCase against
  // the word operators and function names.
  if (!name) return false;
  for (const char* r : kReserved) {
    if (qbAsciiCompareNoCase(name, r) == 0) return true;
  }
  return false;
}
