// The formula evaluator of the parametric product models.
//
// Contract
// - A formula text is compiled once into a qm_formula_slot (a list of
//   nodes), bound against a model's value table before every calculation
//   run, then calculated to a number any number of times.
// - Language: numbers (digits and "."), text constants "..." of up to 10
//   characters, names of parameters and variables (first 10 characters
//   significant, case ignored), + - * / \ (division rounded down) ^ (power),
//   < <= > >= = <> (tolerance 1e-6), & AND, | OR, brackets and the functions
//   SIN( COS( TAN( ASN( ACS( ATN( SQR( INT( with angles in degrees. Every
//   binary operator is left-associative: 2^3^2 is 64.
// - Results: qm_fnc_compile 0 or -1; qm_fnc_precompile 0 or -1 (a name is
//   unknown); qm_fnc_calc 0 a number in *out, 1 no value (*out 0), -1
//   failed (*out 0), -2 not bound; qm_fnc_to_text 0 or -1 (text too long).
// - Messages go through qm_fnc_report: a task-modal box titled "Pemlox
//   Function Evaluator", shown only while the evaluator's warning switch is
//   on (off at load). The result code always tells the caller too.
// - Ownership: a slot owns its node array; qm_fnc_free releases it,
//   qm_fnc_copy gives the destination its own copy. A zero-filled slot is an
//   empty formula. Nothing here throws or keeps a pointer to its arguments.
// - Records are byte-packed, as stored models and their clients lay them out.
#pragma once

#include <stddef.h>

#include "KelvZanExport.h"

struct HWND__;
typedef HWND__ *HWND;

#pragma pack(push, 1)

// Node codes. Binary operators carry their priority; a higher one binds
// tighter. Codes 101 to 190 open a bracket, 998 and above are operands.
enum {
  QM_FNC_AND = 11,
  QM_FNC_OR = 12,
  QM_FNC_LESS = 21,
  QM_FNC_LESS_EQUAL = 22,
  QM_FNC_GREATER = 23,
  QM_FNC_GREATER_EQUAL = 24,
  QM_FNC_EQUAL = 25,
  QM_FNC_NOT_EQUAL = 26,
  QM_FNC_PLUS = 41,
  QM_FNC_MINUS = 42,
  QM_FNC_TIMES = 51,
  QM_FNC_DIVIDE = 52,
  QM_FNC_WHOLE_DIVIDE = 53,
  QM_FNC_POWER = 61,
  QM_FNC_OPEN = 101,
  QM_FNC_SIN = 102,
  QM_FNC_COS = 103,
  QM_FNC_TAN = 104,
  QM_FNC_ASN = 105,
  QM_FNC_ACS = 106,
  QM_FNC_ATN = 107,
  QM_FNC_SQR = 108,
  QM_FNC_INT = 109,
  QM_FNC_CLOSE = 199,
  QM_FNC_TEXT = 998,
  QM_FNC_NUMBER = 999,
  QM_FNC_BOUND = 1000,  // 1000 + i: bound to entry i of the value table
  QM_FNC_SYMBOL = 1999  // a name not bound yet
};

enum { QM_NAME_LEN = 10 };  // names and text values: 10 characters at most

// 11 bytes: a number, a text of up to 10 characters and a zero, or for a
// binary operator node its priority.
typedef union qm_fnc_payload {
  double number;
  char text[QM_NAME_LEN + 1];
  short priority;
} qm_fnc_payload;

typedef struct qm_formula_node {
  short code;
  qm_fnc_payload v;
} qm_formula_node;

// One compiled formula: count 0 is an empty formula.
typedef struct qm_formula_slot {
  short count;
  qm_formula_node *nodes;
} qm_formula_slot;

enum { QM_VALUE_NUMBER = 0, QM_VALUE_TEXT = 1 };

// An operand of a calculation: kind, set flag (0: undefined), payload.
typedef struct qm_fnc_value {
  unsigned char kind;
  unsigned char set;
  qm_fnc_payload v;
} qm_fnc_value;

// One entry of a model's value table: the name in upper case, then exactly
// the layout of a qm_fnc_value, so a bound symbol reads its entry as it is.
typedef struct qm_value {
  char name[QM_NAME_LEN + 1];
  unsigned char kind;
  unsigned char set;
  qm_fnc_payload v;
} qm_value;

// The value table of a model: one entry per parameter definition, then one
// per variable, then "$D".
typedef struct qm_value_table {
  short count;
  qm_value *values;
} qm_value_table;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(qm_fnc_payload) == 11, "payload is 11 bytes");
static_assert(sizeof(qm_formula_node) == 13, "a node is code and payload");
static_assert(sizeof(qm_formula_slot) == 2 + sizeof(void *), "slot: count, nodes");
static_assert(sizeof(qm_fnc_value) == 13, "value: kind, set, payload");
static_assert(sizeof(qm_value) == 24, "entry: name, then a qm_fnc_value");
static_assert(offsetof(qm_value, kind) == 11, "entry tail at 11");
#endif

// Compiles the text (at most 399 characters are read) into the slot, whose
// old nodes are freed first. An empty text is an empty formula (0). On -1
// the nodes appended before the failure stay; the owner is not used.
KZS_CAPI int qm_fnc_compile(HWND owner, qm_formula_slot *formula, const char *text);
// Binds every name to the first value-table entry of that name (case
// ignored); -1 at the first unknown name, reported as "Unknown parameter".
KZS_CAPI int qm_fnc_precompile(HWND owner, qm_formula_slot *formula, const qm_value_table *table);
KZS_CAPI int qm_fnc_calc(HWND owner, const qm_formula_slot *formula, const qm_value_table *table,
                         double *out);
// The destination's nodes are freed, then it becomes a copy of the source.
KZS_CAPI void qm_fnc_copy(qm_formula_slot *dest, const qm_formula_slot *source);
// Frees the node array; the slot is left empty.
KZS_CAPI void qm_fnc_free(qm_formula_slot *formula);
// Prints the formula into text (100 bytes): numbers "%0.2f" below 10,
// "%0.1f" below 100, else "%0.0f"; -1 with the text so far when it would
// reach 100 characters.
KZS_CAPI int qm_fnc_to_text(const qm_formula_slot *formula, char *text);
// The index of the first entry of that name (case ignored), or -1.
KZS_CAPI int qm_param_find(const qm_value_table *table, const char *name);
// The entry's value as text (11 bytes): 1 written ("%0.0lf" for numbers),
// 0 undefined (empty text), -1 bad index.
KZS_CAPI int qm_param_value_text(const qm_value_table *table, int index, char *text);
// Shows message (first 90 characters) and, when not empty, "\r\n" and detail
// (first 90) while the warning switch is on.
KZS_CAPI void qm_fnc_report(HWND owner, const char *message, const char *detail);
