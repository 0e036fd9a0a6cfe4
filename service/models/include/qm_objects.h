// The geometric objects of a parametric model: their common header, their
// handler sets and the operations every type shares.
//
// Contract
// - An object is one heap record: the common header (qm_object), the type's
//   own fields, then its formula slots as the last fields, slot 0 last.
//   qm_new_object makes one with the type's defaults; qm_free_object frees
//   it with everything it owns (its formulas included).
// - The engine never looks into a type's own fields: it asks the handler
//   set that qm_object_ops fills for a type code. Every operation may be
//   absent; the shared operations below then do the generic thing.
// - Type codes 301 .. 342 and 400 .. 402 (qm_object_types.cpp); any other
//   code has no handler set (record size 0) and makes no object.
// - Results: 0 success, -1 failure (a bad index, a failing formula, no
//   operation). Messages are task-modal boxes titled "Pemlox", shown only
//   while the models' warning mode is on.
// - Coordinate systems are gm_cs (row by row: R00 R01 R02 t0, R10 ...).
// - Records are byte-packed. One thread at a time per model.
#pragma once

#include "KelvZanExport.h"
#include "gm_types.h"
#include "qm_formula.h"
#include "qm_model.h"

#include "qb_engine.h"

struct HWND__;
typedef HWND__ *HWND;

#pragma pack(push, 1)

typedef struct qm_object {
  struct qm_object *next;
  short type;
  int id;                     // the record id of its stream record
  short pen;                  // stored pen (attribute 1104; 1)
  short effective_pen;        // the pen of the picture; reset to pen before evaluation
  short material;             // attribute 1116; 0 = none, use the colour
  unsigned char colour[3];    // attribute 1103; (255, 0, 0) in a new object
  unsigned char suppressed;   // set by evaluation: builds no geometry
  unsigned char member_mark;  // 1 or 2: member of a skin or solid
  signed char pending;        // counter of the attachment passes
  unsigned char replication;  // bits 1 and 2, used by picture building
  gm_model picture;           // the object's geometry while a picture is built
} qm_object;

#pragma pack(pop)

// A growable list of reference points (grows 101 points at a time).
typedef struct qm_point_list {
  gm_point *points;
  int count;
  int capacity;
} qm_point_list;

enum { QM_REFPOINT_BUFFER = 200 };  // room of the buffer operation

// The picture flag bits of a type (only these count).
enum { QM_PICFLAG_A = 0x1000, QM_PICFLAG_B = 0x2000, QM_PICFLAG_C = 0x4000, QM_PICFLAG_D = 0x8000 };

// The handler set of one type code (filled by the function qm_object_ops).
typedef struct qm_handler_set {
  int record_size;  // the whole record: header, own fields, formula slots
  int slot_count;
  qm_object *(*create)(void);
  void (*free)(qm_object *object);
  void (*copy)(qm_object *dest, const qm_object *source);
  int (*refpoint_count)(const qm_object *object);
  int (*refpoints)(const qm_object *object, gm_point *buffer);  // room for 200
  void (*refpoints_array)(const qm_object *object, qm_point_list *points);
  void (*prepare)(qm_object *object);
  void (*translate)(qm_object *object, const gm_vector *v);
  void (*set_refpoint)(qm_object *object, int index, const gm_point *p);
  void (*transform)(qm_object *object, const gm_cs *cs, int inverse);
  void (*refpoint_onto_plane)(qm_object *object, int index, const gm_point *plane_point,
                              const gm_vector *plane_normal);
  void (*read)(qm_object *object, qbhandle db, qbrecbuf record);
  int (*bind)(HWND owner, qm_object *object, const qm_value_table *table);
  int (*evaluate)(HWND owner, qm_object *object, const qm_value_table *table);
  int (*build)(qm_object *object, gm_model *picture, pemlox_datatype *model);
  int (*reference_test)(qm_object *object, pemlox_datatype *model);
  unsigned short (*picture_flags)(const qm_object *object);
} qm_handler_set;

// Clears the set and fills it for the code.
KZS_CAPI void qm_object_ops(int type, qm_handler_set *ops);
// The type's own new operation, else qm_alloc_object with its record size;
// an unknown code: "Objtype size missing" and null.
KZS_CAPI qm_object *qm_new_object(int type);
// A zeroed record of size bytes with type, pen 1, effective pen 1, colour
// (255, 0, 0); null after "Out of memory".
KZS_CAPI qm_object *qm_alloc_object(int type, int size);
// The type's free operation, else the formulas and the record. Null: nothing.
KZS_CAPI void qm_free_object(qm_object *object);
// Formula slot i (0 = the record's last field); null outside the slots.
KZS_CAPI qm_formula_slot *qm_object_slot(qm_object *object, int index);
// Pen (1104, default 1); with the colour flag also the colour (1103, black
// when absent) and the material (1116, 0).
KZS_CAPI void qm_read_common_attrs(qm_object *object, qbhandle db, qbrecbuf record,
                                   int colour_flag);
// The type's bind operation, else every slot from 0 on; -1 when one failed
// (the rest are still bound).
KZS_CAPI int qm_bind_object_formulas(HWND owner, qm_object *object, const qm_value_table *table);
// n consecutive slots into n floats; an empty slot leaves its float; -1 when
// one failed (the others are still evaluated).
KZS_CAPI int qm_eval_formula_slots(HWND owner, int n, qm_formula_slot *first, float *values,
                                   const qm_value_table *table);
// The object's material (when its number is above 0), else its colour node
// (1990, 50, R, G, B), into the picture.
KZS_CAPI void qm_apply_colour(qm_object *object, gm_model *picture, pemlox_datatype *model);
// The first material of that number: a texture reference (texture number
// base + position + 1) when it has an image and the material mode is 0, else
// a surface colour; then its transparency when above 0. An unknown number or
// one of 0 or below appends nothing.
KZS_CAPI void qm_apply_material(gm_model *picture, pemlox_datatype *model, int number);
// Appends the reference points (the array operation, else the buffer one).
KZS_CAPI void qm_get_refpoints(qm_object *object, qm_point_list *points);
KZS_CAPI void qm_point_list_release(qm_point_list *points);
// Reference point index: 0, or -1 and (0, 0, 0).
KZS_CAPI int qm_get_refpoint(qm_object *object, int index, gm_point *out);
// The type's operation, else a translation by (p - reference point index).
KZS_CAPI void qm_set_refpoint(qm_object *object, int index, const gm_point *p);
// The type's operation, else reference point index moved along the plane
// normal onto the plane.
KZS_CAPI void qm_refpoint_onto_plane(qm_object *object, int index, const gm_point *plane_point,
                                     const gm_vector *plane_normal);
// The type's build result, or -1 without a build operation.
KZS_CAPI int qm_build_object_geometry(qm_object *object, gm_model *picture, pemlox_datatype *model);
// The picture-flags node that opens an object's picture (nothing when the
// type gives no flags): 1 when opened, so the caller closes it after the
// geometry with qm_close_picture_flags.
KZS_CAPI int qm_open_picture_flags(qm_object *object, gm_model *picture);
KZS_CAPI void qm_close_picture_flags(gm_model *picture);
// For every object: effective pen := pen, then the type's prepare.
KZS_CAPI void qm_prepare_update(pemlox_datatype *model);
// Deletes objects whose references cannot be resolved: skins and solids
// first, then position vectors, dimension texts and coordinate planes.
KZS_CAPI void qm_check_references(HWND parent, pemlox_datatype *model);
// inverse 0: p := R p + t; 1: p := R^T (p - t).
KZS_CAPI void qm_transform_point(gm_point *p, const gm_cs *cs, int inverse);
KZS_CAPI void qm_transform_vector(gm_vector *v, const gm_cs *cs, int inverse);
// Transforms an axis with its roll angle (degrees) so that the roll
// direction keeps its place.
KZS_CAPI void qm_transform_axis_roll(gm_vector *axis, double *roll, const gm_cs *cs, int inverse);
// The perpendicular of v at an angle (degrees), the roll-angle convention:
// with v unit, a := (0,1,0) when |v.z| > 0.99999, else unit(v x (0,0,1));
// b := unit(a x v); result b cos + a sin.
KZS_CAPI void qm_perpendicular(const gm_vector *v, double degrees, gm_vector *out);
