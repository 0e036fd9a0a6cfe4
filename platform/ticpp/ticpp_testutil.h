// Helpers of the wrapper's tests: the exchange documents as the plug-in and
// the radiator program build them, temporary files, exception messages.
#pragma once

#include <functional>
#include <string>

#include "ticpp.h"

namespace ticpp_test {

// The input exchange document of a small project, built the way the plug-in
// builds it: two heating systems, a radiator, a valve with two sizes, a fan
// coil and a pipe series with three sizes.
void BuildInputDocument(ticpp::Document* document);
// The same document printed as one line.
extern const char* const kInputDocumentLine;

// Appends the "Radiator" element of an export with a connection valve to the
// root of a loaded input document, the way the radiator program does.
void AppendRadiator(ticpp::Element* root);

// A file in the working folder, deleted when the object goes.
class TempFile {
 public:
  explicit TempFile(const std::string& name);
  ~TempFile();
  const std::string& path() const { return m_path; }
  void Write(const std::string& bytes) const;
  std::string Read() const;

 private:
  std::string m_path;
};

// The message of the ticpp::Exception that the call throws; "no exception"
// when it throws none.
std::string ThrownMessage(const std::function<void()>& call);

// True when the message ends in the "<file@line>" of a source of the wrapper.
bool EndsWithSourcePlace(const std::string& message);

}  // namespace ticpp_test
