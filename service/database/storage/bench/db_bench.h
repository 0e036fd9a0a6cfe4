// The database benchmark (database_bench.exe, run by hand, never by ctest):
// the engine's public interface and CTilsa beside SQLite, on one workload.
//
// The workload of n records: a 22-byte key (class id "PR", an object id of 20
// digits) and a 100-byte fixed text; keys are inserted in a scrambled order,
// found in a random order (the same sequence on every side) and walked in key
// order. Every result is checked; a wrong or missing one stops the program
// with a message (bench_fail).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench_clock.h"

constexpr int kBenchTextLength = 100;
constexpr int kBenchObjectIdLength = 20;
constexpr int kBenchKeyLength = 2 + kBenchObjectIdLength;
extern const char kBenchClassId[];  // "PR"

// Record i of the insert order (0 .. n-1) has the key number bench_key(i).
uint32_t bench_key(int i);
// The 20-digit object id (zero-terminated) and the text of a key number.
void bench_object_id(uint32_t key, char out[kBenchObjectIdLength + 1]);
void bench_text(uint32_t key, uint8_t out[kBenchTextLength]);
// True when the n bytes are equal (eight at a time: the C runtime's memcmp
// is a byte loop under Wine).
inline bool bench_equal(const void* a, const void* b, int n) {
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t u, v;
    __builtin_memcpy(&u, x + i, 8);
    __builtin_memcpy(&v, y + i, 8);
    if (u != v) return false;
  }
  for (; i < n; ++i)
    if (x[i] != y[i]) return false;
  return true;
}

// The 22 key bytes: class id, then the object id.
void bench_key_bytes(uint32_t key, uint8_t out[kBenchKeyLength]);

// The workload holds no table of its keys (its memory would count in the
// peak working set): the find order comes from a generator seeded alike on
// every side, and the walk is checked key by key (BenchWalk).
struct BenchWorkload {
  explicit BenchWorkload(int count) : n(count) {}
  int n;
};

// Record numbers to find, one per call, the same sequence for each new one.
class BenchFindOrder {
 public:
  explicit BenchFindOrder(const BenchWorkload& w) : n_(static_cast<uint32_t>(w.n)) {}
  int next();

 private:
  uint32_t n_;
  uint64_t state_ = 20261214u;
};

// Checks a walk: each key a stored one (a record number below n) and
// greater than the one before; with n keys walked, every record came once.
class BenchWalk {
 public:
  explicit BenchWalk(const BenchWorkload& w) : n_(w.n) {}
  // The key number of a walked key, after the checks (bench_fail otherwise).
  uint32_t step(const uint8_t key[kBenchKeyLength], const char* what);
  // Fails unless exactly n records were walked.
  void finish(const char* what) const;

 private:
  int n_;
  int walked_ = 0;
  uint8_t last_[kBenchKeyLength] = {};
};

// Prints the message and ends the program with exit code 1.
[[noreturn]] void bench_fail(const char* format, ...);

// Writes the file's data from the system's file cache to the disk (outside
// any timing, after the inserts on every side), so that the system does not
// write it out in the background while reads are timed.
void bench_settle_file(const std::wstring& path);

// Finds and walks change nothing, so each is timed kBenchReadRuns times on
// every side, and the best rate counts: on a shared machine other programs
// slow single runs down by up to a half, at random. Each run is a quick read
// (a transaction) of its own, starting with nothing of the file in memory
// but what the system's file cache holds.
constexpr int kBenchReadRuns = 3;
template <typename Run>
double bench_best_rate(Run run) {
  double best = 0;
  for (int i = 0; i < kBenchReadRuns; ++i) {
    const double rate = run();
    if (rate > best) best = rate;
  }
  return best;
}

// Records per second of the three operations on one side.
struct BenchRates {
  double insert = 0;
  double find = 0;
  double walk = 0;
};

// Each runs the workload on a new file at path and answers the rates.
BenchRates bench_engine(const std::wstring& path, const BenchWorkload& w);
BenchRates bench_tilsa(const std::wstring& path, const BenchWorkload& w);
// The SQLite side: false when this build has no SQLite.
bool bench_sqlite_available();
const char* bench_sqlite_version();
BenchRates bench_sqlite(const std::wstring& path, const BenchWorkload& w, bool withoutRowid);
