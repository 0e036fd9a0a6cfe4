// ticpp::Document, ticpp::Text and ticpp::Declaration.
#pragma once

#include <string>

#include "ticpp_node.h"

namespace ticpp {

class Document : public Node {
 public:
  Document();
  // The name is the file that LoadFile() and SaveFile() use.
  explicit Document(const std::string& documentName);

  // Replaces the document's content with the file's; the document's name
  // becomes the file name. A file that cannot be read or parsed throws and
  // leaves the document as it was.
  void LoadFile();
  void LoadFile(const std::string& filename);
  // Writes the document, indented; throws when the file cannot be written.
  void SaveFile() const;
  void SaveFile(const std::string& filename) const;
  // Replaces the document's content with the parsed text. With
  // throwIfParseError false a text that does not parse leaves what could be
  // read; otherwise it throws and leaves the document as it was.
  void Parse(const std::string& xml, bool throwIfParseError = true);
};

class Text : public Node {
 public:
  Text();
  explicit Text(const std::string& value);

 private:
  friend class detail::Registry;
  Text(detail::Wrap, TiXmlNode* node);
};

// <?xml version="..." encoding="..." standalone="..."?>
class Declaration : public Node {
 public:
  Declaration();
  Declaration(const std::string& version, const std::string& encoding,
              const std::string& standalone);
  std::string Version() const;
  std::string Encoding() const;
  std::string Standalone() const;

 private:
  friend class detail::Registry;
  Declaration(detail::Wrap, TiXmlNode* node);
};

}  // namespace ticpp
