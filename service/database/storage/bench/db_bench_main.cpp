// database_bench.exe [--engine] [folder] [n ...]: the engine's public interface and
// CTilsa beside SQLite (a rowid table and a WITHOUT ROWID table) for 10,000,
// 100,000 and 400,000 records (or the counts given), as a table of records
// per second with the ratio engine / SQLite (the better of SQLite's two
// tables) and the targets; then the peak working set. Finds and walks are
// the best of kBenchReadRuns runs on every side. Run by hand (x64 under
// Wine: scripts/wine-run build/x64/bin/database_bench.exe); never by ctest.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "db_bench.h"
#include "qb_page_memo.h"
#include "win32.h"
// After windows.h, which it needs.
#include <psapi.h>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

double peak_working_set_mib() {
  PROCESS_MEMORY_COUNTERS c{};
  c.cb = sizeof c;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c)) return -1;
  return static_cast<double>(c.PeakWorkingSetSize) / kMiB;
}

std::string rate_text(double perSecond) {
  char text[32];
  if (perSecond <= 0) return "not run";
  if (perSecond >= 1e6)
    _snprintf(text, sizeof text, "%.2f M/s", perSecond / 1e6);
  else
    _snprintf(text, sizeof text, "%.0f/s", perSecond);
  text[sizeof text - 1] = 0;
  return text;
}

struct Row {
  int n;
  const char* operation;
  double engine, tilsa, rowid, withoutRowid;
  double target;  // the least ratio engine / SQLite asked for; 0: none
};

void print_row(const Row& r) {
  const double best = r.rowid > r.withoutRowid ? r.rowid : r.withoutRowid;
  char ratio[32] = "-";
  char tilsaRatio[32] = "-";
  char target[48] = "-";
  if (best > 0) {
    _snprintf(ratio, sizeof ratio, "%.2f", r.engine / best);
    _snprintf(tilsaRatio, sizeof tilsaRatio, "%.2f", r.tilsa / best);
  }
  if (r.target > 0) {
    const char* verdict =
        best <= 0 ? "not measured" : (r.engine / best >= r.target ? "met" : "NOT met");
    _snprintf(target, sizeof target, ">= %.1f: %s", r.target, verdict);
  }
  std::printf("| %d | %s | %s | %s | %s | %s | %s | %s | %s |\n", r.n, r.operation,
              rate_text(r.engine).c_str(), rate_text(r.tilsa).c_str(), rate_text(r.rowid).c_str(),
              rate_text(r.withoutRowid).c_str(), ratio, tilsaRatio, target);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // --engine leaves SQLite out (for profiling the engine alone).
  const bool engineOnly = argc > 1 && std::strcmp(argv[1], "--engine") == 0;
  if (engineOnly) {
    --argc;
    ++argv;
  }
  wchar_t folder[MAX_PATH];
  if (argc > 1) {
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, folder, MAX_PATH);
  } else {
    GetTempPathW(MAX_PATH, folder);
  }
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {10000, 100000, 400000};
  const std::wstring base = std::wstring(folder) + L"\\database_bench";

  const bool sqlite = bench_sqlite_available() && !engineOnly;
  std::printf(
      "database_bench: 22-byte keys, 100-byte fixed texts, page size 4096, x%d; finds and walks: "
      "the best of %d runs on every side\n",
      static_cast<int>(sizeof(void*) * 8), kBenchReadRuns);
  if (sqlite) {
    std::printf("SQLite %s (SQLITE_WIN32_NO_OVERLAPPED, default cache, synchronous off)\n",
                bench_sqlite_version());
  } else if (engineOnly) {
    std::printf("SQLite side NOT RUN (--engine); the ratios and targets are not measured.\n");
  } else {
    std::printf(
        "SQLite side NOT RUN: this build has no SQLite (scripts/setup could not make "
        "its source); the ratios and targets are not measured.\n");
  }
  std::printf(
      "\n| records | operation | engine | CTilsa | SQLite rowid | SQLite WITHOUT ROWID "
      "| engine / SQLite | CTilsa / SQLite | target |\n|---|---|---|---|---|---|---|---|---|\n");
  // The engine's runs of every size first, so that the peak working set
  // after them is the engine's own; then SQLite's.
  std::vector<BenchRates> engine, tilsa, rowid(sizes.size()), withoutRowid(sizes.size());
  for (int n : sizes) {
    if (n < 1) bench_fail("a record count must be positive");
    BenchWorkload w(n);
    engine.push_back(bench_engine(base + L"_engine.zan", w));
    tilsa.push_back(bench_tilsa(base + L"_tilsa.zan", w));
    DeleteFileW((base + L"_engine.zan").c_str());
    DeleteFileW((base + L"_tilsa.zan").c_str());
  }
  const double peakAtLargest = peak_working_set_mib();
  for (size_t i = 0; sqlite && i < sizes.size(); ++i) {
    BenchWorkload w(sizes[i]);
    rowid[i] = bench_sqlite(base + L"_rowid.db", w, false);
    withoutRowid[i] = bench_sqlite(base + L"_worowid.db", w, true);
  }
  for (size_t i = 0; i < sizes.size(); ++i) {
    const int n = sizes[i];
    const bool findTarget = n <= 100000;
    print_row({n, "insert", engine[i].insert, tilsa[i].insert, rowid[i].insert,
               withoutRowid[i].insert, 1.0});
    print_row({n, "find + read record", engine[i].find, tilsa[i].find, rowid[i].find,
               withoutRowid[i].find, findTarget ? 1.5 : 0.0});
    print_row({n, "walk", engine[i].walk, tilsa[i].walk, rowid[i].walk, withoutRowid[i].walk, 1.5});
  }
  const double limit = kQbPageMemoBudget / kMiB + 20;
  std::printf(
      "\npeak working set after the engine's runs of %d records: %.1f MiB "
      "(target: at most %.0f MiB, the page memo's budget + 20 MiB: %s)\n",
      sizes.back(), peakAtLargest, limit, peakAtLargest <= limit ? "met" : "NOT met");
  std::printf("peak working set of the whole run: %.1f MiB\n", peak_working_set_mib());
  return 0;
}
