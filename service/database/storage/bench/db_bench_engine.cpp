// The engine's side of the benchmark: the function interface (qbsaverec in a
// quick update, qbfindrec in a quick read, qbfirstrec / qbnextrec) and the
// same through CTilsa, each on a new file of its own.
#include <cstring>
#include <vector>

#include "CTilsa.h"
#include "db_bench.h"
#include "ddq.h"
#include "qb_engine.h"
#include "qb_files.h"
#include "qb_recbuf.h"
#include "qb_records.h"

namespace {

// The page size is handed to ddq_createdatabase, and the cache size to ddq_initfilew.
constexpr short kPageSize = 4096;
constexpr short kDefaultCache = 2;
// A user data type of 100 bytes: a fixed text (its id is the attribute's).
constexpr short kTextAtt = 1600;

// A database on a dictionary of the benchmark's layout, with a new file.
class BenchDb {
 public:
  // The constructor creates the dictionary, registers the text type, opens the file handle and
  // creates the file, in that order; each failing step ends the program through bench_fail with
  // the value it returned.
  explicit BenchDb(const std::wstring& path) {
    d = ddq_createdatabase("*.*", kPageSize, kBenchKeyLength, 1, 2, kBenchObjectIdLength, 0);
    if (d < 0) bench_fail("ddq_createdatabase answered %d", d);
    short rc = ddq_registerdatatype(d, kTextAtt, kBenchTextLength);
    if (rc != 0) bench_fail("ddq_registerdatatype answered %d", rc);
    h = ddq_initfilew(d, path.c_str(), kDefaultCache);
    if (h < 0) bench_fail("ddq_initfilew answered %d", h);
    rc = qbcreatefile(h);
    if (rc != 0) bench_fail("qbcreatefile answered %d", rc);
  }
  // The database is closed before its dictionary is released.
  ~BenchDb() {
    qbclosedatabase(h);
    ddq_releasedatabase(d);
  }
  // The class is not copyable, because a copy would close and release the same handles a second
  // time.
  BenchDb(const BenchDb&) = delete;
  BenchDb& operator=(const BenchDb&) = delete;
  ddqhandle d;
  qbhandle h;
};

// The records of the workload, made from one record built by the engine:
// the key, then the text attribute as the record's last bytes.
class RecordMaker {
 public:
  explicit RecordMaker(qbhandle h) {
    char id[kBenchObjectIdLength + 1];
    bench_object_id(0, id);
    qbrecbuf rec = qbcreaterec(h, kBenchClassId, id);
    uint8_t text[kBenchTextLength];
    bench_text(0, text);
    // qbinsertatt is given a count of 1, meaning one value of the 100-byte user type.
    if (!rec || qbinsertatt(h, &rec, kTextAtt, text, 1) != 0)
      bench_fail("qbcreaterec / qbinsertatt failed (status %d)", qbgetlasterror(h));
    // The record's first two bytes hold its length, low byte first.
    length_ = static_cast<uint16_t>(rec[0] | rec[1] << 8);
    bytes_.assign(rec, rec + length_);
    qbreleaserec(rec);
    // record() overwrites the last kBenchTextLength bytes with each key's text, so this layout is
    // checked once here.
    if (std::memcmp(bytes_.data() + length_ - kBenchTextLength, text, kBenchTextLength) != 0)
      bench_fail("the text attribute is not at the record's end");
  }
  int length() const { return length_; }
  // The record of a key number.
  const char* record(uint32_t key) {
    // The key goes right after the two length bytes; because one buffer is reused, each returned
    // pointer is valid only until the next call.
    bench_key_bytes(key, bytes_.data() + 2);
    bench_text(key, bytes_.data() + length_ - kBenchTextLength);
    return reinterpret_cast<const char*>(bytes_.data());
  }

 private:
  int length_;
  std::vector<uint8_t> bytes_;
};

void check_record(const char* got, long gotLength, RecordMaker& want, uint32_t key,
                  const char* what) {
  if (!got) bench_fail("%s: no record for key %u", what, key);
  // A length mismatch fails before any bytes are compared, and maker.record(key) rebuilds the
  // expected record for this key.
  if (gotLength != want.length() || !bench_equal(got, want.record(key), want.length()))
    bench_fail("%s: the record of key %u differs from the one stored", what, key);
}

long record_length(const char* rec) {
  // This reads the same little-endian 16-bit length as RecordMaker does: the bytes 0x7A 0x00 give
  // 122.
  return static_cast<uint16_t>(static_cast<uint8_t>(rec[0]) | static_cast<uint8_t>(rec[1]) << 8);
}

void expect_ok(qbstatus rc, const char* what) {
  if (rc != 0) bench_fail("%s answered %d", what, rc);
}

}  // namespace

BenchRates bench_engine(const std::wstring& path, const BenchWorkload& w) {
  BenchDb db(path);
  RecordMaker maker(db.h);
  // qbsaverec gets a writable copy, filled from the maker's buffer for each key.
  std::vector<char> rec(maker.length());
  BenchRates r;

  double t0 = bench_now();
  expect_ok(qbbeginquickupdate(db.h), "qbbeginquickupdate");
  for (int i = 0; i < w.n; ++i) {
    std::memcpy(rec.data(), maker.record(bench_key(i)), rec.size());
    expect_ok(qbsaverec(db.h, rec.data()), "qbsaverec");
  }
  expect_ok(qbendquick(db.h), "qbendquick after the inserts");
  // The insert time covers qbbeginquickupdate through qbendquick, so ending the quick update
  // counts in the rate.
  r.insert = w.n / (bench_now() - t0);
  if (qbgetnrecs(db.h) != w.n) bench_fail("%ld records stored, not %d", qbgetnrecs(db.h), w.n);
  bench_settle_file(path);

  r.find = bench_best_rate([&] {
    const double t = bench_now();
    expect_ok(qbbeginquickread(db.h), "qbbeginquickread");
    // A new BenchFindOrder for each run replays the same sequence of record numbers in every run
    // and on every side.
    BenchFindOrder order(w);
    for (int i = 0; i < w.n; ++i) {
      uint32_t key = bench_key(order.next());
      char id[kBenchObjectIdLength + 1];
      bench_object_id(key, id);
      qbrecbuf got = qbfindrec(db.h, kBenchClassId, id, 0);
      // A null answer passes length 0, and check_record stops the program on the null itself.
      check_record(got, got ? record_length(got) : 0, maker, key, "qbfindrec");
      qbreleaserec(got);
    }
    expect_ok(qbendquick(db.h), "qbendquick after the finds");
    return w.n / (bench_now() - t);
  });

  r.walk = bench_best_rate([&] {
    const double t = bench_now();
    expect_ok(qbbeginquickread(db.h), "qbbeginquickread");
    BenchWalk walk(w);
    for (qbrecbuf got = qbfirstrec(db.h); got;) {
      uint32_t key = walk.step(reinterpret_cast<const uint8_t*>(got) + 2, "the walk");
      check_record(got, record_length(got), maker, key, "the walk");
      // The next record is fetched from got before got is released.
      qbrecbuf next = qbnextrec(db.h, got);
      qbreleaserec(got);
      got = next;
    }
    // A null from qbnextrec can mean either the end of the walk or a failure; status 0 marks the
    // real end.
    expect_ok(qbgetlasterror(db.h), "the walk's last qbnextrec");
    expect_ok(qbendquick(db.h), "qbendquick after the walk");
    // The rate is taken before walk.finish, so the count check stays out of the timing.
    const double rate = w.n / (bench_now() - t);
    walk.finish("the walk");
    return rate;
  });
  return r;
}

BenchRates bench_tilsa(const std::wstring& path, const BenchWorkload& w) {
  BenchDb db(path);
  RecordMaker maker(db.h);
  CTilsa t(db.h);
  // Every CTilsa call answers a bool, and a false one ends the program with the object's status.
  auto expect = [&t](bool ok, const char* what) {
    if (!ok) bench_fail("CTilsa::%s failed (status %d)", what, t.getStatus());
  };
  BenchRates r;

  double t0 = bench_now();
  expect(t.lockForUpdate(), "lockForUpdate");
  for (int i = 0; i < w.n; ++i) {
    uint32_t key = bench_key(i);
    char id[kBenchObjectIdLength + 1];
    uint8_t text[kBenchTextLength];
    bench_object_id(key, id);
    bench_text(key, text);
    // Each record is built through createRec and setBinary rather than copied from the maker's
    // bytes, and the reads later check it against the maker's record.
    expect(t.createRec(kBenchClassId, id), "createRec");
    expect(t.setBinary(kTextAtt, text), "setBinary");
    expect(t.saveRec(), "saveRec");
  }
  expect(t.endLock(), "endLock after the inserts");
  r.insert = w.n / (bench_now() - t0);
  bench_settle_file(path);

  r.find = bench_best_rate([&] {
    // This t0 shadows the insert timer, so each run times only itself.
    const double t0 = bench_now();
    expect(t.lockForRead(), "lockForRead");
    BenchFindOrder order(w);
    for (int i = 0; i < w.n; ++i) {
      uint32_t key = bench_key(order.next());
      char id[kBenchObjectIdLength + 1];
      bench_object_id(key, id);
      expect(t.fetchEqualRec(kBenchClassId, id), "fetchEqualRec");
      check_record(t.curRecPtr(), t.curRecSize(), maker, key, "CTilsa::fetchEqualRec");
    }
    expect(t.endLock(), "endLock after the finds");
    return w.n / (bench_now() - t0);
  });

  r.walk = bench_best_rate([&] {
    const double t0 = bench_now();
    expect(t.lockForRead(), "lockForRead");
    BenchWalk walk(w);
    // The loop ends when fetchNextRec answers false, which happens both at the end of the records
    // and on an error.
    for (bool more = t.fetchFirstRec(); more; more = t.fetchNextRec()) {
      const char* got = t.curRecPtr();
      uint32_t key = walk.step(reinterpret_cast<const uint8_t*>(got) + 2, "the CTilsa walk");
      check_record(got, t.curRecSize(), maker, key, "the CTilsa walk");
    }
    // getStatus tells those two cases apart: a nonzero status after the loop means the walk failed
    // rather than finished.
    if (t.getStatus() != 0) bench_fail("CTilsa::fetchNextRec failed (status %d)", t.getStatus());
    expect(t.endLock(), "endLock after the walk");
    const double rate = w.n / (bench_now() - t0);
    walk.finish("the CTilsa walk");
    return rate;
  });
  return r;
}
