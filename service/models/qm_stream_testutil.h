// Model streams for the tests, written by the engine's own record and
// stream functions from readable descriptions:
//   QmStream s;
//   s.add("00", "000000").i32(1204, 2013060).f32(1334, 0).i16(1113, 8);
//   s.add("PO", "000001").i16(1115, 3).point(1451, 1, 2, 3);
//   pemlox_datatype* m = s.read(&error);
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gm_types.h"
#include "qb_engine.h"
#include "qm_model.h"

struct QmRecord {
  std::string cls;
  std::string id;
  std::vector<std::function<void(qbhandle, qbrecbuf*)>> attributes;
  std::vector<unsigned char> attachment;

  QmRecord& i16(short attr, std::vector<short> values);
  QmRecord& i16(short attr, short value) { return i16(attr, std::vector<short>{value}); }
  QmRecord& i32(short attr, std::vector<int> values);
  QmRecord& i32(short attr, int value) { return i32(attr, std::vector<int>{value}); }
  QmRecord& f32(short attr, std::vector<float> values);
  QmRecord& f32(short attr, float value) { return f32(attr, std::vector<float>{value}); }
  QmRecord& point(short attr, float x, float y, float z) { return f32(attr, {x, y, z}); }
  // Points of a counted point array.
  QmRecord& points(short attr, std::vector<float> xyz);
  // An 8-bit text as it is (charset 1252 texts, formulas, names).
  QmRecord& text(short attr, const std::string& s);
  // A UTF-16 text stored as UTF-8.
  QmRecord& utf8(short attr, const std::wstring& s);
  QmRecord& attach(std::vector<unsigned char> bytes);
  // count items of a user type (QmStream::userType) from their raw bytes.
  QmRecord& raw(short attr, short count, std::vector<unsigned char> bytes);
};

class QmStream {
 public:
  // A record with class and 6-digit id, saved in key order when written.
  QmRecord& add(const std::string& cls, const std::string& id);
  // The header record "00" with the given format version.
  QmRecord& header(int version = 2013060);
  // Registers the user data type of an attribute (its id is the type id)
  // with items of size bytes; the stream carries it.
  void userType(short id, short size) { userTypes_.push_back({id, size}); }
  std::vector<unsigned char> bytes() const;
  // qm_read_streambuf over the bytes (no parent window).
  pemlox_datatype* read(short* error) const;
  // The same with a parent window (a dummy handle), so that the reader's
  // warnings are shown (to a QmMessages while one lives).
  pemlox_datatype* readWarning(short* error) const;

 private:
  std::vector<QmRecord> records_;
  std::vector<std::pair<short, short>> userTypes_;
};

// A model read from a stream, released at the end.
struct QmReadModel {
  explicit QmReadModel(const QmStream& stream) { m = stream.read(&error); }
  ~QmReadModel() { qm_release(m); }
  QmReadModel(const QmReadModel&) = delete;
  QmReadModel& operator=(const QmReadModel&) = delete;
  // The first object with the id, or null.
  struct qm_object* object(int id) const;
  // The model's picture after an update (qm_update_model, qm_build_picture).
  std::string picture() const;
  pemlox_datatype* m = nullptr;
  short error = 99;
};

// "(1,2.5,0)", magnitudes below 1e-9 as 0.
std::string qmPointText(const gm_point& p);
// "1021/1 (10,0,0) 1022/0 (1,0,0)".
std::string qmNodesText(const gm_model& m);

// Counts objects of the model by type: "317:1 330:2".
std::string qmObjectTypes(const pemlox_datatype* model);
