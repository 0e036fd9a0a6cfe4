// The debug log's file: opened lazily, begun afresh past 16384 bytes,
// closed with a stop line.
#pragma once

namespace selkar {

// Writes one report line to the log file, opening it first when needed;
// false when no file could be opened.
bool log_write_line(const char* line);
// Switches the log file (NULL or "": "pdbg_log.txt" beside the program);
// closes an open one first.
void log_set_path(const char* path);
// Writes the stop line and closes the file, when one is open.
void log_close();

}  // namespace selkar
