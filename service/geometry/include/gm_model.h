// The geometry node model of the Ruvek kernel: gm_model, its float form and
// the kernel's memory functions.
//
// Contract:
// - Results: 0 success, -1 bad index (or a null or malformed model record),
//   -2 out of memory.
// - A model owns its node array; whoever initialised it frees it with
//   gm_model_release (a zero-filled record is an empty model; a released
//   model can be used again at once). Builders append to models, never
//   clear them.
// - Growth: appending one node grows the array by 100 nodes, inserting one
//   by 10; gm_model_prealloc and gm_model_append_model grow to the exact size.
// - When a growth fails, "Out of memory" goes to the warning path
//   (gm_settings.h), -2 is returned and the model keeps its nodes and
//   capacity as they were.
// - Every block the library hands out (point lists, gm_realloc_mem blocks)
//   comes from one allocator and is freed with gm_poly_release.
// - Nothing here locks; the gm_point_t ring is shared by the whole process.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"
#include "qb_memory.h"

// nodes null, count 0, capacity 0; answers 0.
KZS_CAPI int gm_model_init(gm_model *model);
// Frees the node array; count and capacity 0. gm_model_reset is the same.
KZS_CAPI void gm_model_release(gm_model *model);
KZS_CAPI void gm_model_reset(gm_model *model);
KZS_CAPI void gm_node_init(gm_node *node, short kind, short attr, double x, double y, double z);

// Room for n more nodes: capacity becomes exactly count + n when that is
// more. n < 1 does nothing.
KZS_CAPI int gm_model_prealloc(gm_model *model, int n);
// Copies the node to the end (grows by 100 when full).
KZS_CAPI int gm_model_append_node(gm_model *model, const gm_node *node);
// Appends all nodes of src in order; afterwards capacity == count. An empty
// src does nothing. src may be the model itself.
KZS_CAPI int gm_model_append_model(gm_model *model, const gm_model *src);
// Writes the node at index, moving the later nodes up (grows by 10 when
// full); an index at or beyond count appends, a negative index answers -1.
KZS_CAPI int gm_model_insert_node(gm_model *model, int index, const gm_node *node);
// Overwrites node index; -1 outside 0..count-1.
KZS_CAPI int gm_model_update_node(gm_model *model, int index, const gm_node *node);
// Removes node index (capacity unchanged); -1 outside 0..count-1.
KZS_CAPI int gm_model_delete_node(gm_model *model, int index);
// Copies node index; outside 0..count-1 *out is zero-filled and -1 returned.
KZS_CAPI int gm_model_get_node(const gm_model *model, int index, gm_node *out);
// Reorders the nodes so that a renderer changes filter and colour state as
// rarely as possible: nodes gathered per filter value (in order of first
// appearance, repeated filter nodes dropped), colours sorted together within
// a group without textures, repeated colours dropped in groups with textures
// or materials. A model with skins only loses repeated colours.
KZS_CAPI void gm_model_optimize_order(gm_model *model);

// Float form: same lifecycle as gm_model.
KZS_CAPI int gm_floatmodel_init(gm_floatmodel *model);
KZS_CAPI void gm_floatmodel_release(gm_floatmodel *model);
// Appends the model's nodes rounded to floats; flag 0x01 reorders a copy
// with gm_model_optimize_order first (the source is never changed).
KZS_CAPI int gm_floatmodel_from_model(gm_floatmodel *fmodel, const gm_model *model, int flags);
// Appends the float model's nodes to the model as doubles.
KZS_CAPI int gm_floatmodel_to_model(const gm_floatmodel *fmodel, gm_model *model);

// A new block of n points (uninitialised); null when n <= 0 or memory is
// short. Freed with gm_poly_release.
KZS_CAPI gm_point *gm_poly_alloc(int n);
// n > 0: resizes the block (allocates when null), contents kept up to the
// smaller size; null on short memory with the block untouched. n <= 0:
// frees the block and answers null.
KZS_CAPI gm_point *gm_poly_realloc(gm_point *block, int n);
// Frees any block the library hands out; null does nothing. The same as
// qb_free_mem and qm_release_streambuf (qb_memory.h).
KZS_CAPI void gm_poly_release(void *block);
// Plain reallocation of a byte block: gm_realloc_mem (qb_memory.h).

// Stores (x, y, z) in the next slot of a static ring of 100 points and
// answers the slot: valid until 100 further calls. Not for concurrent use.
// gm_vector_t is the same.
KZS_CAPI gm_point *gm_point_t(double x, double y, double z);
KZS_CAPI gm_vector *gm_vector_t(double x, double y, double z);
// Does nothing.
KZS_CAPI void gm_debug_show_allocation_info(void);
