// CInt16Array, CInt32Array, CFloatArray, CDoubleArray: growable arrays of numbers.
//
// Contract
// - Each array owns its value block while its allocated count is above 0; a block held with an
//   allocated count of 0 is never released by the array.
// - Growth: inserting or appending one value into a full array resizes the block to count + 50
//   values; appending a whole array and preAlloc resize to exactly the needed count. Nothing
//   shrinks the block except reset().
// - Nothing throws. When the block cannot be resized the array is left empty (count and
//   allocated 0, no block) and the operation answers false.
// - Indexes outside 0..count-1 are never an error: readers give 0 (getAt: false), writers false.
// - insertAt with i < 0 or i > count appends.
// - The float and double arrays have no deleteValue, findValue or sort.
// - A CInt32Array holds `long` values, 32 bits on both architectures.
#pragma once

#include <cstddef>

#include "KelvZanExport.h"

#pragma pack(push, 4)

class KZS_API CInt16Array {
 public:
  CInt16Array();
  CInt16Array(const CInt16Array& other);
  ~CInt16Array();
  CInt16Array& operator=(const CInt16Array& other);

  void reset();
  int length() const;
  const short* arrayPtr() const;
  short valueAt(int i) const;
  unsigned short uvalueAt(int i) const;
  bool getAt(int i, short& out) const;
  bool getAt(int i, unsigned short& out) const;
  bool preAlloc(int n);
  bool insertAt(int i, short v);
  bool insertAt(int i, unsigned short v);
  bool append(short v);
  bool append(unsigned short v);
  bool append(const CInt16Array& other);
  bool updateAt(int i, short v);
  bool updateAt(int i, unsigned short v);
  bool deleteAt(int i);
  bool deleteValue(short v);
  int findValue(short v, int start) const;  // start < 0 searches from 0
  int findValue(unsigned short v, int start) const;
  void sort();  // ascending by signed value, equal values keep their order

 private:
  struct Layout;

  int m_count;
  int m_allocated;
  short* m_values;
};

class KZS_API CInt32Array {
 public:
  CInt32Array();
  CInt32Array(const CInt32Array& other);
  ~CInt32Array();
  CInt32Array& operator=(const CInt32Array& other);

  void reset();
  int length() const;
  const long* arrayPtr() const;
  long valueAt(int i) const;
  unsigned long uvalueAt(int i) const;
  bool getAt(int i, long& out) const;
  bool getAt(int i, unsigned long& out) const;
  bool preAlloc(int n);
  bool insertAt(int i, long v);
  bool insertAt(int i, unsigned long v);
  bool append(long v);
  bool append(unsigned long v);
  bool append(const CInt32Array& other);
  bool updateAt(int i, long v);
  bool updateAt(int i, unsigned long v);
  bool deleteAt(int i);
  bool deleteValue(long v);
  int findValue(long v, int start) const;  // start < 0 searches from 0
  int findValue(unsigned long v, int start) const;
  void sort();  // ascending by signed value, equal values keep their order

 private:
  struct Layout;

  int m_count;
  int m_allocated;
  long* m_values;
};

class KZS_API CFloatArray {
 public:
  CFloatArray();
  CFloatArray(const CFloatArray& other);
  ~CFloatArray();
  CFloatArray& operator=(const CFloatArray& other);

  void reset();
  int length() const;
  const float* arrayPtr() const;
  float valueAt(int i) const;
  bool getAt(int i, float& out) const;
  bool preAlloc(int n);
  bool insertAt(int i, float v);
  bool append(float v);
  bool append(const CFloatArray& other);
  bool updateAt(int i, float v);
  bool deleteAt(int i);

 private:
  struct Layout;

  int m_count;
  int m_allocated;
  float* m_values;
};

class KZS_API CDoubleArray {
 public:
  CDoubleArray();
  CDoubleArray(const CDoubleArray& other);
  ~CDoubleArray();
  CDoubleArray& operator=(const CDoubleArray& other);

  void reset();
  int length() const;
  const double* arrayPtr() const;
  double valueAt(int i) const;
  bool getAt(int i, double& out) const;
  bool preAlloc(int n);
  bool insertAt(int i, double v);
  bool append(double v);
  bool append(const CDoubleArray& other);
  bool updateAt(int i, double v);
  bool deleteAt(int i);

 private:
  struct Layout;

  int m_count;
  int m_allocated;
  double* m_values;
};

// Count, allocated count, then the block pointer, with 4-byte packing on both architectures.
#define KZS_VALUE_ARRAY_LAYOUT(Array)                                      \
  struct Array::Layout {                                                   \
    static_assert(offsetof(Array, m_count) == 0, #Array " count");         \
    static_assert(offsetof(Array, m_allocated) == 4, #Array " allocated"); \
    static_assert(offsetof(Array, m_values) == 8, #Array " values");       \
    static_assert(sizeof(Array) == 8 + sizeof(void*), #Array " size");     \
  }
KZS_VALUE_ARRAY_LAYOUT(CInt16Array);
KZS_VALUE_ARRAY_LAYOUT(CInt32Array);
KZS_VALUE_ARRAY_LAYOUT(CFloatArray);
KZS_VALUE_ARRAY_LAYOUT(CDoubleArray);
#undef KZS_VALUE_ARRAY_LAYOUT

static_assert(sizeof(long) == 4, "CInt32Array holds 32-bit values");

#pragma pack(pop)
