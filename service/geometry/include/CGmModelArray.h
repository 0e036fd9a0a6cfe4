// CGmModelArray: an owning list of geometry models, for programs that load
// the library.
//
// Contract
// - Fields (4-byte packing): the number of models (signed 32-bit), then a
//   pointer to that many pointers to CGmModel objects; 0 and null when
//   empty. No virtual operations.
// - The array owns its pointer list and every model in it (each owning its
//   nodes); models handed out by modelAt stay the array's. Every entry the
//   array adds is a copy of the given model.
// - The pointer list grows by exactly one entry per append or insert and is
//   not shrunk by deletion.
// - Out of memory: a model object that cannot be allocated leaves the array
//   unchanged (false); a pointer list that cannot grow empties the array
//   (its models dropped) and answers false. Copying nodes follows gm_model.h.
// - Assigning an array to itself keeps its models. Nothing throws.
#pragma once

#include "CGmModel.h"
#include "KelvZanExport.h"

#pragma pack(push, 4)

class KZS_API CGmModelArray {
 public:
  CGmModelArray();
  CGmModelArray(const CGmModelArray &other);
  ~CGmModelArray();
  CGmModelArray &operator=(const CGmModelArray &other);

  void reset();
  int length() const;
  CGmModel *modelAt(int index) const;  // null out of range
  // out is emptied, then receives the model's nodes; false out of range.
  bool getCopyAt(int index, CGmModel &out) const;
  bool append(const CGmModel &model);
  bool append(const CGmModelArray &other);  // always true
  // A negative index, or one at or beyond the count, appends.
  bool insertAt(int index, const CGmModel &model);
  bool updateAt(int index, const CGmModel &model);
  bool deleteAt(int index);

 private:
  struct Layout;
  // A new model object holding a copy of the nodes, or null.
  static CGmModel *copyOf(const CGmModel &model);
  // Room for one more pointer; on failure the array is emptied.
  bool growByOne();

  int m_count;
  CGmModel **m_models;
};

struct CGmModelArray::Layout {
  static_assert(offsetof(CGmModelArray, m_count) == 0, "CGmModelArray count");
  static_assert(offsetof(CGmModelArray, m_models) == 4, "CGmModelArray list after the count");
  static_assert(sizeof(CGmModelArray) == 4 + sizeof(void *), "CGmModelArray size");
};

#pragma pack(pop)
