// ticpp::Document (load, parse, save), ticpp::Text and ticpp::Declaration.
#include <memory>

#include <tinyxml.h>

#include "ticpp.h"
#include "ticpp_describe.h"

namespace ticpp {

namespace {

// TinyXML's description of a document's error with its place, such as:
// Error reading end tag. (line 3, column 7)
std::string ErrorText(const TiXmlDocument& document) {
  std::string text = document.ErrorDesc();
  // Only a row above zero is a place; an empty document's error comes without one.
  if (document.ErrorRow() > 0)
    text += " (line " + std::to_string(document.ErrorRow()) + ", column " +
            std::to_string(document.ErrorCol()) + ")";
  return text;
}

}  // namespace

// The Document owns the TiXmlDocument it creates (callerOwned).
Document::Document() : Node(new TiXmlDocument(), true) {}

Document::Document(const std::string& documentName) : Node(new TiXmlDocument(documentName), true) {}

// A document's value is its name, used here as the file name; a document made without a name has
// an empty one.
void Document::LoadFile() { LoadFile(Value()); }

void Document::LoadFile(const std::string& filename) {
  // Read into a new document first, so that a failure keeps this one.
  std::unique_ptr<TiXmlDocument> loaded(new TiXmlDocument(filename));
  if (!loaded->LoadFile(TIXML_DEFAULT_ENCODING))
    TICPPTHROW("Could not load the XML file \"" << filename << "\": " << ErrorText(*loaded));
  // release() hands the new tree to Replace; left in the unique_ptr, the tree would be deleted
  // when the function ends. The new tree's name is the file name, so a successful load renames the
  // document.
  Replace(loaded.release());
}

void Document::SaveFile() const { SaveFile(Value()); }

void Document::SaveFile(const std::string& filename) const {
  const TiXmlDocument* document = Pointer()->ToDocument();
  if (!document->SaveFile(filename))
    TICPPTHROW("Could not save the XML file \"" << filename << "\"");
}

void Document::Parse(const std::string& xml, bool throwIfParseError) {
  // The new tree takes the current name, so parsing keeps the document's name.
  std::unique_ptr<TiXmlDocument> parsed(new TiXmlDocument(Value()));
  parsed->Parse(xml.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  // With throwIfParseError false, the tree is kept as far as it was read, error and all.
  if (parsed->Error() && throwIfParseError)
    TICPPTHROW("Could not parse the XML text: " << ErrorText(*parsed));
  // The error state is cleared so that the kept tree carries none.
  parsed->ClearError();
  Replace(parsed.release());
}

// ---- ticpp::Text ----

Text::Text() : Node(new TiXmlText(""), true) {}

Text::Text(const std::string& value) : Node(new TiXmlText(value), true) {}

// Wraps a node of a tree; the tree, not this object, owns it.
Text::Text(detail::Wrap, TiXmlNode* node) : Node(node, false) {}

// ---- ticpp::Declaration ----

Declaration::Declaration() : Node(new TiXmlDeclaration(), true) {}

Declaration::Declaration(const std::string& version, const std::string& encoding,
                         const std::string& standalone)
    : Node(new TiXmlDeclaration(version, encoding, standalone), true) {}

Declaration::Declaration(detail::Wrap, TiXmlNode* node) : Node(node, false) {}

std::string Declaration::Version() const { return Pointer()->ToDeclaration()->Version(); }

std::string Declaration::Encoding() const { return Pointer()->ToDeclaration()->Encoding(); }

std::string Declaration::Standalone() const { return Pointer()->ToDeclaration()->Standalone(); }

}  // namespace ticpp
