// The thread check and opening with retries.
#include <gtest/gtest.h>

#include "database_testutil.h"
#include "qb_frame_internal.h"
#include "win32.h"

namespace {

// Opens a database entry from another thread, the way an engine open does,
// optionally holding a data file open for update.
struct OpenOnThread {
  // When not INVALID_HANDLE_VALUE, the thread stores this handle in the new entry and marks the
  // entry open for update (openMode 1). qbcheckthreads then writes that entry back and closes the
  // file once the thread has ended.
  HANDLE file;
  // Starts at -1 and is replaced by the answer of qb_new_database_entry on the other thread.
  qbhandle handle;
};
// Runs on a thread of its own, so the entry is made on a thread that ends right after this
// function returns.
DWORD WINAPI open_on_thread(void* arg) {
  OpenOnThread* job = static_cast<OpenOnThread*>(arg);
  job->handle = qb_new_database_entry(0);
  QbDatabase* db = qb_database_of(job->handle);
  // A null entry or INVALID_HANDLE_VALUE leaves the entry without a data file, so the check has
  // nothing to flush or close for it.
  if (db && job->file != INVALID_HANDLE_VALUE) {
    db->file = job->file;
    db->fileOpen = 1;
    db->openMode = 1;
  }
  return 0;
}

// Waits for the thread to end before returning, so the thread has already exited when the caller
// runs qbcheckthreads.
qbhandle open_in_finished_thread(HANDLE file) {
  OpenOnThread job{file, -1};
  HANDLE t = CreateThread(nullptr, 0, open_on_thread, &job, 0, nullptr);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  return job.handle;
}

class ThreadCheck : public ::testing::Test {
 protected:
  // Frees every entry from the last one down, the order qbcheckthreads also walks. It then
  // releases the thread lock, which the second test shows also turns the check off, so no test
  // leaves it on for the next.
  void TearDown() override {
    for (int h = qb_database_table_count() - 1; h >= 0; --h)
      qb_free_database_entry(static_cast<qbhandle>(h));
    qb_release_thread_lock();
  }
};

TEST_F(ThreadCheck, DatabasesOfEndedThreadsAreFreedAndTheirFilesClosed) {
  ScratchDir dir;
  std::wstring path = dir.path(L"open.zan");
  ASSERT_TRUE(write_file_bytes(path, {1, 2, 3}));
  qbenablethreadcheck();
  qbenablethreadcheck();  // a second call changes nothing
  // A single attempt is enough because nothing else holds the file. Its handle is handed to the
  // entry made on the other thread.
  QbOpenResult open = qb_open_retry(path.c_str(), QB_OPEN_UPDATE, 1);
  ASSERT_EQ(0, open.status);

  // Made on this thread after the check was enabled, so it records a thread that is still running,
  // as the next check shows.
  qbhandle mine = qb_new_database_entry(0);
  qbhandle ended = open_in_finished_thread(open.file);
  ASSERT_GE(ended, 0);
  EXPECT_NE(nullptr, qb_database_of(mine)->thread);
  EXPECT_EQ(2, qbgetnqb());

  // Only the entry whose thread has ended is freed. Because it was open for update, it is written
  // back and its file closed first.
  qbcheckthreads();
  EXPECT_EQ(1, qbgetnqb());
  EXPECT_NE(nullptr, qb_database_of_quiet(mine));  // this thread still runs
  EXPECT_EQ(nullptr, qb_database_of_quiet(ended));
  // The ended thread's update no longer holds the file.
  QbOpenResult again = qb_open_retry(path.c_str(), QB_OPEN_UPDATE, 1);
  EXPECT_EQ(0, again.status);
  // On failure the handle is invalid, so only a successful open is closed.
  if (again.status == 0) CloseHandle(again.file);
}

TEST_F(ThreadCheck, DatabasesOpenedBeforeTheCheckKeepNoThreadAndStay) {
  // Made before the check was enabled, so the entry records no thread and qbcheckthreads skips it.
  qbhandle before = open_in_finished_thread(INVALID_HANDLE_VALUE);
  EXPECT_EQ(nullptr, qb_database_of(before)->thread);
  qbenablethreadcheck();
  qbcheckthreads();
  EXPECT_NE(nullptr, qb_database_of_quiet(before));
  qb_release_thread_lock();
  EXPECT_FALSE(qb_thread_check_on());
  qb_release_thread_lock();  // nothing to release
}

// Not-found and access errors end the retries after one attempt, even with 5 allowed. Only sharing
// conflicts are retried.
TEST(OpenRetry, MissingOrForbiddenFilesFailAtOnce) {
  ScratchDir dir;
  std::wstring missing = dir.path(L"none.ddq");
  QbOpenResult r = qb_open_retry(missing.c_str(), QB_OPEN_READ, 5);
  EXPECT_EQ(QB_FILE_NOT_FOUND, r.status);
  EXPECT_EQ(1, r.attempts);
  EXPECT_EQ(INVALID_HANDLE_VALUE, r.file);

  // A missing folder gives the same status as a missing file.
  std::wstring inMissingFolder = dir.path(L"nofolder\\a.ddq");
  r = qb_open_retry(inMissingFolder.c_str(), QB_OPEN_READ, 5);
  EXPECT_EQ(QB_FILE_NOT_FOUND, r.status);
  EXPECT_EQ(1, r.attempts);

  // A folder cannot be opened as a file: access is denied, not locked.
  std::wstring folder = dir.path(L"sub");
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  r = qb_open_retry(folder.c_str(), QB_OPEN_UPDATE, 5);
  EXPECT_EQ(QB_IO_ERROR, r.status);
  EXPECT_EQ(1, r.attempts);
}

TEST(OpenRetry, SharingConflictsAreRetriedThenReportedAsLocked) {
  ScratchDir dir;
  std::wstring path = dir.path(L"busy.zan");
  ASSERT_TRUE(write_file_bytes(path, {0}));
  // The holder keeps the file open for update, so a reader's open meets a sharing conflict.
  QbOpenResult holder = qb_open_retry(path.c_str(), QB_OPEN_UPDATE, 1);
  ASSERT_EQ(0, holder.status);
  // Both allowed attempts are spent before QB_LOCKED_RETRY is reported.
  QbOpenResult r = qb_open_retry(path.c_str(), QB_OPEN_READ, 2);
  EXPECT_EQ(QB_LOCKED_RETRY, r.status);
  EXPECT_EQ(2, r.attempts);
  CloseHandle(holder.file);
  // With the holder closed, the first attempt succeeds.
  r = qb_open_retry(path.c_str(), QB_OPEN_READ, 2);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(1, r.attempts);
  // Readers share.
  QbOpenResult second = qb_open_retry(path.c_str(), QB_OPEN_READ, 1);
  EXPECT_EQ(0, second.status);
  CloseHandle(second.file);
  CloseHandle(r.file);
}

}  // namespace
