// Tag texts of a parametric model's text lines: the names a client can fill
// in, and filling them in.
//
// Contract
// - A text line of the tag kind shows its fixed text until the client gives
//   its tag a text with qm_tagtext_update; the next update of the model
//   (its prepare step) brings the fixed text back.
// - qm_tagarray_get frees the list's old items, then collects the tag names
//   (at most 5 characters each) of the model's tag text lines in object
//   order, each name once (case ignored): 0; -2 when the list cannot grow
//   (the list is then empty); -1 for a bad handle (the list emptied).
// - qm_tagarray_release frees the items and sets the count to 0.
// - qm_tagtext_update gives every tag text line whose tag equals the name
//   (case ignored) a copy of the text; an empty or null text removes it:
//   0, or -1 for a bad handle or a null name.
// - The list's items are one heap block owned by the list.
#pragma once

#include <wchar.h>

#include "KelvZanExport.h"
#include "qm_model.h"

enum { QM_TAG_NAME = 6 };  // 5 characters and a zero

#pragma pack(push, 1)
typedef struct qm_tag_list {
  int count;
  char (*items)[QM_TAG_NAME];
} qm_tag_list;
#pragma pack(pop)

KZS_CAPI int qm_tagarray_get(pemlox_datatype *h, qm_tag_list *list);
KZS_CAPI void qm_tagarray_release(qm_tag_list *list);
KZS_CAPI int qm_tagtext_update(pemlox_datatype *h, const char *tag, const wchar_t *text);
