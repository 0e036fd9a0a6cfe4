// The debug log's file: where it lies, its start and stop lines, and the
// fresh start once it has grown past its limit.
#include "pdebug_log.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

#include <string>

#include "selkar_win32.h"

namespace selkar {
namespace {

constexpr char kLogName[] = "pdbg_log.txt";
constexpr long kLogLimit = 0x4000;
// "a+tc": append in text mode, committed to disk on every flush.
constexpr char kLogMode[] = "a+tc";

FILE* g_file = nullptr;
std::string g_path;  // the path the caller chose; empty: beside the program

std::string temp_log_path() {
  char temp[MAX_PATH + 1] = "";
  DWORD n = GetTempPathA(sizeof temp, temp);
  std::string path(n > 0 && n < sizeof temp ? temp : "");
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path + "\\" + kLogName;
}

std::string program_log_path() {
  char program[MAX_PATH + 1] = "";
  DWORD n = GetModuleFileNameA(nullptr, program, sizeof program);
  std::string path(n > 0 && n < sizeof program ? program : "");
  size_t slash = path.rfind('\\');
  if (slash == std::string::npos) return temp_log_path();
  return path.substr(0, slash + 1) + kLogName;
}

// "mm/dd/yy hh:mm:ss".
void write_stamp(const char* word) {
  char date[16];
  char clock[16];
  time_t now = time(nullptr);
  struct tm* local = localtime(&now);
  if (!local) return;
  strftime(date, sizeof date, "%m/%d/%y", local);
  strftime(clock, sizeof clock, "%H:%M:%S", local);
  fprintf(g_file, "%s log %s ", word, date);
  fprintf(g_file, "%s\n", clock);
}

long file_length(FILE* file) {
  if (fseek(file, 0, SEEK_END) != 0) return 0;
  return ftell(file);
}

FILE* open_fresh_if_long(const std::string& path) {
  FILE* file = fopen(path.c_str(), kLogMode);
  if (file && file_length(file) > kLogLimit) {
    fclose(file);
    DeleteFileA(path.c_str());
    file = fopen(path.c_str(), kLogMode);
  }
  return file;
}

bool open_log() {
  if (g_file) return true;
  std::string path = g_path.empty() ? program_log_path() : g_path;
  g_file = open_fresh_if_long(path);
  if (!g_file && g_path.empty()) g_file = open_fresh_if_long(temp_log_path());
  if (!g_file) return false;
  write_stamp("Start");
  return true;
}

}  // namespace

bool log_write_line(const char* line) {
  if (!open_log()) return false;
  fputs(line, g_file);
  fflush(g_file);
  return true;
}

void log_set_path(const char* path) {
  log_close();
  g_path = path ? path : "";
}

void log_close() {
  if (!g_file) return;
  write_stamp("Stop");
  fflush(g_file);
  fclose(g_file);
  g_file = nullptr;
}

}  // namespace selkar
