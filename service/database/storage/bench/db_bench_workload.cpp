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

// The checks of every record build the expected key and text anew, on
// every side alike; they are written to cost little, so that the rates
// measure the databases more than the benchmark's own work.

void bench_object_id(uint32_t key, char out[kBenchObjectIdLength + 1]) {
  // Twenty digits, leading zeros first (a 32-bit key has at most ten), two
  // at a time: a printf of the C runtime would cost more than a find.
  static const char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::memset(out, '0', kBenchObjectIdLength - 10);
  for (int i = kBenchObjectIdLength - 2; i >= kBenchObjectIdLength - 10; i -= 2) {
    std::memcpy(out + i, kPairs + 2 * (key % 100), 2);
    key /= 100;
  }
  out[kBenchObjectIdLength] = 0;
}

void bench_text(uint32_t key, uint8_t out[kBenchTextLength]) {
  // Different for every key: the sixteen 4-bit digits of a 64-bit mix of
  // the key, as the letters A to P, over and over.
  const uint64_t x = key * 0x9E3779B97F4A7C15ull;
  uint8_t letters[16];
  for (int i = 0; i < 16; ++i) letters[i] = static_cast<uint8_t>('A' + ((x >> (4 * i)) & 15));
  int at = 0;
  for (; at + 16 <= kBenchTextLength; at += 16) std::memcpy(out + at, letters, 16);
  std::memcpy(out + at, letters, kBenchTextLength - at);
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

void bench_settle_file(const std::wstring& path) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) bench_fail("cannot open the file to write it to the disk");
  const bool flushed = FlushFileBuffers(f) != 0;
  CloseHandle(f);
  if (!flushed) bench_fail("cannot write the file to the disk");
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
