// The add-on's scripted project: what the add-on answers about the open
// project, read from a readable text file.
//
//   # a comment; blank lines are skipped
//   version 20131100                 the add-on's version number (slot 7)
//   without calculation              an interface the add-on does not offer:
//                                    IDrawing, IKelvra201011 or calculation
//   fail createPart 5 Unknown type.  every createPart answers 5 with that
//                                    last error text
//   fail setBinVariableData#2 7 Full.  only the 2nd call of the operation
//   fail selectProduct com           the COM call itself fails (E_FAIL)
//   /dwg/epjfilename = C:\P\House.epj  an attribute of the project
//   item /Project/Heating/System     the next item of a list; the indented
//     ID = 1                         lines below are its attributes
//     Temp/Supply = 70               (here /Project/Heating/System[0]/ID ...)
//
// "/dwg/epjfilename" is the project file's own path unless the file sets
// it; "/dwg/floor/position/wcs" is "0 0 0" unless set.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Ordered attributes by path; paths compare without regard to case.
class KsAttributes {
 public:
  const std::wstring* find(const std::wstring& path) const;
  void set(const std::wstring& path, const std::wstring& value);
  // The number of items of the list: the highest index i of a path
  // "<listPath>[i]..." plus 1; 0 when there is none.
  int count(const std::wstring& listPath) const;
  const std::vector<std::pair<std::wstring, std::wstring>>& items() const { return m_items; }

 private:
  std::vector<std::pair<std::wstring, std::wstring>> m_items;
};

// The highest index of "<listPath>[i]" among the names, plus 1.
int ksCountIndexed(const std::vector<std::wstring>& names, const std::wstring& listPath);

struct KsFailure {
  std::wstring operation;  // the slot's name, e.g. "createPart"
  int call = 0;            // the n-th call only (from 1); 0 every call
  bool com = false;        // the COM call fails instead
  int result = 0;
  std::wstring text;  // the last error text
};

struct KsProject {
  std::wstring path;  // the file; empty while no project is open
  int version = 20131100;
  bool offersDrawing = true, offers201011 = true, offersCalculation = true;
  KsAttributes attributes;
  std::vector<KsFailure> failures;
};

// Reads a project from its text; false with "line N: why" in error.
bool ksReadProject(const std::wstring& text, const std::wstring& path, KsProject& project,
                   std::wstring& error);
// Reads the project file (UTF-8); false with the reason.
bool ksLoadProject(const std::wstring& path, KsProject& project, std::wstring& error);
