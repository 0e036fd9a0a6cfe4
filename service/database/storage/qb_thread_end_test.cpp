// A database whose thread ended in the middle of an update: the thread
// check writes the update back before it frees the entry.
#include <gtest/gtest.h>

#include "qb_datafile_testutil.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_index_internal.h"
#include "win32.h"

namespace {

struct StoreJob {
  const wchar_t* ddq;
  const wchar_t* data;
  qbhandle handle;
  int status;
};

// Opens the database, stores one record inside a quick update and ends
// without closing the update or flushing.
DWORD WINAPI store_and_end(void* arg) {
  StoreJob* job = static_cast<StoreJob*>(arg);
  job->handle = qbopendatabasew(job->ddq, job->data, 1);
  if (job->handle < 0) return 0;
  QbDatabase& db = *qb_database_of_quiet(job->handle);
  job->status = qbbeginquickupdate(job->handle);
  if (job->status != 0) return 0;
  std::vector<uint8_t> record = make_record(db, "PR", "ENDED", pattern_bytes(7, 40));
  job->status = qb_store(db, record.data(), nullptr, 0);
  return 0;
}

TEST(ThreadEnd, AnUpdateLeftByAnEndedThreadIsWrittenBack) {
  ScratchDir dir;
  std::wstring ddq = dir.path(L"ended.ddq");
  std::wstring data = dir.path(L"ended.zan");
  ASSERT_TRUE(write_dictionary(ddq, DbLayout()));
  qbenablethreadcheck();

  StoreJob job{ddq.c_str(), data.c_str(), -1, -99};
  HANDLE thread = CreateThread(nullptr, 0, store_and_end, &job, 0, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  ASSERT_GE(job.handle, 0);
  ASSERT_EQ(0, job.status);

  qbcheckthreads();
  EXPECT_EQ(nullptr, qb_database_of_quiet(job.handle));
  qb_release_thread_lock();

  qbhandle h = qbopendatabasew(ddq.c_str(), data.c_str(), 0);
  ASSERT_GE(h, 0);
  EXPECT_EQ(1, qbgetnrecs(h));
  QbDatabase& db = *qb_database_of_quiet(h);
  int status = -99;
  std::vector<Stored> records = walk_records(db, &status);
  EXPECT_EQ(0, status);
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(make_key(db, "PR", "ENDED"), records[0].key);
  qbclosedatabase(h);
}

}  // namespace
