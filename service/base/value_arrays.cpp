// CInt16Array, CInt32Array, CFloatArray, CDoubleArray: each member forwards to the shared
// value block (value_block.h) over the array's own three fields.
#include "CValueArrays.h"

#include "value_block.h"

// The array's fields seen as a value block. Const members read through it and never write.
#define KZS_BLOCK(A, T)                                                                \
  kzs::ValueBlock<T>(const_cast<A*>(this)->m_count, const_cast<A*>(this)->m_allocated, \
                     const_cast<A*>(this)->m_values)

// The members every value array has, for an array class A of values T.
#define KZS_VALUE_ARRAY_MEMBERS(A, T)                                                           \
  A::A() : m_count(0), m_allocated(0), m_values(nullptr) {}                                     \
  A::A(const A& other) : m_count(0), m_allocated(0), m_values(nullptr) { append(other); }       \
  A::~A() { reset(); }                                                                          \
  A& A::operator=(const A& other) {                                                             \
    if (this != &other) {                                                                       \
      reset();                                                                                  \
      append(other);                                                                            \
    }                                                                                           \
    return *this;                                                                               \
  }                                                                                             \
  void A::reset() { KZS_BLOCK(A, T).reset(); }                                                  \
  int A::length() const { return m_count; }                                                     \
  const T* A::arrayPtr() const { return m_values; }                                             \
  T A::valueAt(int i) const { return KZS_BLOCK(A, T).valueAt(i); }                              \
  bool A::getAt(int i, T& out) const { return KZS_BLOCK(A, T).getAt(i, out); }                  \
  bool A::preAlloc(int n) { return KZS_BLOCK(A, T).preAlloc(n); }                               \
  bool A::insertAt(int i, T v) { return KZS_BLOCK(A, T).insertAt(i, v); }                       \
  bool A::append(T v) { return KZS_BLOCK(A, T).append(v); }                                     \
  bool A::append(const A& other) {                                                              \
    kzs::ValueBlock<T> source(const_cast<A&>(other).m_count, const_cast<A&>(other).m_allocated, \
                              const_cast<A&>(other).m_values);                                  \
    return KZS_BLOCK(A, T).append(source);                                                      \
  }                                                                                             \
  bool A::updateAt(int i, T v) { return KZS_BLOCK(A, T).updateAt(i, v); }                       \
  bool A::deleteAt(int i) { return KZS_BLOCK(A, T).deleteAt(i); }

// The integer arrays' further members; U is the unsigned form of T.
#define KZS_INTEGER_ARRAY_MEMBERS(A, T, U)                                               \
  U A::uvalueAt(int i) const { return static_cast<U>(valueAt(i)); }                      \
  bool A::getAt(int i, U& out) const {                                                   \
    T v;                                                                                 \
    bool ok = getAt(i, v);                                                               \
    out = static_cast<U>(v);                                                             \
    return ok;                                                                           \
  }                                                                                      \
  bool A::insertAt(int i, U v) { return insertAt(i, static_cast<T>(v)); }                \
  bool A::append(U v) { return append(static_cast<T>(v)); }                              \
  bool A::updateAt(int i, U v) { return updateAt(i, static_cast<T>(v)); }                \
  bool A::deleteValue(T v) { return KZS_BLOCK(A, T).deleteValue(v); }                    \
  int A::findValue(T v, int start) const { return KZS_BLOCK(A, T).findValue(v, start); } \
  int A::findValue(U v, int start) const { return findValue(static_cast<T>(v), start); } \
  void A::sort() { KZS_BLOCK(A, T).sort(); }

// Each of these six lines defines one class's members. Every member that touches the values builds
// a temporary ValueBlock over the fields for that one call, so nothing outlives the call. The
// integer arrays add unsigned overloads that only cast to and from T: an unsigned short 0xFFFF is
// stored as the short -1 and is found by either form. Copy construction and assignment both empty
// the array and then go through append(const A&). Assignment skips self-assignment, because reset
// would otherwise clear the very values it is about to copy.
KZS_VALUE_ARRAY_MEMBERS(CInt16Array, short)
KZS_INTEGER_ARRAY_MEMBERS(CInt16Array, short, unsigned short)
KZS_VALUE_ARRAY_MEMBERS(CInt32Array, long)
KZS_INTEGER_ARRAY_MEMBERS(CInt32Array, long, unsigned long)
KZS_VALUE_ARRAY_MEMBERS(CFloatArray, float)
KZS_VALUE_ARRAY_MEMBERS(CDoubleArray, double)
