// The engine frame's internal operations: handle tables, the engine lock,
// status reports and warnings, opening files with retries.
#pragma once

#include "qb_database_internal.h"
#include "qb_dictionary_internal.h"
#include "qb_engine.h"
#include "win32_fwd.h"

constexpr int QB_MAX_HANDLES = 32000;

// ---- Engine lock (qb_threadcheck.cpp) ----
bool qb_thread_check_on();
// Holds the engine lock for its lifetime while the thread check is on.
class QbEngineLock {
 public:
  QbEngineLock();
  ~QbEngineLock();
  QbEngineLock(const QbEngineLock&) = delete;
  QbEngineLock& operator=(const QbEngineLock&) = delete;

 private:
  bool held_;
};
// Stores a duplicate handle of the calling thread when the thread check is
// on, else a null handle.
void qb_keep_thread(QbDatabase& db);

// ---- Handle tables (qb_handles.cpp) ----
// New handle of a zero-filled database with slotCount cache slots; -8, -2.
qbhandle qb_new_database_entry(short slotCount);
QbDatabase* qb_database_of(qbhandle h);          // reports -21 when none
QbDatabase* qb_database_of_quiet(qbhandle h);    // no report
void qb_free_database_entry(qbhandle h);         // caller holds the lock
void qb_free_database_entry_locked(qbhandle h);  // takes the lock
// New dictionary handle, the entry in *out; -8, -2.
ddqhandle qb_new_dictionary_entry(QbDictionary** out);
QbDictionary* qb_dictionary_of(ddqhandle h);  // reports -27 when none
QbDictionary* qb_dictionary_of_quiet(ddqhandle h);
void qb_free_dictionary_entry(ddqhandle h);
void qb_free_dictionary_entry_locked(ddqhandle h);
// Count of entries, occupied or empty (the table's length).
int qb_database_table_count();
int qb_dictionary_table_count();

// ---- Status and warnings (qb_status.cpp, qb_warning.cpp) ----
// The fixed English message of a status code ("" when it has none).
const char* qb_status_message(int code);
// The text of a report box: the message (cut to 78 characters), then "\r\n"
// and the extra text when one is given. Fills out (capacity chars).
void qb_report_text(int code, const wchar_t* extra, wchar_t* out, int capacity);
short qb_report_error_w(short code, const wchar_t* extra);
short qb_report_error(short code, const char* extra);
bool qb_warning_mode_on();
// Shows warning `number` subject to the five-second rule.
void qb_warn(short number, const char* text);
// Formats a warning text with one "%hd" argument into a 128-byte buffer and
// warns; does nothing while warning mode is off.
void qb_warn_id(short number, const char* format, short id);
// Shows a message of the engine's classes (caption "Tilsa") in warning mode.
void qb_show_message_w(const wchar_t* text);

// Warning numbers and texts.
constexpr short QB_WARN_UNKNOWN_TYPE = 101;
constexpr short QB_WARN_ATT_OVERFLOW = 102;
constexpr short QB_WARN_MAX_RECORD = 103;
constexpr short QB_WARN_DDQ_IO = 104;
constexpr short QB_WARN_DDQ_VERSION = 105;
constexpr short QB_WARN_DDQ_BINARY = 106;
constexpr short QB_WARN_FILTER_TOO_LONG = 107;
extern const char QB_TEXT_UNKNOWN_TYPE[];
extern const char QB_TEXT_UNKNOWN_SIZE[];
extern const char QB_TEXT_ATT_OVERFLOW[];
extern const char QB_TEXT_MAX_RECORD[];
extern const char QB_TEXT_DDQ_IO[];
extern const char QB_TEXT_DDQ_VERSION[];
extern const char QB_TEXT_DDQ_BINARY[];
extern const char QB_TEXT_FILTER_TOO_LONG[];

// ---- Opening files (qb_open_retry.cpp) ----
enum QbOpenMode { QB_OPEN_READ = 0, QB_OPEN_UPDATE = 1 };
struct QbOpenResult {
  HANDLE file;   // INVALID_HANDLE_VALUE on failure
  short status;  // 0; -7 missing, -1 refused or other error, -16 still locked
  int attempts;  // attempts made
};
// Opens an existing file (read: shared for reading; update: read and write,
// not shared). Only sharing conflicts are retried, 500 ms apart, with the
// wait cursor shown; a missing or forbidden file fails at once.
QbOpenResult qb_open_retry(const wchar_t* path, QbOpenMode mode, int attempts);
constexpr int QB_DATA_FILE_ATTEMPTS = 10;
constexpr int QB_OTHER_FILE_ATTEMPTS = 5;

// ---- Narrow paths ----
// Converts an ANSI path into a 300-character wide buffer (301 with the
// terminator); false when it does not fit or cannot be converted.
bool qb_widen_path(const char* path, wchar_t out[301]);

// ---- Seams for tests: no box is ever shown through these ----
// Replaces the message box (null restores it). The function gets the text
// and the caption.
typedef void (*QbBoxPresenter)(const wchar_t* text, const wchar_t* caption);
void qb_set_box_presenter(QbBoxPresenter presenter);
// Replaces the millisecond tick count used by the five-second rule.
typedef DWORD (*QbTickSource)();
void qb_set_tick_source(QbTickSource source);
// Resets the last warning number and time.
void qb_reset_warning_state();
