/*
 * Implements the recorder: one function per entry of the constructor table, each generated by
 * GM_RECORDER, turns its arguments into text and hands them to record. record appends the name and
 * argument text to the log and appends one node to the model. Constructing a recorder installs
 * kRecorders and clears the log; the destructor reinstalls the table that was in place before, so
 * nested recorders must end in reverse order of their start. The log is one static vector shared
 * by every recorder.
 */
#include "gm_constructor_recorder.h"

#include <stdio.h>

#include "gm_model.h"
#include "gm_node_io.h"

namespace gm_constructor_recorder {

std::string text(double v) {
  char buf[32];
  // -0.0 compares equal to 0.0 and is replaced by 0, so a negative zero prints as "0", not "-0";
  // %.15g prints 1.5 as "1.5" and 10 as "10".
  snprintf(buf, sizeof buf, "%.15g", v == 0.0 ? 0.0 : v);
  return buf;
}
// The parameter types of each recorder pick the overload, so a parameter type with no overload
// here does not compile.
std::string text(int v) { return std::to_string(v); }
std::string text(short v) { return std::to_string(v); }
std::string text(const gm_point *p) {
  if (!p) return "-";
  return "(" + text(p->x) + "," + text(p->y) + "," + text(p->z) + ")";
}

// Each argument adds a space and its text, and the empty overload ends the recursion. Example: a
// point (1,2,3), 1.5 and a short 3 give " (1,2,3) 1.5 3".
std::string joined() { return ""; }
template <class A, class... Rest>
std::string joined(A a, Rest... rest) {
  return " " + text(a) + joined(rest...);
}

// The first point among the arguments, for the header node.
const gm_point *asPoint(const gm_point *p) { return p; }
// For a const gm_point * argument the non-template overload above is an exact match and wins over
// this template; every other argument type lands here.
template <class T>
const gm_point *asPoint(T) {
  return nullptr;
}
const gm_point *firstPoint() { return nullptr; }
template <class A, class... Rest>
const gm_point *firstPoint(A a, Rest... rest) {
  const gm_point *p = asPoint(a);
  // A null point argument is passed over, so the next point among the arguments is used; with no
  // point at all the header node goes at the origin.
  return p ? p : firstPoint(rest...);
}

template <class... A>
int record(gm_model *model, int kind, const char *name, A... args) {
  GmConstructorRecorder::log().push_back(name + joined(args...));
  const gm_point *p = firstPoint(args...);
  // The recorder returns to the kernel whatever gmAppend returns.
  return gmAppend(model, kind, 0, p ? *p : gm_point{0, 0, 0});
}

// Defines one recorder named entry with the given parameter list; #entry makes the log name the
// function name, and the body's m must be the model parameter.
#define GM_RECORDER(entry, kind, params, args) \
  int entry params { return record(m, kind, #entry, args); }
#define P const gm_point *
// ARGS lets a parenthesised comma list pass as one macro argument and spreads it again inside the
// body.
#define ARGS(...) __VA_ARGS__

// The ARGS list fixes the order of the values in the log. kRecorders below is initialised by
// position, so its entries must follow the member order of GmPrimitiveConstructors.
GM_RECORDER(cduct, 2521, (gm_model * m, P c, P a, double d, double l, short t, short f),
            ARGS(c, a, d, l, t, f))
GM_RECORDER(elbow, 2541,
            (gm_model * m, P c, P a, P b, double d, double l, short t, int f),
            ARGS(c, a, b, d, l, t, f))
GM_RECORDER(box, 2501,
            (gm_model * m, P c, P x, P y, double a, double b, double h, short t, int f),
            ARGS(c, x, y, a, b, h, t, f))
GM_RECORDER(creduction, 2531,
            (gm_model * m, P a, P va, double da, P b, P vb, double db, short t, short f),
            ARGS(a, va, da, b, vb, db, t, f))
GM_RECORDER(rcreduction, 2551,
            (gm_model * m, P a, P v, double d, P b, P w, P o, double x, double y, short t,
             short f),
            ARGS(a, v, d, b, w, o, x, y, t, f))
GM_RECORDER(ccCollar, 2561,
            (gm_model * m, P a, P v, double d, P b, P w, double d2, double l, short t, short f),
            ARGS(a, v, d, b, w, d2, l, t, f))
GM_RECORDER(cpCollar, 2571,
            (gm_model * m, P a, P n, P b, P w, double d, double l, short t, short f),
            ARGS(a, n, b, w, d, l, t, f))
GM_RECORDER(ball, 2581, (gm_model * m, P c, double r, short t, short f), ARGS(c, r, t, f))
GM_RECORDER(ballsegmentCutted, 2511,
            (gm_model * m, P c, P v, P w, double r, double h, double cut, short t, short f,
             short s1, int s2),
            ARGS(c, v, w, r, h, cut, t, f, s1, s2))
GM_RECORDER(nut, 2601,
            (gm_model * m, P c, P v, P w, short n, double a, double b, short t, int f),
            ARGS(c, v, w, n, a, b, t, f))
GM_RECORDER(torus, 2591, (gm_model * m, P c, P a, double r, double t2, short t, int f),
            ARGS(c, a, r, t2, t, f))
GM_RECORDER(cface, 2011, (gm_model * m, P c, P n, double i, double o, short t, short f),
            ARGS(c, n, i, o, t, f))
GM_RECORDER(sectorface, 2021, (gm_model * m, P c, P s, P md, P e, int a, int b, int d),
            ARGS(c, s, md, e, a, b, d))
GM_RECORDER(ringsectorface, 2061,
            (gm_model * m, P c, P s, P md, P e, double w, int a, int b, int d, int f, int g),
            ARGS(c, s, md, e, w, a, b, d, f, g))
GM_RECORDER(segmentface, 2031, (gm_model * m, P c, P s, P md, P e, int a, int b),
            ARGS(c, s, md, e, a, b))
GM_RECORDER(arcface, 2041,
            (gm_model * m, P c, P s, P md, P e, double w, int a, int b, int d, int f, int g),
            ARGS(c, s, md, e, w, a, b, d, f, g))

GM_RECORDER(skinWithPath, 2615, (gm_model * m, P v, short t, short f), ARGS(v, t, f))

#undef GM_RECORDER
#undef P
#undef ARGS

const GmPrimitiveConstructors kRecorders = {
    cduct,   elbow, box,   creduction, rcreduction,    ccCollar,    cpCollar, ball,
    ballsegmentCutted, nut, torus, cface, sectorface, ringsectorface, segmentface, arcface, skinWithPath};

}  // namespace gm_constructor_recorder

// The table returned by registration is kept for the destructor; the log is cleared after
// installing, so entries from earlier recorders do not reach this one.
GmConstructorRecorder::GmConstructorRecorder()
    : previous_(gmRegisterPrimitiveConstructors(&gm_constructor_recorder::kRecorders)) {
  log().clear();
}

GmConstructorRecorder::~GmConstructorRecorder() { gmRegisterPrimitiveConstructors(previous_); }

// A function-local static, created on first use and shared by every recorder; only a recorder's
// constructor clears it.
std::vector<std::string> &GmConstructorRecorder::log() {
  static std::vector<std::string> entries;
  return entries;
}

std::string GmConstructorRecorder::calls() {
  std::string s;
  // The separator goes before every entry except the first.
  for (const std::string &c : log()) s += (s.empty() ? "" : "; ") + c;
  return s;
}
