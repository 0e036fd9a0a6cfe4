// The benchmark's workload: keys, texts, find order and walk order; the
// clock and the stop on a wrong result.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "db_bench.h"
#include "win32.h"

const char kBenchClassId[] = "PR";

namespace {
constexpr uint32_t kKeyFactor = 2654435761u;  // odd
constexpr uint32_t kKeyMask = 0x5bd1e995u;
}  // namespace

uint32_t bench_key(int i) {
  // Multiplying by an odd constant is a bijection of 32-bit numbers: the
  // keys are distinct and come in a scrambled order.
  return static_cast<uint32_t>(i) * kKeyFactor ^ kKeyMask;
}

void bench_object_id(uint32_t key, char out[kBenchObjectIdLength + 1]) {
  // By hand: a printf of the C runtime would cost more than a find.
  for (int i = kBenchObjectIdLength - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + key % 10);
    key /= 10;
  }
  out[kBenchObjectIdLength] = 0;
}

void bench_text(uint32_t key, uint8_t out[kBenchTextLength]) {
  // Cheap and different for every key: the key's 32 bits, shifted, as letters.
  uint64_t x = key * 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < kBenchTextLength; ++i)
    out[i] = static_cast<uint8_t>('A' + ((x >> (i % 60)) & 15));
}

void bench_key_bytes(uint32_t key, uint8_t out[kBenchKeyLength]) {
  char id[kBenchObjectIdLength + 1];
  bench_object_id(key, id);
  std::memcpy(out, kBenchClassId, 2);
  std::memcpy(out + 2, id, kBenchObjectIdLength);
}

int BenchFindOrder::next() {
  // A 64-bit linear congruential generator; its high bits pick the record.
  state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<int>((state_ >> 32) % n_);
}

namespace {
// The record number of a key number: the inverse of bench_key.
uint32_t record_number(uint32_t key) {
  uint32_t inverse = kKeyFactor;  // Newton's iteration for the inverse modulo 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - kKeyFactor * inverse;
  return (key ^ kKeyMask) * inverse;
}
}  // namespace

uint32_t BenchWalk::step(const uint8_t key[kBenchKeyLength], const char* what) {
  uint64_t number = 0;
  for (int i = 2; i < kBenchKeyLength; ++i) {
    if (key[i] < '0' || key[i] > '9') bench_fail("%s: a key that was never stored", what);
    number = number * 10 + (key[i] - '0');
  }
  if (std::memcmp(key, kBenchClassId, 2) != 0 || number > 0xFFFFFFFFu ||
      record_number(static_cast<uint32_t>(number)) >= static_cast<uint32_t>(n_))
    bench_fail("%s: a key that was never stored", what);
  if (walked_ > 0 && std::memcmp(last_, key, kBenchKeyLength) >= 0)
    bench_fail("%s: the keys are out of order after %d records", what, walked_);
  std::memcpy(last_, key, kBenchKeyLength);
  if (++walked_ > n_) bench_fail("%s: more than %d records", what, n_);
  return static_cast<uint32_t>(number);
}

void BenchWalk::finish(const char* what) const {
  if (walked_ != n_) bench_fail("%s: %d records, not %d", what, walked_, n_);
}

void bench_fail(const char* format, ...) {
  std::fflush(stdout);
  va_list args;
  va_start(args, format);
  std::fprintf(stderr, "database_bench: ");
  std::vfprintf(stderr, format, args);
  std::fprintf(stderr, "\n");
  va_end(args);
  std::exit(1);
}
