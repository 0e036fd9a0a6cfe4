// Hidden-line removal: the hide options, the hide context (one job), the
// preparation of shadow models, the comparison of a context with occluder
// faces, the result stage and the self-hiding driver of self-hidden pictures.
//
// Contract
// - Work happens in the eye's view system, in plan: the viewer looks along
//   -z, so a point hides another when it covers it in x and y and lies
//   higher in z. A plan eye (direction z below -0.9999) moves nothing.
// - Order of use: gm_hide_context_create (or gm_edgepic_hide_init), then
//   gm_edgepic_hide_init_shadow once per shadow model, gm_edgepic_hide_cmp
//   once per prepared shadow model, gm_edgepic_hide_get_result, which ends
//   the context (the caller must not use it afterwards).
// - Working model: a copy of the edge picture in eye coordinates. Every
//   circle and ellipse that can be hidden is followed by its point list of
//   split points (kind 99; attr = line type of the piece starting there,
//   0 on the last point). The comparison inserts split points into
//   polylines and point lists; a curve whose attr becomes -97 is partly
//   hidden and the result stage rebuilds it as elliptic arcs.
// - Line types: the context's hidden line type (98 by default) marks hidden
//   pieces, 99 invisible ones; 95 is never compared; 97 is compared with
//   its hidden pieces made 99, except in self mode where it is not compared;
//   98 is not compared while an owner id is set.
// - Owner markers (kind 98; attr = owner id, the low 16 bits of x read as a
//   signed short = second id) open the runs of one owner in self-hidden
//   working models; faces of the context's own owners are not compared.
// - Status: -1 failed, 0 nothing hidden, 1 something hidden, 2 everything
//   hidden; comparisons only raise it, and return at once once it is 2 or -1.
// - Out of memory while nodes are inserted is reported by the node container
//   ("Out of memory"); the job goes on with what it has.
// - The defaults are process-wide kernel settings without a lock; contexts
//   share nothing.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"

#pragma pack(push, 4)
// 20 bytes: the options a caller passes and the kernel's defaults.
typedef struct gm_hide_options {
  short hidden_linetype;  // line type of hidden pieces (98)
  short segments;         // points per circle when a circle is split (16)
  double gap;             // cut from a visible piece where it meets a hidden one (1.0)
  double min_length;      // shortest plan length clipped in parts; shortest piece kept (1.0)
} gm_hide_options;

// One hidden-line job (heap, zero-filled at creation).
typedef struct gm_hide_context {
  int status;
  int plan;  // nonzero: the working model stays in world coordinates
  gm_cs eye_cs;
  gm_model model;             // the working copy
  gm_point box_min, box_max;  // over the nodes 99 and 1001-1003
  short hidden_linetype;
  short owner_id;         // faces of this owner are not compared (0: compare all)
  short second_owner_id;  // nor those of this one, while owner_id is set
  double gap, min_length, min_length_sq;
  short segments;
  double step;  // 6.28318530717958 / segments
  short self_mode;
} gm_hide_context;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(gm_hide_options) == 20, "gm_hide_options is 20 bytes");
static_assert(offsetof(gm_hide_options, gap) == 4, "gap at 4");
static_assert(offsetof(gm_hide_options, min_length) == 12, "min_length at 12");
#endif

// The defaults: line type, gap and minimum length, the kernel's circle
// segment count.
KZS_CAPI void gm_edgepic_hide_get_default_options(gm_hide_options *options);
// Stores line type, gap and minimum length; the segment count (and its step)
// only when it is 16, 24, 32, 48 or 64.
KZS_CAPI void gm_edgepic_hide_set_default_options(const gm_hide_options *options);

// A new context over a copy of the edge picture (moved into the eye's system
// unless the eye is in plan; curves followed by their point lists), with
// the options given (their segment count used unchanged; it must be
// positive) or the defaults; null when memory runs out or the picture holds
// no node of kind 99 or 1001-1003.
KZS_CAPI gm_hide_context *gm_hide_context_create(const gm_model *edges, const gm_eyeinfo *eye,
                                                 const gm_hide_options *options, short owner_id,
                                                 short second_owner_id);
// gm_hide_context_create with owner ids 0, 0.
KZS_CAPI gm_hide_context *gm_edgepic_hide_init(const gm_model *edges, const gm_eyeinfo *eye,
                                               const gm_hide_options *options);
// Moves the faces (501-505) into the eye's system in place (nothing in
// plan) and writes their boxes 503/504: the vertices' x, y, z and the face
// point's z, widened in x and y by the shadow margin. Once per shadow model.
KZS_CAPI void gm_edgepic_hide_init_shadow(gm_model *shadow, const gm_eyeinfo *eye);
// Nothing for a null context.
KZS_CAPI void gm_edgepic_hide_set_hidden_linetype(gm_hide_context *context, short linetype);
// Compares the context with every face of the prepared shadow model; the
// status (-1 for a null context).
KZS_CAPI int gm_edgepic_hide_cmp(gm_hide_context *context, const gm_model *shadow);
// Status 1 or 2: the result stage, the working model moved back out of the
// eye's system and written into the target (its nodes replaced); status 0
// or -1: the target untouched. Frees the context; answers the status (-1
// for a null context).
KZS_CAPI short gm_edgepic_hide_get_result(gm_hide_context *context, gm_model *target);
// The result stage on the working model: owner markers removed, polylines
// cut into visible and hidden pieces with gaps, pieces shorter than the
// minimum length dropped, partly hidden curves rebuilt as arcs.
KZS_CAPI void gm_hide_context_result(gm_hide_context *context);

// One face against the context: flags, face point, normal, box, the n
// vertex nodes. Updates the status.
KZS_CAPI void gm_hide_context_face(gm_hide_context *context, short flags, const gm_point *point,
                                   const gm_vector *normal, const gm_point *box_min,
                                   const gm_point *box_max, const gm_node *vertices, int n);
// Clips the segment start -> end (line type = start's attr) against one
// face. Writes up to two split points into out (kind 99) and the result code
// (0 nothing hidden, 1 part, 2 whole hidden, 3 whole invisible); may change
// the start's attr; answers the number of split points.
KZS_CAPI int gm_hide_segment_face(const gm_hide_context *context, gm_node *start,
                                  const gm_node *end, int side_start, int side_end, int pos_start,
                                  int pos_end, const gm_point *point, const gm_vector *normal,
                                  const gm_node *vertices, int n, int in_plane,
                                  short hidden_linetype, int *result, gm_node *out);
// Plan crossing of a -> b with c -> d: 0 with x (z interpolated along a -> b)
// and the squared plan distance a to x, or -1.
KZS_CAPI int gm_hide_crossing_xy(const gm_point *a, const gm_point *b, const gm_point *c,
                                 const gm_point *d, gm_point *x, double *dist_sq);
// Whether the piece u -> v lying within the outline is behind the face:
// 0 nothing, 1 hidden from u to x, 2 hidden from x to v, 3 hidden whole.
KZS_CAPI int gm_hide_piece_behind_face(const gm_point *u, const gm_point *v, int side_u, int side_v,
                                       const gm_point *point, const gm_vector *normal,
                                       const gm_node *vertices, int n, int in_plane, gm_point *x);

// Self-hiding driver: the edge picture and shadow model in eye coordinates,
// in runs opened by owner markers; hides each owner's run against the faces
// of all other owners and appends the result in world coordinates. n > 0:
// the hidden pieces of the first n owners are removed and later owners get
// 98; n = 0: every owner's hidden pieces get hidden_linetype. 0.
KZS_CAPI int gm_model_selfhide_edgepic(const gm_model *edges, gm_model *shadow,
                                       const gm_eyeinfo *eye, gm_model *out, short n,
                                       short hidden_linetype, short segments);
