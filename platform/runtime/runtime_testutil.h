// Helpers of the runtime library's tests: a scratch folder, the test log,
// and a text catalogue written with the database engine from a table.
#pragma once

#include <string>
#include <vector>

// A fresh folder under the temporary folder, removed with its files at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "\\" + name; }

 private:
  std::string dir_;
};

std::string read_file(const std::string& path);
bool write_file(const std::string& path, const std::string& bytes);
bool file_exists(const std::string& path);

// "x86" or "x64": keeps the two architectures' registry keys and files apart.
const char* arch_name();

// Routes the debug log into a file of its own while it lives; quiet mode is
// on for the whole test program.
class TestLog {
 public:
  TestLog();
  ~TestLog();
  // The log's text with its line ends as "\n" (the file is written in text mode).
  std::string text() const;
  const std::string& path() const { return path_; }

 private:
  ScratchDir dir_;
  std::string path_;
};

// One text of the catalogue: id, language id, text.
struct CatalogueText {
  long id;
  short language;
  const wchar_t* text;
};

// Writes a catalogue dictionary (numeric key) and data file holding the
// texts; true when both were written.
bool write_catalogue(const std::string& dictionaryPath, const std::string& dataPath,
                     const std::vector<CatalogueText>& texts);
