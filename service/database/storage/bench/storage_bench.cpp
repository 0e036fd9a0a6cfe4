// Benchmark of the page store and index tree (not a test): bulk insert, a
// full walk and random finds over 10 000 and 100 000 records, printed as
// records per second. Run it by hand: storage_bench.exe [folder].
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "qb_bytes_internal.h"
#include "qb_datafile_internal.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_index_internal.h"
#include "qb_pagestore_internal.h"
#include "win32.h"

namespace {

// Builds a record as the store expects it: a 16-bit total length first, then the 22 key bytes
// ("PR" and the id in ten digits, padded with spaces to the class and object id lengths), then
// bodyLength bytes id, id + 1, and so on; with a body of 100 that is 2 + 2 + 20 + 100 = 124 bytes.
std::vector<uint8_t> record_of(const QbDatabase& db, uint32_t id, int bodyLength) {
  std::vector<uint8_t> r(2 + db.classIdLength + db.objectIdLength + bodyLength, ' ');
  char text[32];
  _snprintf(text, sizeof text, "PR%010u", id);
  std::memcpy(r.data() + 2, text, std::strlen(text));
  for (int i = 0; i < bodyLength; ++i) r[r.size() - bodyLength + i] = static_cast<uint8_t>(id + i);
  qbbytes::put16(r.data(), static_cast<int>(r.size()));
  return r;
}

void report(const char* what, int n, double seconds) {
  std::printf("  %-14s %8d records %8.3f s %12.0f records/s\n", what, n, seconds,
              seconds > 0 ? n / seconds : 0.0);
}

int run(const std::wstring& path, int n) {
  // Page size 4096 and 22-byte keys split into a 2-byte class id and a 20-byte object id, the
  // layout record_of fills; no dictionary.
  qbhandle h = qb_init_database(-1, path.c_str(), 4096, 22, 1, 2, 20, 18, 0, false);
  if (h < 0 || qbcreatefile(h) != 0) return 1;
  QbDatabase& db = *qb_database_of_quiet(h);
  // A fixed seed gives the same ids every run; ids may repeat, and a repeat replaces its record,
  // so the walk can count fewer than n.
  std::mt19937 rng(12345);
  std::vector<uint32_t> ids(n);
  for (auto& id : ids) id = rng();
  std::printf("%d records:\n", n);

  double t0 = bench_now();
  // The quick update keeps the file open across every store; qbendquick writes and closes it.
  qbbeginquickupdate(h);
  for (uint32_t id : ids) {
    std::vector<uint8_t> r = record_of(db, id, 100);
    if (qb_store(db, r.data(), nullptr, 0) != 0) return 2;
  }
  if (qbendquick(h) != 0) return 3;
  report("bulk insert", n, bench_now() - t0);

  t0 = bench_now();
  qbbeginquickread(h);
  std::vector<uint8_t> zero(db.keyLength, 0), rec;
  // No key sorts below all zero bytes, so this search lands on the first data page, whatever it
  // answers.
  qb_search_data_page(db, zero.data());
  QbPosition p = qb_get_position(db);
  int walked = 0;
  do {
    for (int at = 0; at < qb_page_used(qb_slot_page(db, p.dataSlot));) {
      QbEntry e;
      if (qb_entry_at(db, p.dataSlot, at, &e) != 0) return 4;
      if (!qb_is_end_key(db, qb_entry_key(db, p.dataSlot, at))) {
        qb_entry_record(db, p.dataSlot, at, rec);
        ++walked;
      }
      at += e.size;
    }
  } while (qb_next_leaf(db, p) == 1);
  report("full walk", walked, bench_now() - t0);

  t0 = bench_now();
  int found = 0;
  for (int i = 0; i < n; ++i) {
    // The generator goes on from its state after the ids, so each find picks a stored id; a body
    // of 0 leaves just the key at offset 2.
    std::vector<uint8_t> r = record_of(db, ids[rng() % n], 0);
    if (qb_search_data_page(db, r.data() + 2) == 0) ++found;
  }
  qbendquick(h);
  report("random finds", found, bench_now() - t0);
  std::printf("  file: %d pages of 4096 bytes\n", qb_page_count(db));
  qbclosedatabase(h);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  wchar_t folder[MAX_PATH];
  if (argc > 1) {
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, folder, MAX_PATH);
  } else {
    GetTempPathW(MAX_PATH, folder);
  }
  std::wstring path = std::wstring(folder) + L"\\qb_bench.zan";
  int rc = 0;
  // qbcreatefile writes a new file over the same path, so each size starts empty.
  for (int n : {10000, 100000}) {
    rc = run(path, n);
    if (rc != 0) {
      std::printf("failed (%d)\n", rc);
      break;
    }
  }
  DeleteFileW(path.c_str());
  return rc;
}
