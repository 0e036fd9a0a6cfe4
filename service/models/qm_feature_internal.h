// Inner helpers of the feature model shared by its files.
#pragma once

#include <new>

#include "CPemloxRfa.h"
#include "qb_memory.h"

struct pemlox_datatype;
struct qm_object;

// Records of the feature lists live on the library's heap (qb_memory.h),
// so that a test can make memory run short under them.
template <typename R>
R *qm_feature_new_copy(const R &record) {
  void *block = qb_alloc_mem(sizeof(R));
  return block ? new (block) R(record) : nullptr;
}

template <typename R>
void qm_feature_delete(R *record) {
  record->~R();
  qb_free_mem(record);
}

// Frees every record of the list; the head becomes null.
template <typename R>
void qm_feature_free_list(R *&head) {
  while (head) {
    R *next = head->next();
    qm_feature_delete(head);
    head = next;
  }
}

// Appends the record (its link cleared) at the end of the list that head
// starts.
template <typename R>
void qm_feature_append(R *&head, R *record) {
  record->setNext(nullptr);
  if (!head) {
    head = record;
    return;
  }
  R *last = head;
  while (last->next()) last = last->next();
  last->setNext(record);
}

// Appends a copy of the record; false when memory runs out (the list
// unchanged).
template <typename R>
bool qm_feature_append_copy(R *&head, const R &record) {
  R *copy = qm_feature_new_copy(record);
  if (!copy) return false;
  qm_feature_append(head, copy);
  return true;
}

// The host-plane rule: at most three ids, none twice; true when added.
bool qm_feature_add_host_plane(CInt32Array &list, long id);
// Each id by the rule, stopping at the first refused one (false).
bool qm_feature_add_host_planes(CInt32Array &list, const CInt32Array &ids);
// A record's variable matches a name: both present and equal ignoring case.
bool qm_feature_name_matches(const CWsz &variable, const wchar_t *name);
// An 8-bit text in the ANSI code page; null sets the empty text.
void qm_feature_set_text(CWsz &text, const char *ansi);

// The plane search: the id of the design plane that carries a profile or a
// connection point at p with normal n; a referring plane found parallel is
// taken out of referring.
long qm_feature_plane_search(CPemloxRfa &rfa, CInt32Array &referring, const CGmPoint &p,
                             const CGmVector &n);
// The ids (other than 0) of the coordinate planes that pin the object (any
// reference point index when index < 0), each once, in object-list order.
void qm_feature_pinning_planes(const pemlox_datatype *model, int objectId, int index,
                               CInt32Array &ids);
// The feature curve of one profile curve object: 0, or -3.
int qm_feature_curve(CPemloxRfa &rfa, const pemlox_datatype *model, const qm_object *profile);

// The solids' part of the left-out set: solids whose existence variable is
// "CAT" go into leftOut; the ids that any solid refers to go into used.
void qm_feature_solid_exclusions(const pemlox_datatype *model, CInt32Array &leftOut,
                                 CInt32Array &used);
// The solid features of every kept solid that is not a void cutter: 0, or
// the first failure's code (-81 .. -95, -2 when memory runs out).
int qm_feature_solids(CPemloxRfa &rfa, const pemlox_datatype *model, const CInt32Array &leftOut);
