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

constexpr int kBenchTextLength = 100;
constexpr int kBenchObjectIdLength = 20;
constexpr int kBenchKeyLength = 2 + kBenchObjectIdLength;
extern const char kBenchClassId[];  // "PR"

// Record i of the insert order (0 .. n-1) has the key number bench_key(i).
uint32_t bench_key(int i);
// The 20-digit object id (zero-terminated) and the text of a key number.
void bench_object_id(uint32_t key, char out[kBenchObjectIdLength + 1]);
void bench_text(uint32_t key, uint8_t out[kBenchTextLength]);
// The 22 key bytes: class id, then the object id.
void bench_key_bytes(uint32_t key, uint8_t out[kBenchKeyLength]);

struct BenchWorkload {
  explicit BenchWorkload(int n);
  int n;
  std::vector<int> finds;          // record numbers to find, in order
  std::vector<uint32_t> walkKeys;  // every key number in key order
};

// Seconds from a steady clock.
double bench_now();
// Prints the message and ends the program with exit code 1.
[[noreturn]] void bench_fail(const char* format, ...);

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
