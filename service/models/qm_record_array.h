// The growable record arrays of a model (materials, blocks, parameter
// definitions, variables, font styles and the lists inside them).
#pragma once

#include "qm_model.h"

// An empty array for items of item_size bytes.
void qm_record_array_init(qm_record_array* array, int item_size);
// Grows the block to count + 1 items and copies the item to the end: 0. When
// growing fails the array is emptied (count 0), the item dropped: -1.
int qm_record_array_append(qm_record_array* array, const void* item);
// Item index, or null outside 0 .. count-1.
void* qm_record_array_at(const qm_record_array* array, int index);
// Copies item index into out (item_size bytes); all zero outside the array.
void qm_record_array_get(const qm_record_array* array, int index, void* out);
// dest's items become copies of source's (dest's block is reused, its item
// size taken from source); growing that fails leaves it empty.
void qm_record_array_copy(qm_record_array* dest, const qm_record_array* source);
// Count 0; the block is kept for reuse.
void qm_record_array_empty(qm_record_array* array);
// Frees the block; count 0.
void qm_record_array_free(qm_record_array* array);
