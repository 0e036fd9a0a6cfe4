// Evaluating a parametric model: binding its formulas to the value table,
// the variables, the current size, every object, then placing objects on
// each other (position vectors, coordinate planes, coordinate systems).
//
// Contract
// - qm_update_model runs prepare (every object back to its stored values),
//   binding, and only when binding succeeded evaluation with placement:
//   0, or -3 when binding or evaluation failed. Repeated updates with the
//   same parameters give the same result.
// - Results of the steps: 0, or -1 when something failed; the error list
//   (object ids, 0 for the variables) tells which.
// - The value table's order is fixed for the life of the model; formulas
//   stay bound to positions in it.
// - Placement ends: every pass that does not end the loop places at least
//   one vector, plane or plane-attached object, each at most once; cycles
//   are left unplaced.
// - One thread at a time per model.
#pragma once
#include "KelvZanExport.h"
#include "qm_model.h"

struct HWND__;
typedef HWND__ *HWND;

// A growable list of object ids (grows 50 at a time).
typedef struct qm_error_list {
  int *ids;
  int count;
  int capacity;
} qm_error_list;

KZS_CAPI void qm_error_list_release(qm_error_list *list);
KZS_CAPI int qm_bind_variables(HWND owner, pemlox_datatype *model);
KZS_CAPI int qm_bind_formulas(HWND owner, pemlox_datatype *model, qm_error_list *errors);
KZS_CAPI void qm_update_dimmode_value(pemlox_datatype *model);
KZS_CAPI void qm_find_size_index(pemlox_datatype *model);
KZS_CAPI int qm_eval_variables(HWND owner, pemlox_datatype *model);
KZS_CAPI int qm_eval_objects(pemlox_datatype *model, qm_error_list *errors);
KZS_CAPI int qm_evaluate(pemlox_datatype *model);
// Prepare, bind, evaluate: 0 or -3.
KZS_CAPI int qm_update_model(pemlox_datatype *model);

// Picture building: appends the model's picture to target (not emptied
// first); always 0. The two bases are stored in the model for the types.
KZS_CAPI int qm_build_picture(pemlox_datatype *model, gm_model *target, int optimize, int reserved,
                              int texture_base, int bitmap_base);

// Parameter stepping on one value-table entry along its definition: 0, or
// -1 when there is no next (previous) value. The set flag is left as it is.
KZS_CAPI int qm_step_next(qm_value *entry, const qm_param_def *def);
KZS_CAPI int qm_step_prev(qm_value *entry, const qm_param_def *def);
