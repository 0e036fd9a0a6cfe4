// Tokenizing formula texts and the printed form of operators.
#include <cstring>

#include "qm_fnc_internal.h"

namespace {

struct Operator {
  const char* text;
  int code;
  short priority;
};

// Longest spellings first, so "<=" wins over "<". AND and OR are printed
// with blanks around them.
const Operator kOperators[] = {
    {"<=", QM_FNC_LESS_EQUAL, 20},   {"<>", QM_FNC_NOT_EQUAL, 20}, {">=", QM_FNC_GREATER_EQUAL, 20},
    {"&", QM_FNC_AND, 10},           {"|", QM_FNC_OR, 10},         {"<", QM_FNC_LESS, 20},
    {">", QM_FNC_GREATER, 20},       {"=", QM_FNC_EQUAL, 20},      {"+", QM_FNC_PLUS, 30},
    {"-", QM_FNC_MINUS, 30},         {"*", QM_FNC_TIMES, 40},      {"/", QM_FNC_DIVIDE, 40},
    {"\\", QM_FNC_WHOLE_DIVIDE, 40}, {"^", QM_FNC_POWER, 50},      {"(", QM_FNC_OPEN, 0},
    {")", QM_FNC_CLOSE, 0},
};

// Tried only where a token begins, after kOperators: ANDY gives AND and then Y, but BORDER stays
// one symbol.
const Operator kWordOperators[] = {{"OR", QM_FNC_OR, 10}, {"AND", QM_FNC_AND, 10}};

// Each spelling includes its bracket, so SIN (30) with a blank is the name SIN followed by a
// bracket, which is a syntax error.
const Operator kFunctions[] = {
    {"SIN(", QM_FNC_SIN, 0}, {"COS(", QM_FNC_COS, 0}, {"TAN(", QM_FNC_TAN, 0},
    {"ASN(", QM_FNC_ASN, 0}, {"ACS(", QM_FNC_ACS, 0}, {"ATN(", QM_FNC_ATN, 0},
    {"SQR(", QM_FNC_SQR, 0}, {"INT(", QM_FNC_INT, 0},
};

bool startsWith(const char* s, const char* prefix) {
  return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// Bytes whose signed value is 32 or less separate tokens: blanks, control
// characters and bytes 128 to 255 alike.
bool isSeparator(char c) { return static_cast<signed char>(c) <= 32; }

// Only nul, the blank and these operator characters end a symbol; & and | do not, so A&B is one
// name, and a tab or byte 160 stays inside it.
bool endsSymbol(char c) {
  return c == '\0' || c == ' ' || std::strchr("()+-*/\\^<>=", c) != nullptr;
}

// Answers the position just after the spelling; the priority is 0 for brackets and functions.
const char* take(const Operator& op, const char* pos, qm_token* token) {
  const size_t n = std::strlen(op.text);
  token->code = op.code;
  token->priority = op.priority;
  std::memcpy(token->text, op.text, n);
  token->text[n] = '\0';
  return pos + n;
}

// Takes at most QM_NAME_LEN characters up to the next quote; one more is reported as too long,
// with the text from start, which includes any separators before the quote.
const char* textConstant(const char* start, const char* pos, qm_token* token) {
  ++pos;  // the opening quote
  size_t n = 0;
  for (; *pos && *pos != '"'; ++pos) {
    if (n == QM_NAME_LEN) {
      qm_fnc_report(nullptr, "Too long constant", start);
      token->code = QM_TOKEN_ERROR;
      return pos;
    }
    token->text[n++] = *pos;
  }
  token->text[n] = '\0';
  token->code = QM_FNC_TEXT;
  return *pos == '"' ? pos + 1 : pos;  // a missing closing quote is accepted
}

// A token starting with a digit becomes a number token and anything else a name, so "." is a name;
// more than 28 characters are reported.
const char* symbol(const char* start, const char* pos, qm_token* token) {
  const bool number = *pos >= '0' && *pos <= '9';
  size_t n = 0;
  for (; !endsSymbol(*pos); ++pos) {
    if (n == QM_TOKEN_MAX) {
      qm_fnc_report(nullptr, "Too long symbol", start);
      token->code = QM_TOKEN_ERROR;
      return pos;
    }
    token->text[n++] = *pos;
  }
  token->text[n] = '\0';
  token->code = number ? static_cast<int>(QM_FNC_NUMBER) : static_cast<int>(QM_TOKEN_NAME);
  return pos;
}

}  // namespace

// Resets the token first, so its code stays QM_TOKEN_END when only separators remain; then tries
// in turn a quote, the punctuation operators, OR and AND, the functions, and last a symbol.
const char* qm_fnc_tokenize(const char* pos, qm_token* token) {
  *token = qm_token();
  const char* start = pos;
  while (*pos && isSeparator(*pos)) ++pos;
  if (!*pos) return pos;  // QM_TOKEN_END
  if (*pos == '"') return textConstant(start, pos, token);
  for (const Operator& op : kOperators) {
    if (startsWith(pos, op.text)) return take(op, pos, token);
  }
  // No separator is needed after OR and AND: ORDER is OR and DER.
  for (const Operator& op : kWordOperators) {
    if (startsWith(pos, op.text)) return take(op, pos, token);
  }
  for (const Operator& op : kFunctions) {
    if (startsWith(pos, op.text)) return take(op, pos, token);
  }
  return symbol(start, pos, token);
}

const char* qm_fnc_operator_text(int code) {
  if (code == QM_FNC_AND) return " & ";
  if (code == QM_FNC_OR) return " | ";
  // Functions print with their bracket, as SIN(; codes in neither table give null.
  for (const Operator& op : kOperators) {
    if (op.code == code) return op.text;
  }
  for (const Operator& op : kFunctions) {
    if (op.code == code) return op.text;
  }
  return nullptr;
}
