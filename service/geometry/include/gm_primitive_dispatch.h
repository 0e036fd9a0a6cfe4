// The contract between the kernel's derived-model builders and the shape
// primitives: how a primitive's node run is found, what its operations take,
// and how the builders reach them by the kind of the run's header node.
//
// Contract
// - A primitive is one run of nodes: a header (kind = the primitive's base
//   kind, attr = its line attribute, x y z = its reference point) and a fixed
//   number of parameter nodes (directions stored at unit length, sizes,
//   radii; attr = edge flags or 0). Operations find parameter nodes by
//   position and never check their kinds. Line types in attrs: 96 facet
//   edge, 97 axis line, 98 hidden edge, 99 invisible (GM_LT_... in
//   gm_types.h); a node of kind 98 is an owner node of the self-hidden
//   picture (attr = the owner's running number from 1).
// - Operation entry: the node index is passed by address; the operation
//   moves it past the run at once (gmTakeRun) and answers -1 without output
//   when the run does not fit in the source model, so a builder's loop ends
//   there. The source model is never changed. A null edge-picture or
//   shadow model means that part of the output is not wanted.
// - Builder flags: 0x01 asks primitives to draw their own hidden edges with
//   line type 98; 0x04 to 0x20 reach operations only as the segment count
//   (gmBuilderSegments) and its angle step; 0x1000 asks mesh operations for
//   closed meshes (a closed ring written once, mesh bit 0x40). Builders pass
//   every argument of the uniform signatures below; an operation ignores
//   what it has no use for.
// - Out of memory: an operation or constructor that cannot grow its output
//   answers -2 and leaves the output as it was before the call (no
//   half-written run, nothing emptied): GmRunWriter does the bookkeeping.
// - Dispatch: the kernel owns the table (this header, gm_primitive_dispatch.cpp)
//   and never includes a primitive. The primitives subsystem fills it when
//   the library loads, from its one catalogue (service/primitives/
//   gm_primitive_catalogue.cpp: one line per primitive). A kernel without
//   primitives linked in (its own test program) finds no entries and treats
//   primitive nodes as plain nodes. Registration is not locked: it happens at
//   load time and in tests only.
// - Constructors: the kernel's own writers (the polyarc path's ducts and
//   elbows, the model class's add methods) reach the primitives' constructors
//   through one table that the primitives register at load time
//   (service/primitives/gm_primitive_constructors.cpp). Without it, or with
//   an entry left null, gmConstruct answers -1 and appends nothing, as a
//   constructor does for input it refuses.
// - C++ and internal to the library (the kernel and the primitives): nothing
//   here is exported.
#pragma once

#include "gm_types.h"

// Builder flags that operations read.
enum {
  GM_BUILD_HIDDEN_EDGES = 0x01,
  GM_BUILD_SEGMENTS_24 = 0x04,
  GM_BUILD_SEGMENTS_32 = 0x08,
  GM_BUILD_SEGMENTS_48 = 0x10,
  GM_BUILD_SEGMENTS_64 = 0x20,
  GM_BUILD_CLOSED_MESH = 0x1000
};

// The segment count of a full circle: 64 with 0x20, else 48 with 0x10, else
// 32 with 0x08, else 24 with 0x04, else 16.
short gmBuilderSegments(int flags);
// 6.28318530717958 / segments.
double gmBuilderStep(short segments);

// Operation signatures as the builders call them (the table of each
// primitive's exported operations maps onto these).
typedef int (*GmEdgepicOp)(const gm_model *src, int *index, const gm_eyeinfo *eye, gm_model *edges,
                           gm_model *shadow, short segments, double step, int flags);
// Face, mesh and surface models.
typedef int (*GmModelOp)(const gm_model *src, int *index, gm_model *out, short segments, int flags);
// Rewrites the run from the header in place after the scaling system S.
typedef int (*GmScaleOp)(const gm_cs *scale, gm_node *header);

// One primitive's entry. run_length 0: the run has no fixed length and the
// operations find its end themselves (polyface). A null scale: the scale
// builder scales the run's nodes one by one.
struct GmPrimitiveOps {
  short kind;
  short run_length;
  GmEdgepicOp edgepic;
  GmModelOp facemodel;
  GmModelOp meshmodel;
  GmModelOp surfacemodel;
  GmScaleOp scale;
};

// Enters (or replaces) the entry of ops->kind; answers the entry it replaced
// or null. The entry must outlive its registration.
const GmPrimitiveOps *gmRegisterPrimitive(const GmPrimitiveOps *ops);
// Removes the entry of the kind; answers it or null.
const GmPrimitiveOps *gmUnregisterPrimitive(short kind);
// The entry whose header kind is `kind`, or null.
const GmPrimitiveOps *gmFindPrimitive(int kind);

// Operation entry: remembers *index in *first, moves *index past the run and
// answers whether the run [first, first + length) lies within the model.
bool gmTakeRun(const gm_model *src, int *index, int length, int *first);

// The tolerances the operations read at each call, from the kernel settings.
struct GmContractTolerances {
  double point, point2;       // equal-point tolerance and its square
  double angleCos, angleSin;  // cos(angle), cos(1.570796326794895 - angle)
};
GmContractTolerances gmContractTolerances();

// Appends one run (or several) to a model so that a failed growth leaves the
// model as it was: after the first failure nothing more is appended and
// finish() drops what this writer appended and answers -2. A null model
// takes nothing and never fails.
class GmRunWriter {
 public:
  explicit GmRunWriter(gm_model *model) : model_(model), start_(model ? model->count : 0) {}
  // Room for n more nodes at once (exact growth); false after a failure.
  bool reserve(int n);
  bool node(int kind, int attr, const gm_point &p);
  bool node(int kind, int attr, double x, double y, double z);
  bool failed() const { return failed_; }
  // 0, or -2 with the model back at its count before the writer began.
  int finish();
  // Drops what this writer appended, failed or not (a run written to a
  // second model failed).
  void rollback();

 private:
  gm_model *model_;
  int start_;
  bool failed_ = false;
};

// The primitives' constructors, with the signatures of their exported C
// functions (service/primitives/include): gm_cduct, gm_elbow, gm_box,
// gm_creduction, gm_rcreduction, gm_cc_collar, gm_cp_collar, gm_ball,
// gm_ballsegment_cutted, gm_nut, gm_torus, gm_cface, gm_sectorface,
// gm_ringsectorface, gm_segmentface, gm_arcface, gm_skin_with_path.
struct GmPrimitiveConstructors {
  int (*cduct)(gm_model *, const gm_point *centre, const gm_vector *axis, double diameter,
               double length, short linetype, short endFlags);
  int (*elbow)(gm_model *, const gm_point *corner, const gm_vector *leg1, const gm_vector *leg2,
               double diameter, double legLength, short linetype, int flags);
  int (*box)(gm_model *, const gm_point *, const gm_vector *, const gm_vector *, double, double,
             double, short, int);
  int (*creduction)(gm_model *, const gm_point *, const gm_vector *, double, const gm_point *,
                    const gm_vector *, double, short, short);
  int (*rcreduction)(gm_model *, const gm_point *, const gm_vector *, double, const gm_point *,
                     const gm_vector *, const gm_vector *, double, double, short, short);
  int (*ccCollar)(gm_model *, const gm_point *, const gm_vector *, double, const gm_point *,
                  const gm_vector *, double, double, short, short);
  int (*cpCollar)(gm_model *, const gm_point *, const gm_vector *, const gm_point *,
                  const gm_vector *, double, double, short, short);
  int (*ball)(gm_model *, const gm_point *, double, short, short);
  int (*ballsegmentCutted)(gm_model *, const gm_point *, const gm_vector *, const gm_vector *,
                           double, double, double, short, short, short, int);
  int (*nut)(gm_model *, const gm_point *, const gm_vector *, const gm_vector *, short, double,
             double, short, int);
  int (*torus)(gm_model *, const gm_point *, const gm_vector *, double, double, short, int);
  int (*cface)(gm_model *, const gm_point *, const gm_vector *, double, double, short, short);
  int (*sectorface)(gm_model *, const gm_point *, const gm_point *, const gm_point *,
                    const gm_point *, int, int, int);
  int (*ringsectorface)(gm_model *, const gm_point *, const gm_point *, const gm_point *,
                        const gm_point *, double, int, int, int, int, int);
  int (*segmentface)(gm_model *, const gm_point *, const gm_point *, const gm_point *,
                     const gm_point *, int, int);
  int (*arcface)(gm_model *, const gm_point *, const gm_point *, const gm_point *,
                 const gm_point *, double, int, int, int, int, int);
  int (*skinWithPath)(gm_model *, const gm_vector *direction, short linetype, short flags);
};

// Enters the table (null removes it); answers the table it replaced or null.
// The table must outlive its registration.
const GmPrimitiveConstructors *gmRegisterPrimitiveConstructors(const GmPrimitiveConstructors *table);
// The registered table, or null.
const GmPrimitiveConstructors *gmPrimitiveConstructorTable();

// Calls the registered constructor `entry` with the arguments; -1 when no
// table or no such entry is registered.
template <class Fn, class... Args>
int gmConstruct(Fn GmPrimitiveConstructors::*entry, Args... args) {
  const GmPrimitiveConstructors *table = gmPrimitiveConstructorTable();
  if (!table || !(table->*entry)) return -1;
  return (table->*entry)(args...);
}
