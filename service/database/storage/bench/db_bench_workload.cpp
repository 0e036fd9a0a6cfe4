// The benchmark's workload: keys, texts, find order and walk order; the
// clock and the stop on a wrong result.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "db_bench.h"
#include "win32.h"

const char kBenchClassId[] = "PR";

uint32_t bench_key(int i) {
  // Multiplying by an odd constant is a bijection of 32-bit numbers: the
  // keys are distinct and come in a scrambled order.
  return static_cast<uint32_t>(i) * 2654435761u ^ 0x5bd1e995u;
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
  for (int i = 0; i < kBenchTextLength; ++i) out[i] = static_cast<uint8_t>('A' + ((x >> (i % 60)) & 15));
}

void bench_key_bytes(uint32_t key, uint8_t out[kBenchKeyLength]) {
  char id[kBenchObjectIdLength + 1];
  bench_object_id(key, id);
  std::memcpy(out, kBenchClassId, 2);
  std::memcpy(out + 2, id, kBenchObjectIdLength);
}

BenchWorkload::BenchWorkload(int count) : n(count), finds(count), walkKeys(count) {
  std::mt19937 rng(20261214u);
  for (int& f : finds) f = static_cast<int>(rng() % static_cast<uint32_t>(n));
  for (int i = 0; i < n; ++i) walkKeys[i] = bench_key(i);
  std::sort(walkKeys.begin(), walkKeys.end());  // 20 zero-padded digits sort as numbers
}

double bench_now() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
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
