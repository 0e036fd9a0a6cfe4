// Benchmark of the library's heap (run by hand, never by ctest): nanoseconds
// per allocation + release pair of a record-sized block, through the library
// (with its look-aside cache) beside plain HeapAlloc / HeapFree, on one
// thread and on two threads at once.
//   scripts/wine-run build/x64/bin/heap_bench.exe [pairs]
#include <stdio.h>
#include <stdlib.h>

#include <atomic>
#include <thread>

#include "bench_clock.h"
#include "qb_memory.h"
#include "win32.h"

namespace {

constexpr unsigned kRecordBytes = 124;  // a walk's record: 22-byte key, 100-byte text, a little more

// One way of taking a block and giving it back, `pairs` times.
typedef void (*PairLoop)(long pairs);

void heapPairs(long pairs) {
  const HANDLE heap = GetProcessHeap();
  for (long i = 0; i < pairs; ++i) {
    void* block = HeapAlloc(heap, 0, kRecordBytes);
    static_cast<volatile char*>(block)[0] = 1;
    HeapFree(heap, 0, block);
  }
}

void libraryPairs(long pairs) {
  for (long i = 0; i < pairs; ++i) {
    void* block = qb_alloc_mem(kRecordBytes);
    static_cast<volatile char*>(block)[0] = 1;
    qbreleaserec(block);
  }
}

// The walk's order: the next record is handed out before the caller
// releases the one it passed.
void libraryWalkPairs(long pairs) {
  void* held = qb_alloc_mem(kRecordBytes);
  for (long i = 0; i < pairs; ++i) {
    void* next = qb_alloc_mem(kRecordBytes);
    static_cast<volatile char*>(next)[0] = 1;
    qbreleaserec(held);
    held = next;
  }
  qbreleaserec(held);
}

void heapSizeOnly(long pairs) {
  const HANDLE heap = GetProcessHeap();
  void* block = HeapAlloc(heap, 0, kRecordBytes);
  SIZE_T sum = 0;
  for (long i = 0; i < pairs; ++i) sum += HeapSize(heap, 0, block);
  HeapFree(heap, 0, block);
  if (sum == 0) puts("HeapSize answered 0");
}

// Nanoseconds per pair on `threads` threads started together, each running
// `pairs` pairs: the mean of the threads, the best of five runs.
double nsPerPair(PairLoop loop, long pairs, int threads) {
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    double elapsed[2] = {};
    std::thread workers[2];
    for (int t = 0; t < threads; ++t) {
      workers[t] = std::thread([&, t] {
        ready.fetch_add(1);
        while (!go.load()) {
        }
        const double start = bench_now();
        loop(pairs);
        elapsed[t] = bench_now() - start;
      });
    }
    while (ready.load() < threads) {
    }
    go.store(true);
    double sum = 0;
    for (int t = 0; t < threads; ++t) {
      workers[t].join();
      sum += elapsed[t];
    }
    const double ns = sum / threads / static_cast<double>(pairs) * 1e9;
    if (ns < best) best = ns;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const long pairs = argc > 1 ? atol(argv[1]) : 2000000;
  if (pairs <= 0) {
    fprintf(stderr, "usage: heap_bench.exe [pairs > 0]\n");
    return 2;
  }
  struct Row {
    const char* name;
    PairLoop loop;
  } rows[] = {
      {"HeapAlloc + HeapFree", heapPairs},
      {"qb_alloc_mem + qbreleaserec", libraryPairs},
      {"the same in the walk's order", libraryWalkPairs},
      {"HeapSize alone (one call)", heapSizeOnly},
  };
  printf("%u-byte blocks, %ld pairs per thread, best of 5 runs, ns per pair\n", kRecordBytes, pairs);
  printf("%-32s %12s %12s\n", "", "1 thread", "2 threads");
  for (const Row& row : rows) {
    const double one = nsPerPair(row.loop, pairs, 1);
    const double two = nsPerPair(row.loop, pairs, 2);
    printf("%-32s %12.1f %12.1f\n", row.name, one, two);
  }
  return 0;
}
