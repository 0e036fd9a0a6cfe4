/*
 * Writes model streams for tests with the engine's own record functions: each QmRecord builder
 * call stores a closure, and QmStream::bytes replays the closures record by record into a fresh
 * database and then takes the whole stream buffer. read and readWarning pass those bytes to
 * qm_read_streambuf and differ only in the window handle. QmReadModel owns a model read this way,
 * and the text helpers turn points, nodes and object-type counts into strings for comparison.
 * Nothing reaches the engine until bytes runs, so attributes are written in the order of the
 * builder calls.
 */
#include "qm_stream_testutil.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "gm_model.h"
#include "qb_records_testutil.h"
#include "qb_recbuf.h"
#include "qb_records.h"
#include "qb_streams.h"
#include "qm_object_types.h"
#include "qm_objects.h"
#include "qm_read.h"
#include "qm_update.h"

namespace {

template <typename T>
std::function<void(qbhandle, qbrecbuf*)> items(short attr, std::vector<T> values,
                                               size_t perItem = 1) {
  return [attr, values, perItem](qbhandle h, qbrecbuf* r) {
    // The item count is the vector size divided by perItem, so six floats passed through points
    // give two items; the values are captured by copy into the closure.
    qbinsertatt(h, r, attr, values.data(), static_cast<short>(values.size() / perItem));
  };
}

}  // namespace

QmRecord& QmRecord::i16(short attr, std::vector<short> values) {
  attributes.push_back(items(attr, std::move(values)));
  return *this;
}

QmRecord& QmRecord::i32(short attr, std::vector<int> values) {
  attributes.push_back(items(attr, std::move(values)));
  return *this;
}

QmRecord& QmRecord::f32(short attr, std::vector<float> values) {
  attributes.push_back(items(attr, std::move(values)));
  return *this;
}

QmRecord& QmRecord::points(short attr, std::vector<float> xyz) {
  attributes.push_back(items(attr, std::move(xyz), 3));
  return *this;
}

QmRecord& QmRecord::text(short attr, const std::string& s) {
  attributes.push_back([attr, s](qbhandle h, qbrecbuf* r) {
    // The count is the byte length of the text, and no terminator is written.
    qbinsertatt(h, r, attr, s.data(), static_cast<short>(s.size()));
  });
  return *this;
}

QmRecord& QmRecord::utf8(short attr, const std::wstring& s) {
  attributes.push_back(
      [attr, s](qbhandle h, qbrecbuf* r) { qbinsertwsz(h, r, attr, s.c_str(), 1); });
  return *this;
}

QmRecord& QmRecord::attach(std::vector<unsigned char> bytes) {
  attachment = std::move(bytes);
  return *this;
}

QmRecord& QmRecord::raw(short attr, short count, std::vector<unsigned char> bytes) {
  attributes.push_back([attr, count, bytes](qbhandle h, qbrecbuf* r) {
    // The count is passed on its own because the item size comes from the registered user type,
    // not from the length of the byte vector.
    qbinsertatt(h, r, attr, bytes.data(), count);
  });
  return *this;
}

QmRecord& QmStream::add(const std::string& cls, const std::string& id) {
  // The returned reference points into records_, so chain its attributes before the next add,
  // whose push_back may reallocate.
  records_.push_back(QmRecord{cls, id, {}, {}});
  return records_.back();
}

QmRecord& QmStream::header(int version) { return add("00", "000000").i32(1204, version); }

std::vector<unsigned char> QmStream::bytes() const {
  DbLayout layout;
  // Class ids of 2 characters and object ids of 6 match what add and header pass in.
  layout.classIdLength = 2;
  layout.objectIdLength = 6;
  layout.userTypes = userTypes_;
  EngineDb db(L"", layout);
  for (const QmRecord& r : records_) {
    qbrecbuf rec = qbcreaterec(db.h, r.cls.c_str(), r.id.c_str());
    for (const auto& put : r.attributes) put(db.h, &rec);
    // A record with an attachment is saved together with it; the record buffer is released after
    // the save in both cases.
    if (r.attachment.empty()) {
      qbsaverec(db.h, rec);
    } else {
      qbsaverecwithahm(db.h, rec, r.attachment.data(), static_cast<long>(r.attachment.size()));
    }
    qbreleaserec(rec);
  }
  long length = 0;
  char* stream = qbcreatestreambuf(db.h, &length);
  // A null stream buffer gives an empty vector; length is used only when the buffer exists.
  std::vector<unsigned char> out(stream, stream + (stream ? length : 0));
  qbreleasestreambuf(stream);
  return out;
}

pemlox_datatype* QmStream::read(short* error) const {
  const std::vector<unsigned char> b = bytes();
  return qm_read_streambuf(nullptr, b.data(), static_cast<long>(b.size()), error);
}

pemlox_datatype* QmStream::readWarning(short* error) const {
  const std::vector<unsigned char> b = bytes();
  return qm_read_streambuf(reinterpret_cast<HWND>(1), b.data(), static_cast<long>(b.size()),
                           error);
}

std::string qmObjectTypes(const pemlox_datatype* model) {
  std::map<int, int> counts;
  // Counts are kept in a std::map, so types come out in ascending order; a null model gives an
  // empty text.
  for (const qm_object* o = model ? model->objects : nullptr; o; o = o->next) ++counts[o->type];
  std::string out;
  for (const auto& c : counts)
    out += (out.empty() ? "" : " ") + std::to_string(c.first) + ":" + std::to_string(c.second);
  return out;
}

// Without a model the result is null.
qm_object* QmReadModel::object(int id) const { return m ? qm_find_object(m, id) : nullptr; }

std::string QmReadModel::picture() const {
  gm_model picture = {};
  // The model is updated before the picture is built, and the picture nodes are released once they
  // are text.
  qm_update_model(m);
  qm_build_picture(m, &picture, 0, 0, 0, 0);
  const std::string out = qmNodesText(picture);
  gm_model_release(&picture);
  return out;
}

std::string qmPointText(const gm_point& p) {
  char buf[96];
  // Magnitudes below 1e-9 print as 0, so -1e-12 shows as 0; %g drops trailing zeros, so 3.0 prints
  // as "3" and 2.5 as "2.5".
  auto v = [](double x) { return std::fabs(x) < 1e-9 ? 0.0 : x; };
  std::snprintf(buf, sizeof buf, "(%g,%g,%g)", v(p.x), v(p.y), v(p.z));
  return buf;
}

std::string qmNodesText(const gm_model& m) {
  std::string out;
  for (int i = 0; i < m.count; ++i) {
    const gm_node& n = m.nodes[i];
    out += (i ? " " : "") + std::to_string(n.kind) + "/" + std::to_string(n.attr) + " " +
           qmPointText({n.x, n.y, n.z});
  }
  return out;
}
