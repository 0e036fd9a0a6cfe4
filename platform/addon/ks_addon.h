// The add-on behind the automation server: its open project, binary
// variables, last error, scripted failures and log, and what each command
// text does to the host drawing.
//
// Command texts (one XML element each):
// - CreatePart: a new part of the type Part/Type/Define at Part/Position,
//   Direction and Normal (WCS); every other value of the text becomes an
//   attribute of the part under "/Part/..." ("/Part/System/ID",
//   "/Part/ZANClass/Name", "/Part/Width"). A radiator gets two connections,
//   at its position and at Width along its direction. A pipe (EWAPART_DUCT)
//   joins its two Connection ends: an end ConnectedTo a part takes that
//   part's open connection nearest to the end's Position (or a new branch
//   there); a free end at a Position gets an open-end part (EWAPART_OPENEND).
// - CreateConnectionStub: a part (EWAPART_CONNECTIONSTUB) with the listed
//   Connections, placed at their centre.
// - ManageProductData (function Add): the product (ZANClass, Usercode,
//   Productfamilykey, Productkey) joins "/Project/ZANClass[<class>]/Part"
//   with ProductKey = the family key, ProductCode = the product key and
//   UserCode, unless a part with that ProductKey and UserCode is there; a
//   Serie joins "/Project/Piping/PipeSerie". A named product file must exist
//   and a named binary variable must be set.
// - ErasePart, MovePart: the parts of PartList (ids separated by blanks);
//   a move takes FromPosition onto ToPosition.
// Attribute paths with the empty part id address the project (see
// ks_project.h); "Count(<list>)" answers the number of items of a list.
// Without an open project "/dwg/epjfilename" answers the empty text and
// every other project path and command fails.
//
// The log (the project file's path with ".log" appended, UTF-8) gets one
// line per call: the operation, its arguments, "=", the result, the
// out-value and on failure the last error text. A freed binary variable's
// bytes go to "<log>.binvar<variable>-<n>.bin" (n counts from 1), named in
// the log line.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ks_project.h"

class KsAddon {
 public:
  KsAddon() = default;
  ~KsAddon();
  KsAddon(const KsAddon&) = delete;
  KsAddon& operator=(const KsAddon&) = delete;

  // Opens the project (and starts its log); closes the one before.
  void openProject(const KsProject& project);
  void closeProject();
  const KsProject& project() const { return m_project; }
  bool projectOpen() const { return !m_project.path.empty(); }

  // Counts the call of the operation and answers its scripted failure, or
  // null.
  const KsFailure* scripted(const std::wstring& operation);
  // Sets the last error text and answers the result.
  int fail(int result, const std::wstring& text);
  const std::wstring& lastError() const { return m_lastError; }
  void record(const std::wstring& line);

  int getPartAtt(const std::wstring& id, const std::wstring& path, std::wstring& value);
  int setPartAtt(const std::wstring& id, const std::wstring& path, const std::wstring& value);
  int createPart(const std::wstring& command, std::wstring& id);
  int createConnectionStub(const std::wstring& command, std::wstring& id);
  int setBinVariableSize(int variable, int size);
  int setBinVariableData(int variable, int offset, const std::wstring& hex);
  // Frees the variable; its bytes go to a file named in `note`.
  int freeBinVariable(int variable, std::wstring& note);
  int manageProductData(const std::wstring& command);
  int erasePart(const std::wstring& command);
  int movePart(const std::wstring& command);

 private:
  int needProject();
  // The command text's root element, read when a project is open and the
  // root has that name; else the failure.
  int projectCommand(const std::wstring& command, const wchar_t* root, struct KsXmlElement& e);
  int createPipe(const struct KsXmlElement& command, std::wstring& id);

  KsProject m_project;
  std::map<std::wstring, int> m_calls;  // per operation
  std::map<int, std::vector<unsigned char>> m_variables;
  std::map<int, int> m_freed;  // per variable: how often freed
  std::wstring m_lastError;
  FILE* m_log = nullptr;
};

// The add-on of this process (one per host).
KsAddon& ksAddon();
