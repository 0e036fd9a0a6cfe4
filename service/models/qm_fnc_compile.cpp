// Compiling formula texts into node lists, and the node lists' storage.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qm_fnc_internal.h"

namespace {

const size_t kWorkSize = 400;  // the reader hands texts of up to 399 characters
const int kMaxDepth = 100;     // brackets open at once
const int kMaxTokens = 9999;

// What the previous node allows to follow.
enum class Prev { none, operand, close, binary, opening };

// Operands and close brackets end a value, opening codes (brackets and functions alike) start one,
// and every other code counts as a binary operator.
Prev kindOf(int code) {
  if (qm_fnc_is_operand(code)) return Prev::operand;
  if (code == QM_FNC_CLOSE) return Prev::close;
  if (qm_fnc_is_opening(code)) return Prev::opening;
  return Prev::binary;
}

// The first 10 characters of a token; the node's text was zero-filled.
void copyName(char* out, const char* token) {
  // Copies at most QM_NAME_LEN bytes and adds no terminator, so a name filling them all is stored
  // unterminated; readers copy the fixed width and terminate it themselves.
  std::memcpy(out, token, std::min<size_t>(std::strlen(token), QM_NAME_LEN));
}

bool afterValue(Prev p) { return p == Prev::operand || p == Prev::close; }

// A number token holds digits and full stops only; it is read as a float,
// as stored models were written, so 0.1 becomes 0.10000000149011612.
bool readNumber(const char* token, double* out) {
  // 1,5 and 2E3 fail this scan and are reported as erroneous symbols; 1.2.3 passes, and sscanf
  // stops at the second stop, giving 1.2.
  for (const char* c = token; *c; ++c) {
    if ((*c < '0' || *c > '9') && *c != '.') return false;
  }
  float f = 0;
  if (std::sscanf(token, "%f", &f) != 1) return false;
  *out = f;
  return true;
}

// Checks each token against the kind of the one before it and appends accepted nodes to the
// caller's formula, which it does not own; depth_ counts brackets still open.
class Compiler {
 public:
  Compiler(qm_formula_slot* formula, const char* original)
      : formula_(formula), original_(original) {}

  // 0 when the token was taken; -1 after reporting.
  int add(const qm_token& t) {
    if (t.code == QM_TOKEN_ERROR) return -1;
    qm_formula_node node = {};
    node.code = static_cast<short>(t.code);
    if (qm_fnc_is_opening(t.code)) {
      if (afterValue(prev_)) return syntaxError();
      // Depth 100 passes here and the calculation then rejects it, as the tests show; depth 101
      // fails here.
      if (++depth_ > kMaxDepth) return fail("Too many (");
    } else if (t.code == QM_FNC_CLOSE) {
      // A close bracket needs an open one and a value before it, so "()" and ")" both fail.
      if (depth_ == 0 || !afterValue(prev_)) return syntaxError();
      --depth_;
    } else if (t.code == QM_FNC_NUMBER) {
      if (afterValue(prev_)) return syntaxError();
      if (!readNumber(t.text, &node.v.number)) {
        qm_fnc_report(nullptr, "Erroneous symbol", t.text);
        return -1;
      }
    } else if (t.code == QM_FNC_TEXT) {
      copyName(node.v.text, t.text);
    } else if (t.code == QM_TOKEN_NAME) {
      if (afterValue(prev_)) return syntaxError();
      node.code = QM_FNC_SYMBOL;
      copyName(node.v.text, t.text);
    } else {  // a binary operator
      node.v.priority = t.priority;
      // A plus or minus may open a formula or follow an opening bracket as a sign; other operators
      // are refused after an operator or an opening.
      const bool sign = t.code == QM_FNC_PLUS || t.code == QM_FNC_MINUS;
      if (sign && prev_ == Prev::binary) {
        syntaxError();  // reported, but kept: the calculation rejects it
      } else if (!sign && (prev_ == Prev::binary || prev_ == Prev::opening)) {
        return syntaxError();
      }
    }
    if (qm_fnc_add_node(formula_, node) != 0) return -1;
    prev_ = kindOf(node.code);
    return 0;
  }

  int finish() {
    if (depth_ > 0) return fail(") expected");
    // Reached when the text held only separator bytes that trimming keeps, such as bytes 128 to
    // 255, which the tokenizer then skips.
    if (formula_->count == 0) return syntaxError();
    // A formula may not end in a binary operator: "1+" is incomplete, not 1.
    if (prev_ == Prev::binary) return syntaxError();
    return 0;
  }

  int fail(const char* message) {
    qm_fnc_report(nullptr, message, original_);
    return -1;
  }

 private:
  int syntaxError() { return fail("Syntax error"); }

  qm_formula_slot* formula_;
  const char* original_;
  Prev prev_ = Prev::none;
  int depth_ = 0;
};

}  // namespace

// Reallocates for exactly one more node per call; at 32767 nodes the append is refused as if
// memory ran out, and either failure frees the whole list.
int qm_fnc_add_node(qm_formula_slot* formula, const qm_formula_node& node) {
  const size_t n = static_cast<size_t>(formula->count) + 1;
  void* grown = formula->count < 32767 ? std::realloc(formula->nodes, n * sizeof node) : nullptr;
  if (!grown) {
    qm_fnc_report(nullptr, "Out of memory in function initialization", "");
    qm_fnc_free(formula);
    return -1;
  }
  formula->nodes = static_cast<qm_formula_node*>(grown);
  formula->nodes[formula->count++] = node;
  return 0;
}

void qm_fnc_free(qm_formula_slot* formula) {
  if (!formula) return;
  std::free(formula->nodes);
  formula->nodes = nullptr;
  formula->count = 0;
}

void qm_fnc_copy(qm_formula_slot* dest, const qm_formula_slot* source) {
  if (!dest || dest == source) return;
  // The destination is emptied first, so a null or empty source, or a failed allocation, leaves it
  // with no nodes.
  qm_fnc_free(dest);
  if (!source || source->count <= 0 || !source->nodes) return;
  const size_t bytes = static_cast<size_t>(source->count) * sizeof(qm_formula_node);
  dest->nodes = static_cast<qm_formula_node*>(std::malloc(bytes));
  if (!dest->nodes) {
    qm_fnc_report(nullptr, "Out of memory in function copy", "");
    return;
  }
  std::memcpy(dest->nodes, source->nodes, bytes);
  dest->count = source->count;
}

// Old nodes are freed first; a null or blank text leaves an empty list and returns 0.
int qm_fnc_compile(HWND, qm_formula_slot* formula, const char* text) {
  if (!formula) return -1;
  qm_fnc_free(formula);
  if (!text) return 0;

  char work[kWorkSize];
  std::strncpy(work, text, kWorkSize - 1);
  work[kWorkSize - 1] = '\0';
  for (char* c = work; *c; ++c) {
    // Upper-casing lets the tokenizer match SIN(, OR and AND in one spelling.
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  }
  size_t len = std::strlen(work);
  // Trailing bytes 0 to 32 are trimmed; bytes 128 to 255 are negative as signed char and stay.
  while (len > 0 && static_cast<signed char>(work[len - 1]) >= 0 &&
         static_cast<signed char>(work[len - 1]) <= 32) {
    work[--len] = '\0';
  }
  if (len == 0) return 0;

  Compiler compiler(formula, text);
  const char* pos = work;
  for (int tokens = 0;; ++tokens) {
    if (tokens >= kMaxTokens) return compiler.fail("Too long function");
    qm_token token;
    pos = qm_fnc_tokenize(pos, &token);
    if (token.code == QM_TOKEN_END) break;
    if (compiler.add(token) != 0) return -1;
  }
  return compiler.finish();
}
