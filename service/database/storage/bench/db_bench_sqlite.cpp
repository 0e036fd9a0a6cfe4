// SQLite's side of the benchmark: the same workload in one table, a rowid
// table with the key as primary key or a WITHOUT ROWID table, with SQLite's
// defaults (its 2 MiB page cache) but synchronous off. Inserts run in one
// transaction, finds and the walk in one read transaction each, and every
// phase opens and closes its connection as the engine's quick read and
// update open and close the file. Built only when scripts/setup could make
// SQLite's amalgamation (KELV_BENCH_SQLITE).
#include "db_bench.h"

#if KELV_BENCH_SQLITE

#include <sqlite3.h>

#include <cstring>
#include <string>

#include "win32.h"

namespace {

std::string utf8_of(const std::wstring& path) {
  int n = WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 1, '\0');
  WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, &out[0], n, nullptr, nullptr);
  out.resize(std::strlen(out.c_str()));
  return out;
}

class Connection {
 public:
  explicit Connection(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) fail("sqlite3_open");
    exec("PRAGMA synchronous=OFF");
  }
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
  }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) fail(sql);
    return s;
  }
  [[noreturn]] void fail(const char* what) {
    bench_fail("SQLite: %s: %s", what, sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_ = nullptr;
};

void check_row(sqlite3_stmt* s, uint32_t key, const char* what) {
  uint8_t k[kBenchKeyLength];
  uint8_t v[kBenchTextLength];
  bench_key_bytes(key, k);
  bench_text(key, v);
  if (sqlite3_column_bytes(s, 0) != kBenchKeyLength ||
      !bench_equal(sqlite3_column_blob(s, 0), k, kBenchKeyLength) ||
      sqlite3_column_bytes(s, 1) != kBenchTextLength ||
      !bench_equal(sqlite3_column_blob(s, 1), v, kBenchTextLength))
    bench_fail("SQLite %s: the row of key %u differs from the one stored", what, key);
}

}  // namespace

bool bench_sqlite_available() { return true; }
const char* bench_sqlite_version() { return sqlite3_libversion(); }

// One timed phase: a new connection, one transaction around the statement
// that body steps through, the connection closed; answers records per second.
template <typename Body>
double timed_phase(const std::string& path, const BenchWorkload& w, const char* sql, Body body) {
  const double t0 = bench_now();
  {
    Connection c(path);
    c.exec("BEGIN");
    sqlite3_stmt* s = c.prepare(sql);
    body(c, s);
    sqlite3_finalize(s);
    c.exec("COMMIT");
  }
  return w.n / (bench_now() - t0);
}

BenchRates bench_sqlite(const std::wstring& widePath, const BenchWorkload& w, bool withoutRowid) {
  const std::string path = utf8_of(widePath);
  DeleteFileW(widePath.c_str());
  {
    Connection c(path);
    c.exec(withoutRowid ? "CREATE TABLE t(k BLOB PRIMARY KEY, v BLOB) WITHOUT ROWID"
                        : "CREATE TABLE t(k BLOB PRIMARY KEY, v BLOB)");
  }
  BenchRates r;
  r.insert =
      timed_phase(path, w, "INSERT INTO t(k, v) VALUES(?, ?)", [&](Connection& c, sqlite3_stmt* s) {
        for (int i = 0; i < w.n; ++i) {
          uint8_t k[kBenchKeyLength];
          uint8_t v[kBenchTextLength];
          bench_key_bytes(bench_key(i), k);
          bench_text(bench_key(i), v);
          sqlite3_bind_blob(s, 1, k, kBenchKeyLength, SQLITE_STATIC);
          sqlite3_bind_blob(s, 2, v, kBenchTextLength, SQLITE_STATIC);
          if (sqlite3_step(s) != SQLITE_DONE) c.fail("insert");
          sqlite3_reset(s);
        }
      });
  bench_settle_file(widePath);
  r.find = bench_best_rate([&] {
    return timed_phase(path, w, "SELECT k, v FROM t WHERE k = ?",
                       [&](Connection& c, sqlite3_stmt* s) {
                         BenchFindOrder order(w);
                         for (int i = 0; i < w.n; ++i) {
                           const uint32_t key = bench_key(order.next());
                           uint8_t k[kBenchKeyLength];
                           bench_key_bytes(key, k);
                           sqlite3_bind_blob(s, 1, k, kBenchKeyLength, SQLITE_STATIC);
                           if (sqlite3_step(s) != SQLITE_ROW) c.fail("find: no row");
                           check_row(s, key, "find");
                           sqlite3_reset(s);
                         }
                       });
  });
  r.walk = bench_best_rate([&] {
    BenchWalk walk(w);
    const double rate =
        timed_phase(path, w, "SELECT k, v FROM t ORDER BY k", [&](Connection& c, sqlite3_stmt* s) {
          int rc;
          while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            if (sqlite3_column_bytes(s, 0) != kBenchKeyLength)
              bench_fail("SQLite walk: a key of another length");
            const uint8_t* k = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
            check_row(s, walk.step(k, "SQLite walk"), "walk");
          }
          if (rc != SQLITE_DONE) c.fail("walk");
        });
    walk.finish("SQLite walk");
    return rate;
  });
  DeleteFileW(widePath.c_str());
  return r;
}

#else

bool bench_sqlite_available() { return false; }
const char* bench_sqlite_version() { return "none"; }
BenchRates bench_sqlite(const std::wstring&, const BenchWorkload&, bool) { return BenchRates(); }

#endif
